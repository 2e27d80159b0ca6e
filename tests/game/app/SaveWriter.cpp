// The writer process of the save-interruption test: from the version given on
// the command line on, saves the profile, the high scores and "Config.cfg"
// through the game's own objects, one version a round, and writes one byte to
// its standard output after each whole round, until it is killed.
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "Common/Error.hpp"
#include "game/app/HighScores.hpp"
#include "game/app/MainConfig.hpp"
#include "game/app/Paths.hpp"
#include "game/app/Profile.hpp"
#include "game/app/ProfileStore.hpp"
#include "tests/game/app/SaveVersions.hpp"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <first version>\n", argv[0]);
        return 2;
    }
    try {
        savetest::SetConstants();
        std::uint32_t version = static_cast<std::uint32_t>(std::stoul(argv[1]));
        SelectProfile(savetest::PROFILE_NAME);
        HighScores scores;
        MainConfig config(g_Paths);
        config.Load();
        for (;; ++version) {
            savetest::ApplyToProfile(*g_CurrentProfile, version);
            g_CurrentProfile->SaveCurrent();
            savetest::AddToHighScores(scores, version);
            scores.Save();
            savetest::ApplyToConfig(config.GetConfig(), version);
            config.Save();
            const char round = 'r';
            if (write(STDOUT_FILENO, &round, 1) != 1)
                return 1;
        }
    } catch (const common::Error& error) {
        std::fwprintf(stderr, L"%ls\n", error.GetText(L"", L"\n").c_str());
        return 1;
    }
}
