// Particle sprites, 64 × 64, white or near white so that the particle colours
// tint them; their alpha falls to 0 before the edge.
#include <cmath>

#include "tools/assetlib/NoiseField.hpp"
#include "tools/assetlib/Shapes.hpp"
#include "tools/texgen/TextureCatalog.hpp"

namespace texgen {

namespace {

using namespace assetlib;

// Each painter hands Radial a small function of position, and Radial calls it once per texel to
// fill a square image. The painters share no state, and AddParticles only stores them in the
// catalogue, so nothing is painted until a recipe is run.
constexpr int SIDE = 64;

// Passes offsets from the centre in -1 to 1, sampled at texel centres, so the outermost is 63/64.
// In the corners r reaches about 1.39, so each painter must clamp its own falloff.
template <class Alpha>
Image Radial(Alpha alpha)
{
    Image image(SIDE, SIDE);
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            const double dx = (x + 0.5) / SIDE * 2 - 1, dy = (y + 0.5) / SIDE * 2 - 1;
            image.At(x, y) = alpha(dx, dy, std::sqrt(dx * dx + dy * dy));
        }
    return image;
}

Image PaintBubble()
{
    return Radial([](double dx, double dy, double r) {
        // The rim peaks at r = 0.82 and is gone 1/9 to either side, at about 0.71 and 0.93.
        const double rim = Clamp(1.0 - std::fabs(r - 0.82) * 9.0, 0.0, 1.0);
        const double body = r < 0.86 ? 0.12 + 0.25 * r * r : 0.0;
        const double hx = dx + 0.35, hy = dy + 0.35;
        const double glint = Clamp(1.0 - std::sqrt(hx * hx + hy * hy) * 5.0, 0.0, 1.0);
        return RGBA{0.85 + 0.15 * glint, 0.95, 1.0, Clamp(rim * 0.9 + body + glint, 0.0, 1.0)};
    });
}

Image PaintGlow()
{
    return Radial([](double, double, double r) {
        const double a = Clamp(1.0 - r, 0.0, 1.0);
        return RGBA{1, 1, 1, a * a * (0.6 + 0.4 * a)};
    });
}

Image PaintSpark()
{
    return Radial([](double dx, double dy, double r) {
        const double core = Clamp(1.0 - r * 3.0, 0.0, 1.0);
        const double streak = Clamp(1.0 - std::fabs(dx) * 14.0, 0.0, 1.0) * Clamp(1.0 - std::fabs(dy), 0.0, 1.0) +
                              Clamp(1.0 - std::fabs(dy) * 14.0, 0.0, 1.0) * Clamp(1.0 - std::fabs(dx), 0.0, 1.0);
        // The last factor fades everything from r = 0.75 to 1, which cuts the streaks off before
        // the border.
        return RGBA{1, 0.97, 0.9, Clamp(core + streak * 0.8, 0.0, 1.0) * Clamp((1.0 - r) * 4.0, 0.0, 1.0)};
    });
}

Image PaintFlake()
{
    // Six arms with side twigs, soft at the tips.
    return Radial([](double dx, double dy, double r) {
        // Distance to the nearest arm or twig; starting at 1 leaves texels that match none
        // transparent, since alpha needs best below 1/18.
        double best = 1.0;
        for (int arm = 0; arm < 6; ++arm) {
            const double c = CosTurns(arm / 6.0), s = SinTurns(arm / 6.0);
            const double along = dx * c + dy * s, side = -dx * s + dy * c;
            if (along >= 0 && along <= 0.85)
                best = std::min(best, std::fabs(side));
            for (double at : {0.4, 0.62}) {
                const double t = along - at;
                // The absolute side mirrors each twig: at t = 0.1 its lines lie at side 0.11 and
                // -0.11.
                if (t >= 0 && t <= 0.2)
                    best = std::min(best, std::fabs(std::fabs(side) - t * 1.1));
            }
        }
        const double a = Clamp(1.0 - best * 18.0, 0.0, 1.0) * Clamp((0.95 - r) * 8.0, 0.0, 1.0);
        return RGBA{0.92, 0.97, 1.0, Clamp(a + Clamp(1.0 - r * 5.0, 0.0, 1.0), 0.0, 1.0)};
    });
}

Image PaintSmoke()
{
    const std::uint32_t seed = NameSeed("Particle_Smoke");
    return Radial([seed](double dx, double dy, double r) {
        const double n = 0.5 + 0.5 * TileFbm(seed, (dx + 1) * 2, (dy + 1) * 2, 4, 4);
        // Multiplying by the squared falloff keeps alpha 0 from r = 1 outwards, whatever the noise
        // gives.
        const double fall = Clamp(1.0 - r, 0.0, 1.0);
        return RGBA{0.85, 0.88, 0.9, Clamp(fall * fall * (0.35 + 0.9 * n), 0.0, 1.0)};
    });
}

} // namespace

void AddParticles(std::vector<TEXTURE_RECIPE>& catalog)
{
    catalog.push_back({"Particle_Bubble.png", PaintBubble, nullptr});
    catalog.push_back({"Particle_Glow.dds", PaintGlow, nullptr});
    catalog.push_back({"Particle_Spark.png", PaintSpark, nullptr});
    catalog.push_back({"Particle_Flake.png", PaintFlake, nullptr});
    catalog.push_back({"Particle_Smoke.png", PaintSmoke, nullptr});
}

} // namespace texgen
