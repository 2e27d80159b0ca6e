// A minimal HUD record until the HUD code replaces this file: it takes and
// holds the HUD's resources.
#include "game/gameplay/HUD_DATA.hpp"

#include "Common/Strings.hpp"
#include "game/gfx2d/SpriteRepository.hpp"
#include "game/res/D3dFont.hpp"
#include "game/res/D3dTexture.hpp"
#include "game/res/ResManager.hpp"

std::wstring FormatTime(std::uint32_t seconds)
{
    return std::to_wstring(seconds / 60) + L":" + common::ToStringTwoDigits(seconds % 60);
}

void HUD_DATA::Init()
{
    // Each kept only once locked, so that Release unlocks exactly what was locked.
    auto* texture = res::g_ResManager->MustGetResourceEx<res::D3dTexture>(L"Tex_HUD");
    texture->Lock();
    Texture = texture;
    Sprite = gfx2d::g_SpriteRepository->MustGetSprite(L"HUD");
    auto* font = res::g_ResManager->MustGetResourceEx<res::D3dFont>(L"MainFont");
    font->Lock();
    Font = font;
}

void HUD_DATA::Release()
{
    if (Font != nullptr)
        Font->Unlock();
    if (Texture != nullptr)
        Texture->Unlock();
    Font = nullptr;
    Texture = nullptr;
}
