// mkicon --out FOLDER: writes FOLDER/<N>x<N>/apps/skelvander.png for each size of the hicolor icon
// theme: a rounded sky tile with a row of glossy pegs and a silver ball leaving the launcher.
#include "tools/mkbundle/CairoPaint.h"
#include "tools/toolargs/ToolArgs.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace
{

using Vask::Bundle::GlossyDisc;

const char kUsage[] = "usage: mkicon --out FOLDER\n"
                      "writes FOLDER/<N>x<N>/apps/skelvander.png for N in 32 48 64 128 256\n";
const int kSizes[] = {32, 48, 64, 128, 256};

void RoundedSquare(cairo_t* cr, double x, double y, double side, double radius)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + side - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + side - radius, y + side - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + side - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The icon drawn on a 256-unit square, scaled to the surface.
void Draw(cairo_t* cr, int size)
{
    cairo_scale(cr, size / 256.0, size / 256.0);
    RoundedSquare(cr, 8, 8, 240, 44);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 8, 0, 248);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.30, 0.62, 0.95);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.10, 0.28, 0.62);
    cairo_set_source(cr, sky);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sky);
    cairo_set_line_width(cr, 6);
    cairo_set_source_rgb(cr, 0.06, 0.16, 0.36);
    cairo_stroke(cr);

    // The launcher at the top centre.
    cairo_move_to(cr, 100, 8);
    cairo_line_to(cr, 156, 8);
    cairo_line_to(cr, 140, 52);
    cairo_line_to(cr, 116, 52);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.85, 0.72, 0.25);
    cairo_fill(cr);

    // The ball's trail, then the ball.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, 10);
    cairo_move_to(cr, 128, 52);
    cairo_curve_to(cr, 124, 80, 110, 96, 96, 108);
    cairo_stroke(cr);
    GlossyDisc(cr, 92, 112, 22, 0.78, 0.80, 0.84);

    // Two rows of pegs: orange targets among blue ones.
    const struct
    {
        double x, y;
        bool orange;
    } pegs[] = {{56, 170, false}, {104, 158, true},  {152, 158, false}, {200, 170, true},
                {80, 212, true},  {128, 204, false}, {176, 212, false}};
    for (const auto& peg : pegs)
    {
        if (peg.orange)
            GlossyDisc(cr, peg.x, peg.y, 17, 0.98, 0.50, 0.08);
        else
            GlossyDisc(cr, peg.x, peg.y, 17, 0.15, 0.42, 0.95);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const VaskTool::Args args = VaskTool::Parse(argc, argv, "mkicon", kUsage, {{"out", true}});
    if (!args.Has("out") || !args.operands.empty())
        VaskTool::UsageError("mkicon", kUsage, "--out FOLDER, and nothing else");
    const std::filesystem::path out = args.Value("out");
    for (int size : kSizes)
    {
        const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = out / sizeName / "apps";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec)
        {
            std::fprintf(stderr, "mkicon: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
            return 1;
        }
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(surface);
        Draw(cr, size);
        cairo_destroy(cr);
        // Written beside the target and renamed, so a failed write leaves no half icon.
        const std::filesystem::path target = folder / "skelvander.png";
        const std::filesystem::path temporary = folder / "skelvander.png.tmp";
        const cairo_status_t status = cairo_surface_write_to_png(surface, temporary.c_str());
        cairo_surface_destroy(surface);
        std::filesystem::rename(temporary, target, ec);
        if (status != CAIRO_STATUS_SUCCESS || ec)
        {
            std::fprintf(stderr, "mkicon: cannot write %s\n", target.c_str());
            std::filesystem::remove(temporary, ec);
            return 1;
        }
    }
    return 0;
}
