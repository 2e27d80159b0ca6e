// The result of a finished level, as the summary shows it and the profile
// records it.
#pragma once

#include <cstdint>

// The "none" titleset or level: GetNextLevel after the last level of the last
// titleset.
inline constexpr std::uint32_t g_InvalidIndex = 0xFFFFFFFF;

struct LEVEL_RESULT {
    // From 0.
    std::uint32_t Titleset = 0;
    std::uint32_t Level = 0;
    // Points collected.
    std::uint32_t Points = 0;
    // Items and defeated enemies.
    std::uint32_t AdditionalPoints = 0;
    bool Artifact = false;
    // Whole seconds; 0 without a limit or once it ran out.
    std::uint32_t SecondsLeft = 0;
    // 0 after the last life was lost.
    std::uint32_t LivesLeft = 0;
};
