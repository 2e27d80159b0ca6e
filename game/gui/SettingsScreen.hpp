// The display mode, vertical sync, animation quality, the three volumes and
// the camera mode, one setting row each, with OK and Cancel. Volumes are heard
// as they change; the rest takes effect with OK, which also writes the main
// configuration. Both end the screen with SCREEN_BACK.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/gui/GuiScreen.hpp"
#include "game/gui/ListSetting.hpp"
#include "game/gui/MenuBaseScreen.hpp"
#include "game/gui/PercentSetting.hpp"
#include "game/gui/RadioGroupSetting.hpp"
#include "game/gui/YesNoSetting.hpp"

struct DISPLAY_MODE_INFO {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    // Ascending.
    std::vector<std::uint32_t> RefreshRates;
};

class SettingsScreen : public MenuBaseScreen {
public:
    enum Row : std::uint32_t {
        ROW_FULL_SCREEN,
        ROW_RESOLUTION,
        ROW_REFRESH_RATE,
        ROW_VSYNC,
        ROW_ANIM_QUALITY,
        ROW_MAIN_VOLUME,
        ROW_EFFECTS_VOLUME,
        ROW_MUSIC_VOLUME,
        ROW_CAMERA_ROTATING,
        ROW_COUNT
    };

    // Over a running game the scene shows dimmed behind the screen.
    explicit SettingsScreen(bool inGame);
    ~SettingsScreen() override;

    // Every key is taken.
    bool OnKeyDown(std::uint32_t key) override;
    bool OnKeyUp(std::uint32_t /*key*/) override { return true; }
    bool OnMouseMove(const common::VEC2& /*pos*/) override { return true; }
    bool OnMouseButton(const common::VEC2& /*pos*/, frame::MouseButton /*button*/,
                       frame::MouseAction /*action*/) override
    {
        return true;
    }
    bool OnMouseWheel(const common::VEC2& /*pos*/, float /*lines*/) override { return true; }

    void Draw2D() override;
    // The command stays once given; the application replaces the screen.
    ScreenCommand Update(bool /*active*/) override { return m_Command; }

    // By width, then height.
    const std::vector<DISPLAY_MODE_INFO>& GetDisplayModes() const { return m_DisplayModes; }
    std::uint32_t GetFocus() const { return m_Focus; }
    BaseSetting& GetRow(Row row) const { return *m_Settings[row]; }
    YesNoSetting& GetFullScreen() const { return *m_FullScreen; }
    ListSetting& GetResolution() const { return *m_Resolution; }
    ListSetting& GetRefreshRate() const { return *m_RefreshRate; }
    YesNoSetting& GetVSync() const { return *m_VSync; }
    ListSetting& GetAnimQuality() const { return *m_AnimQuality; }
    PercentSetting& GetMainVolume() const { return *m_MainVolume; }
    PercentSetting& GetEffectsVolume() const { return *m_EffectsVolume; }
    PercentSetting& GetMusicVolume() const { return *m_MusicVolume; }
    RadioGroupSetting& GetCameraRotating() const { return *m_CameraRotating; }
    const common::RECTF& GetOkRect() const { return m_OkButton->Rect; }
    const common::RECTF& GetCancelRect() const { return m_CancelButton->Rect; }

private:
    void EnumDisplayModes();
    // The size and rate in force are always offered, so that OK keeps them
    // when the adapter does not list them (a window of its own size).
    void AddCurrentMode();
    void CreateSettings();
    void LayoutSettings();
    void LoadValues();
    void SetFocus(std::uint32_t row);

    void Apply();
    void Cancel();
    void OnOkButton(GuiControl* control, const common::VEC2& point);
    void OnCancelButton(GuiControl* control, const common::VEC2& point);

    void UpdateRefreshRates(BaseSetting* setting);
    void OnMainVolumeChanged(BaseSetting* setting);
    void OnEffectsVolumeChanged(BaseSetting* setting);
    void OnMusicVolumeChanged(BaseSetting* setting);

    std::vector<DISPLAY_MODE_INFO> m_DisplayModes;
    GuiScreen* m_GuiScreen = nullptr;
    GuiControl* m_OkButton = nullptr;
    GuiControl* m_CancelButton = nullptr;
    std::wstring m_OkText;
    std::wstring m_CancelText;
    std::uint32_t m_Focus = 0;
    YesNoSetting* m_FullScreen = nullptr;
    ListSetting* m_Resolution = nullptr;
    ListSetting* m_RefreshRate = nullptr;
    YesNoSetting* m_VSync = nullptr;
    ListSetting* m_AnimQuality = nullptr;
    PercentSetting* m_MainVolume = nullptr;
    PercentSetting* m_EffectsVolume = nullptr;
    PercentSetting* m_MusicVolume = nullptr;
    RadioGroupSetting* m_CameraRotating = nullptr;
    std::array<BaseSetting*, ROW_COUNT> m_Settings{};
    float m_EntryMainVolume = 1.0f;
    float m_EntryEffectsVolume = 1.0f;
    float m_EntryMusicVolume = 1.0f;
};
