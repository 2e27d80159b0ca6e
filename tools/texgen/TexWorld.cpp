// The sea floor of each world, the fog and caustics overlays and the
// environment cube: all tile seamlessly.
#include <cmath>

#include "tools/assetlib/NoiseField.hpp"
#include "tools/assetlib/Shapes.hpp"
#include "tools/assetlib/WorldPalette.hpp"
#include "tools/texgen/TextureCatalog.hpp"

namespace texgen {

namespace {

using namespace assetlib;

constexpr int GROUND_SIDE = 512;

RGBA GroundTexel(int world, std::uint32_t seed, double u, double v)
{
    const WORLD_PALETTE& p = WorldPalette(world);
    const double n = TileFbm(seed, u * 8, v * 8, 8, 5);
    const double fine = TileFbm(seed + 1, u * 64, v * 64, 64, 2);
    const double speck = HashUnit(seed, static_cast<std::uint32_t>(u * GROUND_SIDE), static_cast<std::uint32_t>(v * GROUND_SIDE));
    switch (world) {
    case 0: {
        // Wind-blown ripples of sand with darker troughs and patches of algae.
        const double warp = TileFbm(seed + 2, u * 4, v * 4, 4, 3);
        const double ripple = 0.5 + 0.5 * SinTurns(v * 24 + u * 4 + warp * 3.0);
        RGBA col = Mix(p.FloorDark, p.Floor, 0.45 + 0.4 * ripple + 0.2 * n);
        const double algae = SmoothStep(0.25, 0.5, TileFbm(seed + 3, u * 4, v * 4, 4, 4));
        col = Mix(col, Mix(p.Accent, p.FloorDark, 0.4), algae * 0.45);
        return Scale(Mix(col, p.Light, speck > 0.985 ? 0.5 : 0.0), 0.95 + 0.08 * fine);
    }
    case 1: {
        // Pale coral sand strewn with pink and orange fragments.
        RGBA col = Mix(p.FloorDark, p.Floor, 0.6 + 0.5 * n);
        const CELL_DISTANCES d = TileCells(seed + 4, u * 24, v * 24, 24);
        const double bit = (1.0 - SmoothStep(0.1, 0.16, d.F1)) * (HashUnit(d.Id) > 0.55 ? 1.0 : 0.0);
        col = Mix(col, HashUnit(d.Id, 2) > 0.5 ? p.Accent : p.Accent2, bit * 0.8);
        return Scale(col, 0.94 + 0.1 * fine);
    }
    case 2: {
        // Dim silt, rust stains from the wrecks and a litter of splinters.
        RGBA col = Mix(p.FloorDark, p.Floor, 0.5 + 0.6 * n);
        const double rust = SmoothStep(0.2, 0.55, TileFbm(seed + 5, u * 6, v * 6, 6, 4));
        col = Mix(col, Scale(p.Accent, 0.7), rust * 0.55);
        const double splinter = SmoothStep(0.965, 0.99, TileRidged(seed + 6, u * 16, v * 4, 16, 2));
        col = Mix(col, Hex(0x4A3A2A), splinter * 0.7);
        return Scale(col, 0.9 + 0.12 * fine);
    }
    case 3: {
        // Irregular marble flagstones with teal grout and flecks of gold.
        const double wx = u * 6 + 0.15 * TileNoise(seed + 7, u * 12, v * 12, 12);
        const double wy = v * 6 + 0.15 * TileNoise(seed + 8, u * 12, v * 12, 12);
        const CELL_DISTANCES d = TileCells(seed + 9, wx, wy, 6);
        const double grout = 1.0 - SmoothStep(0.03, 0.07, d.F2 - d.F1);
        const double shade = 0.85 + 0.2 * HashUnit(d.Id);
        const double vein = Pow(1.0 - std::fabs(SinTurns(u * 5 + v * 3 + n * 3)), 14.0);
        RGBA col = Scale(Mix(p.Floor, p.FloorDark, vein * 0.7 + 0.15 * fine + 0.1), shade);
        col = Mix(col, Mix(p.Accent2, p.Deep, 0.5), grout);
        return Mix(col, p.Accent, speck > 0.993 && grout < 0.5 ? 0.9 : 0.0);
    }
    case 4: {
        // Blue ice with deep violet hollows and white cracks.
        const double crack = SmoothStep(0.95, 0.99, TileRidged(seed + 10, u * 6, v * 6, 6, 3));
        RGBA col = Mix(p.Accent2, p.FloorDark, 0.55 + 0.5 * n);
        col = Mix(col, p.Floor, SmoothStep(0.0, 0.6, n) * 0.6);
        return Mix(col, p.Light, crack * 0.9 + 0.1 * fine);
    }
    default: {
        // Basalt with cooling cracks that still glow.
        const double crack = TileRidged(seed + 11, u * 5, v * 5, 5, 3);
        const double heat = SmoothStep(0.9, 0.985, crack);
        RGBA col = Mix(p.FloorDark, p.Floor, 0.5 + 0.5 * n + 0.2 * fine);
        col = Mix(col, Mix(p.Accent, p.Accent2, heat), heat);
        return col;
    }
    }
}

Image PaintGround(int world)
{
    const std::uint32_t seed = NameSeed("Ground" + std::to_string(world + 1));
    Image image(GROUND_SIDE, GROUND_SIDE);
    for (int y = 0; y < GROUND_SIDE; ++y)
        for (int x = 0; x < GROUND_SIDE; ++x)
            image.At(x, y) = GroundTexel(world, seed, (x + 0.5) / GROUND_SIDE, (y + 0.5) / GROUND_SIDE);
    return image;
}

// Stretched once over the screen: clear in the middle, a soft murk of
// uneven density toward the edges, densest at the bottom where the floor
// fades into the water.
Image PaintFog()
{
    constexpr int side = 256;
    const std::uint32_t seed = NameSeed("Fog");
    Image image(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double u = (x + 0.5) / side, v = (y + 0.5) / side;
            const double dx = (u - 0.5) * 2.0, dy = (v - 0.45) * 2.0;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double n = 0.5 + 0.5 * TileFbm(seed, u * 4, v * 4, 4, 5, 0.55);
            const double edge = SmoothStep(0.45, 1.35, r) * (0.7 + 0.5 * n);
            const double a = Clamp(edge * 0.85 + 0.15 * SmoothStep(0.6, 1.0, v) * n, 0.0, 1.0);
            image.At(x, y) = RGBA{0.82 + 0.15 * n, 0.92 + 0.08 * n, 1.0, a};
        }
    return image;
}

Image PaintCaustics()
{
    // Two drifting layers of cell edges, brightest where they cross. The
    // overlay blends by alpha, so the light is in the alpha and the colour is
    // a pale sunlit white throughout.
    constexpr int side = 256;
    const std::uint32_t seed = NameSeed("Caustics");
    Image image(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double u = (x + 0.5) / side, v = (y + 0.5) / side;
            double light = 0.0;
            for (int layer = 0; layer < 2; ++layer) {
                const std::uint32_t s = seed + static_cast<std::uint32_t>(layer) * 17u;
                const double wx = u * 5 + 0.25 * TileNoise(s, u * 4, v * 4, 4);
                const double wy = v * 5 + 0.25 * TileNoise(s + 1, u * 4, v * 4, 4);
                const CELL_DISTANCES d = TileCells(s + 2, wx, wy, 5);
                const double e = 1.0 - SmoothStep(0.0, 0.22, d.F2 - d.F1);
                light += e * e * (layer == 0 ? 0.65 : 0.45);
            }
            const double k = Clamp(light, 0.0, 1.0);
            image.At(x, y) = RGBA{0.94, 1.0, 1.0, k};
        }
    return image;
}

std::array<Image, 6> PaintEnvCube()
{
    constexpr int edge = 64;
    const std::uint32_t seed = NameSeed("EnvCube.dds");
    const WORLD_PALETTE& p = WorldPalette(0);
    std::array<Image, 6> faces;
    for (int f = 0; f < 6; ++f) {
        faces[f] = Image(edge, edge);
        for (int y = 0; y < edge; ++y)
            for (int x = 0; x < edge; ++x) {
                const double s = (x + 0.5) / edge * 2.0 - 1.0, t = (y + 0.5) / edge * 2.0 - 1.0;
                // The direction through the texel, by the Direct3D face layout.
                double dx = 0, dy = 0, dz = 0;
                switch (f) {
                case 0: dx = 1, dy = -t, dz = -s; break;
                case 1: dx = -1, dy = -t, dz = s; break;
                case 2: dx = s, dy = 1, dz = t; break;
                case 3: dx = s, dy = -1, dz = -t; break;
                case 4: dx = s, dy = -t, dz = 1; break;
                default: dx = -s, dy = -t, dz = -1; break;
                }
                const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
                const double up = dy / len;
                RGBA col = up > 0 ? Mix(p.Water, p.Light, Pow(up, 3.0)) : Mix(p.Water, p.Deep, Pow(-up, 0.6));
                const double shimmer = TileFbm(seed, (dx / len + 1) * 4, (dz / len + 1) * 4, 8, 3);
                faces[f].At(x, y) = Scale(col, 0.95 + 0.1 * shimmer * (up > 0 ? up : 0));
            }
    }
    return faces;
}

} // namespace

void AddWorldTextures(std::vector<TEXTURE_RECIPE>& catalog)
{
    for (int w = 0; w < WORLD_COUNT; ++w)
        catalog.push_back({"Ground" + std::to_string(w + 1) + ".png", [w] { return PaintGround(w); }, nullptr});
    catalog.push_back({"Fog.png", PaintFog, nullptr});
    catalog.push_back({"Caustics.png", PaintCaustics, nullptr});
    catalog.push_back({"EnvCube.dds", nullptr, PaintEnvCube});
}

} // namespace texgen
