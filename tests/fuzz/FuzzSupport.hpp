// What the fuzz targets share: the input read the way the game reads its
// files, a scratch folder for the readers that take a path or go through
// g_Vfs, and the headless device of the readers that make Direct3D objects.
// A target reads one input and gives 0; a common::Error is a reader's proper
// answer to bad data, anything else (a crash, a sanitizer report, another
// exception, a hang) is a fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "Common/Error.hpp"

namespace fuzz {

// The bytes as a UTF-16LE text file, as the game decodes its data files.
std::wstring DecodeText(const std::uint8_t* data, std::size_t size);

// One folder of this process, below TIDEWICK_TEST_TMP when it is set, emptied
// on first use.
const std::filesystem::path& ScratchFolder();

// The bytes as the scratch folder's file of that name; gives its path.
std::wstring WriteScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size);

// g_Vfs over the scratch folder, made on the first call.
void UseScratchVfs();

// Calls the reader, taking a common::Error as its answer to bad data.
template <class Reader> void Read(Reader reader)
{
    try {
        reader();
    } catch (const common::Error&) {
    }
}

} // namespace fuzz
