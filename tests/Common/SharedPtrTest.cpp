#include "Common/SharedPtr.hpp"

#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Lets a test make the next allocation of the process fail.
bool g_FailNextAllocation = false;

struct Base {
    static int live;
    int value;
    explicit Base(int v) : value(v) { ++live; }
    virtual ~Base() { --live; }
};
int Base::live = 0;

struct Derived : Base {
    static int destroyed;
    explicit Derived(int v) : Base(v) {}
    ~Derived() override { ++destroyed; }
};
int Derived::destroyed = 0;

// Holders made where the compiler cannot see their end.
std::vector<SharedPtr<Base>> g_Holders;

class SharedPtrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Base::live = 0;
        Derived::destroyed = 0;
    }
};

} // namespace

// The replacements stay out of line: inlined, the compiler sees free() meet
// a new-expression's pointer and warns of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    if (g_FailNextAllocation) {
        g_FailNextAllocation = false;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* p) noexcept
{
    std::free(p);
}

[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

TEST_F(SharedPtrTest, DefaultIsEmpty)
{
    const SharedPtr<Base> empty;
    EXPECT_EQ(empty.get(), nullptr);
    SharedPtr<Base> copy = empty;
    EXPECT_EQ(copy.get(), nullptr);
    copy = SharedPtr<Base>(new Base(1));
    copy = empty;
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_EQ(Base::live, 0);
}

TEST_F(SharedPtrTest, LastHolderDeletes)
{
    auto* first = new SharedPtr<Base>(new Base(7));
    SharedPtr<Base>* second = new SharedPtr<Base>(*first);
    EXPECT_EQ(first->get(), second->get());
    delete first;
    EXPECT_EQ(Base::live, 1);
    EXPECT_EQ((*second)->value, 7);
    EXPECT_EQ((**second).value, 7);
    delete second;
    EXPECT_EQ(Base::live, 0);
}

TEST_F(SharedPtrTest, AssignmentReleasesTheOldObject)
{
    SharedPtr<Base> a(new Base(1));
    SharedPtr<Base> b(new Base(2));
    SharedPtr<Base> keep = a;
    a = b;
    EXPECT_EQ(Base::live, 2);
    EXPECT_EQ(a->value, 2);
    b = SharedPtr<Base>(new Base(3));
    keep = a;
    EXPECT_EQ(Base::live, 2);
    EXPECT_EQ(keep->value, 2);
    EXPECT_EQ(b->value, 3);
}

TEST_F(SharedPtrTest, SelfAssignmentKeepsTheObject)
{
    SharedPtr<Base> only(new Base(5));
    SharedPtr<Base>& alias = only;
    only = alias;
    EXPECT_EQ(Base::live, 1);
    EXPECT_EQ(only->value, 5);

    SharedPtr<Base> other = only;
    other = only;
    only = other;
    other = SharedPtr<Base>();
    EXPECT_EQ(Base::live, 1);
    only = SharedPtr<Base>();
    EXPECT_EQ(Base::live, 0);
}

// A move hands the one reference over: the source is empty, the object lives on
// in the target alone, and a moved-into holder lets go of what it held.
TEST_F(SharedPtrTest, MoveHandsTheReferenceOver)
{
    SharedPtr<Base> source(new Base(1));
    SharedPtr<Base> target(std::move(source));
    EXPECT_EQ(source.get(), nullptr);
    EXPECT_EQ(Base::live, 1);

    SharedPtr<Base> other(new Base(2));
    other = std::move(target);
    EXPECT_EQ(target.get(), nullptr);
    EXPECT_EQ(Base::live, 1);
    EXPECT_EQ(other->value, 1);

    SharedPtr<Base>& alias = other;
    other = std::move(alias);
    EXPECT_EQ(Base::live, 1);
    EXPECT_EQ(other->value, 1);
    other = SharedPtr<Base>();
    EXPECT_EQ(Base::live, 0);
}

TEST_F(SharedPtrTest, DeletesThroughTheVirtualDestructor)
{
    {
        SharedPtr<Base> holder(new Derived(4));
        std::vector<SharedPtr<Base>> many(10, holder);
        many.resize(100, holder);
    }
    EXPECT_EQ(Base::live, 0);
    EXPECT_EQ(Derived::destroyed, 1);
}

TEST_F(SharedPtrTest, FailedCountAllocationDeletesTheObject)
{
    // A holder that lives and dies in one scope lets the optimiser drop its
    // count's allocation altogether, so the holder is made where it outlives
    // the statement: in a vector whose storage is already there.
    std::vector<SharedPtr<Base>>& holders = g_Holders;
    holders.clear();
    holders.reserve(1);
    Base* raw = new Base(9);
    g_FailNextAllocation = true;
    EXPECT_THROW(holders.emplace_back(raw), std::bad_alloc);
    EXPECT_FALSE(g_FailNextAllocation) << "the count was not allocated";
    g_FailNextAllocation = false;
    EXPECT_TRUE(holders.empty());
    EXPECT_EQ(Base::live, 0);
}
