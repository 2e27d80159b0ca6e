// What the HUD of a running level draws with: the panel texture, the "HUD"
// sprite, the main font, and the layout of the panels and texts.
#pragma once

#include <cstdint>
#include <string>

#include "Common/MathTypes.hpp"

namespace gfx2d {
class Sprite;
} // namespace gfx2d

namespace res {
class D3dFont;
class D3dTexture;
} // namespace res

// "m:ss".
std::wstring FormatTime(std::uint32_t seconds);

struct HUD_DATA {
    // Fetches and locks "Tex_HUD" and "MainFont", fetches the sprite "HUD".
    void Init();
    // Unlocks what Init locked.
    void Release();

    res::D3dTexture* Texture = nullptr;
    gfx2d::Sprite* Sprite = nullptr;
    res::D3dFont* Font = nullptr;
    common::RECTF LeftPanel{};
    common::RECTF RightPanel{};
    common::VEC2 LivesOrigin{};
    common::VEC2 LifeIconSize{};
    float LifeIconStep = 0.0f;
    common::VEC2 LabelAnchor{};
    common::VEC2 PointsAnchor{};
    common::VEC2 TimeAnchor{};
};
