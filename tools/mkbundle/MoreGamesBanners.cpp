#include "tools/mkbundle/MoreGamesBanners.h"

#include "tools/mkbundle/ImageArt.h"
#include "tools/mkbundle/Images.h"
#include "tools/mkbundle/LoadingArt.h"

#include <cairo.h>
#include <stdexcept>

namespace Vask::Bundle
{

namespace
{

struct Banner
{
    const char* file;
    const char* title;
    uint32_t colour;
};

// Made-up games of the same maker.
const Banner kBanners[] = {
    {"banner_lumen_lanes.png", "LUMEN LANES", 0x2f9fd8},
    {"banner_orbit_gardens.png", "ORBIT GARDENS", 0x4cb050},
};

constexpr int kBannerW = 240;
constexpr int kBannerH = 84;

// A banner in the game's buttons' look: a glossy plate in the game's colour, a gold rim, a round
// emblem of the game at its left and its name in the buttons' gold over a brown outline.
void DrawBanner(cairo_t* cr, const Banner& banner, const LabelFonts* fonts)
{
    constexpr double kRim = 3;
    ArtStyle rim;
    rim.art = Art::Button;
    rim.colour = 0xe8b030;
    CelArgs args;
    args.name = banner.file;
    args.w = kBannerW;
    args.h = kBannerH;
    args.fonts = fonts;
    DrawCel(cr, rim, args);
    ArtStyle face;
    face.art = Art::Button;
    face.colour = banner.colour;
    CelArgs faceArgs = args;
    faceArgs.w = kBannerW - 2 * kRim;
    faceArgs.h = kBannerH - 2 * kRim;
    cairo_save(cr);
    cairo_translate(cr, kRim, kRim);
    DrawCel(cr, face, faceArgs);
    cairo_restore(cr);
    // The emblem: a lit gold sphere on the plate's left.
    const double r = kBannerH * 0.3, cx = kBannerH * 0.5 + 4, cy = kBannerH * 0.5;
    ArtStyle orb;
    orb.art = Art::Orb;
    orb.colour = 0xffe080;
    CelArgs orbArgs = args;
    orbArgs.w = orbArgs.h = 2 * r;
    cairo_save(cr);
    cairo_translate(cr, cx - r, cy - r);
    DrawCel(cr, orb, orbArgs);
    cairo_restore(cr);
    const double textLeft = cx + r + 4;
    DrawButtonWord(cr, banner.title, fonts, textLeft, kBannerH * 0.25, kBannerW - textLeft - 14,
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
