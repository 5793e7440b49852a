/*
 * Paints one launch scene with cairo and saves it as two PNG files of different sizes. The scene
 * is drawn in units where the frame is always 480 wide, and a scale on the context turns those
 * into pixels, so only the height in units differs between the files. The sky and the pegs adapt
 * to that height, while the moon, launcher and ball keep fixed places near the top.
 */
#include "tools/mkbundle/SplashArt.h"

#include "tools/mkbundle/CairoPaint.h"
#include "tools/mkbundle/Images.h"

#include <cairo.h>

#include <cmath>

namespace Vask::Bundle
{

namespace
{

// The scene on a 480-unit-wide landscape frame of the given height: a dusk sky, a moon, the
// launcher at the top centre with a ball on its way, and a field of pegs, orange among blue.
void DrawSplash(cairo_t* cr, double height)
{
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.06, 0.09, 0.24);
    cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.16, 0.22, 0.46);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.36, 0.26, 0.42);
    cairo_rectangle(cr, 0, 0, 480, height);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);

    // The glow reaches zero alpha at radius 70, the radius of the arc it fills, so no edge shows.
    cairo_pattern_t* glow = cairo_pattern_create_radial(392, 66, 20, 392, 66, 70);
    cairo_pattern_add_color_stop_rgba(glow, 0.0, 1.0, 0.96, 0.80, 0.35);
    cairo_pattern_add_color_stop_rgba(glow, 1.0, 1.0, 0.96, 0.80, 0.0);
    cairo_arc(cr, 392, 66, 70, 0, 2 * M_PI);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_arc(cr, 392, 66, 26, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.98, 0.95, 0.82);
    cairo_fill(cr);

    cairo_move_to(cr, 214, 0);
    cairo_line_to(cr, 266, 0);
    cairo_line_to(cr, 254, 40);
    cairo_line_to(cr, 226, 40);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.85, 0.72, 0.25);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, 240, 40);
    cairo_curve_to(cr, 236, 70, 220, 88, 204, 100);
    cairo_stroke(cr);
    // Drawn after the trail so that the ball covers its end at (204, 100).
    GlossyDisc(cr, 200, 104, 11, 0.78, 0.80, 0.84);

    // Pegs in staggered rows over the lower part of the frame, whatever its height.
    const double top = height * 0.45;
    // Puts the fourth row 24 units above the bottom edge: at height 320, rows start at 144 and lie
    // about 50.7 apart, ending at 296.
    const double rowGap = (height - 24 - top) / 3.0;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 9; ++col)
        {
            const double x = 48 + col * 48 + (row % 2 == 0 ? 0 : 24);
            if (x > 456)
                continue;
            // Nine is one more than a multiple of four, so the orange pegs shift one column left
            // per row and form diagonals: columns 1 and 5, then 0, 4 and 8.
            const bool orange = (row * 9 + col) % 4 == 1;
            if (orange)
                GlossyDisc(cr, x, top + row * rowGap, 9, 0.98, 0.50, 0.08);
            else
                GlossyDisc(cr, x, top + row * rowGap, 9, 0.15, 0.42, 0.95);
        }
}

void WriteSplash(const std::string& path, int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const double scale = width / 480.0;
    cairo_scale(cr, scale, scale);
    // 1136x640 gives a scale of about 2.37 and a height of about 270 units.
    DrawSplash(cr, height / scale);
    cairo_destroy(cr);
    try
    {
        WritePng(surface, path);
    }
    catch (...)
    {
        // The surface is a plain C handle that no destructor releases, so a failed write must free
        // it before the exception travels on.
        cairo_surface_destroy(surface);
        throw;
    }
    cairo_surface_destroy(surface);
}

} // namespace

void WriteSplashImages(const std::string& outDir)
{
    WriteSplash(outDir + "/Default.png", 480, 320);
    WriteSplash(outDir + "/Default-568h@2x.png", 1136, 640);
}

} // namespace Vask::Bundle
