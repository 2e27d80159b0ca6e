/*
 * Checks the rules for profile names, the byte layout of a profile file, and how flags and
 * progress behave in memory and across a save and load. File builds the expected or damaged bytes,
 * which are compared with, or planted as, real files. Constructing a Profile touches the disk: it
 * loads the named file from "Profiles" or creates it, while Load and Save take an explicit path,
 * here mostly in the scratch folder. Load and the constructor throw on bad data, whereas a failed
 * Save is only logged.
 */
#include "game/app/Profile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AppTestSupport.hpp"
#include "DataTestSupport.hpp"
#include "Common/Log.hpp"
#include "game/app/Paths.hpp"

using datatest::U32;

namespace {

// Three titlesets of five levels: 15 flags.
struct ProfileTest : testing::Test {
    datatest::Constants constants{3, 5, 3};
    datatest::LogRecorder log;
    apptest::Scratch scratch;
    // The same file twice: path is the form the game's functions take, host the one for the
    // standard library.
    std::wstring path = scratch.Win(L"p.bin");
    std::filesystem::path host = scratch.Host("p.bin");
    std::filesystem::path profiles = datatest::SharedFolder() / "Profiles";

    void SetUp() override { std::filesystem::remove_all(profiles); }
    void TearDown() override { std::filesystem::remove_all(profiles); }

    // The full layout is 25 bytes: "PX", the furthest titleset and level as 4 bytes each, then one
    // byte for each of the 15 flags.
    static std::string File(std::uint32_t titleset, std::uint32_t level, std::string flags = std::string(15, '\0'))
    {
        return "PX" + U32(titleset) + U32(level) + flags;
    }
};

} // namespace

TEST_F(ProfileTest, NamesThatCannotBeFileNamesAreRefused)
{
    // Only "." and ".." are refused among names made of dots, so "..." passes. The length limit is
    // 16, and control characters are refused, including DEL and 0x85. The name with a NUL is built
    // with its length, as it would otherwise end at "nul".
    const struct {
        std::wstring name;
        bool valid;
    } cases[] = {
        {L"Ann", true},
        {L"Jan Kowalski", true},
        {L"-_ 09", true},
        {L"Żółw", true},
        {L"a.b", true},
        {L"...", true},
        {std::wstring(16, L'x'), true},
        {L"", false},
        {std::wstring(17, L'x'), false},
        {L".", false},
        {L"..", false},
        {L"../Ann", false},
        {L"..\\Ann", false},
        {L"a/b", false},
        {L"a\\b", false},
        {L"/", false},
        {L"tab\there", false},
        {L"new\nline", false},
        {std::wstring(L"nul\0x", 5), false},
        {L"del\x7F", false},
        {L"c1\x85", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name));
        EXPECT_EQ(Profile::IsValidName(c.name), c.valid);
        // A valid name must not reach the constructor here: it would create a file and break the
        // check after the loop.
        if (c.valid)
            continue;
        try {
            Profile p(c.name);
            ADD_FAILURE() << "no error";
        } catch (const common::Error& e) {
            EXPECT_EQ(apptest::MessagesOf(e).back(), L"Invalid profile name: \"" + c.name + L"\".");
        }
    }
    EXPECT_FALSE(std::filesystem::exists(profiles)) << "a refused name writes nothing";
}

TEST_F(ProfileTest, NewNameCreatesAFreshFile)
{
    Profile p(L"Ann");
    EXPECT_EQ(p.GetName(), L"Ann");
    EXPECT_EQ(p.GetFurthestTitleset(), 0u);
    EXPECT_EQ(p.GetFurthestLevel(), 0u);
    // The constructor alone has written this file; nothing was saved explicitly.
    EXPECT_EQ(apptest::ReadFile(profiles / "Ann.bin"), File(0, 0));
    EXPECT_EQ(Profile::GetFilePath(L"Ann"), g_Paths.GetSharedFile(L"Profiles\\Ann.bin"));
    EXPECT_TRUE(log.Has(common::LOG_DATA, L"Saving profile to \"" + Profile::GetFilePath(L"Ann") + L"\""));
}

TEST_F(ProfileTest, EachLevelHasItsOwnFlagByte)
{
    for (std::uint32_t t = 0; t < 3; t++) {
        for (std::uint32_t l = 0; l < 5; l++) {
            Profile p(L"Flags");
            // From the second round on the constructor loads the file of the round before, so its
            // flag has to be cleared first.
            p.Reset();
            p.SetLevelFlag(t, l);
            p.SaveCurrent();
            std::string flags(15, '\0');
            // Flags are stored titleset by titleset: (1, 2) is byte 5 * 1 + 2 = 7 and (2, 4) is
            // the last one, 14.
            flags[5 * t + l] = 1;
            EXPECT_EQ(apptest::ReadFile(profiles / "Flags.bin"), File(0, 0, flags)) << t << "," << l;
            // Reading all 15 back shows that no two coordinates share a flag.
            for (std::uint32_t t2 = 0; t2 < 3; t2++) {
                for (std::uint32_t l2 = 0; l2 < 5; l2++)
                    EXPECT_EQ(p.GetLevelFlag(t2, l2), t2 == t && l2 == l);
            }
        }
    }
}

TEST_F(ProfileTest, CoordinatesOutsideTheConstantsTouchNoFlag)
{
    Profile p(L"Edge");
    // (1, 5) would be the index of (2, 0); (0, 15) that of nothing at all.
    for (const auto& [t, l] : {std::pair{1u, 5u}, {0u, 15u}, {3u, 0u}, {0xFFFFFFFFu, 0xFFFFFFFFu}}) {
        p.SetLevelFlag(t, l);
        EXPECT_FALSE(p.GetLevelFlag(t, l));
    }
    p.SaveCurrent();
    // The untouched file shows that no other flag was set by mistake, which reading back the same
    // coordinates could not.
    EXPECT_EQ(apptest::ReadFile(profiles / "Edge.bin"), File(0, 0));
}

TEST_F(ProfileTest, ProgressMovesOnlyForward)
{
    // UpdateProgress takes the level just finished and moves to the one after it. Finishing (0,
    // 4), the last of its titleset, gives (1, 0); finishing (0, 0) later would give (0, 1), which
    // lies behind and is ignored. In the same way (1, 2) gives (1, 3), and (1, 1) changes nothing.
    Profile p(L"Run");
    p.UpdateProgress(0, 4);
    EXPECT_EQ(p.GetFurthestTitleset(), 1u);
    EXPECT_EQ(p.GetFurthestLevel(), 0u);
    p.UpdateProgress(0, 0);
    EXPECT_EQ(p.GetFurthestTitleset(), 1u);
    EXPECT_EQ(p.GetFurthestLevel(), 0u);
    p.UpdateProgress(1, 2);
    EXPECT_EQ(p.GetFurthestLevel(), 3u);
    p.UpdateProgress(1, 1);
    EXPECT_EQ(p.GetFurthestLevel(), 3u);
    p.UpdateProgress(2, 4);
    EXPECT_EQ(p.GetFurthestTitleset(), 3u) << "one past the last titleset";
    EXPECT_EQ(p.GetFurthestLevel(), 0u);
}

TEST_F(ProfileTest, SavedProfileLoadsBack)
{
    {
        // This object is gone before the second one is made, so what that one holds comes from the
        // file.
        Profile p(L"Bea");
        p.UpdateProgress(1, 2);
        p.SetLevelFlag(2, 4);
        p.SetLevelFlag(0, 0);
        p.SaveCurrent();
    }
    Profile p(L"Bea");
    EXPECT_TRUE(log.Has(common::LOG_DATA, L"Loading profile from \"" + Profile::GetFilePath(L"Bea") + L"\""));
    EXPECT_EQ(p.GetFurthestTitleset(), 1u);
    EXPECT_EQ(p.GetFurthestLevel(), 3u);
    EXPECT_TRUE(p.GetLevelFlag(2, 4));
    EXPECT_TRUE(p.GetLevelFlag(0, 0));
    EXPECT_FALSE(p.GetLevelFlag(0, 1));
}

TEST_F(ProfileTest, LoadTakesAnyNonzeroFlagAndIgnoresTrailingBytes)
{
    std::string flags(15, '\0');
    // Byte 3 is the flag of (0, 3) and byte 14 that of (2, 4). Neither holds 1, yet both count as
    // set.
    flags[3] = 2;
    flags[14] = '\xFF';
    apptest::WriteFile(host, File(2, 1, flags) + "trailing");
    Profile p(L"Any");
    p.Load(path);
    EXPECT_EQ(p.GetFurthestTitleset(), 2u);
    EXPECT_EQ(p.GetFurthestLevel(), 1u);
    EXPECT_TRUE(p.GetLevelFlag(0, 3));
    EXPECT_TRUE(p.GetLevelFlag(2, 4));
    EXPECT_FALSE(p.GetLevelFlag(0, 4));
}

TEST_F(ProfileTest, FurthestPositionBeyondTheTablesIsKeptAndReadsNoFlag)
{
    // Every flag in the file is set, so a lookup that wrongly stayed inside the table would return
    // true.
    apptest::WriteFile(host, File(99, 0xFFFFFFFF, std::string(15, '\1')));
    Profile p(L"Far");
    p.Load(path);
    EXPECT_EQ(p.GetFurthestTitleset(), 99u);
    EXPECT_EQ(p.GetFurthestLevel(), 0xFFFFFFFFu);
    EXPECT_FALSE(p.GetLevelFlag(p.GetFurthestTitleset(), 0));
    EXPECT_FALSE(p.GetLevelFlag(0, p.GetFurthestLevel()));
    p.SetLevelFlag(p.GetFurthestTitleset(), p.GetFurthestLevel());
    // Finishing (2, 4) would lead to (3, 0), still behind titleset 99, so the position stays.
    p.UpdateProgress(2, 4);
    EXPECT_EQ(p.GetFurthestTitleset(), 99u);
    p.Save(path);
    // Neither the calls above nor the save clamp the position: the bytes come out as they went in.
    EXPECT_EQ(apptest::ReadFile(host), File(99, 0xFFFFFFFF, std::string(15, '\1')));
}

TEST_F(ProfileTest, DamagedFilesFailWithTheirCause)
{
    // The counts tell where reading stopped. Eight bytes are the header, the titleset and 2 of the
    // level's 4 bytes; 24 bytes are the 10 before the flags and 14 of the 15 flags.
    const struct {
        const char* what;
        std::string bytes;
        const wchar_t* message;
    } cases[] = {
        {"foreign header", "HX" + File(0, 0).substr(2), L"Invalid file header."},
        {"empty", "", L"Stream read error: 0/2 bytes read."},
        {"cut in the progress", File(0, 0).substr(0, 8), L"Stream read error: 2/4 bytes read."},
        {"one flag short", File(0, 0).substr(0, 24), L"Stream read error: 14/15 bytes read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        apptest::WriteFile(host, c.bytes);
        // The constructor works on its own good file in "Profiles", so just the Load below meets
        // the damaged bytes.
        Profile p(L"Dam");
        try {
            p.Load(path);
            ADD_FAILURE() << "no error";
        } catch (const common::Error& e) {
            const auto messages = apptest::MessagesOf(e);
            // Messages run from the cause to the outermost context: the front says what was wrong
            // with the data, the back which file it was.
            EXPECT_EQ(messages.back(), L"Cannot load profile from \"" + path + L"\".");
            EXPECT_EQ(messages.front(), c.message);
        }
    }
}

TEST_F(ProfileTest, DamagedFileMakesTheConstructorThrow)
{
    std::filesystem::create_directories(profiles);
    apptest::WriteFile(profiles / "Cut.bin", "PX");
    EXPECT_THROW(Profile(L"Cut"), common::Error);
    EXPECT_EQ(apptest::ReadFile(profiles / "Cut.bin"), "PX") << "a file that does not load is not overwritten";
}

TEST_F(ProfileTest, FailedSaveKeepsTheOldFileWhole)
{
    Profile p(L"Keep");
    p.Save(path);
    const std::string old = apptest::ReadFile(host);
    // A directory under the temporary file's name makes opening that file fail, before the old one
    // is touched.
    std::filesystem::create_directory(scratch.Host("p.bin.tmp"));
    p.UpdateProgress(0, 0);
    log.Messages.clear();
    // No exception leaves Save; the failure shows in the log alone.
    p.Save(path);
    EXPECT_EQ(apptest::ReadFile(host), old);
    EXPECT_TRUE(log.Has(common::LOG_ERROR, L"Cannot save profile to \"" + path + L"\".")) << log.All();
    // The "]" ends the source prefix of the message, so the test does not depend on what stands
    // inside it. The line break shows that further context follows.
    EXPECT_TRUE(log.Has(common::LOG_ERROR, L"] Cannot open file: " + path + L"\r\n")) << log.All();
    EXPECT_EQ(p.GetFurthestLevel(), 1u) << "the profile in memory stays";
}

TEST_F(ProfileTest, SaveCreatesTheMissingFolderAndWorksWithoutALogger)
{
    g_Log = nullptr;
    Profile p(L"Quiet");
    EXPECT_TRUE(std::filesystem::is_regular_file(profiles / "Quiet.bin"));
    // "sub" does not exist yet; Save creates it.
    p.Save(scratch.Win(L"sub\\q.bin"));
    EXPECT_EQ(apptest::ReadFile(scratch.Host("sub") / "q.bin"), File(0, 0));
    // Two levels of folders are missing here. The call must return without throwing, with no
    // logger set; whether a file appears is not checked.
    p.Save(scratch.Win(L"no\\such\\q.bin"));
}
