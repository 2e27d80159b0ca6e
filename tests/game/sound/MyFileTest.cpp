/*
 * Exercises sound::MyFile, the audiere::File the decoders read through, against 1000 known bytes
 * kept in a plain folder or a packed archive. SetUp wraps the real file system in a CountingVfs
 * and installs it as g_Vfs, so that tests can count the streams handed out and taken back and make
 * them fail on demand. Every test runs once for each kind of storage. TearDown deletes the VFS, so
 * a test has to drop its last file reference before it ends.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <audiere.h>

#include "game/sound/MyFile.hpp"
#include "tests/game/sound/SoundTestSupport.hpp"

namespace {

using namespace soundtest;
using restest::ErrorLines;

// The game data as a folder or as an archive, behind the counting VFS.
class MyFileTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        m_Root = vfstest::MakeTestFolder();
        m_Bytes = vfstest::RandomBytes(1000, 3);
        vfstest::WriteBytes(m_Root / "GameData" / "Sounds" / "Data.wav", m_Bytes);
        // Repeated text shrinks when packed, so the archive stores this file compressed; the test
        // of refused streams relies on that.
        vfstest::WriteBytes(m_Root / "GameData" / "Notes.txt", vfstest::RepeatedText("Compressible ", 200));
        VFS* inner = nullptr;
        if (GetParam()) {
            qvfspack::PackFolder(m_Root / "GameData", m_Root / "GameData.qvfs");
            inner = new VFS_File((m_Root / "GameData.qvfs").wstring());
        } else {
            inner = new VFS_Dir((m_Root / "GameData").wstring());
        }
        // Both pointers name one object: the code under test uses g_Vfs, and m_Vfs gives the tests
        // the counters and the Failing switch.
        m_Vfs = new CountingVfs(inner);
        g_Vfs = m_Vfs;
    }

    void TearDown() override
    {
        delete g_Vfs;
        g_Vfs = nullptr;
    }

    // Returns the bytes actually delivered, so asking for 100 with 10 left gives a string of 10. A
    // negative result fails the test and is clamped to 0, since resize would take it for a huge
    // size.
    std::string Read(audiere::File& file, int size)
    {
        std::string bytes(static_cast<std::size_t>(size), '\0');
        const int got = file.read(bytes.data(), size);
        EXPECT_GE(got, 0);
        bytes.resize(static_cast<std::size_t>(std::max(got, 0)));
        return bytes;
    }

    std::filesystem::path m_Root;
    std::string m_Bytes;
    CountingVfs* m_Vfs = nullptr;
};

TEST_P(MyFileTest, ReadsSeeksAndTellsOverAStreamOfTheGameData)
{
    {
        audiere::FilePtr file(new sound::MyFile(L"Sounds\\Data.wav"));
        EXPECT_EQ(m_Vfs->Opened, 1);
        EXPECT_EQ(Read(*file, 100), m_Bytes.substr(0, 100));
        EXPECT_EQ(file->tell(), 100);
        // From 100 the position goes to 10, then 15, then 18 after three bytes, back to 8, and to
        // 1000 - 10 = 990, where ten bytes remain.
        EXPECT_TRUE(file->seek(10, audiere::File::BEGIN));
        EXPECT_EQ(file->tell(), 10);
        EXPECT_TRUE(file->seek(5, audiere::File::CURRENT));
        EXPECT_EQ(Read(*file, 3), m_Bytes.substr(15, 3));
        EXPECT_TRUE(file->seek(-10, audiere::File::CURRENT));
        EXPECT_EQ(file->tell(), 8);
        EXPECT_TRUE(file->seek(-10, audiere::File::END));
        EXPECT_EQ(file->tell(), 990);
        EXPECT_EQ(Read(*file, 100), m_Bytes.substr(990));
        EXPECT_EQ(Read(*file, 100), "");
        EXPECT_EQ(file->read(nullptr, 0), 0);
        EXPECT_EQ(m_Vfs->Closed, 0);
    }
    EXPECT_EQ(m_Vfs->Closed, 1);
}

TEST_P(MyFileTest, TheLastReferenceGivesTheStreamBack)
{
    auto* file = new sound::MyFile(L"Sounds\\Data.wav");
    file->ref();
    file->ref();
    // The raw pointer itself counts for nothing: two ref calls need two unref calls, and the
    // second destroys the object.
    file->unref();
    EXPECT_EQ(m_Vfs->Closed, 0);
    file->unref();
    EXPECT_EQ(m_Vfs->Closed, 1);
}

// Nothing recorded: the disk file is deleted directly, which the leak check sees.
TEST_P(MyFileTest, AnAbsoluteNameOpensTheDiskFile)
{
    const std::filesystem::path outside = m_Root / "Outside.ogg";
    vfstest::WriteBytes(outside, "OggS and more");
    {
        audiere::FilePtr file(new sound::MyFile(outside.wstring()));
        EXPECT_TRUE(file->seek(5, audiere::File::BEGIN));
        EXPECT_EQ(Read(*file, 100), "and more");
    }
    EXPECT_EQ(m_Vfs->Opened, 0);
    EXPECT_EQ(m_Vfs->Closed, 0);

    const std::wstring missing = (m_Root / "Missing.ogg").wstring();
    const std::vector<std::wstring> lines = ErrorLines([&] { audiere::FilePtr file(new sound::MyFile(missing)); });
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), L"Cannot open file: " + missing);
}

TEST_P(MyFileTest, AStreamTheGameDataCannotGiveLeavesTheConstructor)
{
    EXPECT_FALSE(ErrorLines([] { audiere::FilePtr file(new sound::MyFile(L"Sounds\\Missing.wav")); }).empty());
    // The folder holds the same file uncompressed, so the refusal is expected from the archive
    // alone. The cause comes first, the outer message last.
    if (GetParam()) {
        EXPECT_EQ(ErrorLines([] { audiere::FilePtr file(new sound::MyFile(L"Notes.txt")); }),
                  (std::vector<std::wstring>{L"Cannot open compressed file as seekable stream.",
                                             L"Cannot open stream in VFS: Notes.txt"}));
    }
    EXPECT_EQ(m_Vfs->Opened, 0);
}

// The calls come from the decoders' C callbacks and from the device's thread.
TEST_P(MyFileTest, AFailingStreamGivesFailureValuesNotExceptions)
{
    audiere::FilePtr file(new sound::MyFile(L"Sounds\\Data.wav"));
    // The file is opened first, so that what fails is the use of a stream already held, not the
    // constructor.
    m_Vfs->Failing = true;
    char buffer[16];
    EXPECT_EQ(file->read(buffer, sizeof buffer), -1);
    EXPECT_FALSE(file->seek(0, audiere::File::BEGIN));
    EXPECT_FALSE(file->seek(0, audiere::File::CURRENT));
    EXPECT_FALSE(file->seek(0, audiere::File::END));
    EXPECT_EQ(file->tell(), -1);
    EXPECT_FALSE(audiere::SampleSourcePtr(audiere::OpenSampleSource(file, audiere::FF_WAV)));
    EXPECT_FALSE(audiere::SampleSourcePtr(audiere::OpenSampleSource(file, audiere::FF_OGG)));

    // None of the failed calls moved the stream, so reading starts at byte 0.
    m_Vfs->Failing = false;
    EXPECT_EQ(Read(*file, 4), m_Bytes.substr(0, 4)) << "the stream itself is still there";
}

INSTANTIATE_TEST_SUITE_P(GameData, MyFileTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Archive" : "Folder";
                         });

} // namespace
