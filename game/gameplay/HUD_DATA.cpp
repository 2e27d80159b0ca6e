#include "game/gameplay/HUD_DATA.hpp"

#include <d3dx9.h>

#include "game/app/GameConstants.hpp"
#include "game/frame/Framework.hpp"
#include "game/gfx2d/Canvas.hpp"
#include "game/gfx2d/SpriteRepository.hpp"
#include "game/res/D3dFont.hpp"
#include "game/res/D3dTexture.hpp"
#include "game/res/ResManager.hpp"

namespace {

// Pixel positions in the HUD art at scale 1.
constexpr float LIVES_LEFT = 113.0f;
constexpr float LIVES_TOP = 91.0f;
constexpr float LIFE_STEP = 23.0f;
constexpr float LABEL_LEFT = 188.0f;
constexpr float TOP_TEXTS_Y = 55.0f;
constexpr float POINTS_RIGHT = 86.0f;
constexpr float TIME_LEFT = 80.0f;
constexpr float TIME_Y = 142.0f;

// Texts are centred on their anchor's y in a box reaching this far above and below.
constexpr float TEXT_HALF_BOX = 100.0f;

constexpr unsigned long LEFT_TEXT = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;
constexpr unsigned long RIGHT_TEXT = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;
constexpr unsigned long CENTRED_TEXT = DT_CENTER | DT_VCENTER | DT_NOCLIP;

constexpr std::uint32_t WHITE = 0xFFFFFFFF;

common::VEC2 FrameSize(const gfx2d::Sprite& sprite, std::uint32_t frame)
{
    common::VEC2 size{};
    sprite.GetFrameSize(frame, size.x, size.y);
    return size;
}

void DrawLine(gfx2d::Canvas& canvas, const common::RECTF& box, unsigned long format, const std::wstring& text)
{
    canvas.DrawText_(box, format, text.c_str(), static_cast<unsigned int>(text.size()));
}

} // namespace

void HUD_DATA::Init()
{
    try {
        Texture = res::g_ResManager->MustGetResourceEx<res::D3dTexture>(L"Tex_HUD");
        Texture->Lock();
        Sprite = gfx2d::g_SpriteRepository->MustGetSprite(L"HUD");
        ItemSprite = gfx2d::g_SpriteRepository->MustGetSprite(L"ItemSprites");
        Font = res::g_ResManager->MustGetResourceEx<res::D3dFont>(L"MainFont");
        Font->Lock();
    } catch (...) {
        Release();
        throw;
    }
}

void HUD_DATA::Release()
{
    if (Font != nullptr)
        Font->Unlock();
    if (Texture != nullptr)
        Texture->Unlock();
    Font = nullptr;
    Texture = nullptr;
    Sprite = ItemSprite = nullptr;
}

void HUD_DATA::Layout(float width2D)
{
    const float s = HUD_SCALING;
    const float m = HUD_MARGIN;
    const common::VEC2 left = FrameSize(*Sprite, 0);
    const common::VEC2 right = FrameSize(*Sprite, 1);
    const common::VEC2 life = FrameSize(*Sprite, 2);
    LeftPanel = {m, m, m + left.x * s, m + left.y * s};
    RightPanel = {width2D - m - right.x * s, m, width2D - m, m + right.y * s};
    LivesOrigin = {m + LIVES_LEFT * s, m + LIVES_TOP * s};
    LifeIconSize = {life.x * s, life.y * s};
    LifeIconStep = LIFE_STEP * s;
    LabelAnchor = {m + LABEL_LEFT * s, m + TOP_TEXTS_Y * s};
    PointsAnchor = {RightPanel.left + POINTS_RIGHT * s, m + TOP_TEXTS_Y * s};
    TimeAnchor = {RightPanel.left + TIME_LEFT * s, m + TIME_Y * s};
}

void HUD_DATA::DrawTexts(gfx2d::Canvas& canvas, std::uint32_t lives, const std::wstring& levelLabel,
                         const std::wstring& pointsText, const std::wstring& timeText) const
{
    canvas.SetSprite(Sprite);
    canvas.SetColor(WHITE);
    canvas.SetFont(Font);
    canvas.DrawRect(LeftPanel, 0);
    canvas.DrawRect(RightPanel, 1);
    for (std::uint32_t i = 0; i < lives; ++i) {
        const float x = LivesOrigin.x + static_cast<float>(i) * LifeIconStep;
        canvas.DrawRect({x, LivesOrigin.y, x + LifeIconSize.x, LivesOrigin.y + LifeIconSize.y}, 2);
    }
    canvas.SetColor(HUD_TEXT_COLOR);
    const auto leftBox = [](const common::VEC2& a) {
        return common::RECTF{a.x, a.y - TEXT_HALF_BOX, a.x + TEXT_HALF_BOX, a.y + TEXT_HALF_BOX};
    };
    DrawLine(canvas, leftBox(LabelAnchor), LEFT_TEXT, levelLabel);
    DrawLine(canvas,
             {PointsAnchor.x - TEXT_HALF_BOX, PointsAnchor.y - TEXT_HALF_BOX, PointsAnchor.x,
              PointsAnchor.y + TEXT_HALF_BOX},
             RIGHT_TEXT, pointsText);
    DrawLine(canvas, leftBox(TimeAnchor), LEFT_TEXT, timeText);
}

void HUD_DATA::DrawFloatingIndicators(gfx2d::Canvas& canvas, const std::vector<FLOATING_INDICATOR>& indicators) const
{
    canvas.SetSprite(ItemSprite);
    canvas.SetColor(WHITE);
    for (const FLOATING_INDICATOR& indicator : indicators) {
        const float t = indicator.Age / TEXT_ENTITY_TIME;
        canvas.PushAlpha(1.0f - t * t);
        const float x = indicator.X;
        const float y = indicator.Y - indicator.Age * TEXT_ENTITY_VEL;
        canvas.DrawRect({x - TEXT_ENTITY_HALF_CX, y - TEXT_ENTITY_HALF_CY, x + TEXT_ENTITY_HALF_CX,
                         y + TEXT_ENTITY_HALF_CY},
                        indicator.Frame);
        canvas.PopAlpha();
    }
}

void HUD_DATA::DrawPause(gfx2d::Canvas& canvas, const std::wstring& text) const
{
    canvas.SetFont(Font);
    canvas.SetColor(WHITE);
    DrawLine(canvas, {0.0f, 0.0f, frame::Get2DWidth(), frame::Get2DHeight()}, CENTRED_TEXT, text);
}
