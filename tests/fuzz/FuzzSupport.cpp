/*
 * Turns fuzz input into text or scratch files and puts a virtual file system over those files.
 * ScratchFolder makes its folder on the first call, and the other file helpers build on it, so
 * what WriteScratchFile writes lies in the folder that UseScratchVfs opens. A failed write aborts,
 * so it cannot pass for a reader's answer.
 */
#include "tests/fuzz/FuzzSupport.hpp"

#include <cstdlib>
#include <fstream>

#include <unistd.h>

#include "Common/MemoryStream.hpp"
#include "Common/UnicodeFile.hpp"
#include "game/vfs/VFS_Dir.hpp"
#include "game/vfs/VfsOperations.hpp"

namespace fuzz {

std::wstring DecodeText(const std::uint8_t* data, std::size_t size)
{
    // The stream only reads; it takes the bytes as they are.
    common::MemoryStream stream(static_cast<std::uint32_t>(size), const_cast<std::uint8_t*>(data));
    std::wstring text;
    common::LoadUnicodeStream(stream, text);
    return text;
}

const std::filesystem::path& ScratchFolder()
{
    static const std::filesystem::path folder = [] {
        const char* root = std::getenv("TIDEWICK_TEST_TMP");
        const std::filesystem::path base = root != nullptr ? root : std::filesystem::temp_directory_path();
        // The process id keeps runs side by side apart; what an earlier process with the same id
        // left is removed.
        std::filesystem::path made = base / ("tidewick-fuzz-" + std::to_string(getpid()));
        std::filesystem::remove_all(made);
        std::filesystem::create_directories(made);
        return made;
    }();
    return folder;
}

std::wstring WriteScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path path = ScratchFolder() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    // Checked after close, since buffered bytes may fail only when flushed.
    if (!out)
        std::abort();
    return path.wstring();
}

void UseScratchVfs()
{
    if (g_Vfs == nullptr)
        g_Vfs = new VFS_Dir(ScratchFolder().wstring());
}

} // namespace fuzz
