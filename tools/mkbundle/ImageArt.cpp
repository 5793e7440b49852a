#include "tools/mkbundle/ImageArt.h"

#include "tools/mkbundle/CairoPath.h"
#include "tools/mkbundle/EffectArt.h"

#include "tools/mkbundle/HelpArt.h"
#include "tools/mkbundle/LoadingArt.h"
#include "tools/mkbundle/MasterArt.h"
#include "tools/mkbundle/SpinArt.h"
#include "tools/mkbundle/StoryArt.h"
#include "tools/mkbundle/TrophyRoomArt.h"
#include "tools/mkbundle/TutorialArt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Vask::Bundle
{

namespace
{

constexpr double kPi = 3.14159265358979323846;

struct Rgb
{
    double r, g, b;
};

Rgb Hex(uint32_t c)
{
    return {((c >> 16) & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0, (c & 0xff) / 255.0};
}

Rgb Mix(Rgb a, Rgb b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Light(Rgb c, double t)
{
    return Mix(c, {1, 1, 1}, t);
}
Rgb Dark(Rgb c, double t)
{
    return Mix(c, {0, 0, 0}, t);
}

void Set(cairo_t* cr, Rgb c, double a = 1.0)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}
void Stop(cairo_pattern_t* p, double at, Rgb c, double a = 1.0)
{
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, a);
}

void FillWith(cairo_t* cr, cairo_pattern_t* p, bool preserve = false)
{
    cairo_set_source(cr, p);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Fills the current path with the pattern (and frees it), then outlines the path.
void FillAndOutline(cairo_t* cr, cairo_pattern_t* p, Rgb edge, double width)
{
    FillWith(cr, p, true);
    Set(cr, edge);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// A small deterministic generator so scattered details are the same on every build.
struct Rand
{
    uint32_t s;
    explicit Rand(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    double Next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s & 0xffffff) / double(0x1000000);
    }
};

uint32_t Seed(const std::string& name, int cel)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return h ^ (uint32_t(cel) * 0x9e3779b9u);
}

// The lit colour of a hit peg or brick (image numbers 4 to 7 for the kinds 0 to 3: blue, orange,
// purple, green): the kind's own hue, bright enough to tell from the unlit one at a glance.
Rgb LitPegColour(int variant)
{
    static const uint32_t kLit[] = {0x7fd6ff, 0xffd52e, 0xe4a4ff, 0xa6ff78};
    return Hex(kLit[(variant - 4) & 3]);
}

void Orb(cairo_t* cr, double cx, double cy, double r, Rgb c)
{
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r);
    Stop(body, 0.0, Light(c, 0.6));
    Stop(body, 0.5, c);
    Stop(body, 1.0, Dark(c, 0.45));
    cairo_arc(cr, cx, cy, r * 0.94, 0, 2 * kPi);
    FillAndOutline(cr, body, Dark(c, 0.6), std::max(0.5, r * 0.1));
    // Specular highlight
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.25, cy - r * 0.45);
    cairo_scale(cr, r * 0.5, r * 0.3);
    cairo_pattern_t* hl = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    Stop(hl, 0.0, {1, 1, 1}, 0.9);
    Stop(hl, 1.0, {1, 1, 1}, 0.0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    FillWith(cr, hl);
    cairo_restore(cr);
}

// `shine` scales the gloss: below 1 for a face whose light label needs a darker top.
void Glossy(cairo_t* cr, double x, double y, double w, double h, double r, Rgb c, double press = 0,
            double shine = 1)
{
    cairo_pattern_t* body = cairo_pattern_create_linear(0, y, 0, y + h);
    Stop(body, 0.0, Light(c, 0.35 - press * 0.3));
    Stop(body, 0.55, Dark(c, press * 0.15));
    Stop(body, 1.0, Dark(c, 0.35));
    RoundRect(cr, x, y, w, h, r);
    FillAndOutline(cr, body, Dark(c, 0.55), std::max(0.6, std::min(w, h) * 0.06));
    // Gloss on the upper half
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, y, 0, y + h * 0.5);
    Stop(gloss, 0.0, {1, 1, 1}, (0.55 - press * 0.3) * shine);
    Stop(gloss, 1.0, {1, 1, 1}, 0.08 * shine);
    const double in = std::min(w, h) * 0.1;
    RoundRect(cr, x + in, y + in * 0.7, w - 2 * in, h * 0.45, r * 0.8);
    FillWith(cr, gloss);
}

// A white die of the given size centred on (cx, cy), turned by angle, its top face showing pips
// (1 to 6).
void Die(cairo_t* cr, double cx, double cy, double size, double angle, int pips)
{
    // A cartoon cube like the masters' busts: flat lit faces (front, top, right side) in a bold
    // dark outline, round pips with a glint.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    const double half = size / 2, depth = size * 0.2, line = std::max(0.8, size * 0.07);
    const Rgb ink = Hex(0x2a2450);
    RoundRect(cr, -half + depth * 0.4, -half + size * 0.12, size + depth * 0.6, size, size * 0.2);
    Set(cr, Hex(0x000000), 0.3);
    cairo_fill(cr);
    // The top and right faces behind the front one.
    cairo_move_to(cr, -half + size * 0.1, -half);
    cairo_line_to(cr, -half + size * 0.1 + depth, -half - depth);
    cairo_line_to(cr, half + depth, -half - depth);
    cairo_line_to(cr, half + depth, half - size * 0.1 - depth);
    cairo_line_to(cr, half, half - size * 0.1);
    cairo_line_to(cr, half, -half);
    cairo_close_path(cr);
    Set(cr, Hex(0xb8b4dc));
    cairo_fill_preserve(cr);
    Set(cr, ink);
    cairo_set_line_width(cr, line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_move_to(cr, -half + size * 0.1 + depth, -half - depth);
    cairo_line_to(cr, half + depth, -half - depth);
    cairo_line_to(cr, half, -half);
    cairo_line_to(cr, -half + size * 0.1, -half);
    cairo_close_path(cr);
    Set(cr, Hex(0xffffff));
    cairo_fill(cr);
    RoundRect(cr, -half, -half, size, size, size * 0.18);
    cairo_pattern_t* face = cairo_pattern_create_linear(0, -half, 0, half);
    Stop(face, 0.0, Hex(0xffffff));
    Stop(face, 1.0, Hex(0xe4e0f8));
    FillAndOutline(cr, face, ink, line);
    static const double kSpots[7][2] = {{0, 0}, {-1, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, 0}, {1, 0}};
    static const int kUsed[7][6] = {
        {0}, {0}, {1, 2}, {0, 1, 2}, {1, 2, 3, 4}, {0, 1, 2, 3, 4}, {1, 2, 3, 4, 5, 6}};
    const int n = std::clamp(pips, 1, 6);
    for (int k = 0; k < n; ++k)
    {
        const double* spot = kSpots[kUsed[n][k]];
        const double px = spot[0] * size * 0.26, py = spot[1] * size * 0.26, r = size * 0.1;
        cairo_arc(cr, px, py, r, 0, 2 * kPi);
        Set(cr, Hex(0x3a2a8a));
        cairo_fill(cr);
        cairo_arc(cr, px - r * 0.3, py - r * 0.3, r * 0.3, 0, 2 * kPi);
        Set(cr, Hex(0xffffff), 0.7);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// A padlock filling the box: a steel shackle over a glossy body with a keyhole.
void Padlock(cairo_t* cr, double x, double y, double w, double h, Rgb c)
{
    cairo_arc(cr, x + w / 2, y + h * 0.42, w * 0.28, kPi, 2 * kPi);
    Set(cr, Hex(0xb0b8c8));
    cairo_set_line_width(cr, w * 0.14);
    cairo_stroke(cr);
    Glossy(cr, x + w * 0.1, y + h * 0.42, w * 0.8, h * 0.54, w * 0.12, c);
    Set(cr, Dark(c, 0.6));
    cairo_arc(cr, x + w / 2, y + h * 0.62, w * 0.09, 0, 2 * kPi);
    cairo_fill(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double ro, double ri, int points, double turn)
{
    for (int i = 0; i < points * 2; ++i)
    {
        const double a = turn - kPi / 2 + i * kPi / points;
        const double r = (i % 2 == 0) ? ro : ri;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void Glow(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb c, double alpha)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    Stop(p, 0.0, c, alpha);
    Stop(p, 0.4, c, alpha * 0.6);
    Stop(p, 1.0, c, 0.0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    FillWith(cr, p);
    cairo_restore(cr);
}

// A band of shadow over a w x h field along the edge at (x0, y0), gone at (x1, y1).
void EdgeShadow(cairo_t* cr, double x0, double y0, double x1, double y1, double alpha, double w, double h)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    Stop(p, 0.0, {0, 0, 0}, alpha);
    Stop(p, 0.35, {0, 0, 0}, alpha * 0.45);
    Stop(p, 1.0, {0, 0, 0}, 0.0);
    cairo_rectangle(cr, 0, 0, w, h);
    FillWith(cr, p);
}

// The field under the frame: soft shadows inside its top, left and right edges and below the
// master's window at the top middle (134..213 across, 28 deep), all fading out well before the
// pegs' rows.
void FieldShadow(cairo_t* cr, double w, double h)
{
    EdgeShadow(cr, 0, 0, 0, 16, 0.5, w, h);
    EdgeShadow(cr, 0, 0, 10, 0, 0.4, w, h);
    EdgeShadow(cr, w, 0, w - 10, 0, 0.4, w, h);
    cairo_save(cr);
    cairo_translate(cr, 172, 24);
    cairo_scale(cr, 46, 14);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    Stop(p, 0.0, {0, 0, 0}, 0.35);
    Stop(p, 0.6, {0, 0, 0}, 0.18);
    Stop(p, 1.0, {0, 0, 0}, 0.0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    FillWith(cr, p);
    cairo_restore(cr);
}

// Text centred in a box, shrunk to fit, with a dark outline and a light-to-colour fill; `lift` is
// how much lighter the fill's top is.
void Text(cairo_t* cr, const LabelFonts* fonts, const std::string& text, double x, double y, double w,
          double h, Rgb fill, Rgb outline, bool serif = false, double lift = 0.6)
{
    if (text.empty() || !fonts)
        return;
    cairo_save(cr);
    cairo_set_font_face(cr, serif && fonts->serif ? fonts->serif : fonts->bold);
    double size = h * 0.78;
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    const double maxW = w * 0.92;
    if (ext.width > maxW && ext.width > 0)
    {
        size *= maxW / ext.width;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, text.c_str(), &ext);
    }
    const double tx = x + (w - ext.width) / 2 - ext.x_bearing;
    const double ty = y + (h - ext.height) / 2 - ext.y_bearing;
    cairo_move_to(cr, tx, ty);
    cairo_text_path(cr, text.c_str());
    Set(cr, outline);
    cairo_set_line_width(cr, std::max(1.0, size * 0.16));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, ty + ext.y_bearing, 0, ty);
    Stop(p, 0.0, Light(fill, lift));
    Stop(p, 1.0, fill);
    FillWith(cr, p);
    cairo_restore(cr);
}

// A fever bin's value across a pill of w by h: every value in one size of figures at their
// natural width, margins either side inside the rim (a value too wide for its pill is narrowed).
void BonusFigures(cairo_t* cr, const LabelFonts* fonts, const std::string& text, double w, double h, Rgb fill,
                  Rgb outline)
{
    if (text.empty() || !fonts)
        return;
    cairo_save(cr);
    cairo_set_font_face(cr, fonts->bold);
    // Sized so that the widest value, "100,000", fits its plate at its natural width.
    const double size = h * 0.56;
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    const double room = w - h * 0.55;
    const double narrow = ext.width > room ? room / ext.width : 1.0;
    // Centred on the pill's middle by the figures' height (the comma hangs below).
    cairo_text_extents_t digits;
    cairo_text_extents(cr, "0", &digits);
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, narrow, 1.0);
    const double ty = -digits.height / 2 - digits.y_bearing;
    cairo_move_to(cr, -ext.width / 2 - ext.x_bearing, ty);
    cairo_text_path(cr, text.c_str());
    cairo_restore(cr);
    Set(cr, outline);
    cairo_set_line_width(cr, std::max(1.0, size * 0.16));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p =
        cairo_pattern_create_linear(0, h / 2 - digits.height / 2, 0, h / 2 + digits.height / 2);
    Stop(p, 0.0, Light(fill, 0.5));
    Stop(p, 1.0, fill);
    FillWith(cr, p);
}

// A metal rail's shading across its thickness: lit at its outer edge, dark at its inner one.
void RailStops(cairo_pattern_t* p, Rgb c)
{
    Stop(p, 0, Light(c, 0.3));
    Stop(p, 0.5, c);
    Stop(p, 0.85, Dark(c, 0.3));
    Stop(p, 1, Dark(c, 0.6));
}

// One side of the camera's frame over the zoomed board: a metal rail kCameraRail thick at the
// screen's edge (wider than a zoomed peg's radius, so the pegs it cuts mostly pass under it), a
// brass lip along its inner edge, then a deep shadow fading into the picture, so what the frame
// cuts reads as passing under it. The sides' shadows stop where the top's and the bottom's begin;
// those run the whole width.
constexpr double kCameraRail = 14;

void CameraEdge(cairo_t* cr, const CelArgs& a, Rgb c)
{
    const double w = a.w, h = a.h;
    const bool vertical = h > w;
    const bool reverse =
        a.name.find("BOTTOM") != std::string::npos || a.name.find("RIGHT") != std::string::npos;
    const double across = vertical ? w : h, along = vertical ? h : w;
    cairo_save(cr);
    if (vertical)
    {
        // Drawn as a top rail turned: x across, y along.
        cairo_matrix_t turn;
        cairo_matrix_init(&turn, 0, 1, 1, 0, 0, 0);
        cairo_transform(cr, &turn);
    }
    if (reverse)
    {
        cairo_translate(cr, 0, across);
        cairo_scale(cr, 1, -1);
    }
    const double rail = std::min(kCameraRail, across);
    const double from = vertical ? rail : 0, to = vertical ? along - rail : along;
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, rail, 0, across);
    // A soft vignette, deep at the lip (what the rail cuts sinks into it) and easing out.
    for (int i = 0; i <= 8; ++i)
    {
        const double t = i / 8.0;
        Stop(shade, t, {0, 0, 0}, 0.95 * (1 - t) * (1 - t));
    }
    cairo_rectangle(cr, from, rail, to - from, across - rail);
    FillWith(cr, shade);
    cairo_pattern_t* metal = cairo_pattern_create_linear(0, 0, 0, rail);
    RailStops(metal, c);
    cairo_rectangle(cr, 0, 0, along, rail);
    FillWith(cr, metal);
    // The sides' lips meet the top's and the bottom's at the corners, not running over them.
    const double lipFrom = vertical ? rail - 1.4 : 0, lipTo = vertical ? along - rail + 1.4 : along;
    cairo_rectangle(cr, lipFrom, rail - 1.4, lipTo - lipFrom, 1.4);
    Set(cr, Hex(0xe0b04a));
    cairo_fill(cr);
    cairo_rectangle(cr, lipFrom, rail - 1.4, lipTo - lipFrom, 0.4);
    Set(cr, Hex(0xfff0b0), 0.8);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The share of a fever bin's gate (its whole height) its plinth takes below the middle.
constexpr double kHaloPlinth = 1.0 / 12;

// A side bar's inset panel as a cabinet's marquee: a deep panel in a brass inlay, a column of
// warm bulbs in brass sockets down its middle, one every kMarqueeStep from the bar's middle, with
// brass studs half-way between them (a tenth of a 320-long bar). Nothing but the bulbs and studs
// lies within a sixth of the bar's width of its middle line, so the game can lay that column of
// bulbs elsewhere.
constexpr double kMarqueeMinWidth = 40;
constexpr double kMarqueeStep = 32;

void MarqueePanel(cairo_t* cr, double w, double h, double in, Rgb c)
{
    const Rgb brass = Hex(0xe0b04a);
    RoundRect(cr, in, in * 2, w - 2 * in, h - 4 * in, in * 0.6);
    Set(cr, Dark(c, 0.55));
    cairo_fill_preserve(cr);
    Set(cr, Dark(brass, 0.55));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    RoundRect(cr, in, in * 2, w - 2 * in, h - 4 * in, in * 0.6);
    Set(cr, brass);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    const double x = w / 2;
    const int reach = int((h / 2 - in * 2 - kMarqueeStep / 2) / kMarqueeStep);
    for (int k = -reach; k <= reach; ++k)
    {
        const double y = h / 2 + k * kMarqueeStep;
        if (k > -reach)
        {
            const double sy = y - kMarqueeStep / 2;
            Orb(cr, x, sy, 1.3, brass);
        }
        Glow(cr, x, y, 6.5, 6.5, Hex(0xffc850), 0.55);
        cairo_arc(cr, x, y, 4.2, 0, 2 * kPi);
        Set(cr, Dark(brass, 0.5));
        cairo_fill(cr);
        cairo_arc(cr, x, y, 3.7, 0, 2 * kPi);
        Set(cr, brass);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        cairo_pattern_t* bulb = cairo_pattern_create_radial(x - 0.8, y - 0.9, 0.2, x, y, 3.2);
        Stop(bulb, 0.0, Hex(0xffffff));
        Stop(bulb, 0.45, Hex(0xfff0a0));
        Stop(bulb, 1.0, Hex(0xf0a030));
        cairo_arc(cr, x, y, 3.2, 0, 2 * kPi);
        FillWith(cr, bulb);
    }
}

// Nine-slice frame: the border runs straight through the middle third of each side and the
// middle is flat, so stretching or tiling the middle slices leaves no seams.
// A sealed frame is opaque from its outer edge to 1.5 borders in.
void NineSlice(cairo_t* cr, double w, double h, Rgb edge, Rgb fill, double fillAlpha, bool filled,
               bool sealed = false)
{
    const double m = std::min(w, h);
    const double t = std::max(1.0, std::floor(m / 10)); // border thickness
    const double r = std::min(m / 3 - t, m * 0.22);     // corner radius, inside the corner slice
    RoundRect(cr, t / 2, t / 2, w - t, h - t, r);
    if (filled)
    {
        Set(cr, fill, fillAlpha);
        cairo_fill_preserve(cr);
    }
    Set(cr, edge);
    cairo_set_line_width(cr, t);
    cairo_stroke(cr);
    if (sealed)
    {
        // An opaque shadow band from the border to 1.5 borders in, where a dialog's fill begins:
        // nothing behind the frame shows between the two.
        RoundRect(cr, t * 1.225, t * 1.225, w - 2.45 * t, h - 2.45 * t, std::max(0.0, r - t * 0.725));
        Set(cr, Dark(edge, 0.55));
        cairo_set_line_width(cr, t * 0.6);
        cairo_stroke(cr);
    }
    // Light inner line and dark outer line give the border some depth.
    RoundRect(cr, t * 1.25, t * 1.25, w - 2.5 * t, h - 2.5 * t, std::max(0.0, r - t * 0.75));
    Set(cr, Light(edge, 0.45), sealed ? 1.0 : 0.9);
    cairo_set_line_width(cr, std::max(0.5, t * 0.3));
    cairo_stroke(cr);
    RoundRect(cr, 0.25, 0.25, w - 0.5, h - 0.5, r + t / 2);
    Set(cr, Dark(edge, 0.5), 0.9);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
}

// The shutter over the replay button while no replay is ready: two steel doors meeting at a
// seam down the middle (they slide apart from it), ribbed across, with the camera stamped into
// them across the seam, so that it reads as the camera's closed hatch.
void ReplayShutter(cairo_t* cr, double w, double h, Rgb face)
{
    const double m = std::min(w, h), r = m * 0.22;
    const Rgb steel = Mix(face, Hex(0x6a8cc0), 0.35);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, h);
    Stop(body, 0.0, Light(steel, 0.3));
    Stop(body, 0.5, steel);
    Stop(body, 1.0, Dark(steel, 0.35));
    RoundRect(cr, 1, 1, w - 2, h - 2, r);
    FillAndOutline(cr, body, Dark(steel, 0.6), std::max(0.6, m * 0.05));
    cairo_save(cr);
    RoundRect(cr, 2, 2, w - 4, h - 4, r * 0.85);
    cairo_clip(cr);
    // Ribs across both doors: a dark groove under a bright edge.
    const double pitch = h / 7;
    for (double y = pitch; y < h - pitch * 0.5; y += pitch)
    {
        cairo_rectangle(cr, 0, y, w, std::max(0.6, m * 0.03));
        Set(cr, Dark(steel, 0.55), 0.55);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, y + std::max(0.6, m * 0.03), w, std::max(0.5, m * 0.02));
        Set(cr, Light(steel, 0.6), 0.45);
        cairo_fill(cr);
    }
    // The camera, stamped in: its shadow up and left, its lit edge down and right.
    const double s = m * 0.62, cx = w / 2, cy = h / 2;
    auto camera = [&](double dx, double dy)
    {
        cairo_new_path(cr);
        RoundRect(cr, cx - s * 0.42 + dx, cy - s * 0.24 + dy, s * 0.84, s * 0.56, s * 0.08);
        cairo_rectangle(cr, cx - s * 0.16 + dx, cy - s * 0.36 + dy, s * 0.32, s * 0.14);
    };
    const double d = std::max(0.6, m * 0.025);
    camera(d, d);
    Set(cr, Light(steel, 0.55), 0.7);
    cairo_fill(cr);
    camera(-d * 0.5, -d * 0.5);
    Set(cr, Dark(steel, 0.45), 0.95);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy + s * 0.04, s * 0.19, 0, 2 * kPi);
    Set(cr, Light(steel, 0.25));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy + s * 0.04, s * 0.11, 0, 2 * kPi);
    Set(cr, Dark(steel, 0.6));
    cairo_fill(cr);
    // The seam where the doors meet.
    cairo_rectangle(cr, cx - std::max(0.5, m * 0.025), 0, std::max(1.0, m * 0.05), h);
    Set(cr, Dark(steel, 0.75), 0.9);
    cairo_fill(cr);
    cairo_rectangle(cr, cx + std::max(0.5, m * 0.025), 0, std::max(0.5, m * 0.02), h);
    Set(cr, Light(steel, 0.5), 0.5);
    cairo_fill(cr);
    cairo_restore(cr);
    // A rivet in each outer corner, holding each door to its runner.
    const double rr = std::min(m * 0.07, 2.2);
    for (double y : {h * 0.16, h * 0.84})
        for (double x : {w * 0.15, w * 0.85})
            Orb(cr, x, y, rr, Hex(0xc4cad4));
}

void Icon(cairo_t* cr, const std::string& name, double cx, double cy, double s)
{
    cairo_save(cr);
    Set(cr, {1, 1, 1}, 0.95);
    if (name.find("INSTANTREPLAY") != std::string::npos)
    {
        // A camera: body, viewfinder and a dark lens.
        RoundRect(cr, cx - s * 0.42, cy - s * 0.24, s * 0.84, s * 0.56, s * 0.08);
        cairo_rectangle(cr, cx - s * 0.16, cy - s * 0.36, s * 0.32, s * 0.14);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 0.1, 0.2, 0.4, 0.9);
        cairo_arc(cr, cx, cy + s * 0.04, s * 0.17, 0, 2 * kPi);
        cairo_fill(cr);
    }
    else if (name.find("PLAY") != std::string::npos || name.find("FFWD") != std::string::npos)
    {
        const int n = name.find("FFWD") != std::string::npos ? 2 : 1;
        for (int i = 0; i < n; ++i)
        {
            const double off = (n == 2) ? (i - 0.5) * s * 0.5 : 0;
            cairo_move_to(cr, cx - s * 0.3 + off + s * 0.05, cy - s * 0.35);
            cairo_line_to(cr, cx + s * 0.35 + off * (n == 2 ? 0.6 : 1), cy);
            cairo_line_to(cr, cx - s * 0.3 + off + s * 0.05, cy + s * 0.35);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
    }
    else if (name.find("STOP") != std::string::npos)
    {
        RoundRect(cr, cx - s * 0.28, cy - s * 0.28, s * 0.56, s * 0.56, s * 0.06);
        cairo_fill(cr);
    }
    else if (name.find("SAVE") != std::string::npos)
    {
        RoundRect(cr, cx - s * 0.32, cy - s * 0.32, s * 0.64, s * 0.64, s * 0.06);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 0.1, 0.2, 0.4, 0.9);
        cairo_rectangle(cr, cx - s * 0.18, cy - s * 0.32, s * 0.36, s * 0.2);
        cairo_rectangle(cr, cx - s * 0.22, cy + s * 0.04, s * 0.44, s * 0.22);
        cairo_fill(cr);
    }
    else
    {
        // The fire button's target sight
        cairo_set_line_width(cr, s * 0.08);
        cairo_arc(cr, cx, cy, s * 0.28, 0, 2 * kPi);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - s * 0.42, cy);
        cairo_line_to(cr, cx + s * 0.42, cy);
        cairo_move_to(cr, cx, cy - s * 0.42);
        cairo_line_to(cr, cx, cy + s * 0.42);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void Mark(cairo_t* cr, int kind, double cx, double cy, double s)
{
    // Shapes that tell the peg colours apart without colour.
    Set(cr, {1, 1, 1}, 0.92);
    switch (kind % 8)
    {
    case 0:
        cairo_arc(cr, cx, cy, s * 0.3, 0, 2 * kPi);
        break;
    case 1:
        cairo_move_to(cr, cx, cy - s * 0.35);
        cairo_line_to(cr, cx + s * 0.32, cy + s * 0.25);
        cairo_line_to(cr, cx - s * 0.32, cy + s * 0.25);
        cairo_close_path(cr);
        break;
    case 2:
        cairo_rectangle(cr, cx - s * 0.25, cy - s * 0.25, s * 0.5, s * 0.5);
        break;
    case 3:
        cairo_move_to(cr, cx, cy - s * 0.35);
        cairo_line_to(cr, cx + s * 0.3, cy);
        cairo_line_to(cr, cx, cy + s * 0.35);
        cairo_line_to(cr, cx - s * 0.3, cy);
        cairo_close_path(cr);
        break;
    case 4:
        StarPath(cr, cx, cy, s * 0.38, s * 0.16, 5, 0);
        break;
    case 5:
        cairo_rectangle(cr, cx - s * 0.35, cy - s * 0.1, s * 0.7, s * 0.2);
        cairo_rectangle(cr, cx - s * 0.1, cy - s * 0.35, s * 0.2, s * 0.7);
        break;
    case 6:
        cairo_rectangle(cr, cx - s * 0.35, cy - s * 0.1, s * 0.7, s * 0.2);
        break;
    default:
        cairo_set_line_width(cr, s * 0.12);
        cairo_arc(cr, cx, cy, s * 0.26, 0, 2 * kPi);
        cairo_stroke(cr);
        return;
    }
    cairo_fill(cr);
}

void Face(cairo_t* cr, double cx, double cy, double r, Rgb hair, int index)
{
    const Rgb skin = Mix(Hex(0xf2c9a0), Hex(0x9a6840), (index * 3 % 7) / 8.0);
    // Head
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    Stop(p, 0, Light(skin, 0.3));
    Stop(p, 1, Dark(skin, 0.15));
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    FillAndOutline(cr, p, Dark(skin, 0.5), r * 0.05);
    // Beard on every third face
    if (index % 3 == 1)
    {
        cairo_arc(cr, cx, cy + r * 0.15, r * 0.85, kPi * 0.05, kPi * 0.95);
        cairo_curve_to(cr, cx - r * 0.5, cy + r * 1.2, cx + r * 0.5, cy + r * 1.2, cx + r * 0.85,
                       cy + r * 0.2);
        Set(cr, Mix(hair, Hex(0x808080), 0.5));
        cairo_fill(cr);
    }
    // Headwear: cap, pointed hat, crown or headband
    switch (index % 4)
    {
    case 0:
        cairo_arc(cr, cx, cy, r * 1.02, kPi * 1.05, kPi * 1.95);
        cairo_close_path(cr);
        break;
    case 1:
        cairo_move_to(cr, cx - r * 1.1, cy - r * 0.35);
        cairo_curve_to(cr, cx - r * 0.4, cy - r * 0.6, cx + r * 0.1, cy - r * 1.6, cx + r * 0.55,
                       cy - r * 1.9);
        cairo_curve_to(cr, cx + r * 0.5, cy - r * 1.2, cx + r * 0.8, cy - r * 0.7, cx + r * 1.1,
                       cy - r * 0.35);
        cairo_close_path(cr);
        break;
    case 2:
        cairo_move_to(cr, cx - r * 0.8, cy - r * 0.45);
        for (int i = 0; i <= 4; ++i)
        {
            cairo_line_to(cr, cx - r * 0.8 + i * r * 0.4, cy - r * (i % 2 == 0 ? 1.35 : 0.95));
        }
        cairo_line_to(cr, cx + r * 0.8, cy - r * 0.45);
        cairo_close_path(cr);
        hair = Hex(0xf0c040);
        break;
    default:
        cairo_arc(cr, cx, cy, r * 1.02, kPi * 1.1, kPi * 1.9);
        cairo_close_path(cr);
        DomeBandPath(cr, cx, cy, r * 1.02, -r * 0.52, -r * 0.32, r * 0.05);
        break;
    }
    Set(cr, hair);
    cairo_fill_preserve(cr);
    Set(cr, Dark(hair, 0.5));
    cairo_set_line_width(cr, r * 0.05);
    cairo_stroke(cr);
    // Eyes, glasses on some, and a smile
    Set(cr, {1, 1, 1});
    cairo_arc(cr, cx - r * 0.35, cy + r * 0.05, r * 0.2, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + r * 0.35, cy + r * 0.05, r * 0.2, 0, 2 * kPi);
    cairo_fill(cr);
    Set(cr, {0.1, 0.1, 0.15});
    cairo_arc(cr, cx - r * 0.32, cy + r * 0.08, r * 0.1, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + r * 0.38, cy + r * 0.08, r * 0.1, 0, 2 * kPi);
    cairo_fill(cr);
    if (index % 5 == 3)
    {
        cairo_set_line_width(cr, r * 0.06);
        cairo_arc(cr, cx - r * 0.35, cy + r * 0.05, r * 0.26, 0, 2 * kPi);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + r * 0.35, cy + r * 0.05, r * 0.26, 0, 2 * kPi);
        cairo_move_to(cr, cx - r * 0.09, cy + r * 0.05);
        cairo_line_to(cr, cx + r * 0.09, cy + r * 0.05);
        cairo_stroke(cr);
    }
    cairo_set_line_width(cr, r * 0.08);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, cx, cy + r * 0.3, r * 0.3, kPi * 0.2, kPi * 0.8);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void Hill(cairo_t* cr, double w, double h, double top, double amp, double freq, double phase, Rgb c)
{
    cairo_move_to(cr, 0, h);
    for (int i = 0; i <= 64; ++i)
    {
        const double x = w * i / 64.0;
        const double y = top + amp * (0.5 + 0.5 * std::sin(phase + freq * x / w * 2 * kPi));
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, h);
    Stop(p, 0, Light(c, 0.15));
    Stop(p, 1, Dark(c, 0.35));
    FillWith(cr, p);
}

bool IsNight(const std::string& name, Rgb c)
{
    return name.find("DUSKLEN") != std::string::npos || (0.3 * c.r + 0.59 * c.g + 0.11 * c.b) < 0.25;
}

// A room: panelled wall, shelves and spotlights.
void Interior(cairo_t* cr, const CelArgs& a, const ArtStyle& s)
{
    const Rgb base = Hex(s.colour);
    const double w = a.w, h = a.h;
    cairo_pattern_t* wall = cairo_pattern_create_linear(0, 0, 0, h);
    Stop(wall, 0, Dark(base, 0.45));
    Stop(wall, 1, Dark(base, 0.1));
    cairo_rectangle(cr, 0, 0, w, h);
    FillWith(cr, wall);
    for (double x = 0; x < w; x += w / 12)
    {
        cairo_rectangle(cr, x, 0, 1.5, h);
        Set(cr, Dark(base, 0.6), 0.5);
        cairo_fill(cr);
    }
    for (int i = 0; i < 3; ++i)
    {
        Glow(cr, w * (0.2 + 0.3 * i), h * 0.3, w * 0.14, h * 0.3, {1, 0.95, 0.8}, 0.25);
    }
    for (int shelf = 0; shelf < 2; ++shelf)
    {
        const double y = h * (0.42 + shelf * 0.3);
        Glossy(cr, w * 0.05, y, w * 0.9, h * 0.035, 2, Mix(base, Hex(0xb07a40), 0.6));
        cairo_rectangle(cr, w * 0.05, y + h * 0.035, w * 0.9, h * 0.02);
        Set(cr, {0, 0, 0}, 0.25);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, h * 0.9, w, h * 0.1);
    Set(cr, Dark(base, 0.55));
    cairo_fill(cr);
    if (!s.label.empty())
    {
        Text(cr, a.fonts, s.label, w * 0.15, h * 0.04, w * 0.7, h * 0.14, Hex(0xffe060), Hex(0x402010), true);
    }
}

// The main menu's and the loading screen's backdrops leave the sun and the moon to their own
// images.
bool DrawsOwnSkyBody(const std::string& name)
{
    return name.rfind("IMAGE_MM_", 0) != 0 && name.rfind("IMAGE_LOAD_", 0) != 0;
}

// The day menu on a display taller than its layout: the meadow runs on below the buttons, and
// a flowering hedge along the foot fills that band, tallest in the corners under the buttons'
// columns (the master's lectern stands in front of its middle). extra: the band's height.
// A calm hedge: each of its two rows one silhouette of overlapping mounds in one shade, lit from
// above, the back row darker, and a few small blooms along the front row's crown.
void MenuHedge(cairo_t* cr, double w, double h, double extra, uint32_t seed)
{
    Rand rnd(seed);
    const Rgb leaf = Hex(0x2e8a3a);
    const Rgb flowers[] = {Hex(0xff7ab0), Hex(0xffe050), Hex(0xffffff), Hex(0xb080ff)};
    struct Mound
    {
        double x, cy, r;
    };
    for (int layer = 0; layer < 2; ++layer)
    {
        std::vector<Mound> mounds;
        for (double x = -10 + layer * 19; x < w + 20; x += 34 + rnd.Next() * 8)
        {
            // Taller towards the corners: 0 in the middle, 1 at the edges.
            const double edge = std::min(1.0, std::fabs(x - w / 2) / (w / 2));
            const double r = extra * (0.4 + 0.42 * edge * edge) * (layer == 0 ? 1.0 : 0.85) + rnd.Next() * 3;
            mounds.push_back({x, h - r * 0.55 + (layer == 0 ? 0 : 5), r});
        }
        cairo_new_path(cr);
        for (const Mound& m : mounds)
        {
            cairo_new_sub_path(cr);
            cairo_arc(cr, m.x, m.cy, m.r, 0, 2 * kPi);
        }
        cairo_rectangle(cr, -1, h - extra * 0.3, w + 2, extra * 0.3 + 1);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_pattern_t* shade = cairo_pattern_create_linear(0, h - extra * 0.95, 0, h);
        Stop(shade, 0, layer == 0 ? Dark(leaf, 0.1) : Light(leaf, 0.22));
        Stop(shade, 1, layer == 0 ? Dark(leaf, 0.5) : Dark(leaf, 0.3));
        FillWith(cr, shade);
        if (layer == 0)
            continue;
        // Blooms on every other mound of the front row, near its crown.
        for (size_t i = 0; i < mounds.size(); i += 2)
        {
            const Mound& m = mounds[i];
            const double ang = kPi * (1.3 + rnd.Next() * 0.4), dist = m.r * (0.55 + rnd.Next() * 0.2);
            const double fx = m.x + std::cos(ang) * dist, fy = m.cy + std::sin(ang) * dist;
            const Rgb petal = flowers[int(rnd.Next() * 4) % 4];
            for (int p = 0; p < 5; ++p)
            {
                const double pa = p * 2 * kPi / 5;
                cairo_arc(cr, fx + std::cos(pa) * 1.6, fy + std::sin(pa) * 1.6, 1.3, 0, 2 * kPi);
                Set(cr, petal, 0.85);
                cairo_fill(cr);
            }
            cairo_arc(cr, fx, fy, 0.9, 0, 2 * kPi);
            Set(cr, Hex(petal.r > 0.9 && petal.g > 0.8 ? 0xff9a30 : 0xffe050));
            cairo_fill(cr);
        }
    }
}

void Backdrop(cairo_t* cr, const CelArgs& a, const ArtStyle& s)
{
    const Rgb base = Hex(s.colour);
    const bool night = IsNight(a.name, base);
    const double w = a.w, h = a.h;
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    Stop(sky, 0, night ? Dark(base, 0.5) : Dark(base, 0.15));
    Stop(sky, 0.7, night ? base : Light(base, 0.45));
    Stop(sky, 1, night ? Light(base, 0.2) : Light(base, 0.7));
    cairo_rectangle(cr, 0, 0, w, h);
    FillWith(cr, sky);
    Rand rnd(Seed(a.name, a.cel));
    if (night)
    {
        // A taller or wider display stretches the picture's edge rows and columns over its bands:
        // the stars keep clear of those edges, so none is drawn out into a streak.
        constexpr double kStarEdge = 4;
        for (int i = 0; i < 70; ++i)
        {
            const double x = std::clamp(rnd.Next() * w, kStarEdge, w - kStarEdge);
            const double y = std::max(rnd.Next() * h * 0.6, kStarEdge), r = 0.4 + rnd.Next() * 0.9;
            Set(cr, {1, 1, 0.9}, 0.4 + rnd.Next() * 0.6);
            cairo_arc(cr, x, y, r, 0, 2 * kPi);
            cairo_fill(cr);
        }
        if (DrawsOwnSkyBody(a.name))
        {
            // The win screen's moon stands in the top right corner, clear of its credits panel.
            const bool corner = a.name.rfind("IMAGE_STORY_WIN", 0) == 0;
            const double mx = corner ? w - h * 0.15 : w * 0.78, my = corner ? h * 0.13 : h * 0.2;
            const double glow = corner ? h * 0.14 : h * 0.22;
            Glow(cr, mx, my, glow, glow, {1, 1, 0.85}, 0.35);
            // A crescent: the moon's disc with an offset disc cut out of it, so the glow and the
            // sky show through where the bite is.
            cairo_push_group(cr);
            cairo_arc(cr, mx, my, h * 0.07, 0, 2 * kPi);
            Set(cr, Hex(0xf4f0d8));
            cairo_fill(cr);
            cairo_arc(cr, mx + h * 0.025, my - h * 0.015, h * 0.055, 0, 2 * kPi);
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            cairo_pop_group_to_source(cr);
            cairo_paint(cr);
        }
    }
    else
    {
        if (DrawsOwnSkyBody(a.name))
        {
            Glow(cr, w * 0.8, h * 0.18, h * 0.3, h * 0.3, {1, 0.95, 0.7}, 0.8);
            cairo_arc(cr, w * 0.8, h * 0.18, h * 0.07, 0, 2 * kPi);
            Set(cr, Hex(0xfff4b0));
            cairo_fill(cr);
        }
        // The day menu's sun stands in front of its sky: no cloud is drawn behind it.
        const bool menuSun = a.name == "IMAGE_MM_BACKGROUND";
        // Every cloud's puffs make one path, filled once and opaque, so neither the puffs'
        // overlaps nor the clouds' overlaps show: banks that meet merge into one silhouette.
        for (int i = 0; i < 5; ++i)
        {
            const double x = rnd.Next() * w, y = h * (0.08 + rnd.Next() * 0.3),
                         cw = w * (0.08 + rnd.Next() * 0.08);
            if (menuSun && std::hypot(x - w * 0.27, y - h * 0.33) < h * 0.2)
                continue;
            for (int k = 0; k < 4; ++k)
            {
                cairo_new_sub_path(cr);
                cairo_arc(cr, x + (k - 1.5) * cw * 0.35, y + (k % 2) * cw * 0.05,
                          cw * (0.22 + (k % 2) * 0.08), 0, 2 * kPi);
            }
            cairo_rectangle(cr, x - cw * 0.5, y, cw, cw * 0.2);
        }
        Set(cr, Hex(0xf6faff));
        cairo_fill(cr);
    }
    // The evening menu's hills lie deep in shadow, a cool indigo, so its lavender master stands
    // out against them rather than melting into a hill of his own colour.
    const bool menuEvening = a.name == "IMAGE_MM_DUSKLEN_BACKGROUND";
    const Rgb far = menuEvening ? Hex(0x141a3e) : night ? Hex(0x3a2a6a) : Hex(0x5aa85a);
    const Rgb near = menuEvening ? Hex(0x0a0c1c) : night ? Hex(0x1a1030) : Hex(0x2a7a3a);
    Hill(cr, w, h, h * 0.55, h * 0.12, 1.3, 0.7, far);
    Hill(cr, w, h, h * 0.7, h * 0.1, 2.1, 2.1, near);
    constexpr double kMenuLayoutH = 320;
    if (a.name == "IMAGE_MM_BACKGROUND" && h > kMenuLayoutH)
        MenuHedge(cr, w, h, h - kMenuLayoutH, Seed(a.name, a.cel + 1));
    if (!s.label.empty())
        Text(cr, a.fonts, s.label, w * 0.15, h * 0.04, w * 0.7, h * 0.14, Hex(0xffe060), Hex(0x402010), true);
}

// A master's robe under a head of radius r centred at cx: rounded shoulders at top, widening to
// flare on each side at hem, then straight down to foot, its lower corners rounded by round; then
// a collar and a row of buttons down the front.
// The tailoring of a coat whose shape is the current path (kept): a sheen on the near shoulder,
// the arms' seams with darker sleeves, a light shirt in the V under the chin and buttons down a
// placket to bottom. cx and top: the neck; r: the head's radius; halfW: the shoulders' half width.
void Tailoring(cairo_t* cr, double cx, double top, double r, double halfW, double bottom, Rgb robe)
{
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    cairo_pattern_t* sheen =
        cairo_pattern_create_radial(cx - r * 0.5, top + r * 0.35, 0, cx - r * 0.5, top + r * 0.35, r * 1.1);
    Stop(sheen, 0, {1, 1, 1}, 0.3);
    Stop(sheen, 1, {1, 1, 1}, 0);
    cairo_set_source(cr, sheen);
    cairo_paint(cr);
    cairo_pattern_destroy(sheen);
    for (int side = -1; side <= 1; side += 2)
    {
        auto seam = [&]()
        {
            cairo_move_to(cr, cx + side * halfW * 0.72, top + r * 0.2);
            cairo_curve_to(cr, cx + side * halfW * 0.6, top + r * 0.6, cx + side * halfW * 0.6, top + r * 1.2,
                           cx + side * halfW * 0.62, bottom);
        };
        seam();
        cairo_line_to(cr, cx + side * halfW * 1.5, bottom);
        cairo_line_to(cr, cx + side * halfW * 1.5, top);
        cairo_close_path(cr);
        Set(cr, {0, 0, 0}, side < 0 ? 0.08 : 0.18);
        cairo_fill(cr);
        seam();
        Set(cr, Dark(robe, 0.5), 0.8);
        cairo_set_line_width(cr, std::max(0.5, r * 0.05));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_move_to(cr, cx - r * 0.42, top + r * 0.02);
    cairo_line_to(cr, cx, top + r * 0.6);
    cairo_line_to(cr, cx + r * 0.42, top + r * 0.02);
    cairo_close_path(cr);
    Set(cr, Light(robe, 0.75));
    cairo_fill(cr);
    cairo_move_to(cr, cx - r * 0.47, top);
    cairo_line_to(cr, cx, top + r * 0.65);
    cairo_line_to(cr, cx + r * 0.47, top);
    Set(cr, Dark(robe, 0.35));
    cairo_set_line_width(cr, std::max(0.6, r * 0.08));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_move_to(cr, cx, top + r * 0.65);
    cairo_line_to(cr, cx, bottom);
    Set(cr, Dark(robe, 0.3), 0.7);
    cairo_set_line_width(cr, std::max(0.4, r * 0.04));
    cairo_stroke(cr);
    for (int i = 0; i < 3 && top + r * (0.95 + 0.5 * i) < bottom - r * 0.15; ++i)
    {
        cairo_arc(cr, cx, top + r * (0.95 + 0.5 * i), r * 0.08, 0, 2 * kPi);
        Set(cr, Light(robe, 0.7));
        cairo_fill_preserve(cr);
        Set(cr, Dark(robe, 0.45));
        cairo_set_line_width(cr, std::max(0.3, r * 0.025));
        cairo_stroke(cr);
    }
}

// Fills a coat's path (the current one) with body (released here), tailors it and outlines it.
void DressCoat(cairo_t* cr, cairo_pattern_t* body, double cx, double top, double r, double halfW,
               double bottom, Rgb robe, double outline)
{
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    Tailoring(cr, cx, top, r, halfW, bottom, robe);
    Set(cr, Dark(robe, 0.55));
    cairo_set_line_width(cr, outline);
    cairo_stroke(cr);
}

void Robe(cairo_t* cr, double cx, double top, double r, double flare, double hem, double foot, double round,
          Rgb robe)
{
    const double shoulder = r * 1.45;
    cairo_move_to(cr, cx - shoulder, top + r * 0.7);
    cairo_curve_to(cr, cx - shoulder, top + r * 0.1, cx - shoulder * 0.6, top, cx, top);
    cairo_curve_to(cr, cx + shoulder * 0.6, top, cx + shoulder, top + r * 0.1, cx + shoulder, top + r * 0.7);
    cairo_line_to(cr, cx + flare, hem);
    cairo_line_to(cr, cx + flare, foot - round);
    cairo_curve_to(cr, cx + flare, foot, cx + flare, foot, cx + flare - round, foot);
    cairo_line_to(cr, cx - flare + round, foot);
    cairo_curve_to(cr, cx - flare, foot, cx - flare, foot, cx - flare, foot - round);
    cairo_line_to(cr, cx - flare, hem);
    cairo_close_path(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(cx - flare, 0, cx + flare, 0);
    Stop(body, 0.0, Light(robe, 0.3));
    Stop(body, 0.45, robe);
    Stop(body, 1.0, Dark(robe, 0.4));
    DressCoat(cr, body, cx, top, r, shoulder, foot, robe, std::max(0.8, r * 0.07));
}

// A bust's coat: rounded shoulders from the neck at (cx, top), running off the picture's foot.
void Coat(cairo_t* cr, double cx, double top, double r, double halfW, double bottom, Rgb robe)
{
    cairo_move_to(cr, cx - halfW, bottom);
    cairo_line_to(cr, cx - halfW, top + r * 0.7);
    cairo_curve_to(cr, cx - halfW, top + r * 0.1, cx - halfW * 0.6, top, cx, top);
    cairo_curve_to(cr, cx + halfW * 0.6, top, cx + halfW, top + r * 0.1, cx + halfW, top + r * 0.7);
    cairo_line_to(cr, cx + halfW, bottom);
    cairo_close_path(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(cx - halfW, top, cx + halfW, bottom);
    Stop(body, 0.0, Light(robe, 0.3));
    Stop(body, 0.5, robe);
    Stop(body, 1.0, Dark(robe, 0.35));
    DressCoat(cr, body, cx, top, r, halfW, bottom, robe, std::max(0.6, r * 0.06));
}

void Portrait(cairo_t* cr, const CelArgs& a, const ArtStyle& s, bool silhouette)
{
    // The face is placed by the designed height; the robe runs on over any extension below it.
    const double w = a.w, h = a.h - a.extendDown;
    const int index = a.cels > 1 ? a.cel : (s.variant > 0 ? s.variant - 1 : int(Seed(a.name, 0) % 11));
    // The room's portraits hang side by side: each its own master as the pickers show him, in
    // his colour, none repeated.
    if (a.name.rfind("IMAGE_TR_DUSKLEN_PORTRAIT_", 0) == 0 && s.variant > 0)
    {
        DrawMasterPortrait(cr, s.variant - 1, a.w, a.h);
        return;
    }
    Rgb robe = Hex(s.colour);
    if (a.cels > 1)
    {
        static const uint32_t robes[] = {0x2f7fe0, 0x3cc84a, 0xa04fe0, 0xff8a1f, 0xe83a3a, 0xf5d020,
                                         0x22c8d8, 0xf06aa8, 0x8a6a4a, 0x5a5ad8, 0x3a8a7a, 0xc83a5a};
        robe = Hex(robes[a.cel % 12]);
    }
    if (silhouette && a.cels > 1)
    {
        // A strip of locked masters: each one's shadow on its ledge, a gold padlock on its chest.
        DrawMasterShadow(cr, a.cel, a.w, a.h);
        Padlock(cr, w * 0.36, a.h * 0.5, w * 0.28, a.h * 0.3, Hex(0xf0c040));
        return;
    }
    if (silhouette)
    {
        Set(cr, Hex(s.colour), 0.85);
        cairo_arc(cr, w / 2, h * 0.38, std::min(w, h) * 0.26, 0, 2 * kPi);
        cairo_fill(cr);
        RoundRect(cr, w * 0.12, h * 0.62, w * 0.76, h * 0.5, w * 0.3);
        cairo_fill(cr);
        Text(cr, a.fonts, "?", w * 0.3, h * 0.22, w * 0.4, h * 0.3, Hex(0x9a9ab0), Hex(0x202028));
        return;
    }
    // Shoulders in the master's colour, then the face
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, a.h);
    cairo_clip(cr);
    Coat(cr, w / 2, h * 0.64, std::min(w, h) * 0.3, w * 0.4, a.h + 1, robe);
    if (a.extendDown > 0)
    {
        // A belt with a buckle where the designed picture ends, so the longer robe reads as one.
        cairo_rectangle(cr, w * 0.1, h * 0.98, w * 0.8, h * 0.07);
        Set(cr, Dark(robe, 0.55));
        cairo_fill(cr);
        RoundRect(cr, w * 0.43, h * 0.965, w * 0.14, h * 0.1, h * 0.015);
        Set(cr, Hex(0xf0c040));
        cairo_fill_preserve(cr);
        Set(cr, Dark(Hex(0xf0c040), 0.5));
        cairo_set_line_width(cr, std::max(0.6, h * 0.01));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    Face(cr, w / 2, h * 0.4, std::min(w, h) * 0.3, Dark(robe, 0.2), index);
}

// A portrait set in an oval cameo with a gold rim over a pale sky, for a master who speaks from
// the open sky of the menu: the bust ends inside the rim instead of being cut off in mid-air.
void Cameo(cairo_t* cr, const CelArgs& a, const ArtStyle& s)
{
    const double w = a.w, h = a.h, rim = std::max(1.5, std::min(w, h) * 0.05);
    auto oval = [&]()
    {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_scale(cr, w / 2 - rim, h / 2 - rim);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
    };
    oval();
    cairo_pattern_t* sky = cairo_pattern_create_radial(w / 2, h * 0.4, 0, w / 2, h / 2, h / 2);
    Stop(sky, 0, Hex(0xf4f8ff));
    Stop(sky, 1, Hex(0xa8d0f4));
    FillWith(cr, sky, true);
    cairo_save(cr);
    cairo_clip(cr);
    Portrait(cr, a, s, false);
    cairo_restore(cr);
    oval();
    Set(cr, Hex(0xf0c040));
    cairo_set_line_width(cr, rim * 1.6);
    cairo_stroke_preserve(cr);
    Set(cr, Dark(Hex(0xf0c040), 0.55));
    cairo_set_line_width(cr, rim * 0.5);
    cairo_stroke(cr);
}

// A sleeve from the shoulder (x0, y0) by the elbow to the wrist, width wide, in the robe's
// colour over a dark outline, with a light cuff at the wrist.
void Sleeve(cairo_t* cr, double x0, double y0, double ex, double ey, double wx, double wy, double width,
            Rgb robe)
{
    const double outline = std::max(0.6, width * 0.12);
    auto arm = [&]()
    {
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, ex, ey, ex, ey, wx, wy);
    };
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    arm();
    Set(cr, Dark(robe, 0.55));
    cairo_set_line_width(cr, width + 2 * outline);
    cairo_stroke(cr);
    arm();
    cairo_pattern_t* cloth = cairo_pattern_create_linear(std::min(x0, wx), 0, std::max(x0, wx), 0);
    Stop(cloth, 0, Light(robe, 0.2));
    Stop(cloth, 1, Dark(robe, 0.2));
    cairo_set_source(cr, cloth);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_pattern_destroy(cloth);
    // The cuff: the forearm's last stretch in the shirt's colour.
    const double dx = wx - ex, dy = wy - ey, len = std::max(1e-6, std::hypot(dx, dy));
    cairo_move_to(cr, wx - dx / len * width * 0.45, wy - dy / len * width * 0.45);
    cairo_line_to(cr, wx, wy);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    Set(cr, Light(robe, 0.75));
    cairo_set_line_width(cr, width * 0.96);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A hand of size s out of a cuff at (x, y), pointing along angle (radians; 0 is to the right):
// an open palm with three finger lines and a thumb on the side of side (+1 or -1).
void Hand(cairo_t* cr, double x, double y, double s, double angle, int side, Rgb skin)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    const double line = std::max(0.5, s * 0.08);
    // The thumb first, so the palm's outline runs over its root.
    cairo_save(cr);
    cairo_translate(cr, s * 0.35, side * s * 0.42);
    cairo_rotate(cr, side * 0.7);
    cairo_scale(cr, s * 0.4, s * 0.18);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    Set(cr, skin);
    cairo_fill_preserve(cr);
    Set(cr, Dark(skin, 0.5));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    RoundRect(cr, 0, -s * 0.42, s * 1.05, s * 0.84, s * 0.38);
    cairo_pattern_t* palm = cairo_pattern_create_linear(0, -s * 0.42, 0, s * 0.42);
    Stop(palm, 0, Light(skin, 0.25));
    Stop(palm, 1, Dark(skin, 0.1));
    FillAndOutline(cr, palm, Dark(skin, 0.5), line);
    for (int k = -1; k <= 1; ++k)
    {
        cairo_move_to(cr, s * 0.62, k * s * 0.2);
        cairo_line_to(cr, s * 1.0, k * s * 0.2);
    }
    Set(cr, Dark(skin, 0.45));
    cairo_set_line_width(cr, line * 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A wooden lectern from top to bottom, centred at cx and width wide: a gold cornice a little
// wider than the front, a framed panel and a gold ball in a ring in the middle.
void Lectern(cairo_t* cr, double cx, double top, double width, double bottom)
{
    const Rgb wood = Hex(0x9a5e2c), gold = Hex(0xf0c040);
    const double cap = width * 0.09, line = std::max(0.6, width * 0.012);
    const double x = cx - width / 2, faceTop = top + cap * 0.6, taper = width * 0.05;
    cairo_move_to(cr, x, faceTop);
    cairo_line_to(cr, x + width, faceTop);
    cairo_line_to(cr, x + width - taper, bottom);
    cairo_line_to(cr, x + taper, bottom);
    cairo_close_path(cr);
    cairo_pattern_t* face = cairo_pattern_create_linear(x, 0, x + width, 0);
    Stop(face, 0, Light(wood, 0.15));
    Stop(face, 0.5, wood);
    Stop(face, 1, Dark(wood, 0.35));
    FillAndOutline(cr, face, Dark(wood, 0.6), line);
    const double inset = width * 0.1;
    RoundRect(cr, x + inset, faceTop + inset * 0.8, width - 2 * inset, bottom - faceTop - inset * 1.6 - cap,
              width * 0.04);
    Set(cr, Dark(wood, 0.3), 0.6);
    cairo_fill_preserve(cr);
    Set(cr, Light(wood, 0.35), 0.8);
    cairo_set_line_width(cr, line * 1.2);
    cairo_stroke(cr);
    const double ball = std::min(width * 0.12, (bottom - faceTop) * 0.2);
    const double by = std::min(faceTop + width * 0.32, (faceTop + bottom - cap) / 2);
    cairo_arc(cr, cx, by, ball * 1.35, 0, 2 * kPi);
    cairo_pattern_t* ring = cairo_pattern_create_linear(0, by - ball * 1.35, 0, by + ball * 1.35);
    Stop(ring, 0, Light(gold, 0.4));
    Stop(ring, 1, Dark(gold, 0.3));
    FillAndOutline(cr, ring, Dark(gold, 0.6), line);
    cairo_arc(cr, cx, by, ball, 0, 2 * kPi);
    cairo_pattern_t* orb =
        cairo_pattern_create_radial(cx - ball * 0.35, by - ball * 0.35, ball * 0.1, cx, by, ball);
    Stop(orb, 0, Hex(0xffe0a0));
    Stop(orb, 1, Hex(0xe06a10));
    FillAndOutline(cr, orb, Dark(Hex(0xe06a10), 0.5), line);
    // Its foot: a dark plinth as wide as the cornice.
    RoundRect(cr, x - cap * 0.4, bottom - cap * 0.9, width + cap * 0.8, cap * 0.9, cap * 0.2);
    Set(cr, Dark(wood, 0.45));
    cairo_fill_preserve(cr);
    Set(cr, Dark(wood, 0.7));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    RoundRect(cr, x - cap * 0.4, top, width + cap * 0.8, cap, cap * 0.45);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, top, 0, top + cap);
    Stop(rim, 0, Light(gold, 0.45));
    Stop(rim, 0.45, gold);
    Stop(rim, 1, Dark(gold, 0.35));
    FillAndOutline(cr, rim, Dark(gold, 0.6), line);
}

// A host of head radius r (head centred at cx, headY) behind a lectern whose cornice runs at
// lecternTop and whose front reaches bottom: his robe's shoulders, his right arm resting on the
// cornice and, when waving, his left one raised beside his head towards the high-x side.
void Host(cairo_t* cr, double cx, double headY, double r, double lecternTop, double bottom, Rgb robe,
          int index, bool waving)
{
    const double top = headY + r * 0.8, sleeve = r * 0.52;
    const Rgb skin = Mix(Hex(0xf2c9a0), Hex(0x9a6840), (index * 3 % 7) / 8.0);
    Robe(cr, cx, top, r, r * 1.55, lecternTop + r, bottom, 0, robe);
    const double shoulderX = r * 1.15, shoulderY = top + r * 0.5;
    // The resting arm crosses to his hand on the cornice.
    const double restX = cx - r * 0.75, restY = lecternTop + r * 0.05;
    Sleeve(cr, cx - shoulderX, shoulderY, cx - r * 1.75, lecternTop - r * 0.2, restX, restY, sleeve, robe);
    double waveX = cx + r * 1.15, waveY = lecternTop + r * 0.05;
    if (waving)
    {
        waveX = cx + r * 2.05;
        waveY = headY + r * 0.3;
        Sleeve(cr, cx + shoulderX, shoulderY, cx + r * 2.2, top + r * 1.0, waveX, waveY, sleeve, robe);
    }
    else
        Sleeve(cr, cx + shoulderX, shoulderY, cx + r * 1.75, lecternTop - r * 0.2, waveX, waveY, sleeve,
               robe);
    Face(cr, cx, headY, r, Dark(robe, 0.2), index);
    Lectern(cr, cx, lecternTop, r * 3.9, bottom);
    Hand(cr, restX, restY - r * 0.05, r * 0.5, 0.15, -1, skin);
    if (waving)
        Hand(cr, waveX, waveY, r * 0.55, -kPi / 2 + 0.15, -1, skin);
    else
        Hand(cr, waveX, waveY - r * 0.05, r * 0.5, kPi - 0.15, 1, skin);
}

// The main menu's master: a figure left of the middle of a picture the menu centres on its
// width, under the greeting bubble's tail, waving towards it from behind his lectern, whose
// front runs on over any extension below the designed bottom. The rate view's master is the
// menu's cameo seen whole: both hands on a lectern standing on the picture's foot.
// The rate view's large master is the one who invites the player on the menu (its cameo): he
// wears the cameo's face.
constexpr const char* kRateMaster = "IMAGE_DAVOR_WANTS_YOU";
constexpr const char* kMenuRateMaster = "IMAGE_UPDATE_DAVOR";

void MenuMaster(cairo_t* cr, const CelArgs& a, const ArtStyle& s)
{
    struct Figure
    {
        const char* name;
        const char* face;                // whose face he wears
        double cx, headY, r, lecternTop; // head centre and radius, the lectern's top in the picture
    };
    static const Figure kFigures[] = {{"IMAGE_MM_OSKEL", "IMAGE_MM_OSKEL", 75, 63, 32, 152},
                                      {"IMAGE_MM_DUSKLEN_OSKEL", "IMAGE_MM_DUSKLEN_OSKEL", 72, 52, 30, 135},
                                      {kRateMaster, kMenuRateMaster, 75, 96, 36, 186}};
    Figure f = kFigures[0];
    for (const Figure& row : kFigures)
        if (a.name == row.name)
            f = row;
    const int index = s.variant > 0 ? s.variant - 1 : int(Seed(f.face, 0) % 11);
    const bool onFoot = a.name == kRateMaster;
    const bool evening = a.name == "IMAGE_MM_DUSKLEN_OSKEL";
    if (evening)
        cairo_push_group(cr);
    Host(cr, f.cx, f.headY, f.r, f.lecternTop, onFoot ? a.h - f.r * 0.15 : a.h + 1, Hex(s.colour), index,
         !onFoot);
    if (!evening)
        return;
    // The evening's master in a dark outline, his edges towards the moon (up and to the right)
    // caught by its pale light: he stands off the night behind him.
    cairo_pattern_t* figure = cairo_pop_group(cr);
    const double outline = f.r * 0.06;
    Set(cr, Hex(0x0a0618), 0.95);
    MaskRing(cr, figure, outline, 16);
    Set(cr, Hex(0xd8d0ff), 0.9);
    MaskAt(cr, figure, outline * 0.8, -outline * 0.8);
    cairo_set_source(cr, figure);
    cairo_paint(cr);
    cairo_pattern_destroy(figure);
}

// A won challenge's seal: a notched gold rim, a star and a "WON" banner, with a dark edge so it
// reads over a busy level thumbnail.
void Seal(cairo_t* cr, const CelArgs& a, const ArtStyle& s)
{
    const double w = a.w, h = a.h, cx = w / 2, cy = h * 0.46, r = std::min(w, h * 1.05) * 0.44;
    const Rgb gold = Hex(s.colour);
    StarPath(cr, cx, cy, r, r * 0.88, 18, 0);
    cairo_pattern_t* rim = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    Stop(rim, 0, Light(gold, 0.5));
    Stop(rim, 1, Dark(gold, 0.25));
    FillAndOutline(cr, rim, Dark(gold, 0.7), std::max(1.0, r * 0.06));
    cairo_arc(cr, cx, cy, r * 0.68, 0, 2 * kPi);
    Set(cr, Dark(gold, 0.55));
    cairo_set_line_width(cr, std::max(0.8, r * 0.05));
    cairo_stroke(cr);
    StarPath(cr, cx, cy - r * 0.05, r * 0.5, r * 0.22, 5, 0);
    Set(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    Set(cr, Dark(gold, 0.7));
    cairo_set_line_width(cr, std::max(0.6, r * 0.04));
    cairo_stroke(cr);
    // The banner across the lower rim.
    const double bw = w * 0.9, bh = h * 0.24, bx = (w - bw) / 2, by = cy + r * 0.45;
    cairo_move_to(cr, bx, by);
    cairo_line_to(cr, bx + bw, by);
    cairo_line_to(cr, bx + bw - bh * 0.35, by + bh / 2);
    cairo_line_to(cr, bx + bw, by + bh);
    cairo_line_to(cr, bx, by + bh);
    cairo_line_to(cr, bx + bh * 0.35, by + bh / 2);
    cairo_close_path(cr);
    Set(cr, Hex(0xc8282a));
    cairo_fill_preserve(cr);
    Set(cr, Hex(0x501010));
    cairo_set_line_width(cr, std::max(0.8, bh * 0.08));
    cairo_stroke(cr);
    Text(cr, a.fonts, "WON", bx + bh * 0.4, by, bw - bh * 0.8, bh, {1, 1, 1}, Hex(0x501010));
}

void Medal(cairo_t* cr, const CelArgs& a, const ArtStyle& s)
{
    if (a.name.find("MASTERBADGE") != std::string::npos)
    {
        Seal(cr, a, s);
        return;
    }
    const double w = a.w, h = a.h, r = std::min(w, h) * 0.38;
    const Rgb c = Hex(s.colour);
    // Ribbon tails
    for (int side = -1; side <= 1; side += 2)
    {
        cairo_move_to(cr, w / 2 + side * r * 0.15, h / 2);
        cairo_line_to(cr, w / 2 + side * r * 0.75, h / 2 + r * 1.25);
        cairo_line_to(cr, w / 2 + side * r * 0.4, h / 2 + r * 1.05);
        cairo_line_to(cr, w / 2 + side * r * 0.15, h / 2 + r * 1.3);
        cairo_close_path(cr);
        Set(cr, side < 0 ? Hex(0xd83a3a) : Hex(0x3a6ad8));
        cairo_fill(cr);
    }
    Orb(cr, w / 2, h / 2 - r * 0.15, r, c);
    StarPath(cr, w / 2, h / 2 - r * 0.15, r * 0.55, r * 0.23, 5, 0);
    Set(cr, Light(c, 0.7), 0.9);
    cairo_fill(cr);
}

void Trophy(cairo_t* cr, const CelArgs& a, const ArtStyle& s)
{
    const double w = a.w, h = a.h;
    if (a.cels <= 1 && a.name.find("DUSKLEN_ADV") != std::string::npos)
    {
        // The night room's adventure trophy: the win screen's shaded cup in its metal.
        CelArgs cup = a;
        cup.w = std::min(w, h * 0.8);
        cairo_save(cr);
        cairo_translate(cr, (w - cup.w) / 2, 0);
        ShadedCup(cr, cup, s.colour);
        cairo_restore(cr);
        return;
    }
    Rgb c = Hex(s.colour);
    if (a.cels > 1)
        c = Mix(c, Hex(0xffffff), (a.cel % 4) * 0.08);
    cairo_pattern_t* p = cairo_pattern_create_linear(w * 0.2, 0, w * 0.8, 0);
    Stop(p, 0, Dark(c, 0.3));
    Stop(p, 0.4, Light(c, 0.5));
    Stop(p, 1, Dark(c, 0.35));
    // Cup
    cairo_move_to(cr, w * 0.2, h * 0.1);
    cairo_line_to(cr, w * 0.8, h * 0.1);
    cairo_curve_to(cr, w * 0.8, h * 0.45, w * 0.65, h * 0.58, w * 0.55, h * 0.6);
    cairo_line_to(cr, w * 0.55, h * 0.75);
    cairo_line_to(cr, w * 0.7, h * 0.8);
    cairo_line_to(cr, w * 0.7, h * 0.92);
    cairo_line_to(cr, w * 0.3, h * 0.92);
    cairo_line_to(cr, w * 0.3, h * 0.8);
    cairo_line_to(cr, w * 0.45, h * 0.75);
    cairo_line_to(cr, w * 0.45, h * 0.6);
    cairo_curve_to(cr, w * 0.35, h * 0.58, w * 0.2, h * 0.45, w * 0.2, h * 0.1);
    cairo_close_path(cr);
    FillAndOutline(cr, p, Dark(c, 0.55), std::max(0.6, w * 0.03));
    // Handles
    cairo_set_line_width(cr, w * 0.06);
    Set(cr, Dark(c, 0.15));
    cairo_arc(cr, w * 0.2, h * 0.25, w * 0.12, kPi / 2, 3 * kPi / 2);
    cairo_stroke(cr);
    cairo_arc(cr, w * 0.8, h * 0.25, w * 0.12, -kPi / 2, kPi / 2);
    cairo_stroke(cr);
    if (a.cels > 1)
        Text(cr, a.fonts, std::to_string(a.cel + 1), w * 0.3, h * 0.15, w * 0.4, h * 0.25, {1, 1, 1},
             Dark(c, 0.6));
}

// A master's trophy: a metal figure on a wooden plinth; the name's number picks the figure
// (1 a star on a slim column, 2 a wide two-handled bowl, 3 a tall lidded urn).
void MasterTrophy(cairo_t* cr, const CelArgs& a, const ArtStyle& s)
{
    const double w = a.w, h = a.h;
    const Rgb c = Hex(s.colour);
    // The base: polished dark wood lit from the left, a bright top edge and a gold name plate.
    const Rgb wood = Hex(0x6a3a1c);
    cairo_pattern_t* base = cairo_pattern_create_linear(w * 0.08, 0, w * 0.92, 0);
    Stop(base, 0, Dark(wood, 0.2));
    Stop(base, 0.3, Light(wood, 0.3));
    Stop(base, 1, Dark(wood, 0.5));
    RoundRect(cr, w * 0.08, h * 0.82, w * 0.84, h * 0.17, std::min(w, h) * 0.04);
    FillAndOutline(cr, base, Dark(wood, 0.6), 0.8);
    cairo_rectangle(cr, w * 0.12, h * 0.825, w * 0.76, std::max(0.8, h * 0.012));
    Set(cr, Light(wood, 0.55), 0.9);
    cairo_fill(cr);
    cairo_pattern_t* plate = cairo_pattern_create_linear(w * 0.3, 0, w * 0.7, 0);
    Stop(plate, 0, Dark(Hex(0xf0c040), 0.2));
    Stop(plate, 0.35, Light(Hex(0xf0c040), 0.5));
    Stop(plate, 1, Dark(Hex(0xf0c040), 0.35));
    RoundRect(cr, w * 0.3, h * 0.87, w * 0.4, h * 0.075, h * 0.015);
    FillAndOutline(cr, plate, Dark(Hex(0xf0c040), 0.6), 0.5);
    cairo_pattern_t* metal = cairo_pattern_create_linear(0, 0, w, 0);
    Stop(metal, 0, Dark(c, 0.35));
    Stop(metal, 0.4, Light(c, 0.55));
    Stop(metal, 1, Dark(c, 0.4));
    const Rgb edge = Dark(c, 0.55);
    switch (s.variant)
    {
    case 1:
        cairo_rectangle(cr, w * 0.4, h * 0.38, w * 0.2, h * 0.44);
        FillAndOutline(cr, cairo_pattern_reference(metal), edge, 0.8);
        StarPath(cr, w / 2, h * 0.22, w * 0.46, w * 0.2, 5, 0);
        FillAndOutline(cr, cairo_pattern_reference(metal), edge, 0.8);
        break;
    case 2:
        cairo_move_to(cr, w * 0.12, h * 0.12);
        cairo_line_to(cr, w * 0.88, h * 0.12);
        cairo_curve_to(cr, w * 0.86, h * 0.5, w * 0.62, h * 0.6, w * 0.56, h * 0.62);
        cairo_line_to(cr, w * 0.6, h * 0.82);
        cairo_line_to(cr, w * 0.4, h * 0.82);
        cairo_line_to(cr, w * 0.44, h * 0.62);
        cairo_curve_to(cr, w * 0.38, h * 0.6, w * 0.14, h * 0.5, w * 0.12, h * 0.12);
        cairo_close_path(cr);
        FillAndOutline(cr, cairo_pattern_reference(metal), edge, 0.8);
        cairo_set_line_width(cr, h * 0.05);
        Set(cr, Dark(c, 0.15));
        cairo_arc(cr, w * 0.12, h * 0.3, h * 0.14, kPi / 2, 3 * kPi / 2);
        cairo_stroke(cr);
        cairo_arc(cr, w * 0.88, h * 0.3, h * 0.14, -kPi / 2, kPi / 2);
        cairo_stroke(cr);
        break;
    default:
    {
        // A tall lidded urn: a round foot and a knopped stem under an egg-shaped body with scroll
        // handles, a band and a star on its face, a domed lid and a star on a ball at the top.
        const double line = std::max(0.6, w * 0.02);
        cairo_move_to(cr, w * 0.22, h * 0.82);
        cairo_curve_to(cr, w * 0.24, h * 0.76, w * 0.4, h * 0.76, w * 0.42, h * 0.72);
        cairo_line_to(cr, w * 0.58, h * 0.72);
        cairo_curve_to(cr, w * 0.6, h * 0.76, w * 0.76, h * 0.76, w * 0.78, h * 0.82);
        cairo_close_path(cr);
        FillAndOutline(cr, cairo_pattern_reference(metal), edge, line);
        cairo_rectangle(cr, w * 0.44, h * 0.6, w * 0.12, h * 0.13);
        FillAndOutline(cr, cairo_pattern_reference(metal), edge, line);
        cairo_save(cr);
        cairo_translate(cr, w / 2, h * 0.665);
        cairo_scale(cr, w * 0.13, h * 0.022);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        FillAndOutline(cr, cairo_pattern_reference(metal), edge, line);
        for (int side = -1; side <= 1; side += 2)
        {
            cairo_move_to(cr, w / 2 + side * w * 0.3, h * 0.36);
            cairo_curve_to(cr, w / 2 + side * w * 0.52, h * 0.33, w / 2 + side * w * 0.5, h * 0.5,
                           w / 2 + side * w * 0.3, h * 0.5);
            Set(cr, edge);
            cairo_set_line_width(cr, w * 0.1);
            cairo_stroke_preserve(cr);
            Set(cr, Light(c, 0.25));
            cairo_set_line_width(cr, w * 0.05);
            cairo_stroke(cr);
        }
        auto body = [&]()
        {
            cairo_move_to(cr, w * 0.3, h * 0.31);
            cairo_curve_to(cr, w * 0.08, h * 0.36, w * 0.1, h * 0.56, w * 0.44, h * 0.61);
            cairo_line_to(cr, w * 0.56, h * 0.61);
            cairo_curve_to(cr, w * 0.9, h * 0.56, w * 0.92, h * 0.36, w * 0.7, h * 0.31);
            cairo_close_path(cr);
        };
        body();
        FillAndOutline(cr, cairo_pattern_reference(metal), edge, line);
        cairo_save(cr);
        body();
        cairo_clip(cr);
        cairo_rectangle(cr, 0, h * 0.37, w, h * 0.03);
        Set(cr, Dark(c, 0.3), 0.8);
        cairo_fill(cr);
        cairo_move_to(cr, w * 0.3, h * 0.42);
        cairo_curve_to(cr, w * 0.26, h * 0.48, w * 0.3, h * 0.54, w * 0.36, h * 0.57);
        Set(cr, Light(c, 0.85), 0.8);
        cairo_set_line_width(cr, w * 0.04);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_restore(cr);
        StarPath(cr, w / 2, h * 0.475, w * 0.13, w * 0.055, 5, 0);
        Set(cr, Light(c, 0.8));
        cairo_fill_preserve(cr);
        Set(cr, Dark(c, 0.45));
        cairo_set_line_width(cr, line * 0.8);
        cairo_stroke(cr);
        // The lid: a rim, a dome and a ball carrying a star.
        RoundRect(cr, w * 0.26, h * 0.285, w * 0.48, h * 0.035, h * 0.015);
        FillAndOutline(cr, cairo_pattern_reference(metal), edge, line);
        cairo_move_to(cr, w * 0.31, h * 0.285);
        cairo_curve_to(cr, w * 0.32, h * 0.22, w * 0.68, h * 0.22, w * 0.69, h * 0.285);
        cairo_close_path(cr);
        FillAndOutline(cr, cairo_pattern_reference(metal), edge, line);
        Orb(cr, w / 2, h * 0.2, w * 0.07, c);
        StarPath(cr, w / 2, h * 0.12, w * 0.2, w * 0.085, 5, 0);
        FillAndOutline(cr, cairo_pattern_reference(metal), edge, line);
        break;
    }
    }
    cairo_pattern_destroy(metal);
}

// An opening in a surface seen from the front: black in the middle, the far rim in light.
void Hole(cairo_t* cr, const CelArgs& a, const ArtStyle& s)
{
    const double w = a.w, h = a.h;
    const Rgb c = Hex(s.colour);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, w / 2 - 0.5, h / 2 - 0.5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    Stop(p, 0, Light(c, 0.35));
    Stop(p, 0.3, Dark(c, 0.6));
    Stop(p, 1, Hex(0x000000));
    FillAndOutline(cr, p, Dark(c, 0.3), std::max(0.6, h * 0.06));
}

// A miniature level: a rounded field in colour `c` with 22 pegs. A mystery level (a challenge's
// random pick) shows faint pegs under a large question mark instead of a stage number.
void Thumbnail(cairo_t* cr, const CelArgs& a, const ArtStyle& s)
{
    const double w = a.w, h = a.h;
    const bool mystery = a.name.find("QUESTIONMARK") != std::string::npos;
    const Rgb c = mystery ? Hex(s.colour) : Mix(Hex(s.colour), Hex(0x6a3a8a), (a.cel / 5 % 6) / 8.0);
    cairo_pattern_t* bg = cairo_pattern_create_linear(0, 0, 0, h);
    Stop(bg, 0, Light(c, mystery ? 0.2 : 0.25));
    Stop(bg, 1, Dark(c, mystery ? 0.45 : 0.3));
    RoundRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
    FillWith(cr, bg);
    Rand rnd(Seed(a.name, a.cel));
    for (int i = 0; i < 22; ++i)
    {
        const double x = 5 + rnd.Next() * (w - 10), y = 9 + rnd.Next() * (h - 14);
        if (mystery)
        {
            cairo_arc(cr, x, y, 1.8, 0, 2 * kPi);
            Set(cr, Light(c, 0.45), 0.55);
            cairo_fill(cr);
        }
        else
        {
            Orb(cr, x, y, 1.8, rnd.Next() < 0.3 ? Hex(0xff8a1f) : Hex(0x2f7fe0));
        }
    }
    if (mystery)
    {
        Text(cr, a.fonts, "?", w * 0.2, h * 0.08, w * 0.6, h * 0.84, Hex(s.colour2), Dark(c, 0.7));
    }
    else
    {
        const int firstStage = a.name.find("DUSKLEN") != std::string::npos ? 12 : 1;
        const std::string text = std::to_string(a.cel / 5 + firstStage) + "-" + std::to_string(a.cel % 5 + 1);
        Text(cr, a.fonts, text, 2, 1, w * 0.4, h * 0.26, {1, 1, 1}, Dark(c, 0.6));
    }
    RoundRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
    Set(cr, Light(c, 0.5));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A tip's pointer. The game draws cel 0 with its left quarter past the tip plate's left edge at
// the plate's top, cel 1 likewise at its foot: cel 0 points left out of the plate's side, level
// with its first line (at the ball tube beside the field), its tail under the plate's edge; cel 1
// points down from the plate's foot near its left end.
void TipArrow(cairo_t* cr, const CelArgs& a, const Rgb& c)
{
    const double w = a.w, h = a.h;
    cairo_save(cr);
    if (a.cel == 0)
        cairo_translate(cr, w * 0.26, h * 0.68);
    else
    {
        cairo_translate(cr, w / 2, h * 0.3);
        cairo_rotate(cr, kPi / 2);
    }
    const double L = a.cel == 0 ? w * 0.22 : h * 0.27, T = a.cel == 0 ? h * 0.3 : w * 0.15;
    // Pointing right before the turn: the head ends L right of the middle.
    const double dir = a.cel == 0 ? -1 : 1;
    cairo_move_to(cr, dir * L, 0);
    cairo_line_to(cr, 0, -T);
    cairo_line_to(cr, 0, -T * 0.42);
    cairo_line_to(cr, -dir * L, -T * 0.42);
    cairo_line_to(cr, -dir * L, T * 0.42);
    cairo_line_to(cr, 0, T * 0.42);
    cairo_line_to(cr, 0, T);
    cairo_close_path(cr);
    Set(cr, c);
    cairo_fill_preserve(cr);
    Set(cr, Dark(c, 0.55));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, std::max(0.8, h * 0.06));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Arrow(cairo_t* cr, const CelArgs& a, const ArtStyle& s)
{
    const double w = a.w, h = a.h;
    if (a.name.find("TIPARROW") != std::string::npos)
    {
        TipArrow(cr, a, Hex(s.colour));
        return;
    }
    double angle = 0; // pointing right
    const std::string& n = a.name;
    if (n.find("LEFT") != std::string::npos || n.find("CLAWL") != std::string::npos)
        angle = kPi;
    else if (n.find("SCROLL") != std::string::npos || n.find("SPEECH") != std::string::npos)
        angle = kPi / 2;
    else if (n.find("ROCKET") != std::string::npos || n.find("SPIN_ARROW") != std::string::npos)
        angle = -kPi / 2;
    const bool button = n.find("BUTTON") != std::string::npos;
    const Rgb c = Hex(s.colour);
    if (button)
        Orb(cr, w / 2, h / 2, std::min(w, h) / 2, c);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, angle);
    const bool vertical = std::abs(std::sin(angle)) > 0.5;
    const double L = (vertical ? h : w) * (button ? 0.3 : 0.45);
    const double T = (vertical ? w : h) * (button ? 0.3 : 0.42);
    cairo_move_to(cr, L, 0);
    cairo_line_to(cr, 0, -T);
    cairo_line_to(cr, 0, -T * 0.45);
    cairo_line_to(cr, -L, -T * 0.45);
    cairo_line_to(cr, -L, T * 0.45);
    cairo_line_to(cr, 0, T * 0.45);
    cairo_line_to(cr, 0, T);
    cairo_close_path(cr);
    Set(cr, button ? Rgb{1, 1, 1} : c);
    cairo_fill_preserve(cr);
    Set(cr, Dark(c, 0.5));
    cairo_set_line_width(cr, std::max(0.6, std::min(w, h) * 0.05));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A scroll bar's thumb: a capsule filling the cel, stretched along its middle row. Its ends are
// rounded within the cel's width, so they stay in the caps above and below that row; the body is
// the style's colour with a darker column down its right side for depth.
void ScrollThumb(cairo_t* cr, const CelArgs& a, const ArtStyle& s)
{
    const double w = a.w, h = a.h;
    const Rgb c = Hex(s.colour);
    RoundRect(cr, 0, 0, w, h, w / 2);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    Set(cr, c);
    cairo_fill(cr);
    cairo_rectangle(cr, w * 0.75, 0, w * 0.25, h);
    Set(cr, Dark(c, 0.35));
    cairo_fill(cr);
    cairo_restore(cr);
}

void Bubble(cairo_t* cr, const CelArgs& a, const ArtStyle& s)
{
    double w = a.w;
    const double h = a.h;
    if (a.name == "IMAGE_UPDATE_BUBBLE")
    {
        // The menu's update and rate calls: a small gold plate around the call's text with a
        // short pointer down-left to the speaker's cameo, not a second white bubble beside the
        // greeting's. The outline is stroked under the fill, so plate and pointer read as one.
        const double px = w * 0.15, py = h * 0.3, pw = w * 0.65, ph = h * 0.5, line = std::max(1.0, h * 0.03);
        auto plate = [&]() { RoundRect(cr, px, py, pw, ph, ph * 0.42); };
        auto pointer = [&]()
        {
            cairo_move_to(cr, px + pw * 0.12, py + ph * 0.6);
            cairo_line_to(cr, w * 0.03, h * 0.97);
            cairo_line_to(cr, px + pw * 0.32, py + ph * 0.9);
            cairo_close_path(cr);
        };
        plate();
        pointer();
        Set(cr, Hex(0x5a2a08));
        cairo_set_line_width(cr, line * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_pattern_t* face = cairo_pattern_create_linear(0, py, 0, py + ph);
        Stop(face, 0, Hex(0xffd860));
        Stop(face, 0.55, Hex(0xf09a20));
        Stop(face, 1, Hex(0xd06a10));
        cairo_set_source(cr, face);
        pointer();
        cairo_fill(cr);
        plate();
        FillWith(cr, face);
        RoundRect(cr, px + ph * 0.15, py + ph * 0.08, pw - ph * 0.3, ph * 0.4, ph * 0.2);
        Set(cr, {1, 1, 1}, 0.3);
        cairo_fill(cr);
        return;
    }
    // A master's speech beside him: each cel keeps a clear band on its left, a fourteenth of its
    // height wide, and draws its bubble right of it.
    const bool speech = a.name == "IMAGE_RATE_SPEECH_BUBBLE";
    const double room = speech ? h / 14 : 0;
    w -= room;
    cairo_translate(cr, room, 0);
    const double bh = h * 0.8;
    const double r = std::min(w, h) * 0.2;
    const double x0 = 1, y0 = 1, x1 = w - 1, y1 = bh - 1;
    // The first cel's tail reaches down to the lower-left corner, toward a speaker below at the
    // left.
    const double tailTip = speech ? 1 : w * 0.14;
    const double tailRight = speech ? w * 0.3 : w * 0.34, tailLeft = speech ? w * 0.09 : w * 0.2;
    // Body and tail as one outline
    cairo_new_path(cr);
    cairo_arc(cr, x1 - r, y0 + r, r, -kPi / 2, 0);
    cairo_arc(cr, x1 - r, y1 - r, r, 0, kPi / 2);
    if (speech && a.cel == 1)
    {
        // The second cel's tail takes the body's lower-left corner and runs out sideways across
        // the band, its point a little below the body's foot: toward the face of a speaker
        // standing close beside it. Its sides curve in to the point.
        const double tipX = x0 - room + 0.5, tipY = y1 + h * 0.035;
        cairo_line_to(cr, x0 + r, y1);
        cairo_curve_to(cr, x0 + r * 0.55, y1 + h * 0.005, tipX + room * 0.9, tipY - h * 0.005, tipX, tipY);
        cairo_curve_to(cr, tipX + room * 0.8, tipY - h * 0.03, x0, y1 - r * 0.45, x0, y1 - r);
        cairo_arc(cr, x0 + r, y0 + r, r, kPi, 3 * kPi / 2);
        cairo_close_path(cr);
    }
    else
    {
        cairo_line_to(cr, tailRight, y1);
        if (speech)
        {
            // A full tail whose sides sweep in curves down to its point.
            const double drop = h - 1 - y1;
            cairo_curve_to(cr, tailRight - (tailRight - tailTip) * 0.35, y1 + drop * 0.4,
                           tailTip + (tailRight - tailTip) * 0.3, h - 1 - drop * 0.08, tailTip, h - 1);
            cairo_curve_to(cr, tailTip + (tailLeft - tailTip) * 0.7, h - 1 - drop * 0.45, tailLeft,
                           y1 + drop * 0.3, tailLeft, y1);
        }
        else
        {
            cairo_line_to(cr, tailTip, h - 1);
            cairo_line_to(cr, tailLeft, y1);
        }
        cairo_arc(cr, x0 + r, y1 - r, r, kPi / 2, kPi);
        cairo_arc(cr, x0 + r, y0 + r, r, kPi, 3 * kPi / 2);
        cairo_close_path(cr);
    }
    Set(cr, Hex(s.colour), 0.96);
    cairo_fill_preserve(cr);
    Set(cr, Hex(s.colour2));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    if (!s.label.empty())
    {
        Text(cr, a.fonts, s.label, w * 0.06, bh * 0.3, w * 0.88, bh * 0.4, Hex(0x2a4a8a), {1, 1, 1});
    }
}

void Ribbon(cairo_t* cr, const CelArgs& a, const ArtStyle& s)
{
    const double w = a.w, h = a.h;
    const Rgb c = Hex(s.colour);
    const bool banner = a.name.rfind("banner_", 0) == 0;
    const bool small = !banner && h < 16;
    if (banner)
    {
        // A banner: one band runs behind the plate from end to end, its swallow-tailed ends out
        // past the plate's sides, shaded where it passes under the plate.
        const double top = h * 0.3, bottom = h * 0.7, notch = w * 0.035;
        cairo_move_to(cr, 0, top);
        cairo_line_to(cr, w, top);
        cairo_line_to(cr, w - notch, (top + bottom) / 2);
        cairo_line_to(cr, w, bottom);
        cairo_line_to(cr, 0, bottom);
        cairo_line_to(cr, notch, (top + bottom) / 2);
        cairo_close_path(cr);
        cairo_pattern_t* band = cairo_pattern_create_linear(0, top, 0, bottom);
        Stop(band, 0, Dark(c, 0.05));
        Stop(band, 0.5, Dark(c, 0.25));
        Stop(band, 1, Dark(c, 0.45));
        FillAndOutline(cr, band, Dark(c, 0.6), std::max(0.6, h * 0.02));
        for (int side = 0; side < 2; ++side)
        {
            const double edge = side == 0 ? w * 0.1 : w * 0.9, dir = side == 0 ? -1 : 1;
            cairo_pattern_t* shade = cairo_pattern_create_linear(edge, 0, edge + dir * w * 0.04, 0);
            Stop(shade, 0, {0, 0, 0}, 0.45);
            Stop(shade, 1, {0, 0, 0}, 0);
            cairo_rectangle(cr, std::min(edge, edge + dir * w * 0.04), top, w * 0.04, bottom - top);
            FillWith(cr, shade);
        }
    }
    else
    {
        // Folded ends: a tiny ribbon's plate takes nearly its whole width, its ends peeking out
        // below it.
        const double end = small ? 0.2 : 0.18, top = small ? 0.4 : 0.25;
        for (int side = 0; side < 2; ++side)
        {
            const double x0 = side == 0 ? 0 : w, dir = side == 0 ? 1 : -1;
            cairo_move_to(cr, x0, h * top);
            cairo_line_to(cr, x0 + dir * w * end, h * top);
            cairo_line_to(cr, x0 + dir * w * end, h);
            cairo_line_to(cr, x0, h);
            cairo_line_to(cr, x0 + dir * w * 0.07, h * (top + 1) / 2);
            cairo_close_path(cr);
            Set(cr, Dark(c, 0.3));
            cairo_fill(cr);
        }
    }
    // A banner's plate stands in the middle of its band; other ribbons' at the top.
    const double plateY = banner ? h * 0.1 : 0, plateX = small ? w * 0.05 : w * 0.1;
    Glossy(cr, plateX, plateY, w - 2 * plateX, h * 0.8, h * 0.1, c);
    if (!s.label.empty())
    {
        if (small)
        {
            // A small ribbon's label is written large and dark on its plate (white letters with
            // a thin outline read pale on the gold at that size), narrowed rather than shrunk
            // to fit: the letters keep the plate's height.
            const double squeeze = 0.78;
            cairo_save(cr);
            cairo_scale(cr, squeeze, 1);
            Text(cr, a.fonts, s.label, plateX / squeeze, plateY - h * 0.08, (w - 2 * plateX) / squeeze,
                 h * 0.96, Dark(c, 0.86), c, false, 0.1);
            cairo_restore(cr);
        }
        else
            Text(cr, a.fonts, s.label, w * 0.12, plateY, w * 0.76, h * 0.8, {1, 1, 1}, Dark(c, 0.6));
        return;
    }
    // No label: a white tick in the band's middle, outlined in the ribbon's dark.
    const double cx = w / 2, cy = h * 0.4, k = h * 0.3;
    cairo_move_to(cr, cx - k * 1.1, cy);
    cairo_line_to(cr, cx - k * 0.3, cy + k * 0.8);
    cairo_line_to(cr, cx + k * 1.2, cy - k * 0.9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Set(cr, Dark(c, 0.6));
    cairo_set_line_width(cr, k * 0.9);
    cairo_stroke_preserve(cr);
    Set(cr, {1, 1, 1});
    cairo_set_line_width(cr, k * 0.5);
    cairo_stroke(cr);
}

void Ghost(cairo_t* cr, const CelArgs& a, const ArtStyle& s)
{
    const double w = a.w, h = a.h;
    const bool eyesOnly = a.name.find("EYES") != std::string::npos;
    if (!eyesOnly)
    {
        cairo_move_to(cr, w * 0.1, h * 0.95);
        cairo_line_to(cr, w * 0.1, h * 0.45);
        cairo_arc(cr, w / 2, h * 0.45, w * 0.4, kPi, 2 * kPi);
        cairo_line_to(cr, w * 0.9, h * 0.95);
        for (int i = 0; i < 4; ++i)
            cairo_line_to(cr, w * (0.9 - 0.1 - i * 0.2), h * (i % 2 == 0 ? 0.82 : 0.95));
        cairo_close_path(cr);
        Set(cr, Hex(s.colour), 0.9);
        cairo_fill(cr);
    }
    const double ey = eyesOnly ? h / 2 : h * 0.45, er = eyesOnly ? h * 0.38 : w * 0.1;
    for (int side = -1; side <= 1; side += 2)
    {
        Set(cr, {1, 1, 1});
        cairo_arc(cr, w / 2 + side * w * (eyesOnly ? 0.25 : 0.17), ey, er, 0, 2 * kPi);
        cairo_fill(cr);
        Set(cr, {0.1, 0.1, 0.25});
        cairo_arc(cr, w / 2 + side * w * (eyesOnly ? 0.25 : 0.17), ey + er * 0.2, er * 0.5, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

// The main menu's art.

// The turning sun glow: rays about the pivot the menu and the loading screen turn it on, (394, 383)
// on the 600-unit canvas (scaled by the display height over 600, so it lies further in on the
// 1024x768 display), fading out before the image's edge so that no corner shows as it turns.
void SunRays(cairo_t* cr, const CelArgs& a, const ArtStyle& s)
{
    const double cx = 394.0 * a.displayHeight / 600.0, cy = 383.0 * a.displayHeight / 600.0;
    const double reach = std::min({cx, cy, a.w - cx, a.h - cy});
    const Rgb c = Hex(s.colour);
    constexpr int kRays = 14;
    for (int i = 0; i < kRays; ++i)
    {
        const double middle = i * 2 * kPi / kRays;
        const double half = (i % 2 == 0 ? 0.32 : 0.2) * kPi / kRays;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, reach, middle - half, middle + half);
        cairo_close_path(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, reach);
    Stop(p, 0.0, c, 0.75);
    Stop(p, 0.35, c, 0.45);
    Stop(p, 1.0, c, 0.0);
    FillWith(cr, p);
    Glow(cr, cx, cy, reach * 0.45, reach * 0.45, c, 0.7);
}

// A level pack's picture button: the pack's scene, a day meadow for the first pack and a starry
// night for the second, with the pack's name along the bottom. Cel 1 is the pressed look.
void PackPicture(cairo_t* cr, const CelArgs& a, const ArtStyle& s)
{
    const bool night = a.name.find("DUSKLEN") != std::string::npos;
    const bool pressed = a.cel % 2 == 1;
    const Rgb edge = Hex(s.colour);
    // The card stands inside a clear margin of its cel, so its frame, outline and shadow are whole
    // on every side.
    const double mx = a.w * 0.045, my = a.h * 0.05;
    const double w = a.w - 2 * mx, h = a.h - 2 * my;
    const double r = h * 0.12, rim = std::max(1.0, h * 0.028);
    cairo_save(cr);
    cairo_translate(cr, mx, my);
    RoundRect(cr, 0, h * 0.025, w, h, r);
    Set(cr, {0, 0, 0}, 0.35);
    cairo_fill(cr);
    cairo_save(cr);
    RoundRect(cr, 0, 0, w, h, r);
    cairo_clip(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    Stop(sky, 0, night ? Hex(0x140c38) : Hex(0x3a8ee6));
    Stop(sky, 1, night ? Hex(0x5a3a9a) : Hex(0xbfe4ff));
    cairo_rectangle(cr, 0, 0, w, h);
    FillWith(cr, sky);
    Rand rnd(Seed(a.name, 0));
    if (night)
    {
        for (int i = 0; i < 30; ++i)
        {
            Set(cr, {1, 1, 0.9}, 0.5 + rnd.Next() * 0.5);
            cairo_arc(cr, rnd.Next() * w, rnd.Next() * h * 0.55, 0.4 + rnd.Next() * 0.7, 0, 2 * kPi);
            cairo_fill(cr);
        }
        Glow(cr, w * 0.75, h * 0.25, h * 0.2, h * 0.2, {1, 1, 0.85}, 0.5);
        cairo_arc(cr, w * 0.75, h * 0.25, h * 0.09, 0, 2 * kPi);
        Set(cr, Hex(0xf4f0d8));
        cairo_fill(cr);
    }
    else
    {
        Glow(cr, w * 0.22, h * 0.25, h * 0.25, h * 0.25, {1, 0.95, 0.7}, 0.9);
        cairo_arc(cr, w * 0.22, h * 0.25, h * 0.09, 0, 2 * kPi);
        Set(cr, Hex(0xfff4b0));
        cairo_fill(cr);
    }
    Hill(cr, w, h, h * 0.5, h * 0.1, 1.2, 0.8, night ? Hex(0x3a2a6a) : Hex(0x5aa85a));
    Hill(cr, w, h, h * 0.62, h * 0.08, 2.0, 2.3, night ? Hex(0x1a1030) : Hex(0x2a7a3a));
    // A little field of the game's pegs over the hills, in staggered rows clear of the sun or
    // moon: mostly the pack's common colour, a few orange targets and one green; a ball drops in
    // from the top along a faint trail.
    const Rgb common = night ? Hex(0x8a5ae0) : Hex(0x2a6ae0);
    const double bodyX = night ? w * 0.75 : w * 0.22, bodyY = h * 0.25;
    const double pegR = h * 0.028, pitch = w * 0.09;
    int count = 0;
    for (int row = 0; row < 4; ++row)
        for (double x = w * 0.12 + (row % 2) * pitch / 2; x < w * 0.9; x += pitch)
        {
            const double y = h * (0.3 + 0.085 * row);
            if (std::hypot(x - bodyX, y - bodyY) < h * 0.17)
                continue;
            const int kind = count++ % 7;
            Orb(cr, x, y, pegR,
                kind == 2 || kind == 5 ? Hex(0xff8a1f)
                : count == 12          ? Hex(0x3ac04a)
                                       : common);
        }
    // The launcher at the top's middle, its ball on the way down along a dotted trail.
    cairo_move_to(cr, w * 0.43, 0);
    cairo_line_to(cr, w * 0.57, 0);
    cairo_line_to(cr, w * 0.54, h * 0.07);
    cairo_line_to(cr, w * 0.46, h * 0.07);
    cairo_close_path(cr);
    cairo_pattern_t* brass = cairo_pattern_create_linear(w * 0.43, 0, w * 0.57, 0);
    Stop(brass, 0, Hex(0xa86010));
    Stop(brass, 0.4, Hex(0xffe080));
    Stop(brass, 1, Hex(0xa86010));
    FillAndOutline(cr, brass, Hex(0x4a2a08), std::max(0.5, h * 0.006));
    for (int i = 1; i < 4; ++i)
    {
        const double t = i / 4.0;
        cairo_arc(cr, w * (0.5 - 0.08 * t * t), h * (0.08 + 0.12 * t), pegR * 0.28, 0, 2 * kPi);
        Set(cr, {1, 1, 1}, 0.6);
        cairo_fill(cr);
    }
    Orb(cr, w * 0.42, h * 0.21, pegR * 1.1, Hex(0xd8dde6));
    cairo_rectangle(cr, 0, h * 0.74, w, h * 0.26);
    Set(cr, {0, 0, 0}, 0.45);
    cairo_fill(cr);
    // The name in the titles' bold sans and gold.
    Text(cr, a.fonts, s.label, w * 0.06, h * 0.765, w * 0.88, h * 0.2, night ? Hex(0xe8c8ff) : Hex(0xffc020),
         Hex(0x201008));
    if (pressed)
    {
        cairo_rectangle(cr, 0, 0, w, h);
        Set(cr, {0, 0, 0}, 0.3);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The frame: a dark outline round a light rim, both inside the card's margin.
    RoundRect(cr, 0, 0, w, h, r);
    Set(cr, Dark(edge, 0.6));
    cairo_set_line_width(cr, rim * 1.6);
    cairo_stroke_preserve(cr);
    Set(cr, pressed ? Dark(edge, 0.3) : Light(edge, 0.3));
    cairo_set_line_width(cr, rim);
    cairo_stroke(cr);
    RoundRect(cr, rim * 0.5, rim * 0.5, w - rim, h - rim, r - rim * 0.5);
    Set(cr, {1, 1, 1}, 0.25);
    cairo_set_line_width(cr, std::max(0.5, rim * 0.2));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The new-profile certificate, centred on the 480x320 screen: the name field stands at screen
// (120, 123) 240x26 and the date's baseline at y 232, centred on x 230, both in certificate
// units; the stamp lands centred on (120, 210), so the seal keeps to the lower right.
void Certificate(cairo_t* cr, const CelArgs& a, const ArtStyle& s)
{
    const double w = a.w, h = a.h;
    const double left = (480.0 - w) / 2, top = (320.0 - h) / 2;
    const Rgb gold = Hex(s.colour), paper = Hex(s.colour2), ink = Hex(0x000080);
    // One gold frame, light on its inside, with a fine gold rule inset on the paper; its rounded
    // corners follow the frame's, so no line shows outside another.
    const double t = 10, r = 16;
    RoundRect(cr, t / 2, t / 2, w - t, h - t, r);
    Set(cr, paper);
    cairo_fill_preserve(cr);
    Set(cr, gold);
    cairo_set_line_width(cr, t);
    cairo_stroke(cr);
    RoundRect(cr, t, t, w - 2 * t, h - 2 * t, r - t / 2);
    Set(cr, Light(gold, 0.45), 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    RoundRect(cr, 0.25, 0.25, w - 0.5, h - 0.5, r + t / 2);
    Set(cr, Dark(gold, 0.5), 0.9);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
    RoundRect(cr, 2 * t, 2 * t, w - 4 * t, h - 4 * t, r - t);
    Set(cr, gold, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // One family throughout, as on the rest of the game: the bold sans for the title and labels.
    Text(cr, a.fonts, "Certificate", w * 0.2, 24, w * 0.6, 40, gold, Dark(gold, 0.55));
    Text(cr, a.fonts, "This certifies that", w * 0.3, 62, w * 0.4, 16, ink, paper);
    auto rule = [&](double x0, double x1, double y)
    {
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x1, y);
        Set(cr, ink, 0.7);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    };
    // The name's line runs just under the baseline of the field's letters, centred in its 26
    // units: the name stands on it, typed or approved.
    const double nameLine = 123 + 21 - top;
    rule(120 - left - 10, 360 - left + 10, nameLine);
    // The date's line and label on the paper, above the fine rule (the date's baseline is 214).
    rule(230 - 62, 230 + 62, 214 + 5);
    Text(cr, a.fonts, "Date", 230 - 30, 222, 60, 12, ink, paper);
    // The seal: a gold rosette with two ribbon tails, a clear margin from the fine rule on its
    // right and below its tails.
    const double cx = w - 86, cy = h - 96;
    for (int side : {-1, 1})
    {
        cairo_move_to(cr, cx + side * 6, cy + 10);
        cairo_line_to(cr, cx + side * 22, cy + 46);
        cairo_line_to(cr, cx + side * 12, cy + 40);
        cairo_line_to(cr, cx + side * 4, cy + 48);
        cairo_close_path(cr);
        Set(cr, Hex(0xb02a2a));
        cairo_fill(cr);
    }
    StarPath(cr, cx, cy, 30, 25, 18, 0);
    Set(cr, gold);
    cairo_fill(cr);
    Orb(cr, cx, cy, 20, Light(gold, 0.2));
    StarPath(cr, cx, cy, 10, 4, 5, 0);
    Set(cr, Dark(gold, 0.45));
    cairo_fill(cr);
}

// A check box cel: a translucent plate the widget stretches across its width as a nine-slice
// box, and the box itself in the left third, which the stretch never repeats, so the tick stands
// once in the middle of the box. Clear columns right of the plate keep neighbours apart.
void CheckBox(cairo_t* cr, const CelArgs& a, const ArtStyle& s)
{
    const double w = a.w, h = a.h, third = std::floor(w / 3);
    const bool over = a.cel % 2 == 1;
    const bool checked = a.cel >= 2;
    const Rgb c = Hex(s.colour);
    const double plateW = w - 1 - s.marginX;
    RoundRect(cr, 1, 2, plateW, h - 4, (h - 4) * 0.3);
    Set(cr, over ? Dark(c, 0.55) : Hex(0x0c0a34), over ? 0.8 : 0.6);
    cairo_fill_preserve(cr);
    Set(cr, Light(c, 0.35), 0.9);
    cairo_set_line_width(cr, std::max(0.6, h * 0.05));
    cairo_stroke(cr);
    const double side = std::min(third, h) - 10, bx = (third - side) / 2, by = (h - side) / 2;
    // A bevelled rim in the plate's colour, lit from above, round a sunken well: dark and shaded
    // at its top when off, a lit glossy face when on.
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, by, 0, by + side);
    Stop(rim, 0, Light(c, over ? 0.65 : 0.45));
    Stop(rim, 1, Dark(c, 0.35));
    RoundRect(cr, bx, by, side, side, side * 0.24);
    FillAndOutline(cr, rim, Dark(c, 0.65), std::max(0.6, side * 0.05));
    const double in = std::max(1.0, side * 0.14), well = side - 2 * in;
    if (!checked)
    {
        cairo_pattern_t* hole = cairo_pattern_create_linear(0, by + in, 0, by + in + well);
        Stop(hole, 0, Hex(0x03021a));
        Stop(hole, 0.45, Hex(0x0c0a34));
        Stop(hole, 1, over ? Dark(c, 0.45) : Hex(0x1e2a5c));
        RoundRect(cr, bx + in, by + in, well, well, well * 0.2);
        FillWith(cr, hole);
        return;
    }
    Glossy(cr, bx + in, by + in, well, well, well * 0.2, over ? Light(c, 0.2) : c);
    const double cx = bx + side / 2, cy = by + side / 2;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, cx - side * 0.26, cy + side * 0.02);
    cairo_line_to(cr, cx - side * 0.07, cy + side * 0.21);
    cairo_line_to(cr, cx + side * 0.27, cy - side * 0.23);
    Set(cr, Dark(c, 0.7));
    cairo_set_line_width(cr, side * 0.22);
    cairo_stroke_preserve(cr);
    Set(cr, {1, 1, 1});
    cairo_set_line_width(cr, side * 0.12);
    cairo_stroke(cr);
}

// A toggle button cel in the dialog buttons' look: a glossy blue pill the widget stretches as a
// nine-slice box. Off it is the blue buttons' own face and gloss; under the finger a shade
// lighter; on (the last cel) the face is lit and ringed in gold.
void ToggleButton(cairo_t* cr, const CelArgs& a, const ArtStyle& s)
{
    const double w = a.w, h = a.h;
    const bool on = a.cel == a.cels - 1;
    const bool over = !on && a.cel > 0;
    const Rgb c = Hex(s.colour), gold = Hex(0xf0c040);
    const Rgb face = on ? Light(c, 0.12) : over ? Light(c, 0.15) : c;
    const double rim = on ? std::max(1.5, h * 0.11) : 0.0;
    const double r = (h - 2) * 0.45;
    if (on)
    {
        cairo_pattern_t* ring = cairo_pattern_create_linear(0, 1, 0, h - 1);
        Stop(ring, 0, Light(gold, 0.45));
        Stop(ring, 0.5, gold);
        Stop(ring, 1, Dark(gold, 0.35));
        RoundRect(cr, 1, 1, w - 2, h - 2, r);
        FillAndOutline(cr, ring, Dark(gold, 0.55), std::max(0.6, h * 0.04));
    }
    Glossy(cr, 1 + rim, 1 + rim, w - 2 - 2 * rim, h - 2 - 2 * rim, r - rim, face);
}

// Two opposed arrows in the box (x, y, w, h), white over a dark edge: the upper points right, the
// lower left.
void SwapArrows(cairo_t* cr, double x, double y, double w, double h, const Rgb& edge)
{
    auto arrow = [&](double cy, bool right)
    {
        const double tip = right ? x + w : x, tail = right ? x : x + w, head = w * 0.4 * (right ? -1 : 1);
        cairo_move_to(cr, tail, cy);
        cairo_line_to(cr, tip, cy);
        cairo_move_to(cr, tip + head, cy - h * 0.2);
        cairo_line_to(cr, tip, cy);
        cairo_line_to(cr, tip + head, cy + h * 0.2);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int pass = 0; pass < 2; ++pass)
    {
        arrow(y + h * 0.22, true);
        arrow(y + h * 0.78, false);
        Set(cr, pass == 0 ? edge : Rgb{1, 1, 1});
        cairo_set_line_width(cr, h * (pass == 0 ? 0.3 : 0.14));
        cairo_stroke(cr);
    }
}

// The aiming wheel seen edge-on in its window: a glossy roller in the face colour between two
// gold bands, its grips crowding towards the top and bottom as they turn away, and moving down
// a step per cel; a glass glint down its lit side.
void AimWheel(cairo_t* cr, const CelArgs& a, Rgb c)
{
    const double w = a.w, h = a.h;
    const double band = std::max(3.0, h * 0.035);
    const Rgb gold = Hex(0xf0c040);
    RoundRect(cr, 0, 0, w, h, w * 0.3);
    Set(cr, Dark(c, 0.8));
    cairo_fill(cr);
    cairo_save(cr);
    RoundRect(cr, 0.5, 0.5, w - 1, h - 1, w * 0.28);
    cairo_clip(cr);
    // The roller, lit from the left like the frame's buttons.
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, w, 0);
    Stop(body, 0, Dark(c, 0.45));
    Stop(body, 0.2, Light(c, 0.3));
    Stop(body, 0.45, c);
    Stop(body, 0.8, Dark(c, 0.35));
    Stop(body, 1, Dark(c, 0.7));
    cairo_rectangle(cr, 0, band, w, h - 2 * band);
    FillWith(cr, body);
    // Grips on the turning cylinder: evenly spaced in angle, so closer together near its ends.
    const double phase = a.cels > 1 ? double(a.cel) / a.cels : 0.0;
    const int grips = 28;
    const double mid = h / 2, radius = (h - 2 * band) / 2;
    for (int i = 0; i < grips; ++i)
    {
        const double angle = ((i + phase) / grips - 0.5) * kPi;
        const double y = mid + radius * std::sin(angle);
        const double facing = std::cos(angle);
        if (facing < 0.12)
            continue;
        const double depth = std::max(0.5, 1.6 * facing);
        cairo_rectangle(cr, 1, y - depth / 2, w - 2, depth * 0.5);
        Set(cr, Dark(c, 0.75), 0.75 * facing);
        cairo_fill(cr);
        cairo_rectangle(cr, 1, y, w - 2, depth * 0.5);
        Set(cr, Light(c, 0.5), 0.55 * facing);
        cairo_fill(cr);
    }
    // Shade towards the ends, where the roller turns away from the light.
    cairo_pattern_t* ends = cairo_pattern_create_linear(0, band, 0, h - band);
    Stop(ends, 0, {0, 0, 0}, 0.55);
    Stop(ends, 0.2, {0, 0, 0}, 0.0);
    Stop(ends, 0.8, {0, 0, 0}, 0.0);
    Stop(ends, 1, {0, 0, 0}, 0.6);
    cairo_rectangle(cr, 0, band, w, h - 2 * band);
    FillWith(cr, ends);
    // The gold bands that hold the roller's ends.
    for (const double y : {0.0, h - band})
    {
        cairo_pattern_t* metal = cairo_pattern_create_linear(0, 0, w, 0);
        Stop(metal, 0, Dark(gold, 0.45));
        Stop(metal, 0.25, Light(gold, 0.55));
        Stop(metal, 0.55, gold);
        Stop(metal, 1, Dark(gold, 0.55));
        cairo_rectangle(cr, 0, y, w, band);
        FillWith(cr, metal);
        cairo_rectangle(cr, 0, y == 0.0 ? band - 0.6 : y, w, 0.6);
        Set(cr, Dark(gold, 0.7));
        cairo_fill(cr);
    }
    // The glass glint.
    cairo_pattern_t* glint = cairo_pattern_create_linear(w * 0.12, 0, w * 0.4, 0);
    Stop(glint, 0, {1, 1, 1}, 0.0);
    Stop(glint, 0.45, {1, 1, 1}, 0.4);
    Stop(glint, 1, {1, 1, 1}, 0.0);
    cairo_rectangle(cr, w * 0.12, band, w * 0.28, h - 2 * band);
    FillWith(cr, glint);
    cairo_restore(cr);
    RoundRect(cr, 0.5, 0.5, w - 1, h - 1, w * 0.28);
    Set(cr, Dark(c, 0.7));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The main menu's own looks; false for any other image.
bool DrawMenuCel(cairo_t* cr, const ArtStyle& s, const CelArgs& a)
{
    if (a.name == "IMAGE_LOAD_SUNGLOW_LOAD")
        SunRays(cr, a, s);
    else if (a.name == "IMAGE_DLG_BUTTON_BORRIN_BIG" || a.name == "IMAGE_DLG_BUTTON_DUSKLEN_BIG")
        PackPicture(cr, a, s);
    else if (a.name == "IMAGE_CERTIFICATE")
        Certificate(cr, a, s);
    else
        return false;
    return true;
}

} // namespace

void DrawCel(cairo_t* cr, const ArtStyle& s, const CelArgs& a)
{
    if (DrawMenuCel(cr, s, a) || DrawSpinCel(cr, a) || DrawLoadingCel(cr, s, a))
        return;
    const bool margins = s.art == Art::Gem || s.art == Art::Medal || s.art == Art::Label;
    if (margins && (s.marginX > 0 || s.marginRight > 0 || s.marginTop > 0))
    {
        // The picture in the columns and rows between the clear margins.
        ArtStyle inner = s;
        inner.marginX = inner.marginRight = inner.marginTop = 0;
        CelArgs narrower = a;
        narrower.w = a.w - s.marginX - s.marginRight;
        narrower.h = a.h - s.marginTop;
        cairo_save(cr);
        cairo_translate(cr, s.marginX, s.marginTop);
        DrawCel(cr, inner, narrower);
        cairo_restore(cr);
        return;
    }
    const double w = a.w, h = a.h, m = std::min(w, h);
    const Rgb c = Hex(s.colour), c2 = Hex(s.colour2);
    const double phase = a.cels > 1 ? double(a.cel) / a.cels : 0.0;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (s.art)
    {
    case Art::Orb:
        Orb(cr, w / 2, h / 2, m / 2, c);
        break;
    case Art::Peg:
    case Art::MarkedPeg:
    {
        // The sphere fills the middle three quarters; its shadow falls down and to the left,
        // as the ball's does.
        const double r = m * 0.375;
        if (s.variant >= 4 && s.variant <= 7)
        {
            // A hit peg is lit: its kind's hue, bright, in a halo of its own light with a hot core.
            const Rgb lit = LitPegColour(s.variant);
            cairo_pattern_t* halo = cairo_pattern_create_radial(w / 2, h / 2, r * 0.8, w / 2, h / 2, m / 2);
            Stop(halo, 0.0, lit, 1.0);
            Stop(halo, 0.4, lit, 0.5);
            Stop(halo, 1.0, lit, 0.0);
            cairo_rectangle(cr, 0, 0, w, h);
            FillWith(cr, halo);
            cairo_pattern_t* body =
                cairo_pattern_create_radial(w / 2 - r * 0.3, h / 2 - r * 0.35, r * 0.05, w / 2, h / 2, r);
            Stop(body, 0.0, {1, 1, 1});
            Stop(body, 0.3, Light(lit, 0.45));
            Stop(body, 0.75, lit);
            Stop(body, 1.0, Dark(lit, 0.12));
            cairo_arc(cr, w / 2, h / 2, r * 0.94, 0, 2 * kPi);
            FillAndOutline(cr, body, Dark(lit, 0.3), std::max(0.5, r * 0.08));
            if (s.art == Art::MarkedPeg)
                Mark(cr, s.variant, w / 2, h / 2, r * 2);
            break;
        }
        // The shadow fades out before the image's edge (offset plus radius within 4/3 r).
        const double sx = w / 2 - r * 0.1, sy = h / 2 + r * 0.18;
        cairo_pattern_t* shadow = cairo_pattern_create_radial(sx, sy, 0, sx, sy, r * 1.15);
        Stop(shadow, 0.0, {0, 0, 0}, 0.65);
        Stop(shadow, 0.78, {0, 0, 0}, 0.5);
        Stop(shadow, 1.0, {0, 0, 0}, 0.0);
        cairo_rectangle(cr, 0, 0, w, h);
        FillWith(cr, shadow);
        Orb(cr, w / 2, h / 2, r, c);
        if (s.art == Art::MarkedPeg)
            Mark(cr, s.variant, w / 2, h / 2, r * 2);
        break;
    }
    case Art::FieldShadow:
        FieldShadow(cr, w, h);
        break;
    case Art::Brick:
    case Art::MarkedBrick:
        Glossy(cr, 0.5, 0.5, w - 1, h - 1, h * 0.4,
               s.variant >= 4 && s.variant <= 7 ? LitPegColour(s.variant) : c);
        if (s.art == Art::MarkedBrick)
        {
            cairo_save(cr);
            RoundRect(cr, 0.5, 0.5, w - 1, h - 1, h * 0.4);
            cairo_clip(cr);
            Set(cr, {1, 1, 1}, 0.45);
            cairo_set_line_width(cr, h * 0.18);
            for (double x = -h; x < w + h; x += h * 0.9)
            {
                cairo_move_to(cr, x, h);
                cairo_line_to(cr, x + h, 0);
            }
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        break;
    case Art::Button:
    {
        // Two cels: normal, pressed. Three: normal, lit (the touch is over it), pressed.
        const bool pressed = a.cels == 3 ? a.cel == 2 : a.cel % 2 == 1;
        const Rgb face = a.cels == 3 && a.cel == 1 ? Light(c, 0.15) : c;
        const double dy = pressed ? 1 : 0;
        const double mx = 1 + s.marginX;
        // The evening menu's faces, MORE GAMES among them: labels read on a dark violet with a soft
        // gloss.
        const bool evening =
            a.name == "IMAGE_DLG_BUTTON_PURPLE" || a.name == "IMAGE_MM_DUSKLEN_MOREGAMES_BUTTON";
        const double shine = evening ? 0.4 : 1.0;
        Glossy(cr, mx, 1 + dy, w - 2 * mx, h - 2 - dy, h * 0.45, face, pressed ? 1.0 : 0.0, shine);
        // The frame's MENU button is narrow: its word keeps a margin inside the face.
        const bool narrow = a.name == "IMAGE_IP_MENU";
        // The picker's small pack pills are switches: a pair of opposed arrows before the name.
        const bool packSwitch = a.name == "IMAGE_DLG_BUTTON_BORRIN" || a.name == "IMAGE_DLG_BUTTON_DUSKLEN";
        // Icon and name keep clear of the face's rounded ends.
        if (packSwitch)
            SwapArrows(cr, w * 0.15, h * 0.28 + dy, w * 0.14, h * 0.44, Dark(c, 0.6));
        const double textX = narrow ? mx + 3 : packSwitch ? w * 0.32 : w * 0.08;
        const double textW = narrow ? w - 2 * mx - 6 : packSwitch ? w * 0.56 : w * 0.84;
        // MORE GAMES and the pack switches read like the drawn buttons' labels: cream to gold over a
        // brown outline; the masters' name plates and the frame's MENU keep white on the face.
        const bool buttonLabel = a.name.find("MOREGAMES_BUTTON") != std::string::npos || packSwitch;
        const Rgb labelFill = buttonLabel ? Hex(0xffcc20) : Rgb{1, 1, 1};
        const Rgb labelEdge = buttonLabel ? Hex(0x821c01) : Dark(face, 0.6);
        if (!s.label.empty())
            Text(cr, a.fonts, s.label, textX, h * 0.14 + dy, textW, h * 0.66, labelFill, labelEdge, false,
                 buttonLabel ? 0.7 : 0.6);
        break;
    }
    case Art::CheckBox:
        CheckBox(cr, a, s);
        break;
    case Art::ToggleButton:
        ToggleButton(cr, a, s);
        break;
    case Art::IconButton:
    {
        if (a.name == "IMAGE_INT_FIRE_BUTTON_GLOW")
        {
            // The fire button held, drawn in its place: the same face at the released one's size
            // (46 of the 60 units), pushed in a little and lit from within, a warm halo round it.
            const double r = m / 2 * 46.0 / 60.0;
            const double cy = h / 2 + r * 0.05;
            Glow(cr, w / 2, h / 2, w / 2, h / 2, c2, 1.0);
            Orb(cr, w / 2, cy, r * 0.95, Light(c, 0.12));
            Glow(cr, w / 2, cy + r * 0.1, r * 0.8, r * 0.8, Light(c2, 0.3), 0.75);
            Icon(cr, "IMAGE_INT_FIRE_BUTTON", w / 2, cy, r * 2 * 0.6);
            break;
        }
        const bool pressed = a.cel % 2 == 1;
        const Rgb face = pressed ? Dark(c, 0.2) : c;
        Orb(cr, w / 2, h / 2, m / 2, face);
        Icon(cr, a.name, w / 2, h / 2 + (pressed ? 0.5 : 0), m * 0.6);
        break;
    }
    case Art::Frame:
        cairo_save(cr);
        cairo_translate(cr, s.marginX, s.marginTop);
        NineSlice(cr, w - s.marginX - s.marginRight, h - s.marginTop, c, c2, 0, false,
                  a.name == "IMAGE_DLG_DIALOGBOX");
        cairo_restore(cr);
        break;
    case Art::Panel:
        if (a.name == "IMAGE_GUIDERECT")
        {
            // A dash of the aiming guide: a short rounded bar along the path (the cel's x axis),
            // well apart from the next one, so the dashes read as a dotted line.
            const double length = w * 0.34, thickness = h * 0.22;
            RoundRect(cr, (w - length) / 2, (h - thickness) / 2, length, thickness, thickness / 2);
            Set(cr, c, 0.9);
            cairo_fill(cr);
        }
        else
            NineSlice(cr, w, h, c, c2, s.fillAlpha, true);
        break;
    case Art::Effect:
        if (DrawEffectCel(cr, a))
            break;
        [[fallthrough]];
    case Art::Glow:
    {
        const double pulse = a.cels > 1 ? 0.7 + 0.3 * std::sin(phase * 2 * kPi) : 1.0;
        if (a.name == "IMAGE_XFEVERGLOW")
        {
            // A letter's tile: an opaque plum badge in a gold rim inside a dark outline, hiding
            // the pegs behind its letter; narrower than the letters' pitch, so the tiles of a word
            // stand apart.
            const double top = h * 0.05, tall = h * 0.9, r = w * 0.26, edge = 1.2, rim = 2.0;
            RoundRect(cr, 0, top, w, tall, r);
            Set(cr, Hex(0x1e0218));
            cairo_fill(cr);
            cairo_pattern_t* gold = cairo_pattern_create_linear(0, top, 0, top + tall);
            Stop(gold, 0.0, Hex(0xfff0a0));
            Stop(gold, 0.5, Hex(0xf0b030));
            Stop(gold, 1.0, Hex(0xa86010));
            RoundRect(cr, edge, top + edge, w - 2 * edge, tall - 2 * edge, r - edge);
            FillWith(cr, gold);
            const double in = edge + rim;
            cairo_pattern_t* body = cairo_pattern_create_linear(0, top + in, 0, top + tall - in);
            Stop(body, 0.0, Light(c, 0.25));
            Stop(body, 0.45, c);
            Stop(body, 1.0, Dark(c, 0.45));
            RoundRect(cr, in, top + in, w - 2 * in, tall - 2 * in, r - in);
            FillWith(cr, body);
        }
        else if (a.name == "IMAGE_INT_SCOREHILIGHT")
        {
            // The lit name plate: a gold rim just inside the plate with a soft warm halo inward,
            // the middle left clear so the name keeps its contrast.
            const double t = std::max(1.5, h / 9);
            const double r = h * 0.3;
            RoundRect(cr, t * 1.25, t * 1.25, w - 2.5 * t, h - 2.5 * t, std::max(0.0, r - t));
            Set(cr, c, 0.2);
            cairo_set_line_width(cr, t * 1.5);
            cairo_stroke(cr);
            RoundRect(cr, t / 2, t / 2, w - t, h - t, r);
            Set(cr, c);
            cairo_set_line_width(cr, t);
            cairo_stroke(cr);
        }
        else if (s.label == "BADGE")
            // Drawn with its top left at board units (682, 49): the fever meter's badge stands
            // centred 52 right and 15 down of that, beside the field, which the glow never reaches.
            Glow(cr, 52, 15, 15, 15, c, 0.6);
        else if (a.name == "IMAGE_LOAD_SHADOW")
            // The logo's shadow lies on the hill below the picture's top: a flat ellipse in its
            // lower part, as wide as the logo.
            Glow(cr, w / 2, h * 0.72, w / 2, h * 0.22, c, 0.75);
        else
            Glow(cr, w / 2, h / 2, w / 2 * pulse, h / 2 * pulse, c, s.colour == 0 ? 0.6 : 0.95);
        break;
    }
    case Art::Spotlight:
    {
        // Clear within 0.3 of the shorter side from the middle, opaque from 0.5 on (corners too).
        cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, m * 0.3, w / 2, h / 2, m * 0.5);
        Stop(p, 0, c, 0.0);
        Stop(p, 1, c, 1.0);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        break;
    }
    case Art::Ring:
        if (a.name == "IMAGE_BONUSHALO")
        {
            // A fever bin's gate. The bin's value plate hangs in it from a sixth of its height
            // down to its middle, a little narrower than the gate, and the bottom rail cuts it
            // just below its middle: a glowing arch whose crown rises over the plate and whose
            // legs frame it, standing on a gold plinth under the plate.
            cairo_save(cr);
            cairo_rectangle(cr, 0, 0, w, h / 2);
            cairo_clip(cr);
            Glow(cr, w / 2, h / 2, w / 2, h / 2, c, 0.3);
            cairo_restore(cr);
            const double stroke = m * 0.1;
            cairo_save(cr);
            cairo_translate(cr, w / 2, h / 2);
            cairo_scale(cr, w / 2 - stroke * 0.6, h / 2 - stroke * 0.6);
            cairo_arc(cr, 0, 0, 0.9, kPi, 2 * kPi);
            cairo_restore(cr);
            cairo_pattern_t* arch = cairo_pattern_create_linear(0, 0, 0, h / 2);
            Stop(arch, 0.0, Light(c, 0.4));
            Stop(arch, 1.0, Hex(0xe0a628));
            cairo_set_source(cr, arch);
            cairo_set_line_width(cr, stroke);
            cairo_stroke(cr);
            cairo_pattern_destroy(arch);
            const double ph = h * kHaloPlinth;
            RoundRect(cr, w * 0.03, h / 2, w * 0.94, ph, ph * 0.35);
            cairo_pattern_t* plinth = cairo_pattern_create_linear(0, h / 2, 0, h / 2 + ph);
            Stop(plinth, 0.0, Hex(0xffe27a));
            Stop(plinth, 0.5, Hex(0xe0a628));
            Stop(plinth, 1.0, Hex(0x9a6410));
            FillAndOutline(cr, plinth, Hex(0x4a2a06), std::max(0.5, ph * 0.14));
            break;
        }
        if (a.name == "IMAGE_LEVEL_BONUSHOLE")
        {
            // A fever bin's mouth, drawn over its gate and value: a gold-rimmed bowl wholly in the
            // picture's lower part, below the gate's plinth, where the bottom rail covers it at
            // rest; it only shows while the bins slide up.
            const double top = h * 0.62;
            cairo_save(cr);
            cairo_translate(cr, w / 2, top);
            cairo_scale(cr, w * 0.46, h * 0.08);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
            Set(cr, Dark(c, 0.75));
            cairo_fill_preserve(cr);
            Set(cr, c);
            cairo_set_line_width(cr, std::max(1.0, m * 0.06));
            cairo_stroke(cr);
            cairo_move_to(cr, w * 0.04, top);
            cairo_curve_to(cr, w * 0.06, h * 0.95, w * 0.94, h * 0.95, w * 0.96, top);
            cairo_pattern_t* body = cairo_pattern_create_linear(0, top, 0, h);
            Stop(body, 0.0, Light(c, 0.2));
            Stop(body, 1.0, Dark(c, 0.45));
            FillAndOutline(cr, body, Dark(c, 0.6), std::max(0.5, m * 0.03));
            break;
        }
        Glow(cr, w / 2, h / 2, w / 2, h / 2, c, 0.25);
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_scale(cr, w / 2, h / 2);
        cairo_arc(cr, 0, 0, 0.78, 0, 2 * kPi);
        cairo_restore(cr);
        Set(cr, c, 0.95);
        cairo_set_line_width(cr, m * 0.1);
        cairo_stroke(cr);
        break;
    case Art::Star:
    {
        const double scale = a.cels > 1 ? 0.6 + 0.4 * std::sin(phase * kPi) : 1.0;
        Glow(cr, w / 2, h / 2, w / 2, h / 2, Light(c, 0.3), 0.4);
        StarPath(cr, w / 2, h / 2, m * 0.46 * scale, m * 0.2 * scale, 5, phase * 2 * kPi / 5);
        cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, m * 0.46);
        Stop(p, 0, Light(c, 0.7));
        Stop(p, 1, c);
        FillAndOutline(cr, p, Dark(c, 0.4), std::max(0.5, m * 0.04));
        break;
    }
    case Art::Sparkle:
    {
        const double size = a.cels > 1 ? 0.4 + 0.6 * std::sin((phase + 0.5 / a.cels) * kPi) : 1.0;
        Glow(cr, w / 2, h / 2, w * 0.35 * size, h * 0.35 * size, c, 0.7);
        StarPath(cr, w / 2, h / 2, m * 0.5 * size, m * 0.08 * size, 4, phase * kPi / 2);
        Set(cr, Light(c, 0.6));
        cairo_fill(cr);
        break;
    }
    case Art::Streak:
    {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_scale(cr, w / 2, h / 2);
        cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        Stop(p, 0, Light(c, 0.5), 0.95);
        Stop(p, 0.5, c, 0.6);
        Stop(p, 1, c, 0);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        FillWith(cr, p);
        cairo_restore(cr);
        break;
    }
    case Art::Label:
    {
        std::string text = s.label;
        if (s.letters && a.cel < (int)text.size())
            text = std::string(1, text[a.cel]); // one letter per cel
        Rgb fill = c;
        if (a.cels > 1 && !s.letters)
        {
            // Cels of one text in several looks: columns off and on, rows in three colours.
            static const uint32_t rowColours[] = {0xfff27a, 0x7ae0ff, 0xff9ad8};
            fill = Hex(rowColours[(a.cel / 2) % 3]);
            if (a.cel % 2 == 0)
                fill = Mix(fill, Hex(0x808080), 0.55);
        }
        if (a.name.find("STAMP") != std::string::npos)
        {
            // A rubber stamp: tilted, with a frame in the ink colour, small enough that its tilted
            // corners stay inside the picture.
            cairo_translate(cr, w / 2, h / 2);
            cairo_rotate(cr, -0.12);
            cairo_translate(cr, -w / 2, -h / 2);
            RoundRect(cr, w * 0.08, h * 0.22, w * 0.84, h * 0.56, h * 0.12);
            Set(cr, c, 0.9);
            cairo_set_line_width(cr, h * 0.07);
            cairo_stroke(cr);
            Text(cr, a.fonts, text, w * 0.12, h * 0.27, w * 0.76, h * 0.46, c, c2);
            break;
        }
        if (text.empty() && a.name.find("DLG_TIP") != std::string::npos)
        {
            // A tip's sign: a lit bulb, no word beside the tip's own words.
            const double r = std::min(w * 0.5, h * 0.44) * 0.62;
            const double cx = w / 2, cy = h * 0.08 + r * 1.25;
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(cr, std::max(1.0, r * 0.16));
            Set(cr, Light(c, 0.3), 0.9);
            for (const double t : {-2.6, -2.0, -1.5708, -1.14, -0.54})
            {
                cairo_move_to(cr, cx + std::cos(t) * r * 1.3, cy + std::sin(t) * r * 1.3);
                cairo_line_to(cr, cx + std::cos(t) * r * 1.6, cy + std::sin(t) * r * 1.6);
            }
            cairo_stroke(cr);
            const double neck = r * 0.55, baseTop = cy + r * 0.8, baseH = r * 0.75;
            cairo_pattern_t* base = cairo_pattern_create_linear(cx - neck, 0, cx + neck, 0);
            Stop(base, 0.0, Hex(0x7a828c));
            Stop(base, 0.45, Hex(0xdfe4ea));
            Stop(base, 1.0, Hex(0x6a727c));
            RoundRect(cr, cx - neck, baseTop, 2 * neck, baseH, neck * 0.3);
            FillAndOutline(cr, base, Dark(c2, 0.2), std::max(0.5, r * 0.08));
            Set(cr, Dark(c2, 0.2), 0.8);
            cairo_set_line_width(cr, std::max(0.5, r * 0.07));
            for (const double f : {0.35, 0.65})
            {
                cairo_move_to(cr, cx - neck, baseTop + baseH * f);
                cairo_line_to(cr, cx + neck, baseTop + baseH * f);
            }
            cairo_stroke(cr);
            cairo_arc(cr, cx, baseTop + baseH + r * 0.05, neck * 0.45, 0, kPi);
            Set(cr, Dark(c2, 0.3));
            cairo_fill(cr);
            cairo_pattern_t* glass =
                cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.05, cx, cy, r);
            Stop(glass, 0.0, {1, 1, 1});
            Stop(glass, 0.45, Light(c, 0.35));
            Stop(glass, 1.0, Dark(c, 0.15));
            cairo_move_to(cr, cx - neck, baseTop);
            cairo_arc(cr, cx, cy, r, kPi - std::asin(std::min(1.0, (baseTop - cy) / r)),
                      std::asin(std::min(1.0, (baseTop - cy) / r)));
            cairo_close_path(cr);
            FillAndOutline(cr, glass, c2, std::max(0.8, r * 0.12));
            cairo_move_to(cr, cx - r * 0.35, cy + r * 0.1);
            cairo_line_to(cr, cx - r * 0.15, cy - r * 0.2);
            cairo_line_to(cr, cx, cy + r * 0.05);
            cairo_line_to(cr, cx + r * 0.15, cy - r * 0.2);
            cairo_line_to(cr, cx + r * 0.35, cy + r * 0.1);
            Set(cr, Hex(0xe07010));
            cairo_set_line_width(cr, std::max(0.6, r * 0.1));
            cairo_stroke(cr);
            break;
        }
        if (a.name.find("CAM") != std::string::npos || a.name.find("REPLAY_LOGO") != std::string::npos)
        {
            // A camera's caption or a replay's pack on its own plate: a glossy pill in the ink
            // colour with a gold rim.
            const double rim = std::max(1.0, h * 0.09);
            RoundRect(cr, rim / 2, rim / 2, w - rim, h - rim, (h - rim) / 2);
            cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, h);
            Stop(body, 0.0, Light(c2, 0.3));
            Stop(body, 0.55, c2);
            Stop(body, 1.0, Dark(c2, 0.4));
            FillAndOutline(cr, body, Hex(0xe8c060), rim);
            RoundRect(cr, h * 0.3, rim * 1.2, w - h * 0.6, h * 0.36, h * 0.18);
            Set(cr, {1, 1, 1}, 0.22);
            cairo_fill(cr);
            Text(cr, a.fonts, text, h * 0.4, h * 0.16, w - h * 0.8, h * 0.68, fill, Dark(c2, 0.55));
            break;
        }
        if (a.name.find("CHARSEL_14_ONE") != std::string::npos ||
            a.name.find("CHARSEL_15_TWO") != std::string::npos)
        {
            // A player's badge on a master's cel: a glossy disc in the player's colour, rimmed in
            // white so it reads over any master's art, the numeral in white.
            const double r = std::min(w, h) / 2;
            Orb(cr, w / 2, h / 2, r * 0.96, c2);
            cairo_arc(cr, w / 2, h / 2, r * 0.86, 0, 2 * kPi);
            Set(cr, {1, 1, 1}, 0.95);
            cairo_set_line_width(cr, std::max(1.0, r * 0.14));
            cairo_stroke(cr);
            Text(cr, a.fonts, text, w * 0.22, h * 0.2, w * 0.56, h * 0.6, fill, Dark(c2, 0.6));
            break;
        }
        if (a.name.rfind("IMAGE_BONUS_0", 0) == 0)
        {
            // A fever bin's value on its own plate, read over any hill: a deep plum pill in a gold
            // rim, the figures bright gold in a near-black outline. The lit cel is drawn from the
            // gate's top, a third of its height above the plate's: its figures alone, in its
            // lower two thirds, lie over the plate's.
            if (a.name.find("LIGHT") != std::string::npos)
            {
                cairo_translate(cr, 0, h / 3);
                BonusFigures(cr, a.fonts, text, w, h * 2 / 3, fill, c2);
                break;
            }
            {
                const double rim = std::max(1.0, h * 0.08);
                RoundRect(cr, rim / 2, rim / 2, w - rim, h - rim, (h - rim) / 2);
                cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, h);
                Stop(body, 0.0, Hex(0x5a1850), 0.92);
                Stop(body, 1.0, Hex(0x2a0828), 0.92);
                FillAndOutline(cr, body, Hex(0xf1b326), rim);
            }
            BonusFigures(cr, a.fonts, text, w, h, fill, c2);
            break;
        }
        const bool title =
            a.name.find("LOAD_") != std::string::npos && a.name.find("LOGO") != std::string::npos;
        // The fever score's title stands on a panel drawn additively, near white over a bright
        // sky: a deep fill that stays dark to its top.
        const double lift = a.name == "IMAGE_FEVERSCORETOP" ? 0.2 : 0.6;
        Text(cr, a.fonts, text, 0, 0, w, h, fill, c2, title, lift);
        break;
    }
    case Art::Ribbon:
        Ribbon(cr, a, s);
        break;
    case Art::Backdrop:
        if (a.name.find("TROPHYROOM") != std::string::npos)
        {
            Interior(cr, a, s);
        }
        else
        {
            Backdrop(cr, a, s);
        }
        break;
    case Art::Hills:
        Hill(cr, w, h, h * 0.2, h * 0.3, 1.7, 0.4, Light(c, 0.15));
        Hill(cr, w, h, h * 0.5, h * 0.25, 2.6, 1.9, c);
        break;
    case Art::Portrait:
        if (a.name == "IMAGE_UPDATE_DAVOR")
            Cameo(cr, a, s);
        else
            Portrait(cr, a, s, false);
        break;
    case Art::MenuMaster:
        MenuMaster(cr, a, s);
        break;
    case Art::MasterBust:
    {
        // A strip has one master per cel; a single image names its master by its number.
        const int id = a.cels > 1 ? a.cel : (s.variant > 0 ? s.variant - 1 : 0);
        if (id == 11)
        {
            // The random master: a pair of tumbling dice over a soft violet glow.
            const double m = std::min(a.w, a.h);
            Glow(cr, a.w / 2, a.h / 2, m * 0.48, m * 0.48, Hex(0x7a5ad0), 0.55);
            Die(cr, a.w * 0.36, a.h * 0.6, m * 0.38, -0.3, 5);
            Die(cr, a.w * 0.64, a.h * 0.4, m * 0.38, 0.25, 3);
            break;
        }
        {
            // A large portrait leaves its top fifth clear: the picker's title runs above it.
            const double top = a.h >= 100 ? std::floor(a.h * 0.2) : 0.0;
            cairo_save(cr);
            cairo_translate(cr, 0, top);
            DrawMasterBust(cr, id, a.w, a.h - top);
            cairo_restore(cr);
        }
        break;
    }
    case Art::Silhouette:
        Portrait(cr, a, s, true);
        break;
    case Art::Medal:
        Medal(cr, a, s);
        break;
    case Art::Trophy:
        Trophy(cr, a, s);
        break;
    case Art::MasterTrophy:
        MasterTrophy(cr, a, s);
        break;
    case Art::Hole:
        Hole(cr, a, s);
        break;
    case Art::Bar:
    {
        const bool vertical = h > w;
        const double r = (vertical ? w : h) * 0.45;
        const int rows = s.rows > 1 ? s.rows : 1;
        if (a.name.find("SHOOTER") != std::string::npos)
        {
            // The launcher hangs from its pivot at the top of the cel: a round base, then the
            // barrel down to the muzzle at the bottom. The cels are rest, cocked and firing.
            const double recoil = (a.cel == 1 ? 0.08 : 0.0) * h;
            const double base = std::min(w, h) * 0.3;
            Glossy(cr, w * 0.32, h * 0.36 - recoil, w * 0.36, h * 0.6, w * 0.12, c);
            Orb(cr, w / 2, base + 0.5, base, Dark(c, 0.1));
            if (a.cel == 2)
                Glow(cr, w / 2, h * 0.9, w * 0.4, h * 0.12, Hex(0xfff0a0), 0.9);
            break;
        }
        (void)rows;
        if (a.name == "IMAGE_LEVEL_CATCHERA" || a.name == "IMAGE_LEVEL_CATCHERB")
        {
            // The moving bucket rides with its middle at the bottom rail's top edge, which hides
            // the lower half of the cel: a whole tray in the upper half, its rim lit, its body
            // rounded off above the rail, and nothing below to be cut.
            const double trayH = h * 0.5;
            cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, trayH);
            Stop(body, 0, Light(c, 0.45));
            Stop(body, 0.4, c);
            Stop(body, 1, Dark(c, 0.35));
            RoundRect(cr, 0.5, 0.5, w - 1, trayH - 1, trayH * 0.45);
            FillAndOutline(cr, body, Dark(c, 0.55), std::max(0.6, m * 0.08));
            RoundRect(cr, w * 0.12, trayH * 0.22, w * 0.76, trayH * 0.3, trayH * 0.15);
            Set(cr, Dark(c, 0.5), 0.55);
            cairo_fill(cr);
            break;
        }
        cairo_pattern_t* p =
            vertical ? cairo_pattern_create_linear(0, 0, w, 0) : cairo_pattern_create_linear(0, 0, 0, h);
        Stop(p, 0, Light(c, 0.4));
        Stop(p, 0.45, c);
        Stop(p, 1, Dark(c, 0.4));
        RoundRect(cr, 0.5, 0.5, w - 1, h - 1, r);
        FillAndOutline(cr, p, Dark(c, 0.55), std::max(0.6, m * 0.08));
        break;
    }
    case Art::ScreenEdge:
    {
        if (a.name.rfind("IMAGE_SCREENFRAME", 0) == 0)
        {
            CameraEdge(cr, a, c);
            break;
        }
        // Shaded across its thickness only, so it can be stretched or tiled along its length.
        const bool vertical = h > w;
        const bool shadow = s.colour == 0;
        cairo_pattern_t* p =
            vertical ? cairo_pattern_create_linear(0, 0, w, 0) : cairo_pattern_create_linear(0, 0, 0, h);
        const bool reverse =
            a.name.find("BOTTOM") != std::string::npos || a.name.find("RIGHT") != std::string::npos;
        if (shadow)
        {
            Stop(p, reverse ? 1 : 0, c, 0.6);
            Stop(p, reverse ? 0 : 1, c, 0.0);
        }
        else
            RailStops(p, c);
        cairo_rectangle(cr, 0, 0, w, h);
        FillWith(cr, p);
        break;
    }
    case Art::Arrow:
        Arrow(cr, a, s);
        break;
    case Art::ScrollThumb:
        ScrollThumb(cr, a, s);
        break;
    case Art::Bubble:
        Bubble(cr, a, s);
        break;
    case Art::Gem:
    {
        Rgb face = c;
        if (a.cels > 1)
        {
            static const uint32_t tones[] = {0x2f7fe0, 0xff8a1f, 0xa04fe0, 0x3cc84a, 0xe83a3a, 0xf5d020};
            face = Hex(tones[a.cel % 6]);
        }
        if (s.label == "SHUTTER")
        {
            ReplayShutter(cr, w, h, face);
            break;
        }
        Glossy(cr, 1, 1, w - 2, h - 2, m * 0.25, face);
        if (s.label == "RIVETS")
        {
            // A plate of the frame: rivets instead of an emblem, at either end of a long one,
            // in the corners of a square one.
            const double r = std::min(m * 0.14, 2.5);
            if (w > 1.4 * h)
                for (double x : {w * 0.25, w * 0.75})
                    Orb(cr, x, h / 2, r, Hex(0xc4cad4));
            else
                for (double y : {h * 0.22, h * 0.78})
                    for (double x : {w * 0.22, w * 0.78})
                        Orb(cr, x, y, r, Hex(0xc4cad4));
            break;
        }
        StarPath(cr, w / 2, h / 2, m * 0.22, m * 0.1, 4, 0);
        Set(cr, {1, 1, 1}, 0.75);
        cairo_fill(cr);
        break;
    }
    case Art::Thumbnail:
        Thumbnail(cr, a, s);
        break;
    case Art::Wheel:
        AimWheel(cr, a, c);
        break;
    case Art::Coin:
    {
        Orb(cr, w / 2, h / 2, m / 2, c);
        cairo_arc(cr, w / 2, h / 2, m * 0.36, 0, 2 * kPi);
        Set(cr, Dark(c, 0.4));
        cairo_set_line_width(cr, m * 0.04);
        cairo_stroke(cr);
        if (a.name.find("HEADS") != std::string::npos)
            StarPath(cr, w / 2, h / 2, m * 0.26, m * 0.11, 5, 0);
        else
        {
            cairo_arc(cr, w / 2, h / 2, m * 0.22, 0, 2 * kPi);
            cairo_new_sub_path(cr);
            cairo_arc_negative(cr, w / 2 + m * 0.1, h / 2 - m * 0.05, m * 0.18, 2 * kPi, 0);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        }
        Set(cr, Dark(c, 0.35));
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        break;
    }
    case Art::YinYang:
    {
        const double R = m * 0.46, cx = w / 2, cy = h / 2;
        Set(cr, c2);
        cairo_arc(cr, cx, cy, R, 0, 2 * kPi);
        cairo_fill(cr);
        Set(cr, c);
        cairo_arc(cr, cx, cy, R, -kPi / 2, kPi / 2);
        cairo_arc_negative(cr, cx, cy + R / 2, R / 2, kPi / 2, -kPi / 2);
        cairo_arc(cr, cx, cy - R / 2, R / 2, kPi / 2, 3 * kPi / 2);
        cairo_fill(cr);
        Set(cr, c);
        cairo_arc(cr, cx, cy + R / 2, R / 6, 0, 2 * kPi);
        cairo_fill(cr);
        Set(cr, c2);
        cairo_arc(cr, cx, cy - R / 2, R / 6, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_arc(cr, cx, cy, R, 0, 2 * kPi);
        Set(cr, c);
        cairo_set_line_width(cr, std::max(0.5, R * 0.06));
        cairo_stroke(cr);
        break;
    }
    case Art::Flower:
        for (int i = 0; i < 6; ++i)
        {
            const double ang = i * kPi / 3;
            Orb(cr, w / 2 + std::cos(ang) * m * 0.26, h / 2 + std::sin(ang) * m * 0.26, m * 0.2, c);
        }
        Orb(cr, w / 2, h / 2, m * 0.18, c2);
        break;
    case Art::Hat:
        Glossy(cr, w * 0.08, h * 0.72, w * 0.84, h * 0.14, h * 0.07, c);
        Glossy(cr, w * 0.25, h * 0.12, w * 0.5, h * 0.66, w * 0.06, c);
        cairo_rectangle(cr, w * 0.25, h * 0.55, w * 0.5, h * 0.1);
        Set(cr, c2);
        cairo_fill(cr);
        break;
    case Art::Lock:
        Padlock(cr, 0, 0, w, h, c);
        break;
    case Art::Ghost:
        Ghost(cr, a, s);
        break;
    case Art::Bolt:
    {
        Glow(cr, w / 2, h / 2, w / 2, h / 2, c2, 0.35);
        Rand rnd(Seed(a.name, a.cel));
        cairo_move_to(cr, w / 2, 0);
        const int segs = 7;
        for (int i = 1; i <= segs; ++i)
            cairo_line_to(cr, w * (0.25 + 0.5 * rnd.Next()), h * i / segs);
        Set(cr, c2, 0.8);
        cairo_set_line_width(cr, std::max(1.0, w * 0.16));
        cairo_stroke_preserve(cr);
        Set(cr, c);
        cairo_set_line_width(cr, std::max(0.6, w * 0.06));
        cairo_stroke(cr);
        break;
    }
    case Art::Pillar:
    {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
        Stop(p, 0, Light(c, 0.35));
        Stop(p, 0.15, c);
        Stop(p, 0.85, Dark(c, 0.2));
        Stop(p, 1, Dark(c, 0.5));
        cairo_rectangle(cr, 0, 0, w, h);
        FillWith(cr, p);
        const double in = std::max(2.0, w * 0.16);
        if (w >= kMarqueeMinWidth)
            MarqueePanel(cr, w, h, in, c);
        else if (w > 2.5 * in)
        {
            // Inset panel with a fine diagonal pattern
            cairo_save(cr);
            RoundRect(cr, in, in * 2, w - 2 * in, h - 4 * in, in * 0.6);
            Set(cr, Dark(c, 0.35));
            cairo_fill_preserve(cr);
            cairo_clip(cr);
            Set(cr, Light(c, 0.15), 0.25);
            cairo_set_line_width(cr, 1);
            for (double y = -w; y < h + w; y += 6)
            {
                cairo_move_to(cr, 0, y);
                cairo_line_to(cr, w, y + w);
            }
            cairo_stroke(cr);
            cairo_restore(cr);
            RoundRect(cr, in, in * 2, w - 2 * in, h - 4 * in, in * 0.6);
            Set(cr, Light(c, 0.4), 0.8);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
        // Rivets
        const double rr = std::min(w * 0.08, 3.0);
        for (double y : {in, h - in})
            for (double x : {w * 0.25, w * 0.75})
                Orb(cr, x, y, rr, Hex(0xd8dce4));
        break;
    }
    case Art::Plate:
    {
        // The launcher's back: a capsule, arched over the master's window, whose round foot is
        // concentric with the launcher's pivot (its centre lies r above the foot), so the
        // launcher swings round the foot at every angle and never across the frame.
        const double r = w / 2 - 1, cy = h - 1 - r, top = 1, corner = w * 0.38;
        auto capsule = [&](double inset, double topInset)
        {
            const double x0 = 1 + inset, x1 = w - 1 - inset, y0 = top + topInset, k = corner - inset;
            cairo_new_path(cr);
            cairo_move_to(cr, x0, cy);
            cairo_line_to(cr, x0, y0 + k);
            cairo_curve_to(cr, x0, y0 + k * 0.45, x0 + k * 0.45, y0, x0 + k, y0);
            cairo_line_to(cr, x1 - k, y0);
            cairo_curve_to(cr, x1 - k * 0.45, y0, x1, y0 + k * 0.45, x1, y0 + k);
            cairo_line_to(cr, x1, cy);
            cairo_arc(cr, w / 2, cy, r - inset, 0, kPi);
            cairo_close_path(cr);
        };
        capsule(0, 0);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        Stop(p, 0, Light(c, 0.35));
        Stop(p, 1, Dark(c, 0.35));
        FillAndOutline(cr, p, Dark(c, 0.55), 1.2);
        // The master's niche: a shaded window set into the plate, lit along its rim, its top rim
        // deep enough for the keystone jewel; empty while no master stands in it.
        const double in = std::max(2.0, w * 0.09);
        capsule(in, std::max(in, h * 0.12));
        cairo_pattern_t* niche = cairo_pattern_create_linear(0, top + in, 0, h);
        Stop(niche, 0, Dark(c, 0.62));
        Stop(niche, 0.6, Dark(c, 0.42));
        Stop(niche, 1, Dark(c, 0.28));
        FillAndOutline(cr, niche, Light(c, 0.25), 1.0);
        break;
    }
    case Art::Sun:
    {
        Glow(cr, w / 2, h / 2, w / 2, h / 2, Light(c, 0.3), 0.7);
        cairo_pattern_t* p = cairo_pattern_create_radial(w * 0.45, h * 0.42, 0, w / 2, h / 2, m * 0.34);
        Stop(p, 0, Light(c, 0.7));
        Stop(p, 1, c);
        cairo_arc(cr, w / 2, h / 2, m * 0.34, 0, 2 * kPi);
        FillWith(cr, p);
        if (a.name.find("HEAD") != std::string::npos)
        {
            const Rgb ink = Dark(c, 0.6);
            Set(cr, ink);
            cairo_arc(cr, w * 0.4, h * 0.45, m * 0.035, 0, 2 * kPi);
            cairo_new_sub_path(cr);
            cairo_arc(cr, w * 0.6, h * 0.45, m * 0.035, 0, 2 * kPi);
            cairo_fill(cr);
            cairo_set_line_width(cr, m * 0.03);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_arc(cr, w / 2, h * 0.52, m * 0.12, kPi * 0.2, kPi * 0.8);
            cairo_stroke(cr);
        }
        break;
    }
    case Art::Moon:
    {
        Glow(cr, w / 2, h / 2, w / 2, h / 2, Light(c, 0.4), 0.45);
        const double r = m * 0.36;
        cairo_pattern_t* p = cairo_pattern_create_radial(w * 0.42, h * 0.4, 0, w / 2, h / 2, r);
        Stop(p, 0, Light(c, 0.5));
        Stop(p, 1, Dark(c, 0.1));
        cairo_arc(cr, w / 2, h / 2, r, 0, 2 * kPi);
        FillWith(cr, p);
        static const double craters[][3] = {
            {-0.3, -0.2, 0.18}, {0.25, 0.1, 0.22}, {-0.05, 0.4, 0.12}, {0.3, -0.35, 0.1}};
        for (const auto& k : craters)
        {
            cairo_arc(cr, w / 2 + k[0] * r, h / 2 + k[1] * r, k[2] * r, 0, 2 * kPi);
            Set(cr, Dark(c, 0.18), 0.6);
            cairo_fill(cr);
        }
        break;
    }
    case Art::Corner:
    {
        const std::string suffix = a.name.substr(a.name.rfind('_') + 1);
        cairo_save(cr);
        // Drawn as the top-left corner, then mirrored into place.
        if (suffix.find('R') != std::string::npos)
        {
            cairo_translate(cr, w, 0);
            cairo_scale(cr, -1, 1);
        }
        if (suffix.find('B') != std::string::npos)
        {
            cairo_translate(cr, 0, h);
            cairo_scale(cr, 1, -1);
        }
        // The square corner outside a rounded frame's edge, filled opaque: tinted with the fill
        // behind the frame, it hides a square picture's corner there. Its arc runs under the
        // frame's border (a 67x59 frame's outer edge has a radius of about w), so no seam shows.
        const double r = w * 0.8;
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, w, 0);
        cairo_line_to(cr, w, h - r);
        cairo_arc_negative(cr, w, h, r, 3 * kPi / 2, kPi);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        Set(cr, {1, 1, 1});
        cairo_fill(cr);
        cairo_restore(cr);
        break;
    }
    case Art::HelpPicture:
        DrawHelpPicture(cr, a);
        break;
    case Art::Tutorial:
        DrawTutorialPicture(cr, a);
        break;
    case Art::ArrowButton:
        DrawArrowButton(cr, a, s.colour);
        break;
    case Art::TrophyRoomPiece:
        DrawTrophyRoomPiece(cr, a);
        break;
    case Art::RocketPuff:
        DrawRocketPuff(cr, a);
        break;
    case Art::Rocket:
        DrawRocket(cr, a, s.colour, s.colour2);
        break;
    case Art::FireTrail:
        DrawFireTrail(cr, a);
        break;
    case Art::BubblePiece:
    {
        // Draw the whole bubble three tiles wide and high and keep this tile of it. Corners
        // fit in their tiles, so edges and middle are uniform and the pieces can stretch.
        const std::string suffix = a.name.substr(a.name.rfind('_') + 1);
        const int col = suffix.find('L') != std::string::npos   ? 0
                        : suffix.find('R') != std::string::npos ? 2
                                                                : 1;
        const int row = suffix.find('T') != std::string::npos   ? 0
                        : suffix.find('B') != std::string::npos ? 2
                                                                : 1;
        cairo_save(cr);
        cairo_translate(cr, -col * w, -row * h);
        const double t = std::max(1.0, m / 10);
        RoundRect(cr, t / 2, t / 2, 3 * w - t, 3 * h - t, m * 0.8);
        Set(cr, c2);
        cairo_fill_preserve(cr);
        Set(cr, c);
        cairo_set_line_width(cr, t);
        cairo_stroke(cr);
        cairo_restore(cr);
        break;
    }
    case Art::BubblePointer:
    {
        // A tail sloping out of the bubble: its tip in the corner where the bubble's attach
        // point lies (bottom-left for LP and BP, bottom-right for RP, top-left for TP), its
        // open base along the side that overlaps the bubble's edge. The base spans most of that
        // side and the flanks bow in only slightly, so the tail reads as a full white wedge.
        const std::string suffix = a.name.substr(a.name.rfind('_') + 1);
        const double t = std::max(1.0, m / 10);
        constexpr double kBase0 = 0.04, kBase1 = 0.9;
        double tip[2] = {t / 2, h - t / 2};
        double base[2][2] = {{w, kBase0 * h}, {w, kBase1 * h}}; // LP: base on the right side
        if (suffix == "RP")
        {
            tip[0] = w - t / 2;
            base[0][0] = base[1][0] = 0;
        }
        else if (suffix == "TP" || suffix == "BP")
        {
            tip[1] = suffix == "TP" ? t / 2 : h - t / 2;
            base[0][0] = kBase0 * w;
            base[1][0] = kBase1 * w;
            base[0][1] = base[1][1] = suffix == "TP" ? h : 0;
        }
        const double gx = (base[0][0] + base[1][0] + tip[0]) / 3, gy = (base[0][1] + base[1][1] + tip[1]) / 3;
        // A flank from a base corner to the tip, bowed towards the tail's middle.
        auto flank = [&](const double* from, const double* to)
        {
            const double mx = (from[0] + to[0]) / 2, my = (from[1] + to[1]) / 2;
            const double cx = mx + (gx - mx) * 0.12, cy = my + (gy - my) * 0.12;
            cairo_curve_to(cr, cx, cy, cx, cy, to[0], to[1]);
        };
        auto outline = [&]()
        {
            cairo_move_to(cr, base[0][0], base[0][1]);
            flank(base[0], tip);
            flank(tip, base[1]);
        };
        outline();
        cairo_close_path(cr);
        Set(cr, c2);
        cairo_fill(cr);
        // The flanks' outline stops where the bubble's own outline runs under the tail, so no
        // dark stubs reach into the bubble's white: the bubble sets a top or left tail 12 of its
        // 20 pixels out of its body, a bottom or right one 16.
        const bool nearSide = suffix == "TP" || suffix == "LP";
        const double out = (nearSide ? 12.0 : 16.0) / 20.0;
        const bool across = suffix == "LP" || suffix == "RP";
        const double span = across ? w : h;
        const double from = nearSide ? 0 : span * (1 - out) - t / 2,
                     to = nearSide ? span * out + t / 2 : span;
        cairo_save(cr);
        if (across)
            cairo_rectangle(cr, from, 0, to - from, h);
        else
            cairo_rectangle(cr, 0, from, w, to - from);
        cairo_clip(cr);
        outline();
        Set(cr, c);
        cairo_set_line_width(cr, t);
        cairo_stroke(cr);
        cairo_restore(cr);
        break;
    }
    case Art::FeverMark:
    {
        // A ring around one light of the fever meter (18x8: the light 14x7 two columns in), or,
        // for the lit marks, a bright inlay over the light's middle; warmer from cel to cel.
        static const uint32_t tones[] = {0xffd060, 0xffa040, 0xff7040, 0xff4070};
        const Rgb tone = Mix(Hex(tones[a.cel % 4]), c, 0.35);
        if (a.name.find("LITES") != std::string::npos)
        {
            Glow(cr, w / 2, h / 2, w * 0.6, h * 0.9, Light(tone, 0.6), 0.9);
            RoundRect(cr, 0.5, 0.5, w - 1, h - 1, (h - 1) * 0.5);
            Set(cr, Light(tone, 0.75), 0.55);
            cairo_fill(cr);
        }
        else
        {
            RoundRect(cr, 0.6, 0.35, w - 1.2, h - 0.7, (h - 0.7) * 0.5);
            Set(cr, Dark(tone, 0.35));
            cairo_set_line_width(cr, 1.1);
            cairo_stroke_preserve(cr);
            Set(cr, tone);
            cairo_set_line_width(cr, 0.6);
            cairo_stroke(cr);
        }
        break;
    }
    case Art::Meter:
    {
        // The free-ball meter shows one half of a cel on each side of the ball tube (the left
        // half, or the right one mirrored), so each half holds a whole column: of lights lit up
        // to the cel's level, or, for the meter's top, the rounded end of the column below it.
        const bool top = a.name.ends_with("TOP");
        // Lights about 13 pixels tall, at least five of them.
        const int lights = std::max(5, int(std::lround(h / 13)));
        const int lit = a.cels > 1 ? (a.cel + 1) * lights / a.cels : lights;
        const double half = std::min(w, 10.0) / 2;
        for (double x = 0; x + half <= w + 0.01; x += half)
        {
            if (top)
            {
                cairo_new_sub_path(cr);
                cairo_arc(cr, x + half / 2, h - half / 2, half / 2 - 0.5, kPi, 0);
                cairo_line_to(cr, x + half - 0.5, h);
                cairo_line_to(cr, x + 0.5, h);
                cairo_close_path(cr);
                Set(cr, Light(c, 0.45));
                cairo_fill(cr);
                continue;
            }
            for (int i = 0; i < lights; ++i)
            {
                const double y = h - (i + 1) * h / lights;
                Glossy(cr, x + 0.5, y + 1, half - 1, h / lights - 2, half * 0.3,
                       i < lit ? c : Mix(c, Hex(0x303040), 0.75));
            }
        }
        break;
    }
    }
}

} // namespace Vask::Bundle
