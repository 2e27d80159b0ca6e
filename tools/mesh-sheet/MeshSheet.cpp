/*
 * Draws meshes into the cells of one large back buffer, at SUPERSAMPLE times the final size, and
 * averages it down when saving. Draw reads a mesh file, poses its vertices on the CPU, fits a
 * camera around the posed shape and renders it with a light, a texture if there is one and a
 * label. Each call confines itself to its cell through the viewport, so cells can be drawn in any
 * order before Save. The constructor paints the common background, which remains wherever no cell
 * is drawn.
 */
#include "tools/mesh-sheet/MeshSheet.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>


#include "Common/Error.hpp"
#include "Common/MathMatrix.hpp"
#include "Common/MathVector.hpp"
#include "game/res/QMeshReader.hpp"
#include "game/res/QMeshSkinning.hpp"

namespace meshsheet {

namespace {

const wchar_t* const CLASS_NAME = L"TidewickMeshSheet";
constexpr float PI = 3.14159265358979f;
// Where in animation 0 an animated mesh is shown, as a part of its length.
constexpr float POSE_AT = 0.3f;

[[noreturn]] void Fail(const std::wstring& message)
{
    throw common::Error(message, L"MeshSheet", __LINE__);
}

std::vector<unsigned char> ReadFile(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty vector and no error here.
    std::ifstream file(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::wstring Widen(const std::string& text)
{
    // Widens byte by byte, which is right for ASCII names only.
    return std::wstring(text.begin(), text.end());
}

D3DCOLORVALUE Colour(float r, float g, float b)
{
    return {r, g, b, 1.0f};
}

// The vertices as they are drawn: posed when the mesh is animated.
std::vector<res::QMESH_SKINNED_VERTEX> PosedVertices(const res::QMESH_CONTENTS& mesh)
{
    const std::uint32_t count = mesh.Header.VertexCount;
    std::vector<res::QMESH_SKINNED_VERTEX> out(count);
    if (!mesh.Header.IsSkinned()) {
        // Vertices are VertexSize bytes apart in the file, but only the leading part is copied, so
        // that part must have the layout of QMESH_SKINNED_VERTEX.
        for (std::uint32_t v = 0; v < count; ++v)
            std::memcpy(&out[v], mesh.Vertices.data() + v * mesh.VertexSize, sizeof out[v]);
        return out;
    }
    // A skinned mesh without animations has no moment to pose at and is shown at rest.
    if (mesh.Animations.empty()) {
        res::CopyRestPoseVertices(mesh.Vertices.data(), mesh.VertexSize, count, out.data());
        return out;
    }
    const std::vector<common::MATRIX> inverseBind = res::ComputeInverseBindMatrices(mesh.Bones);
    common::MATRIX matrices[res::QMESH_MAX_MATRICES];
    // Only the first animation is used; one that lasts 2.0 is posed at 0.6.
    const res::QMESH_ANIMATION& animation = *mesh.Animations.front();
    res::ComputeSkinMatrices(mesh.Bones, inverseBind, animation, animation.Duration * POSE_AT, nullptr, 0.0f, 0.0f,
                             matrices);
    res::SkinVertices(mesh.Vertices.data(), mesh.VertexSize, count, matrices, out.data());
    return out;
}

} // namespace

// Members are initialised in the order of their declaration, so whatever Width() and Height() read
// has to be declared before m_Host.
MeshSheet::MeshSheet(unsigned columns, unsigned rows, unsigned cellSize)
    : m_Columns(columns), m_Rows(rows), m_CellSize(cellSize), m_Host(CLASS_NAME, Width(), Height())
{
    // A negative height asks for the height of the characters rather than of the line cell. The
    // factor leaves them 13 pixels high after the averaging.
    if (FAILED(D3DXCreateFontW(Device(), -static_cast<INT>(13 * SUPERSAMPLE), 0, FW_BOLD, 1, FALSE, 0, 0, 0, 0,
                               L"DejaVu Sans", &m_Font)))
        Fail(L"D3DXCreateFont failed.");
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(12, 30, 44), 1.0f, 0);
}

MeshSheet::~MeshSheet()
{
    // This body runs before the members are destroyed, so the font goes while m_Host still holds
    // its device.
    if (m_Font)
        m_Font->Release();
}

void MeshSheet::Draw(unsigned cell, const std::string& name, const std::filesystem::path& meshFile,
                     const std::filesystem::path& textureFile)
{
    const std::vector<unsigned char> bytes = ReadFile(meshFile);
    res::QMESH_CONTENTS mesh;
    try {
        res::QMeshReader(bytes.data(), static_cast<std::uint32_t>(bytes.size())).Read(mesh);
    } catch (common::Error& error) {
        // The same error travels on, with a line added that names the mesh.
        error.AddLine(L"Cannot read the mesh " + meshFile.wstring(), L"MeshSheet", __LINE__);
        throw;
    }
    const std::vector<res::QMESH_SKINNED_VERTEX> vertices = PosedVertices(mesh);

    const unsigned size = m_CellSize * SUPERSAMPLE;
    // Cells run row by row: with 4 columns, cell 7 is column 3 of row 1. The cell must lie within
    // the sheet, or the viewport falls outside the back buffer.
    const unsigned column = cell % m_Columns, row = cell / m_Columns;
    D3DVIEWPORT9 viewport{column * size, row * size, size, size, 0.0f, 1.0f};
    Device()->SetViewport(&viewport);
    const bool light = (column + row) % 2 == 0;
    // Clear is limited to the viewport set above, so the other cells keep their pictures. The two
    // shades alternate like a chessboard.
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER,
                    light ? D3DCOLOR_XRGB(28, 58, 78) : D3DCOLOR_XRGB(22, 48, 66), 1.0f, 0);

    // Frame the posed vertices' box.
    common::VEC3 lo = vertices.empty() ? common::VEC3{0, 0, 0} : vertices.front().Position, hi = lo;
    for (const res::QMESH_SKINNED_VERTEX& v : vertices) {
        lo = {std::min(lo.x, v.Position.x), std::min(lo.y, v.Position.y), std::min(lo.z, v.Position.z)};
        hi = {std::max(hi.x, v.Position.x), std::max(hi.y, v.Position.y), std::max(hi.z, v.Position.z)};
    }
    const common::VEC3 centre = (lo + hi) * 0.5f;
    // The lower bound keeps the camera at a distance even when the mesh is empty or a single
    // point.
    const float radius = std::max(0.05f, common::Length(hi - lo) * 0.5f);
    const float fov = 30.0f * PI / 180.0f;
    // A sphere just fits a cone of half the view angle at radius / sin(15°); with 2% to spare,
    // radius 1 gives about 3.94.
    const float distance = radius / std::sin(fov / 2.0f) * 1.02f;
    const float yaw = 50.0f * PI / 180.0f, pitch = 22.0f * PI / 180.0f;
    // This vector has length 1, so multiplying it by the distance puts the eye exactly that far
    // from the target.
    const common::VEC3 toEye{std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    // A little lower than the centre, leaving room for the name.
    const common::VEC3 target = centre - common::VEC3{0.0f, radius * 0.1f, 0.0f};
    const common::MATRIX view = common::MatrixLookToLH(target + toEye * distance, -toEye, {0, 1, 0});
    // The planes scale with the distance, so small and large meshes use the depth range alike. The
    // aspect is 1 because cells are square.
    const common::MATRIX projection = common::MatrixPerspectiveFovLH(fov, 1.0f, distance * 0.2f, distance * 3.0f);
    const common::MATRIX world = common::MatrixIdentity();
    Device()->SetTransform(D3DTS_WORLD, reinterpret_cast<const D3DMATRIX*>(&world));
    Device()->SetTransform(D3DTS_VIEW, reinterpret_cast<const D3DMATRIX*>(&view));
    Device()->SetTransform(D3DTS_PROJECTION, reinterpret_cast<const D3DMATRIX*>(&projection));

    D3DLIGHT9 sun{};
    sun.Type = D3DLIGHT_DIRECTIONAL;
    sun.Diffuse = Colour(1.0f, 0.97f, 0.9f);
    // The direction is the way the light travels: downwards and away from the eye's side, so the
    // faces turned to the viewer are lit.
    const common::VEC3 towards = common::Normalize({-0.55f, -0.7f, -0.45f});
    sun.Direction = {towards.x, towards.y, towards.z};
    Device()->SetLight(0, &sun);
    Device()->LightEnable(0, TRUE);
    Device()->SetRenderState(D3DRS_LIGHTING, TRUE);
    Device()->SetRenderState(D3DRS_AMBIENT, D3DCOLOR_XRGB(92, 104, 118));
    Device()->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    Device()->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);

    IDirect3DTexture9* texture = nullptr;
    // A missing texture file is accepted and the mesh gets a plain material colour instead; one
    // that exists but cannot be loaded throws.
    if (std::filesystem::exists(textureFile)) {
        const std::vector<unsigned char> image = ReadFile(textureFile);
        if (FAILED(
                D3DXCreateTextureFromFileInMemory(Device(), image.data(), static_cast<UINT>(image.size()), &texture)))
            Fail(L"Cannot load the texture " + textureFile.wstring());
    }
    D3DMATERIAL9 material{};
    material.Diffuse = texture ? Colour(1.0f, 1.0f, 1.0f) : Colour(0.82f, 0.75f, 0.66f);
    material.Ambient = material.Diffuse;
    Device()->SetMaterial(&material);
    Device()->SetTexture(0, texture);
    Device()->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    Device()->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    Device()->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);

    Device()->BeginScene();
    // The format stands for a position, a normal and one pair of texture coordinates, and the
    // vertex structure must match it.
    Device()->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    // Subsets share one vertex array, and their place in the indices is counted in triangles:
    // triangle 10 starts at index 30. Empty subsets are skipped, as a draw call needs at least one
    // primitive.
    for (const SharedPtr<res::QMESH_SUBSET>& subset : mesh.Subsets)
        if (subset->TriangleCount != 0 && FAILED(Device()->DrawIndexedPrimitiveUP(
                                              D3DPT_TRIANGLELIST, 0, mesh.Header.VertexCount, subset->TriangleCount,
                                              mesh.Indices.data() + subset->FirstTriangle * 3, D3DFMT_INDEX16,
                                              vertices.data(), sizeof(res::QMESH_SKINNED_VERTEX))))
            Fail(L"DrawIndexedPrimitiveUP failed.");
    // The device holds its own reference to a bound texture, so it is unbound before ours is
    // released.
    Device()->SetTexture(0, nullptr);
    if (texture)
        texture->Release();

    const std::wstring label = Widen(name) + L"  " + std::to_wstring(mesh.Header.VertexCount) +
                               (mesh.Header.IsSkinned() ? L"v skinned" : L"v");
    // After the averaging, the label's box reaches from 24 to 4 pixels above the bottom of the
    // cell.
    RECT text{static_cast<LONG>(column * size), static_cast<LONG>(row * size + size - 24 * SUPERSAMPLE),
              static_cast<LONG>((column + 1) * size), static_cast<LONG>((row + 1) * size - 4 * SUPERSAMPLE)};
    m_Font->DrawTextW(nullptr, label.c_str(), -1, &text, DT_CENTER | DT_BOTTOM | DT_SINGLELINE,
                      D3DCOLOR_XRGB(230, 238, 240));
    Device()->EndScene();
}

void MeshSheet::Save(const std::filesystem::path& pngFile)
{
    // Averaging by SUPERSAMPLE brings each cell back to m_CellSize pixels and smooths the edges.
    m_Host.SavePng(pngFile, SUPERSAMPLE);
}

} // namespace meshsheet
