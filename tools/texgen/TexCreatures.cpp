// Skins of the hero and the enemies, laid out as their meshes unwrap: the body
// fills v 0 to 0.75, the strip below holds the fins (u 0 to 0.5), the eye
// whites (u 0.5 to 0.75) and the pupils and mouths (u 0.75 to 1). Each body
// pattern is painted in the shape of its mesh's body piece: an ellipsoid (u
// around Y, v from the top to the bottom), the eel's tube (u around the
// spine, the belly at u = 0.25; v from the snout to the tail) or the jelly's
// lathe (v over the bell and back under it).
#include <algorithm>
#include <cmath>

#include "tools/assetlib/NoiseField.hpp"
#include "tools/texgen/TextureCatalog.hpp"
#include "tools/texgen/Unwrap.hpp"

namespace texgen {

namespace {

using namespace assetlib;

constexpr int SIDE = 256;
constexpr double BODY_BOTTOM = 0.75;

using BodyPainter = RGBA (*)(std::uint32_t seed, double u, double v);

struct CREATURE {
    const char* Name;
    BodyPainter Body;
    std::uint32_t Fin, FinRay, FinRim;
    int Rays;
    std::uint32_t Eye, Pupil;
};

// A clownfish: orange, three white bands edged in black, a darker back.
RGBA HeroBody(std::uint32_t seed, double u, double v)
{
    const SPHERE_POINT d = OnSphere(u, v);
    const double wobble = 0.05 * TileNoise(seed, u * 8, v * 4, 8, 4);
    RGBA col = Mix(Hex(0xFF9A2A), Hex(0xE0560A), SmoothStep(-0.2, 0.9, d.Y));
    col = Mix(col, Hex(0xFFC070), SmoothStep(-0.3, -0.9, d.Y) * 0.6);
    double band = 0.0, edge = 0.0;
    for (const double centre : {0.48, -0.12, -0.72}) {
        const double half = centre < -0.5 ? 0.08 : 0.13;
        const double off = d.Z - centre + wobble;
        const double dist = off < 0 ? -off : off;
        band = std::max(band, 1.0 - SmoothStep(half - 0.015, half + 0.015, dist));
        edge = std::max(edge, 1.0 - SmoothStep(half + 0.03, half + 0.06, dist));
    }
    col = Mix(col, Hex(0x1A1A20), edge);
    col = Mix(col, Hex(0xFFFAF0), band);
    return Scale(col, 0.95 + 0.06 * TileFbm(seed + 3, u * 16, v * 16, 16, 3));
}

// A red crab: a dark-spotted carapace that pales to the underside.
RGBA CrabBody(std::uint32_t seed, double u, double v)
{
    const SPHERE_POINT d = OnSphere(u, v);
    const CELL_DISTANCES cells = TileCells(seed, u * 12, v * 6, 12, 6);
    const double spot = 1.0 - SmoothStep(0.12, 0.2, cells.F1 * (0.7 + 0.6 * HashUnit(cells.Id)));
    RGBA col = Mix(Hex(0xF0A070), Hex(0xD0301A), SmoothStep(-0.5, 0.2, d.Y));
    col = Mix(col, Hex(0x8A140A), spot * 0.7 * SmoothStep(-0.2, 0.4, d.Y));
    return Scale(col, 0.92 + 0.12 * TileFbm(seed + 3, u * 16, v * 16, 16, 3));
}

// A moray: green with a dark net of blotches, a pale yellow belly.
RGBA EelBody(std::uint32_t seed, double u, double v)
{
    const double belly = 0.5 + 0.5 * CosTurns(u - 0.25);
    const CELL_DISTANCES cells = TileCells(seed, u * 8, v * 24, 8, 24);
    const double net = 1.0 - SmoothStep(0.04, 0.12, cells.F2 - cells.F1);
    RGBA col = Mix(Hex(0x3E5A1C), Hex(0x8A9A3A), 0.5 + 0.5 * HashUnit(cells.Id));
    col = Mix(col, Hex(0x1A240C), net * 0.8);
    col = Mix(col, Hex(0xE0D890), SmoothStep(0.55, 0.95, belly));
    return Scale(col, 0.92 + 0.1 * TileFbm(seed + 3, u * 16, v * 16, 16, 3));
}

// A pufferfish: yellow with brown spots above, a white belly.
RGBA PufferBody(std::uint32_t seed, double u, double v)
{
    const SPHERE_POINT d = OnSphere(u, v);
    const CELL_DISTANCES cells = TileCells(seed, u * 14, v * 7, 14, 7);
    const double spot = 1.0 - SmoothStep(0.16, 0.24, cells.F1 * (0.8 + 0.5 * HashUnit(cells.Id)));
    RGBA col = Mix(Hex(0xF0D050), Hex(0xC89A30), SmoothStep(0.0, 1.0, d.Y));
    col = Mix(col, Hex(0x6A4218), spot * SmoothStep(-0.25, 0.1, d.Y));
    col = Mix(col, Hex(0xFFF8E8), SmoothStep(-0.2, -0.5, d.Y));
    return Scale(col, 0.94 + 0.1 * TileFbm(seed + 3, u * 16, v * 16, 16, 3));
}

// A moon jelly: violet canals from the crown, four rings round the top, a
// dotted rim; darker under the bell.
RGBA JellyBody(std::uint32_t seed, double u, double v)
{
    const double outer = v < 0.5 ? v / 0.5 : (1.0 - v) / 0.5; // 0 at the crown, 1 at the rim
    RGBA col = Mix(Hex(0xE8B0FF), Hex(0xB060E0), outer);
    const double canal = Pow(0.5 + 0.5 * CosTurns(u * 16), 12.0) * SmoothStep(0.2, 0.5, outer);
    col = Mix(col, Hex(0x7A2AB0), canal * 0.6);
    // Four horseshoe rings around the crown.
    const double ring = 0.5 + 0.5 * CosTurns(u * 4);
    const double lobe = SmoothStep(0.5, 0.8, ring) * (1.0 - SmoothStep(0.03, 0.07, std::fabs(outer - 0.3 * ring)));
    col = Mix(col, Hex(0xFF70C8), lobe * (v < 0.5 ? 1.0 : 0.0));
    const double dots = Pow(0.5 + 0.5 * CosTurns(u * 36), 6.0) * (1.0 - SmoothStep(0.03, 0.06, std::fabs(outer - 0.94)));
    col = Mix(col, Hex(0xFFF0FF), dots);
    if (v >= 0.5)
        col = Scale(col, 0.75);
    return Scale(col, 0.95 + 0.08 * TileFbm(seed, u * 16, v * 16, 16, 3));
}

// An anglerfish: dark mottled plum with rows of glowing dots, paler beneath.
RGBA AnglerBody(std::uint32_t seed, double u, double v)
{
    const SPHERE_POINT d = OnSphere(u, v);
    const double mottled = 0.5 + 0.5 * TileFbm(seed, u * 8, v * 6, 8, 6, 4, 0.55);
    RGBA col = Mix(Hex(0x6A3A62), Hex(0x2A1228), SmoothStep(0.35, 0.7, mottled));
    col = Mix(col, Hex(0x9A6A80), SmoothStep(-0.3, -0.8, d.Y) * 0.7);
    const CELL_DISTANCES dots = TileCells(seed + 9, u * 16, v * 8, 16, 8);
    const double dot = (1.0 - SmoothStep(0.08, 0.14, dots.F1)) * (HashUnit(dots.Id) > 0.55 ? 1.0 : 0.0);
    return Mix(col, Hex(0x70F0FF), dot * SmoothStep(-0.2, 0.3, d.Y));
}

const CREATURE CREATURES[] = {
    {"Hero", HeroBody, 0xFF9A2A, 0xFFC070, 0x1A1A20, 9, 0xFFFFFF, 0x101018},
    {"Crab", CrabBody, 0xE87850, 0xC05030, 0x2A1A18, 0, 0xFFFFF0, 0x080808},
    {"Eel", EelBody, 0x5A7A2A, 0x3A5018, 0x5A7A2A, 14, 0xF8F0A0, 0x100C04},
    {"Puffer", PufferBody, 0xE8C048, 0xB08A28, 0x7A5A18, 7, 0xFFFFFF, 0x101010},
    {"Jelly", JellyBody, 0xF0C8FF, 0xD090F0, 0xFFFFFF, 4, 0xFF8ACC, 0x401040},
    {"Angler", AnglerBody, 0x4A2A48, 0x2A1228, 0x70F0FF, 8, 0xD8FFF4, 0x1A0408},
};

// A fin: rays from its root, a rim of its own colour. The fins unwrap with u
// around their outline and v from one face's centre over the edge to the
// other's, so the rays run along v and the rim is the middle of v.
RGBA PaintFin(const CREATURE& c, std::uint32_t seed, double u, double v)
{
    RGBA col = Hex(c.Fin);
    if (c.Rays > 0)
        col = Mix(col, Hex(c.FinRay), Pow(0.5 + 0.5 * CosTurns(u * c.Rays), 4.0) * 0.8);
    const double rim = std::fabs(v - 0.5);
    col = Mix(col, Hex(c.FinRim), 1.0 - SmoothStep(0.14, 0.2, rim));
    return Scale(col, 0.95 + 0.08 * TileFbm(seed + 21, u * 8, v * 8, 8, 2));
}

// An eye white, a touch greyer below.
RGBA PaintEye(const CREATURE& c, double v)
{
    return Mix(Hex(c.Eye), Scale(Hex(c.Eye), 0.8), SmoothStep(0.4, 1.0, v));
}

// A pupil with a catch light on its upper front (the eye spheres face +Z at u = 0.25).
RGBA PaintPupil(const CREATURE& c, double u, double v)
{
    const double du = (u - 0.22) * 2.0, dv = v - 0.36;
    const double glint = 1.0 - SmoothStep(0.05, 0.08, std::sqrt(du * du + dv * dv));
    return Mix(Hex(c.Pupil), Hex(0xFFFFFF), glint * 0.9);
}

Image PaintCreature(const CREATURE& c)
{
    const std::uint32_t seed = NameSeed(c.Name);
    Image image(SIDE, SIDE);
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            const double u = (x + 0.5) / SIDE, v = (y + 0.5) / SIDE;
            RGBA col;
            if (v < BODY_BOTTOM)
                col = c.Body(seed, u, v / BODY_BOTTOM);
            else {
                const double sv = (v - BODY_BOTTOM) / (1.0 - BODY_BOTTOM);
                if (u < 0.5)
                    col = PaintFin(c, seed, u / 0.5, sv);
                else if (u < 0.75)
                    col = PaintEye(c, sv);
                else
                    col = PaintPupil(c, (u - 0.75) / 0.25, sv);
            }
            image.At(x, y) = col;
        }
    return image;
}

} // namespace

void AddCreatureSkins(std::vector<TEXTURE_RECIPE>& catalog)
{
    for (const CREATURE& c : CREATURES)
        catalog.push_back({std::string(c.Name) + ".png", [&c] { return PaintCreature(c); }, nullptr});
}

} // namespace texgen
