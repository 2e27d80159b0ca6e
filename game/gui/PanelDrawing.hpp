// Drawing shared by the small panel screens (credits, controls, exit query,
// victory): their buttons in the state they are in, and their texts.
#pragma once

#include <cstdint>
#include <string>

#include <d3dx9core.h>
#include <windows.h>

#include "game/gfx2d/Canvas.hpp"
#include "game/gfx2d/ComplexFrame.hpp"
#include "game/gui/GuiControl.hpp"

namespace panel {

// Centred, top-aligned, line breaks honoured; and the left-aligned form.
inline constexpr unsigned long TEXT_CENTERED = DT_CENTER | DT_NOCLIP;
inline constexpr unsigned long TEXT_LEFT = DT_LEFT | DT_NOCLIP;
// A caption centred on its button.
inline constexpr unsigned long TEXT_CAPTION = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;

// The button frame of the current sprite: pressed, else hovered, else plain.
inline void DrawButton(gfx2d::Canvas& canvas, const GuiControl& button)
{
    const std::uint32_t state = button.Pressed ? 1 : (button.Hovered ? 2 : 0);
    canvas.DrawRect(button.Rect, gfx2d::FRAME_COMPLEX + state);
}

inline void DrawPanelText(gfx2d::Canvas& canvas, const common::RECTF& rect, unsigned long format, const std::wstring& text)
{
    canvas.DrawText_(rect, format, text.c_str(), static_cast<unsigned int>(text.size()));
}

} // namespace panel
