#pragma once

#include <cairo.h>

#include <cmath>

namespace Vask::Bundle
{

// Adds a closed rounded rectangle to the current path as a sub-path of its own; r is the corner
// radius, no larger than half the shorter side.
inline void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r)
{
    constexpr double tau = 6.28318530717958647692;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -tau / 4, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, tau / 4);
    cairo_arc(cr, x + r, y + h - r, r, tau / 4, tau / 2);
    cairo_arc(cr, x + r, y + r, r, tau / 2, tau * 3 / 4);
    cairo_close_path(cr);
}

// Adds a closed band round a dome (the circle of radius r about cx, cy) as a sub-path of its own:
// its ends run along the circle from top to bottom (offsets from cy, both above the centre, top
// above bottom), and its edges sag by sag at the middle as if wrapping the head.
inline void DomeBandPath(cairo_t* cr, double cx, double cy, double r, double top, double bottom, double sag)
{
    constexpr double pi = 3.14159265358979323846;
    const double wTop = std::sqrt(r * r - top * top), wBottom = std::sqrt(r * r - bottom * bottom);
    const double aTop = std::atan2(top, wTop), aBottom = std::atan2(bottom, wBottom);
    const double bend = sag * 4 / 3;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - wTop, cy + top);
    cairo_curve_to(cr, cx - wTop / 2, cy + top + bend, cx + wTop / 2, cy + top + bend, cx + wTop, cy + top);
    cairo_arc(cr, cx, cy, r, aTop, aBottom);
    cairo_curve_to(cr, cx + wBottom / 2, cy + bottom + bend, cx - wBottom / 2, cy + bottom + bend,
                   cx - wBottom, cy + bottom);
    cairo_arc(cr, cx, cy, r, pi - aBottom, pi - aTop);
    cairo_close_path(cr);
}

// Paints the current source through the mask moved by (dx, dy).
inline void MaskAt(cairo_t* cr, cairo_pattern_t* mask, double dx, double dy)
{
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    cairo_mask(cr, mask);
    cairo_restore(cr);
}

// Paints the current source through the mask moved round a ring of radius r in steps: an outline
// of the mask's shape r wide once the shape is painted over it.
inline void MaskRing(cairo_t* cr, cairo_pattern_t* mask, double r, int steps)
{
    constexpr double tau = 6.28318530717958647692;
    for (int i = 0; i < steps; ++i)
        MaskAt(cr, mask, r * std::cos(tau * i / steps), r * std::sin(tau * i / steps));
}

} // namespace Vask::Bundle
