/*
 * Turns a version number into the contents of a profile, the high scores and a configuration, and
 * reads the number back from each of them. The same version gives the same values each time, so a
 * loaded file can be matched with the save that made it. SetConstants has to run first, since the
 * flags and tables are addressed by the counts it sets.
 */
#include "tests/game/app/SaveVersions.hpp"

#include <string>

#include "Common/Config.hpp"
#include "Common/Error.hpp"
#include "game/app/GameConstants.hpp"
#include "game/app/HighScores.hpp"
#include "game/app/Profile.hpp"

namespace savetest {

namespace {

// Two times 16 gives 32 flags, one for each bit of a version; other counts would lose bits or
// shift too far.
constexpr std::uint32_t TITLESETS = 2;
constexpr std::uint32_t LEVELS = 16;
const wchar_t* const VERSION_KEY = L"Saves/Version";
const wchar_t* const PADDING_KEY = L"Saves/Padding";

} // namespace

const wchar_t* const PROFILE_NAME = L"Kim";

void SetConstants()
{
    TitlesetCount = TITLESETS;
    LevelCount = LEVELS;
    MaxHighScoreCount = 1;
    HighScoresFileName = L"HighScores.dat";
}

void ApplyToProfile(Profile& profile, std::uint32_t version)
{
    // Flags are only ever set below and progress moves only forward, so traces of an earlier
    // version would stay without this. Version 37 (binary 100101) sets levels 0, 2 and 5 of
    // titleset 0; bit 17 would be (1, 1).
    profile.Reset();
    for (std::uint32_t bit = 0; bit < TITLESETS * LEVELS; ++bit)
        if ((version >> bit) & 1u)
            profile.SetLevelFlag(bit / LEVELS, bit % LEVELS);
    // VersionOf does not read the progress; it shows only in the file's bytes.
    profile.UpdateProgress(version % TITLESETS, version % LEVELS);
}

void AddToHighScores(HighScores& scores, std::uint32_t version)
{
    for (std::uint32_t titleset = 0; titleset < TITLESETS; ++titleset)
        for (std::uint32_t level = 0; level < LEVELS; ++level) {
            // The length runs from 1 to 12 and the letter follows the level: version 13 at level 2
            // gives 1 + 15 % 12 = 4 letters, "cccc".
            const std::wstring name(1 + (version + level) % 12, static_cast<wchar_t>(L'a' + level));
            std::uint32_t place = 0;
            scores.AddEntry(titleset, level, version, name, version, place);
        }
}

void ApplyToConfig(common::Config& config, std::uint32_t version)
{
    // The padding makes the file's length change from one version to the next, from 0 to 2999
    // letters.
    if (!config.SetValue(VERSION_KEY, std::to_wstring(version), common::Config::SET_CREATE_PATH) ||
        !config.SetValue(PADDING_KEY, std::wstring(version % 3000, L'w'), common::Config::SET_CREATE_PATH))
        throw common::Error(L"Cannot set the version in the configuration.", L"SaveVersions", __LINE__);
}

std::uint32_t VersionOf(const Profile& profile)
{
    std::uint32_t version = 0;
    for (std::uint32_t bit = 0; bit < TITLESETS * LEVELS; ++bit)
        if (profile.GetLevelFlag(bit / LEVELS, bit % LEVELS))
            version |= 1u << bit;
    return version;
}

std::uint32_t VersionOf(const HighScores& scores)
{
    // Every table gets the same version, so the first entry of the first one is enough.
    return scores.GetEntry(0, 0, 0).Score;
}

std::uint32_t VersionOf(const common::Config& config)
{
    const std::wstring& text = config.MustGetValue(VERSION_KEY);
    try {
        return static_cast<std::uint32_t>(std::stoul(text));
    } catch (const std::exception&) {
        // std::stoul throws standard exceptions for text that is no number or is too large;
        // callers then have just common::Error to catch.
        throw common::Error(L"No version number: " + text, L"SaveVersions", __LINE__);
    }
}

} // namespace savetest
