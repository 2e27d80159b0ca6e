/*
 * Checks a directory walk driven by Start, IsEnd and Next, on folders made on disk for each test.
 * Open succeeds even for a missing directory; the failure comes from Start, which has to be called
 * before entries are read.
 */
#include "Common/DirectoryListing.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "StreamTestSupport.hpp"

using common::DirectoryListing;
using streamtest::ErrorOf;

namespace {

struct ENTRY {
    DWORD attributes;
    DWORD size;
};

std::map<std::wstring, ENTRY> List(const std::wstring& directory)
{
    std::map<std::wstring, ENTRY> entries;
    std::unique_ptr<DirectoryListing> listing = DirectoryListing::Open(directory);
    for (listing->Start(); !listing->IsEnd(); listing->Next()) {
        const WIN32_FIND_DATAW& d = listing->GetFindData();
        // For a name already stored emplace reports false, so an entry listed twice fails here
        // instead of being merged silently.
        EXPECT_TRUE(entries.emplace(d.cFileName, ENTRY{d.dwFileAttributes, d.nFileSizeLow}).second);
    }
    return entries;
}

} // namespace

TEST(DirectoryListingTest, ListsOneLevelWithoutDots)
{
    const std::filesystem::path folder = streamtest::TestFolder();
    // The temporary stream is closed at the end of the statement, so all five bytes are in the
    // file before it is listed.
    std::ofstream(folder / "a.bin") << "12345";
    std::ofstream(folder / "B.txt");
    std::filesystem::create_directory(folder / "sub");
    std::ofstream(folder / "sub" / "inner.bin") << "x";

    // A trailing slash must not change the result.
    for (const std::wstring& directory : {folder.wstring(), folder.wstring() + L"/"}) {
        SCOPED_TRACE(testing::PrintToString(directory));
        const std::map<std::wstring, ENTRY> entries = List(directory);
        // The count of three shows that . and .. are skipped and that inner.bin, one level down,
        // does not appear.
        ASSERT_EQ(entries.size(), 3u);
        ASSERT_EQ(entries.count(L"a.bin"), 1u);
        EXPECT_EQ(entries.at(L"a.bin").size, 5u);
        EXPECT_EQ(entries.at(L"a.bin").attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
        ASSERT_EQ(entries.count(L"B.txt"), 1u);
        ASSERT_EQ(entries.count(L"sub"), 1u);
        EXPECT_NE(entries.at(L"sub").attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    }
}

TEST(DirectoryListingTest, EmptyDirectoryHasNoEntry)
{
    const std::filesystem::path folder = streamtest::TestFolder();
    std::unique_ptr<DirectoryListing> listing = DirectoryListing::Open(folder.wstring());
    listing->Start();
    EXPECT_TRUE(listing->IsEnd());
    // Calling Next at the end is allowed and leaves the listing there.
    listing->Next();
    EXPECT_TRUE(listing->IsEnd());
    // Starting again gives the same.
    listing->Start();
    EXPECT_TRUE(listing->IsEnd());
}

TEST(DirectoryListingTest, MissingDirectoryFails)
{
    const std::wstring missing = (streamtest::TestFolder() / "missing").wstring();
    std::unique_ptr<DirectoryListing> listing = DirectoryListing::Open(missing);
    streamtest::ExpectWin32(ErrorOf<common::Win32Error>([&] { listing->Start(); }), ERROR_PATH_NOT_FOUND,
                            L"Cannot start directory listing: " + missing);
    // A failed Start leaves the listing at its end, so a loop on IsEnd would not run.
    EXPECT_TRUE(listing->IsEnd());
}
