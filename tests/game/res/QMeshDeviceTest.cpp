// The device part of meshes: a managed index buffer for every mesh and a
// vertex buffer for those that are not skinned, made after a lost device is
// reset, released with the unload, and a failed creation failing the load.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/res/QMesh.hpp"
#include "tests/game/res/MeshTestSupport.hpp"
#include "tests/game/res/ResDeviceFixture.hpp"

namespace {

using meshtest::MeshFile;
using restest::ErrorLines;

// Writes mesh files for a device test and reads buffers back for comparison. MakeMesh leaves the
// mesh unloaded, so a test can choose the device state before its Load or Lock, the point where
// the buffers are made.
class QMeshDeviceTest : public restest::DeviceFixture {
protected:
    // A mesh over a file of the game data.
    res::QMesh* MakeMesh(const MeshFile& file)
    {
        // The counter gives each mesh of a test a name and a file of its own.
        const std::string name = "mesh" + std::to_string(++m_Files) + ".qmsh";
        WriteFile(name, file.Bytes());
        // Widening char by char is enough because the name is plain ASCII. The same text serves as
        // resource name and as file name.
        return new res::QMesh(std::wstring(name.begin(), name.end()), L"", std::wstring(name.begin(), name.end()));
    }

    // Reads the whole buffer as 16-bit indices. The checks are EXPECT rather than ASSERT because
    // an ASSERT can only stand in a function returning void.
    static std::vector<std::uint16_t> Indices(IDirect3DIndexBuffer9* buffer)
    {
        D3DINDEXBUFFER_DESC desc{};
        EXPECT_EQ(buffer->GetDesc(&desc), D3D_OK);
        void* data = nullptr;
        // Offset 0 and size 0 lock the entire buffer.
        EXPECT_EQ(buffer->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
        const auto* indices = static_cast<const std::uint16_t*>(data);
        // The size is in bytes, so 12 bytes give 6 indices. The copy has to be made before Unlock,
        // after which the pointer may no longer be read.
        std::vector<std::uint16_t> result(indices, indices + desc.Size / 2);
        buffer->Unlock();
        return result;
    }

    static std::string Bytes(IDirect3DVertexBuffer9* buffer)
    {
        D3DVERTEXBUFFER_DESC desc{};
        EXPECT_EQ(buffer->GetDesc(&desc), D3D_OK);
        void* data = nullptr;
        EXPECT_EQ(buffer->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
        std::string result(static_cast<const char*>(data), desc.Size);
        buffer->Unlock();
        return result;
    }

    int m_Files = 0;
};

TEST_F(QMeshDeviceTest, AnUnskinnedMeshFillsAManagedIndexAndVertexBuffer)
{
    REQUIRE_LAYER(restest::LayerHasIndexBuffers(), "IDirect3DDevice9::CreateIndexBuffer");
    REQUIRE_LAYER(restest::LayerHasVertexBuffers(), "IDirect3DDevice9::CreateVertexBuffer");
    MeshFile file = meshtest::QuadMesh();
    // The extra vectors raise a vertex from 32 to 56 bytes, so the comparison below also covers
    // data that a plain layout lacks.
    file.Flags = res::QMESH_FLAG_EXTRA_VECTORS;
    meshtest::LAYOUT layout;
    // MakeMesh builds the bytes a second time from the same description, so the offsets noted here
    // hold for the file on disk too.
    const std::string bytes = file.Bytes(&layout);
    res::QMesh* mesh = MakeMesh(file);
    mesh->Load();
    EXPECT_TRUE(mesh->IsManagedCreated());

    IDirect3DIndexBuffer9* indexBuffer = mesh->GetIndexBuffer();
    ASSERT_NE(indexBuffer, nullptr);
    D3DINDEXBUFFER_DESC indexDesc{};
    ASSERT_EQ(indexBuffer->GetDesc(&indexDesc), D3D_OK);
    EXPECT_EQ(indexDesc.Format, D3DFMT_INDEX16);
    EXPECT_EQ(indexDesc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(indexDesc.Usage, 0u);
    // 2 triangles of 3 indices at 2 bytes each.
    EXPECT_EQ(indexDesc.Size, 12u);
    EXPECT_EQ(Indices(indexBuffer), file.Indices);

    IDirect3DVertexBuffer9* vertexBuffer = mesh->GetVertexBuffer();
    ASSERT_NE(vertexBuffer, nullptr);
    D3DVERTEXBUFFER_DESC vertexDesc{};
    ASSERT_EQ(vertexBuffer->GetDesc(&vertexDesc), D3D_OK);
    EXPECT_EQ(vertexDesc.FVF, mesh->GetVertexFormat());
    EXPECT_EQ(vertexDesc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(vertexDesc.Usage, 0u);
    EXPECT_EQ(vertexDesc.Size, 4 * 56u);
    // The section opens with a mark byte, which the + 1 skips; from there the buffer has to match
    // the file byte for byte.
    EXPECT_EQ(Bytes(vertexBuffer), bytes.substr(layout.Offsets[meshtest::VERTICES] + 1, 4 * 56));

    // Only the mesh holds them, and the unload lets them go.
    EXPECT_EQ(RefCount(indexBuffer), 1u);
    EXPECT_EQ(RefCount(vertexBuffer), 1u);
    // The local pointers hold no reference of their own, so they must not be used after this.
    res::IResource::Unload(mesh);
    EXPECT_EQ(mesh->GetIndexBuffer(), nullptr);
    EXPECT_EQ(mesh->GetVertexBuffer(), nullptr);
}

TEST_F(QMeshDeviceTest, ASkinnedMeshHasOnlyAnIndexBuffer)
{
    REQUIRE_LAYER(restest::LayerHasIndexBuffers(), "IDirect3DDevice9::CreateIndexBuffer");
    res::QMesh* mesh = MakeMesh(meshtest::ChainMesh());
    // Locking an unloaded mesh loads it, so no separate Load is needed.
    mesh->Lock();
    ASSERT_NE(mesh->GetIndexBuffer(), nullptr);
    EXPECT_EQ(Indices(mesh->GetIndexBuffer()), (std::vector<std::uint16_t>{0, 1, 2}));
    EXPECT_EQ(mesh->GetVertexBuffer(), nullptr);
    mesh->Unlock();
}

TEST_F(QMeshDeviceTest, ALostDeviceGetsTheBuffersAtItsResetAndManagedBuffersOutliveResets)
{
    REQUIRE_LAYER(restest::LayerHasIndexBuffers(), "IDirect3DDevice9::CreateIndexBuffer");
    REQUIRE_LAYER(restest::LayerHasVertexBuffers(), "IDirect3DDevice9::CreateVertexBuffer");
    res::QMesh* mesh = MakeMesh(meshtest::QuadMesh());
    // With the flag set before the load, the file is read but no buffers are made.
    frame::g_DeviceLost = true;
    mesh->Lock();
    EXPECT_EQ(mesh->GetState(), res::Locked);
    EXPECT_EQ(mesh->GetIndexBuffer(), nullptr);
    // The header can be read, so the contents are in memory although the index buffer is null.
    EXPECT_EQ(mesh->GetHeader().TriangleCount, 2);

    // The flag is cleared before the event, so the mesh meets a usable device when it is told of
    // the reset.
    frame::g_DeviceLost = false;
    res::g_ResManager->Event(res::EVENT_DEVICE_RESET);
    IDirect3DIndexBuffer9* indexBuffer = mesh->GetIndexBuffer();
    ASSERT_NE(indexBuffer, nullptr);
    ASSERT_NE(mesh->GetVertexBuffer(), nullptr);

    // Nothing of a mesh is in the default pool, so nothing stops the reset.
    ASSERT_EQ(LoseAndReset(), D3D_OK);
    // The same pointer as before means that the buffer was kept, not made anew.
    EXPECT_EQ(mesh->GetIndexBuffer(), indexBuffer);
    EXPECT_EQ(Indices(indexBuffer), meshtest::QuadMesh().Indices);
    mesh->Unlock();
}

TEST_F(QMeshDeviceTest, ABufferTheDeviceRefusesFailsTheLoad)
{
    REQUIRE_LAYER(restest::LayerHasIndexBuffers(), "IDirect3DDevice9::CreateIndexBuffer");
    // No triangles: an index buffer of no bytes, which Direct3D does not make.
    MeshFile file = meshtest::QuadMesh();
    file.Indices.clear();
    // The subsets refer to triangles that are gone. Left in, they would be rejected while the file
    // is read, before any buffer is attempted.
    file.Subsets.clear();
    res::QMesh* mesh = MakeMesh(file);
    const std::vector<std::wstring> lines = ErrorLines([&] { mesh->Load(); });
    const auto failed = std::find(lines.begin(), lines.end(), L"CreateIndexBuffer failed.");
    ASSERT_NE(failed, lines.end());
    // Counts the found line too, so failed[1] and failed[2] exist.
    ASSERT_GE(lines.end() - failed, 3);
    EXPECT_EQ(failed[1], L"res::QMesh::OnDeviceCreate: Name=" + mesh->GetName());
    EXPECT_EQ(failed[2], L"Cannot load mesh from file \"" + mesh->GetFileName() + L"\"");
    EXPECT_EQ(mesh->GetState(), res::Unloaded);
    // The file had been read by the time the buffer failed; a vertex format of 0 shows that those
    // contents were dropped again.
    EXPECT_FALSE(mesh->IsManagedCreated());
    EXPECT_EQ(mesh->GetVertexFormat(), 0u);
}

} // namespace
