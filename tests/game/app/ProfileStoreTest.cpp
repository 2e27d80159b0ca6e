/*
 * Runs SelectProfile, EnumerateProfiles and DeleteProfile against real files in the "Profiles"
 * folder under the shared folder. Put plants small profile files straight on the disk, Names lists
 * what the store sees, and the log recorder shows the failures that are logged instead of thrown.
 * The folder and g_CurrentProfile are shared by all tests here, so the fixture clears them around
 * every test.
 */
#include "game/app/ProfileStore.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppTestSupport.hpp"
#include "DataTestSupport.hpp"
#include "Common/Log.hpp"
#include "game/app/Paths.hpp"
#include "game/app/Profile.hpp"

namespace {

struct ProfileStoreTest : testing::Test {
    datatest::Constants constants{2, 2, 3};
    datatest::LogRecorder log;
    std::filesystem::path shared = datatest::SharedFolder();
    std::filesystem::path profiles = shared / "Profiles";

    void SetUp() override { std::filesystem::remove_all(profiles); }
    void TearDown() override
    {
        // The current profile is a global and would otherwise still be set when the next test
        // starts.
        g_CurrentProfile.reset();
        std::filesystem::remove_all(profiles);
        // "Outside.bin" lies beside "Profiles", not in it, so removing that folder does not take
        // it along.
        std::filesystem::remove(shared / "Outside.bin");
    }

    void Put(const std::string& name) const
    {
        std::filesystem::create_directories(profiles);
        // A whole file for two titlesets of two levels: the 2 header bytes, two 4-byte numbers and
        // 4 flag bytes, 14 in all.
        apptest::WriteFile(profiles / name, "PX" + std::string(12, '\0'));
    }

    static std::vector<std::wstring> Names()
    {
        // The vector starts with an entry, so each listing also checks that EnumerateProfiles
        // replaces what it is given, even when it finds nothing.
        std::vector<std::wstring> names{L"stale"};
        EnumerateProfiles(names);
        return names;
    }
};

} // namespace

TEST_F(ProfileStoreTest, ListingGivesValidProfileNamesInCodeUnitOrder)
{
    // The extension matches in any case and the name keeps its own. Refused are an empty name
    // (".bin"), the name "." ("..bin"), 17 characters and a tab; 16 characters still pass.
    for (const char* name : {"c.Bin", "a.bin", "x.txt", "B.BIN", "noext", ".bin", "..bin", "b.bin.bak",
                             "seventeen_chars_x.bin", "tab\there.bin", "sixteen_chars_xx.bin"})
        Put(name);
    std::filesystem::create_directory(profiles / "y.bin");
    // "B" (0x42) sorts before "a" (0x61): the order does not fold case.
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"B", L"a", L"c", L"sixteen_chars_xx"}));
}

TEST_F(ProfileStoreTest, ListingOrdersACharacterBeyondTheBmpAsItsSurrogates)
{
    Put("\xEF\xBC\x81.bin");     // U+FF01
    Put("\xF0\x9F\x98\x80.bin"); // U+1F600, the code units D83D DE00
    // 0xD83D is below 0xFF01, so the emoji comes first, though its code point is the larger one.
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"\U0001F600", L"\uFF01"}));
}

TEST_F(ProfileStoreTest, ListingWithoutTheFolderIsEmptyAndLogged)
{
    EXPECT_TRUE(Names().empty());
    EXPECT_TRUE(log.Has(common::LOG_ERROR, L"Cannot enumerate profiles in \"" + g_Paths.GetSharedFile(L"Profiles") +
                                               L"\"."))
        << log.All();
    // The same failure must give an empty list when there is no logger to tell.
    g_Log = nullptr;
    EXPECT_TRUE(Names().empty());
}

TEST_F(ProfileStoreTest, SelectingMakesTheProfileCurrentAndKeepsTheOldOneOnFailure)
{
    SelectProfile(L"Ann");
    ASSERT_NE(g_CurrentProfile, nullptr);
    EXPECT_EQ(g_CurrentProfile->GetName(), L"Ann");
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Ann"}));

    g_CurrentProfile->UpdateProgress(0, 0);
    g_CurrentProfile->SaveCurrent();
    // Taking Bob in between drops Ann's object, so the level 1 seen afterwards was read from her
    // file.
    SelectProfile(L"Bob");
    EXPECT_EQ(g_CurrentProfile->GetName(), L"Bob");
    SelectProfile(L"Ann");
    EXPECT_EQ(g_CurrentProfile->GetFurthestLevel(), 1u);

    // Three bytes: a good header, then one of the four bytes of the first number, so loading
    // fails.
    apptest::WriteFile(profiles / "Cut.bin", "PX\1");
    for (const wchar_t* name : {L"Cut", L"../Outside", L""}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        EXPECT_THROW(SelectProfile(name), common::Error);
        ASSERT_NE(g_CurrentProfile, nullptr);
        EXPECT_EQ(g_CurrentProfile->GetName(), L"Ann");
    }
    // From "Profiles", "../Outside" would have led to this file.
    EXPECT_FALSE(std::filesystem::exists(shared / "Outside.bin"));
}

TEST_F(ProfileStoreTest, DeletingRemovesOnlyTheProfilesFile)
{
    SelectProfile(L"Ann");
    Put("Bob.bin");
    DeleteProfile(L"Ann");
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Bob"}));
    ASSERT_NE(g_CurrentProfile, nullptr) << "the current profile is not touched";
    EXPECT_EQ(g_CurrentProfile->GetName(), L"Ann");

    log.Messages.clear();
    DeleteProfile(L"Nobody");
    EXPECT_TRUE(log.Has(common::LOG_ERROR, L"Cannot delete profile file: \"" + Profile::GetFilePath(L"Nobody") + L"\"."))
        << log.All();

    // The file that "../Outside" plus ".bin" would reach; its content is compared after the loop.
    apptest::WriteFile(shared / "Outside.bin", "keep");
    for (const wchar_t* name : {L"../Outside", L"..\\Outside", L"", L".."}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        // Without clearing, the message of an earlier name could not be told from this one's.
        log.Messages.clear();
        DeleteProfile(name);
        EXPECT_TRUE(log.Has(common::LOG_ERROR, L"Invalid profile name: \"" + std::wstring(name) + L"\".")) << log.All();
    }
    EXPECT_EQ(apptest::ReadFile(shared / "Outside.bin"), "keep");
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Bob"}));

    g_Log = nullptr;
    DeleteProfile(L"Nobody");
    DeleteProfile(L"..");
}
