// The HUD over a running level: the two panels of the "HUD" sprite in the top
// corners (frames 0 and 1), a life icon (frame 2) per life, the level label,
// the points and the time, the item sprites rising from picked-up items and
// the pause text. Positions inside the panels are pixels of the HUD art,
// scaled by HUD_SCALING.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Common/MathTypes.hpp"
#include "game/gameplay/FLOATING_INDICATOR.hpp"

namespace gfx2d {
class Canvas;
class Sprite;
} // namespace gfx2d

namespace res {
class D3dFont;
class D3dTexture;
} // namespace res

struct HUD_DATA {
    // Takes and locks "Tex_HUD" and "MainFont" and takes the sprites "HUD" and
    // "ItemSprites"; throws, leaving nothing locked, when one is missing.
    void Init();
    // Unlocks what Init locked; again, or before Init, it does nothing.
    void Release();
    // The panels and anchors for a 2D space of that width.
    void Layout(float width2D);

    // The panels, the life icons and the three texts.
    void DrawTexts(gfx2d::Canvas& canvas, std::uint32_t lives, const std::wstring& levelLabel,
                   const std::wstring& pointsText, const std::wstring& timeText) const;
    // Each rises at TEXT_ENTITY_VEL and fades out quadratically over TEXT_ENTITY_TIME.
    void DrawFloatingIndicators(gfx2d::Canvas& canvas, const std::vector<FLOATING_INDICATOR>& indicators) const;
    // Centred in the whole 2D area.
    void DrawPause(gfx2d::Canvas& canvas, const std::wstring& text) const;

    res::D3dTexture* Texture = nullptr;
    gfx2d::Sprite* Sprite = nullptr;
    res::D3dFont* Font = nullptr;
    gfx2d::Sprite* ItemSprite = nullptr;
    common::RECTF LeftPanel{};
    common::RECTF RightPanel{};
    // Top-left corner of the first life icon.
    common::VEC2 LivesOrigin{};
    common::VEC2 LifeIconSize{};
    float LifeIconStep = 0.0f;
    // Left end and vertical centre of the level label.
    common::VEC2 LabelAnchor{};
    // Right end and vertical centre of the points.
    common::VEC2 PointsAnchor{};
    // Left end and vertical centre of the time.
    common::VEC2 TimeAnchor{};
};
