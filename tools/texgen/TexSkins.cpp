// Skins of the overlays, the obstacles and the debris. The meshes unwrap
// lathe- or sphere-style (U around the body, V along it), so every skin tiles
// in U and reads under any such unwrap: stone, ice, lava and brain coral are
// painted on the unit sphere point of (u, v) so they have no seam nor pinched
// poles; the rest are noise on tiling lattices, bands along V, countershading
// around U.
#include <cmath>

#include "tools/assetlib/NoiseField.hpp"
#include "tools/assetlib/Shapes.hpp"
#include "tools/assetlib/WorldPalette.hpp"
#include "tools/texgen/TextureCatalog.hpp"
#include "tools/texgen/Unwrap.hpp"

namespace texgen {

namespace {

using namespace assetlib;

constexpr int SKIN_SIDE = 256;

enum class PATTERN { Spots, Rock, Polyps, Net, Maze, Wood, Staves, Rigging, Marble, Ice, ClearIce, Lava, Blades, Bands, Scallop, Bubble, Swirl };

struct SKIN {
    const char* Name;
    PATTERN Pattern;
    std::uint32_t Base, Second, Third;
    int Scale; // lattice cells across the texture
};

const SKIN SKINS[] = {
    {"Bubble", PATTERN::Bubble, 0xA0E8FF, 0xFFFFFF, 0xE0A0FF, 4},
    {"Frozen", PATTERN::ClearIce, 0xB8ECFF, 0xFFFFFF, 0x5898D8, 5},
    {"Teleport", PATTERN::Swirl, 0x40E8F0, 0xF0F8FF, 0x8040E0, 4},
    {"Rock1", PATTERN::Rock, 0xB8A688, 0xD8CCB0, 0x6A5E4A, 6},
    {"Rock2", PATTERN::Rock, 0x7A7670, 0xA8A49C, 0x3A3834, 8},
    {"Boulder", PATTERN::Rock, 0x8A8470, 0x6A8A40, 0x403C30, 5},
    {"CoralBranch", PATTERN::Polyps, 0xFF7A5A, 0xFFD0B0, 0xC0402A, 10},
    {"CoralFan", PATTERN::Net, 0xC03A8A, 0xFF90C8, 0x5A1040, 12},
    {"CoralBrain", PATTERN::Maze, 0xC8B850, 0x8AA040, 0x5A5020, 6},
    {"WreckHull", PATTERN::Wood, 0x5A4230, 0x8A6A48, 0x2A1E14, 6},
    {"WreckMast", PATTERN::Rigging, 0x6A5038, 0x9A7A58, 0x3A2A1E, 4},
    {"Barrel", PATTERN::Staves, 0x7A5A38, 0xA8845A, 0x4A4A48, 8},
    {"Pillar", PATTERN::Marble, 0xE0DCD0, 0x9A968C, 0xD4AF37, 3},
    {"PillarBroken", PATTERN::Marble, 0xC8C4B8, 0x6A8A80, 0x8A7A50, 3},
    {"Arch", PATTERN::Marble, 0xD8D4C8, 0x8A867C, 0xD4AF37, 4},
    {"IceSpire", PATTERN::Ice, 0xC8F0FF, 0xFFFFFF, 0x8A70E0, 4},
    {"IceBlock", PATTERN::Ice, 0xA8E0FF, 0xF0FFFF, 0x6A8AE0, 5},
    {"Vent", PATTERN::Lava, 0x2A2628, 0xFF7A20, 0x121012, 5},
    {"LavaRock", PATTERN::Lava, 0x201C1E, 0xFF4A10, 0x0A080A, 6},
    {"Kelp", PATTERN::Blades, 0x4E8A2A, 0xA8D060, 0x2A4A14, 6},
    {"Anemone", PATTERN::Bands, 0xFF6AA0, 0xFFF0F8, 0xA02A60, 8},
    {"Shell", PATTERN::Scallop, 0xF0D8C0, 0xFFF8F0, 0xB0604A, 6},
    {"Pebble", PATTERN::Rock, 0x9A948A, 0xC8C2B8, 0x5A5650, 10},
    {"Weed", PATTERN::Blades, 0x6A9A3A, 0xC8E080, 0x2A4A1A, 8},
    {"Starfish", PATTERN::Spots, 0xF07A2A, 0xFFD090, 0xA03A10, 14},
    {"Plank", PATTERN::Wood, 0x7A5A3A, 0xA88460, 0x4A3420, 4},
    {"Urchin", PATTERN::Polyps, 0x7A3A98, 0xD8A0F0, 0x2A1038, 16},
};

// Around the body (u) the back is darker and the belly lighter.
double Countershade(double u)
{
    return 0.5 + 0.5 * CosTurns(u);
}

// Where the barrel's hoops and the mast's sail map, below the wood.
constexpr double HOOP_BAND = 0.9;
constexpr double SAIL_BAND = 0.8;

// Rusting iron around a hoop (u along it, v around its section).
RGBA PaintIron(std::uint32_t seed, double u, double v)
{
    const double rust = 0.5 + 0.5 * TileFbm(seed + 9, u * 32, v * 2, 32, 2, 3, 0.5);
    const RGBA col = Mix(Hex(0x3A3A3C), Hex(0xA0522D), SmoothStep(0.4, 0.75, rust));
    return Scale(col, 0.85 + 0.3 * Pow(0.5 + 0.5 * CosTurns(v), 2.0));
}

// Torn, weathered canvas (u across the sail, v down it), greener with growth
// towards its lower edge.
RGBA PaintCanvas(std::uint32_t seed, double u, double v)
{
    const double weave = 0.5 + 0.25 * (SinTurns(u * 96) + SinTurns(v * 96));
    const double stain = 0.5 + 0.5 * TileFbm(seed + 13, u * 4, v * 4, 4, 4);
    RGBA col = Mix(Hex(0xD8CCB0), Hex(0x9A8C70), SmoothStep(0.4, 0.8, stain));
    col = Mix(col, Hex(0x5A6A3A), SmoothStep(0.55, 1.0, v) * 0.6);
    return Scale(col, 0.92 + 0.1 * weave);
}

RGBA PaintSkin(const SKIN& s, std::uint32_t seed, double u, double v)
{
    if (s.Pattern == PATTERN::Rigging || s.Pattern == PATTERN::Staves) {
        const double band = s.Pattern == PATTERN::Rigging ? SAIL_BAND : HOOP_BAND;
        if (v >= band)
            return s.Pattern == PATTERN::Rigging ? PaintCanvas(seed, u, (v - band) / (1.0 - band))
                                                 : PaintIron(seed, u, (v - band) / (1.0 - band));
        SKIN wood = s;
        wood.Pattern = PATTERN::Wood;
        return PaintSkin(wood, seed, u, v / band);
    }
    const RGBA a = Hex(s.Base), b = Hex(s.Second), c = Hex(s.Third);
    const int p = s.Scale;
    const double fine = TileFbm(seed + 7, u * 16, v * 16, 16, 3);
    switch (s.Pattern) {
    case PATTERN::Spots: {
        const CELL_DISTANCES d = TileCells(seed, u * p, v * p, p);
        const double spot = 1.0 - SmoothStep(0.18, 0.26, d.F1 * (0.8 + 0.5 * HashUnit(d.Id)));
        RGBA col = Mix(Mix(a, Scale(a, 0.7), 1.0 - Countershade(u)), b, 0.45 * Countershade(u + 0.5) * Countershade(u + 0.5));
        col = Mix(col, c, spot * 0.85);
        return Scale(col, 0.9 + 0.15 * fine);
    }
    case PATTERN::Rock: {
        const double n = SolidFbm(seed, u, v, p * 0.5, 5);
        const double crack = SmoothStep(0.975, 0.995, SolidRidged(seed + 11, u, v, p * 0.4, 2));
        const double speck = HashUnit(seed, static_cast<std::uint32_t>(u * 1024), static_cast<std::uint32_t>(v * 1024));
        RGBA col = Mix(c, a, Clamp(0.55 + n * 0.9, 0.0, 1.0));
        col = Mix(col, b, Clamp(n * 1.2 - 0.2, 0.0, 1.0) * 0.6 + (speck > 0.97 ? 0.3 : 0.0));
        return Mix(col, Scale(c, 0.6), crack * 0.6);
    }
    case PATTERN::Polyps: {
        const CELL_DISTANCES d = TileCells(seed, u * p, v * p, p);
        const double polyp = 1.0 - SmoothStep(0.12, 0.3, d.F1);
        const double pore = 1.0 - SmoothStep(0.04, 0.1, d.F1);
        RGBA col = Mix(c, a, 0.6 + 0.4 * (0.5 + 0.5 * fine));
        col = Mix(col, b, polyp * 0.8);
        return Mix(col, Scale(c, 0.6), pore);
    }
    case PATTERN::Net: {
        const CELL_DISTANCES d = TileCells(seed, u * p, v * p, p);
        const double thread = 1.0 - SmoothStep(0.03, 0.09, d.F2 - d.F1);
        RGBA col = Mix(c, a, 0.5 + 0.5 * TileFbm(seed, u * 4, v * 4, 4, 3));
        return Mix(col, b, thread);
    }
    case PATTERN::Maze: {
        // Meandering grooves between rounded ridges, darker in the valleys.
        const double r = SolidRidged(seed, u, v, p, 1);
        const double groove = SmoothStep(0.8, 0.95, r);
        const double ridge = SmoothStep(0.2, 0.6, r);
        RGBA col = Mix(a, b, 0.5 + 0.5 * SolidFbm(seed + 5, u, v, 1.5, 2));
        col = Scale(col, 1.05 - 0.15 * ridge);
        return Mix(col, c, groove);
    }
    case PATTERN::Rigging:
    case PATTERN::Staves:
    case PATTERN::Wood: {
        // Planks side by side around U, their grain running along V: warped
        // growth lines, a tone of each plank's own, dark joints, knots.
        const int plank = static_cast<int>(u * p);
        const double f = Fract(u * p);
        const double warp = TileFbm(seed, u * p * 2, v * 3, p * 2, 3, 3, 0.5);
        const double lines = 0.5 + 0.5 * SinTurns(f * 5.0 + warp * 1.6 + plank * 0.37);
        const double tone = HashUnit(seed, static_cast<std::uint32_t>(plank), 17);
        RGBA col = Mix(Mix(c, a, 0.55 + 0.45 * tone), b, Pow(lines, 3.0) * 0.6);
        col = Scale(col, 0.9 + 0.15 * TileFbm(seed + 4, u * 64, v * 8, 64, 8, 2, 0.5));
        const CELL_DISTANCES knot = TileCells(seed + 8, u * p, v * 2, p > 2 ? p : 2);
        col = Mix(col, Scale(c, 0.8), (1.0 - SmoothStep(0.05, 0.12, knot.F1)) * (HashUnit(knot.Id) > 0.7 ? 0.8 : 0.0));
        const double joint = std::min(f, 1.0 - f) * SKIN_SIDE / p;
        col = Mix(col, Scale(c, 0.45), 1.0 - SmoothStep(0.5, 2.0, joint));
        return col;
    }
    case PATTERN::Marble: {
        const double warp = TileFbm(seed, u * p, v * p, p, 5);
        const double vein = 1.0 - std::fabs(SinTurns(u * p + v * 2.0 + warp * 2.5));
        RGBA col = Mix(a, b, Pow(vein, 12.0) * 0.8);
        col = Scale(col, 0.94 + 0.08 * fine);
        // A gilded band near each end of V.
        const double trim = 1.0 - SmoothStep(0.015, 0.025, std::fabs(std::fabs(v - 0.5) - 0.42));
        return Mix(col, Add(c, {1, 1, 1, 1}, 0.2 * Countershade(u)), trim);
    }
    case PATTERN::Ice:
    case PATTERN::ClearIce: {
        const double depth = 0.5 + 0.5 * SolidFbm(seed, u, v, p * 0.5, 4);
        const double crack = SmoothStep(0.97, 0.995, SolidRidged(seed + 3, u, v, p * 0.5, 3));
        RGBA col = Mix(c, a, depth);
        col = Mix(col, b, crack * 0.9 + 0.2 * Pow(Countershade(u - 0.1), 8.0));
        // The ice block over a frozen enemy lets it show through.
        col.A = s.Pattern == PATTERN::ClearIce ? Clamp(0.55 + 0.3 * depth + 0.3 * crack, 0.0, 1.0) : 1.0;
        return col;
    }
    case PATTERN::Lava: {
        const double crack = SolidRidged(seed, u, v, p * 0.5, 3);
        const double heat = SmoothStep(0.93, 0.99, crack);
        const double rock = 0.5 + 0.5 * SolidFbm(seed + 2, u, v, p, 4);
        RGBA col = Mix(c, a, rock);
        const RGBA ember = Mix(b, Hex(0xFFE080), heat * heat);
        return Mix(col, ember, heat);
    }
    case PATTERN::Blades: {
        const double vein = 1.0 - SmoothStep(0.0, 0.03, std::fabs(Fract(u * p) - 0.5) - 0.0);
        const double n = 0.5 + 0.5 * TileFbm(seed, u * p, v * p * 2, p, 4);
        RGBA col = Mix(c, a, 0.5 + 0.5 * n);
        col = Mix(col, b, vein * 0.5 + 0.3 * Pow(v, 3.0));
        return col;
    }
    case PATTERN::Bands: {
        const double wave = v * p + 0.3 * TileNoise(seed, u * 4, v * 4, 4);
        const double band = 0.5 + 0.5 * SinTurns(wave);
        RGBA col = Mix(c, a, SmoothStep(0.2, 0.6, band));
        col = Mix(col, b, SmoothStep(0.85, 1.0, band) * 0.9);
        return Scale(col, 0.9 + 0.12 * fine);
    }
    case PATTERN::Scallop: {
        // The shell's fan spans 1.2 half turns over u with fourteen ribs to
        // the half turn, so 8.4 ribs run along v across u; growth rings cross
        // them, darker towards the hinge at v = 0.
        const double rib = 0.5 + 0.5 * CosTurns(8.4 * u - 0.7);
        const double ring = SmoothStep(0.6, 0.9, 0.5 + 0.5 * SinTurns(v * p + 0.1 * TileNoise(seed, u * 8, v * 4, 8, 4)));
        RGBA col = Mix(c, a, 0.35 + 0.65 * rib);
        col = Mix(col, b, Pow(rib, 6.0) * 0.6);
        col = Mix(col, Scale(c, 0.85), ring * 0.5);
        return Scale(Mix(Scale(c, 0.7), col, SmoothStep(0.0, 0.3, v)), 0.95 + 0.08 * fine);
    }
    case PATTERN::Bubble: {
        // Thin-film colours drifting over a clear skin; the rim comes from the
        // blending of the mesh's material.
        const double film = 0.5 + 0.5 * TileFbm(seed, u * p, v * p, p, 3);
        RGBA col = Ramp<3>({a, c, b}, film);
        col.A = 0.25 + 0.2 * film;
        return col;
    }
    case PATTERN::Swirl: {
        const double n = TileFbm(seed, u * p, v * p, p, 4);
        const double arms = 0.5 + 0.5 * SinTurns(u * 3.0 + v * 2.0 + n * 1.5);
        RGBA col = Mix(c, a, arms);
        col = Mix(col, b, Pow(arms, 6.0));
        col.A = 0.5 + 0.5 * arms;
        return col;
    }
    }
    return a;
}

Image PaintSkinImage(const SKIN& s)
{
    const std::uint32_t seed = NameSeed(s.Name);
    Image image(SKIN_SIDE, SKIN_SIDE);
    for (int y = 0; y < SKIN_SIDE; ++y)
        for (int x = 0; x < SKIN_SIDE; ++x)
            image.At(x, y) = PaintSkin(s, seed, (x + 0.5) / SKIN_SIDE, (y + 0.5) / SKIN_SIDE);
    return image;
}

} // namespace

void AddSkins(std::vector<TEXTURE_RECIPE>& catalog)
{
    for (const SKIN& skin : SKINS)
        catalog.push_back({std::string(skin.Name) + ".png", [&skin] { return PaintSkinImage(skin); }, nullptr});
}

} // namespace texgen
