/*
 * Builds a sea floor from noise and draws it as a mesh split into square sectors for culling, with
 * flat debris quads laid over it. The constructor works in order of need: grid checks, heights,
 * mesh, debris, the last two reading the heights. The map covers 0 to width and 0 to depth in
 * world units of one cell, and the grid reaches GROUND_OUTER_RECT_EXTEND_SIZE cells further on
 * each side, so a grid column is x plus that margin. When HasTexture is false nothing is built,
 * heights read as 0 and Draw only clears the target.
 */
#include "game/engine/Ground.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "Common/Error.hpp"
#include "Common/Formatter.hpp"
#include "Common/Frustum.hpp"
#include "Common/MathVector.hpp"
#include "Common/Noise.hpp"
#include "game/app/GameConstants.hpp"
#include "game/engine/Camera.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/Framework.hpp"
#include "game/res/D3dIndexBuffer.hpp"
#include "game/res/D3dTexture.hpp"
#include "game/res/D3dVertexBuffer.hpp"
#include "game/res/LockedResource.hpp"
#include "game/res/ResManager.hpp"

namespace {

const wchar_t* const SOURCE = L"Ground";
const DWORD MESH_FVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
const DWORD DEBRIS_FVF = D3DFVF_XYZ | D3DFVF_TEX1;
// What 16-bit indices can address.
const std::uint64_t MAX_MESH_VERTICES = 65536;
// Four vertices a quad: 16384 * 4 = 65536, again the reach of 16-bit indices.
const std::uint64_t MAX_DEBRIS_QUADS = 16384;

struct MESH_VERTEX {
    common::VEC3 Position;
    common::VEC3 Normal;
    float U, V;
};
// Must match MESH_FVF: 12 bytes of position, 12 of normal, 8 of texture coordinates.
static_assert(sizeof(MESH_VERTEX) == 32);

struct DEBRIS_VERTEX {
    common::VEC3 Position;
    float U, V;
};
static_assert(sizeof(DEBRIS_VERTEX) == 20);

// The shared generator's step on a state of its own.
float NextRandom(std::uint32_t& state)
{
    // Unsigned arithmetic wraps at 32 bits by design; the same starting state repeats the same
    // sequence.
    state = state * 196314165u + 907633515u;
    // The low 23 bits become the mantissa of a float from 1 up to but not including 2, and taking
    // 1 off gives 0 up to but not including 1. A mantissa of 0x400000 gives 1.5 - 1 = 0.5.
    return std::bit_cast<float>(0x3F800000u | (state & 0x7FFFFFu)) - 1.0f;
}

// Returns null for an empty name or when no texture resource is found; otherwise the texture comes
// back locked and Release must unlock it.
res::D3dTexture* FindTexture(const std::wstring& name)
{
    if (name.empty())
        return nullptr;
    auto* texture = dynamic_cast<res::D3dTexture*>(res::g_ResManager->GetResource(name));
    if (texture != nullptr)
        texture->Lock();
    return texture;
}

[[noreturn]] void ThrowGridError(const wchar_t* what, const GROUND_DESC& desc)
{
    throw common::Error((common::Formatter(L"Ground::Ground: #. Width=#, Depth=#, DebrisCount=#, GroundSectorSize=#") %
                         what % desc.Width % desc.Depth % desc.DebrisCount % GroundSectorSize)
                            .str(),
                        SOURCE, __LINE__);
}

} // namespace

Ground::Ground(const GROUND_DESC& desc, std::uint32_t seed) : m_Desc(desc)
{
    // Multiplied as double, because the product of two 32-bit sizes could wrap.
    const double debris = static_cast<double>(desc.Width) * desc.Depth * desc.DebrisCount;
    // The fraction is cut off below, so anything under 16385 still means at most 16384 quads. The
    // negated test also refuses a value that is not a number.
    if (!(debris >= 0.0) || debris >= static_cast<double>(MAX_DEBRIS_QUADS + 1))
        ThrowGridError(L"The debris count must be 0 to 16384 quads", desc);
    m_DebrisCount = static_cast<std::uint32_t>(debris);
    // The destructor does not run for a constructor that throws, so locked textures and finished
    // buffers are given back in the handler.
    try {
        m_Texture = FindTexture(desc.Texture);
        m_DebrisTexture = FindTexture(desc.DebrisTexture);
        m_Columns = desc.Width + 2 * GROUND_OUTER_RECT_EXTEND_SIZE;
        m_Rows = desc.Depth + 2 * GROUND_OUTER_RECT_EXTEND_SIZE;
        if (HasTexture()) {
            // Must come first: the later steps divide by and allocate from the sizes checked here.
            CheckGrid();
            BuildHeightmap(seed);
            BuildMesh();
            BuildDebris();
        }
    } catch (...) {
        Release();
        throw;
    }
    SetupLight();
}

Ground::~Ground()
{
    Release();
}

// Serves the destructor and a failed constructor, so some pointers may still be null. Textures
// come from the resource manager and are only unlocked; the buffers were made here and are deleted
// too.
void Ground::Release()
{
    if (m_Texture != nullptr)
        m_Texture->Unlock();
    if (m_DebrisTexture != nullptr)
        m_DebrisTexture->Unlock();
    m_Texture = m_DebrisTexture = nullptr;
    res::UnlockAndDelete(m_MeshVB);
    res::UnlockAndDelete(m_MeshIB);
    res::UnlockAndDelete(m_DebrisVB);
    res::UnlockAndDelete(m_DebrisIB);
}

void Ground::CheckGrid() const
{
    // The noise step divides by the integer half of width + depth.
    if ((m_Desc.Width + m_Desc.Depth) / 2 == 0)
        ThrowGridError(L"Width and depth together must be at least 2 cells", m_Desc);
    if (m_Columns == 0 || m_Rows == 0)
        ThrowGridError(L"The ground must be at least one cell wide and deep", m_Desc);
    if (GroundSectorSize == 0)
        ThrowGridError(L"GroundSectorSize must not be 0", m_Desc);
    // Widened to 64 bits before adding and multiplying, so the check itself cannot wrap. A grid of
    // 255 x 255 cells has 256 * 256 = 65536 vertices and just passes.
    if ((static_cast<std::uint64_t>(m_Columns) + 1) * (static_cast<std::uint64_t>(m_Rows) + 1) > MAX_MESH_VERTICES)
        ThrowGridError(L"The ground needs more than 65536 vertices", m_Desc);
}

void Ground::BuildHeightmap(std::uint32_t seed)
{
    const GROUND_DESC& d = m_Desc;
    // Sums the octave amplitudes 1, p, p * p and so on, the largest value the noise can reach if
    // each octave stays within -1 to 1. Three octaves at persistence 0.5 give 1.75.
    float amplitudeSum = 0.0f;
    float amplitude = 1.0f;
    for (std::uint32_t i = 0; i < d.OctaveCount; ++i) {
        amplitudeSum += amplitude;
        amplitude *= d.OctavePersistence;
    }
    // Scale and offset map minus to plus that sum onto MinY to MaxY. With a sum of 1.75, MinY -2
    // and MaxY 1.5, the scale is 3.5 / 3.5 = 1 and the offset -0.25, so the ends land on -2 and
    // 1.5.
    const float scale = (d.MaxY - d.MinY) / (2.0f * amplitudeSum);
    const float offset = (d.MinY + d.MaxY) / 2.0f;
    // The seed only picks where in the noise field the grid starts, below 1000 on both axes.
    std::uint32_t state = seed;
    const float x0 = NextRandom(state) * 1000.0f;
    const float z0 = NextRandom(state) * 1000.0f;
    // One noise unit spans the mean of width and depth: a 128 x 64 map steps by 1 / 96 per cell.
    const float step = 1.0f / static_cast<float>((d.Width + d.Depth) / 2);
    // One more vertex than cells each way, stored row by row as HeightAt expects.
    m_Heights.resize(static_cast<std::size_t>(m_Columns + 1) * (m_Rows + 1));
    float z = z0;
    std::size_t i = 0;
    for (std::uint32_t r = 0; r <= m_Rows; ++r) {
        float x = x0;
        for (std::uint32_t c = 0; c <= m_Columns; ++c) {
            m_Heights[i++] = common::FractalNoise2D(x, z, d.OctaveCount, d.OctavePersistence) * scale + offset;
            x += step;
        }
        z += step;
    }
}

void Ground::BuildMesh()
{
    const std::uint32_t s = GroundSectorSize;
    const auto e = static_cast<float>(GROUND_OUTER_RECT_EXTEND_SIZE);
    // Rounded up, so a narrower last sector takes the remainder: 100 columns in sectors of 16 give
    // (99 + 16) / 16 = 7.
    m_SectorColumns = (m_Columns - 1 + s) / s;
    m_SectorRows = (m_Rows - 1 + s) / s;
    m_SectorCount = m_SectorColumns * m_SectorRows;
    // Entry k is the first index of sector k. One extra entry at the end holds the total, so a
    // sector's index count is the next entry minus its own.
    m_SectorIndexOffsets.assign(1, 0);
    m_SectorBoxes.clear();
    for (std::uint32_t j = 0; j < m_SectorRows; ++j) {
        for (std::uint32_t i = 0; i < m_SectorColumns; ++i) {
            // Clipped at the grid's edge: with 100 columns and sectors of 16, the seventh is 100 -
            // 96 = 4 cells wide. Each cell takes two triangles, six indices.
            const std::uint32_t cells = (std::min((i + 1) * s, m_Columns) - i * s) * (std::min((j + 1) * s, m_Rows) - j * s);
            m_SectorIndexOffsets.push_back(m_SectorIndexOffsets.back() + cells * 6);
            const float x = static_cast<float>(i * s) - e;
            const float z = static_cast<float>(j * s) - e;
            const auto size = static_cast<float>(s);
            // The box keeps the full sector size and height range even for a clipped sector; at
            // worst that sector is drawn while just out of view.
            m_SectorBoxes.push_back({{x, m_Desc.MinY, z}, {x + size, m_Desc.MaxY, z + size}});
        }
    }
    m_MeshVB = res::MakeLocked(new res::D3dVertexBuffer(L"", L"", (m_Columns + 1) * (m_Rows + 1), 0, MESH_FVF,
                                                   D3DPOOL_MANAGED));
    m_MeshIB = res::MakeLocked(new res::D3dIndexBuffer(L"", L"", m_SectorIndexOffsets.back(), 0, D3DFMT_INDEX16,
                                                  D3DPOOL_MANAGED, 2));
    FillMesh();
}

// Writes both buffers from the kept heights. Draw calls it again when a filled flag is off, so it
// must depend only on members that outlive the constructor.
void Ground::FillMesh()
{
    const std::uint32_t e = GROUND_OUTER_RECT_EXTEND_SIZE;
    const float scale = m_Desc.InnerTexScale;
    {
        res::D3dVertexBuffer::Locker lock(m_MeshVB, true, 0);
        auto* v = static_cast<MESH_VERTEX*>(lock.GetData());
        for (std::uint32_t r = 0; r <= m_Rows; ++r) {
            for (std::uint32_t c = 0; c <= m_Columns; ++c, ++v) {
                v->Position = {static_cast<float>(c) - static_cast<float>(e), HeightAt(c, r),
                               static_cast<float>(r) - static_cast<float>(e)};
                v->U = v->Position.x * scale;
                v->V = v->Position.z * scale;
                // Border vertices lack a neighbour on one side, so they point straight up instead
                // of reading outside the grid. The others take the slope from their four
                // neighbours: ground falling towards +x tilts the normal towards +x.
                if (c == 0 || r == 0 || c == m_Columns || r == m_Rows)
                    v->Normal = {0.0f, 1.0f, 0.0f};
                else
                    v->Normal = common::Normalize({HeightAt(c - 1, r) - HeightAt(c + 1, r), GROUND_NORMAL_INTENSITY,
                                                   HeightAt(c, r - 1) - HeightAt(c, r + 1)});
            }
        }
    }
    // Set after the scope above has ended the lock.
    m_MeshVB->SetFilled(true);
    {
        res::D3dIndexBuffer::Lock lock(m_MeshIB);
        auto* index = static_cast<std::uint16_t*>(lock.GetData());
        const std::uint32_t s = GroundSectorSize;
        const std::uint32_t pitch = m_Columns + 1;
        // Sectors must be written in the order BuildMesh laid out their offsets, row by row;
        // otherwise Draw would pick another sector's triangles.
        for (std::uint32_t j = 0; j < m_SectorRows; ++j)
            for (std::uint32_t i = 0; i < m_SectorColumns; ++i)
                for (std::uint32_t z = j * s; z < std::min((j + 1) * s, m_Rows); ++z)
                    for (std::uint32_t x = i * s; x < std::min((i + 1) * s, m_Columns); ++x) {
                        // The cell's corner at its lowest x and z; adding the pitch moves one row
                        // on in z. With a pitch of 11, the cell x = 2, z = 1 has a = 13 and gets
                        // 13, 24, 25, 13, 25, 14.
                        const std::uint32_t a = z * pitch + x;
                        for (std::uint32_t k : {a, a + pitch, a + pitch + 1, a, a + pitch + 1, a + 1})
                            *index++ = static_cast<std::uint16_t>(k);
                    }
    }
    m_MeshIB->SetFilled(true);
}

void Ground::BuildDebris()
{
    // The debris buffers stay null then; Draw tests the count before touching them.
    if (m_DebrisCount == 0)
        return;
    m_DebrisVB = res::MakeLocked(new res::D3dVertexBuffer(L"", L"", 4 * m_DebrisCount, 0, DEBRIS_FVF, D3DPOOL_MANAGED));
    m_DebrisIB = res::MakeLocked(new res::D3dIndexBuffer(L"", L"", 6 * m_DebrisCount, 0, D3DFMT_INDEX16,
                                                    D3DPOOL_MANAGED, 2));
    FillDebris();
}

void Ground::FillDebris()
{
    const GROUND_DESC& d = m_Desc;
    const auto width = static_cast<float>(d.Width);
    const auto depth = static_cast<float>(d.Depth);
    {
        res::D3dVertexBuffer::Locker lock(m_DebrisVB, true, 0);
        auto* v = static_cast<DEBRIS_VERTEX*>(lock.GetData());
        const float uv[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
        // Seeded with the quad count, so a refill puts every quad back where it was.
        std::uint32_t state = m_DebrisCount;
        for (std::uint32_t n = 0; n < m_DebrisCount; ++n) {
            // The draws are used in a fixed order: angle, size, x, z. Changing the order moves the
            // debris.
            const float u1 = NextRandom(state);
            const float u2 = NextRandom(state);
            const float u3 = NextRandom(state);
            const float u4 = NextRandom(state);
            float angle = u1 * 6.2831854820251465f;
            // The size is half a side; times the square root of 2 it becomes the distance from
            // centre to corner, so a half side of 1 gives about 1.414.
            const float r = (d.DebrisMinSize + (d.DebrisMaxSize - d.DebrisMinSize) * u2) * 1.4142135381698608f;
            // Keeps the centre r away from the map's edges, so no corner sticks out at any angle:
            // width 100 and r = 2 give 2 to 98.
            const float x = r + (width - 2.0f * r) * u3;
            const float z = r + (depth - 2.0f * r) * u4;
            // Needs the finished heightmap; all four corners share the height at the centre, so
            // the quad lies level.
            const float y = GetHeight(x, z);
            for (const auto& t : uv) {
                v->Position = {x + r * std::cos(angle), y, z - r * std::sin(angle)};
                v->U = t[0];
                v->V = t[1];
                ++v;
                // A quarter turn to the next corner; four of them make a square.
                angle = static_cast<float>(angle + 1.5707963705062866);
            }
        }
    }
    m_DebrisVB->SetFilled(true);
    {
        res::D3dIndexBuffer::Lock lock(m_DebrisIB);
        auto* index = static_cast<std::uint16_t*>(lock.GetData());
        for (std::uint32_t n = 0; n < m_DebrisCount; ++n)
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
                *index++ = static_cast<std::uint16_t>(4 * n + k);
    }
    m_DebrisIB->SetFilled(true);
}

void Ground::SetupLight()
{
    // The diffuse and ambient shares add up to 1: a factor of 0.7 leaves 0.3 as the light on faces
    // turned away.
    const float l = GROUND_LIGHT_FACTOR;
    m_Light = D3DLIGHT9{};
    m_Light.Type = D3DLIGHT_DIRECTIONAL;
    m_Light.Diffuse = {l, l, l, l};
    m_Light.Ambient = {1.0f - l, 1.0f - l, 1.0f - l, 1.0f - l};
    const common::VEC3 direction = common::Normalize({1.0f, -2.0f, 1.3f});
    m_Light.Direction = {direction.x, direction.y, direction.z};
}

float Ground::HeightAt(std::uint32_t column, std::uint32_t row) const
{
    // No range check: column may be 0 to m_Columns and row 0 to m_Rows, both ends included.
    return m_Heights[static_cast<std::size_t>(row) * (m_Columns + 1) + column];
}

// A write through this reference shows in GetHeight at once, but the vertex buffer keeps the old
// height until FillMesh runs again.
float& Ground::GetHeightCell(std::uint32_t column, std::uint32_t row)
{
    return m_Heights[static_cast<std::size_t>(row) * (m_Columns + 1) + column];
}

// Blends the four surrounding grid heights, first along x on two rows, then between the rows.
// Inside a cell the result can differ a little from the two flat triangles drawn there. Outside
// the grid it is 0.
float Ground::GetHeight(float x, float z) const
{
    if (!HasTexture())
        return 0.0f;
    const auto e = static_cast<float>(GROUND_OUTER_RECT_EXTEND_SIZE);
    const float xs = x + e;
    const float zs = z + e;
    // Also refuses a coordinate that is not a number before it becomes an index.
    if (!(xs >= 0.0f && zs >= 0.0f && xs <= static_cast<float>(m_Columns) && zs <= static_cast<float>(m_Rows)))
        return 0.0f;
    // On a whole coordinate floor and ceil agree and the weight is 0, so the last column or row
    // never reads past the grid.
    const auto c0 = static_cast<std::uint32_t>(std::floor(xs));
    const auto c1 = static_cast<std::uint32_t>(std::ceil(xs));
    const auto r0 = static_cast<std::uint32_t>(std::floor(zs));
    const auto r1 = static_cast<std::uint32_t>(std::ceil(zs));
    const float tx = xs - static_cast<float>(c0);
    const float tz = zs - static_cast<float>(r0);
    // At xs = 2.25 the weight is 0.25, so heights 4 and 8 in columns 2 and 3 give 5.
    const float a = HeightAt(c0, r0) + (HeightAt(c1, r0) - HeightAt(c0, r0)) * tx;
    const float b = HeightAt(c0, r1) + (HeightAt(c1, r1) - HeightAt(c0, r1)) * tx;
    return a + (b - a) * tz;
}

float Ground::GetMaxCornerHeight(float left, float top, float right, float bottom) const
{
    if (!HasTexture())
        return 0.0f;
    // Only the corners are sampled; a peak inside the rectangle does not count.
    return std::max({GetHeight(right, bottom), GetHeight(left, bottom), GetHeight(right, top), GetHeight(left, top)});
}

void Ground::Draw(Camera& camera)
{
    IDirect3DDevice9* dev = frame::Dev;
    if (!HasTexture()) {
        // Clears colour only; the depth buffer stays as it was.
        dev->Clear(0, nullptr, D3DCLEAR_TARGET, m_Desc.BackgroundColor, 1.0f, 0);
        return;
    }
    // The texture colour is multiplied by the light, while alpha comes from the texture alone.
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    dev->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    dev->SetRenderState(D3DRS_LIGHTING, TRUE);
    dev->SetRenderState(D3DRS_AMBIENT, 0);
    dev->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    dev->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    dev->SetLight(0, &m_Light);
    dev->LightEnable(0, TRUE);

    // A pass whose texture was not found is left out.
    if (m_Texture != nullptr) {
        // One missing flag rewrites both buffers, as FillMesh fills them as a pair.
        if (!m_MeshVB->IsFilled() || !m_MeshIB->IsFilled())
            FillMesh();
        m_Texture->Load();
        dev->SetStreamSource(0, m_MeshVB->GetBuffer(), 0, m_MeshVB->GetStride());
        dev->SetIndices(m_MeshIB->GetBuffer());
        dev->SetFVF(MESH_FVF);
        dev->SetTexture(0, m_Texture->GetTexture());
        const common::FRUSTUM& frustum = camera.GetFrustumPlanes();
        // Each sector passes the whole vertex range, because its cells use vertices from several
        // rows of the grid.
        const UINT vertices = (m_Columns + 1) * (m_Rows + 1);
        for (std::uint32_t k = 0; k < m_SectorCount; ++k) {
            if (!common::BoxInFrustum(m_SectorBoxes[k], frustum))
                continue;
            // A full 16 x 16 sector has 256 * 6 = 1536 indices, so 512 triangles.
            const UINT primitives = (m_SectorIndexOffsets[k + 1] - m_SectorIndexOffsets[k]) / 3;
            dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, vertices, m_SectorIndexOffsets[k], primitives);
            ++frame::g_DrawCalls;
            frame::g_Triangles += primitives;
        }
    }

    if (m_DebrisTexture != nullptr && m_DebrisCount > 0) {
        if (!m_DebrisVB->IsFilled() || !m_DebrisIB->IsFilled())
            FillDebris();
        m_DebrisTexture->Load();
        dev->SetTexture(0, m_DebrisTexture->GetTexture());
        dev->SetRenderState(D3DRS_LIGHTING, FALSE);
        // The quads lie on or even partly under the ground, so a depth test would make them
        // flicker or vanish. Anything that should cover the debris has to be drawn after it.
        dev->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        // Lighting is off and these vertices carry no colour, so the texture colour is used alone.
        dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        dev->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
        dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        dev->SetStreamSource(0, m_DebrisVB->GetBuffer(), 0, m_DebrisVB->GetStride());
        dev->SetIndices(m_DebrisIB->GetBuffer());
        dev->SetFVF(DEBRIS_FVF);
        dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4 * m_DebrisCount, 0, 2 * m_DebrisCount);
        ++frame::g_DrawCalls;
        frame::g_Triangles += 2 * m_DebrisCount;
    }
    // Turns depth testing back on for what follows; blending, lighting and the texture stages stay
    // as the last pass left them.
    dev->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    dev->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
}
