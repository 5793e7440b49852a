/*
 * Draws a fixed table of square pictures and saves each as a PNG for one resolution. A table row
 * becomes the ArtStyle and CelArgs that DrawCel paints onto a new cairo surface, which WritePng
 * then stores. The name list comes from the same table, so both functions give the same names in
 * the same order.
 */
#include "tools/mkbundle/EmitterImages.h"

#include "tools/mkbundle/ImageArt.h"
#include "tools/mkbundle/Images.h"

#include <cairo.h>
#include <stdexcept>

namespace Vask::Bundle
{

namespace
{

struct EmitterImage
{
    const char* name;
    Art art;
    int size; // square, base pixels
    uint32_t colour;
    uint32_t colour2;
};

// Soft, bright shapes: emitters draw them additively, tinted by their colour curves.
const std::vector<EmitterImage>& EmitterTable()
{
    // Row order is the order of both name lists, so the default picture's row has to stay first.
    static const std::vector<EmitterImage> table = {
        {"feverglowstar", Art::Star, 24, 0xfff0a0, 0},  {"glowdot", Art::Glow, 16, 0xffffff, 0},
        {"sparkle", Art::Sparkle, 16, 0xd8f4ff, 0},     {"ember", Art::Glow, 10, 0xffa040, 0},
        {"smokepuff", Art::Glow, 32, 0x8a8a98, 0},      {"bubble", Art::Ring, 16, 0xbfe8ff, 0},
        {"petal", Art::Flower, 16, 0xff9ac8, 0xffe060},
    };
    return table;
}

} // namespace

const std::vector<std::string>& EmitterImageNames()
{
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> list;
        for (const EmitterImage& image : EmitterTable())
            list.push_back(image.name);
        return list;
    }();
    return names;
}

std::vector<std::string> WriteEmitterImages(const Resolution& res, const std::string& outDir)
{
    std::vector<std::string> written;
    for (const EmitterImage& image : EmitterTable())
    {
        ArtStyle style;
        style.art = image.art;
        style.celW = style.celH = image.size;
        style.colour = image.colour;
        style.colour2 = image.colour2;
        // A 24-pixel picture at scale 2 gets a 48-pixel surface; cairo_scale below lets DrawCel
        // keep working in base units.
        const int side = image.size * res.scale;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, res.scale, res.scale);
        CelArgs args;
        args.name = image.name;
        args.w = args.h = image.size;
        DrawCel(cr, style, args);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        try
        {
            // Cairo reports a failed surface creation through its status, not a null pointer.
            if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
                throw std::runtime_error(std::string("drawing emitter image ") + image.name + " failed");
            WritePng(surface, outDir + "/" + ImageFolder(res) + "emitters/" + image.name + ".png");
        }
        catch (...)
        {
            // The surface has no owning object, so it is released here before the error passes on;
            // pictures already saved stay on disk.
            cairo_surface_destroy(surface);
            throw;
        }
        cairo_surface_destroy(surface);
        written.push_back(image.name);
    }
    return written;
}

} // namespace Vask::Bundle
