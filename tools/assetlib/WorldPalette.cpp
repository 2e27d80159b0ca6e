#include "tools/assetlib/WorldPalette.hpp"

namespace assetlib {

namespace {

const WORLD_PALETTE PALETTES[WORLD_COUNT] = {
    // Sunlit shallows: sand, turquoise, kelp green.
    {Hex(0x0B5E78), Hex(0x1FB5C4), Hex(0xE3CE98), Hex(0xB49A66), Hex(0x4E9A3A), Hex(0xA8D86A), Hex(0xFFF6D0)},
    // Coral reef: warm pinks and orange on blue.
    {Hex(0x0A3A7A), Hex(0x2C7FD0), Hex(0xE8C2A8), Hex(0xB98E80), Hex(0xFF6F7F), Hex(0xFFA040), Hex(0xFFE8E0)},
    // Shipwreck graveyard: rust, grey-green, dim.
    {Hex(0x0C1C1A), Hex(0x3A5A50), Hex(0x6A705E), Hex(0x3E443A), Hex(0xA0522D), Hex(0x7A8A6A), Hex(0xB8C8B0)},
    // Sunken ruins: marble, teal, gold accents.
    {Hex(0x06343C), Hex(0x1F8A8A), Hex(0xD8D4C8), Hex(0x9A968C), Hex(0xD4AF37), Hex(0x2FB8A8), Hex(0xF0FFF8)},
    // Ice caves: white, cyan, violet.
    {Hex(0x1A1450), Hex(0x58B8E8), Hex(0xE8F4FF), Hex(0xA8C0E0), Hex(0x7CE8FF), Hex(0x9A70E0), Hex(0xFFFFFF)},
    // Volcanic abyss: black basalt, ember red and orange.
    {Hex(0x050306), Hex(0x2A1418), Hex(0x2A2628), Hex(0x121012), Hex(0xFF4A10), Hex(0xFFA020), Hex(0xFFB070)},
};

} // namespace

const WORLD_PALETTE& WorldPalette(int world)
{
    return PALETTES[((world % WORLD_COUNT) + WORLD_COUNT) % WORLD_COUNT];
}

} // namespace assetlib
