// What the setting rows and the settings screen draw their texts with.
#pragma once

#include <cstdint>
#include <string>

#include "Common/MathTypes.hpp"
#include "game/gfx2d/Canvas.hpp"

namespace settingtext {

constexpr std::uint32_t WHITE = 0xFFFFFFFF;
// D3DX text formats, single line and unclipped: left, or centred, in the
// middle of the rectangle.
constexpr unsigned long LEFT_MIDDLE = 0x124;
constexpr unsigned long CENTER_MIDDLE = 0x125;

inline void Draw(const common::RECTF& rect, unsigned long format, const std::wstring& text)
{
    gfx2d::g_Canvas->DrawText_(rect, format, text.c_str(), static_cast<unsigned int>(text.size()));
}

} // namespace settingtext
