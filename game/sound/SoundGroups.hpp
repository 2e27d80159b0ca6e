// Numbered groups of sounds with a volume each, and the main volume over all of
// them: a sound plays at its group's volume times the main volume. The main,
// effects and music volumes live in the main configuration.
#pragma once

#include <cstdint>
#include <map>
#include <set>

namespace sound {

class Sound;

enum SoundGroupId : std::uint32_t {
    // Has no configuration key.
    SOUND_GROUP_DEFAULT = 0,
    // "Sound/EffectsVolume".
    SOUND_GROUP_EFFECTS = 1,
    // "Sound/MusicVolume".
    SOUND_GROUP_MUSIC = 2,
};

struct SOUND_GROUP {
    float Volume = 1.0f;
    std::set<Sound*> Sounds;
};

// A group comes into being the first time it is named.
extern std::map<std::uint32_t, SOUND_GROUP> g_SoundGroups;
extern float g_MainVolume;

// 1.0 for a group that does not exist; asking does not create it.
float GetGroupVolume(std::uint32_t group);
// Playing sounds of the group change at once; the others take the volume when
// they are next played or resumed.
void SetGroupVolume(std::uint32_t group, float volume);
void SetMainVolume(float volume);

// From the main configuration: a missing or malformed key is logged and the
// value read before it is used.
void LoadVolumes();
// Into the main configuration; saving the file is its owner's.
void SaveVolumes();

} // namespace sound
