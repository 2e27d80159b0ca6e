// Shadow.png, 128 × 128: the blob shadow laid under creatures. The scene draws
// it with the texture's own colour and alpha, so the colour is the shade (a
// deep sea blue, darker than any floor) and the alpha a soft disc that is 0
// well inside the edge, leaving no seam where mipmaps or filtering reach it.
#include <cmath>

#include "tools/texgen/TextureCatalog.hpp"

namespace texgen {

namespace {

using namespace assetlib;

constexpr int SIDE = 128;
constexpr double CORE_ALPHA = 0.6;
// Radii as fractions of the half side: full shade inside, none outside.
constexpr double INNER = 0.2, OUTER = 0.94;

Image PaintShadow()
{
    Image image(SIDE, SIDE);
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            const double dx = (x + 0.5) / SIDE * 2 - 1, dy = (y + 0.5) / SIDE * 2 - 1;
            const double r = std::sqrt(dx * dx + dy * dy);
            image.At(x, y) = Hex(0x020A14, CORE_ALPHA * (1.0 - SmoothStep(INNER, OUTER, r)));
        }
    return image;
}

} // namespace

void AddShadow(std::vector<TEXTURE_RECIPE>& catalog)
{
    catalog.push_back({"Shadow.png", PaintShadow, nullptr});
}

} // namespace texgen
