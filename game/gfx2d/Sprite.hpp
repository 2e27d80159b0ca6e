// A texture cut into numbered frames: a matrix of equal cells or a list of
// texel rectangles, plus the nine-part complex frames built from them.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/gfx2d/ComplexFrame.hpp"
#include "game/res/D3dTexture.hpp"

namespace gfx2d {

// Texel coordinates.
struct SPRITE_RECT {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

class Sprite {
public:
    // Takes the named texture from the resource manager.
    explicit Sprite(const std::wstring& textureName);
    // Wraps a texture the caller holds.
    explicit Sprite(res::D3dTexture* texture);

    void SetRect(std::uint32_t index, const SPRITE_RECT& rect);
    void SetComplexFrame(std::uint32_t index, const ComplexFrame& frame);
    void SetMatrix(std::uint32_t columns, std::uint32_t cellWidth, std::uint32_t cellHeight, std::uint32_t spacingX,
                   std::uint32_t spacingY, std::uint32_t offsetX, std::uint32_t offsetY);
    void SetMatrixMode(bool matrixMode) { m_MatrixMode = matrixMode; }

    // The texture rectangle of a plain frame or FRAME_ALL. False, with the
    // frame logged once, for a frame the sprite does not have (a matrix of no
    // columns, a rectangle past the list): nothing is to be drawn.
    bool GetFrameUV(std::uint32_t frame, float& uL, float& uR, float& vT, float& vB) const;
    // The texel size of a plain frame's rectangle or of the whole texture for
    // FRAME_ALL; false and 0 x 0 for a frame the sprite does not have.
    bool GetFrameSize(std::uint32_t frame, float& width, float& height) const;
    // Complex frame `index`, or null, logged once, when the sprite has none of that number.
    const ComplexFrame* GetComplexFrame(std::uint32_t index) const;

    res::D3dTexture* GetTexture() const { return m_Texture; }
    bool IsMatrixMode() const { return m_MatrixMode; }
    std::uint32_t GetColumns() const { return m_Columns; }
    std::uint32_t GetCellWidth() const { return m_CellWidth; }
    std::uint32_t GetCellHeight() const { return m_CellHeight; }
    std::uint32_t GetOffsetX() const { return m_OffsetX; }
    std::uint32_t GetOffsetY() const { return m_OffsetY; }
    std::uint32_t GetSpacingX() const { return m_SpacingX; }
    std::uint32_t GetSpacingY() const { return m_SpacingY; }
    const std::vector<SPRITE_RECT>& GetRects() const { return m_Rects; }
    const std::vector<ComplexFrame>& GetComplexFrames() const { return m_ComplexFrames; }

private:
    // Logs the first request of each missing frame only: screens ask every frame.
    void ReportMissingFrame(std::uint32_t frame, const wchar_t* why) const;

    res::D3dTexture* m_Texture;
    bool m_MatrixMode = true;
    std::uint32_t m_Columns = 0;
    std::uint32_t m_CellWidth = 0;
    std::uint32_t m_CellHeight = 0;
    std::uint32_t m_OffsetX = 0;
    std::uint32_t m_OffsetY = 0;
    std::uint32_t m_SpacingX = 0;
    std::uint32_t m_SpacingY = 0;
    std::vector<SPRITE_RECT> m_Rects;
    std::vector<ComplexFrame> m_ComplexFrames;
    mutable std::set<std::uint32_t> m_ReportedFrames;
};

} // namespace gfx2d
