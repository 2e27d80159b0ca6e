/*
 * Turns a frame number into a texture rectangle or a texel size, by arithmetic on a matrix of
 * equal cells or by lookup in a list of rectangles; the mode flag decides which. The setters lay
 * the sprite out and the const getters read that layout, so setup comes before the first request.
 * Failed lookups of texture rectangles and complex frames end in one reporter, which remembers the
 * numbers it has seen.
 */
#include "game/gfx2d/Sprite.hpp"

#include "Common/Error.hpp"
#include "Common/Formatter.hpp"
#include "Common/Log.hpp"
#include "game/res/ResManager.hpp"

namespace gfx2d {

namespace {

const wchar_t* const SOURCE = L"Sprite";

// A helper, so that the constructor's initializer list can still add its line to the error; the
// bare throw passes on the same error object.
res::D3dTexture* MustGetTexture(const std::wstring& name)
{
    try {
        return res::g_ResManager->MustGetResourceEx<res::D3dTexture>(name);
    } catch (common::Error& e) {
        e.AddLine(L"gfx2d::Sprite::Sprite", SOURCE, __LINE__);
        throw;
    }
}

} // namespace

Sprite::Sprite(const std::wstring& textureName) : m_Texture(MustGetTexture(textureName)) {}

Sprite::Sprite(res::D3dTexture* texture) : m_Texture(texture) {}

void Sprite::SetRect(std::uint32_t index, const SPRITE_RECT& rect)
{
    // The list grows to fit, and skipped numbers become 0 x 0 rectangles that count as present:
    // setting 5 on an empty list also creates 0 to 4.
    if (index >= m_Rects.size())
        m_Rects.resize(static_cast<std::size_t>(index) + 1);
    m_Rects[index] = rect;
}

void Sprite::SetComplexFrame(std::uint32_t index, const ComplexFrame& frame)
{
    // Growing may move the stored frames, so a pointer from GetComplexFrame must not be kept
    // across this call.
    if (index >= m_ComplexFrames.size())
        m_ComplexFrames.resize(static_cast<std::size_t>(index) + 1);
    m_ComplexFrames[index] = frame;
}

void Sprite::SetMatrix(std::uint32_t columns, std::uint32_t cellWidth, std::uint32_t cellHeight,
                       std::uint32_t spacingX, std::uint32_t spacingY, std::uint32_t offsetX, std::uint32_t offsetY)
{
    m_MatrixMode = true;
    m_Columns = columns;
    m_CellWidth = cellWidth;
    m_CellHeight = cellHeight;
    m_SpacingX = spacingX;
    m_SpacingY = spacingY;
    m_OffsetX = offsetX;
    m_OffsetY = offsetY;
}

bool Sprite::GetFrameUV(std::uint32_t frame, float& uL, float& uR, float& vT, float& vB) const
{
    if (frame == FRAME_ALL) {
        uL = vT = 0.0f;
        uR = vB = 1.0f;
        return true;
    }
    if (m_MatrixMode && m_Columns == 0) {
        ReportMissingFrame(frame, L"the sprite has no matrix columns");
        return false;
    }
    if (!m_MatrixMode && frame >= m_Rects.size()) {
        ReportMissingFrame(frame, L"the sprite has no rectangle of that number");
        return false;
    }
    m_Texture->Load();
    const float w = static_cast<float>(m_Texture->GetWidth());
    const float h = static_cast<float>(m_Texture->GetHeight());
    if (m_MatrixMode) {
        // Cells are numbered row by row. With 4 columns, 32 x 32 cells, spacing 2 and offset 1,
        // frame 6 is column 2 of row 1: x = 2 * 34 + 1 = 69, y = 1 * 34 + 1 = 35. Rows have no
        // upper limit here.
        const std::uint32_t x = frame % m_Columns * (m_CellWidth + m_SpacingX) + m_OffsetX;
        const std::uint32_t y = frame / m_Columns * (m_CellHeight + m_SpacingY) + m_OffsetY;
        uL = static_cast<float>(x) / w;
        uR = static_cast<float>(x + m_CellWidth) / w;
        vT = static_cast<float>(y) / h;
        vB = static_cast<float>(y + m_CellHeight) / h;
        return true;
    }
    const SPRITE_RECT& r = m_Rects[frame];
    uL = static_cast<float>(r.left) / w;
    uR = static_cast<float>(r.right) / w;
    vT = static_cast<float>(r.top) / h;
    vB = static_cast<float>(r.bottom) / h;
    return true;
}

// Unlike GetFrameUV, a failure is not logged, and the texture is loaded for FRAME_ALL only, since
// cells and rectangles are already in texels.
bool Sprite::GetFrameSize(std::uint32_t frame, float& width, float& height) const
{
    width = height = 0.0f;
    if (frame == FRAME_ALL) {
        m_Texture->Load();
        width = static_cast<float>(m_Texture->GetWidth());
        height = static_cast<float>(m_Texture->GetHeight());
        return true;
    }
    if (m_MatrixMode) {
        if (m_Columns == 0)
            return false;
        width = static_cast<float>(m_CellWidth);
        height = static_cast<float>(m_CellHeight);
        return true;
    }
    if (frame >= m_Rects.size())
        return false;
    const SPRITE_RECT& r = m_Rects[frame];
    width = static_cast<float>(r.right - r.left);
    height = static_cast<float>(r.bottom - r.top);
    return true;
}

const ComplexFrame* Sprite::GetComplexFrame(std::uint32_t index) const
{
    if (index < m_ComplexFrames.size())
        return &m_ComplexFrames[index];
    // Reported as a full frame number, so complex frame 3 (1000000003) is not mistaken for plain
    // frame 3 in the set of reported numbers.
    ReportMissingFrame(FRAME_COMPLEX + index, L"the sprite has no complex frame of that number");
    return nullptr;
}

void Sprite::ReportMissingFrame(std::uint32_t frame, const wchar_t* why) const
{
    if (!m_ReportedFrames.insert(frame).second || g_Log == nullptr)
        return;
    g_Log->Write(common::LOG_ERROR, (common::Formatter(L"gfx2d::Sprite: Frame # of texture \"#\" not drawn: #.") % frame %
                                     (m_Texture != nullptr ? m_Texture->GetName() : std::wstring()) % why)
                                        .str());
}

} // namespace gfx2d
