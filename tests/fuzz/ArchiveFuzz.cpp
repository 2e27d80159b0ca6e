// The game-data archive: opened from a file, then every entry of the seed
// archives read whole in each way the game reads one, and through both kinds
// of stream, the plain one in pieces and the seekable one with seeks.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common/SeekableStream.hpp"
#include "Common/Stream.hpp"
#include "game/vfs/VFS_File.hpp"
#include "game/vfs/VfsOperations.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {

// The entries of the seed archives: a text, a data file in a folder and a
// sound, which the packer never compresses.
const wchar_t* const NAMES[] = {L"Constants.cfg", L"Titleset1\\Titleset.dat", L"Sounds\\Click.wav", L"Missing.dat"};

class NullSink : public common::Stream {
public:
    void Write(const void*, std::uint32_t) override {}
};

void ReadInPieces(common::Stream& stream)
{
    unsigned char piece[97];
    while (stream.Read(piece, sizeof piece) == sizeof piece) {
    }
    stream.End();
}

void ReadEntry(VFS& vfs, const std::wstring& name)
{
    if (!vfs.Exists(name))
        return;
    std::uint32_t size = 0;
    vfs.GetSize(name, &size);
    fuzz::Read([&] {
        std::vector<unsigned char> bytes(size);
        vfs.Read(name, bytes.data(), size);
    });
    fuzz::Read([&] {
        NullSink sink;
        vfs.CopyTo(name, sink);
    });
    fuzz::Read([&] {
        std::string all;
        vfs.ReadAll(name, all);
    });
    fuzz::Read([&] { VFS_ReadWholeBinaryFile(&vfs, name); });
    fuzz::Read([&] { VFS_ReadWholeFile(&vfs, name); });
    fuzz::Read([&] {
        common::Stream* stream = vfs.OpenStream(name);
        vfs.RecordStream(stream);
        fuzz::Read([&] { ReadInPieces(*stream); });
        VFS_CloseStream(&vfs, stream);
    });
    fuzz::Read([&] {
        std::unique_ptr<common::SeekableStream> stream(vfs.OpenSeekableStream(name));
        fuzz::Read([&] {
            const std::uint32_t length = stream->GetSize();
            stream->SetPos(length / 2);
            ReadInPieces(*stream);
            stream->SetPosFromEnd(-static_cast<std::int32_t>(length / 3));
            stream->Rewind();
            ReadInPieces(*stream);
        });
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::wstring path = fuzz::WriteScratchFile("GameData.qvfs", data, size);
    fuzz::Read([&] {
        VFS_File vfs(path);
        for (const wchar_t* name : NAMES)
            ReadEntry(vfs, name);
    });
    return 0;
}
