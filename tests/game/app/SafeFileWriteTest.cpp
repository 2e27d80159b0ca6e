/*
 * Exercises SaveFileSafely, which hands a callback the stream of a temporary file, named as the
 * target plus ".tmp", flushes it to the disk and then renames it over the target. The tests break
 * each stage in turn: opening, writing, flushing and renaming. After each failure an error must
 * reach the caller, the target must be as before, and a temporary file the save made itself must
 * be gone. SaveUnicodeFileSafely is checked for the bytes it writes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <win32_layer.h>

#include "Common/Error.hpp"
#include "Common/Stream.hpp"
#include "game/app/SafeFileWrite.hpp"
#include "tests/game/app/AppTestSupport.hpp"

namespace {

using apptest::MessagesOf;
using apptest::ReadFile;
using apptest::Scratch;
using apptest::TextOf;
using apptest::WriteFile;

void WriteText(common::Stream& stream, const std::string& text)
{
    // Writes the bytes of the text alone, with no terminator, so files can be compared with the
    // plain string.
    stream.Write(text.data(), static_cast<std::uint32_t>(text.size()));
}

TEST(SaveFileSafely, CreatesAndReplacesWithoutLeavingTheTemporaryFile)
{
    Scratch folder;
    const std::wstring path = folder.Win(L"Scores.dat");
    SaveFileSafely(path, [](common::Stream& s) { WriteText(s, "first"); });
    EXPECT_EQ(ReadFile(folder.Host("Scores.dat")), "first");

    // The second text is shorter than the first: writing over the old bytes without cutting the
    // file would leave "2ndst".
    SaveFileSafely(path, [](common::Stream& s) { WriteText(s, "2nd"); });
    EXPECT_EQ(ReadFile(folder.Host("Scores.dat")), "2nd");
    EXPECT_FALSE(std::filesystem::exists(folder.Host("Scores.dat.tmp")));
}

TEST(SaveFileSafely, StaleTemporaryFileIsOverwritten)
{
    Scratch folder;
    // If the old temporary file were opened without being emptied, its tail would follow "new" in
    // the saved file.
    WriteFile(folder.Host("Config.cfg.tmp"), "left over from a crash, longer than the new text");
    SaveFileSafely(folder.Win(L"Config.cfg"), [](common::Stream& s) { WriteText(s, "new"); });
    EXPECT_EQ(ReadFile(folder.Host("Config.cfg")), "new");
    EXPECT_FALSE(std::filesystem::exists(folder.Host("Config.cfg.tmp")));
}

TEST(SaveFileSafely, FailingWriterKeepsTheOldFileAndRemovesTheTemporaryOne)
{
    Scratch folder;
    WriteFile(folder.Host("Config.cfg"), "old content");
    try {
        SaveFileSafely(folder.Win(L"Config.cfg"), [](common::Stream& s) {
            // Some bytes are already in the stream when the error comes, so the temporary file
            // exists and has to be cleaned up.
            WriteText(s, "half");
            throw common::Error(L"Writer gave up.", L"Test", 1);
        });
        FAIL() << "no error";
    } catch (const common::Error& e) {
        // The callback's own error arrives unchanged, with no context added by the save.
        EXPECT_EQ(TextOf(e), L"[Test,1] Writer gave up.");
    }
    EXPECT_EQ(ReadFile(folder.Host("Config.cfg")), "old content");
    EXPECT_FALSE(std::filesystem::exists(folder.Host("Config.cfg.tmp")));
}

TEST(SaveFileSafely, UnopenableTemporaryFileKeepsTheOldFile)
{
    Scratch folder;
    WriteFile(folder.Host("Config.cfg"), "old content");
    // A file cannot be opened for writing where a directory has the name, so the save fails at its
    // first step.
    std::filesystem::create_directory(folder.Host("Config.cfg.tmp"));
    // Stays false because the callback must not run when there is no stream to give it.
    bool written = false;
    try {
        SaveFileSafely(folder.Win(L"Config.cfg"), [&written](common::Stream&) { written = true; });
        FAIL() << "no error";
    } catch (const common::Error& e) {
        // As a save in place would fail, then where it really failed.
        const std::vector<std::wstring> messages = MessagesOf(e);
        // Guards the index size() - 2 below, which would wrap around with fewer than two messages.
        ASSERT_GE(messages.size(), 2u);
        EXPECT_EQ(messages[messages.size() - 2], L"Cannot open file: " + folder.Win(L"Config.cfg"));
        EXPECT_EQ(messages.back(), L"Cannot create temporary file: " + folder.Win(L"Config.cfg.tmp"));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFile(folder.Host("Config.cfg")), "old content");
    // A directory in the way is not ours to remove.
    EXPECT_TRUE(std::filesystem::is_directory(folder.Host("Config.cfg.tmp")));
}

TEST(SaveFileSafely, FailedRenameRemovesTheTemporaryFile)
{
    Scratch folder;
    // The target itself is a directory with a file in it, which a rename cannot replace. Writing
    // and flushing succeed, so this reaches the last step.
    std::filesystem::create_directory(folder.Host("Profiles"));
    WriteFile(folder.Host("Profiles") / "keep.bin", "x");
    try {
        SaveFileSafely(folder.Win(L"Profiles"), [](common::Stream& s) { WriteText(s, "data"); });
        FAIL() << "no error";
    } catch (const common::Error& e) {
        // Searches the whole text, since the error may carry more than this one message.
        EXPECT_NE(TextOf(e).find(L"Cannot replace file: " + folder.Win(L"Profiles")), std::wstring::npos)
            << TextOf(e);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.Host("Profiles")));
    EXPECT_EQ(ReadFile(folder.Host("Profiles") / "keep.bin"), "x");
    // By now the temporary file was complete, and it must be removed all the same.
    EXPECT_FALSE(std::filesystem::exists(folder.Host("Profiles.tmp")));
}

// What was written is not known to be on the disk: the old file must stay.
TEST(SaveFileSafely, FailedFlushToTheDiskKeepsTheOldFile)
{
    Scratch folder;
    WriteFile(folder.Host("Config.cfg"), "old content");
    // Set right before the save, because it applies to the next flush. The write succeeds, and the
    // save must still stop before the rename.
    Win32Layer_FailNextFlush(ERROR_DISK_FULL);
    try {
        SaveFileSafely(folder.Win(L"Config.cfg"), [](common::Stream& s) { WriteText(s, "new"); });
        FAIL() << "no error";
    } catch (const common::Error& e) {
        const std::vector<std::wstring> messages = MessagesOf(e);
        ASSERT_FALSE(messages.empty());
        // The message names the temporary file, as that is the one being flushed.
        EXPECT_EQ(messages.back(), L"Cannot flush file to disk: " + folder.Win(L"Config.cfg.tmp"));
    }
    EXPECT_EQ(ReadFile(folder.Host("Config.cfg")), "old content");
    EXPECT_FALSE(std::filesystem::exists(folder.Host("Config.cfg.tmp")));
}

TEST(SaveUnicodeFileSafely, WritesByteOrderMarkAndUtf16)
{
    Scratch folder;
    SaveUnicodeFileSafely(folder.Win(L"t.txt"), L"AB");
    // FF FE is the little-endian mark, then two bytes for each letter. The length 6 keeps the zero
    // bytes in the string, and the literal is split because "A" would otherwise be read as a
    // further hex digit of \xFE.
    EXPECT_EQ(ReadFile(folder.Host("t.txt")), std::string("\xFF\xFE" "A\0B\0", 6));
}

} // namespace
