/*
 * Takes the resources that menu screens share and draws the backdrop and the panel outlines with
 * them. Sounds and the background texture are locked while held; the font and the two shared
 * sprites are only looked up. SetBackground registers a sprite of its own, whose source band
 * UpdateBackgroundRect has to fit again when the back buffer changes shape. OnBackButton leaves
 * its command in m_Command for a derived Update to hand on.
 */
#include "game/gui/MenuBaseScreen.hpp"

#include <cmath>

#include "Common/Log.hpp"
#include "game/app/GameConstants.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/Framework.hpp"
#include "game/gfx2d/Canvas.hpp"
#include "game/gfx2d/ComplexFrame.hpp"
#include "game/gfx2d/SpriteRepository.hpp"
#include "game/res/ResManager.hpp"

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFFFF;
constexpr std::uint32_t BLACK = 0xFF000000;

// Every screen with a background registers it under a name no other sprite
// has, so that two such screens may live at once (a menu under a dialog).
std::wstring FreeBackgroundName()
{
    // Numbers of released backgrounds are used again. While a menu holds #1, a dialog over it gets
    // #2.
    for (std::uint32_t number = 1;; ++number) {
        std::wstring name = L"MenuBkgSprite#" + std::to_wstring(number);
        if (gfx2d::g_SpriteRepository->GetSprite(name) == nullptr)
            return name;
    }
}

} // namespace

MenuBaseScreen::MenuBaseScreen(bool inGame) : m_InGame(inGame)
{
    m_Font = res::g_ResManager->MustGetResourceEx<res::D3dFont>(L"MainFont");
    m_ButtonSprite = gfx2d::g_SpriteRepository->MustGetSprite(L"MenuButton");
    m_FrameSprite = gfx2d::g_SpriteRepository->MustGetSprite(L"Ramka");
    // A sound file that fails to load leaves none of the sounds locked.
    try {
        m_HoverSound = TakeSound(L"Sound_MouseOn", true);
        m_ClickSound = TakeSound(L"Sound_Click", true);
        m_PointSound = TakeSound(L"Sound_Point", false);
    } catch (...) {
        // No destructor runs after a throw here. Sounds not yet taken are still null and are
        // skipped.
        UnlockSounds();
        throw;
    }
    UpdateBackgroundRect();
}

MenuBaseScreen::~MenuBaseScreen()
{
    ReleaseBackground();
    UnlockSounds();
}

void MenuBaseScreen::UnlockSounds()
{
    // Each pointer is cleared after its unlock, so a second call does not unlock twice.
    for (sound::Sound** sound : {&m_PointSound, &m_ClickSound, &m_HoverSound}) {
        if (*sound != nullptr)
            (*sound)->Unlock();
        *sound = nullptr;
    }
}

sound::Sound* MenuBaseScreen::TakeSound(const std::wstring& name, bool logMissing)
{
    // A resource of another type counts as missing too, since the cast then gives null.
    auto* sound = dynamic_cast<sound::Sound*>(res::g_ResManager->FindResource(name));
    if (sound == nullptr) {
        if (logMissing && g_Log != nullptr)
            g_Log->Write(common::LOG_ERROR, L"Sound resource not found: \"" + name + L"\"");
        return nullptr;
    }
    sound->Lock();
    return sound;
}

std::wstring MenuBaseScreen::GetBackgroundName(std::uint32_t index)
{
    return L"Bkg_" + std::to_wstring(index);
}

std::wstring MenuBaseScreen::GetStartBackgroundName(std::uint32_t index)
{
    return L"Bkg_Start_" + std::to_wstring(index);
}

void MenuBaseScreen::SetBackground(const std::wstring& textureName)
{
    // The old picture goes before the lookup, so a failed lookup leaves no background and
    // DrawBackground dims instead.
    ReleaseBackground();
    auto* texture = dynamic_cast<res::D3dTexture*>(res::g_ResManager->GetResource(textureName));
    if (texture == nullptr)
        return;
    texture->Lock();
    try {
        auto* sprite = new gfx2d::Sprite(texture);
        sprite->SetMatrixMode(false);
        const std::wstring name = FreeBackgroundName();
        gfx2d::g_SpriteRepository->AddSprite(name, sprite);
        // The fields are filled only after the repository has taken the sprite. Until then
        // ReleaseBackground knows nothing of the texture, so the catch block has to unlock it.
        m_BackgroundTexture = texture;
        m_BackgroundSprite = sprite;
        m_BackgroundName = name;
    } catch (...) {
        texture->Unlock();
        throw;
    }
    UpdateBackgroundRect();
}

void MenuBaseScreen::ReleaseBackground()
{
    // The sprite leaves the repository before its texture is unlocked. Both pointers are checked
    // and then cleared, so the call also works without a background or twice in a row.
    if (m_BackgroundSprite != nullptr && gfx2d::g_SpriteRepository != nullptr)
        gfx2d::g_SpriteRepository->RemoveSprite(m_BackgroundSprite);
    if (m_BackgroundTexture != nullptr)
        m_BackgroundTexture->Unlock();
    m_BackgroundSprite = nullptr;
    m_BackgroundTexture = nullptr;
    m_BackgroundName.clear();
}

void MenuBaseScreen::UpdateBackgroundRect()
{
    if (m_BackgroundSprite == nullptr)
        return;
    const float width = static_cast<float>(frame::g_CurrentDisplaySettings.BackBufferWidth);
    const float height = static_cast<float>(frame::g_CurrentDisplaySettings.BackBufferHeight);
    // Keeps the previous rectangle rather than dividing by a zero height.
    if (width <= 0.0f || height <= 0.0f)
        return;
    // 1365.333374 is 1024 x 4/3 in single precision.
    const auto band = static_cast<std::int32_t>(std::floor(1365.333374f / (width / height) + 0.5f));
    // A 4:3 buffer gives a band of 1024, the whole height. At 1920 x 1080 the band is 768, so rows
    // 128 to 896 are shown, cropped equally above and below.
    m_BackgroundSprite->SetRect(0, {0, 512 - band / 2, 1024, 512 + band / 2});
}

void MenuBaseScreen::DrawBackground()
{
    gfx2d::Canvas& canvas = *gfx2d::g_Canvas;
    const common::RECTF whole{0.0f, 0.0f, frame::Get2DWidth(), frame::Get2DHeight()};
    if (m_BackgroundSprite != nullptr) {
        canvas.SetColor(WHITE);
        canvas.SetSprite(m_BackgroundSprite);
        canvas.DrawRect(whole, gfx2d::FRAME_ALL);
        return;
    }
    canvas.SetColor(BLACK);
    canvas.SetSprite(nullptr);
    // Half-opaque black without a sprite darkens whatever was drawn before.
    canvas.PushAlpha(0.5f);
    canvas.DrawRect(whole, 0);
    canvas.PopAlpha();
}

void MenuBaseScreen::DrawFrame(const common::RECTF& rect)
{
    gfx2d::Canvas& canvas = *gfx2d::g_Canvas;
    const float w = GUI_FrameHalfWidth;
    const float c = GUI_FrameCornerHalfSize;
    const float l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    canvas.SetColor(WHITE);
    canvas.SetSprite(m_FrameSprite);
    // The fill ends at the centre line of the edges, which are two half widths thick. With a half
    // width of 8 and the left side at 100, the left edge covers 100 to 116 and the fill starts at
    // 108.
    canvas.DrawRect({l + w, t + w, r - w, b - w}, 2);
    canvas.DrawRect({l, t + w, l + 2 * w, b - w}, gfx2d::FRAME_COMPLEX + 0);
    canvas.DrawRect({r - 2 * w, t + w, r, b - w}, gfx2d::FRAME_COMPLEX + 0);
    canvas.DrawRect({l + w, t, r - w, t + 2 * w}, gfx2d::FRAME_COMPLEX + 1);
    canvas.DrawRect({l + w, b - 2 * w, r - w, b}, gfx2d::FRAME_COMPLEX + 1);
    const auto corner = [&](float x, float y, std::uint32_t frame) {
        canvas.DrawRect({x - c, y - c, x + c, y + c}, frame);
    };
    // Corners come last to cover the joints, each centred where two edge centre lines cross.
    corner(l + w, t + w, gfx2d::FRAME_COMPLEX + 4);
    corner(r - w, t + w, gfx2d::FRAME_COMPLEX + 3);
    corner(l + w, b - w, gfx2d::FRAME_COMPLEX + 2);
    corner(r - w, b - w, 1);
}

void MenuBaseScreen::DrawFrameAt(float length, float x, float y)
{
    gfx2d::Canvas& canvas = *gfx2d::g_Canvas;
    const float w = GUI_FrameHalfWidth;
    const float c = GUI_FrameCornerHalfSize;
    canvas.SetColor(WHITE);
    canvas.SetSprite(m_FrameSprite);
    // Uses the frames of DrawFrame's top edge and top corners. Here y is the bar's centre line,
    // and each cap is centred one half width inside its end.
    canvas.DrawRect({x + w, y - w, x + length - w, y + w}, gfx2d::FRAME_COMPLEX + 1);
    canvas.DrawRect({x + w - c, y - c, x + w + c, y + c}, gfx2d::FRAME_COMPLEX + 4);
    canvas.DrawRect({x + length - w - c, y - c, x + length - w + c, y + c}, gfx2d::FRAME_COMPLEX + 3);
}

void MenuBaseScreen::OnButtonEnter(GuiControl* /*control*/)
{
    PlayHoverSound();
}

void MenuBaseScreen::OnBackButton(GuiControl* /*control*/, const common::VEC2& /*point*/)
{
    PlayClickSound();
    m_Command = SCREEN_BACK;
}
