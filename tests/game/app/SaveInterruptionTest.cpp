// Saves interrupted at random points: a writer process saves the profile, the
// high scores and "Config.cfg" in a loop through the game's own objects and is
// killed with SIGKILL, again and again. After every kill each file must be
// whole, byte for byte one of the versions written (the last finished round's
// or the round in progress), load through the game's readers, and the
// temporary file a kill leaves must not show up as a profile or stop the next
// save. TIDEWICK_SAVE_KILLS sets the number of kills (20 unless given).
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestSupport.hpp"
#include "DataTestSupport.hpp"
#include "Common/Error.hpp"
#include "game/app/GameConstants.hpp"
#include "game/app/HighScores.hpp"
#include "game/app/MainConfig.hpp"
#include "game/app/Paths.hpp"
#include "game/app/Profile.hpp"
#include "game/app/ProfileStore.hpp"
#include "tests/game/app/SaveVersions.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

int KillCount()
{
    const char* kills = std::getenv("TIDEWICK_SAVE_KILLS");
    return kills != nullptr ? std::atoi(kills) : 20;
}

// The writer process with its standard output on a pipe.
class Writer {
public:
    explicit Writer(std::uint32_t firstVersion)
    {
        int ends[2];
        if (pipe(ends) != 0)
            return;
        m_Read = ends[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        posix_spawn_file_actions_addclose(&actions, ends[1]);
        const std::string version = std::to_string(firstVersion);
        char* const args[] = {const_cast<char*>(TIDEWICK_SAVE_WRITER), const_cast<char*>(version.c_str()), nullptr};
        if (posix_spawn(&m_Pid, TIDEWICK_SAVE_WRITER, &actions, nullptr, args, environ) != 0)
            m_Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
    }
    ~Writer()
    {
        if (m_Pid > 0) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
        if (m_Read >= 0)
            close(m_Read);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    bool Started() const { return m_Pid > 0 && m_Read >= 0; }

    // True once the first round is done; false when the writer ended or the
    // generous deadline passed.
    bool WaitForFirstRound()
    {
        pollfd entry{m_Read, POLLIN, 0};
        if (poll(&entry, 1, 120000) != 1)
            return false;
        char round;
        if (read(m_Read, &round, 1) != 1)
            return false;
        m_Rounds = 1;
        return true;
    }

    // Kills the writer and gives the rounds it finished; false when it had
    // ended by itself.
    bool Kill(std::uint32_t& rounds)
    {
        kill(m_Pid, SIGKILL);
        int status = 0;
        waitpid(m_Pid, &status, 0);
        m_Pid = -1;
        char buffer[4096];
        ssize_t got;
        while ((got = read(m_Read, buffer, sizeof buffer)) > 0)
            m_Rounds += static_cast<std::uint32_t>(got);
        rounds = m_Rounds;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t m_Pid = -1;
    int m_Read = -1;
    std::uint32_t m_Rounds = 0;
};

class SaveInterruptionTest : public testing::Test {
protected:
    void SetUp() override
    {
        savetest::SetConstants();
        for (const fs::path& path : {ProfileHost(), ScoresHost(), ConfigHost()}) {
            fs::remove(path);
            fs::remove(Temporary(path));
        }
        {
            // The reference copies are saved in the scratch folder's own "Tidewick 2".
            apptest::EnvironmentVariable home("XDG_CONFIG_HOME", m_Scratch.Host().string());
            m_ReferencePaths.GetUserFolder();
        }
        // Version 0, the files the first writer finds.
        SelectProfile(savetest::PROFILE_NAME);
        savetest::ApplyToProfile(*g_CurrentProfile, 0);
        g_CurrentProfile->SaveCurrent();
        g_CurrentProfile.reset();
        std::unique_ptr<HighScores> scores = EmptyHighScores();
        savetest::AddToHighScores(*scores, 0);
        scores->SaveToFile(g_Paths.GetSharedFile(HighScoresFileName));
        MainConfig config(g_Paths);
        savetest::ApplyToConfig(config.GetConfig(), 0);
        config.Save();
    }

    static fs::path ProfileHost() { return datatest::HostPath(Profile::GetFilePath(savetest::PROFILE_NAME)); }
    static fs::path ScoresHost() { return datatest::HostPath(g_Paths.GetSharedFile(HighScoresFileName)); }
    static fs::path ConfigHost() { return datatest::HostPath(g_Paths.GetUserFile(L"Config.cfg")); }
    static fs::path Temporary(const fs::path& path) { return path.string() + ".tmp"; }

    // Tables as on a first run: no file under the name the constructor looks for.
    static std::unique_ptr<HighScores> EmptyHighScores()
    {
        const std::wstring kept = HighScoresFileName;
        HighScoresFileName = L"NoHighScores.dat";
        auto scores = std::make_unique<HighScores>();
        HighScoresFileName = kept;
        return scores;
    }

    // The bytes the game's writers give for a version, saved in the scratch folder.
    std::string ProfileBytes(std::uint32_t version) const
    {
        Profile profile(savetest::PROFILE_NAME);
        savetest::ApplyToProfile(profile, version);
        profile.Save(m_Scratch.Win(L"Profile.bin"));
        return apptest::ReadFile(m_Scratch.Host("Profile.bin"));
    }
    std::string ScoresBytes(std::uint32_t version) const
    {
        std::unique_ptr<HighScores> scores = EmptyHighScores();
        savetest::AddToHighScores(*scores, version);
        scores->SaveToFile(m_Scratch.Win(L"HighScores.dat"));
        return apptest::ReadFile(m_Scratch.Host("HighScores.dat"));
    }
    std::string ConfigBytes(std::uint32_t version)
    {
        MainConfig config(m_ReferencePaths);
        savetest::ApplyToConfig(config.GetConfig(), version);
        config.Save();
        return apptest::ReadFile(datatest::HostPath(m_ReferencePaths.GetUserFile(L"Config.cfg")));
    }

    // A failure carries the reader's error.
    template <class Read> static testing::AssertionResult Loads(Read read)
    {
        try {
            read();
            return testing::AssertionSuccess();
        } catch (const common::Error& error) {
            return testing::AssertionFailure() << apptest::TextOf(error);
        }
    }

    // Each file loads, holds the last finished round's version or the next
    // one, and is byte for byte what the writers give for it.
    void ExpectWholeFiles(std::uint32_t first, std::uint32_t rounds)
    {
        const std::uint32_t finished = first + rounds - 1;
        for (const fs::path& path : {ProfileHost(), ScoresHost(), ConfigHost()})
            ASSERT_TRUE(fs::is_regular_file(path)) << path;

        std::uint32_t version = 0;
        ASSERT_TRUE(Loads([&] { version = savetest::VersionOf(Profile(savetest::PROFILE_NAME)); }));
        EXPECT_TRUE(version == finished || version == finished + 1) << "profile version " << version;
        EXPECT_EQ(apptest::ReadFile(ProfileHost()), ProfileBytes(version)) << "profile version " << version;

        std::unique_ptr<HighScores> scores = EmptyHighScores();
        ASSERT_TRUE(scores->LoadFromFile(g_Paths.GetSharedFile(HighScoresFileName)));
        ASSERT_TRUE(Loads([&] { version = savetest::VersionOf(*scores); }));
        EXPECT_TRUE(version == finished || version == finished + 1) << "high scores version " << version;
        EXPECT_EQ(apptest::ReadFile(ScoresHost()), ScoresBytes(version)) << "high scores version " << version;

        MainConfig config(g_Paths);
        ASSERT_TRUE(Loads([&] {
            config.Load();
            version = savetest::VersionOf(config.GetConfig());
        }));
        EXPECT_TRUE(version == finished || version == finished + 1) << "configuration version " << version;
        EXPECT_EQ(apptest::ReadFile(ConfigHost()), ConfigBytes(version)) << "configuration version " << version;

        std::vector<std::wstring> names;
        EnumerateProfiles(names);
        EXPECT_EQ(names, std::vector<std::wstring>{savetest::PROFILE_NAME});
    }

    void TearDown() override { g_CurrentProfile.reset(); }

    apptest::Scratch m_Scratch;
    Paths m_ReferencePaths;
};

TEST_F(SaveInterruptionTest, EveryKillLeavesWholeFilesThatLoad)
{
    const int kills = KillCount();
    std::mt19937 random(19);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    std::uint32_t first = 1;
    std::uint32_t totalRounds = 0;
    int leftTemporary = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1) + ", first version " + std::to_string(first));
        std::uint32_t rounds = 0;
        {
            Writer writer(first);
            ASSERT_TRUE(writer.Started());
            ASSERT_TRUE(writer.WaitForFirstRound()) << "the writer never finished a round";
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
            ASSERT_TRUE(writer.Kill(rounds)) << "the writer ended before it was killed";
        }
        for (const fs::path& path : {ProfileHost(), ScoresHost(), ConfigHost()})
            leftTemporary += fs::exists(Temporary(path));
        ASSERT_NO_FATAL_FAILURE(ExpectWholeFiles(first, rounds));
        ASSERT_FALSE(HasFailure());
        totalRounds += rounds;
        first += rounds + 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d kills, %u rounds finished, %d temporary files left by a kill, %.1f s\n", kills, totalRounds,
                leftTemporary, seconds);
}

} // namespace
