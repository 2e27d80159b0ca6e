// The sea floor under a level: a fractal-noise heightmap drawn as a lit,
// textured mesh in square sectors culled against the view, with flat debris
// quads lying on it. It covers the map plus GROUND_OUTER_RECT_EXTEND_SIZE cells
// on every side and answers the height queries of the gameplay and the shadows.
#pragma once

#include <cstdint>
#include <vector>

#include <d3d9.h>

#include "Common/MathTypes.hpp"
#include "game/engine/GROUND_DESC.hpp"

class Camera;

namespace res {
class D3dIndexBuffer;
class D3dTexture;
class D3dVertexBuffer;
} // namespace res

class Ground {
public:
    // Without either texture the ground stays flat and empty and only clears
    // to the background colour. Throws when the description gives no drawable
    // grid.
    Ground(const GROUND_DESC& desc, std::uint32_t seed);
    ~Ground();
    Ground(const Ground&) = delete;
    Ground& operator=(const Ground&) = delete;

    // Bilinear height at world (x, z); 0 without textures, outside the
    // heightmap or at a coordinate that is not a number.
    float GetHeight(float x, float z) const;
    // The largest height at the four corners of the rectangle.
    float GetMaxCornerHeight(float left, float top, float right, float bottom) const;
    // The visible sectors, then all debris over them.
    void Draw(Camera& camera);
    float& GetHeightCell(std::uint32_t column, std::uint32_t row);

    const GROUND_DESC& GetDesc() const { return m_Desc; }
    bool HasTexture() const { return m_Texture != nullptr || m_DebrisTexture != nullptr; }
    std::uint32_t GetDebrisCount() const { return m_DebrisCount; }
    std::uint32_t GetColumns() const { return m_Columns; }
    std::uint32_t GetRows() const { return m_Rows; }
    const std::vector<float>& GetHeights() const { return m_Heights; }
    std::uint32_t GetSectorColumns() const { return m_SectorColumns; }
    std::uint32_t GetSectorRows() const { return m_SectorRows; }
    std::uint32_t GetSectorCount() const { return m_SectorCount; }
    const std::vector<std::uint32_t>& GetSectorIndexOffsets() const { return m_SectorIndexOffsets; }
    const std::vector<common::AABB>& GetSectorBoxes() const { return m_SectorBoxes; }
    const D3DLIGHT9& GetLight() const { return m_Light; }
    res::D3dVertexBuffer* GetDebrisVB() const { return m_DebrisVB; }

private:
    void CheckGrid() const;
    void BuildHeightmap(std::uint32_t seed);
    void BuildMesh();
    void BuildDebris();
    // Writes the buffers' contents, again whenever the device made them anew.
    void FillMesh();
    void FillDebris();
    void SetupLight();
    void Release();
    float HeightAt(std::uint32_t column, std::uint32_t row) const;

    GROUND_DESC m_Desc;
    res::D3dTexture* m_Texture = nullptr;
    res::D3dTexture* m_DebrisTexture = nullptr;
    std::uint32_t m_DebrisCount = 0;
    std::uint32_t m_Columns = 0;
    std::uint32_t m_Rows = 0;
    std::vector<float> m_Heights;
    res::D3dVertexBuffer* m_MeshVB = nullptr;
    res::D3dIndexBuffer* m_MeshIB = nullptr;
    res::D3dVertexBuffer* m_DebrisVB = nullptr;
    res::D3dIndexBuffer* m_DebrisIB = nullptr;
    std::uint32_t m_SectorColumns = 0;
    std::uint32_t m_SectorRows = 0;
    std::uint32_t m_SectorCount = 0;
    std::vector<std::uint32_t> m_SectorIndexOffsets;
    std::vector<common::AABB> m_SectorBoxes;
    D3DLIGHT9 m_Light{};
};
