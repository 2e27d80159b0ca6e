// One entry of the game-data archive's table: the MD5 digest of the entry's name
// and where its data lies. On disk it is 32 bytes, every number little-endian:
// digest, offset, flags, uncompressed size, stored size. The archive starts with
// the 8-byte magic and the entry count; the table, sorted by digest, follows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Common/MD5_Calc.hpp"

constexpr unsigned char QVFS_MAGIC[8] = {'Z', 'K', 'Q', 'V', 'F', 'S', '1', '0'};
// Magic and entry count.
constexpr std::uint32_t QVFS_HEADER_SIZE = 12;
constexpr std::uint32_t QVFS_ENTRY_SIZE = 32;
// Flag bit 0: the data is a zlib stream. The other bits are not read.
constexpr std::uint32_t QVFS_FLAG_COMPRESSED = 1;

struct QVFS_ENTRY {
    common::MD5_DIGEST Digest;
    std::uint32_t Offset;
    std::uint32_t Flags;
    std::uint32_t UncompressedSize;
    std::uint32_t StoredSize;

    static QVFS_ENTRY FromBytes(const unsigned char* bytes)
    {
        QVFS_ENTRY entry;
        for (std::size_t i = 0; i < sizeof entry.Digest.bytes; ++i)
            entry.Digest.bytes[i] = bytes[i];
        entry.Offset = LoadU32(bytes + 16);
        entry.Flags = LoadU32(bytes + 20);
        entry.UncompressedSize = LoadU32(bytes + 24);
        entry.StoredSize = LoadU32(bytes + 28);
        return entry;
    }

    void ToBytes(unsigned char* bytes) const
    {
        for (std::size_t i = 0; i < sizeof Digest.bytes; ++i)
            bytes[i] = Digest.bytes[i];
        StoreU32(bytes + 16, Offset);
        StoreU32(bytes + 20, Flags);
        StoreU32(bytes + 24, UncompressedSize);
        StoreU32(bytes + 28, StoredSize);
    }

    bool IsCompressed() const { return (Flags & QVFS_FLAG_COMPRESSED) != 0; }

    static std::uint32_t LoadU32(const unsigned char* p)
    {
        return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
               static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    }

    static void StoreU32(unsigned char* p, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<unsigned char>(value >> (8 * i));
    }
};
