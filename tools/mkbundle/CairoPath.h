#pragma once

#include <cairo.h>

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

} // namespace Vask::Bundle
