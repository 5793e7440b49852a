#include "tools/mkbundle/LoadingArt.h"

#include "tools/mkbundle/CairoPaint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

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

// The inner edge of one side of the frame in screen units, the gutter included, from top to
// bottom; x0 is the screen's outer edge and dir points inwards. `grow` pushes a farther layer of
// rock further in, by an amount that wanders along the edge.
void EdgeLine(cairo_t* cr, double x0, double dir, double gutter, bool right, double screenH, double grow)
{
    const double phase = right ? 1.3 : 0.0;
    for (double y = -1; y <= screenH + 1; y += 2)
    {
        const double extra = grow * (1 + 0.5 * std::sin(y * 0.07 + phase));
        cairo_line_to(cr, x0 + dir * (gutter + SideDepth(y, right, screenH) + extra), y);
    }
}

// One side of the frame as a closed path.
void SidePath(cairo_t* cr, double x0, double dir, double gutter, bool right, double screenH, double grow = 0)
{
    cairo_move_to(cr, x0, -1);
    EdgeLine(cr, x0, dir, gutter, right, screenH, grow);
    cairo_line_to(cr, x0, screenH + 1);
    cairo_close_path(cr);
}

// Leaves along the lower edge of the canopy: round lobes, each filled on its own with the
// current source, so overlaps never cancel out.
void CanopyLeaves(cairo_t* cr, double x0, double dir, double gutter, bool right, double screenH,
                  Sequence& rnd)
{
    for (double y = 4; y < 52; y += 5)
    {
        const double r = 4 + rnd.Next() * 5;
        cairo_arc(cr, x0 + dir * (gutter + SideDepth(y, right, screenH) - r * 0.4), y, r, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

// The vines' colours: a dark stem, leaves from their shaded base to their moonlit tip, and the
// moonlight on their upper edges.
constexpr uint32_t kVineStem = 0x2a4434;
constexpr uint32_t kLeafDark = 0x1c3a2c;
constexpr uint32_t kLeafLit = 0x4f8a62;
constexpr uint32_t kMoonRim = 0x9a98e0;

// A point on a vine hanging along one side: t runs from 0 at its top to 1 at its end; the vine
// winds about the wall's inner edge by sway units.
struct VinePath
{
    double x0, dir, gutter, screenH;
    bool right;
    double top, bottom, inset, sway, phase, turns;
    // Hung from a fixed point inset in from the screen's edge rather than along the wall.
    bool hung = false;

    void At(double t, double* x, double* y) const
    {
        *y = top + (bottom - top) * t;
        const double edge = hung ? inset : gutter + SideDepth(*y, right, screenH) - inset;
        *x = x0 + dir * (edge + sway * std::sin(phase + t * turns * 2 * kPi));
    }
};

// A stem tapering from width w0 at its top to w1 at its end, shaded across (lit on the side
// facing the screen's middle, where the moon is) with a thin moonlit line along that side.
void Stem(cairo_t* cr, const VinePath& v, double w0, double w1)
{
    constexpr int kSteps = 80;
    double xs[kSteps + 1], ys[kSteps + 1], nx[kSteps + 1], ny[kSteps + 1];
    for (int i = 0; i <= kSteps; ++i)
        v.At(double(i) / kSteps, &xs[i], &ys[i]);
    for (int i = 0; i <= kSteps; ++i)
    {
        const int a = std::max(0, i - 1), b = std::min(kSteps, i + 1);
        const double dx = xs[b] - xs[a], dy = ys[b] - ys[a], len = std::max(1e-6, std::hypot(dx, dy));
        nx[i] = -dy / len;
        ny[i] = dx / len;
    }
    auto outline = [&](double scale)
    {
        for (int i = 0; i <= kSteps; ++i)
        {
            const double half = (w0 + (w1 - w0) * i / kSteps) / 2 * scale;
            cairo_line_to(cr, xs[i] + nx[i] * half, ys[i] + ny[i] * half);
        }
        for (int i = kSteps; i >= 0; --i)
        {
            const double half = (w0 + (w1 - w0) * i / kSteps) / 2 * scale;
            cairo_line_to(cr, xs[i] - nx[i] * half, ys[i] - ny[i] * half);
        }
        cairo_close_path(cr);
    };
    cairo_new_path(cr);
    outline(1.35);
    Colour(cr, 0x0c0818, 0.8);
    cairo_fill(cr);
    outline(1.0);
    Colour(cr, kVineStem);
    cairo_fill(cr);
    // The lit side: a narrower band shifted towards the middle of the screen.
    cairo_new_path(cr);
    for (int i = 0; i <= kSteps; ++i)
    {
        const double half = (w0 + (w1 - w0) * i / kSteps) / 2;
        const double side = (nx[i] * v.dir > 0 ? 1 : -1) * half * 0.45;
        cairo_line_to(cr, xs[i] + nx[i] * side, ys[i] + ny[i] * side);
    }
    cairo_set_line_width(cr, std::max(0.5, (w0 + w1) * 0.18));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Colour(cr, kMoonRim, 0.45);
    cairo_stroke(cr);
}

// One pointed leaf of length len from its stalk at (x, y), pointing along angle (radians),
// filled from its dark base to its lit tip, a midrib down its middle and the moon on one edge.
void Leaf(cairo_t* cr, double x, double y, double len, double angle)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    const double w = len * 0.42;
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.25, -w, len * 0.7, -w * 0.9, len, 0);
    cairo_curve_to(cr, len * 0.7, w * 0.9, len * 0.25, w, 0, 0);
    cairo_close_path(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, len, 0);
    AddStop(body, 0, kLeafDark, 0);
    AddStop(body, 1, kLeafLit, 0);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    Colour(cr, 0x0c1410, 0.7);
    cairo_set_line_width(cr, std::max(0.3, len * 0.05));
    cairo_stroke(cr);
    // The midrib, and the moonlight along the upper edge.
    cairo_move_to(cr, len * 0.05, 0);
    cairo_curve_to(cr, len * 0.4, -w * 0.12, len * 0.7, -w * 0.1, len * 0.92, 0);
    Colour(cr, 0x14261c, 0.8);
    cairo_set_line_width(cr, std::max(0.25, len * 0.04));
    cairo_stroke(cr);
    cairo_move_to(cr, len * 0.2, -w * 0.62);
    cairo_curve_to(cr, len * 0.45, -w * 0.85, len * 0.75, -w * 0.7, len * 0.95, -w * 0.08);
    Colour(cr, kMoonRim, 0.55);
    cairo_set_line_width(cr, std::max(0.3, len * 0.06));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A vine: its stem, then leaves in pairs along it, alternately to either side, pointing down and
// out; size scales the leaves, and the last stretch curls into a tendril.
void Vine(cairo_t* cr, const VinePath& v, double w0, double w1, double size, double spacing, Sequence& rnd)
{
    Stem(cr, v, w0, w1);
    const double length = v.bottom - v.top;
    int side = 1;
    for (double d = spacing * (0.4 + rnd.Next() * 0.4); d < length * 0.97;
         d += spacing * (0.75 + rnd.Next() * 0.5))
    {
        const double t = d / length;
        double x = 0, y = 0;
        v.At(t, &x, &y);
        const double len = size * (1.0 - 0.35 * t) * (0.8 + rnd.Next() * 0.4);
        // Down and out from the stem: towards the screen's middle or back over the wall.
        const double out = side > 0 ? (v.dir > 0 ? 0.0 : kPi) : (v.dir > 0 ? kPi : 0.0);
        const double droop = (side > 0 ? 1 : -1) * (v.dir > 0 ? 1 : -1) * (0.55 + rnd.Next() * 0.35);
        Leaf(cr, x, y, len, out + droop);
        side = -side;
    }
    // The tendril: a thin spiral out of the vine's end.
    double ex = 0, ey = 0;
    v.At(1, &ex, &ey);
    cairo_new_path(cr);
    for (double a = 0; a < 3.2 * kPi; a += 0.2)
    {
        const double r = w1 * 2.2 * (1 - a / (3.6 * kPi));
        cairo_line_to(cr, ex + v.dir * r * std::sin(a), ey + r * (1 - std::cos(a)));
    }
    Colour(cr, kVineStem);
    cairo_set_line_width(cr, std::max(0.4, w1 * 0.5));
    cairo_stroke(cr);
}

// The vines of one side: a long one winding down the wall's inner edge from the canopy to the
// bushes, a shorter one hanging beside it, and short strands with a few leaves dropping from
// the canopy towards the middle.
void SideVines(cairo_t* cr, double x0, double dir, double gutter, bool right, double screenH, Sequence& rnd)
{
    const double phase = right ? 1.7 : 0.0;
    // Leaves along the canopy's lower edge, hanging in towards the middle.
    for (double y = 5; y < 56; y += 4.5 + rnd.Next() * 2)
    {
        const double x = x0 + dir * (gutter + SideDepth(y, right, screenH) - 3);
        const double angle = dir > 0 ? 0.5 + rnd.Next() * 0.9 : kPi - 0.5 - rnd.Next() * 0.9;
        Leaf(cr, x, y, 9 + rnd.Next() * 4, angle);
    }
    Vine(cr, {x0, dir, gutter, screenH, right, 20, screenH - 30, 3, 4, phase, 2.2}, 4.8, 1.6, 12, 11, rnd);
    Vine(cr, {x0, dir, gutter, screenH, right, 34, screenH * 0.55, -2, 3, phase + 2, 1.4}, 3.0, 1.0, 9, 13,
         rnd);
    for (int i = 0; i < 3; ++i)
    {
        const double x = gutter + 34 + i * 18 + rnd.Next() * 6;
        const double drop = 24 + rnd.Next() * 14 - i * 4;
        const VinePath strand{x0, dir, gutter, screenH, right, 2, 2 + drop, x, 1.5, phase + i, 0.6, true};
        Vine(cr, strand, 2.6, 1.0, 8, 7, rnd);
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
        // A farther, paler layer of rock behind the near one gives the walls depth.
        SidePath(cr, x0, dir, gutter, right, screenH, 9);
        Colour(cr, 0x2c1f4c, 0.9);
        cairo_fill(cr);
        cairo_set_source(cr, shade);
        SidePath(cr, x0, dir, gutter, right, screenH);
        cairo_fill(cr);
        CanopyLeaves(cr, x0, dir, gutter, right, screenH, rnd);
        cairo_pattern_destroy(shade);
        // The moonlight catches the near wall's rim softly, and vines hang over it.
        cairo_new_path(cr);
        EdgeLine(cr, x0, dir, gutter, right, screenH, 0);
        Colour(cr, 0xb8a0ff, 0.12);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        SideVines(cr, x0, dir, gutter, right, screenH, rnd);
    }
    GrassRim(cr, w, screenH, rnd);
    cairo_pattern_t* ground = cairo_pattern_create_linear(0, screenH - 22, 0, screenH);
    AddStop(ground, 0, colour, 0.1);
    AddStop(ground, 1, colour, -0.3);
    Fill(cr, ground);
    cairo_restore(cr);
}

// The image's look as the style table gives it, under a name no special case here takes.
void DrawPlain(cairo_t* cr, const ArtStyle& s, const CelArgs& a)
{
    CelArgs plain = a;
    plain.name = a.name + "_PLAIN";
    DrawCel(cr, s, plain);
}

// The start button: a glossy face in the lower part of each look, below the lights of the bar
// it is placed over, centred on the bar; the rows above it stay clear. It wears the menu buttons'
// look: a blue face and its word in gold over a brown outline.
void StartButton(cairo_t* cr, const ArtStyle& s, const CelArgs& a)
{
    constexpr double kFaceTop = 16;   // the lights end this far below the button's top edge
    constexpr double kFaceW = 150;    // a tab under the bar rather than a cover over it
    constexpr double kBarCentre = 91; // the centre of the row of lights, from the button's left edge
    ArtStyle face = s;
    face.art = Art::Button;
    face.colour = 0x3a7ad0;
    face.label.clear();
    CelArgs faceArgs = a;
    faceArgs.name = a.name + "_FACE";
    faceArgs.w = kFaceW;
    faceArgs.h = a.h - kFaceTop;
    cairo_save(cr);
    cairo_translate(cr, kBarCentre - kFaceW / 2, kFaceTop);
    DrawCel(cr, face, faceArgs);
    const bool pressed = a.cels == 3 ? a.cel == 2 : a.cel % 2 == 1;
    DrawButtonWord(cr, s.label, a.fonts, kFaceW * 0.08, faceArgs.h * 0.13 + (pressed ? 1 : 0), kFaceW * 0.84,
                   faceArgs.h * 0.7);
    cairo_restore(cr);
}

// The frame's sunken track, where the lights lie, in a frame w wide.
void TrackPath(cairo_t* cr, double w)
{
    RoundedRectPath(cr, 9, 12, w - 18, 18, 9);
}

// The bar's frame: a glossy blue pill in a gold rim around a sunken navy track, which the lights
// fill from the left. The lights' row spans the frame's rows 14 to 28.
void BarFrame(cairo_t* cr, const CelArgs& a)
{
    const double w = a.w;
    constexpr double kTop = 7, kBottom = 35;
    const double h = kBottom - kTop;
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, kTop, 0, kBottom);
    AddStop(rim, 0, 0xfff0a0, 0);
    AddStop(rim, 0.5, 0xe8b030, 0);
    AddStop(rim, 1, 0x9a5a10, 0);
    RoundedRectPath(cr, 0.5, kTop, w - 1, h, h / 2);
    Fill(cr, rim);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, kTop + 2, 0, kBottom - 2);
    AddStop(body, 0, 0x3a7ad0, 0.35);
    AddStop(body, 0.55, 0x3a7ad0, -0.1);
    AddStop(body, 1, 0x3a7ad0, -0.45);
    RoundedRectPath(cr, 2.5, kTop + 2, w - 5, h - 4, h / 2 - 2);
    Fill(cr, body);
    // The sunken track, darker at its top where the body's edge shades it.
    cairo_pattern_t* track = cairo_pattern_create_linear(0, 12, 0, 30);
    AddStop(track, 0, 0x060c28, 0);
    AddStop(track, 1, 0x142a66, 0);
    TrackPath(cr, w);
    Fill(cr, track);
    // The gloss on the body's upper edge, kept off the track.
    cairo_save(cr);
    RoundedRectPath(cr, 2.5, kTop + 2, w - 5, h - 4, h / 2 - 2);
    cairo_clip(cr);
    RoundedRectPath(cr, h / 3, kTop + 2.5, w - h / 1.5, 4, 2);
    Colour(cr, 0xffffff, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The night bar lies in the frame's sunken track, cut to its outline, so neither end shows past
// the frame.
void NightBar(cairo_t* cr, const ArtStyle& s, const CelArgs& a)
{
    cairo_save(cr);
    TrackPath(cr, a.w);
    cairo_clip(cr);
    DrawPlain(cr, s, a);
    cairo_restore(cr);
}

// One light of the bar: a slice of a glossy gold fill, as wide as the cel, so that lit lights side
// by side read as one bar. Cel 4 is the row's left end and cel 0 its right end, both rounded.
void BarLight(cairo_t* cr, const CelArgs& a)
{
    const double w = a.w, h = a.h, r = h / 2;
    cairo_new_path(cr);
    if (a.cel == 4)
    {
        cairo_arc(cr, r, r, r, kPi / 2, kPi * 3 / 2);
        cairo_line_to(cr, w, 0);
        cairo_line_to(cr, w, h);
    }
    else if (a.cel == 0)
    {
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, w - r, r, r, -kPi / 2, kPi / 2);
        cairo_line_to(cr, 0, h);
    }
    else
        cairo_rectangle(cr, 0, 0, w, h);
    cairo_close_path(cr);
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(gold, 0, 0xfff6c8, 0);
    AddStop(gold, 0.35, 0xffd850, 0);
    AddStop(gold, 0.7, 0xf0a820, 0);
    AddStop(gold, 1, 0xa86010, 0);
    cairo_save(cr);
    cairo_set_source(cr, gold);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(gold);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, h * 0.12, w, h * 0.22);
    Colour(cr, 0xffffff, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The night title: the plain lettering in its dark outline, ringed by a pale lilac rim lit from
// above and set on a deep violet drop, so it stands off the night sky as the day title does.
void NightLogo(cairo_t* cr, const ArtStyle& s, const CelArgs& a)
{
    cairo_push_group(cr);
    DrawPlain(cr, s, a);
    cairo_pattern_t* letters = cairo_pop_group(cr);
    Colour(cr, 0x0c0420, 0.75);
    MaskAt(cr, letters, 1.5, 3.5);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, a.h * 0.25, 0, a.h * 0.75);
    AddStop(rim, 0, 0xfaf6ff, 0);
    AddStop(rim, 1, 0x9a80f0, 0);
    cairo_set_source(cr, rim);
    MaskRing(cr, letters, 2.2, 16);
    cairo_pattern_destroy(rim);
    cairo_set_source(cr, letters);
    cairo_paint(cr);
    cairo_pattern_destroy(letters);
}

// The trademark sign in its title's look, two cels stacked: by day (cel 0) the day title's serif
// gold in its brown outline, by night (cel 1) the night title's lilac in its deep violet.
void TradeMark(cairo_t* cr, const ArtStyle& s, const CelArgs& a)
{
    ArtStyle look = s;
    if (a.cel == 1)
    {
        look.colour = 0xe0d8ff;
        look.colour2 = 0x2a1a5a;
    }
    CelArgs title = a;
    title.name = "IMAGE_LOAD_LOGO_TM"; // a title's name: the serif face
    title.cel = 0;
    title.cels = 1;
    DrawCel(cr, look, title);
}

} // namespace

void DrawButtonWord(cairo_t* cr, const std::string& word, const LabelFonts* fonts, double x, double y,
                    double w, double h)
{
    ArtStyle style;
    style.art = Art::Label;
    style.colour = 0xffcc20;
    style.colour2 = 0x821c01;
    style.label = word;
    CelArgs args;
    args.name = "BUTTON_WORD";
    args.w = w;
    args.h = h;
    args.fonts = fonts;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    DrawCel(cr, style, args);
    cairo_restore(cr);
}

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
    else if (a.name == "IMAGE_LOAD_DUSKLEN_LOGO")
        NightLogo(cr, s, a);
    else if (a.name == "IMAGE_LOAD_TM")
        TradeMark(cr, s, a);
    else if (a.name == "IMAGE_LOAD_OVERLAY")
        BarFrame(cr, a);
    else if (a.name == "IMAGE_LOAD_LIGHTS")
        BarLight(cr, a);
    else
        return false;
    return true;
}

} // namespace Vask::Bundle
