/*
 * Checks who owns a TexelBytes block through adopting, copying, moving and growing, by counting
 * calls of the free function handed over with it.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "TexelBytes.hpp"

namespace {

int g_Freed = 0;

void CountingFree(void* block)
{
    ++g_Freed;
    std::free(block);
}

} // namespace

TEST(TexelBytes, AdoptedBlocksAreFreedWithTheirOwnFunctionAndCopiesAreTheirOwn)
{
    // Reset first, so the counts below don't depend on an earlier run in the same process.
    g_Freed = 0;
    {
        auto* block = static_cast<BYTE*>(std::malloc(4));
        ASSERT_NE(block, nullptr);
        for (BYTE i = 0; i < 4; ++i)
            block[i] = static_cast<BYTE>(i + 1);
        d3dx::TexelBytes adopted = d3dx::TexelBytes::Adopt(block, 4, CountingFree);
        d3dx::TexelBytes copy = adopted;
        EXPECT_EQ(copy, (std::vector<BYTE>{1, 2, 3, 4}));
        copy.data()[0] = 9;
        EXPECT_EQ(adopted, (std::vector<BYTE>{1, 2, 3, 4}));
        d3dx::TexelBytes moved = std::move(adopted);
        // The same address shows that the move handed over the block without copying.
        EXPECT_EQ(moved.data(), block);
        EXPECT_EQ(g_Freed, 0);
        // Growing keeps the bytes and adds zeros, in a block of its own.
        moved.resize(6);
        EXPECT_EQ(g_Freed, 1);
        EXPECT_EQ(moved, (std::vector<BYTE>{1, 2, 3, 4, 0, 0}));
    }
    // Still 1 after the scope ends: the grown block was not released through CountingFree.
    EXPECT_EQ(g_Freed, 1);
    d3dx::TexelBytes empty;
    EXPECT_TRUE(empty.empty());
    empty.resize(0);
    EXPECT_EQ(empty, d3dx::TexelBytes(nullptr, nullptr));
}
