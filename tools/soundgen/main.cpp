// soundgen <folder> <file>...: makes the named sounds of the game data in the
// folder: "Sounds/<Name>.wav" effects and "Music/<Name>.ogg" tracks.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "Common/Error.hpp"
#include "tools/soundgen/AudioFiles.hpp"
#include "tools/soundgen/Composer.hpp"
#include "tools/soundgen/SoundEffects.hpp"

namespace {

using namespace soundgen;

// Each mode lists the steps between neighbouring degrees and must add up to 12, one octave. In
// MAJOR, degree 4 lies 2 + 2 + 1 + 2 = 7 semitones above the tonic.
const std::vector<int> MAJOR = {2, 2, 1, 2, 2, 2, 1};
const std::vector<int> MINOR = {2, 1, 2, 2, 1, 2, 2};
const std::vector<int> DORIAN = {2, 1, 2, 2, 2, 1, 2};
const std::vector<int> MIXOLYDIAN = {2, 2, 1, 2, 2, 1, 2};
const std::vector<int> PHRYGIAN = {1, 2, 2, 2, 1, 2, 2};

// A tempo, key and colour per track.
const std::map<std::string, TRACK_STYLE>& Tracks()
{
    using I = INSTRUMENT;
    // Values follow the field order of TRACK_STYLE. The map is built on the first call, when the
    // mode vectors above already exist, and holds copies of them.
    static const std::map<std::string, TRACK_STYLE> tracks = {
        {"Menu", {92, 50, MAJOR, {0, 4, 5, 3}, I::Bell, I::Marimba, 1, 101}},
        {"Credits", {84, 53, MAJOR, {0, 5, 3, 4}, I::Lead, I::Pluck, 1, 102}},
        {"World1", {108, 43, MAJOR, {0, 3, 0, 4}, I::Marimba, I::Pluck, 2, 103}},
        {"World2", {116, 45, MIXOLYDIAN, {0, 2, 3, 6}, I::Bell, I::Marimba, 2, 104}},
        {"World3", {88, 38, DORIAN, {0, 6, 5, 6}, I::Lead, I::Pluck, 1, 105}},
        {"World4", {96, 40, MINOR, {0, 3, 4, 0}, I::Bell, I::Pluck, 2, 106}},
        {"World5", {80, 47, MINOR, {0, 5, 2, 6}, I::Bell, I::Bell, 0, 107}},
        {"World6", {126, 36, PHRYGIAN, {0, 1, 6, 0}, I::Lead, I::Pluck, 3, 108}},
    };
    return tracks;
}

// The file's folder and extension choose the kind, its stem the recipe. The folder part must be
// exactly "Sounds" or "Music", so a deeper path matches neither.
void Make(const std::filesystem::path& folder, const std::string& file)
{
    const std::filesystem::path relative = file;
    const std::string kind = relative.parent_path().string(), name = relative.stem().string();
    const std::filesystem::path path = folder / relative;
    // The folder is created before the name is looked up, so an unknown name can still leave a new
    // folder behind.
    std::filesystem::create_directories(path.parent_path());
    if (kind == "Sounds" && relative.extension() == ".wav") {
        const std::vector<double> samples = MakeEffect(name);
        if (!samples.empty()) {
            WriteWav(samples, 1, path);
            return;
        }
    } else if (kind == "Music" && relative.extension() == ".ogg") {
        const auto track = Tracks().find(name);
        if (track != Tracks().end()) {
            // Tracks run for at least 60 seconds and are written as interleaved stereo, while
            // effects are mono.
            WriteOgg(ComposeTrack(track->second, 60.0).Interleaved(), 2, 0.4, path);
            return;
        }
    }
    // Reached by an unknown folder, a wrong extension and an unknown name alike, since only a
    // written file returns earlier.
    throw common::Error(L"No sound named: " + relative.wstring(), L"soundgen", __LINE__);
}

} // namespace

int main(int argc, char** argv)
{
    // The exit code is 2 for wrong usage, 1 for a failure and 0 when every file was made.
    if (argc < 3) {
        std::fputs("usage: soundgen <folder> <file>...\n", stderr);
        return 2;
    }
    // The first failure ends the run; files written before it stay on disk.
    try {
        for (int i = 2; i < argc; ++i)
            Make(argv[1], argv[i]);
    } catch (const common::Error& error) {
        for (const std::wstring& line : error.GetLines())
            std::fprintf(stderr, "soundgen: %ls\n", line.c_str());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "soundgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
