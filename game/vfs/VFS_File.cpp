/*
 * Loads the archive's table into memory once and answers lookups from it by digest. Load checks
 * every entry against the file's size, and FindEntry then searches the sorted table. Read, CopyTo
 * and ReadAll go through ReadEntry, which seeks the one shared archive handle and lends a
 * temporary chain of streams to a small reader function. OpenStream and OpenSeekableStream go
 * through OpenEntryStream instead, whose streams have handles of their own and so can stay open
 * while other entries are read.
 */
#include "game/vfs/VFS_File.hpp"

#include <algorithm>

#include "Common/Error.hpp"
#include "Common/FileStream.hpp"
#include "Common/Formatter.hpp"
#include "Common/LimitOverlayStream.hpp"
#include "Common/MD5.hpp"
#include "Common/Strings.hpp"
#include "Common/ZlibDecompressionStream.hpp"
#include "game/vfs/VFS_CompressedStream.hpp"
#include "game/vfs/VFS_SizeCheckStream.hpp"
#include "game/vfs/VFS_UncompressedStream.hpp"

namespace {

const wchar_t* const SOURCE = L"VFS";

// Deflate codes at most 258 bytes in 2 bits, so no zlib stream inflates to more
// than 1032 times its own size.
constexpr std::uint64_t MAX_INFLATE_RATIO = 1032;

// Compares an entry with a bare digest, in the argument order in which lower_bound calls it.
bool DigestBefore(const QVFS_ENTRY& entry, const common::MD5_DIGEST& key)
{
    return common::DigestLess(entry.Digest, key);
}

} // namespace

VFS_File::VFS_File(const std::wstring& path) : m_Path(path)
{
    try {
        Load();
    } catch (common::Error& error) {
        error.AddLine(L"Cannot open QVFS file: " + path, SOURCE, __LINE__);
        throw;
    }
}

// Defined here because unique_ptr needs the complete FileStream to delete it.
VFS_File::~VFS_File() = default;

void VFS_File::Load()
{
    m_Archive = std::make_unique<common::FileStream>(m_Path, common::FileStream::MODE_READ, false);
    unsigned char header[QVFS_HEADER_SIZE];
    // The magic is tested before the count is read, so a 10-byte file of another kind fails as an
    // invalid header, not as a short read.
    m_Archive->MustRead(header, sizeof QVFS_MAGIC);
    if (VFS_CompareMagic(header, sizeof QVFS_MAGIC) != 0)
        throw common::Error(L"Invalid file header.", SOURCE, __LINE__);
    m_Archive->MustRead(header + sizeof QVFS_MAGIC, 4);
    const std::uint32_t count = QVFS_ENTRY::LoadU32(header + sizeof QVFS_MAGIC);

    // Every number is tested against the file before it sizes a buffer or
    // places a read; a table longer than the file fails as its short read
    // would, before anything is allocated for it.
    const std::uint64_t fileSize = m_Archive->GetSize();
    // In 32 bits a count of 134217728 would give a table of 0 bytes and pass the test.
    const std::uint64_t tableBytes = static_cast<std::uint64_t>(QVFS_ENTRY_SIZE) * count;
    // The subtraction in the message cannot wrap: the 12 header bytes have been read by now.
    if (QVFS_HEADER_SIZE + tableBytes > fileSize)
        throw common::Error(
            (common::Formatter(L"Stream read error: #/# bytes read.") % std::to_wstring(fileSize - QVFS_HEADER_SIZE) %
             std::to_wstring(tableBytes))
                .str(),
            SOURCE, __LINE__);
    std::vector<unsigned char> table(static_cast<std::size_t>(QVFS_ENTRY_SIZE) * count);
    m_Archive->MustRead(table.data(), static_cast<std::uint32_t>(table.size()));
    m_Entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const QVFS_ENTRY entry = QVFS_ENTRY::FromBytes(table.data() + static_cast<std::size_t>(QVFS_ENTRY_SIZE) * i);
        if (static_cast<std::uint64_t>(entry.Offset) + entry.StoredSize > fileSize)
            throw common::Error(L"Entry data lies beyond the end of the file.", SOURCE, __LINE__);
        // Readers size their buffers by the uncompressed size: it may not claim
        // more than the stored data can give.
        const std::uint64_t limit =
            entry.IsCompressed() ? entry.StoredSize * MAX_INFLATE_RATIO : std::uint64_t{entry.StoredSize};
        // A compressed entry with 100 stored bytes may claim up to 103200 bytes, an uncompressed
        // one up to 100.
        if (entry.UncompressedSize > limit)
            throw common::Error(L"Invalid entry size.", SOURCE, __LINE__);
        m_Entries.push_back(entry);
    }
}

const QVFS_ENTRY* VFS_File::FindEntry(const std::wstring& name) const
{
    common::MD5_DIGEST key;
    if (!common::MD5OfString(name, key))
        return nullptr;
    // Relies on the table's order by digest. It gives the first entry not below the key, which may
    // belong to another name or be the end; hence the two tests after it.
    const auto found = std::lower_bound(m_Entries.begin(), m_Entries.end(), key, DigestBefore);
    if (found == m_Entries.end() || !(found->Digest == key))
        return nullptr;
    return &*found;
}

// The error leaves out the name because both callers add it in a line of their own.
const QVFS_ENTRY& VFS_File::MustFindEntry(const std::wstring& name) const
{
    const QVFS_ENTRY* entry = FindEntry(name);
    if (entry == nullptr)
        throw common::Error(L"File not found.", SOURCE, __LINE__);
    return *entry;
}

template <class Reader>
auto VFS_File::ReadEntry(const std::wstring& name, Reader reader)
{
    try {
        const QVFS_ENTRY& entry = MustFindEntry(name);
        // Earlier reads leave the shared handle anywhere, so each one starts with a seek. Two
        // reads must not overlap, as both would move the same position.
        m_Archive->SetPos(entry.Offset);
        common::LimitOverlayStream stored(m_Archive.get(), 0, entry.StoredSize);
        if (!entry.IsCompressed())
            return reader(stored, entry);
        common::ZlibDecompressionStream inflater(&stored);
        VFS_SizeCheckStream inflated(&inflater, entry.UncompressedSize);
        return reader(inflated, entry);
    } catch (common::Error& error) {
        error.AddLine(L"Cannot read file: " + name, SOURCE, __LINE__);
        throw;
    }
}

common::SeekableStream* VFS_File::OpenEntryStream(const std::wstring& name, bool seekable)
{
    try {
        const QVFS_ENTRY& entry = MustFindEntry(name);
        if (!entry.IsCompressed())
            return new VFS_UncompressedStream(m_Path, entry.Offset, entry.StoredSize);
        // VFS_CompressedStream also derives from SeekableStream, so its type would not stop a
        // caller from seeking; the refusal has to happen here.
        if (seekable)
            throw common::Error(L"Cannot open compressed file as seekable stream.", SOURCE, __LINE__);
        return new VFS_CompressedStream(m_Path, entry.Offset, entry.UncompressedSize, entry.StoredSize);
    } catch (common::Error& error) {
        error.AddLine(L"Cannot open stream in VFS: " + name, SOURCE, __LINE__);
        throw;
    }
}

bool VFS_File::Exists(const std::wstring& name)
{
    return FindEntry(name) != nullptr;
}

bool VFS_File::GetSize(const std::wstring& name, std::uint32_t* size)
{
    const QVFS_ENTRY* entry = FindEntry(name);
    if (entry == nullptr)
        return false;
    if (size != nullptr)
        *size = entry->UncompressedSize;
    return true;
}

std::uint32_t VFS_File::Read(const std::wstring& name, void* data, std::uint32_t bytes)
{
    // A read that ends short of the uncompressed size does not trigger the size check: 100 bytes
    // of a 300-byte entry leave 200 still due.
    return ReadEntry(name, [&](common::Stream& stream, const QVFS_ENTRY&) { return ReadUpTo(stream, data, bytes); });
}

std::uint32_t VFS_File::CopyTo(const std::wstring& name, common::Stream& destination)
{
    return ReadEntry(name, [&](common::Stream& stream, const QVFS_ENTRY& entry) {
        common::CopyStream(destination, stream);
        return entry.UncompressedSize;
    });
}

void VFS_File::ReadAll(const std::wstring& name, std::string& out)
{
    out = ReadEntry(name, [](common::Stream& stream, const QVFS_ENTRY&) { return stream.ReadAll(); });
}

common::Stream* VFS_File::OpenStream(const std::wstring& name)
{
    return OpenEntryStream(name, false);
}

common::SeekableStream* VFS_File::OpenSeekableStream(const std::wstring& name)
{
    return OpenEntryStream(name, true);
}

void VFS_File::CloseStream(common::Stream* stream)
{
    delete stream;
}
