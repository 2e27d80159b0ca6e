/*
 * Shows the current settings in rows and writes them back when the player accepts. Volume changes
 * are passed to the sound system as they are made, so Cancel has to put the entry volumes back;
 * the other rows take effect only in Apply. Resolution items and m_DisplayModes share their
 * indices, so the modes must be complete and sorted before LoadValues and stay unchanged
 * afterwards. The rows live on m_GuiScreen and have to be deleted before it is removed.
 */
#include "game/gui/SettingsScreen.hpp"

#include <algorithm>
#include <utility>

#include <windows.h>

#include "Common/Log.hpp"
#include "game/app/GameConstants.hpp"
#include "game/app/I18n.hpp"
#include "game/app/MainConfig.hpp"
#include "game/engine/EngineBuffers.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/Framework.hpp"
#include "game/gameplay/CameraRotating.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"
#include "game/gui/GuiSystem.hpp"
#include "game/gui/PanelDrawing.hpp"
#include "game/sound/SoundGroups.hpp"

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFFFF;

// The result points into the vector, so it holds only until the vector grows or is sorted. Null
// means the size is not listed.
DISPLAY_MODE_INFO* FindMode(std::vector<DISPLAY_MODE_INFO>& modes, std::uint32_t width, std::uint32_t height)
{
    const auto found = std::find_if(modes.begin(), modes.end(), [&](const DISPLAY_MODE_INFO& mode) {
        return mode.Width == width && mode.Height == height;
    });
    return found == modes.end() ? nullptr : &*found;
}

// Orders sizes by width, then height, and the rates within each size upwards; this is the order in
// which the player sees them.
void SortModes(std::vector<DISPLAY_MODE_INFO>& modes)
{
    for (DISPLAY_MODE_INFO& mode : modes)
        std::sort(mode.RefreshRates.begin(), mode.RefreshRates.end());
    std::sort(modes.begin(), modes.end(), [](const DISPLAY_MODE_INFO& a, const DISPLAY_MODE_INFO& b) {
        return a.Width != b.Width ? a.Width < b.Width : a.Height < b.Height;
    });
}

} // namespace

SettingsScreen::SettingsScreen(bool inGame) : MenuBaseScreen(inGame)
{
    if (!inGame)
        SetBackground(L"Bkg_Menu");
    m_GuiScreen = new GuiScreen;
    GuiSystem::Instance().Add(m_GuiScreen);
    // The destructor does not run for an object whose constructor throws, so a missing text or
    // sprite has to be cleaned up after here.
    try {
        m_OkText = I18n::Instance().MustGet(L"OK");
        m_CancelText = I18n::Instance().MustGet(L"Cancel");

        const float l = GUI_Settings_MainButtonsLeft;
        const float t = GUI_Settings_MainButtonsTop;
        const float w = GUI_Settings_MainButtonCX;
        const float h = GUI_Settings_MainButtonCY;
        m_OkButton = new GuiControl({l, t, l + w, t + h}, false);
        m_GuiScreen->Add(m_OkButton);
        m_OkButton->OnClickCallback = GuiPointCallback::Of<&SettingsScreen::OnOkButton>(this);
        m_OkButton->OnEnterCallback = GuiHoverCallback::Of<&SettingsScreen::OnButtonEnter>(this);
        const float cl = l + w + GUI_Settings_MainButtonSpace;
        m_CancelButton = new GuiControl({cl, t, cl + w, t + h}, false);
        m_GuiScreen->Add(m_CancelButton);
        m_CancelButton->OnClickCallback = GuiPointCallback::Of<&SettingsScreen::OnCancelButton>(this);
        m_CancelButton->OnEnterCallback = GuiHoverCallback::Of<&SettingsScreen::OnButtonEnter>(this);

        // The order matters: the modes must exist before their items, the rows before their
        // layout, and the layout before LoadValues, because a radio item takes its place from its
        // row's rectangle.
        EnumDisplayModes();
        AddCurrentMode();
        CreateSettings();
        LayoutSettings();
        LoadValues();
        SetFocus(0);
    } catch (...) {
        // The rows go first, since the destructor of RadioGroupSetting still calls the GuiScreen
        // it was built on.
        for (BaseSetting*& setting : m_Settings)
            delete std::exchange(setting, nullptr);
        GuiSystem& gui = GuiSystem::Instance();
        gui.RemoveAt(gui.IndexOf(m_GuiScreen));
        throw;
    }
}

SettingsScreen::~SettingsScreen()
{
    // Same order as in the constructor's clean-up: rows first, then their GuiScreen. The rows are
    // deleted from last to first.
    for (auto row = m_Settings.rbegin(); row != m_Settings.rend(); ++row)
        delete *row;
    GuiSystem& gui = GuiSystem::Instance();
    gui.RemoveAt(gui.IndexOf(m_GuiScreen));
}

void SettingsScreen::EnumDisplayModes()
{
    m_DisplayModes.clear();
    // Asks the default adapter for modes of this one format only; sizes it offers solely in other
    // formats do not appear.
    const UINT count = frame::g_D3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8);
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE mode{};
        if (FAILED(frame::g_D3d->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, i, &mode))) {
            // That mode is left out.
            if (g_Log != nullptr)
                g_Log->Write(common::LOG_ERROR, L"Error in IDirect3D9::EnumAdapterModes.");
            continue;
        }
        // Direct3D reports each refresh rate as a mode of its own. They are gathered by size, so
        // 1920 x 1080 at 60 and at 75 Hz becomes one entry with two rates.
        if (DISPLAY_MODE_INFO* known = FindMode(m_DisplayModes, mode.Width, mode.Height))
            known->RefreshRates.push_back(mode.RefreshRate);
        else
            m_DisplayModes.push_back({mode.Width, mode.Height, {mode.RefreshRate}});
    }
    SortModes(m_DisplayModes);
}

// Makes sure the size and rate in use can be selected, even when the adapter does not report them,
// as with a window of arbitrary size. It also guarantees at least one entry, which
// UpdateRefreshRates and Apply need for their at calls.
void SettingsScreen::AddCurrentMode()
{
    const DisplaySettings& current = frame::g_CurrentDisplaySettings;
    DISPLAY_MODE_INFO* mode = FindMode(m_DisplayModes, current.BackBufferWidth, current.BackBufferHeight);
    if (mode == nullptr) {
        m_DisplayModes.push_back({current.BackBufferWidth, current.BackBufferHeight, {}});
        // Taken only after push_back, which may move the whole vector.
        mode = &m_DisplayModes.back();
    }
    // 0, the adapter's own rate, has no item of its own.
    std::vector<std::uint32_t>& rates = mode->RefreshRates;
    if (current.RefreshRate != 0 && std::find(rates.begin(), rates.end(), current.RefreshRate) == rates.end())
        rates.push_back(current.RefreshRate);
    // Puts the additions in their places. Sorting moves the entries, so mode and rates no longer
    // refer to the same size after this.
    SortModes(m_DisplayModes);
}

void SettingsScreen::CreateSettings()
{
    GuiScreen& owner = *m_GuiScreen;
    // Each row is in the array as soon as it exists, so that a failing one leaves none behind.
    m_Settings[ROW_FULL_SCREEN] = m_FullScreen = new YesNoSetting(owner);
    m_Settings[ROW_RESOLUTION] = m_Resolution = new ListSetting(owner);
    m_Settings[ROW_REFRESH_RATE] = m_RefreshRate = new ListSetting(owner);
    m_Settings[ROW_VSYNC] = m_VSync = new YesNoSetting(owner);
    m_Settings[ROW_ANIM_QUALITY] = m_AnimQuality = new ListSetting(owner);
    m_Settings[ROW_MAIN_VOLUME] = m_MainVolume = new PercentSetting(owner);
    m_Settings[ROW_EFFECTS_VOLUME] = m_EffectsVolume = new PercentSetting(owner);
    m_Settings[ROW_MUSIC_VOLUME] = m_MusicVolume = new PercentSetting(owner);
    m_Settings[ROW_CAMERA_ROTATING] = m_CameraRotating = new RadioGroupSetting(owner);

    // These four rows act while the screen is open; the remaining ones have no callback and are
    // read in Apply.
    m_Resolution->OnChangeCallback = SettingCallback::Of<&SettingsScreen::UpdateRefreshRates>(this);
    m_MainVolume->OnChangeCallback = SettingCallback::Of<&SettingsScreen::OnMainVolumeChanged>(this);
    m_EffectsVolume->OnChangeCallback = SettingCallback::Of<&SettingsScreen::OnEffectsVolumeChanged>(this);
    m_MusicVolume->OnChangeCallback = SettingCallback::Of<&SettingsScreen::OnMusicVolumeChanged>(this);
}

void SettingsScreen::LayoutSettings()
{
    // Both tables are indexed by row number, so a new or moved row needs its label and icon at the
    // same position.
    static const wchar_t* const LABELS[ROW_COUNT] = {
        L"Settings_FullScreen",   L"Settings_Resolution",    L"Settings_RefreshRate",
        L"Settings_VSync",        L"Settings_AnimQuality",   L"Settings_MainVolume",
        L"Settings_EffectsVolume", L"Settings_MusicVolume", L"Settings_CameraRotating"};
    static const wchar_t* const ICONS[ROW_COUNT] = {
        L"Icon_Settings_FullScreen",   L"Icon_Settings_Resolution",    L"Icon_Settings_RefreshRate",
        L"Icon_Settings_VSync",        L"Icon_Settings_GfxQuality",    L"Icon_Settings_VolumeMain",
        L"Icon_Settings_VolumeEffects", L"Icon_Settings_VolumeMusic", L"Icon_Settings_CameraRotation"};
    const I18n& texts = I18n::Instance();
    float top = GUI_Settings_SettingsTop;
    for (std::uint32_t row = 0; row < ROW_COUNT; ++row) {
        float bottom = top + GUI_Settings_SettingCY;
        // The camera row holds two radio items, one beneath the other, and gets the height of one
        // more item.
        if (row == ROW_CAMERA_ROTATING)
            bottom += GUI_Settings_RadioItemCY;
        m_Settings[row]->Setup({GUI_Settings_SettingLeft, top, GUI_Settings_SettingRight, bottom},
                               texts.MustGet(LABELS[row]), ICONS[row]);
        // Leaves 8 units between rows. With rows 32 high and radio items of 24, a row after the
        // camera row would start 64 below that row's top.
        top = bottom + 8.0f;
    }
}

// Fills the rows from the settings in force. It must run only once, because the camera items are
// added without clearing the group first.
void SettingsScreen::LoadValues()
{
    const DisplaySettings& current = frame::g_CurrentDisplaySettings;
    const I18n& texts = I18n::Instance();
    m_FullScreen->SetValue(current.FullScreen);

    m_Resolution->Clear();
    for (std::uint32_t i = 0; i < m_DisplayModes.size(); ++i) {
        const DISPLAY_MODE_INFO& mode = m_DisplayModes[i];
        m_Resolution->AddItem(std::to_wstring(mode.Width) + L" x " + std::to_wstring(mode.Height));
        if (mode.Width == current.BackBufferWidth && mode.Height == current.BackBufferHeight)
            m_Resolution->SetIndex(i);
    }
    // Called directly, so that the rates belong to the size just selected whether or not SetIndex
    // reports a change.
    UpdateRefreshRates(m_Resolution);

    // DEFAULT and ONE both wait for the vertical retrace; only IMMEDIATE does not.
    m_VSync->SetValue(current.PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE);

    m_AnimQuality->Clear();
    for (const wchar_t* key : {L"Low_quality", L"Medium_quality", L"High_quality"})
        m_AnimQuality->AddItem(texts.MustGet(key));
    // Holds a larger stored value to the last of the three items, index 2.
    m_AnimQuality->SetIndex(std::min<std::uint32_t>(g_EngineBuffers->AnimQuality, 2));

    // Remembered before the player can move a bar, since Cancel has no other source for these
    // values.
    m_EntryMainVolume = sound::g_MainVolume;
    m_EntryEffectsVolume = sound::GetGroupVolume(sound::SOUND_GROUP_EFFECTS);
    m_EntryMusicVolume = sound::GetGroupVolume(sound::SOUND_GROUP_MUSIC);
    m_MainVolume->SetValue(m_EntryMainVolume);
    m_EffectsVolume->SetValue(m_EntryEffectsVolume);
    m_MusicVolume->SetValue(m_EntryMusicVolume);

    m_CameraRotating->AddItem(texts.MustGet(L"CameraMode_NoRotation"));
    m_CameraRotating->AddItem(texts.MustGet(L"CameraMode_YesRotation"));
    m_CameraRotating->SetSelected(g_CameraRotating ? 1 : 0);
}

// Rebuilds the rates for the selected size, so item i is again RefreshRates[i], as Apply expects.
// The rate in use is preselected if this size offers it; a size without rates leaves the list
// empty.
void SettingsScreen::UpdateRefreshRates(BaseSetting* /*setting*/)
{
    m_RefreshRate->Clear();
    const DISPLAY_MODE_INFO& mode = m_DisplayModes.at(m_Resolution->GetIndex());
    for (std::uint32_t i = 0; i < mode.RefreshRates.size(); ++i) {
        m_RefreshRate->AddItem(std::to_wstring(mode.RefreshRates[i]) + L" Hz");
        if (mode.RefreshRates[i] == frame::g_CurrentDisplaySettings.RefreshRate)
            m_RefreshRate->SetIndex(i);
    }
}

// This and the next two handlers pass the new volume on at once, so the player hears it while
// choosing. Nothing is saved until Apply.
void SettingsScreen::OnMainVolumeChanged(BaseSetting* /*setting*/)
{
    sound::SetMainVolume(m_MainVolume->GetValue());
}

void SettingsScreen::OnEffectsVolumeChanged(BaseSetting* /*setting*/)
{
    sound::SetGroupVolume(sound::SOUND_GROUP_EFFECTS, m_EffectsVolume->GetValue());
}

void SettingsScreen::OnMusicVolumeChanged(BaseSetting* /*setting*/)
{
    sound::SetGroupVolume(sound::SOUND_GROUP_MUSIC, m_MusicVolume->GetValue());
}

// Clears the old row before marking the new one, so that one row at a time has the focus. The row
// must be below ROW_COUNT, as the index is not checked.
void SettingsScreen::SetFocus(std::uint32_t row)
{
    m_Settings[m_Focus]->Focused = false;
    m_Focus = row;
    m_Settings[m_Focus]->Focused = true;
}

bool SettingsScreen::OnKeyDown(std::uint32_t key)
{
    switch (key) {
    case VK_RETURN:
        Apply();
        break;
    case VK_ESCAPE:
        Cancel();
        break;
    case VK_UP:
        // Up and Down wrap round. The ends are tested first because m_Focus is unsigned, and 0 - 1
        // would become a huge index.
        SetFocus(m_Focus == 0 ? ROW_COUNT - 1 : m_Focus - 1);
        break;
    case VK_DOWN:
        SetFocus(m_Focus == ROW_COUNT - 1 ? 0 : m_Focus + 1);
        break;
    default:
        // Other keys, such as Left and Right, belong to the focused row.
        m_Settings[m_Focus]->OnKey(key);
        break;
    }
    return true;
}

void SettingsScreen::Apply()
{
    PlayClickSound();

    // Starts from a copy of the settings in force, so fields without a row keep their values.
    DisplaySettings settings = frame::g_CurrentDisplaySettings;
    settings.FullScreen = m_FullScreen->GetValue();
    // The list always holds the size in force, so it is never empty here.
    const DISPLAY_MODE_INFO& mode = m_DisplayModes.at(m_Resolution->GetIndex());
    settings.BackBufferWidth = mode.Width;
    settings.BackBufferHeight = mode.Height;
    // A size listed without rates is the window's own, at the adapter's rate.
    settings.RefreshRate = mode.RefreshRates.empty() ? 0 : mode.RefreshRates.at(m_RefreshRate->GetIndex());
    const bool vsync = m_VSync->GetValue();
    // Presentation interval and flush mode both follow the one vertical sync choice and are set
    // together.
    settings.PresentationInterval = vsync ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
    settings.Flush = vsync ? FLUSH_EVENT : FLUSH_NONE;
    frame::SetDisplaySettings(settings);
    frame::SaveDisplaySettings();

    // The index also selects from g_MenuAnimQualityTimes, so it is held to 2. AnimQuality and
    // AnimInterval must be set from the same index to stay in step.
    const std::uint32_t quality = std::min<std::uint32_t>(m_AnimQuality->GetIndex(), 2);
    g_EngineBuffers->AnimQuality = quality;
    g_EngineBuffers->AnimInterval = g_MenuAnimQualityTimes[quality];
    g_EngineBuffers->SaveAnimQuality();

    // The callbacks have usually set these already; setting them again makes the rows' values the
    // ones that SaveVolumes follows.
    sound::SetMainVolume(m_MainVolume->GetValue());
    sound::SetGroupVolume(sound::SOUND_GROUP_EFFECTS, m_EffectsVolume->GetValue());
    sound::SetGroupVolume(sound::SOUND_GROUP_MUSIC, m_MusicVolume->GetValue());
    sound::SaveVolumes();

    g_CameraRotating = m_CameraRotating->GetSelected() > 0;
    // No game is running when the screen was opened from the main menu, so there may be no camera
    // to reset.
    if (g_CurrentGameplay != nullptr)
        g_CurrentGameplay->ResetCameraYaw();
    SaveGameplaySettings();

    // Comes after the separate save calls for display, animation, volumes and gameplay, so
    // whatever they put into the configuration is written with it.
    MainConfig::Instance().Save();
    // Set last, so an exception in the steps above does not close the screen as if all had been
    // applied.
    m_Command = SCREEN_BACK;
}

// Only the volumes need restoring, because no other row changes anything outside the screen before
// Apply.
void SettingsScreen::Cancel()
{
    PlayClickSound();
    sound::SetMainVolume(m_EntryMainVolume);
    sound::SetGroupVolume(sound::SOUND_GROUP_EFFECTS, m_EntryEffectsVolume);
    sound::SetGroupVolume(sound::SOUND_GROUP_MUSIC, m_EntryMusicVolume);
    m_Command = SCREEN_BACK;
}

void SettingsScreen::OnOkButton(GuiControl* /*control*/, const common::VEC2& /*point*/)
{
    Apply();
}

void SettingsScreen::OnCancelButton(GuiControl* /*control*/, const common::VEC2& /*point*/)
{
    Cancel();
}

void SettingsScreen::Draw2D()
{
    gfx2d::Canvas& canvas = *gfx2d::g_Canvas;
    DrawBackground();
    const common::RECTF& box = GUI_Settings_Frame;
    // The right edge mirrors the left margin: with a left of 40 and a width of 1024 it is 984. The
    // frame thus follows the 2D width, while top and bottom are fixed.
    DrawFrame({box.left, box.top, frame::Get2DWidth() - box.left, box.bottom});

    // The font is set before the rows because a row such as RadioGroupSetting draws its texts
    // without choosing one.
    canvas.SetFont(m_Font);
    for (BaseSetting* setting : m_Settings)
        setting->Draw();

    // The rows leave their own colour and sprite on the canvas, so both are set again for the
    // buttons.
    canvas.SetColor(WHITE);
    canvas.SetSprite(m_ButtonSprite);
    panel::DrawButton(canvas, *m_OkButton);
    panel::DrawButton(canvas, *m_CancelButton);
    canvas.SetColor(GUI_ButtonTextColor);
    panel::DrawPanelText(canvas, m_OkButton->Rect, panel::TEXT_CAPTION, m_OkText);
    panel::DrawPanelText(canvas, m_CancelButton->Rect, panel::TEXT_CAPTION, m_CancelText);
}
