// A profile file: a file that loads must save to one that loads back to the
// same progress and flags.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/app/GameConstants.hpp"
#include "game/app/Profile.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {

constexpr std::uint32_t TITLESETS = 2;
constexpr std::uint32_t LEVELS = 3;

bool SameProgress(const Profile& a, const Profile& b)
{
    if (a.GetFurthestTitleset() != b.GetFurthestTitleset() || a.GetFurthestLevel() != b.GetFurthestLevel())
        return false;
    // The bounds are inclusive: with 2 titlesets and 3 levels, 3 x 4 = 12 flags are compared.
    for (std::uint32_t t = 0; t <= TITLESETS; t++) {
        for (std::uint32_t l = 0; l <= LEVELS; l++) {
            if (a.GetLevelFlag(t, l) != b.GetLevelFlag(t, l))
                return false;
        }
    }
    return true;
}

Profile& MakeProfile()
{
    // Set before the static profile below, so its constructor already runs with these counts on
    // the first call.
    TitlesetCount = TITLESETS;
    LevelCount = LEVELS;
    static Profile profile(L"Fuzz");
    return profile;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Profile& profile = MakeProfile();
    const std::wstring path = fuzz::WriteScratchFile("Profile.bin", data, size);
    // The profile outlives the input, so it is reset to keep one input's progress out of the next.
    profile.Reset();
    try {
        profile.Load(path);
    } catch (const common::Error&) {
        return 0;
    }
    const std::wstring saved = (fuzz::ScratchFolder() / "Saved.bin").wstring();
    profile.Save(saved);
    static Profile again(L"Fuzz");
    again.Reset();
    try {
        again.Load(saved);
    } catch (const common::Error&) {
        // This file comes from Save, so a refusal means Save wrote what Load cannot read: a fault,
        // unlike the refusal above.
        std::abort();
    }
    if (!SameProgress(profile, again))
        std::abort();
    return 0;
}
