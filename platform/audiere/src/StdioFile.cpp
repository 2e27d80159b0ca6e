/*
 * Implements audiere's File over a C FILE handle, which the object owns from Open until its
 * destructor closes it.
 */
#include "StdioFile.hpp"

#include <climits>

namespace audiere_layer {

StdioFile* StdioFile::Open(const char* name, bool writeable)
{
    if (name == nullptr)
        return nullptr;
    // Both modes need an existing file: "r+b" adds writing but neither creates nor truncates.
    std::FILE* file = std::fopen(name, writeable ? "r+b" : "rb");
    return file != nullptr ? new StdioFile(file) : nullptr;
}

StdioFile::~StdioFile()
{
    std::fclose(m_File);
}

int StdioFile::read(void* buffer, int size)
{
    if (size <= 0)
        return 0;
    return static_cast<int>(std::fread(buffer, 1, static_cast<std::size_t>(size), m_File));
}

bool StdioFile::seek(int position, SeekMode mode)
{
    // Any mode other than CURRENT and END counts from the start of the file.
    const int origin = mode == CURRENT ? SEEK_CUR : mode == END ? SEEK_END : SEEK_SET;
    return std::fseek(m_File, position, origin) == 0;
}

int StdioFile::tell()
{
    const long position = std::ftell(m_File);
    // A failed ftell and a position too large for int both give -1.
    return position >= 0 && position <= INT_MAX ? static_cast<int>(position) : -1;
}

} // namespace audiere_layer
