// game-shots <program folder> <work folder> <output folder> [--only NAME]:
// screenshots of the game at 1024 x 768 as a player sees it, each driven
// through the real application by keys, typing and clicks on fixed frame
// steps: "shot-intro.png", "shot-menu.png", a level in play of each titleset
// "shot-titleset1.png" ... "shot-titleset6.png", "shot-summary.png",
// "shot-highscores.png" and "shot-settings.png". Each shot runs the game
// afresh in a process of its own, since the framework, the GUI system and the
// high scores are one per program; --only NAME takes just that one.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include <d3d9_layer.h>

#include "Common/Error.hpp"
#include "game/app/GameConstants.hpp"
#include "game/app/HighScores.hpp"
#include "game/application/Application.hpp"
#include "game/gameplay/GameplayScreen.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"
#include "game/gameplay/HeroUnit.hpp"
#include "game/gui/HighScoresScreen.hpp"
#include "game/gui/IntroScreen.hpp"
#include "game/gui/MenuScreen.hpp"
#include "game/gui/NewGameScreen.hpp"
#include "game/gui/ProfileScreen.hpp"
#include "game/gui/SettingsScreen.hpp"
#include "game/gui/SummaryScreen.hpp"
#include "game/gui/UnlockAllLevels.hpp"
#include "tools/game-shots/GameRun.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The level of each titleset in the shots: one from the middle of ten.
constexpr std::uint32_t SHOT_LEVEL = 4;

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t ch : text)
        out.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
    return out;
}

// The modes the settings screen lists, whatever the machine's display has.
void UseFixedAdapterModes()
{
    static const D3DDISPLAYMODE modes[] = {{800, 600, 60, D3DFMT_X8R8G8B8},   {1024, 768, 60, D3DFMT_X8R8G8B8},
                                           {1280, 720, 60, D3DFMT_X8R8G8B8},  {1280, 1024, 60, D3DFMT_X8R8G8B8},
                                           {1600, 900, 60, D3DFMT_X8R8G8B8},  {1920, 1080, 60, D3DFMT_X8R8G8B8}};
    D3D9Layer_SetTestAdapterModes(TRUE, modes, static_cast<UINT>(std::size(modes)));
}

void ReachIntroHold(GameRun& run)
{
    run.StepUntil(
        [&] {
            const IntroScreen* intro = run.App().GetIntroScreen();
            return intro != nullptr && intro->GetStage() == IntroScreen::STAGE_HOLD;
        },
        L"the intro's picture");
}

// Past the intro, a new profile typed in, to the main menu.
void ReachMenu(GameRun& run)
{
    ReachIntroHold(run);
    run.Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    run.StepUntil([&] { return run.App().GetProfileScreen() != nullptr; }, L"the profile screen");
    run.Step();
    run.Type("Marlin");
    run.Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    run.StepUntil([&] { return run.App().GetMenuScreen() != nullptr; }, L"the main menu");
    run.StepFor(1.0f);
}

// The menu's button that many below the first of a menu without a game.
void ChooseInMenu(GameRun& run, int downs)
{
    for (int i = 0; i < downs; ++i)
        run.Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    run.Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
}

// The level chosen on the new-game screen and started, the swim begun once
// it has faded in; returns the level's state.
GameplayScreen_pimpl& PlayLevel(GameRun& run, std::uint32_t titleset)
{
    // As Ctrl+Shift+L opens every level to a profile that has won none.
    g_UnlockAllLevels = true;
    ReachMenu(run);
    ChooseInMenu(run, 0);
    run.StepUntil([&] { return run.App().GetNewGameScreen() != nullptr; }, L"the new-game screen");
    run.Step();
    run.Click(run.App().GetNewGameScreen()->GetTitlesetButton(titleset)->Rect);
    run.Step();
    run.Click(run.App().GetNewGameScreen()->GetLevelButton(SHOT_LEVEL)->Rect);
    run.Step();
    run.Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    run.StepUntil([&] { return run.App().GetGameplayScreen() != nullptr; }, L"the level");
    GameplayScreen_pimpl& level = *run.App().GetGameplayScreen()->GetPimpl();
    run.StepFor(2.0f);
    // The first way open from the start cell.
    const std::pair<SDL_Scancode, SDL_Keycode> arrows[] = {{SDL_SCANCODE_UP, SDLK_UP},
                                                           {SDL_SCANCODE_LEFT, SDLK_LEFT},
                                                           {SDL_SCANCODE_RIGHT, SDLK_RIGHT},
                                                           {SDL_SCANCODE_DOWN, SDLK_DOWN}};
    for (const auto& [scancode, sym] : arrows) {
        run.Tap(scancode, sym);
        run.Step();
        if (level.Hero->GetDirection() != DIRECTION_NONE)
            break;
    }
    run.StepFor(1.5f);
    return level;
}

void ShootIntro(GameRun& run, const fs::path& png)
{
    ReachIntroHold(run);
    run.StepFor(0.5f);
    run.Shoot(png);
}

void ShootMenu(GameRun& run, const fs::path& png)
{
    ReachMenu(run);
    run.Shoot(png);
}

void ShootHighScores(GameRun& run, const fs::path& png)
{
    ReachMenu(run);
    // A table of the first level as players might have left it, at fixed dates.
    struct ENTRY {
        const wchar_t* Name;
        std::uint32_t Score;
        std::uint64_t Seconds;
    };
    const ENTRY entries[] = {{L"Marlin", 4120, 1767312000}, {L"Coral", 3875, 1767484800},
                             {L"Nemo", 3410, 1767657600},   {L"Pearl", 2960, 1767830400},
                             {L"Finn", 2380, 1768003200},   {L"Shelly", 1745, 1768176000}};
    std::uint32_t place = 0;
    for (const ENTRY& e : entries)
        HighScores::Instance().AddEntry(0, 0, e.Score, e.Name, e.Seconds, place);
    ChooseInMenu(run, 1);
    run.StepUntil([&] { return run.App().GetHighScoresScreen() != nullptr; }, L"the high scores");
    run.StepFor(1.0f);
    run.Shoot(png);
}

void ShootSettings(GameRun& run, const fs::path& png)
{
    ReachMenu(run);
    ChooseInMenu(run, 2);
    run.StepUntil([&] { return run.App().GetSettingsScreen() != nullptr; }, L"the settings");
    run.StepFor(1.0f);
    run.Shoot(png);
}

void ShootSummary(GameRun& run, const fs::path& png)
{
    GameplayScreen_pimpl& level = PlayLevel(run, 0);
    // The rest of the points as if swum through: the level ends won by its own rule.
    level.PointsCollected = level.PointsTotal;
    run.StepUntil([&] { return run.App().GetSummaryScreen() != nullptr; }, L"the summary");
    run.StepUntil([&] { return run.App().GetSummaryScreen()->GetStage() >= SummaryScreen::COMPLETE_STAGE + 1.0f; },
                  L"the summary's sum");
    run.Shoot(png);
}

struct SHOT {
    std::string Name;
    void (*Take)(GameRun&, const fs::path&);
};

template <std::uint32_t Titleset> void ShootTitleset(GameRun& run, const fs::path& png)
{
    PlayLevel(run, Titleset);
    run.Shoot(png);
}

const SHOT SHOTS[] = {
    {"intro", ShootIntro},
    {"menu", ShootMenu},
    {"titleset1", ShootTitleset<0>},
    {"titleset2", ShootTitleset<1>},
    {"titleset3", ShootTitleset<2>},
    {"titleset4", ShootTitleset<3>},
    {"titleset5", ShootTitleset<4>},
    {"titleset6", ShootTitleset<5>},
    {"summary", ShootSummary},
    {"highscores", ShootHighScores},
    {"settings", ShootSettings},
};

int TakeShot(const SHOT& shot, const fs::path& programDir, const fs::path& workDir, const fs::path& outDir)
{
    try {
        UseFixedAdapterModes();
        GameRun run(programDir, workDir / shot.Name);
        shot.Take(run, outDir / ("shot-" + shot.Name + ".png"));
        return 0;
    } catch (const common::Error& error) {
        std::fprintf(stderr, "game-shots %s: %s\n", shot.Name.c_str(), Narrow(error.GetText(L"", L"; ")).c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "game-shots %s: %s\n", shot.Name.c_str(), error.what());
    }
    return 1;
}

// This program again with --only, for each shot in turn.
int TakeEveryShot(char** argv)
{
    int failures = 0;
    for (const SHOT& shot : SHOTS) {
        std::string only = "--only";
        std::string name = shot.Name;
        char* args[] = {argv[0], argv[1], argv[2], argv[3], only.data(), name.data(), nullptr};
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, args, environ) != 0 ||
            waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "game-shots: the shot %s failed\n", shot.Name.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4)
        return TakeEveryShot(argv);
    if (argc == 6 && std::strcmp(argv[4], "--only") == 0)
        for (const SHOT& shot : SHOTS)
            if (shot.Name == argv[5])
                return TakeShot(shot, argv[1], argv[2], argv[3]);
    std::fputs("usage: game-shots <program folder> <work folder> <output folder> [--only NAME]\n"
               "NAME: intro, menu, titleset1 ... titleset6, summary, highscores or settings\n",
               stderr);
    return 2;
}
