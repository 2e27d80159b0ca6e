// How a sprite's frame numbers are read, and the stretchable nine-part frame:
// four corners, four borders and a centre, each a plain frame of the sprite.
#pragma once

#include <cstdint>

namespace gfx2d {

// The whole texture.
inline constexpr std::uint32_t FRAME_ALL = 0xFFFFFFFF;
// Nothing; also an unset part of a complex frame.
inline constexpr std::uint32_t FRAME_NONE = FRAME_ALL - 1;
// Frame numbers from here on (up to FRAME_NONE) select complex frames.
inline constexpr std::uint32_t FRAME_COMPLEX = 1000000000;

// Texture-coordinate flags of a part.
inline constexpr std::uint32_t FLAG_CW = 0x01;
inline constexpr std::uint32_t FLAG_CCW = 0x02;
inline constexpr std::uint32_t FLAG_UD = 0x04;
inline constexpr std::uint32_t FLAG_H = 0x10;
inline constexpr std::uint32_t FLAG_V = 0x20;

// Indices of the corner arrays.
enum Corner : int { CORNER_LEFT_TOP = 0, CORNER_RIGHT_TOP = 1, CORNER_LEFT_BOTTOM = 2, CORNER_RIGHT_BOTTOM = 3 };
// Indices of the border arrays.
enum Border : int { BORDER_LEFT = 0, BORDER_RIGHT = 1, BORDER_TOP = 2, BORDER_BOTTOM = 3 };

// A size above 0 is in 2D units, below 0 the fraction of the drawn extent
// (-0.25 = 25 %), 0 none: an absent border, or one tile over the whole extent.
struct ComplexFrame {
    std::uint32_t CenterFrame = 0;
    std::uint32_t CenterFlags = 0;
    float CenterSizeX = 0.0f;
    float CenterSizeY = 0.0f;
    std::uint32_t CornerFrames[4] = {};
    std::uint32_t CornerFlags[4] = {};
    std::uint32_t BorderFrames[4] = {};
    std::uint32_t BorderFlags[4] = {};
    // Left width, right width, top tile width, bottom tile width.
    float BorderSizeX[4] = {};
    // Left tile height, right tile height, top height, bottom height.
    float BorderSizeY[4] = {};
};

} // namespace gfx2d
