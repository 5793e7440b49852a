#include "tools/mkbundle/LoadingArt.h"

#include "tools/mkbundle/CairoPaint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace Vask::Bundle
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
// The layout width the loading screen is drawn for, in base units; a wider image adds a gutter
// of (width - kLayoutW) / 2 on each side. The frame reaches down to the display's bottom edge.
constexpr double kLayoutW = 480;
// The night foreground's top image is this high; the lower image starts there.
constexpr double kTopH = 40;

// A small repeatable sequence, so that the normal and the wide images share their shapes.
struct Sequence
{
    uint32_t state;
    double Next()
    {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24);
    }
};

// How far the frame reaches in from the layout's left (or right) edge at screen height y: tree
// trunks down the sides, a canopy hanging from the top corners and bushes at the bottom, all
// clear of the middle where the moon rises and the bar, its lights and the button sit.
double SideDepth(double y, bool right, double screenH)
{
    const double phase = right ? 2.1 : 0.0;
    double depth = 14 + 4 * std::sin(y * 0.11 + phase) + 3 * std::sin(y * 0.037 + 1 + phase);
    if (y < 60)
        depth += 70 * (1 - y / 60) * (1 - y / 60);
    if (y > screenH - 70)
        depth += 26 * ((y - screenH + 70) / 70) * ((y - screenH + 70) / 70);
    return depth;
}

// One side of the frame in screen units, the gutter included; x0 is the screen's outer edge and
// dir points inwards.
void SidePath(cairo_t* cr, double x0, double dir, double gutter, bool right, double screenH)
{
    cairo_move_to(cr, x0, -1);
    for (double y = -1; y <= screenH + 1; y += 2)
        cairo_line_to(cr, x0 + dir * (gutter + SideDepth(y, right, screenH)), y);
    cairo_line_to(cr, x0, screenH + 1);
    cairo_close_path(cr);
}

// Leaves along the lower edge of the canopy: round lobes and a few drops hanging from it. Each
// is filled on its own with the current source, so overlaps never cancel out.
void CanopyLeaves(cairo_t* cr, double x0, double dir, double gutter, bool right, double screenH,
                  Sequence& rnd)
{
    for (double y = 4; y < 52; y += 5)
    {
        const double r = 4 + rnd.Next() * 5;
        cairo_arc(cr, x0 + dir * (gutter + SideDepth(y, right, screenH) - r * 0.4), y, r, 0, 2 * kPi);
        cairo_fill(cr);
    }
    for (int i = 0; i < 5; ++i)
    {
        const double x = x0 + dir * (gutter + 30 + i * 14 + rnd.Next() * 6);
        const double top = 2 + i * 2;
        const double drop = 16 + rnd.Next() * (18 - i * 2.5);
        cairo_move_to(cr, x - 3, top);
        cairo_curve_to(cr, x - 4, top + drop * 0.6, x - 1.5, top + drop, x, top + drop);
        cairo_curve_to(cr, x + 1.5, top + drop, x + 4, top + drop * 0.6, x + 3, top);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

// The grass along the bottom of the screen, blades of varying height.
void GrassRim(cairo_t* cr, double width, double screenH, Sequence& rnd)
{
    cairo_move_to(cr, -1, screenH + 1);
    for (double x = -1; x <= width + 1; x += 4)
    {
        cairo_line_to(cr, x, screenH - 9 + rnd.Next() * 3);
        cairo_line_to(cr, x + 2, screenH - 15 - rnd.Next() * 6);
    }
    cairo_line_to(cr, width + 1, screenH + 1);
    cairo_close_path(cr);
}

// The whole night frame in screen units; each of the two images shows its own band of it, so
// the top and the lower image meet without a seam.
void NightFrame(cairo_t* cr, const CelArgs& a, const ArtStyle& s, double screenY)
{
    const double w = a.w, screenH = a.displayHeight;
    const double gutter = std::max(0.0, (w - kLayoutW) / 2);
    const uint32_t colour = s.colour;
    cairo_save(cr);
    cairo_translate(cr, 0, -screenY);
    Sequence rnd{7};
    for (const bool right : {false, true})
    {
        const double x0 = right ? w : 0;
        const double dir = right ? -1 : 1;
        // Darker at the screen's edge, a little lighter where the moonlight catches the inner rim.
        cairo_pattern_t* shade = cairo_pattern_create_linear(x0, 0, x0 + dir * (gutter + 90), 0);
        AddStop(shade, 0, colour, -0.35);
        AddStop(shade, gutter / (gutter + 90), colour, -0.2);
        AddStop(shade, 1, colour, 0.12);
        cairo_set_source(cr, shade);
        SidePath(cr, x0, dir, gutter, right, screenH);
        cairo_fill(cr);
        CanopyLeaves(cr, x0, dir, gutter, right, screenH, rnd);
        cairo_pattern_destroy(shade);
    }
    GrassRim(cr, w, screenH, rnd);
    cairo_pattern_t* ground = cairo_pattern_create_linear(0, screenH - 22, 0, screenH);
    AddStop(ground, 0, colour, 0.1);
    AddStop(ground, 1, colour, -0.3);
    Fill(cr, ground);
    cairo_restore(cr);
}

// The start button: a glossy face in the lower part of each look, below the lights of the bar
// it is placed over, centred on the bar; the rows above it stay clear.
void StartButton(cairo_t* cr, const ArtStyle& s, const CelArgs& a)
{
    constexpr double kFaceTop = 16;   // the lights end this far below the button's top edge
    constexpr double kFaceW = 150;    // a tab under the bar rather than a cover over it
    constexpr double kBarCentre = 91; // the centre of the row of lights, from the button's left edge
    ArtStyle face = s;
    face.art = Art::Button;
    CelArgs faceArgs = a;
    faceArgs.name = a.name + "_FACE";
    faceArgs.w = kFaceW;
    faceArgs.h = a.h - kFaceTop;
    cairo_save(cr);
    cairo_translate(cr, kBarCentre - kFaceW / 2, kFaceTop);
    DrawCel(cr, face, faceArgs);
    cairo_restore(cr);
}

// The night bar lies under the top of the bar's frame, which has the same width and rounder
// ends: the bar's own look is cut to the frame's outline, so neither end shows past the frame.
void NightBar(cairo_t* cr, const ArtStyle& s, const CelArgs& a)
{
    CelArgs barArgs = a;
    barArgs.name = a.name + "_PLAIN";
    cairo_push_group(cr);
    DrawCel(cr, s, barArgs);
    cairo_pattern_t* bar = cairo_pop_group(cr);

    const ArtStyle frameStyle = StyleFor("IMAGE_LOAD_OVERLAY");
    CelArgs frameArgs = a;
    frameArgs.name = "IMAGE_LOAD_OVERLAY";
    frameArgs.h = frameStyle.celH;
    cairo_push_group(cr);
    DrawCel(cr, frameStyle, frameArgs);
    cairo_pattern_t* frame = cairo_pop_group(cr);

    cairo_set_source(cr, bar);
    cairo_mask(cr, frame);
    cairo_pattern_destroy(frame);
    cairo_pattern_destroy(bar);
}

} // namespace

bool DrawLoadingCel(cairo_t* cr, const ArtStyle& s, const CelArgs& a)
{
    if (a.name == "IMAGE_LOAD_DUSKLEN_FRONT_TOP" || a.name == "IMAGE_LOAD_DUSKLEN_FRONT_TOP_WIDE")
        NightFrame(cr, a, s, 0);
    else if (a.name == "IMAGE_LOAD_DUSKLEN_FRONT" || a.name == "IMAGE_LOAD_DUSKLEN_FRONT_WIDE")
        NightFrame(cr, a, s, kTopH);
    else if (a.name == "IMAGE_LOAD_PLAYNOW")
        StartButton(cr, s, a);
    else if (a.name == "IMAGE_LOAD_DUSKLEN_LOADINGBAR")
        NightBar(cr, s, a);
    else
        return false;
    return true;
}

} // namespace Vask::Bundle
