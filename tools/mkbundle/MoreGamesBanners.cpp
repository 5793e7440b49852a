#include "tools/mkbundle/MoreGamesBanners.h"

#include "tools/mkbundle/CairoPaint.h"
#include "tools/mkbundle/ImageArt.h"
#include "tools/mkbundle/Images.h"
#include "tools/mkbundle/LoadingArt.h"

#include <cairo.h>
#include <stdexcept>

namespace Vask::Bundle
{

namespace
{

// The emblem's motif, drawn in ink on the gold disc of radius r centred on (0, 0).
using Motif = void (*)(cairo_t* cr, double r);

constexpr uint32_t kEmblemInk = 0x5a3a08;

// Fills the current path with the colour and outlines it in the emblem's ink.
void FillInked(cairo_t* cr, uint32_t colour, double line)
{
    Bundle::Colour(cr, colour);
    cairo_fill_preserve(cr);
    Bundle::Colour(cr, kEmblemInk);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

// A lane running away to the horizon, a ball rolling down it.
void LaneMotif(cairo_t* cr, double r)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, -r * 0.62, r * 0.55);
    cairo_line_to(cr, -r * 0.12, -r * 0.6);
    cairo_line_to(cr, r * 0.12, -r * 0.6);
    cairo_line_to(cr, r * 0.62, r * 0.55);
    cairo_close_path(cr);
    FillInked(cr, 0x2f9fd8, r * 0.1);
    // Dashes down the lane's middle.
    cairo_set_line_width(cr, r * 0.07);
    Bundle::Colour(cr, 0xfff4c0);
    for (double y : {-0.4, -0.1})
    {
        cairo_move_to(cr, 0, r * y);
        cairo_line_to(cr, 0, r * (y + 0.14));
    }
    cairo_stroke(cr);
    GlossyDisc(cr, r * 0.02, r * 0.28, r * 0.24, 0.95, 0.95, 1.0);
    cairo_arc(cr, r * 0.02, r * 0.28, r * 0.24, 0, 2 * M_PI);
    Bundle::Colour(cr, kEmblemInk);
    cairo_set_line_width(cr, r * 0.07);
    cairo_stroke(cr);
}

// A planet in a tilted orbit ring, two leaves sprouting from its top.
void GardenMotif(cairo_t* cr, double r)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double pr = r * 0.36, py = r * 0.1;
    // The ring's far half behind the planet.
    cairo_save(cr);
    cairo_translate(cr, 0, py);
    cairo_rotate(cr, -0.3);
    cairo_scale(cr, 1, 0.32);
    cairo_arc(cr, 0, 0, r * 0.72, M_PI, 2 * M_PI);
    cairo_restore(cr);
    Bundle::Colour(cr, kEmblemInk);
    cairo_set_line_width(cr, r * 0.09);
    cairo_stroke(cr);
    for (double side : {-1.0, 1.0})
    {
        cairo_save(cr);
        cairo_translate(cr, 0, py - pr * 0.9);
        cairo_rotate(cr, side * 0.7);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, r * 0.2, -r * 0.08, r * 0.2, -r * 0.36, 0, -r * 0.44);
        cairo_curve_to(cr, -r * 0.2, -r * 0.36, -r * 0.2, -r * 0.08, 0, 0);
        cairo_restore(cr);
        FillInked(cr, 0x4cb050, r * 0.06);
    }
    GlossyDisc(cr, 0, py, pr, 0.3, 0.69, 0.31);
    cairo_arc(cr, 0, py, pr, 0, 2 * M_PI);
    Bundle::Colour(cr, kEmblemInk);
    cairo_set_line_width(cr, r * 0.07);
    cairo_stroke(cr);
    // The ring's near half in front.
    cairo_save(cr);
    cairo_translate(cr, 0, py);
    cairo_rotate(cr, -0.3);
    cairo_scale(cr, 1, 0.32);
    cairo_arc(cr, 0, 0, r * 0.72, 0, M_PI);
    cairo_restore(cr);
    cairo_set_line_width(cr, r * 0.09);
    cairo_stroke(cr);
}

struct Banner
{
    const char* file;
    const char* title;
    uint32_t colour;
    Motif motif;
};

// Made-up games of the same maker.
const Banner kBanners[] = {
    {"banner_lumen_lanes.png", "LUMEN LANES", 0x2f9fd8, LaneMotif},
    {"banner_orbit_gardens.png", "ORBIT GARDENS", 0x4cb050, GardenMotif},
};

constexpr int kBannerW = 240;
constexpr int kBannerH = 84;

// Draws a cel of the art in the colour into the box.
void CelIn(cairo_t* cr, Art art, uint32_t colour, CelArgs args, double x, double y, double w, double h)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    ArtStyle style;
    style.art = art;
    style.colour = colour;
    args.w = w;
    args.h = h;
    DrawCel(cr, style, args);
    cairo_restore(cr);
}

// A banner in the game's buttons' look: a glossy plate in the game's colour inside a gold rim, a
// round gold emblem of the game at its left and its name in the buttons' gold over a brown outline.
// The rim's outline keeps a clear margin inside the image.
void DrawBanner(cairo_t* cr, const Banner& banner, const LabelFonts* fonts)
{
    constexpr double kMargin = 3, kRim = 7;
    CelArgs args;
    args.name = banner.file;
    args.fonts = fonts;
    CelIn(cr, Art::Button, 0xe8b030, args, kMargin, kMargin, kBannerW - 2 * kMargin, kBannerH - 2 * kMargin);
    const double inset = kMargin + kRim;
    CelIn(cr, Art::Button, banner.colour, args, inset, inset, kBannerW - 2 * inset, kBannerH - 2 * inset);
    // The emblem: a lit gold sphere on the plate's left with the game's motif on it.
    const double r = kBannerH * 0.3, cx = inset + 6 + r, cy = kBannerH * 0.5;
    CelIn(cr, Art::Orb, 0xffe080, args, cx - r, cy - r, 2 * r, 2 * r);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    banner.motif(cr, r * 0.95);
    cairo_restore(cr);
    const double textLeft = cx + r + 4;
    DrawButtonWord(cr, banner.title, fonts, textLeft, kBannerH * 0.25, kBannerW - textLeft - inset - 6,
                   kBannerH * 0.5);
}

} // namespace

std::vector<std::string> WriteMoreGamesBanners(const Resolution& res, const std::string& outDir,
                                               const std::string& fontDir)
{
    LabelFontSet fonts(fontDir);
    std::vector<std::string> written;
    for (const Banner& banner : kBanners)
    {
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kBannerW * res.scale, kBannerH * res.scale);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, res.scale, res.scale);
        DrawBanner(cr, banner, &fonts.Fonts());
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        try
        {
            if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
                throw std::runtime_error(std::string("drawing banner ") + banner.file + " failed");
            WritePng(surface, outDir + "/net_content/" + res.folder + banner.file);
        }
        catch (...)
        {
            cairo_surface_destroy(surface);
            throw;
        }
        cairo_surface_destroy(surface);
        written.push_back(banner.file);
    }
    return written;
}

} // namespace Vask::Bundle
