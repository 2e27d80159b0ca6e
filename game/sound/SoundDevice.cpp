#include "game/sound/SoundDevice.hpp"

#include "Common/Error.hpp"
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
    LoadVolumes();
}

} // namespace sound
