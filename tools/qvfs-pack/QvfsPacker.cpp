/*
 * Turns a folder tree into one archive whose table is ordered by a digest of each entry's name.
 * PackFolder drives the steps in a fixed order: CollectFiles lists the files, HashName sets the
 * digests, a table of pointers is sorted by them, and WriteArchive stores the data while it fills
 * in the rest of each entry. The list owns the entries and stays in name order; the table only
 * points into it, so the list must not grow or be reordered once the table exists. Output goes to
 * a temporary file that takes the archive's name only after it is flushed, synced and closed.
 */
#include "tools/qvfs-pack/QvfsPacker.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <windows.h>
#include <zlib.h>

#include "Common/Error.hpp"
#include "Common/MD5.hpp"
#include "Common/Strings.hpp"
#include "Common/ZlibError.hpp"
#include "game/vfs/QVFS_ENTRY.hpp"

namespace fs = std::filesystem;

namespace qvfspack {

namespace {

const std::wstring FILE_NAME = L"QvfsPack";

// Offsets and sizes are 32-bit, so the archive must stay below 4 GB.
constexpr std::uint64_t MAX_ARCHIVE_SIZE = 0xFFFFFFFFu;

// One file to pack. Path opens it on disk and Name identifies it in the archive. Entry is filled
// in two stages: the digest by HashName, then offset, flags and sizes by WriteArchive.
struct SOURCE_FILE {
    fs::path Path;
    std::wstring Name;
    QVFS_ENTRY Entry;
};

// Decodes UTF-8; every invalid sequence becomes U+FFFD and makes the result false.
bool DecodeUtf8(const std::string& bytes, std::wstring& out)
{
    out.clear();
    bool valid = true;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::uint32_t code = 0;
        // The smallest code point that needs a sequence of this length. It rejects overlong forms:
        // C0 AF decodes to 0x2F, which is below 0x80 and so invalid.
        std::uint32_t least = 0;
        std::size_t length = 0;
        if (lead < 0x80) {
            code = lead;
            length = 1;
        } else if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1Fu;
            length = 2;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0Fu;
            length = 3;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07u;
            length = 4;
            least = 0x10000;
        }
        // A length of 0 means the byte cannot start a sequence. The bounds test must come first,
        // as it keeps the loop below from reading past the end of a truncated sequence.
        bool ok = length != 0 && i + length <= bytes.size();
        for (std::size_t k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            ok = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3Fu);
        }
        // Surrogates and values above 0x10FFFF are not characters even when the bit pattern is
        // well formed.
        ok = ok && code >= least && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (!ok) {
            out.push_back(static_cast<wchar_t>(0xFFFD));
            valid = false;
            // Only one byte is skipped, so a good character after a broken lead survives: E2 41
            // gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        // One wchar_t takes the whole code point, with no surrogate pairs, which relies on a
        // 32-bit wchar_t.
        out.push_back(static_cast<wchar_t>(code));
        i += length;
    }
    return valid;
}

// Reads errno at the moment of the call, so it belongs right after the failing call. Bytes that
// are not UTF-8 show as U+FFFD instead of causing a second error.
std::wstring ErrnoText()
{
    std::wstring text;
    DecodeUtf8(std::strerror(errno), text);
    return text;
}

// The line is a parameter because __LINE__ in here would name this function and not the place that
// failed.
[[noreturn]] void Fail(const std::wstring& message, int line)
{
    throw common::Error(message, FILE_NAME, line);
}

// Walks the folder in name order (bytes of the names), so the same folder always
// gives the same list. Only real folders are entered; a link to a folder would
// let the walk run in circles.
void CollectFiles(const fs::path& folder, const std::wstring& prefix, std::vector<SOURCE_FILE>& files)
{
    std::vector<fs::path> children;
    std::error_code ec;
    // The error_code overloads do not throw; a failed step ends the loop and is reported below, so
    // a folder that can be read only in part never yields a short list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        children.push_back(it->path());
    if (ec)
        Fail(L"Cannot list folder: " + PathText(folder), __LINE__);
    // Directory iteration has no defined order. Sorting happens per folder, not on whole entry
    // names: folder "a" comes before "a.txt", so a\z is listed ahead of a.txt although a plain
    // comparison of the two names would put it after.
    std::sort(children.begin(), children.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().native() < b.filename().native(); });

    for (const fs::path& child : children) {
        std::wstring component;
        if (!DecodeUtf8(child.filename().native(), component))
            Fail(L"File name is not UTF-8: " + PathText(child), __LINE__);
        // The backslash separates folders in entry names.
        if (component.find(L'\\') != std::wstring::npos)
            Fail(L"File name holds a backslash: " + PathText(child), __LINE__);
        const std::wstring name = prefix.empty() ? component : prefix + L'\\' + component;

        // symlink_status looks at the link itself, so a link to a folder does not count as a
        // folder here. The status call further down follows links: a link to a regular file is
        // packed with its target's contents, while a link to a folder or to nothing fails.
        const fs::file_status linkStatus = fs::symlink_status(child, ec);
        if (ec)
            Fail(L"Cannot read file status: " + PathText(child), __LINE__);
        if (fs::is_directory(linkStatus)) {
            // Only files are added to the list, so an empty folder leaves no trace in the archive.
            CollectFiles(child, name, files);
            continue;
        }
        const fs::file_status status = fs::status(child, ec);
        if (ec || !fs::is_regular_file(status))
            Fail(L"Not a regular file or folder: " + PathText(child), __LINE__);
        files.push_back(SOURCE_FILE{child, name, QVFS_ENTRY{}});
    }
}

// The reader hashes the name converted to the ANSI code page; a name that does
// not survive the conversion could not be found, or would share its digest.
void HashName(SOURCE_FILE& file)
{
    std::string ansi;
    std::wstring back;
    // The tests run left to right, so a digest is computed only for a name that came back from the
    // conversion unchanged.
    if (!common::WideToAnsi(file.Name, ansi, CP_ACP) || !common::AnsiToWide(ansi, back) || back != file.Name ||
        !common::MD5OfString(file.Name, file.Entry.Digest))
        Fail(L"File name cannot be written in Windows-1252: " + file.Name, __LINE__);
}

std::vector<unsigned char> ReadFileBytes(const SOURCE_FILE& file)
{
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file.Path, ec);
    if (ec)
        Fail(L"Cannot get size of file: " + PathText(file.Path), __LINE__);
    // The entry's size fields have 32 bits; checking here also avoids allocating a buffer for a
    // file that cannot be stored.
    if (size > 0xFFFFFFFFu)
        Fail(L"File is larger than 4 GB: " + PathText(file.Path), __LINE__);
    std::ifstream in(file.Path, std::ios::binary);
    if (!in)
        Fail(L"Cannot open file: " + PathText(file.Path), __LINE__);
    std::vector<unsigned char> data(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // The buffer was sized beforehand. A short count shows that the file shrank, a byte still left
    // to read that it grew. An empty file passes with a count of 0.
    if (static_cast<std::uintmax_t>(in.gcount()) != size || in.peek() != std::ifstream::traits_type::eof())
        Fail(L"File changed while it was read: " + PathText(file.Path), __LINE__);
    return data;
}

void WriteBytes(std::FILE* out, const void* data, std::size_t bytes, const fs::path& path)
{
    // An empty file has no bytes, and the data pointer of its empty vector may be null, so fwrite
    // is not called.
    if (bytes != 0 && std::fwrite(data, 1, bytes, out) != bytes)
        Fail(L"Cannot write to file: " + PathText(path) + L" (" + ErrnoText() + L")", __LINE__);
}

// Header and a zeroed table first, then the data of every file in name order,
// then the table sorted by digest in its place.
void WriteArchive(std::FILE* out, const fs::path& path, std::vector<SOURCE_FILE>& files,
                  const std::vector<SOURCE_FILE*>& table)
{
    // Writing the full-size header now reserves its place, so the first file's data starts right
    // behind the table. The buffer is kept and filled in at the end, when the offsets are known.
    std::vector<unsigned char> header(QVFS_HEADER_SIZE + QVFS_ENTRY_SIZE * table.size(), 0);
    std::copy(std::begin(QVFS_MAGIC), std::end(QVFS_MAGIC), header.begin());
    QVFS_ENTRY::StoreU32(header.data() + 8, static_cast<std::uint32_t>(table.size()));
    WriteBytes(out, header.data(), header.size(), path);

    std::uint64_t offset = header.size();
    for (SOURCE_FILE& file : files) {
        const std::vector<unsigned char> data = ReadFileBytes(file);
        std::vector<unsigned char> packed;
        // Leaving packed empty means the file is stored as it is.
        if (!data.empty() && !IsSoundFile(file.Name)) {
            // compressBound gives the worst case, so compress2 cannot run out of room. packedSize
            // holds the capacity going in and the real length coming out, hence the second resize.
            uLongf packedSize = compressBound(static_cast<uLong>(data.size()));
            packed.resize(packedSize);
            const int result = compress2(packed.data(), &packedSize, data.data(), static_cast<uLong>(data.size()),
                                         Z_BEST_COMPRESSION);
            if (result != Z_OK)
                throw common::ZlibError(result, L"Cannot compress file: " + file.Name, FILE_NAME, __LINE__);
            packed.resize(packedSize);
        }
        // Compression must win by at least a byte: 100 bytes that pack to 100 are stored plain,
        // those that pack to 99 are stored packed.
        const bool compress = !packed.empty() && packed.size() < data.size();
        const std::vector<unsigned char>& stored = compress ? packed : data;
        // The sum is made in 64 bits and checked before anything is narrowed to 32 bits or
        // written.
        if (offset + stored.size() > MAX_ARCHIVE_SIZE)
            Fail(L"Archive would be larger than 4 GB at file: " + file.Name, __LINE__);
        file.Entry.Offset = static_cast<std::uint32_t>(offset);
        file.Entry.Flags = compress ? QVFS_FLAG_COMPRESSED : 0;
        file.Entry.UncompressedSize = static_cast<std::uint32_t>(data.size());
        file.Entry.StoredSize = static_cast<std::uint32_t>(stored.size());
        WriteBytes(out, stored.data(), stored.size(), path);
        offset += stored.size();
    }

    // The table points at the entries just completed in files, so this puts them in digest order
    // while their offsets lead to data lying in name order.
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i]->Entry.ToBytes(header.data() + QVFS_HEADER_SIZE + QVFS_ENTRY_SIZE * i);
    if (std::fseek(out, 0, SEEK_SET) != 0)
        Fail(L"Cannot seek in file: " + PathText(path) + L" (" + ErrnoText() + L")", __LINE__);
    // The same buffer, with the same length as the first write, covers the header and zeroed table
    // exactly and touches no file data.
    WriteBytes(out, header.data(), header.size(), path);
}

} // namespace

// The result of DecodeUtf8 is ignored on purpose: CollectFiles needs this text to report the very
// names that are not UTF-8.
std::wstring PathText(const fs::path& path)
{
    std::wstring text;
    DecodeUtf8(path.native(), text);
    return text;
}

// The extension is lowered first, so "HIT.WAV" counts as well.
bool IsSoundFile(const std::wstring& name)
{
    std::wstring extension = common::GetExtension(name);
    common::ToLower(extension);
    return extension == L".wav" || extension == L".wave" || extension == L".ogg";
}

void PackFolder(const fs::path& folder, const fs::path& archive)
{
    std::error_code ec;
    // With the error_code overload a missing folder, a plain file and a failed query all give
    // false, and so the same message.
    if (!fs::is_directory(folder, ec))
        Fail(L"Folder not found: " + PathText(folder), __LINE__);

    std::vector<SOURCE_FILE> files;
    CollectFiles(folder, std::wstring(), files);
    // The first test keeps the count within its 32-bit field; the second makes sure that the
    // header and table alone fit, even if the files are all empty.
    if (files.size() > 0xFFFFFFFFu || QVFS_HEADER_SIZE + QVFS_ENTRY_SIZE * static_cast<std::uint64_t>(files.size()) >
                                          MAX_ARCHIVE_SIZE)
        Fail(L"Too many files for one archive.", __LINE__);
    for (SOURCE_FILE& file : files)
        HashName(file);

    // Sorting pointers leaves files in name order, which WriteArchive needs for the data.
    std::vector<SOURCE_FILE*> table;
    table.reserve(files.size());
    for (SOURCE_FILE& file : files)
        table.push_back(&file);
    std::sort(table.begin(), table.end(), [](const SOURCE_FILE* a, const SOURCE_FILE* b) {
        return common::DigestLess(a->Entry.Digest, b->Entry.Digest);
    });
    // The reader finds only the first of two equal digests.
    for (std::size_t i = 1; i < table.size(); ++i) {
        // After the sort equal digests are neighbours, so comparing each entry with the one before
        // finds every duplicate.
        if (table[i - 1]->Entry.Digest == table[i]->Entry.Digest)
            Fail(L"File names share one digest: " + table[i - 1]->Name + L" and " + table[i]->Name, __LINE__);
    }

    // The temporary file lies in the archive's own folder so that the rename stays on one file
    // system. mkstemp writes the chosen name over the X's, so tempName then holds the real path.
    std::string tempName = archive.native() + ".XXXXXX";
    const int fd = mkstemp(tempName.data());
    if (fd < 0)
        Fail(L"Cannot create file: " + PathText(tempName) + L" (" + ErrnoText() + L")", __LINE__);
    // mkstemp makes the file private; an archive gets the usual mode.
    const mode_t mask = umask(0);
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives the
    // archive mode 0644.
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    std::FILE* out = fdopen(fd, "wb");
    try {
        // When fdopen fails, the descriptor is still ours to close; once it succeeds, fclose
        // closes both. Failing inside the try lets the handler remove the temporary file.
        if (out == nullptr) {
            close(fd);
            Fail(L"Cannot open file: " + PathText(tempName) + L" (" + ErrnoText() + L")", __LINE__);
        }
        WriteArchive(out, tempName, files, table);
        // fflush must come before fsync, which sees only what has left the stdio buffer. Syncing
        // before the rename keeps a crash from leaving the archive's name on incomplete data.
        const bool flushed = std::fflush(out) == 0 && fsync(fileno(out)) == 0;
        const bool closed = std::fclose(out) == 0;
        // The stream is gone even if fclose failed; clearing the pointer keeps the handler from
        // closing it twice.
        out = nullptr;
        if (!flushed || !closed)
            Fail(L"Cannot write to file: " + PathText(tempName) + L" (" + ErrnoText() + L")", __LINE__);
        // rename replaces an existing archive in one step, so a reader opens either the old one or
        // the new one.
        if (std::rename(tempName.c_str(), archive.c_str()) != 0)
            Fail(L"Cannot rename " + PathText(tempName) + L" to " + PathText(archive) + L" (" + ErrnoText() + L")",
                 __LINE__);
    } catch (...) {
        if (out != nullptr)
            std::fclose(out);
        std::remove(tempName.c_str());
        // Rethrows the original exception, so a ZlibError keeps its type.
        throw;
    }
}

} // namespace qvfspack
