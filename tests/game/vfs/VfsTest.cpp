/*
 * Checks reading of game data from a folder and from a packed archive, through the VFS classes and
 * the free functions over them. VfsSample writes sample files and packs them, so both variants
 * hold the same content and the parameterised tests put one set of expectations to both. Further
 * tests patch archive bytes, mostly by way of EntryOf, write them to a second file and expect
 * exact error messages. ErrorMessages returns the lines of a caught error with the innermost cause
 * first and the outermost context last.
 */
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Common/Error.hpp"
#include "Common/ILog.hpp"
#include "Common/Log.hpp"
#include "Common/MD5.hpp"
#include "Common/Stream.hpp"
#include "Common/Strings.hpp"
#include "Common/VectorStream.hpp"
#include "game/vfs/QVFS_ENTRY.hpp"
#include "game/vfs/VFS.hpp"
#include "game/vfs/VFS_CompressedStream.hpp"
#include "game/vfs/VFS_Dir.hpp"
#include "game/vfs/VFS_File.hpp"
#include "game/vfs/VFS_UncompressedStream.hpp"
#include "game/vfs/VfsOperations.hpp"
#include "tests/game/vfs/VfsTestFiles.hpp"
#include "tools/qvfs-pack/QvfsPacker.hpp"

namespace {

using namespace vfstest;

std::string StreamBytes(common::Stream& stream)
{
    return stream.ReadAll();
}

// Writing leaves the cursor behind the data, so the stream is rewound before it is read back.
std::string VectorBytes(common::VectorStream& stream)
{
    stream.Rewind();
    return stream.ReadAll();
}

// The sample folder and the archive packed from it.
class VfsSample : public testing::Test {
protected:
    void SetUp() override
    {
        m_Root = MakeTestFolder();
        m_Folder = m_Root / "GameData";
        // The files must be written before PackFolder runs. Tests pick some of them by index, such
        // as 3 for Big.txt, 4 for Random.bin and 6 for Level01.map, so the order of the samples
        // matters.
        m_Files = MakeSampleFolder(m_Folder);
        m_Archive = m_Root / "GameData.qvfs";
        qvfspack::PackFolder(m_Folder, m_Archive);
    }

    std::wstring FolderPath() const { return m_Folder.wstring(); }
    std::wstring ArchivePath() const { return m_Archive.wstring(); }

    // The table entry of a name in the archive's bytes.
    static unsigned char* EntryOf(std::string& archive, const std::wstring& name)
    {
        // The table holds no names, just their MD5 digests, so the name is hashed and the entries
        // are searched for the 16 bytes. The result points into the archive string: writing
        // through it patches the archive, and it is void once the string is resized or reassigned.
        common::MD5_DIGEST digest;
        EXPECT_TRUE(common::MD5OfString(name, digest));
        // The entry count follows the 8 bytes of magic; the table starts right after the header.
        const std::uint32_t count = QVFS_ENTRY::LoadU32(reinterpret_cast<unsigned char*>(archive.data()) + 8);
        for (std::uint32_t i = 0; i < count; ++i) {
            auto* bytes = reinterpret_cast<unsigned char*>(archive.data()) + QVFS_HEADER_SIZE + QVFS_ENTRY_SIZE * i;
            if (std::memcmp(bytes, digest.bytes, 16) == 0)
                return bytes;
        }
        ADD_FAILURE() << "no entry";
        return nullptr;
    }

    fs::path m_Root;
    fs::path m_Folder;
    fs::path m_Archive;
    std::vector<SAMPLE_FILE> m_Files;
};

// Both variants through one interface.
class EveryVfs : public VfsSample, public testing::WithParamInterface<bool> {
protected:
    // The parameter is true for the archive and false for the folder.
    std::unique_ptr<VFS> Open() const
    {
        if (GetParam())
            return std::make_unique<VFS_File>(ArchivePath());
        return std::make_unique<VFS_Dir>(FolderPath());
    }
};

TEST_P(EveryVfs, ReadsEveryFileByteForByteThroughEveryOperation)
{
    const std::unique_ptr<VFS> vfs = Open();
    for (const SAMPLE_FILE& file : m_Files) {
        SCOPED_TRACE(file.Path);
        const auto size = static_cast<std::uint32_t>(file.Bytes.size());
        EXPECT_TRUE(vfs->Exists(file.Name));
        // A starting value that is not the file's size shows whether GetSize really writes its
        // result.
        std::uint32_t got = 12345;
        EXPECT_TRUE(vfs->GetSize(file.Name, &got));
        EXPECT_EQ(got, size);
        EXPECT_TRUE(vfs->GetSize(file.Name, nullptr));
        EXPECT_EQ(VFS_GetFileSize(vfs.get(), file.Name), size);

        // Asking for 16 bytes more than the file holds is no error for Read, which returns the
        // number it delivered; VFS_ReadFile below is asked for the exact size.
        std::string buffer(size + 16, '\0');
        EXPECT_EQ(vfs->Read(file.Name, buffer.data(), size + 16), size);
        EXPECT_EQ(buffer.substr(0, size), file.Bytes);
        // A short read must yield the beginning of the file, also from a compressed entry. For the
        // empty file all these sizes are zero.
        std::string half(size / 2, '\0');
        EXPECT_EQ(vfs->Read(file.Name, half.data(), size / 2), size / 2);
        EXPECT_EQ(half, file.Bytes.substr(0, size / 2));
        std::string exact(size, '\0');
        VFS_ReadFile(vfs.get(), file.Name, exact.data(), size);
        EXPECT_EQ(exact, file.Bytes);

        common::VectorStream copy;
        EXPECT_EQ(vfs->CopyTo(file.Name, copy), size);
        EXPECT_EQ(VectorBytes(copy), file.Bytes);

        // The old content must be replaced, not appended to.
        std::string all = "old";
        vfs->ReadAll(file.Name, all);
        EXPECT_EQ(all, file.Bytes);

        common::Stream* stream = vfs->OpenStream(file.Name);
        EXPECT_EQ(StreamBytes(*stream), file.Bytes);
        VFS_CloseStream(vfs.get(), stream);

        // A compressed entry of the archive cannot be opened as a seekable stream; the folder
        // opens any of the samples that way.
        if (!GetParam() || !file.Compressed) {
            common::SeekableStream* seekable = vfs->OpenSeekableStream(file.Name);
            EXPECT_EQ(seekable->GetSize(), size);
            EXPECT_EQ(StreamBytes(*seekable), file.Bytes);
            EXPECT_TRUE(seekable->End());
            VFS_CloseStream(vfs.get(), seekable);
        }
    }
    // Exists and GetSize answer false for a missing file, while VFS_GetFileSize throws.
    EXPECT_FALSE(vfs->Exists(L"Missing.txt"));
    EXPECT_FALSE(vfs->GetSize(L"Missing.txt", nullptr));
    EXPECT_EQ(ErrorMessages([&] { VFS_GetFileSize(vfs.get(), L"Missing.txt"); }),
              std::vector<std::wstring>{L"Cannot get size of file: Missing.txt"});
}

TEST_P(EveryVfs, ReadWholeFileDecodesUtf16WithAndWithoutMark)
{
    const std::unique_ptr<VFS> vfs = Open();
    // The byte order mark is taken off the text and is not required: the second file has none, and
    // an empty file gives an empty string.
    EXPECT_EQ(VFS_ReadWholeFile(vfs.get(), L"Text\\Marked.txt"), L"Ahoj \u00E9!\r\n");
    EXPECT_EQ(VFS_ReadWholeFile(vfs.get(), L"Text\\Plain.txt"), L"Plain");
    EXPECT_EQ(VFS_ReadWholeFile(vfs.get(), L"Empty.dat"), L"");
    // Absolute names bypass the VFS.
    const fs::path outside = m_Root / "Outside.txt";
    // Two bytes of mark and four characters of two bytes each make the 10 bytes expected below.
    WriteBytes(outside, "\xFF\xFE" + Utf16Bytes(L"Disk"));
    EXPECT_EQ(VFS_ReadWholeFile(vfs.get(), outside.wstring()), L"Disk");
    EXPECT_EQ(VFS_GetFileSize(vfs.get(), outside.wstring()), 10u);
    EXPECT_EQ(ErrorMessages([&] { VFS_ReadWholeFile(vfs.get(), L"Missing.txt"); }),
              std::vector<std::wstring>{L"Cannot obtain file size for: Missing.txt"});
    EXPECT_EQ(ErrorMessages([&] { VFS_GetFileSize(vfs.get(), (m_Root / "Nope").wstring()); }),
              std::vector<std::wstring>{L"Cannot get size of file: " + (m_Root / "Nope").wstring()});
    // A folder exists at this path but has no file size, so it fails like a missing file.
    EXPECT_EQ(ErrorMessages([&] { VFS_GetFileSize(vfs.get(), m_Root.wstring()); }),
              std::vector<std::wstring>{L"Cannot get size of file: " + m_Root.wstring()});
}

TEST_P(EveryVfs, ReadFileOfMoreBytesThanTheFileHoldsFails)
{
    const std::unique_ptr<VFS> vfs = Open();
    // The buffer really has room for 600 bytes, so the failure comes from the file being shorter
    // and not from the buffer.
    std::string buffer(600, '\0');
    EXPECT_EQ(ErrorMessages([&] { VFS_ReadFile(vfs.get(), L"Binary.bin", buffer.data(), 600); }),
              std::vector<std::wstring>{L"Cannot read 600 bytes from file: Binary.bin"});
    const fs::path outside = m_Root / "Outside.bin";
    WriteBytes(outside, "abc");
    // Three bytes are exactly what the file holds; the fourth, asked for below, is the first too
    // many. The absolute name follows the same rule as a name inside the VFS.
    VFS_ReadFile(vfs.get(), outside.wstring(), buffer.data(), 3);
    EXPECT_EQ(buffer.substr(0, 3), "abc");
    EXPECT_EQ(ErrorMessages([&] { VFS_ReadFile(vfs.get(), outside.wstring(), buffer.data(), 4); }),
              std::vector<std::wstring>{L"Cannot read 4 bytes from file: " + outside.wstring()});
}

// Names the two runs after the variant instead of by index.
INSTANTIATE_TEST_SUITE_P(Vfs, EveryVfs, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Archive" : "Folder"; });

TEST_F(VfsSample, PackerStoresSoundsAndIncompressibleDataAndCompressesTheRest)
{
    std::string archive = ReadBytes(m_Archive);
    ASSERT_EQ(archive.compare(0, 8, "ZKQVFS10"), 0);
    const std::uint32_t count = QVFS_ENTRY::LoadU32(reinterpret_cast<unsigned char*>(archive.data()) + 8);
    ASSERT_EQ(count, m_Files.size());
    // Each entry is compared with the one before it, hence the start at 1. Strictly less also
    // means that no digest occurs twice.
    for (std::uint32_t i = 1; i < count; ++i) {
        const char* entry = archive.data() + QVFS_HEADER_SIZE + QVFS_ENTRY_SIZE * i;
        EXPECT_LT(std::memcmp(entry - QVFS_ENTRY_SIZE, entry, 16), 0) << "table sorted by digest";
    }

    VFS_File vfs(ArchivePath());
    for (const SAMPLE_FILE& file : m_Files) {
        SCOPED_TRACE(file.Path);
        const QVFS_ENTRY entry = QVFS_ENTRY::FromBytes(EntryOf(archive, file.Name));
        EXPECT_EQ(entry.IsCompressed(), file.Compressed);
        EXPECT_EQ(entry.UncompressedSize, file.Bytes.size());
        // Compression must have paid off for a compressed entry; a stored one must lie in the
        // archive byte for byte at its offset.
        if (file.Compressed)
            EXPECT_LT(entry.StoredSize, file.Bytes.size());
        else
            EXPECT_EQ(archive.substr(entry.Offset, entry.StoredSize), file.Bytes);

        // The kind of entry decides the class of the stream that OpenStream hands out.
        common::Stream* stream = vfs.OpenStream(file.Name);
        if (file.Compressed)
            EXPECT_NE(dynamic_cast<VFS_CompressedStream*>(stream), nullptr);
        else
            EXPECT_NE(dynamic_cast<VFS_UncompressedStream*>(stream), nullptr);
        vfs.CloseStream(stream);
    }
}

TEST_F(VfsSample, ArchiveNamesMatchExactlyWhileTheFolderResolvesThem)
{
    VFS_File archive(ArchivePath());
    VFS_Dir folder(FolderPath());
    // Each name differs from the packed one in case, in its separators or in both of these ways
    // across the set. A digest covers the exact spelling, so the archive finds none of them.
    const std::wstring names[] = {L"readme.TXT", L"Titleset1/Sub/Level01.map", L"titleset1\\sub\\LEVEL01.map"};
    for (const std::wstring& name : names) {
        // The narrowing by character works because these names are plain ASCII.
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        EXPECT_FALSE(archive.Exists(name));
        std::string text;
        EXPECT_EQ(ErrorMessages([&] { archive.ReadAll(name, text); }),
                  (std::vector<std::wstring>{L"File not found.", L"Cannot read file: " + name}));
        EXPECT_TRUE(folder.Exists(name));
        folder.ReadAll(name, text);
        EXPECT_FALSE(text.empty());
    }
    // Folders are no files.
    EXPECT_FALSE(folder.Exists(L"Titleset1"));
    // A false result still sets the size to zero, replacing the 77.
    std::uint32_t size = 77;
    EXPECT_FALSE(folder.GetSize(L"Titleset1\\Sub", &size));
    EXPECT_EQ(size, 0u);
}

TEST_F(VfsSample, StoredEntryStreamReadsInBlocksAndSeeksWithinTheEntry)
{
    VFS_File vfs(ArchivePath());
    const std::string& random = m_Files[4].Bytes;
    ASSERT_EQ(random.size(), 10000u);
    common::SeekableStream* stream = vfs.OpenSeekableStream(L"Random.bin");
    // A second stream and the VFS's own reads move no other stream.
    common::SeekableStream* other = vfs.OpenSeekableStream(L"Random.bin");
    // The file has 10000 bytes, so blocks of 8192 give 8192, then 1808, then 0. In between, the
    // other stream and a whole read of Big.txt go to the same archive, and the position here must
    // not be disturbed.
    std::string block(8192, '\0');
    EXPECT_EQ(stream->Read(block.data(), 8192), 8192u);
    EXPECT_EQ(block, random.substr(0, 8192));
    EXPECT_EQ(other->Read(block.data(), 100), 100u);
    std::string big;
    vfs.ReadAll(L"Big.txt", big);
    EXPECT_EQ(stream->Read(block.data(), 8192), 1808u);
    EXPECT_EQ(block.substr(0, 1808), random.substr(8192));
    EXPECT_EQ(stream->Read(block.data(), 8192), 0u);
    EXPECT_EQ(stream->GetPos(), 10000u);
    EXPECT_TRUE(stream->End());
    // The other stream goes on at 100, where its own first read stopped, although the first stream
    // has reached the end since.
    EXPECT_EQ(other->Read(block.data(), 10), 10u);
    EXPECT_EQ(block.substr(0, 10), random.substr(100, 10));

    stream->SetPosFromEnd(-10);
    EXPECT_EQ(stream->Read(block.data(), 100), 10u);
    EXPECT_EQ(block.substr(0, 10), random.substr(9990));
    // A position past the end is accepted and reads nothing. End is false there, unlike at exactly
    // 10000.
    stream->SetPos(20000);
    EXPECT_EQ(stream->Read(block.data(), 100), 0u);
    EXPECT_FALSE(stream->End());
    // Before the entry's start lie other entries: nothing of them comes.
    stream->SetPos(100);
    // From 100 this goes to -200, which is kept as a position: the read there gives nothing, and
    // the move by 250 below arrives at 50.
    stream->SetPosFromCurrent(-300);
    EXPECT_EQ(stream->Read(block.data(), 100), 0u);
    stream->SetPosFromCurrent(250);
    EXPECT_EQ(stream->Read(block.data(), 5), 5u);
    EXPECT_EQ(block.substr(0, 5), random.substr(50, 5));
    // The five bytes read at 50 leave the cursor at 55. Skip stops at the end of the entry and
    // returns the distance really covered, 9945.
    EXPECT_EQ(stream->Skip(20000), 10000u - 55u);
    EXPECT_TRUE(stream->End());
    VFS_CloseStream(&vfs, stream);
    VFS_CloseStream(&vfs, other);
}

TEST_F(VfsSample, CompressedEntryStreamOnlyReads)
{
    VFS_File vfs(ArchivePath());
    const std::string& big = m_Files[3].Bytes;
    common::Stream* stream = vfs.OpenStream(L"Big.txt");
    std::string text;
    std::string block(1000, '\0');
    // A read may give fewer bytes than asked for, so just the part received is appended; zero ends
    // the loop.
    for (std::uint32_t got; (got = stream->Read(block.data(), 1000)) != 0;)
        text += block.substr(0, got);
    EXPECT_EQ(text, big);
    // By its type the compressed stream is a seekable one, so the cast succeeds; asking for its
    // size or moving its cursor is what throws.
    auto* seekable = dynamic_cast<common::SeekableStream*>(stream);
    ASSERT_NE(seekable, nullptr);
    EXPECT_EQ(ErrorMessages([&] { seekable->GetSize(); }),
              std::vector<std::wstring>{L"Stream class doesn't support size retrieval."});
    EXPECT_EQ(ErrorMessages([&] { seekable->SetPos(0); }),
              std::vector<std::wstring>{L"Stream class VFS_CompressedStream doesn't support cursor position setting."});
    VFS_CloseStream(&vfs, stream);

    // Asking for a seekable stream is refused at opening, before a caller holds a stream that
    // could not seek.
    EXPECT_EQ(ErrorMessages([&] { vfs.OpenSeekableStream(L"Big.txt"); }),
              (std::vector<std::wstring>{L"Cannot open compressed file as seekable stream.",
                                         L"Cannot open stream in VFS: Big.txt"}));
}

// Damage changes the bytes of an intact archive in place; Message is the innermost error line, to
// which opening adds the archive's path.
struct ARCHIVE_DAMAGE {
    const char* Name;
    std::function<void(std::string& archive)> Damage;
    std::wstring Message;
};

TEST_F(VfsSample, DamagedHeadersAndTablesFailAtOpen)
{
    const std::string good = ReadBytes(m_Archive);
    const auto setU32 = [](std::string& archive, std::size_t at, std::uint32_t value) {
        QVFS_ENTRY::StoreU32(reinterpret_cast<unsigned char*>(archive.data()) + at, value);
    };
    // The cases patch the first table entry by byte position: its data offset is at 16, its
    // uncompressed size at 24 and its stored size at 28, after the 16 bytes of digest.
    const std::size_t firstEntry = QVFS_HEADER_SIZE;
    // An entry takes 32 bytes, so a table cut after two entries and 5 bytes leaves 2 * 32 + 5 =
    // 69. The largest count asks for 4294967295 * 32 = 137438953440 bytes, a product that does not
    // fit in 32 bits. The count just too large is the smallest one whose table is longer than the
    // rest of the file. The wrapping offset lies 16 below 2^32, so adding a larger stored size in
    // 32 bits would give a small number.
    const ARCHIVE_DAMAGE cases[] = {
        {"empty file", [](std::string& a) { a.clear(); }, L"Stream read error: 0/8 bytes read."},
        {"bad magic", [](std::string& a) { a[7] = '1'; }, L"Invalid file header."},
        {"cut count", [](std::string& a) { a.resize(10); }, L"Stream read error: 2/4 bytes read."},
        {"cut table", [](std::string& a) { a.resize(QVFS_HEADER_SIZE + 2 * QVFS_ENTRY_SIZE + 5); },
         L"Stream read error: 69/" + std::to_wstring(QVFS_ENTRY_SIZE * m_Files.size()) + L" bytes read."},
        {"count too large", [&](std::string& a) { setU32(a, 8, 0xFFFFFFFFu); },
         L"Stream read error: " + std::to_wstring(good.size() - QVFS_HEADER_SIZE) + L"/137438953440 bytes read."},
        {"count just too large",
         [&](std::string& a) { setU32(a, 8, static_cast<std::uint32_t>((a.size() - QVFS_HEADER_SIZE) / 32 + 1)); },
         L"Stream read error: " + std::to_wstring(good.size() - QVFS_HEADER_SIZE) + L"/" +
             std::to_wstring(((good.size() - QVFS_HEADER_SIZE) / 32 + 1) * 32) + L" bytes read."},
        {"offset past the end", [&](std::string& a) { setU32(a, firstEntry + 16, static_cast<std::uint32_t>(a.size() + 1)); },
         L"Entry data lies beyond the end of the file."},
        {"offset wrapping round", [&](std::string& a) { setU32(a, firstEntry + 16, 0xFFFFFFF0u); },
         L"Entry data lies beyond the end of the file."},
        {"stored size past the end",
         [&](std::string& a) { setU32(a, firstEntry + 28, static_cast<std::uint32_t>(a.size())); },
         L"Entry data lies beyond the end of the file."},
        {"huge uncompressed size", [&](std::string& a) { setU32(a, firstEntry + 24, 0xFFFFFFFFu); },
         L"Invalid entry size."},
    };
    const fs::path damaged = m_Root / "Damaged.qvfs";
    for (const ARCHIVE_DAMAGE& damage : cases) {
        SCOPED_TRACE(damage.Name);
        // Each case starts from the intact bytes, so no damage carries over to the next.
        std::string bytes = good;
        damage.Damage(bytes);
        WriteBytes(damaged, bytes);
        EXPECT_EQ(ErrorMessages([&] { VFS_File vfs(damaged.wstring()); }),
                  (std::vector<std::wstring>{damage.Message, L"Cannot open QVFS file: " + damaged.wstring()}));
    }
    // Just the outermost line is compared here; the lines below it are left open.
    EXPECT_EQ(ErrorMessages([&] { VFS_File vfs((m_Root / "Missing.qvfs").wstring()); }).back(),
              L"Cannot open QVFS file: " + (m_Root / "Missing.qvfs").wstring());
}

// Every way of reading a damaged compressed entry fails with the same lines.
void ExpectEveryReadFails(VFS& vfs, const std::wstring& name, const std::vector<std::wstring>& messages)
{
    // Read is given one mebibyte to fill. VFS_ReadFile below gets the size that the table claims
    // instead.
    std::string buffer(1 << 20, '\0');
    std::uint32_t size = 0;
    // The size comes from the table, so it can be had even though the data cannot be read.
    ASSERT_TRUE(vfs.GetSize(name, &size));
    const std::vector<std::wstring> expected = [&] {
        std::vector<std::wstring> lines = messages;
        lines.push_back(L"Cannot read file: " + name);
        return lines;
    }();
    // Compares the beginnings of the lines, as an expected line may end where zlib's own wording
    // starts. The number of lines must match exactly; the assertion on it leaves this lambda
    // alone, so the later checks still run.
    const auto check = [](const std::vector<std::wstring>& got, const std::vector<std::wstring>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_EQ(got[i].substr(0, want[i].size()), want[i]) << i;
    };
    check(ErrorMessages([&] { vfs.Read(name, buffer.data(), static_cast<std::uint32_t>(buffer.size())); }),
          expected);
    check(ErrorMessages([&] { VFS_ReadFile(&vfs, name, buffer.data(), size); }), expected);
    check(ErrorMessages([&] { VFS_ReadWholeFile(&vfs, name); }), expected);
    check(ErrorMessages([&] {
              common::VectorStream copy;
              vfs.CopyTo(name, copy);
          }),
          expected);
    check(ErrorMessages([&] {
              std::string all;
              vfs.ReadAll(name, all);
          }),
          expected);
    // Opening the stream succeeds and the damage shows when it is read. The stream does not know
    // the file's name, so the line with the name is missing here.
    common::Stream* stream = vfs.OpenStream(name);
    check(ErrorMessages([&] { stream->ReadAll(); }), messages);
    VFS_CloseStream(&vfs, stream);
}

TEST_F(VfsSample, DamagedCompressedEntriesFailWhenRead)
{
    const std::string good = ReadBytes(m_Archive);
    const fs::path damaged = m_Root / "Damaged.qvfs";
    // Damage may change the archive's bytes, the decoded table entry or both; the entry is written
    // back afterwards.
    struct CASE {
        const char* Name;
        std::function<void(std::string& archive, QVFS_ENTRY& entry)> Damage;
        std::vector<std::wstring> Messages;
    };
    // A zero first byte names a compression method other than deflate, so zlib reports a data
    // error, -3. Taking 100 from the uncompressed size makes the intact data too long for the
    // claim, and taking 20 from the stored size cuts off the end of the zlib stream.
    const CASE cases[] = {
        {"corrupt zlib header", [](std::string& a, QVFS_ENTRY& e) { a[e.Offset] = 0; a[e.Offset + 1] = 0; },
         {L"(zlib,-3) ", L"Zlib compression stream error."}},
        {"inflates past its size", [](std::string&, QVFS_ENTRY& e) { e.UncompressedSize -= 100; },
         {L"Compressed data inflates past the file's size."}},
        {"cut zlib stream", [](std::string&, QVFS_ENTRY& e) { e.StoredSize -= 20; },
         {L"Zlib decompression stream error: Unfinished data."}},
    };
    for (const CASE& damage : cases) {
        SCOPED_TRACE(damage.Name);
        std::string bytes = good;
        unsigned char* raw = EntryOf(bytes, L"Big.txt");
        QVFS_ENTRY entry = QVFS_ENTRY::FromBytes(raw);
        damage.Damage(bytes, entry);
        // raw still points into bytes, because the damage overwrites characters but does not
        // resize the string.
        entry.ToBytes(raw);
        WriteBytes(damaged, bytes);
        // Opening must succeed: these entries pass the checks on the table, and the damage is
        // found when the data is inflated.
        VFS_File vfs(damaged.wstring());
        ExpectEveryReadFails(vfs, L"Big.txt", damage.Messages);
        // Nothing is cached: the other files still read.
        std::string text;
        vfs.ReadAll(L"Titleset1\\Sub\\Level01.map", text);
        EXPECT_EQ(text, m_Files[6].Bytes);
    }
}

// The largest resident size the process has had, in bytes.
std::uint64_t PeakResidentBytes()
{
    // Linux gives ru_maxrss in kilobytes. It is a peak that does not fall when memory is released,
    // so a difference of two calls shows growth beyond the earlier peak.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
}

TEST_F(VfsSample, EntryClaimingMoreThanItInflatesToTakesOnlyTheMemoryOfItsData)
{
    // Random nibbles compress to about half, so the entry is stored compressed.
    std::string grain(512 * 1024, '\0');
    // The fixed seed gives the same bytes in each run.
    std::mt19937 random(7);
    for (char& ch : grain)
        ch = static_cast<char>(random() & 0x0F);
    const fs::path folder = m_Root / "Grain";
    WriteBytes(folder / "Grain.bin", grain);
    const fs::path archive = m_Root / "Grain.qvfs";
    qvfspack::PackFolder(folder, archive);

    std::string bytes = ReadBytes(archive);
    unsigned char* raw = EntryOf(bytes, L"Grain.bin");
    QVFS_ENTRY entry = QVFS_ENTRY::FromBytes(raw);
    // Without compression the claim made below would not be about inflating at all.
    ASSERT_TRUE(entry.IsCompressed());
    // Near the most a deflate stream can expand to: several hundred megabytes.
    entry.UncompressedSize = entry.StoredSize * 1000;
    // About 256 KiB stored times 1000 claims some 260 million bytes, which still fits the 32-bit
    // field.
    entry.ToBytes(raw);
    WriteBytes(archive, bytes);

    VFS_File vfs(archive.wstring());
    // Taken after the archive is open and the test's own buffers are filled, so that these do not
    // count as growth.
    const std::uint64_t before = PeakResidentBytes();
    const std::wstring claim = std::to_wstring(entry.UncompressedSize);
    EXPECT_EQ(ErrorMessages([&] { VFS_ReadWholeBinaryFile(&vfs, L"Grain.bin"); }),
              std::vector<std::wstring>{L"Cannot read " + claim + L" bytes from file: Grain.bin"});
    EXPECT_EQ(ErrorMessages([&] { VFS_ReadWholeFile(&vfs, L"Grain.bin"); }),
              std::vector<std::wstring>{L"Error while reading from file: Grain.bin"});
    // Memory filled to the claimed size would raise the peak by far more than these 64 MiB, and
    // since the peak does not fall, even a buffer already freed would show.
    EXPECT_LT(PeakResidentBytes() - before, std::uint64_t{64} << 20);

    // Told the truth, the same entry reads whole.
    entry.UncompressedSize = static_cast<std::uint32_t>(grain.size());
    entry.ToBytes(raw);
    WriteBytes(archive, bytes);
    // A new VFS_File is needed, as the one above was opened with the false size in its table.
    VFS_File honest(archive.wstring());
    const std::vector<unsigned char> read = VFS_ReadWholeBinaryFile(&honest, L"Grain.bin");
    EXPECT_EQ(std::string(read.begin(), read.end()), grain);
}

// How often a file is opened while the call runs, as the kernel reports it.
template <class F>
int OpensOf(const fs::path& file, F call)
{
    // Non-blocking, so that the read loop below ends with an error return when the queue is empty
    // instead of waiting for further events.
    const int watcher = inotify_init1(IN_NONBLOCK);
    EXPECT_GE(watcher, 0);
    // The watch must be in place before the call, since events from before it are not reported.
    EXPECT_GE(inotify_add_watch(watcher, file.c_str(), IN_OPEN), 0);
    call();
    int opens = 0;
    // The bytes are read as inotify_event structures, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = read(watcher, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            opens += (event->mask & IN_OPEN) != 0 ? 1 : 0;
            // Events vary in length: a fixed part, then len bytes of name. One read can return
            // several of them back to back.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    close(watcher);
    return opens;
}

TEST_F(VfsSample, TheFolderOpensAFileOnceToReadIt)
{
    VFS_Dir vfs(FolderPath());
    const fs::path file = m_Folder / "Binary.bin";
    // The size is asked for before any watch exists, so this query stays out of the results.
    const std::uint32_t size = static_cast<std::uint32_t>(fs::file_size(file));
    std::string buffer(size, '\0');
    EXPECT_EQ(OpensOf(file, [&] { VFS_GetFileSize(&vfs, L"Binary.bin"); }), 0) << "the size is the entry's";
    EXPECT_EQ(OpensOf(file, [&] { VFS_ReadFile(&vfs, L"Binary.bin", buffer.data(), size); }), 1);
    EXPECT_EQ(OpensOf(file, [&] { VFS_ReadWholeBinaryFile(&vfs, L"Binary.bin"); }), 1);
    EXPECT_EQ(OpensOf(file, [&] { VFS_ReadWholeBinaryFile(&vfs, file.wstring()); }), 1) << "an absolute name";
    const fs::path text = m_Folder / "Text" / "Plain.txt";
    EXPECT_EQ(OpensOf(text, [&] { VFS_ReadWholeFile(&vfs, L"Text\\Plain.txt"); }), 1);
}

TEST_F(VfsSample, EmptyArchiveHoldsNoFile)
{
    const fs::path empty = m_Root / "Empty";
    fs::create_directories(empty);
    const fs::path archive = m_Root / "Empty.qvfs";
    qvfspack::PackFolder(empty, archive);
    // Eight bytes of magic and a zero count make the whole archive of 12 bytes. The length is
    // given because the string would otherwise end at the first zero byte.
    EXPECT_EQ(ReadBytes(archive), std::string("ZKQVFS10\0\0\0\0", 12));
    VFS_File vfs(archive.wstring());
    EXPECT_FALSE(vfs.Exists(L"Readme.txt"));
    // The empty name is simply not found, without an error.
    EXPECT_FALSE(vfs.Exists(L""));
    char byte;
    EXPECT_EQ(ErrorMessages([&] { vfs.Read(L"Readme.txt", &byte, 1); }),
              (std::vector<std::wstring>{L"File not found.", L"Cannot read file: Readme.txt"}));
    EXPECT_EQ(ErrorMessages([&] { vfs.OpenStream(L"Readme.txt"); }),
              (std::vector<std::wstring>{L"File not found.", L"Cannot open stream in VFS: Readme.txt"}));
}

TEST_F(VfsSample, FolderRefusesAbsoluteNames)
{
    VFS_Dir vfs(FolderPath());
    // The name leads to a file that exists inside the folder, so the refusal is for the form of
    // the name and not for a missing file.
    const std::wstring name = (m_Folder / "Readme.txt").wstring();
    const std::vector<std::wstring> refused{L"File name is absolute path: " + name};
    std::string text;
    common::VectorStream copy;
    char byte;
    const std::function<void()> operations[] = {
        [&] { vfs.Exists(name); },
        [&] { vfs.GetSize(name, nullptr); },
        [&] { vfs.Read(name, &byte, 1); },
        [&] { vfs.CopyTo(name, copy); },
        [&] { vfs.ReadAll(name, text); },
        [&] { vfs.OpenStream(name); },
        [&] { vfs.OpenSeekableStream(name); },
    };
    for (const auto& operation : operations)
        EXPECT_EQ(ErrorMessages(operation), refused);
    // A leading backslash alone makes a name absolute, even without a drive or a Linux root.
    EXPECT_EQ(ErrorMessages([&] { vfs.Exists(L"\\Readme.txt"); }),
              std::vector<std::wstring>{L"File name is absolute path: \\Readme.txt"});
}

TEST_F(VfsSample, FolderErrorsNameTheFile)
{
    VFS_Dir vfs(FolderPath());
    std::string text;
    common::VectorStream copy;
    char byte;
    const std::wstring path = common::CombinePath(FolderPath(), L"Missing.txt");
    // Context is the line that the operation itself adds last; it is empty for OpenStream, which
    // adds none.
    const struct {
        std::function<void()> Operation;
        std::wstring Context;
    } cases[] = {
        {[&] { vfs.Read(L"Missing.txt", &byte, 1); }, L"Cannot read file to memory buffer: Missing.txt"},
        {[&] { vfs.CopyTo(L"Missing.txt", copy); }, L"Cannot read file to stream: Missing.txt"},
        {[&] { vfs.ReadAll(L"Missing.txt", text); }, L"Cannot read file to string: Missing.txt"},
        {[&] { vfs.OpenStream(L"Missing.txt"); }, L""},
    };
    for (const auto& c : cases) {
        std::vector<std::wstring> messages = ErrorMessages(c.Operation);
        if (!c.Context.empty()) {
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(messages.back(), c.Context);
            // With the operation's own line taken off, the last one left must name the full path.
            // Lines before it are not compared.
            messages.pop_back();
        }
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), L"Cannot open file: " + path);
    }
    EXPECT_EQ(ErrorMessages([&] { VFS_Dir missing((m_Root / "Nope").wstring()); }),
              std::vector<std::wstring>{L"Cannot open file system directory: " + (m_Root / "Nope").wstring()});
    // The path exists but is a file, which fails with the same message as a missing folder.
    EXPECT_EQ(ErrorMessages([&] { VFS_Dir file(ArchivePath()); }),
              std::vector<std::wstring>{L"Cannot open file system directory: " + ArchivePath()});
}

// Collects what the logger writes.
class CapturedLog : public common::ILog {
public:
    void Write(std::uint32_t level, const std::wstring&, const std::wstring&, const std::wstring& text) override
    {
        // The level is put in front as a decimal number, so one string comparison covers level and
        // text; the other two arguments are dropped.
        Lines.push_back(std::to_wstring(level) + L" " + text);
    }
    std::vector<std::wstring> Lines;
};

TEST_F(VfsSample, OpenVfsChoosesTheVariantByThePath)
{
    CapturedLog log;
    common::InitLog();
    // The logger is given a pointer to a local object, so it is closed and deleted below while log
    // still exists. Resetting g_Log to null also gives the last call of this test its state
    // without a logger.
    g_Log->AddLog(&log);
    const std::unique_ptr<VFS> folder(OpenVFS(FolderPath()));
    const std::unique_ptr<VFS> archive(OpenVFS(ArchivePath()));
    g_Log->Close();
    delete g_Log;
    g_Log = nullptr;

    EXPECT_NE(dynamic_cast<VFS_Dir*>(folder.get()), nullptr);
    EXPECT_NE(dynamic_cast<VFS_File*>(archive.get()), nullptr);
    EXPECT_EQ(log.Lines, (std::vector<std::wstring>{L"61440 Opening VFS as directory: " + FolderPath(),
                                                    L"61440 Opening VFS as QVFS file: " + ArchivePath()}));
    const std::wstring missing = (m_Root / "Nope").wstring();
    // The call throws before there is anything to delete; the delete matters just if it should
    // return an object after all.
    EXPECT_EQ(ErrorMessages([&] { delete OpenVFS(missing); }),
              std::vector<std::wstring>{L"Cannot open file system: " + missing});
    // Without a logger nothing is logged and nothing fails.
    delete OpenVFS(FolderPath());
}

// Counts the streams given back to it.
class CountingVfs : public VFS_Dir {
public:
    using VFS_Dir::VFS_Dir;
    // Counts the call and then leaves the closing to the base class, so the stream is still
    // released.
    void CloseStream(common::Stream* stream) override
    {
        ++Closed;
        VFS_Dir::CloseStream(stream);
    }
    int Closed = 0;
};

TEST_F(VfsSample, CloseStreamGivesRecordedStreamsBack)
{
    CountingVfs vfs(FolderPath());
    common::Stream* recorded = vfs.OpenSeekableStream(L"Readme.txt");
    // Recording ties the stream to this VFS: VFS_CloseStream hands it back through CloseStream,
    // whereas the unrecorded stream is closed without the count moving.
    vfs.RecordStream(recorded);
    common::Stream* unrecorded = vfs.OpenStream(L"Readme.txt");
    VFS_CloseStream(&vfs, unrecorded);
    EXPECT_EQ(vfs.Closed, 0);
    VFS_CloseStream(&vfs, recorded);
    EXPECT_EQ(vfs.Closed, 1);
    // A null stream is accepted and does not reach CloseStream.
    VFS_CloseStream(&vfs, nullptr);
    EXPECT_EQ(vfs.Closed, 1);
}

} // namespace
