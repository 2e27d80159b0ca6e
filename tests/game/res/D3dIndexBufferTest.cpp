// Index buffers: written and read back through the whole lock, the creation
// error, and device loss with its reset.
#include <cstring>

#include "game/res/D3dIndexBuffer.hpp"
#include "tests/game/res/ResDeviceFixture.hpp"

namespace {

using res::D3dIndexBuffer;
using res::IResource;
using restest::ErrorLines;

using D3dIndexBufferTest = restest::DeviceFixture;

TEST_F(D3dIndexBufferTest, TheWholeLockWritesEveryIndex)
{
    REQUIRE_LAYER(restest::LayerHasIndexBuffers(), "IDirect3DDevice9::CreateIndexBuffer");
    auto* ib = new D3dIndexBuffer(L"quads", L"", 6, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, 2);
    // Two triangles that share the edge between vertices 1 and 2, together forming a quad.
    const WORD indices[6] = {0, 1, 2, 2, 1, 3};
    {
        // The inner block ends this lock before the buffer is described and locked a second time.
        D3dIndexBuffer::Lock lock(ib);
        EXPECT_EQ(ib->GetState(), res::Loaded) << "the lock loads the buffer";
        EXPECT_EQ(lock.GetFirstIndex(), 0u);
        EXPECT_EQ(lock.GetByteOffset(), 0u);
        std::memcpy(lock.GetData(), indices, sizeof(indices));
    }
    D3DINDEXBUFFER_DESC desc{};
    ASSERT_EQ(ib->GetBuffer()->GetDesc(&desc), D3D_OK);
    // Six indices of two bytes each make 12 bytes.
    EXPECT_EQ(desc.Size, 12u);
    EXPECT_EQ(desc.Format, D3DFMT_INDEX16);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    D3dIndexBuffer::Lock lock(ib);
    // The second lock reads what the first one wrote, which works because the buffer is neither
    // write-only nor discarded on locking.
    EXPECT_EQ(std::memcmp(lock.GetData(), indices, sizeof(indices)), 0);
}

TEST_F(D3dIndexBufferTest, ADeviceLossReleasesTheDefaultPoolBuffers)
{
    REQUIRE_LAYER(restest::LayerHasIndexBuffers(), "IDirect3DDevice9::CreateIndexBuffer");
    auto* shadow = new D3dIndexBuffer(L"shadow", L"", 600, D3DUSAGE_WRITEONLY, D3DFMT_INDEX32, D3DPOOL_DEFAULT, 4);
    auto* loose = new D3dIndexBuffer(L"", L"", 60, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT, 2);
    auto* mesh = new D3dIndexBuffer(L"mesh", L"", 60, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, 2);
    // The qualified name is needed because the nested class Lock hides the base method of the same
    // name. This call puts the resource in the Locked state and does not map its memory.
    shadow->IResource::Lock();
    loose->Load();
    mesh->Load();
    // Set so that the check after the reset can tell a cleared flag from one that was never set.
    shadow->SetFilled(true);
    IDirect3DIndexBuffer9* const meshBuffer = mesh->GetBuffer();
    ASSERT_EQ(LoseAndReset(), D3D_OK);
    EXPECT_NE(shadow->GetBuffer(), nullptr);
    EXPECT_FALSE(shadow->IsFilled()) << "its user fills it again";
    EXPECT_EQ(shadow->GetPosition(), 0u);
    // This buffer was only Loaded, so the reset drops it and does not make it again. The lock at
    // the end of the test does that.
    EXPECT_EQ(loose->GetState(), res::Unloaded);
    EXPECT_EQ(loose->GetBuffer(), nullptr);
    EXPECT_EQ(mesh->GetBuffer(), meshBuffer);
    // Locking an Unloaded buffer loads it first, so a user needs no separate step after a reset.
    D3dIndexBuffer::Lock lock(loose);
    EXPECT_NE(loose->GetBuffer(), nullptr);
}

TEST_F(D3dIndexBufferTest, AFailedCreationNamesTheCall)
{
    REQUIRE_LAYER(restest::LayerHasIndexBuffers(), "IDirect3DDevice9::CreateIndexBuffer");
    // A buffer of zero indices has no bytes, which Direct3D refuses to create.
    auto* empty = new D3dIndexBuffer(L"empty", L"", 0, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, 2);
    // The creation happens inside the lock, so its failure is reported from there. The middle of
    // the three lines names the Direct3D call.
    const std::vector<std::wstring> lines = ErrorLines([&] { D3dIndexBuffer::Lock lock(empty); });
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], L"D3dIndexBuffer::CreateBuffer: IDirect3DDevice9::CreateIndexBuffer");
    EXPECT_EQ(empty->GetState(), res::Unloaded);
}

} // namespace
