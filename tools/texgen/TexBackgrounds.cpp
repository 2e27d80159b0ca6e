// The screens' backgrounds, 1024 × 768: seascapes of the worlds with light
// from above, layers of silhouettes fading into the water, and the world's own
// shapes (kelp, coral, wrecks, columns, ice, vents).
#include <cmath>

#include "tools/assetlib/Lettering.hpp"
#include "tools/assetlib/NoiseField.hpp"
#include "tools/assetlib/Shapes.hpp"
#include "tools/assetlib/WorldPalette.hpp"
#include "tools/texgen/TextureCatalog.hpp"

namespace texgen {

namespace {

using namespace assetlib;

// Only the full pictures use this size. PaintSeascape takes its own width and height, because the
// start screen also paints small round windows.
constexpr int BKG_WIDTH = 1024, BKG_HEIGHT = 768;

// The height of a silhouette layer's skyline at x (0..1), in fractions of the height.
double Skyline(std::uint32_t seed, double x, double base, double rough)
{
    // Noise from -1 to 1 is mapped to 0 to 1, so the line lies between base - rough and base. For
    // the farthest layer that is 0.54 to 0.72 of the height, measured downward. Six noise cells
    // with a period of 6 span the width.
    return base - rough * (0.5 + 0.5 * TileFbm(seed, x * 6, 0.5, 6, 4, 0.55));
}

// Where shape i of a silhouette layer stands.
struct SPOT {
    // Hash seeds any further random choice for the shape; X, Size and Foot are in pixels.
    std::uint32_t Hash;
    double X, Size, Foot;
};

int ShapeCount(int layer)
{
    // 5, 7 and 9 shapes from the farthest layer to the nearest.
    return 5 + layer * 2;
}

// Each shape gets its own slot of the width and stands between 0.2 and 0.8 of it, so neighbours
// never share a centre. At a height of 768 a shape in layer 0 is 77 to 154 pixels in size, and in
// layer 2 half that. Being a pure function of its arguments, it lets PaintSeascape find the same
// vents again for their glow.
SPOT Spot(std::uint32_t seed, int layer, int i, int w, int h)
{
    const std::uint32_t s = Hash(seed, static_cast<std::uint32_t>(layer), static_cast<std::uint32_t>(i));
    return {s, (i + 0.2 + 0.6 * HashUnit(s, 1)) / ShapeCount(layer) * w, (0.10 + 0.10 * HashUnit(s, 2)) * h * (1.0 - 0.25 * layer),
            h * (0.80 + 0.07 * layer)};
}

// The world's signature shapes in one layer: distance (negative inside) at a
// pixel, in pixels, for a picture of the given size.
double WorldShape(int world, std::uint32_t seed, double x, double y, int w, int h, int layer)
{
    // The smallest distance over all shapes is their union. 1e9 stands for "nowhere near" and
    // leaves the pixel uncovered.
    double best = 1e9;
    for (int i = 0; i < ShapeCount(layer); ++i) {
        const SPOT spot = Spot(seed, layer, i, w, h);
        const std::uint32_t s = spot.Hash;
        const double cx = spot.X, size = spot.Size, foot = spot.Foot;
        double d = 1e9;
        switch (world) {
        case 0: { // kelp: a swaying strand
            // The sway is multiplied by the height along the strand, so the root stays fixed and
            // the tip moves most.
            const double sway = SinTurns(y / h * 1.5 + HashUnit(s, 3)) * size * 0.25;
            const double top = foot - size * 3.2;
            if (y > top)
            {
                // A blade that narrows toward its tip.
                const double along = (foot - y) / (foot - top);
                // The distance is measured sideways only, which is enough for a thin upright
                // strand. In layer 0 with size 100 the half-width is (3 + 6) × 0.6 = 5.4 pixels at
                // the foot and 0.3 of that, 1.6, at the tip.
                d = std::fabs(x - (cx + sway * along)) - (3.0 + size * 0.06) * (1.0 - 0.7 * along) * (0.6 + 0.2 * layer);
            }
            break;
        }
        case 1: { // coral: a cluster of round heads
            // The heads stand half a size apart, the middle one raised, and with a radius of 0.45
            // they overlap into one clump.
            for (int k = 0; k < 3; ++k)
                d = std::min(d, CircleDistance(x, y, cx + (k - 1) * size * 0.5, foot - size * (0.5 + 0.35 * (k % 2)), size * 0.45));
            break;
        }
        case 2: { // wrecks: tilted hulls and broken masts
            // Shapes 0, 3 and 6 are hulls with a mast; the others are lone leaning masts.
            if (i % 3 == 0) {
                // The right end of the deck stands higher than the left, which gives the tilt.
                // Here as in the ruins, ice and vents, foot + 10 sinks the base below the foot
                // line.
                const double pts[] = {cx - size * 1.6, foot - size * 0.2, cx + size * 1.4, foot - size * 0.7,
                                      cx + size * 1.1, foot + 10, cx - size * 1.2, foot + 10};
                d = PolygonDistance(x, y, pts, 4);
                d = std::min(d, SegmentDistance(x, y, cx, foot - size * 0.5, cx + size * 0.5, foot - size * 2.4, 3.0));
            } else {
                d = SegmentDistance(x, y, cx, foot, cx + size * 0.2, foot - size * 1.6, 2.5);
            }
            break;
        }
        case 3: { // ruins: columns, some broken
            // Even shapes are full columns of 3 sizes, odd ones broken off at 1.6. The wider slab
            // below caps both.
            const double top = foot - size * (i % 2 == 0 ? 3.0 : 1.6);
            d = RoundRectDistance(x, y, cx - size * 0.2, top, cx + size * 0.2, foot + 10, 2.0);
            d = std::min(d, RoundRectDistance(x, y, cx - size * 0.3, top - 6, cx + size * 0.3, top + 6, 2.0));
            break;
        }
        case 4: { // ice: spires
            const double pts[] = {cx - size * 0.4, foot + 10, cx + size * 0.05, foot - size * 2.8, cx + size * 0.4, foot + 10};
            d = PolygonDistance(x, y, pts, 3);
            break;
        }
        default: { // vents: cones
            // The flat mouth lies 1.2 sizes above the foot. PaintSeascape places its glow with the
            // same 1.2, so the two must change together.
            const double pts[] = {cx - size * 0.7, foot + 10, cx - size * 0.15, foot - size * 1.2, cx + size * 0.15,
                                  foot - size * 1.2, cx + size * 0.7, foot + 10};
            d = PolygonDistance(x, y, pts, 4);
            break;
        }
        }
        best = std::min(best, d);
    }
    return best;
}

// World selects both the palette and the shapes. Brightness scales the painted water and ground
// but not the glows added later. With Shapes off, only water, skylines and floor remain, with the
// motes and bubbles.
struct SCENE {
    int World;
    std::uint32_t Seed;
    double Brightness = 1.0;
    bool Shapes = true;
};

// Works from back to front: water, light shafts, three silhouette layers, the floor, then glows,
// motes, bubbles and last the vignette, which darkens all of them. Each step blends over the
// earlier ones, so the order decides what covers what.
Image PaintSeascape(const SCENE& scene, int w, int h)
{
    const WORLD_PALETTE& p = WorldPalette(scene.World);
    Image image(w, h);
    // The skylines and the floor's edge depend on x alone.
    std::vector<double> lines(static_cast<std::size_t>(w) * 4);
    // Four values a column: three skylines, then the floor's edge. Computing them once spares a
    // noise call for each of them at every pixel.
    for (int x = 0; x < w; ++x) {
        const double u = (x + 0.5) / w;
        for (int layer = 0; layer < 3; ++layer)
            lines[x * 4 + layer] = Skyline(scene.Seed + 20u + static_cast<std::uint32_t>(layer), u, 0.72 + 0.1 * layer, 0.18 - 0.04 * layer);
        lines[x * 4 + 3] = 0.9 + 0.03 * TileFbm(scene.Seed + 40, u * 8, 0.5, 8, 3);
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double u = (x + 0.5) / w, v = (y + 0.5) / h;
            // A gradient from lightened water at the top to the deep colour at the bottom.
            RGBA col = Mix(Mix(p.Water, p.Light, 0.25), p.Deep, Pow(v, 0.8));
            // Shafts of light slanting down from the surface.
            const double slant = u + v * 0.25;
            // The cube thins the shafts: a middling 0.5 drops to 0.125 while values near 1
            // survive. Their light fades with the square of the height left, to a quarter halfway
            // down.
            const double rays = Pow(0.5 + 0.5 * TileFbm(scene.Seed, slant * 12, 0.5, 12, 3), 3.0);
            col = Add(col, p.Light, rays * 0.35 * (1.0 - v) * (1.0 - v));
            // Silhouette layers: far ones pale into the water, the nearest darkest,
            // each with a rocky grain.
            const double grain = TileFbm(scene.Seed + 30, u * 16, v * 12, 16, 12, 3, 0.5);
            // Far to near, so that a nearer layer paints over the ones behind it.
            for (int layer = 0; layer < 3; ++layer) {
                const double line = lines[x * 4 + layer];
                // A ramp one pixel high, centred on the skyline, smooths its edge.
                const double ground = Clamp((v - line) * h + 0.5, 0.0, 1.0);
                // The share of water colour falls from 0.55 to 0.30 to 0.05 as the layers come
                // nearer.
                const RGBA tone = Scale(Mix(Mix(p.FloorDark, p.Deep, 0.5), p.Water, 0.55 - 0.25 * layer), 1.0 + grain * (0.08 + 0.06 * layer));
                col = Mix(col, tone, ground);
                // Skips the costly shape test where no shape reaches. The tallest is kelp in layer
                // 0: its foot at 0.80 less 3.2 × 0.20 puts its tip no higher than 0.16 of the
                // height. A taller shape would be cut off at 0.12.
                if (scene.Shapes && v > 0.12) {
                    // Sampled at the pixel's centre; Coverage turns the distance into a smooth
                    // edge.
                    const double d = WorldShape(scene.World, scene.Seed, x + 0.5, y + 0.5, w, h, layer);
                    // The world's own colour shows more on the nearer shapes.
                    const RGBA own = scene.World == 5 ? p.FloorDark : scene.World == 3 ? p.FloorDark : Mix(p.Accent, p.FloorDark, 0.35);
                    const RGBA shape = Mix(Scale(tone, 0.85), own, 0.2 + 0.2 * layer);
                    col = Mix(col, shape, Coverage(d));
                }
            }
            // The near floor, lit from above.
            const double floorLine = lines[x * 4 + 3];
            if (v > floorLine) {
                // The floor comes in over two pixels and stops at 0.8, so the silhouettes behind
                // still show through faintly.
                const double n = 0.5 + 0.5 * TileFbm(scene.Seed + 41, u * 32, v * 8, 32, 3);
                col = Mix(col, Mix(p.FloorDark, p.Floor, n * 0.6), Clamp((v - floorLine) * h * 0.5, 0.0, 1.0) * 0.8);
            }
            image.At(x, y) = Scale(col, scene.Brightness);
        }
    }
    // The vents of the abyss glow at their mouths.
    if (scene.World == 5 && scene.Shapes)
        for (int layer = 0; layer < 3; ++layer)
            for (int i = 0; i < ShapeCount(layer); ++i) {
                // The same arguments as in WorldShape give the same spots, so the glows sit on the
                // painted mouths. A wide accent glow, stronger on nearer layers, surrounds a small
                // bright core.
                const SPOT spot = Spot(scene.Seed, layer, i, w, h);
                const double y = spot.Foot - spot.Size * 1.2;
                DrawGlow(image, spot.X, y, spot.Size * 0.9, WithAlpha(p.Accent, 0.35 + 0.2 * layer), true);
                DrawGlow(image, spot.X, y, spot.Size * 0.3, WithAlpha(p.Accent2, 0.6), true);
            }
    // Drifting motes and rising bubbles.
    for (int i = 0; i < w * h / 900; ++i) {
        // One mote for every 900 pixels, 873 in a full picture, keeps the density equal in the
        // small windows. The 99 here and the 77 below give motes and bubbles separate random
        // streams.
        const std::uint32_t s = Hash(scene.Seed, 99, static_cast<std::uint32_t>(i));
        DrawGlow(image, HashUnit(s, 1) * w, HashUnit(s, 2) * h, 1.5 + 2.0 * HashUnit(s, 3), WithAlpha(p.Light, 0.25), true);
    }
    for (int i = 0; i < 18; ++i) {
        const std::uint32_t s = Hash(scene.Seed, 77, static_cast<std::uint32_t>(i));
        // The radius scales with the picture's width: 2 to 9 pixels at 1024, much less in a small
        // window.
        const double bx = HashUnit(s, 1) * w, by = HashUnit(s, 2) * h * 0.85, r = (2.0 + 7.0 * HashUnit(s, 3)) * w / 1024.0;
        // The absolute distance less 0.6 leaves only a rim 1.2 pixels thick. The box is a little
        // larger than the circle so that the rim is not clipped.
        FillShape(image, static_cast<int>(bx - r - 2), static_cast<int>(by - r - 2), static_cast<int>(bx + r + 3),
                  static_cast<int>(by + r + 3), WithAlpha(p.Light, 0.55),
                  [&](double x, double y) { return std::fabs(CircleDistance(x, y, bx, by, r)) - 0.6; });
        DrawGlow(image, bx - r * 0.35, by - r * 0.35, r * 0.5, WithAlpha({1, 1, 1, 1}, 0.8), true);
    }
    // A vignette draws the eye to the middle.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The distance stays squared. Darkening starts at 0.2, just inside the middle of each
            // edge; the corners come to about 0.5, short of 0.75, so the full 60 per cent is never
            // reached.
            const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
            image.At(x, y) = Scale(image.At(x, y), 1.0 - 0.6 * SmoothStep(0.2, 0.75, dx * dx + dy * dy));
        }
    return image;
}

// The seed comes from the picture's name, so each world gets its own layout and painting it again
// repeats that layout.
Image PaintWorldBackground(int world)
{
    return PaintSeascape({world, NameSeed("Bkg_" + std::to_string(world)), 0.9, true}, BKG_WIDTH, BKG_HEIGHT);
}

// The new-game picture: the six worlds as round windows where the screen's hot
// spots lie (centres and radii of the 800 × 600 design space, scaled), the
// selected world ringed with light.
Image PaintStartBackground(int selected)
{
    // With a scale of 1.28 the radius is 76.8 pixels, and the first window is centred at (153.6,
    // 192). Moving a centre here moves only the picture, not the hot spot on the screen.
    const double centres[6][2] = {{120, 150}, {280, 110}, {440, 150}, {600, 110}, {200, 260}, {520, 260}};
    const double scale = BKG_WIDTH / 800.0, radius = 60 * scale;
    Image image = PaintSeascape({3, NameSeed("Bkg_Start"), 0.55, false}, BKG_WIDTH, BKG_HEIGHT);
    for (int k = 0; k < 6; ++k) {
        const double cx = centres[k][0] * scale, cy = centres[k][1] * scale;
        const int side = static_cast<int>(radius * 2) + 2;
        // A whole small seascape is painted for each window. Its seed depends on the world alone,
        // so between the start pictures a window differs only in brightness.
        const Image world = PaintSeascape({k, NameSeed("World" + std::to_string(k)), k == selected ? 1.1 : 0.75, true}, side, side);
        const int left = static_cast<int>(cx - side / 2.0), top = static_cast<int>(cy - side / 2.0);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // The distance is taken in the big picture's coordinates, while world.At reads the
                // window's own. The disc ends at radius - 3, beneath the ring drawn round radius -
                // 2, so its edge does not show.
                const double c = Coverage(CircleDistance(left + x + 0.5, top + y + 0.5, cx, cy, radius - 3));
                if (c > 0)
                    image.Blend(left + x, top + y, world.At(x, y), c);
            }
        const RGBA ring = k == selected ? Hex(0xFFE9A0) : Hex(0xB89A5A);
        if (k == selected)
            for (int i = 0; i < 3; ++i)
                DrawGlow(image, cx, cy, radius * 1.35, WithAlpha(Hex(0xFFE9A0), 0.12), true);
        // Drawn after the window and the glow so that it stays crisp. The band is 7 pixels wide
        // for the selected world and 4 for the others.
        FillShape(image, static_cast<int>(cx - radius - 8), static_cast<int>(cy - radius - 8), static_cast<int>(cx + radius + 8),
                  static_cast<int>(cy + radius + 8), ring,
                  [&](double x, double y) { return std::fabs(CircleDistance(x, y, cx, cy, radius - 2)) - (k == selected ? 3.5 : 2.0); });
    }
    return image;
}

Image PaintMenuBackground()
{
    return PaintSeascape({0, NameSeed("Bkg_Menu"), 0.95, true}, BKG_WIDTH, BKG_HEIGHT);
}

Image PaintProfileBackground()
{
    return PaintSeascape({1, NameSeed("Bkg_Profile"), 0.8, true}, BKG_WIDTH, BKG_HEIGHT);
}

Image PaintVictory()
{
    // World 3 supplies the ruins. The light is added after the seascape is finished, so the
    // vignette does not dim it.
    Image image = PaintSeascape({3, NameSeed("VictoryScreen"), 1.0, true}, BKG_WIDTH, BKG_HEIGHT);
    // A burst of golden light over the ruins, with sparkles.
    const double cx = BKG_WIDTH * 0.5, cy = BKG_HEIGHT * 0.3;
    for (int y = 0; y < BKG_HEIGHT; ++y)
        for (int x = 0; x < BKG_WIDTH; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double r = std::sqrt(dx * dx + dy * dy) / BKG_WIDTH;
            // Sixteen whole spokes meet without a seam where the angle wraps. The fourth power
            // narrows them.
            const double spokes = Pow(0.5 + 0.5 * CosTurns(Atan2Turns(dy, dx) * 16), 4.0);
            // The strength is at most 0.85 at the centre and falls to 1/e at a fifth of the width,
            // about 205 pixels away.
            image.AddLight(x, y, Hex(0xFFD870), (spokes * 0.35 + 0.5) * Exp(-r * 5.0));
        }
    for (int i = 0; i < 60; ++i) {
        // A fixed seed places the 60 sparkles the same way each time, within 600 × 300 pixels
        // round the burst.
        const std::uint32_t s = Hash(5, static_cast<std::uint32_t>(i));
        DrawGlow(image, cx + (HashUnit(s, 1) - 0.5) * 600, cy + (HashUnit(s, 2) - 0.5) * 300, 3 + 6 * HashUnit(s, 3),
                 Hex(0xFFF4C0), true);
    }
    return image;
}

// A little striped fish like the hero, facing right, its body length s.
void DrawFish(Image& image, double cx, double cy, double s)
{
    const RGBA orange = Hex(0xFF8A1E), white = Hex(0xFFF4E0), ink = Hex(0x20242A);
    const double tail[] = {cx - s * 0.38, cy, cx - s * 0.62, cy - s * 0.2, cx - s * 0.58, cy + s * 0.2};
    // Scales the ellipse to a unit circle and multiplies back by the short half-axis. The distance
    // is right above and below the body but too small toward nose and tail, so an outline comes
    // out thicker there.
    const auto body = [=](double x, double y) {
        const double dx = (x - cx) / (s * 0.45), dy = (y - cy) / (s * 0.27);
        return (std::sqrt(dx * dx + dy * dy) - 1.0) * s * 0.27;
    };
    // One box serves every part, so it must hold the tail at -0.62 s and the outline. At s = 150
    // the outline reaches about 4.2 pixels past the nose, within the 7.5 pixels left there.
    const int l = static_cast<int>(cx - s * 0.7), t = static_cast<int>(cy - s * 0.4), r = static_cast<int>(cx + s * 0.5),
              b = static_cast<int>(cy + s * 0.4);
    // Body and tail are first filled in ink, 2.5 pixels too large; the orange on top leaves that
    // margin as the outline.
    FillShape(image, l, t, r, b, ink, [&](double x, double y) { return std::min(body(x, y), PolygonDistance(x, y, tail, 3)) - 2.5; });
    FillShape(image, l, t, r, b, orange, [&](double x, double y) { return std::min(body(x, y), PolygonDistance(x, y, tail, 3)); });
    for (const double at : {0.18, -0.12}) {
        // The larger of two distances is their intersection: a slanted band 0.09 s wide, kept 1.5
        // pixels inside the body so that orange remains at its ends.
        FillShape(image, l, t, r, b, white, [&](double x, double y) {
            return std::max(body(x, y) + 1.5, std::fabs(x - (cx + s * at) - (y - cy) * 0.15) - s * 0.045);
        });
    }
    FillShape(image, l, t, r, b, white, [&](double x, double y) { return CircleDistance(x, y, cx + s * 0.28, cy - s * 0.06, s * 0.06); });
    FillShape(image, l, t, r, b, ink, [&](double x, double y) { return CircleDistance(x, y, cx + s * 0.295, cy - s * 0.06, s * 0.035); });
}

Image PaintIntro()
{
    Image image = PaintSeascape({0, NameSeed("Intro_Play"), 1.0, true}, BKG_WIDTH, BKG_HEIGHT);
    const Lettering bold("DejaVuSans-Bold.ttf");
    // Comes before the lettering so that the glow lies behind the title.
    DrawGlow(image, BKG_WIDTH * 0.5, 250, 420, WithAlpha(Hex(0xFFF6D0), 0.35), true);
    bold.DrawTitle(image, "Tidewick 2", 132, BKG_WIDTH * 0.5, 300, Hex(0xFFD36A), Hex(0x0B3E58));
    const Lettering regular("DejaVuSans.ttf");
    regular.DrawTitle(image, "an underwater adventure", 34, BKG_WIDTH * 0.5, 360, Hex(0xE8FBFF), Hex(0x0B3E58));
    DrawFish(image, BKG_WIDTH * 0.5, 500, 150);
    // Five bubbles rise ahead of the fish, each 26 pixels higher, 14 further right and one pixel
    // larger. The first is 95 pixels from the centre, past the nose at 67.5.
    for (int i = 0; i < 5; ++i)
        DrawGlow(image, BKG_WIDTH * 0.5 + 95 + i * 14, 470 - i * 26, 5 + i, WithAlpha({1, 1, 1, 1}, 0.5), false);
    return image;
}

} // namespace

// Nothing is painted here: each recipe holds a file name and a function to call later.
void AddBackgrounds(std::vector<TEXTURE_RECIPE>& catalog)
{
    catalog.push_back({"Bkg_Menu.png", PaintMenuBackground, nullptr});
    catalog.push_back({"Bkg_Profile.png", PaintProfileBackground, nullptr});
    for (int w = 0; w < WORLD_COUNT; ++w) {
        // Captured by value, since the recipes outlive the loop variable. PaintStartBackground has
        // six fixed centres, so a world beyond the sixth would need one there to get a window and
        // a ring.
        catalog.push_back({"Bkg_" + std::to_string(w) + ".png", [w] { return PaintWorldBackground(w); }, nullptr});
        catalog.push_back({"Bkg_Start_" + std::to_string(w) + ".png", [w] { return PaintStartBackground(w); }, nullptr});
    }
    catalog.push_back({"VictoryScreen.png", PaintVictory, nullptr});
    catalog.push_back({"Intro_Play.png", PaintIntro, nullptr});
}

} // namespace texgen
