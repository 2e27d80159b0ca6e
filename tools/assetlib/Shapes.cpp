/*
 * Measures how far a point lies from an outline and paints glows. The distance functions touch no
 * picture; their results suit Coverage and FillShape, which turn them into soft edges. DrawGlow
 * instead works out its own falloff and writes pixels directly.
 */
#include "tools/assetlib/Shapes.hpp"

#include <algorithm>

namespace assetlib {

double CircleDistance(double x, double y, double cx, double cy, double r)
{
    return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r;
}

double RoundRectDistance(double x, double y, double left, double top, double right, double bottom, double radius)
{
    const double cx = (left + right) * 0.5, cy = (top + bottom) * 0.5;
    // Shrinks the box by the radius, then grows it back at the end, which rounds the corners. For
    // a box from 0 to 10 with radius 2, hx is 3: the point (10, 5) gives 2 - 2 = 0 and the centre
    // gives -3 - 2 = -5. The radius should not exceed half the shorter side.
    const double hx = (right - left) * 0.5 - radius, hy = (bottom - top) * 0.5 - radius;
    const double qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - radius;
}

double SegmentDistance(double x, double y, double ax, double ay, double bx, double by, double halfWidth)
{
    const double px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    // Clamping holds the nearest point on the segment, which makes the ends round. When both ends
    // coincide, t is 0 and the shape is a disc.
    const double t = len2 > 0.0 ? Clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
    const double ex = px - dx * t, ey = py - dy * t;
    return std::sqrt(ex * ex + ey * ey) - halfWidth;
}

double PolygonDistance(double x, double y, const double* p, int n)
{
    double best = 1e18;
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const double xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
        best = std::min(best, SegmentDistance(x, y, xi, yi, xj, yj, 0.0));
        // Counts edges crossed by a ray towards +x. Comparing both ends with the same > counts a
        // shared vertex once and skips level edges, so yj - yi is never zero here.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside ? -best : best;
}

void DrawGlow(Image& image, double cx, double cy, double radius, const RGBA& color, bool additive)
{
    // The right and bottom bounds are exclusive, hence the + 1. The radius must be above zero,
    // since distances are divided by it.
    const int left = static_cast<int>(Floor(cx - radius)), right = static_cast<int>(Floor(cx + radius)) + 1;
    const int top = static_cast<int>(Floor(cy - radius)), bottom = static_cast<int>(Floor(cy + radius)) + 1;
    for (int y = std::max(top, 0); y < std::min(bottom, image.Height()); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, image.Width()); ++x) {
            const double d = std::sqrt((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy)) / radius;
            if (d >= 1.0)
                continue;
            // Squaring eases the glow out at the rim: halfway to the radius a quarter of the
            // strength is left.
            const double k = (1.0 - d) * (1.0 - d);
            if (additive)
                image.AddLight(x, y, color, k);
            else
                image.Blend(x, y, color, k);
        }
    }
}

} // namespace assetlib
