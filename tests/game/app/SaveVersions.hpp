// The numbered versions of the player's three files that the save-interruption
// test has the game write: a profile whose level flags are the bits of the
// number, high-score tables of one entry scored with it, and a configuration
// holding it beside a padding whose length follows it, so that versions differ
// in size as well as in content. Shared by the test and its writer process.
#pragma once

#include <cstdint>
#include <string>

class HighScores;
class Profile;

namespace common {
class Config;
} // namespace common

namespace savetest {

// The name of the profile the writer saves.
extern const wchar_t* const PROFILE_NAME;

// Two titlesets of sixteen levels (32 flags, one bit each), one entry a table,
// the shipped high-score file name.
void SetConstants();

void ApplyToProfile(Profile& profile, std::uint32_t version);
// Each table takes the new entry only when the version is above the one it
// holds, which every new version is.
void AddToHighScores(HighScores& scores, std::uint32_t version);
void ApplyToConfig(common::Config& config, std::uint32_t version);

std::uint32_t VersionOf(const Profile& profile);
// Throws for tables that hold no entry.
std::uint32_t VersionOf(const HighScores& scores);
// Throws when the key is missing or holds no number.
std::uint32_t VersionOf(const common::Config& config);

} // namespace savetest
