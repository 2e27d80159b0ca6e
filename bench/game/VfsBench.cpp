// Reading the whole game data through the archive against reading the same
// files loose from a folder. The data is 64 MB of mixed files: text that zlib
// compresses, random bytes that stay stored, and stored sounds.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "game/vfs/VFS_Dir.hpp"
#include "game/vfs/VFS_File.hpp"
#include "game/vfs/VfsOperations.hpp"
#include "tools/qvfs-pack/QvfsPacker.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t FILE_COUNT = 128;
constexpr std::size_t FILE_SIZE = 512 * 1024;
constexpr int ALL = 0;
constexpr int STORED = 1;

// Words drawn at random: text that compresses about as well as the game's.
std::string MakeText(std::mt19937& random)
{
    static const char* const words[] = {"tide", "wick", "enemy", "point", "shield", "speed", "level", "grid",
                                        "bubble", "coral", "sand", "fog", "caustic", "hero", "item", "teleport"};
    std::string text;
    while (text.size() < FILE_SIZE) {
        text += words[random() % std::size(words)];
        text += random() % 8 == 0 ? "\r\n" : " ";
    }
    text.resize(FILE_SIZE);
    return text;
}

std::string MakeNoise(std::mt19937& random)
{
    std::string bytes(FILE_SIZE, '\0');
    for (char& ch : bytes)
        ch = static_cast<char>(random() & 0xFF);
    return bytes;
}

// The sample data, made once and removed at exit.
class BenchData {
public:
    BenchData() : m_Root(fs::temp_directory_path() / ("tidewick-vfsbench-" + std::to_string(getpid())))
    {
        std::mt19937 random(2);
        const fs::path folder = m_Root / "GameData";
        for (std::size_t i = 0; i < FILE_COUNT; ++i) {
            const std::string level = "Titleset" + std::to_string(i % 4 + 1);
            std::string name;
            std::string bytes;
            switch (i % 4) {
            case 0:
            case 1:
                name = "Level" + std::to_string(i) + ".txt";
                bytes = MakeText(random);
                break;
            case 2:
                name = "Texture" + std::to_string(i) + ".dds";
                bytes = MakeNoise(random);
                break;
            default:
                name = "Sound" + std::to_string(i) + ".wav";
                bytes = MakeNoise(random);
                break;
            }
            fs::create_directories(folder / level);
            std::ofstream(folder / level / name, std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            const std::wstring entry =
                std::wstring(level.begin(), level.end()) + L"\\" + std::wstring(name.begin(), name.end());
            m_Names[ALL].push_back(entry);
            if (i % 4 >= 2)
                m_Names[STORED].push_back(entry);
        }
        m_Folder = folder.wstring();
        m_Archive = (m_Root / "GameData.qvfs").wstring();
        qvfspack::PackFolder(folder, m_Root / "GameData.qvfs");
    }

    ~BenchData() { fs::remove_all(m_Root); }

    static BenchData& Get()
    {
        static BenchData data;
        return data;
    }

    // ALL, or only the STORED files, which the archive reads without inflating.
    const std::vector<std::wstring>& Names(int which) const { return m_Names[which]; }
    const std::wstring& Folder() const { return m_Folder; }
    const std::wstring& Archive() const { return m_Archive; }

private:
    fs::path m_Root;
    std::wstring m_Folder;
    std::wstring m_Archive;
    std::vector<std::wstring> m_Names[2];
};

// Reads the files the way the resource readers do: size, then a buffer of it.
// The argument chooses ALL files or only the STORED ones.
void ReadFiles(benchmark::State& state, VFS& vfs)
{
    const std::vector<std::wstring>& names = BenchData::Get().Names(static_cast<int>(state.range(0)));
    std::vector<unsigned char> buffer;
    for (auto _ : state) {
        for (const std::wstring& name : names) {
            buffer.resize(VFS_GetFileSize(&vfs, name));
            VFS_ReadFile(&vfs, name, buffer.data(), static_cast<std::uint32_t>(buffer.size()));
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * names.size() * FILE_SIZE));
}

void BM_ReadArchive(benchmark::State& state)
{
    VFS_File vfs(BenchData::Get().Archive());
    ReadFiles(state, vfs);
}

void BM_ReadFolder(benchmark::State& state)
{
    VFS_Dir vfs(BenchData::Get().Folder());
    ReadFiles(state, vfs);
}

BENCHMARK(BM_ReadArchive)->Arg(ALL)->Arg(STORED)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFolder)->Arg(ALL)->Arg(STORED)->Unit(benchmark::kMillisecond);

} // namespace
