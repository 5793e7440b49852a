#include "tools/mkbundle/MoreGamesBanners.h"

#include "tools/mkbundle/ImageArt.h"
#include "tools/mkbundle/Images.h"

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

constexpr int kBannerW = 260;
constexpr int kBannerH = 84;

} // namespace

std::vector<std::string> WriteMoreGamesBanners(const Resolution& res, const std::string& outDir,
                                               const std::string& fontDir)
{
    LabelFontSet fonts(fontDir);
    std::vector<std::string> written;
    for (const Banner& banner : kBanners)
    {
        ArtStyle style;
        style.art = Art::Ribbon;
        style.celW = kBannerW;
        style.celH = kBannerH;
        style.colour = banner.colour;
        style.colour2 = 0xffffff;
        style.label = banner.title;
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kBannerW * res.scale, kBannerH * res.scale);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, res.scale, res.scale);
        CelArgs args;
        args.name = banner.file;
        args.w = kBannerW;
        args.h = kBannerH;
        args.fonts = &fonts.Fonts();
        DrawCel(cr, style, args);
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
