/*
 * Keeps the volume of each sound group and the main volume, and carries changes to the sounds that
 * are playing. Setters store the new value first and then walk the group's members, which the
 * sounds themselves add and remove. Loading runs the configured values through the same setters,
 * and saving writes the current ones back into the configuration object.
 */
#include "game/sound/SoundGroups.hpp"

#include <string>

#include "Common/Config.hpp"
#include "Common/Error.hpp"
#include "Common/Log.hpp"
#include "Common/MathVector.hpp"
#include "Common/Strings.hpp"
#include "game/app/MainConfig.hpp"
#include "game/sound/Sound.hpp"

namespace sound {

std::map<std::uint32_t, SOUND_GROUP> g_SoundGroups;
float g_MainVolume = 1.0f;

namespace {

const wchar_t* const SOURCE = L"Sound";
const wchar_t* const MAIN_VOLUME_KEY = L"Sound/MainVolume";
const wchar_t* const EFFECTS_VOLUME_KEY = L"Sound/EffectsVolume";
const wchar_t* const MUSIC_VOLUME_KEY = L"Sound/MusicVolume";

void ApplyToPlaying(const SOUND_GROUP& group)
{
    for (Sound* sound : group.Sounds) {
        // The state is tested first because GetStream returns null for an unloaded sound.
        if (sound->GetState() != res::Unloaded && sound->GetStream()->isPlaying())
            sound->GetStream()->setVolume(group.Volume * g_MainVolume);
    }
}

// value keeps what it held when the key is missing or not a number.
void ReadVolume(const common::Config& config, const std::wstring& key, float& value)
{
    // The cast gives null both for a missing key and for an item that is not a plain value, so one
    // test covers the two.
    const auto* item = dynamic_cast<const common::Value*>(config.FindItem(key));
    if (item != nullptr && common::ParseFloat(item->GetText(), value))
        return;
    if (g_Log != nullptr)
        g_Log->Write(common::LOG_ERROR, L"Cannot load from configuration: \"" + key + L"\".");
}

void WriteVolume(common::Config& config, const std::wstring& key, float value)
{
    // A configuration without the "Sound" block gets one.
    if (!config.SetValue(key, common::DoubleToText(value), common::Config::SET_CREATE_PATH))
        throw common::Error(L"Cannot write configuration data to path: " + key, SOURCE, __LINE__);
}

} // namespace

float GetGroupVolume(std::uint32_t group)
{
    const auto found = g_SoundGroups.find(group);
    return found != g_SoundGroups.end() ? found->second.Volume : 1.0f;
}

void SetGroupVolume(std::uint32_t group, float volume)
{
    // Creates the group if needed, so a volume can be set before any sound has joined and is kept
    // for those that do.
    SOUND_GROUP& soundGroup = g_SoundGroups[group];
    soundGroup.Volume = volume;
    ApplyToPlaying(soundGroup);
}

void SetMainVolume(float volume)
{
    // Must be stored before the loop, since ApplyToPlaying multiplies by g_MainVolume.
    g_MainVolume = volume;
    for (const auto& [number, group] : g_SoundGroups)
        ApplyToPlaying(group);
}

void LoadVolumes()
{
    const common::Config& config = MainConfig::Instance().GetConfig();
    // One variable runs through all three reads, so a key that cannot be read takes over the value
    // before it. With main at 0.8, no effects key and music at 0.5, the effects group gets 0.8 and
    // music 0.5.
    float volume = 1.0f;
    ReadVolume(config, MAIN_VOLUME_KEY, volume);
    SetMainVolume(volume);
    ReadVolume(config, EFFECTS_VOLUME_KEY, volume);
    SetGroupVolume(SOUND_GROUP_EFFECTS, volume);
    ReadVolume(config, MUSIC_VOLUME_KEY, volume);
    SetGroupVolume(SOUND_GROUP_MUSIC, volume);
}

void SaveVolumes()
{
    common::Config& config = MainConfig::Instance().GetConfig();
    // The volumes are written one by one, so if one write throws, those before it are already in
    // the configuration.
    WriteVolume(config, MAIN_VOLUME_KEY, g_MainVolume);
    // A group that does not exist yet is saved as 1.0, the value GetGroupVolume gives for it.
    WriteVolume(config, EFFECTS_VOLUME_KEY, GetGroupVolume(SOUND_GROUP_EFFECTS));
    WriteVolume(config, MUSIC_VOLUME_KEY, GetGroupVolume(SOUND_GROUP_MUSIC));
}

} // namespace sound
