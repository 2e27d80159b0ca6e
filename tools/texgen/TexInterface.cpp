// The interface art: HUD panels, the menu button sheet, the frame pieces, the
// check box, the icons, the item indicators, the artifact, the cursor. Their
// pixel rectangles are the ones the sprite definitions cut out, so every
// layout constant here is part of that contract.
#include <cmath>
#include <functional>

#include "tools/assetlib/Lettering.hpp"
#include "tools/assetlib/NoiseField.hpp"
#include "tools/assetlib/Shapes.hpp"
#include "tools/texgen/TextureCatalog.hpp"

namespace texgen {

namespace {

using namespace assetlib;

// Paints interface textures from signed distances: a shape is a function that is negative inside
// and positive outside, and its coverage gives a soft edge. Small helpers turn centres, radii and
// point lists into such shapes, and the Paint functions stack them on a fresh image from back to
// front, so within one image the order of calls decides what stays visible. AddInterface only
// registers the painters as recipes; the drawing happens when a recipe's function is called. The
// functions share nothing but constant colours and names, so the images don't depend on each
// other.
const RGBA GOLD = Hex(0xE8C060), GOLD_DARK = Hex(0x8A6420), GLASS = Hex(0x0E3A52), GLASS_LIGHT = Hex(0x2A8AA8);
const RGBA PEARL = Hex(0xFFF4E4), INK = Hex(0x06202E);

using Distance = std::function<double(double, double)>;

// A filled shape with a rim and a soft top-lit gradient inside.
void Plate(Image& image, int left, int top, int right, int bottom, const Distance& d, const RGBA& body, const RGBA& rim,
           double rimWidth)
{
    // The gradient runs over the box from top to bottom, not over the shape itself, so changing
    // the box shifts the shading even if d stays the same.
    const double h = bottom - top;
    // The shadow is the same shape sampled 1.5 px to the left and 2.5 px up, which moves it right
    // and down; subtracting 1.0 grows it by a pixel. It goes first so that the plate lies over it.
    FillShape(image, left, top, right, bottom, {0, 0, 0, 0.35}, [&](double x, double y) { return d(x - 1.5, y - 2.5) - 1.0; });
    // The box is clipped to the image here, since the loop writes its pixels directly. Right and
    // bottom are exclusive.
    for (int y = top < 0 ? 0 : top; y < bottom && y < image.Height(); ++y)
        for (int x = left < 0 ? 0 : left; x < right && x < image.Width(); ++x) {
            const double dist = d(x + 0.5, y + 0.5);
            const double c = Coverage(dist);
            if (c <= 0)
                continue;
            const double t = (y + 0.5 - top) / h;
            RGBA col = Mix(Add(body, {1, 1, 1, 1}, 0.18), Scale(body, 0.75), t);
            // The rim is the part of the shape less than rimWidth from its edge. With rimWidth 3,
            // a pixel 1 px inside gives 1 - 3 = -2 and takes the rim colour; one 10 px inside
            // gives 7 and keeps the body colour.
            col = Mix(col, rim, Coverage(-dist - rimWidth));
            image.Blend(x, y, col, c);
        }
}

void Disc(Image& image, double cx, double cy, double r, const RGBA& color)
{
    // The casts drop the fraction, so the far sides add 3 where the near sides take off 2. A disc
    // at x = 80 with r = 14.5 spans 65.5 to 94.5 and gets a box from 63 to 97, which leaves room
    // for the soft edge.
    FillShape(image, static_cast<int>(cx - r - 2), static_cast<int>(cy - r - 2), static_cast<int>(cx + r + 3),
              static_cast<int>(cy + r + 3), color, [&](double x, double y) { return CircleDistance(x, y, cx, cy, r); });
}

void Ring(Image& image, double cx, double cy, double r, double halfWidth, const RGBA& color)
{
    // Taking the absolute distance to the circle turns the disc into a band reaching halfWidth to
    // both sides of r: r = 44 with 1.5 covers the radii 42.5 to 45.5.
    FillShape(image, static_cast<int>(cx - r - halfWidth - 2), static_cast<int>(cy - r - halfWidth - 2),
              static_cast<int>(cx + r + halfWidth + 3), static_cast<int>(cy + r + halfWidth + 3), color,
              [&](double x, double y) { return std::fabs(CircleDistance(x, y, cx, cy, r)) - halfWidth; });
}

void Line(Image& image, double ax, double ay, double bx, double by, double halfWidth, const RGBA& color)
{
    // The min and max let the two ends come in any order.
    FillShape(image, static_cast<int>(std::min(ax, bx) - halfWidth - 2), static_cast<int>(std::min(ay, by) - halfWidth - 2),
              static_cast<int>(std::max(ax, bx) + halfWidth + 3), static_cast<int>(std::max(ay, by) + halfWidth + 3), color,
              [&](double x, double y) { return SegmentDistance(x, y, ax, ay, bx, by, halfWidth); });
}

// Takes the corners as x, y pairs in one flat list, so the number of values must be even: the loop
// below reads pts[i + 1] for each x.
void Polygon(Image& image, const std::vector<double>& pts, const RGBA& color)
{
    double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
    for (std::size_t i = 0; i < pts.size(); i += 2)
        l = std::min(l, pts[i]), r = std::max(r, pts[i]), t = std::min(t, pts[i + 1]), b = std::max(b, pts[i + 1]);
    FillShape(image, static_cast<int>(l - 2), static_cast<int>(t - 2), static_cast<int>(r + 3), static_cast<int>(b + 3), color,
              [&](double x, double y) { return PolygonDistance(x, y, pts.data(), static_cast<int>(pts.size() / 2)); });
}

// An arc of a ring from turn a0 to a1 (0 = +x, counter-clockwise on screen).
void Arc(Image& image, double cx, double cy, double r, double halfWidth, double a0, double a1, const RGBA& color)
{
    FillShape(image, static_cast<int>(cx - r - halfWidth - 2), static_cast<int>(cy - r - halfWidth - 2),
              static_cast<int>(cx + r + halfWidth + 3), static_cast<int>(cy + r + halfWidth + 3), color, [&](double x, double y) {
                  // The y difference is taken upwards, because image rows grow downwards; that
                  // makes the turns run counter-clockwise on screen.
                  double a = Atan2Turns(cy - y, x - cx);
                  // Whole turns are added until the angle is no longer below a0, so an arc may run
                  // past the point where the angle wraps. For an arc from 0.1 to 0.85, -0.25
                  // becomes 0.75 and is kept, while 0.05 becomes 1.05 and is dropped.
                  while (a < a0)
                      a += 1.0;
                  // A huge distance counts as far outside, which cuts the arc's ends along the
                  // radius. Both returns must stay double, as the lambda's return type is deduced
                  // from them.
                  if (a > a1)
                      return 1e9;
                  return std::fabs(CircleDistance(x, y, cx, cy, r)) - halfWidth;
              });
}

// Joins two circles and a triangle by taking the smallest of their distances, which is the union
// of the shapes. The heart reaches 1.05 s to each side, 0.8 s above cy and 1.05 s below it, so cy
// isn't the middle of its height.
double HeartDistance(double x, double y, double cx, double cy, double s)
{
    const double lobes = std::min(CircleDistance(x, y, cx - s * 0.5, cy - s * 0.25, s * 0.55),
                                  CircleDistance(x, y, cx + s * 0.5, cy - s * 0.25, s * 0.55));
    const double tip[] = {cx - s * 1.0, cy - s * 0.05, cx + s * 1.0, cy - s * 0.05, cx, cy + s * 1.05};
    return std::min(lobes, PolygonDistance(x, y, tip, 3));
}

void Heart(Image& image, double cx, double cy, double s)
{
    // The box has to hold the dark outline too, which is 1.2 px wider than the heart. For the
    // HUD's life icon (282, 10.5, s = 7.2) it comes to x 272 to 292 and y 3 to 20, just inside
    // that icon's frame.
    const int l = static_cast<int>(cx - s * 1.3), t = static_cast<int>(cy - s * 1.0), r = static_cast<int>(cx + s * 1.3) + 1,
              b = static_cast<int>(cy + s * 1.3) + 1;
    FillShape(image, l, t, r, b, Hex(0x5A0612), [&](double x, double y) { return HeartDistance(x, y, cx, cy, s) - 1.2; });
    FillShape(image, l, t, r, b, Hex(0xF0304A), [&](double x, double y) { return HeartDistance(x, y, cx, cy, s); });
    DrawGlow(image, cx - s * 0.45, cy - s * 0.35, s * 0.45, WithAlpha(Hex(0xFFD0D8), 0.9), false);
}

void Pearl(Image& image, double cx, double cy, double r)
{
    Disc(image, cx + 1, cy + 1.5, r, {0, 0, 0, 0.35});
    // Eight discs shrink from r to r / 8 while their colour moves from lilac to PEARL, which
    // shades the ball towards its middle. The largest must come first, or it would cover the
    // others.
    for (int i = 0; i < 8; ++i)
        Disc(image, cx, cy, r * (1.0 - i / 8.0), Mix(Hex(0xC8B0D0), PEARL, i / 7.0));
    DrawGlow(image, cx - r * 0.35, cy - r * 0.4, r * 0.5, {1, 1, 1, 1}, false);
}

void Gem(Image& image, double cx, double cy, double r, const RGBA& color)
{
    // The outline is widest at 0.3 r above cy, has its flat top at 0.8 r above and its point at r
    // below.
    const std::vector<double> outline = {cx - r, cy - r * 0.3, cx - r * 0.5, cy - r * 0.8, cx + r * 0.5, cy - r * 0.8,
                                         cx + r, cy - r * 0.3, cx, cy + r};
    // The whole outline is filled dark first; the smaller copy on top leaves a strip of it showing
    // as the border.
    Polygon(image, outline, Scale(color, 0.45));
    const std::vector<double> inner = {cx - r * 0.82, cy - r * 0.3, cx - r * 0.42, cy - r * 0.66, cx + r * 0.42,
                                       cy - r * 0.66, cx + r * 0.82, cy - r * 0.3, cx, cy + r * 0.8};
    Polygon(image, inner, color);
    // The two facets share the edge at cy - 0.3 r between -0.2 r and 0.2 r, so the same numbers
    // must change in both or a gap opens. The upper one gets more light added, 0.35 against 0.15.
    Polygon(image, {cx - r * 0.42, cy - r * 0.66, cx + r * 0.42, cy - r * 0.66, cx + r * 0.2, cy - r * 0.3, cx - r * 0.2, cy - r * 0.3},
            Add(color, {1, 1, 1, 1}, 0.35));
    Polygon(image, {cx - r * 0.2, cy - r * 0.3, cx + r * 0.2, cy - r * 0.3, cx, cy + r * 0.8}, Add(color, {1, 1, 1, 1}, 0.15));
}

void Clock(Image& image, double cx, double cy, double r)
{
    Disc(image, cx + 1, cy + 1.5, r, {0, 0, 0, 0.35});
    Disc(image, cx, cy, r, GOLD_DARK);
    Disc(image, cx, cy, r * 0.84, PEARL);
    // Twelve hour marks between 0.62 r and 0.74 r, inside the face that ends at 0.84 r. The fixed
    // part of the thickness keeps them visible on small clocks: r = 20 gives a half width of 0.9.
    for (int i = 0; i < 12; ++i) {
        const double a = i / 12.0;
        Line(image, cx + CosTurns(a) * r * 0.62, cy - SinTurns(a) * r * 0.62, cx + CosTurns(a) * r * 0.74,
             cy - SinTurns(a) * r * 0.74, r * 0.03 + 0.3, INK);
    }
    Line(image, cx, cy, cx, cy - r * 0.55, r * 0.06 + 0.4, INK);
    Line(image, cx, cy, cx + r * 0.4, cy + r * 0.1, r * 0.06 + 0.4, INK);
    // The hub is drawn last to hide the place where the hands meet.
    Disc(image, cx, cy, r * 0.08 + 0.5, Hex(0xC03020));
}

void Bolt(Image& image, double cx, double cy, double s)
{
    const std::vector<double> pts = {cx + 0.15 * s, cy - 1.0 * s, cx - 0.55 * s, cy + 0.15 * s, cx - 0.05 * s, cy + 0.15 * s,
                                     cx - 0.2 * s,  cy + 1.0 * s, cx + 0.55 * s, cy - 0.2 * s,  cx + 0.05 * s, cy - 0.2 * s};
    std::vector<double> shadow = pts;
    // Even entries are x and odd ones y, so this moves the copy by (1, 1.5), the same offset as
    // the shadows of Pearl and Clock.
    for (std::size_t i = 0; i < shadow.size(); ++i)
        shadow[i] += i % 2 == 0 ? 1.0 : 1.5;
    Polygon(image, shadow, {0, 0, 0, 0.4});
    Polygon(image, pts, Hex(0xFF9A1A));
    DrawGlow(image, cx, cy - 0.2 * s, s * 0.5, WithAlpha(Hex(0xFFF0A0), 0.7), false);
}

// HUD.png, 512 × 512: frame 0 the left panel at (0, 0)-(264, 176), frame 1 the
// right panel at (0, 184)-(264, 360), frame 2 the life icon at (272, 0)-(292, 20).
Image PaintHud()
{
    Image image(512, 512);
    // Paints one panel with its rows counted from top. The x positions are absolute, as both
    // panels start at x = 0.
    const auto panel = [&](int top, bool left) {
        // The plate stops short of its 264 by 176 cell so that the shadow fits as well: it reaches
        // 260 + 1.5 + 1 = 262.5 to the right and 170 + 2.5 + 1 = 173.5 downwards.
        Plate(image, 0, top, 264, top + 176,
              [=](double x, double y) { return RoundRectDistance(x, y, 4, top + 4, 260, top + 170, 26); }, WithAlpha(GLASS, 0.82),
              GOLD, 3.0);
        // A dark pill with a light outline. The corner radius is half the height, so the ends are
        // half circles; a slot must be wider than it is tall. The outline is 1.6 px wide, 0.8 to
        // each side of the edge.
        const auto slot = [&](double l, double t, double r, double b) {
            FillShape(image, static_cast<int>(l) - 2, static_cast<int>(t) - 2, static_cast<int>(r) + 3, static_cast<int>(b) + 3,
                      WithAlpha(INK, 0.7), [=](double x, double y) { return RoundRectDistance(x, y, l, t, r, b, (b - t) / 2); });
            FillShape(image, static_cast<int>(l) - 2, static_cast<int>(t) - 2, static_cast<int>(r) + 3, static_cast<int>(b) + 3,
                      WithAlpha(GLASS_LIGHT, 0.8),
                      [=](double x, double y) { return std::fabs(RoundRectDistance(x, y, l, t, r, b, (b - t) / 2)) - 0.8; });
        };
        if (left) {
            // The level label starts at (188, 55); the lives row at (113, 91), 23 px apart.
            slot(180, top + 36, 254, top + 74);
            // A life icon 20 px tall with its top at 91 has its middle at 101, halfway between 84
            // and 118. At 23 px apart, five icons end at 113 + 4 * 23 + 20 = 225, before the
            // slot's end at 234.
            slot(106, top + 84, 234, top + 118);
            Disc(image, 56, top + 86, 46, GOLD_DARK);
            Disc(image, 56, top + 86, 42, Hex(0x1A5A78));
            Pearl(image, 56, top + 86, 26);
            Ring(image, 56, top + 86, 44, 1.5, GOLD);
        } else {
            // The points end at x = 86 on y = 55; the time starts at (80, 142).
            slot(8, top + 36, 96, top + 74);
            // The slot's middle, (122 + 162) / 2 = 142, is also the clock's centre. The clock ends
            // at x = 66, left of the slot.
            slot(72, top + 122, 200, top + 162);
            Gem(image, 132, top + 56, 22, Hex(0x8A3CE0));
            Clock(image, 46, top + 142, 20);
            Line(image, 112, top + 98, 236, top + 98, 1.0, WithAlpha(GOLD, 0.6));
        }
    };
    panel(0, true);
    panel(184, false);
    Heart(image, 282, 10.5, 7.2);
    return image;
}

// MenuButton.png, 256 × 192: three rows of 64 (normal, pressed, hovered), each
// cut into a left cap (0-32), a stretchable middle (32-224) and a right cap
// (224-256). The middle depends on y alone, so it stretches cleanly.
Image PaintMenuButton()
{
    Image image(256, 192);
    // Both arrays are indexed by state, so their order must match the rows: normal, pressed,
    // hovered.
    const RGBA bodies[3] = {Hex(0x145A78), Hex(0x0A3448), Hex(0x1E8AA8)};
    const RGBA rims[3] = {GOLD, GOLD_DARK, Hex(0xFFE9A0)};
    for (int state = 0; state < 3; ++state) {
        const int top = state * 64;
        // The pressed button shrinks by 2 px on each side, and its radius shrinks with it to keep
        // the ends round.
        const double inset = state == 1 ? 2.0 : 0.0;
        // The button is 52 px tall with radius 26, so its round ends cover x 4 to 30 and 226 to
        // 252 and stay within the caps. A larger radius or a wider margin would bring the curve
        // into the middle, where stretching would distort it.
        Plate(image, 0, top, 256, top + 64,
              [=](double x, double y) { return RoundRectDistance(x, y, 4 + inset, top + 6 + inset, 252 - inset, top + 58 - inset, 26 - inset); },
              bodies[state], rims[state], state == 2 ? 3.5 : 2.5);
        // A glassy highlight across the upper half.
        for (int y = top + 10; y < top + 30; ++y)
            for (int x = 0; x < 256; ++x) {
                const double d = RoundRectDistance(x + 0.5, y + 0.5, 12, top + 10 + inset, 244, top + 32, 14);
                // The light fades from full strength in row top + 10 to 0.05 of it in row top +
                // 29. Halfway, at top + 20, a normal button gets 0.12 * 0.5 = 0.06.
                image.AddLight(x, y, {1, 1, 1, 1}, Coverage(d) * (state == 1 ? 0.05 : 0.12) * (1.0 - (y - top - 10) / 20.0));
            }
    }
    return image;
}

// Ramka.png, 128 × 80: rect 0 the horizontal bar (0, 0)-(64, 16), rect 1 the
// corner knob (64, 0)-(96, 32), rect 2 the panel's inside (96, 0)-(128, 32),
// rect 3 the vertical bar (0, 16)-(16, 80). Bars vary across their width only.
Image PaintRamka()
{
    Image image(128, 80);
    // Gives the bar's colour at a position from 0 to 1 across its width: t is 0 on the centre
    // line, which is brightest, and 1 at both edges.
    const auto barColor = [](double across) {
        const double t = std::fabs(across - 0.5) * 2.0;
        RGBA col = Mix(Hex(0xFFE9A0), GOLD_DARK, Pow(t, 1.5));
        // The bar is 16 px wide, so 8 turns t into pixels from the edge. The outermost row has t =
        // 0.9375, which gives 0, right on the edge; the next row gives -1, inside it.
        col.A = Coverage((t - 1.0) * 8.0 + 0.5);
        return col;
    };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x)
            image.Blend(x, y, barColor((y + 0.5) / 16.0));
    // The same profile as above, read along x instead of y, so that the two bars match where they
    // meet.
    for (int y = 16; y < 80; ++y)
        for (int x = 0; x < 16; ++x)
            image.Blend(x, y, barColor((x + 0.5) / 16.0));
    // With radius 14.5 around (80, 16) the knob spans x 65.5 to 94.5 and stays within its own
    // rect.
    Disc(image, 80, 16, 14.5, GOLD_DARK);
    Disc(image, 80, 16, 12.5, GOLD);
    Pearl(image, 80, 16, 8);
    // These pixels are set, not blended, so the rect holds one even colour and alpha whatever was
    // drawn there before.
    for (int y = 0; y < 32; ++y)
        for (int x = 96; x < 128; ++x)
            image.At(x, y) = WithAlpha(Hex(0x0A2A3C), 0.82);
    return image;
}

// Checkbox.png, 64 × 32: frame 0 selected (0, 0)-(32, 32), frame 1 not
// selected (32, 0)-(64, 32).
Image PaintCheckbox()
{
    Image image(64, 32);
    for (int k = 0; k < 2; ++k) {
        const double cx = 16 + 32 * k;
        Disc(image, cx, 16, 13, GOLD_DARK);
        Disc(image, cx, 16, 11, Hex(0x0A3448));
        // The ring covers the radii 11 to 13, exactly the strip of the outer disc that the inner
        // one leaves free.
        Ring(image, cx, 16, 12, 1.0, GOLD);
    }
    // The pearl is the only difference between the frames, and it goes into the first one, the
    // selected state.
    Pearl(image, 16, 16, 6.5);
    return image;
}

// The icons, 64 × 64 each: a round badge with a white symbol.
void Badge(Image& image)
{
    // The shadow's lower edge is at 34 + 29 = 63, just inside the 64 px icon.
    Disc(image, 33, 34, 29, {0, 0, 0, 0.35});
    Disc(image, 32, 32, 29, GOLD_DARK);
    for (int i = 0; i < 6; ++i)
        Disc(image, 32, 32, 27 - i, Mix(Hex(0x0E4A66), Hex(0x1E7A98), i / 5.0));
    Ring(image, 32, 32, 28, 1.2, GOLD);
}

// Only the horizontal position can be chosen; the heights are fixed round y = 32, the middle of a
// 64 px icon.
void Speaker(Image& image, double cx, const RGBA& c)
{
    Polygon(image, {cx - 12, 26, cx - 6, 26, cx + 2, 18, cx + 2, 46, cx - 6, 38, cx - 12, 38}, c);
}

void KeyCap(Image& image)
{
    Plate(image, 0, 0, 64, 64, [](double x, double y) { return RoundRectDistance(x, y, 6, 6, 58, 58, 10); }, Hex(0x1A5A78), GOLD, 2.0);
}

void Note(Image& image, double x, double y, const RGBA& c)
{
    // The head is a circle of radius 5.5 in squeezed and slanted coordinates, which makes it a
    // tilted oval: along its own row it reaches 5.5 / 0.8, about 6.9 px, to each side. The box
    // must stay larger than that.
    FillShape(image, static_cast<int>(x - 9), static_cast<int>(y - 7), static_cast<int>(x + 9), static_cast<int>(y + 7), c,
              [=](double px, double py) { return CircleDistance((px - x) * 0.8 + (py - y) * 0.3, (py - y) * 1.1, 0, 0, 5.5); });
    Line(image, x + 4.5, y - 1, x + 4.5, y - 24, 1.6, c);
}

const RGBA WHITE{1, 1, 1, 1};

// Draws the background by the name's prefix, then the symbol by the full name. A name that matches
// no branch still returns a bare badge or key cap without an error.
Image PaintIcon(const std::string& name)
{
    Image image(64, 64);
    // A search that may only match at position 0 is a test for the prefix.
    const bool key = name.rfind("Controls_", 0) == 0;
    if (key)
        KeyCap(image);
    else
        Badge(image);
    const auto arrow = [&](double a) {
        // The sine is negated because y grows downwards. With a = 0.25, c is 0 and s is -1, so the
        // tip at 16 along the arrow lands on (32, 16), above the middle.
        const double c = CosTurns(a), s = -SinTurns(a);
        const auto p = [&](double along, double side) { return std::pair{32 + c * along - s * side, 32 + s * along + c * side}; };
        std::vector<double> pts;
        for (auto [along, side] : {std::pair{16.0, 0.0}, {2.0, 14.0}, {2.0, 6.0}, {-14.0, 6.0}, {-14.0, -6.0}, {2.0, -6.0}, {2.0, -14.0}}) {
            const auto [x, y] = p(along, side);
            pts.push_back(x), pts.push_back(y);
        }
        Polygon(image, pts, WHITE);
    };
    if (name == "Controls_Left") arrow(0.5);
    else if (name == "Controls_Right") arrow(0.0);
    else if (name == "Controls_Up") arrow(0.25);
    else if (name == "Controls_Down") arrow(0.75);
    else if (name == "Controls_Esc") {
        const Lettering bold("DejaVuSans-Bold.ttf");
        // Half the measured width is taken off to centre the word on x = 32.
        bold.Draw(image, "Esc", 20, 32 - bold.Measure("Esc", 20) / 2, 39, WHITE);
    } else if (name == "Credits_Code") {
        Line(image, 24, 20, 14, 32, 2.2, WHITE), Line(image, 14, 32, 24, 44, 2.2, WHITE);
        Line(image, 40, 20, 50, 32, 2.2, WHITE), Line(image, 50, 32, 40, 44, 2.2, WHITE);
        Line(image, 35, 18, 29, 46, 2.0, WHITE);
    } else if (name == "Credits_Gfx") {
        Disc(image, 32, 32, 17, PEARL);
        Disc(image, 38, 40, 4.5, Hex(0x0E4A66));
        const RGBA dots[4] = {Hex(0xF0304A), Hex(0xFFB020), Hex(0x30C060), Hex(0x3080F0)};
        // The dots sit at turns 0.15, 0.31, 0.47 and 0.63, so they leave the lower right of the
        // palette to the hole.
        for (int i = 0; i < 4; ++i)
            Disc(image, 32 + 10 * CosTurns(0.15 + i * 0.16), 32 - 10 * SinTurns(0.15 + i * 0.16), 3.5, dots[i]);
    } else if (name == "Credits_Sfx" || name == "Settings_VolumeMusic") {
        Note(image, 26, 42, WHITE);
        Note(image, 42, 38, WHITE);
        // The beam joins the tops of the two stems: Note puts its stem at x + 4.5 and ends it at y
        // - 24, which gives (30.5, 18) and (46.5, 14). Moving a note means moving this line.
        Line(image, 30.5, 18, 46.5, 14, 2.0, WHITE);
    } else if (name == "Settings_FullScreen") {
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) {
                const double x = 32 + sx * 16, y = 32 + sy * 16;
                // Multiplying by the signs makes both strokes of each corner run inwards: from x =
                // 16 to 25, and from x = 48 to 39.
                Line(image, x, y, x - sx * 9, y, 2.2, WHITE), Line(image, x, y, x, y - sy * 9, 2.2, WHITE);
            }
        Line(image, 22, 22, 42, 42, 1.6, WHITE), Line(image, 42, 22, 22, 42, 1.6, WHITE);
    } else if (name == "Settings_Resolution" || name == "Settings_VSync" || name == "Settings_GfxQuality") {
        // Three settings share this screen and its stand; only what is shown on the screen differs
        // below.
        FillShape(image, 10, 12, 54, 46, WHITE, [](double x, double y) { return std::fabs(RoundRectDistance(x, y, 13, 15, 51, 42, 3)) - 1.6; });
        Line(image, 32, 42, 32, 49, 2.0, WHITE), Line(image, 24, 50, 40, 50, 2.0, WHITE);
        if (name == "Settings_Resolution") {
            // Cells 8 by 7 px in steps of 11: the columns start at 18, 29 and 40 and the rows at
            // 20 and 31, so all six lie inside the screen's frame.
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 2; ++j)
                    FillShape(image, 17 + i * 11, 19 + j * 11, 26 + i * 11, 28 + j * 11, WithAlpha(WHITE, 0.8),
                              [=](double x, double y) { return RoundRectDistance(x, y, 18 + i * 11, 20 + j * 11, 26 + i * 11, 27 + j * 11, 1); });
        } else if (name == "Settings_VSync") {
            Line(image, 17, 24, 47, 24, 1.6, WHITE), Line(image, 17, 33, 47, 33, 1.6, WithAlpha(WHITE, 0.6));
        } else {
            Polygon(image, {32, 17, 35, 26, 44, 28.5, 35, 31, 32, 40, 29, 31, 20, 28.5, 29, 26}, Hex(0xFFE9A0));
        }
    } else if (name == "Settings_RefreshRate" || name == "Settings_CameraRotation") {
        Arc(image, 32, 32, 15, 2.2, 0.1, 0.85, WHITE);
        // The arrow head sits on the arc's start, so a must equal the 0.1 passed to Arc above. The
        // head points down, which makes the arc read as clockwise.
        const double a = 0.1, ex = 32 + 15 * CosTurns(a), ey = 32 - 15 * SinTurns(a);
        Polygon(image, {ex - 7, ey + 1, ex + 7, ey + 1, ex, ey + 9}, WHITE);
        if (name == "Settings_CameraRotation") {
            FillShape(image, 20, 24, 44, 42, WHITE, [](double x, double y) { return RoundRectDistance(x, y, 23, 27, 41, 40, 3); });
            Disc(image, 32, 33.5, 4.5, Hex(0x0E4A66));
            Polygon(image, {27, 27, 30, 23, 35, 23, 37, 27}, WHITE);
        } else {
            Line(image, 32, 32, 32, 23, 1.8, WHITE), Line(image, 32, 32, 38, 35, 1.8, WHITE);
        }
    } else if (name == "Settings_VolumeMain" || name == "Settings_VolumeEffects") {
        Speaker(image, 24, WHITE);
        if (name == "Settings_VolumeMain") {
            for (int i = 0; i < 3; ++i)
                Arc(image, 28, 32, 8.0 + i * 6.0, 1.6, -0.12, 0.12, WHITE);
        } else {
            for (int i = 0; i < 6; ++i) {
                // The six rays fan from -0.2 to 0.2 turns, evenly about the speaker's axis.
                const double a = -0.2 + i * 0.08;
                Line(image, 34 + 8 * CosTurns(a), 32 - 8 * SinTurns(a), 34 + 18 * CosTurns(a), 32 - 18 * SinTurns(a), 1.6, WHITE);
            }
        }
    }
    return image;
}

// ItemSprites.png, 320 × 64: five cells of 64 in a row: 0 Point, 1 ExtraPoint,
// 2 Speed, 3 Time, 4 Life.
Image PaintItemSprites()
{
    Image image(320, 64);
    Pearl(image, 32, 32, 20);
    Gem(image, 96, 34, 24, Hex(0x8A3CE0));
    Bolt(image, 160, 32, 25);
    Clock(image, 224, 32, 24);
    // The heart's centre is raised to 30 because it reaches further down than up: from 30 - 16 =
    // 14 to 30 + 21 = 51, nearly centred in the cell.
    Heart(image, 288, 30, 20);
    return image;
}

// ArtifactIcon.png, 128 × 128: the artifact medallion, sprite frame 0 over all of it.
Image PaintArtifact()
{
    Image image(128, 128);
    DrawGlow(image, 64, 64, 64, WithAlpha(Hex(0xFFE9A0), 0.6), false);
    Disc(image, 66, 67, 50, {0, 0, 0, 0.4});
    // Sixteen rays, alternately 54 and 46 long. Their bases lie at radius 40, under the disc of
    // radius 42 that follows, so the rays must be drawn before it.
    for (int i = 0; i < 16; ++i) {
        const double a = i / 16.0, r = i % 2 == 0 ? 54.0 : 46.0;
        Polygon(image, {64 + r * CosTurns(a), 64 - r * SinTurns(a), 64 + 40 * CosTurns(a + 0.03), 64 - 40 * SinTurns(a + 0.03),
                        64 + 40 * CosTurns(a - 0.03), 64 - 40 * SinTurns(a - 0.03)},
                GOLD);
    }
    Disc(image, 64, 64, 42, GOLD_DARK);
    for (int i = 0; i < 10; ++i)
        Disc(image, 64, 64, 40 - i * 1.5, Mix(GOLD_DARK, Hex(0xFFD870), i / 9.0));
    Ring(image, 64, 64, 31, 1.5, GOLD_DARK);
    Gem(image, 64, 66, 22, Hex(0x2FB8A8));
    return image;
}

// Cursor.png, 32 × 32, the hot spot at (1, 1): an arrow with a dark outline.
Image PaintCursor()
{
    Image image(32, 32);
    const std::vector<double> arrow = {1, 1, 1, 23, 6.5, 18, 10.5, 27, 14, 25.5, 10, 16.5, 17.5, 16.5};
    // The dark arrow is grown by 1.3 px and the light one shrunk by 0.4, which leaves an outline
    // of 1.7 px. The 7 is the number of points and must follow the list in all three fills.
    FillShape(image, 0, 0, 32, 32, INK, [&](double x, double y) { return PolygonDistance(x, y, arrow.data(), 7) - 1.3; });
    FillShape(image, 0, 0, 32, 32, Hex(0xFFF4E4), [&](double x, double y) { return PolygonDistance(x, y, arrow.data(), 7) + 0.4; });
    FillShape(image, 0, 0, 32, 32, WithAlpha(Hex(0x3AC8E0), 0.55), [&](double x, double y) {
        // The larger of two distances is the overlap of their shapes: the arrow shrunk by 2.2 px,
        // and the area left of a slanted line. At y = 10 the tint stops at x = 5.5 + 1 = 6.5.
        return std::max(PolygonDistance(x, y, arrow.data(), 7) + 2.2, x - y * 0.55 - 1.0);
    });
    return image;
}

// These names choose the branch in PaintIcon and also form the file names, so each must be spelt
// the same in both places.
const char* const ICONS[] = {"Credits_Code",         "Credits_Gfx",         "Credits_Sfx",          "Controls_Left",
                             "Controls_Right",       "Controls_Up",         "Controls_Down",        "Controls_Esc",
                             "Settings_FullScreen",  "Settings_Resolution", "Settings_RefreshRate", "Settings_VSync",
                             "Settings_GfxQuality",  "Settings_VolumeMain", "Settings_VolumeEffects", "Settings_VolumeMusic",
                             "Settings_CameraRotation"};

} // namespace

void AddInterface(std::vector<TEXTURE_RECIPE>& catalog)
{
    catalog.push_back({"HUD.png", PaintHud, nullptr});
    catalog.push_back({"MenuButton.png", PaintMenuButton, nullptr});
    catalog.push_back({"Ramka.png", PaintRamka, nullptr});
    catalog.push_back({"Checkbox.png", PaintCheckbox, nullptr});
    // The pointer is captured by value, as the loop variable is gone when the recipe runs. The
    // text it points to is a string literal and lasts as long as the program.
    for (const char* icon : ICONS)
        catalog.push_back({std::string("Icon_") + icon + ".png", [icon] { return PaintIcon(icon); }, nullptr});
    catalog.push_back({"ItemSprites.png", PaintItemSprites, nullptr});
    catalog.push_back({"ArtifactIcon.png", PaintArtifact, nullptr});
    catalog.push_back({"Cursor.png", PaintCursor, nullptr});
}

} // namespace texgen
