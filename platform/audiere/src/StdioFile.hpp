#pragma once

#include <cstdio>

#include <audiere.h>

namespace audiere_layer {

// A disk file through the C library.
class StdioFile final : public audiere::RefImplementation<audiere::File> {
public:
    // Null when the file cannot be opened.
    static StdioFile* Open(const char* name, bool writeable);

    int read(void* buffer, int size) override;
    bool seek(int position, SeekMode mode) override;
    int tell() override;

private:
    explicit StdioFile(std::FILE* file) : m_File(file) {}
    ~StdioFile() override;

    std::FILE* m_File;
};

} // namespace audiere_layer
