/*
 * Runs the packing tool as a child process and checks its archives, exit codes and error text.
 * RunPacker starts the tool with stderr sent to a file and reports how it ended; the fixture gives
 * each test a folder of its own, which also holds that file. Archives are compared as whole byte
 * strings and read back through VFS_File, and the folders around them are listed so that a
 * leftover file shows. The packing library is also called in-process to see that it agrees with
 * the tool.
 */
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "game/vfs/VFS_File.hpp"
#include "tests/game/vfs/VfsTestFiles.hpp"
#include "tools/qvfs-pack/QvfsPacker.hpp"

extern char** environ;

namespace {

using namespace vfstest;

// ExitCode is -1 when the tool could not be started or did not exit by itself, for example when a
// signal ended it.
struct RUN_RESULT {
    int ExitCode;
    std::string Errors;
};

// Runs the built tool with stderr caught in a file.
RUN_RESULT RunPacker(const std::vector<std::string>& arguments, const fs::path& errorFile)
{
    std::string program = QVFS_PACK_PATH;
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The pointers lead into the strings of words, so words must not grow or change until the
    // child has been started.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    // The argument list has no count of its own: the null pointer marks its end.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 2 is opened in the child alone, so the test's own stderr is untouched. O_TRUNC
    // drops the text of an earlier run, which lets one file serve run after run.
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // The path is taken as it is, without a search through PATH. Failure comes back as a nonzero
    // error number, not through errno.
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return {-1, ""};
    }
    int status = 0;
    // The wait must come before the file is read, since the error text is complete only once the
    // tool has ended.
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(errorFile)};
}

class QvfsPack : public testing::Test {
protected:
    void SetUp() override { m_Root = MakeTestFolder(); }

    RUN_RESULT Run(const std::vector<std::string>& arguments) { return RunPacker(arguments, m_Root / "stderr.txt"); }

    // The names in a folder, to see that no temporary file stayed behind.
    static std::vector<std::string> Names(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives names in no fixed order, so they are sorted to compare with a
        // written list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_Root;
};

TEST_F(QvfsPack, SameFolderGivesSameBytesWhateverTheOrderAndTimesOfItsFiles)
{
    const fs::path first = m_Root / "First";
    MakeSampleFolder(first);
    // The same files made in the opposite order, later.
    const fs::path second = m_Root / "Second";
    std::vector<SAMPLE_FILE> files = SampleFiles();
    for (auto it = files.rbegin(); it != files.rend(); ++it)
        WriteBytes(second / it->Path, it->Bytes);
    // Sets one time five hours back, so the two folders differ in a timestamp even if they were
    // made within the same clock tick.
    fs::last_write_time(second / "Readme.txt", fs::last_write_time(first / "Readme.txt") - std::chrono::hours(5));

    const fs::path out = m_Root / "Out";
    fs::create_directories(out);
    // Two runs over one folder show that a run repeats itself; the run over the second folder
    // shows that creation order and times leave no trace.
    const std::vector<std::pair<fs::path, fs::path>> runs = {
        {first, out / "a.qvfs"}, {first, out / "b.qvfs"}, {second, out / "c.qvfs"}};
    for (const auto& [folder, archive] : runs) {
        const RUN_RESULT result = Run({folder.string(), archive.string()});
        EXPECT_EQ(result.ExitCode, 0) << result.Errors;
        EXPECT_EQ(result.Errors, "");
    }
    qvfspack::PackFolder(second, out / "d.qvfs");
    const std::string bytes = ReadBytes(out / "a.qvfs");
    EXPECT_EQ(ReadBytes(out / "b.qvfs"), bytes);
    EXPECT_EQ(ReadBytes(out / "c.qvfs"), bytes);
    EXPECT_EQ(ReadBytes(out / "d.qvfs"), bytes);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"a.qvfs", "b.qvfs", "c.qvfs", "d.qvfs"}));

    // What the tool wrote is what the game reads.
    VFS_File vfs((out / "c.qvfs").wstring());
    for (const SAMPLE_FILE& file : files) {
        std::string data;
        vfs.ReadAll(file.Name, data);
        EXPECT_EQ(data, file.Bytes) << file.Path;
    }
    // Replacing an archive in place works too.
    const RUN_RESULT again = Run({first.string(), (out / "c.qvfs").string()});
    EXPECT_EQ(again.ExitCode, 0) << again.Errors;
    EXPECT_EQ(ReadBytes(out / "c.qvfs"), bytes);
}

TEST_F(QvfsPack, UsageErrorsExitWithAMessage)
{
    // Two arguments are the right count, so none, one and three cover both sides of it.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"one"}, {"one", "two", "three"}}) {
        const RUN_RESULT result = Run(arguments);
        EXPECT_NE(result.ExitCode, 0);
        EXPECT_EQ(result.Errors, "usage: qvfs-pack <folder> <archive>\n");
    }
}

// A failed run leaves any earlier archive as it was and no file beside it.
TEST_F(QvfsPack, FailuresLeaveTheEarlierArchiveAlone)
{
    const fs::path out = m_Root / "Out";
    fs::create_directories(out);
    const fs::path archive = out / "GameData.qvfs";
    // Plain text stands in for an archive: the runs below must fail before they replace it, and
    // any write to it would show.
    WriteBytes(archive, "earlier archive");

    const fs::path fifoFolder = m_Root / "Fifo";
    fs::create_directories(fifoFolder);
    ASSERT_EQ(mkfifo((fifoFolder / "pipe").c_str(), 0600), 0);
    const fs::path linkFolder = m_Root / "Link";
    fs::create_directories(linkFolder / "Real");
    // The link's target is relative to the link's own folder, so it leads to an existing folder
    // and is refused for being a link, not for being broken.
    fs::create_directory_symlink("Real", linkFolder / "Again");

    // Folder is either an absolute path or a name under m_Root; Message may be just the beginning
    // of the tool's text.
    const struct {
        const char* Name;
        std::string Folder;
        std::string Message;
    } cases[] = {
        {"missing folder", (m_Root / "Missing").string(), "Folder not found: " + (m_Root / "Missing").string()},
        {"file for a folder", archive.string(), "Folder not found: " + archive.string()},
        {"name outside Windows-1252", "Names1252", "File name cannot be written in Windows-1252: Sub\\\xE6\x97\xA5.txt"},
        {"backslash in a name", "NamesBackslash", "File name holds a backslash: "},
        {"name that is not UTF-8", "NamesBytes", "File name is not UTF-8: "},
        {"fifo", fifoFolder.string(), "Not a regular file or folder: " + (fifoFolder / "pipe").string()},
        {"link to a folder", linkFolder.string(), "Not a regular file or folder: " + (linkFolder / "Again").string()},
    };
    // The three bytes are the UTF-8 form of U+65E5, a valid name that Windows-1252 has no
    // character for. The message gives it with a backslash, as names in the archive are written.
    WriteBytes(m_Root / "Names1252" / "Sub" / "\xE6\x97\xA5.txt", "x");
    WriteBytes(m_Root / "Names1252" / "Good.txt", "x");
    // On Linux a backslash is an ordinary character in a file name, while in archive names it
    // separates folders.
    WriteBytes(m_Root / "NamesBackslash" / "a\\b.txt", "x");
    // The byte FF occurs nowhere in valid UTF-8.
    WriteBytes(m_Root / "NamesBytes" / "\xFF.txt", "x");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path folder = fs::path(c.Folder).is_absolute() ? fs::path(c.Folder) : m_Root / c.Folder;
        const RUN_RESULT result = Run({folder.string(), archive.string()});
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_NE(result.Errors.find("qvfs-pack: " + c.Message), std::string::npos) << result.Errors;
        EXPECT_EQ(ReadBytes(archive), "earlier archive");
        EXPECT_EQ(Names(out), std::vector<std::string>{"GameData.qvfs"});
    }

    const fs::path sample = m_Root / "Sample";
    MakeSampleFolder(sample);
    // The parent folder of the archive does not exist, and the run must not create it either.
    const RUN_RESULT noFolder = Run({sample.string(), (m_Root / "Nope" / "GameData.qvfs").string()});
    EXPECT_EQ(noFolder.ExitCode, 1);
    EXPECT_NE(noFolder.Errors.find("qvfs-pack: Cannot create file: "), std::string::npos) << noFolder.Errors;
    EXPECT_FALSE(fs::exists(m_Root / "Nope"));
    // The target is itself a folder, so the run gets as far as the final rename and fails there.
    const RUN_RESULT intoFolder = Run({sample.string(), out.string()});
    EXPECT_EQ(intoFolder.ExitCode, 1);
    EXPECT_NE(intoFolder.Errors.find("qvfs-pack: Cannot rename "), std::string::npos) << intoFolder.Errors;
    // A temporary file left beside Out would appear in this list. The stderr.txt in it is the
    // fixture's own.
    EXPECT_EQ(Names(m_Root), (std::vector<std::string>{"Fifo", "Link", "Names1252", "NamesBackslash", "NamesBytes",
                                                       "Out", "Sample", "stderr.txt"}));
}

TEST(QvfsPackSounds, SoundExtensionsInAnyCase)
{
    for (const wchar_t* name : {L"a.wav", L"Sounds\\B.WAV", L"c.Wave", L"d.ogg", L"e.OGG"})
        EXPECT_TRUE(qvfspack::IsSoundFile(name)) << name;
    // Near misses: a longer and a shorter extension, a name without a dot, another format, and a
    // folder called wav.
    for (const wchar_t* name : {L"a.wavx", L"ogg", L"b.mp3", L"wav\\c.txt", L"d.og"})
        EXPECT_FALSE(qvfspack::IsSoundFile(name)) << name;
}

} // namespace
