// The menu fixture for the screens around a level: the shipped data with a
// level and a map file of our own for every titleset and level (the shipped
// files linked into a scratch copy of the data folder), so the descriptions
// the screens show do not follow the shipped levels; the current profile
// written as a file and loaded; and the all-levels switch worked by
// Ctrl+Shift+L as the application works it.
#pragma once

#include <filesystem>
#include <string>

#include <windows.h>

#include "Common/UnicodeFile.hpp"
#include "game/app/Profile.hpp"
#include "game/app/ProfileStore.hpp"
#include "game/gui/UnlockAllLevels.hpp"
#include "tests/game/app/AppTestSupport.hpp"
#include "tests/game/app/DataTestSupport.hpp"
#include "tests/game/gui/MenuFixture.hpp"

namespace guitest {

// The application's switch key, offered every key before the screen.
class UnlockKey : public frame::IInputObject {
public:
    bool OnKeyDown(std::uint32_t key) override
    {
        if (key != 'L' || (GetAsyncKeyState(VK_CONTROL) & 0x8000) == 0 || (GetAsyncKeyState(VK_SHIFT) & 0x8000) == 0)
            return false;
        g_UnlockAllLevels = !g_UnlockAllLevels;
        return true;
    }
};

class LevelScreensFixture : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        g_UnlockAllLevels = false;
        std::filesystem::remove_all(Profiles());
    }

    void TearDown() override
    {
        MenuFixture::TearDown();
        g_CurrentProfile.reset();
        g_UnlockAllLevels = false;
        std::filesystem::remove_all(Profiles());
    }

    // Level l of titleset t: (10 + l) x (8 + t) cells, l + 1 points, t enemies
    // and 60 + 15 l seconds.
    static std::wstring Description(std::uint32_t t, std::uint32_t l)
    {
        const std::uint32_t seconds = 60 + 15 * l;
        const std::wstring secondsText = (seconds % 60 < 10 ? L"0" : L"") + std::to_wstring(seconds % 60);
        return L"Size: " + std::to_wstring(10 + l) + L" x " + std::to_wstring(8 + t) + L"\nPoints: " +
               std::to_wstring(l + 1) + L"\nEnemies: " + std::to_wstring(t) + L"\nTime: " +
               std::to_wstring(seconds / 60) + L":" + secondsText;
    }

    void StartWithLevels(int width = 800, int height = 600)
    {
        Start(width, height);
        if (HasFatalFailure())
            return;
        const std::filesystem::path shipped = std::filesystem::path(TIDEWICK_GAMEDATA_DIR);
        const std::filesystem::path data = m_Scratch.Host("GameData");
        std::filesystem::create_directories(data);
        for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("Titleset", 0) != 0) {
                std::filesystem::create_symlink(entry.path(), data / name);
                continue;
            }
            std::filesystem::create_directories(data / name);
            // The shipped levels stay out: ours are written in their place.
            for (const auto& file : std::filesystem::directory_iterator(entry.path()))
                if (file.path().filename().string().rfind("Level", 0) != 0)
                    std::filesystem::create_symlink(file.path(), data / name / file.path().filename());
        }
        for (std::uint32_t t = 0; t < TitlesetCount; ++t) {
            for (std::uint32_t l = 0; l < LevelCount; ++l) {
                const std::wstring base = data.wstring() + L"/Titleset" + std::to_wstring(t + 1) + L"/Level" +
                                          (l < 9 ? L"0" : L"") + std::to_wstring(l + 1);
                std::wstring enemies;
                for (std::uint32_t e = 0; e < t; ++e)
                    enemies += L" \"Crab\"";
                common::SaveUnicodeFile(base + L".dat", L"Width = " + std::to_wstring(10 + l) + L" Height = " +
                                                            std::to_wstring(8 + t) + L" Time = " +
                                                            std::to_wstring(60 + 15 * l) + L" Items { } Enemies {" +
                                                            enemies + L" }");
                common::SaveUnicodeFile(base + L".map", std::wstring(l + 1, L'.'));
            }
        }
        delete g_Vfs;
        g_Vfs = OpenVFS(data.wstring());
    }

    // The current profile from a file of that furthest position, with the
    // flags of the given (titleset, level) pairs set.
    static void UseProfile(std::uint32_t titleset, std::uint32_t level,
                           std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> flags = {})
    {
        std::string bytes(static_cast<std::size_t>(TitlesetCount) * LevelCount, '\0');
        for (const auto& [t, l] : flags)
            bytes[LevelCount * t + l] = 1;
        std::filesystem::create_directories(Profiles());
        apptest::WriteFile(Profiles() / "Player.bin", "PX" + datatest::U32(titleset) + datatest::U32(level) + bytes);
        SelectProfile(L"Player");
        ASSERT_NE(g_CurrentProfile, nullptr);
        ASSERT_EQ(g_CurrentProfile->GetFurthestTitleset(), titleset);
    }

    static std::filesystem::path Profiles() { return datatest::SharedFolder() / "Profiles"; }

    void HoldCtrlShift(bool down)
    {
        PushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, down, false, down ? KMOD_LCTRL : KMOD_NONE);
        PushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, down, false, down ? KMOD_LCTRL | KMOD_LSHIFT : KMOD_NONE);
        Pump();
    }

    // Ctrl+Shift+L through the window, with the switch key before the screen.
    void ToggleUnlockAll()
    {
        if (frame::g_InputObjects.empty() || frame::g_InputObjects.front() != &m_UnlockKey)
            frame::g_InputObjects.insert(frame::g_InputObjects.begin(), &m_UnlockKey);
        HoldCtrlShift(true);
        PushKey(SDL_SCANCODE_L, SDLK_l, true, false, KMOD_LCTRL | KMOD_LSHIFT);
        PushKey(SDL_SCANCODE_L, SDLK_l, false, false, KMOD_LCTRL | KMOD_LSHIFT);
        Pump();
        HoldCtrlShift(false);
    }

    void Key(SDL_Scancode scancode, SDL_Keycode sym)
    {
        Tap(scancode, sym);
        Pump();
    }

    // A click at a point of the 800 x 600 window, a fresh move first so the
    // control under it is hovered, apart from the click before.
    void ClickAt(float x, float y)
    {
        AdvanceMs(2000);
        PushMotion(static_cast<int>(x), static_cast<int>(y));
        Click(SDL_BUTTON_LEFT, static_cast<int>(x), static_cast<int>(y));
        Pump();
    }
    void ClickOn(const GuiControl& control)
    {
        ClickAt((control.Rect.left + control.Rect.right) / 2.0f, (control.Rect.top + control.Rect.bottom) / 2.0f);
    }

    apptest::Scratch m_Scratch;
    UnlockKey m_UnlockKey;
};

} // namespace guitest
