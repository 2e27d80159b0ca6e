/*
 * Carries one boolean setting between g_CameraRotating and the main configuration, where it is
 * stored as text.
 */
#include "game/gameplay/CameraRotating.hpp"

#include "Common/Config.hpp"
#include "Common/Log.hpp"
#include "Common/Strings.hpp"
#include "game/app/DataLog.hpp"
#include "game/app/MainConfig.hpp"

bool g_CameraRotating = true;

namespace {

const wchar_t* const KEY = L"Gameplay/CameraRotating";

} // namespace

bool ReadCameraRotating()
{
    // The cast also gives null for an item that is not a single value, so that case fails like a
    // missing one.
    const auto* item = dynamic_cast<const common::Value*>(MainConfig::Instance().GetConfig().FindItem(KEY));
    bool value = false;
    if (item == nullptr || !common::ParseBool(item->GetText(), value))
        return false;
    g_CameraRotating = value;
    return true;
}

void WriteCameraRotating()
{
    MainConfig::Instance().GetConfig().SetValue(KEY, g_CameraRotating ? L"true" : L"false",
                                                common::Config::SET_CREATE_PATH);
}

void LoadGameplaySettings()
{
    LogData(L"Loading gameplay settings from main configuration.");
    // A failed read stops nothing: the setting keeps its value, which is true from the start
    // unless something changed it.
    if (!ReadCameraRotating() && g_Log != nullptr)
        g_Log->Write(common::LOG_ERROR, L"Cannot load from main configuration: \"Gameplay/CameraRotating\".");
}

void SaveGameplaySettings()
{
    LogData(L"Saving gameplay settings to main configuration.");
    WriteCameraRotating();
}
