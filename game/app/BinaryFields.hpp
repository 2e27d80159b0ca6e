// The fields of the game's own binary files (high scores, profiles): a magic
// of two characters, then integers, always little-endian whatever the machine.
#pragma once

#include <cstdint>

#include "Common/Error.hpp"
#include "Common/Stream.hpp"

// Throws "Invalid file header." unless the next two bytes are the magic.
inline void MustReadMagic(common::Stream& stream, const char (&magic)[2])
{
    char bytes[2];
    stream.MustRead(bytes, 2);
    if (bytes[0] != magic[0] || bytes[1] != magic[1])
        throw common::Error(L"Invalid file header.", L"BinaryFields", __LINE__);
}

template <typename T>
void WriteLittleEndian(common::Stream& stream, T value)
{
    unsigned char bytes[sizeof(T)];
    for (unsigned char& byte : bytes) {
        byte = static_cast<unsigned char>(value & 0xFF);
        value = static_cast<T>(value >> 8);
    }
    stream.Write(bytes, sizeof(T));
}

template <typename T>
T MustReadLittleEndian(common::Stream& stream)
{
    unsigned char bytes[sizeof(T)];
    stream.MustRead(bytes, sizeof(T));
    T value = 0;
    for (unsigned i = sizeof(T); i-- > 0;)
        value = static_cast<T>((value << 8) | bytes[i]);
    return value;
}
