// Skins of the nine items, each painted for the way its mesh unwraps so that
// the item reads at a glance: lathes run v along their profile, spheres v from
// the top to the bottom, extruded outlines v from one face's centre over the
// edge (v 0.4 to 0.6) to the other face's centre. Items of several materials
// keep each material in a band of v that their pieces map into.
#include <algorithm>
#include <cmath>

#include "tools/assetlib/NoiseField.hpp"
#include "tools/texgen/TextureCatalog.hpp"

namespace texgen {

namespace {

using namespace assetlib;

constexpr int SIDE = 256;

using ItemPainter = RGBA (*)(std::uint32_t seed, double u, double v);

double Fine(std::uint32_t seed, double u, double v)
{
    return TileFbm(seed + 7, u * 16, v * 16, 16, 3);
}

// Polished gold: warm, with a brighter streak around u.
RGBA Gold(std::uint32_t seed, double u, double v)
{
    const double shine = Pow(0.5 + 0.5 * CosTurns(u * 2 - 0.1), 6.0);
    RGBA col = Mix(Hex(0xB07A18), Hex(0xF0C040), 0.5 + 0.5 * CosTurns(u * 4));
    col = Mix(col, Hex(0xFFF0B0), shine * 0.6);
    return Scale(col, 0.95 + 0.08 * Fine(seed, u, v));
}

// A pearl: creamy white with a pink and blue lustre drifting over it.
RGBA Point(std::uint32_t seed, double u, double v)
{
    const double lustre = TileFbm(seed, u * 3, v * 3, 3, 3);
    RGBA col = Mix(Hex(0xFFF4E4), Hex(0xF8B8D8), SmoothStep(0.0, 0.45, lustre));
    col = Mix(col, Hex(0xB8D8FF), SmoothStep(0.0, 0.45, -lustre));
    return Mix(col, Hex(0xD8C8B0), SmoothStep(0.5, 1.0, v) * 0.35);
}

// An amethyst, brilliant cut: a bright table (v to 0.25), a lighter crown, a
// thin girdle and a deep pavilion; the twelve facets around alternate in tone.
RGBA ExtraPoint(std::uint32_t seed, double u, double v)
{
    const int facet = static_cast<int>(u * 12) % 12;
    const double tone = (facet % 2 ? 0.78 : 1.0) * (0.9 + 0.2 * HashUnit(seed, static_cast<std::uint32_t>(facet)));
    RGBA col = v < 0.25 ? Hex(0xE8C8FF) : v < 0.5 ? Hex(0xB070F0) : v < 0.75 ? Hex(0xD0A0FF) : Hex(0x6A20B0);
    col = Scale(col, tone);
    // A glint along the pavilion's facets.
    const double glint = Pow(0.5 + 0.5 * CosTurns(u * 12), 16.0) * (v > 0.75 ? 1.0 : 0.0);
    return Mix(col, Hex(0xF8E8FF), glint * 0.6);
}

// A heater shield quartered in blue and silver with a gold edge; the rim and
// the boss map into the gold of the edge band.
RGBA Shield(std::uint32_t seed, double u, double v)
{
    const double face = std::min(v, 1.0 - v);
    if (face > 0.15)
        return Gold(seed, u, v);
    const int quarter = static_cast<int>(Fract(u - 0.125) * 4);
    RGBA col = quarter % 2 ? Hex(0x2A6AE0) : Hex(0xE8ECF0);
    col = Scale(col, 0.9 + 0.12 * (1.0 - face / 0.15) + 0.05 * Fine(seed, u, v));
    return col;
}

// A ship's anchor of blued steel, spotted with rust.
RGBA Attack(std::uint32_t seed, double u, double v)
{
    const double rust = 0.5 + 0.5 * TileFbm(seed, u * 6, v * 6, 6, 4);
    RGBA col = Mix(Hex(0x5A6878), Hex(0xB8C4D0), 0.5 + 0.5 * CosTurns(u - 0.1));
    col = Mix(col, Hex(0xA04A20), SmoothStep(0.62, 0.75, rust) * 0.8);
    return Scale(col, 0.95 + 0.08 * Fine(seed, u, v));
}

// A rocket: the body over v 0 to 0.8 from its tail to its nose (white with a
// red band and a red nose), then bands for the fins (red), the nozzle and
// window frame (grey metal) and the window (blue glass).
RGBA Speed(std::uint32_t seed, double u, double v)
{
    if (v >= 0.94)
        return Mix(Hex(0x60C8FF), Hex(0xE0F8FF), Pow(0.5 + 0.5 * CosTurns(u), 4.0));
    if (v >= 0.87)
        return Scale(Hex(0x70767E), 0.9 + 0.2 * (0.5 + 0.5 * CosTurns(u)));
    if (v >= 0.8)
        return Scale(Hex(0xE8301E), 0.92 + 0.1 * Fine(seed, u, v));
    const double t = v / 0.8;
    RGBA col = Hex(0xF4F4F0);
    if (t < 0.17)
        col = Hex(0x50545A);
    else if ((t > 0.25 && t < 0.33) || t > 0.68)
        col = Hex(0xE8301E);
    // A line of rivets round the middle.
    const double rivet = (std::fabs(t - 0.5) < 0.012 ? 1.0 : 0.0) * (Fract(u * 24) < 0.4 ? 1.0 : 0.0);
    col = Mix(col, Hex(0x9098A0), rivet);
    return Scale(col, 0.95 + 0.06 * Fine(seed, u, v));
}

// An hourglass: pale glass over v 0 to 0.8 (from its foot to its top) with
// golden sand heaped in the lower bulb and thinning in the upper one; the
// caps and posts of brass below.
RGBA Time(std::uint32_t seed, double u, double v)
{
    if (v >= 0.8)
        return Gold(seed, u, v);
    const double t = v / 0.8;
    const double ripple = 0.015 * TileNoise(seed, u * 8, 0.5, 8);
    // A heap in the lower bulb, the rest running out of the upper one's funnel.
    const double sand = (t < 0.3 + ripple ? 1.0 : 0.0) + (t > 0.46 && t < 0.6 + ripple ? 1.0 : 0.0);
    const RGBA glass = Mix(Hex(0xC8E8F0), Hex(0xF8FFFF), Pow(0.5 + 0.5 * CosTurns(u - 0.1), 8.0));
    const RGBA grains = Scale(Hex(0xE8B850), 0.88 + 0.2 * (0.5 + 0.5 * Fine(seed, u * 4, v * 4)));
    return sand > 0.0 ? grains : glass;
}

// An old crown of gold with a beaded rim over v 0 to 0.75; its gems below:
// rubies in the band (u to 0.5) and emeralds on the points.
RGBA Artifact(std::uint32_t seed, double u, double v)
{
    if (v >= 0.75) {
        const double sv = (v - 0.75) / 0.25;
        const RGBA gem = u < 0.5 ? Hex(0xE0182A) : Hex(0x18D090);
        const double shine = Pow(1.0 - std::fabs(sv - 0.3), 6.0);
        return Mix(Scale(gem, 0.7 + 0.3 * (1.0 - sv)), Hex(0xFFFFFF), shine * 0.5);
    }
    RGBA col = Gold(seed, u, v);
    const double bead = Pow(0.5 + 0.5 * CosTurns(u * 64), 4.0) * (std::fabs(v / 0.75 - 0.5) < 0.06 ? 1.0 : 0.0);
    return Mix(col, Hex(0x6A4A08), bead * 0.7);
}

// A snowflake of bright ice: white at its heart, cold blue outwards, with a
// fine frost.
RGBA Freeze(std::uint32_t seed, double u, double v)
{
    const double frost = 0.5 + 0.5 * TileFbm(seed, u * 8, v * 8, 8, 4);
    RGBA col = Mix(Hex(0x90E0FF), Hex(0xFFFFFF), 0.35 + 0.5 * frost);
    const double sparkle = HashUnit(seed, static_cast<std::uint32_t>(u * 128), static_cast<std::uint32_t>(v * 128));
    return Mix(col, Hex(0xFFFFFF), sparkle > 0.96 ? 0.8 : 0.0);
}

// A glossy red heart: bright on its faces, deep red over the edge, with a
// highlight on the upper left lobe of each face.
RGBA Life(std::uint32_t seed, double u, double v)
{
    const double face = std::min(v, 1.0 - v);
    RGBA col = Mix(Hex(0xFF3A50), Hex(0xA00A20), SmoothStep(0.05, 0.35, face));
    const double du = std::min(std::fabs(u - 0.86), 1.0 - std::fabs(u - 0.86)) * 3.0, dv = (face - 0.12) * 6.0;
    const double highlight = 1.0 - SmoothStep(0.2, 0.6, std::sqrt(du * du + dv * dv));
    col = Mix(col, Hex(0xFFD0D8), highlight * 0.7);
    return Scale(col, 0.96 + 0.06 * Fine(seed, u, v));
}

struct ITEM {
    const char* Name;
    ItemPainter Paint;
};

const ITEM ITEMS[] = {
    {"Point", Point},   {"ExtraPoint", ExtraPoint}, {"Shield", Shield}, {"Attack", Attack}, {"Speed", Speed},
    {"Time", Time},     {"Artifact", Artifact},     {"Freeze", Freeze}, {"Life", Life},
};

Image PaintItem(const ITEM& item)
{
    const std::uint32_t seed = NameSeed(item.Name);
    Image image(SIDE, SIDE);
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x)
            image.At(x, y) = item.Paint(seed, (x + 0.5) / SIDE, (y + 0.5) / SIDE);
    return image;
}

} // namespace

void AddItemSkins(std::vector<TEXTURE_RECIPE>& catalog)
{
    for (const ITEM& item : ITEMS)
        catalog.push_back({std::string(item.Name) + ".png", [&item] { return PaintItem(item); }, nullptr});
}

} // namespace texgen
