// The integers of the game's own binary files (high scores, profiles): always
// little-endian, whatever the machine.
#pragma once

#include <cstdint>

#include "Common/Stream.hpp"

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
