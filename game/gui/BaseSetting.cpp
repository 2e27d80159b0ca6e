/*
 * Places one settings row and draws its fixed part: the icon against the row's left edge and the
 * label to the right of it. Setup stores the rectangle, text and icon that DrawIconAndLabel later
 * reads, so it comes first.
 */
#include "game/gui/BaseSetting.hpp"

#include "game/app/GameConstants.hpp"
#include "game/gfx2d/Canvas.hpp"
#include "game/gfx2d/ComplexFrame.hpp"
#include "game/gfx2d/SpriteRepository.hpp"
#include "game/gui/PanelDrawing.hpp"

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFFFF;
// A single line, left-aligned and vertically centred.
constexpr unsigned long TEXT_LEFT_MIDDLE = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;

} // namespace

void BaseSetting::Setup(const common::RECTF& rect, const std::wstring& label, const std::wstring& iconName)
{
    m_Rect = rect;
    m_Label = label;
    m_Icon = gfx2d::g_SpriteRepository->GetSprite(iconName);
}

void BaseSetting::DrawIconAndLabel() const
{
    gfx2d::Canvas& canvas = *gfx2d::g_Canvas;
    const float middle = (m_Rect.top + m_Rect.bottom) / 2.0f;
    if (m_Icon != nullptr) {
        const float half = GUI_Settings_IconSize / 2.0f;
        canvas.SetColor(WHITE);
        canvas.SetSprite(m_Icon);
        // The square reaches half the icon size above and below the middle: a row from 100 to 140
        // with an icon size of 32 gives 104 to 136.
        canvas.DrawRect({m_Rect.left, middle - half, m_Rect.left + GUI_Settings_IconSize, middle + half},
                        gfx2d::FRAME_ALL);
    }
    canvas.SetColor(GUI_TextColor);
    const common::RECTF label{m_Rect.left + GUI_Settings_LabelLeft, m_Rect.top, m_Rect.right, m_Rect.bottom};
    panel::DrawPanelText(canvas, label, TEXT_LEFT_MIDDLE, m_Label);
}
