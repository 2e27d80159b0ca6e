// A file the program wrote, read back as text.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace apptest {

// The text with the UTF-16 code units narrowed, as its lines are ASCII here.
inline std::string ReadNarrow(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    std::string text;
    for (char ch : bytes.str())
        if (ch != '\0')
            text.push_back(ch);
    return text;
}

} // namespace apptest
