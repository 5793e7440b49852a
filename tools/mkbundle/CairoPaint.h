#pragma once

#include "tools/mkbundle/CairoPath.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace Vask::Bundle
{

// Small painting helpers shared by the hand-drawn art generators; colours are 0xRRGGBB.

// Sets the source to the colour.
inline void Colour(cairo_t* cr, uint32_t rgb, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0,
                          alpha);
}

// Adds a gradient stop of the colour, lightened towards white (lighten > 0) or darkened towards
// black (lighten < 0) by that fraction.
inline void AddStop(cairo_pattern_t* p, double at, uint32_t rgb, double lighten, double alpha = 1.0)
{
    auto channel = [&](int shift)
    {
        const double v = ((rgb >> shift) & 0xff) / 255.0;
        return lighten >= 0 ? v + (1 - v) * lighten : v * (1 + lighten);
    };
    cairo_pattern_add_color_stop_rgba(p, at, channel(16), channel(8), channel(0), alpha);
}

// A disc lit from the upper left: highlight, the colour (channels 0..1), a darker rim.
inline void GlossyDisc(cairo_t* cr, double x, double y, double r, double red, double green, double blue)
{
    cairo_pattern_t* shade = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.35, r * 0.1, x, y, r);
    cairo_pattern_add_color_stop_rgb(shade, 0.0, std::fmin(1.0, red + 0.45), std::fmin(1.0, green + 0.45),
                                     std::fmin(1.0, blue + 0.45));
    cairo_pattern_add_color_stop_rgb(shade, 0.6, red, green, blue);
    cairo_pattern_add_color_stop_rgb(shade, 1.0, red * 0.55, green * 0.55, blue * 0.55);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
}

// Fills the current path with the pattern and releases it.
inline void Fill(cairo_t* cr, cairo_pattern_t* p)
{
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Draws the text centred on cx at the baseline in the colour, over a black outline of the given
// alpha whose width is outlineWidth times the size; nothing without a font face.
inline void CentredOutlinedText(cairo_t* cr, cairo_font_face_t* face, const std::string& text, double cx,
                                double baseline, double size, uint32_t rgb, double outlineAlpha,
                                double outlineWidth, cairo_line_join_t join)
{
    if (face == nullptr)
        return;
    cairo_save(cr);
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, baseline);
    cairo_text_path(cr, text.c_str());
    cairo_set_source_rgba(cr, 0, 0, 0, outlineAlpha);
    cairo_set_line_width(cr, size * outlineWidth);
    cairo_set_line_join(cr, join);
    cairo_stroke_preserve(cr);
    Colour(cr, rgb);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace Vask::Bundle
