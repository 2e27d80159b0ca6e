#include "game/sound/SoundDevice.hpp"

#include <audiere_layer.h>

#include "Common/Error.hpp"
#include "Common/Log.hpp"
#include "Common/Strings.hpp"
#include "game/res/ResManager.hpp"
#include "game/sound/Sound.hpp"
#include "game/sound/SoundGroups.hpp"

namespace sound {

audiere::AudioDevicePtr g_Device;

namespace {

const wchar_t* const SOURCE = L"Sound";

} // namespace

void Init()
{
    res::g_ResManager->RegisterResourceType(L"Sound", &CreateSoundResource);
    g_Device = audiere::OpenDevice();
    if (!g_Device)
        throw common::Error(L"audiere::OpenDevice failed.", SOURCE, __LINE__);
    // Without an audio output the device plays into nothing and the game goes on
    // without sound; the log tells why.
    if (const char* reason = audiere_layer::GetSilenceReason(g_Device.get()); reason != nullptr && g_Log != nullptr)
        g_Log->Write(common::LOG_APP, L"Sound is off: no audio output could be opened (" +
                                          common::AnsiToWide(reason) + L").");
    LoadVolumes();
}

} // namespace sound
