// Vertex buffers: appends written as a ring, discarding only when a batch
// starts at vertex 0, batches that fit kept behind each other, a batch larger
// than the buffer refused, whole locks that leave the ring alone, and device
// loss with its reset.
#include "game/res/D3dVertexBuffer.hpp"
#include "tests/game/res/ResDeviceFixture.hpp"

namespace {

using res::D3dVertexBuffer;
using res::IResource;
using restest::ErrorLines;

// Position and colour take 12 + 4 = 16 bytes, which STRIDE and the layout of VERTEX have to match.
// A new element must be added in all three places.
constexpr DWORD FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;
constexpr std::uint32_t STRIDE = 16;

// The order of the members is fixed by the vertex format: position first, then the diffuse colour.
struct VERTEX {
    float X, Y, Z;
    DWORD Color;
};

class D3dVertexBufferTest : public restest::DeviceFixture {
protected:
    // A ring that can be read back: dynamic, not write-only.
    D3dVertexBuffer* Ring(const std::wstring& name, std::uint32_t capacity)
    {
        // Dynamic buffers cannot be in the managed pool, so a ring is always released for a device
        // reset.
        return new D3dVertexBuffer(name, L"", capacity, D3DUSAGE_DYNAMIC, FVF, D3DPOOL_DEFAULT);
    }

    // Appends count vertices whose colour is the batch number.
    static void Append(D3dVertexBuffer* vb, std::uint32_t count, DWORD batch, std::uint32_t& first, DWORD& flags)
    {
        // With false the third argument is the number of vertices to append. The lock lasts until
        // the function returns, so the next append finds the buffer unlocked.
        D3dVertexBuffer::Locker lock(vb, false, count);
        first = lock.GetFirstVertex();
        flags = lock.GetLockFlags();
        // A batch that starts at vertex 100 lies 100 x 16 = 1600 bytes into the buffer.
        EXPECT_EQ(lock.GetByteOffset(), first * STRIDE);
        auto* vertices = static_cast<VERTEX*>(lock.GetData());
        // The data pointer already stands at the batch's first vertex, so the index starts at 0.
        // Adding first here would write too far along.
        for (std::uint32_t i = 0; i < count; ++i)
            vertices[i] = VERTEX{static_cast<float>(first + i), 0.0f, 0.0f, batch};
    }

    // The batch number of every vertex.
    static std::vector<DWORD> Contents(D3dVertexBuffer* vb)
    {
        // With true the whole buffer is locked and the third argument holds the lock flags, not a
        // count.
        D3dVertexBuffer::Locker lock(vb, true, D3DLOCK_READONLY);
        const auto* vertices = static_cast<const VERTEX*>(lock.GetData());
        std::vector<DWORD> batches;
        // Runs over the full capacity, including vertices that no batch has written yet. Callers
        // compare only the part they filled.
        for (std::uint32_t i = 0; i < vb->GetCapacity(); ++i)
            batches.push_back(vertices[i].Color);
        return batches;
    }
};

TEST_F(D3dVertexBufferTest, TheStrideComesFromTheVertexFormat)
{
    // Position 12, normal 12 and one pair of texture coordinates 8 make 32 bytes. The buffer is
    // never loaded, so the test needs no vertex buffers from the layer.
    const D3dVertexBuffer mesh(L"", L"", 10, 0, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, D3DPOOL_MANAGED);
    EXPECT_EQ(mesh.GetStride(), 32u);
    EXPECT_EQ(mesh.GetState(), res::Unloaded);
    EXPECT_EQ(mesh.GetBuffer(), nullptr);
    EXPECT_EQ(mesh.GetAppendPosition(), 0u);
    EXPECT_FALSE(mesh.IsFilled());
}

TEST_F(D3dVertexBufferTest, AppendsRunAsARing)
{
    REQUIRE_LAYER(restest::LayerHasVertexBuffers(), "IDirect3DDevice9::CreateVertexBuffer");
    // The number to append, followed by what is expected: the batch's first vertex, the lock flags
    // and the ring position afterwards.
    struct STEP {
        std::uint32_t count;
        std::uint32_t first;
        DWORD flags;
        std::uint32_t position;
    };
    struct CASE {
        const char* what;
        std::uint32_t capacity;
        std::vector<STEP> steps;
    };
    const DWORD D = D3DLOCK_DISCARD;
    const DWORD N = D3DLOCK_NOOVERWRITE;
    // A batch goes behind the last one while position + count <= capacity, otherwise it starts at
    // 0 and discards. With 250, 100 + 100 = 200 fits but 200 + 100 = 300 does not. With 300, 100 +
    // 200 fits exactly, and the single vertex after it wraps.
    const CASE cases[] = {
        {"the second batch does not fit", 500, {{300, 0, D, 300}, {300, 0, D, 300}}},
        {"two fit, the third wraps", 250, {{100, 0, D, 100}, {100, 100, N, 200}, {100, 0, D, 100}}},
        {"a batch ending exactly at the end fits", 300, {{100, 0, D, 100}, {200, 100, N, 300}, {1, 0, D, 1}}},
        {"batches of the whole buffer", 64, {{64, 0, D, 64}, {64, 0, D, 64}}},
    };
    int n = 0;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        D3dVertexBuffer* vb = Ring(L"ring" + std::to_wstring(++n), c.capacity);
        DWORD batch = 0;
        for (const STEP& step : c.steps) {
            SCOPED_TRACE(++batch);
            std::uint32_t first = 0;
            DWORD flags = 0;
            Append(vb, step.count, batch, first, flags);
            EXPECT_EQ(first, step.first);
            EXPECT_EQ(flags, step.flags);
            EXPECT_EQ(vb->GetAppendPosition(), step.position);
        }
    }
}

TEST_F(D3dVertexBufferTest, ABatchThatFitsKeepsTheOnesBeforeIt)
{
    REQUIRE_LAYER(restest::LayerHasVertexBuffers(), "IDirect3DDevice9::CreateVertexBuffer");
    // Of 8 vertices the first two batches take 3 + 4 = 7. One is left, so the batch of 2 has to
    // start again at 0.
    D3dVertexBuffer* vb = Ring(L"ring", 8);
    std::uint32_t first = 0;
    DWORD flags = 0;
    Append(vb, 3, 1, first, flags);
    Append(vb, 4, 2, first, flags);
    const std::vector<DWORD> two = Contents(vb);
    // The eighth vertex has not been written, so its value is open and it is left out.
    EXPECT_EQ(std::vector<DWORD>(two.begin(), two.begin() + 7), (std::vector<DWORD>{1, 1, 1, 2, 2, 2, 2}));
    EXPECT_EQ(vb->GetAppendPosition(), 7u) << "a whole lock leaves the ring alone";
    Append(vb, 2, 3, first, flags);
    const std::vector<DWORD> wrapped = Contents(vb);
    // Only the new batch is compared, because a discard leaves the rest of the buffer undefined.
    EXPECT_EQ(std::vector<DWORD>(wrapped.begin(), wrapped.begin() + 2), (std::vector<DWORD>{3, 3}));
}

TEST_F(D3dVertexBufferTest, ABatchLargerThanTheBufferIsRefused)
{
    REQUIRE_LAYER(restest::LayerHasVertexBuffers(), "IDirect3DDevice9::CreateVertexBuffer");
    D3dVertexBuffer* vb = Ring(L"particles", 100);
    std::uint32_t first = 0;
    DWORD flags = 0;
    Append(vb, 40, 1, first, flags);
    // One vertex more than the whole buffer holds, so not even wrapping to 0 could make room for
    // it.
    const std::vector<std::wstring> lines = ErrorLines([&] { D3dVertexBuffer::Locker lock(vb, false, 101); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              L"D3dVertexBuffer::Locker::Locker: Cannot append 101 vertices to vertex buffer \"particles\" of 100 vertices.");
    EXPECT_EQ(vb->GetAppendPosition(), 40u);
    // 40 + 60 = 100 fits exactly, and only if the refused batch has not moved the position. A
    // buffer still locked would also show up here.
    Append(vb, 60, 2, first, flags);
    EXPECT_EQ(first, 40u) << "the buffer was left unlocked and the ring as it was";
}

TEST_F(D3dVertexBufferTest, ADeviceLossRestartsTheRing)
{
    REQUIRE_LAYER(restest::LayerHasVertexBuffers(), "IDirect3DDevice9::CreateVertexBuffer");
    D3dVertexBuffer* shared = Ring(L"shared", 100);
    D3dVertexBuffer* loose = Ring(L"", 100);
    auto* mesh = new D3dVertexBuffer(L"mesh", L"", 10, 0, FVF, D3DPOOL_MANAGED);
    // This is the resource's own Lock, which keeps the buffer in the Locked state. The memory is
    // locked separately by a Locker.
    shared->Lock();
    mesh->Load();
    std::uint32_t first = 0;
    DWORD flags = 0;
    Append(shared, 30, 1, first, flags);
    // No load comes before this append: the Locker loads the buffer, which leaves it Loaded and
    // not Locked.
    Append(loose, 30, 1, first, flags);
    shared->SetFilled(true);
    mesh->SetFilled(true);
    IDirect3DVertexBuffer9* const meshBuffer = mesh->GetBuffer();

    ASSERT_EQ(LoseAndReset(), D3D_OK) << "every default-pool buffer was released";
    EXPECT_EQ(shared->GetState(), res::Locked);
    EXPECT_NE(shared->GetBuffer(), nullptr) << "a Locked buffer is made again by the reset";
    // The new buffer holds none of the old vertices, so position and filled flag start over. With
    // the old 30 the next append would write behind vertices that no longer exist, and without a
    // discard.
    EXPECT_EQ(shared->GetAppendPosition(), 0u);
    EXPECT_FALSE(shared->IsFilled());
    EXPECT_EQ(loose->GetState(), res::Unloaded);
    EXPECT_EQ(loose->GetBuffer(), nullptr) << "a Loaded one on its next use";
    EXPECT_EQ(mesh->GetBuffer(), meshBuffer) << "the managed pool survives";
    // The managed buffer kept its contents, so clearing its flag would only make its user fill it
    // again for nothing.
    EXPECT_TRUE(mesh->IsFilled());

    Append(shared, 10, 2, first, flags);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(flags, static_cast<DWORD>(D3DLOCK_DISCARD));
    // The append loads the buffer once more and begins at vertex 0, not at the 30 it had reached
    // before the loss.
    Append(loose, 10, 2, first, flags);
    EXPECT_EQ(loose->GetState(), res::Loaded);
    EXPECT_EQ(first, 0u);
}

TEST_F(D3dVertexBufferTest, NothingToLockWhileTheDeviceIsLost)
{
    // Only the flag is set and the device itself still works. The load sees the flag and puts off
    // making the buffer, so the Locker has nothing to lock and reports that.
    frame::g_DeviceLost = true;
    D3dVertexBuffer* vb = Ring(L"ring", 10);
    const std::vector<std::wstring> lines = ErrorLines([&] { D3dVertexBuffer::Locker lock(vb, false, 5); });
    ASSERT_FALSE(lines.empty());
    // Compared from the end, so that further lines before it do not matter.
    EXPECT_EQ(lines.back(), L"D3dVertexBuffer::Locker::Locker: IDirect3DVertexBuffer9::Lock.");
    EXPECT_EQ(vb->GetState(), res::Loaded) << "the reset makes it";
}

} // namespace
