// Anti-aliased shapes by signed distance: negative inside, in pixels; the
// coverage falls from 1 to 0 over one pixel across the edge.
#pragma once

#include <cmath>

#include "tools/assetlib/Image.hpp"

namespace assetlib {

inline double Coverage(double distance)
{
    return Clamp(0.5 - distance, 0.0, 1.0);
}

double CircleDistance(double x, double y, double cx, double cy, double r);
double RoundRectDistance(double x, double y, double left, double top, double right, double bottom, double radius);
double SegmentDistance(double x, double y, double ax, double ay, double bx, double by, double halfWidth);
// Inside a polygon of n points given as x0, y0, x1, y1, ... (even-odd rule).
double PolygonDistance(double x, double y, const double* points, int n);

// Blends the colour over every pixel of the box where the distance function
// (taking the pixel centre) is inside or on the edge.
template <class Distance>
void FillShape(Image& image, int left, int top, int right, int bottom, const RGBA& color, Distance distance)
{
    for (int y = top < 0 ? 0 : top; y < bottom && y < image.Height(); ++y)
        for (int x = left < 0 ? 0 : left; x < right && x < image.Width(); ++x) {
            const double c = Coverage(distance(x + 0.5, y + 0.5));
            if (c > 0.0)
                image.Blend(x, y, color, c);
        }
}

// Every pixel through the shader, which returns the colour to blend over it.
template <class Shader>
void Shade(Image& image, Shader shader)
{
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            image.Blend(x, y, shader(x + 0.5, y + 0.5));
}

// A soft glow: colour with alpha falling from the centre to the radius.
void DrawGlow(Image& image, double cx, double cy, double radius, const RGBA& color, bool additive);

} // namespace assetlib
