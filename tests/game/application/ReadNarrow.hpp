// A file the program wrote, read back as text.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace apptest {

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The text with the UTF-16 code units narrowed, as its lines are ASCII here.
inline std::string ReadNarrow(const std::filesystem::path& path)
{
    std::string text;
    for (char ch : ReadBytes(path))
        if (ch != '\0')
            text.push_back(ch);
    return text;
}

} // namespace apptest
