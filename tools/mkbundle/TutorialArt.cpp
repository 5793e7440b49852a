#include "tools/mkbundle/TutorialArt.h"

#include "tools/mkbundle/CairoPaint.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vask::Bundle
{

namespace
{

constexpr double kTau = 6.28318530717958647692;

constexpr uint32_t kBlue = 0x2f7fe0;
constexpr uint32_t kOrange = 0xff8a1f;
constexpr uint32_t kSilver = 0xd8dde6;
constexpr uint32_t kSkin = 0xf6c89a;
constexpr uint32_t kSkinLine = 0x8a4e2a;
constexpr uint32_t kSleeve = 0x3a6ad0;
// The highlight colours of the pages' texts: the wheel and the tap, the aim, fire.
constexpr uint32_t kCue = 0x64d8fd;
constexpr uint32_t kAim = 0xffe078;
constexpr uint32_t kFire = 0xfc920a;

struct Point
{
    double x, y;
};

// The play field seen from close by: deep blue, lighter at the top, with faint tiles.
void Field(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_rectangle(cr, x, y, w, h);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    AddStop(p, 0, 0x26348a, 0.08);
    AddStop(p, 1, 0x121a4e, 0);
    Fill(cr, p);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
    cairo_set_line_width(cr, 0.6);
    for (double gx = x + 7; gx < x + w; gx += 14)
    {
        cairo_move_to(cr, gx, y);
        cairo_line_to(cr, gx, y + h);
    }
    for (double gy = y + 7; gy < y + h; gy += 14)
    {
        cairo_move_to(cr, x, gy);
        cairo_line_to(cr, x + w, gy);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A shiny peg or ball with a soft shadow below it.
void Peg(cairo_t* cr, double x, double y, double r, uint32_t rgb)
{
    cairo_arc(cr, x + r * 0.25, y + r * 0.35, r * 1.05, 0, kTau);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.4, r * 0.1, x, y, r);
    AddStop(p, 0, rgb, 0.7);
    AddStop(p, 0.55, rgb, 0);
    AddStop(p, 1, rgb, -0.45);
    cairo_arc(cr, x, y, r, 0, kTau);
    Fill(cr, p);
}

struct PegAt
{
    double fx, fy; // fractions of the picture's width and height
    uint32_t rgb;
};

// Pegs of one size scattered over a picture of w x h.
void Pegs(cairo_t* cr, double w, double h, double r, std::initializer_list<PegAt> pegs)
{
    for (const PegAt& p : pegs)
        Peg(cr, w * p.fx, h * p.fy, r, p.rgb);
}

// A peg the ball has just hit: a glow round it.
void LitPeg(cairo_t* cr, double x, double y, double r, uint32_t rgb)
{
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, r * 0.5, x, y, r * 2.6);
    AddStop(glow, 0, rgb, 0.6, 0.8);
    AddStop(glow, 1, rgb, 0.3, 0);
    cairo_arc(cr, x, y, r * 2.6, 0, kTau);
    Fill(cr, glow);
    Peg(cr, x, y, r, rgb);
}

// A dotted line through the points, ending in an arrow head when asked.
void Dots(cairo_t* cr, std::initializer_list<Point> points, uint32_t rgb, double alpha, double width,
          bool arrow = false)
{
    if (points.size() < 2)
        return;
    const Point* v = points.begin();
    const size_t n = points.size();
    cairo_save(cr);
    cairo_move_to(cr, v[0].x, v[0].y);
    if (n == 3)
        cairo_curve_to(cr, v[1].x, v[1].y, v[1].x, v[1].y, v[2].x, v[2].y);
    else
        for (size_t i = 1; i < n; ++i)
            cairo_line_to(cr, v[i].x, v[i].y);
    const double dash[] = {0.1, width * 2.2};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Colour(cr, rgb, alpha);
    cairo_stroke(cr);
    if (arrow)
    {
        const Point e = v[n - 1], b = v[n - 2];
        const double a = std::atan2(e.y - b.y, e.x - b.x), l = width * 3.2;
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_move_to(cr, e.x + l * 0.4 * std::cos(a), e.y + l * 0.4 * std::sin(a));
        cairo_line_to(cr, e.x - l * std::cos(a - 0.55), e.y - l * std::sin(a - 0.55));
        cairo_line_to(cr, e.x - l * std::cos(a + 0.55), e.y - l * std::sin(a + 0.55));
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// A solid arrow head at (x, y) pointing along angle a.
void Head(cairo_t* cr, double x, double y, double a, double size)
{
    cairo_move_to(cr, x + size * std::cos(a), y + size * std::sin(a));
    cairo_line_to(cr, x + size * 0.8 * std::cos(a + 2.3), y + size * 0.8 * std::sin(a + 2.3));
    cairo_line_to(cr, x + size * 0.8 * std::cos(a - 2.3), y + size * 0.8 * std::sin(a - 2.3));
    cairo_close_path(cr);
}

// A bold motion arrow: the stroke that path() lays and the heads that heads(size) lay, first
// wide in a dark outline so that it reads on the field, then in the colour.
template <class PathFn, class HeadsFn> void MotionArrow(cairo_t* cr, uint32_t rgb, PathFn path, HeadsFn heads)
{
    for (int pass = 0; pass < 2; ++pass)
    {
        if (pass == 0)
            cairo_set_source_rgba(cr, 0.03, 0.05, 0.15, 0.7);
        else
            Colour(cr, rgb);
        cairo_new_path(cr);
        path();
        cairo_set_line_width(cr, pass == 0 ? 4.2 : 2.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        heads(pass == 0 ? 5.4 : 4.2);
        cairo_fill(cr);
    }
}

// A motion arrow along a circle's arc from angle a0 to a1, with heads at both ends when asked.
void ArcArrow(cairo_t* cr, double cx, double cy, double r, double a0, double a1, uint32_t rgb, bool both)
{
    const double dir = a1 > a0 ? 1 : -1;
    MotionArrow(
        cr, rgb,
        [&]
        {
            if (dir > 0)
                cairo_arc(cr, cx, cy, r, a0, a1);
            else
                cairo_arc_negative(cr, cx, cy, r, a0, a1);
        },
        [&](double size)
        {
            Head(cr, cx + r * std::cos(a1), cy + r * std::sin(a1), a1 + dir * kTau / 4, size);
            if (both)
                Head(cr, cx + r * std::cos(a0), cy + r * std::sin(a0), a0 - dir * kTau / 4, size);
        });
}

// A straight motion arrow from a to b, heads at both ends when asked.
void LineArrow(cairo_t* cr, Point a, Point b, uint32_t rgb, bool both)
{
    const double ang = std::atan2(b.y - a.y, b.x - a.x);
    MotionArrow(
        cr, rgb,
        [&]
        {
            cairo_move_to(cr, a.x, a.y);
            cairo_line_to(cr, b.x, b.y);
        },
        [&](double size)
        {
            Head(cr, b.x, b.y, ang, size);
            if (both)
                Head(cr, a.x, a.y, ang + kTau / 2, size);
        });
}

// Rings spreading from a touched spot, one per tap.
void TapRings(cairo_t* cr, double x, double y, double r, int taps, uint32_t rgb)
{
    for (int i = 0; i < taps; ++i)
    {
        const double rr = r * (1 + i * 0.55);
        cairo_arc(cr, x, y, rr, 0, kTau);
        cairo_set_source_rgba(cr, 0.03, 0.05, 0.15, 0.55);
        cairo_set_line_width(cr, 3.4);
        cairo_stroke_preserve(cr);
        Colour(cr, rgb, 1 - i * 0.3);
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
    }
    cairo_pattern_t* flash = cairo_pattern_create_radial(x, y, 0, x, y, r * 0.9);
    cairo_pattern_add_color_stop_rgba(flash, 0, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(flash, 1, 1, 1, 1, 0);
    cairo_arc(cr, x, y, r * 0.9, 0, kTau);
    Fill(cr, flash);
}

// The launcher hanging from the top edge at (x, top), its barrel turned by angle (0 points
// straight down, positive to the right) with the ball in its mouth; returns the mouth.
Point Launcher(cairo_t* cr, double x, double top, double angle, double s)
{
    // The plate: an arch of brushed metal.
    cairo_arc(cr, x, top, s, 0, kTau / 2);
    cairo_pattern_t* plate = cairo_pattern_create_linear(x - s, 0, x + s, 0);
    AddStop(plate, 0, 0x5a78b8, -0.2);
    AddStop(plate, 0.5, 0x5a78b8, 0.35);
    AddStop(plate, 1, 0x5a78b8, -0.3);
    Fill(cr, plate);
    cairo_arc(cr, x, top, s, 0, kTau / 2);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // The barrel.
    cairo_save(cr);
    cairo_translate(cr, x, top + s * 0.35);
    cairo_rotate(cr, -angle);
    const double bw = s * 0.42, bl = s * 1.25;
    cairo_rectangle(cr, -bw / 2, 0, bw, bl);
    cairo_pattern_t* barrel = cairo_pattern_create_linear(-bw / 2, 0, bw / 2, 0);
    AddStop(barrel, 0, kSilver, -0.35);
    AddStop(barrel, 0.45, kSilver, 0.5);
    AddStop(barrel, 1, kSilver, -0.5);
    Fill(cr, barrel);
    cairo_restore(cr);
    const Point mouth{x + std::sin(angle) * (s * 0.35 + bl), top + std::cos(angle) * (s * 0.35 + bl)};
    const Point pivot{x, top + s * 0.35};
    Peg(cr, pivot.x, pivot.y, s * 0.42, 0x3a5ab0);
    Peg(cr, mouth.x, mouth.y, s * 0.3, kSilver);
    return mouth;
}

// The board's aiming wheel: a ridged roller standing upright in its slot.
void Wheel(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_rectangle(cr, x - 2, y - 2, w + 4, h + 4);
    Colour(cr, 0x1a2236);
    cairo_fill(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_pattern_t* body = cairo_pattern_create_linear(x, 0, x + w, 0);
    AddStop(body, 0, 0x8a97a8, -0.5);
    AddStop(body, 0.5, 0x8a97a8, 0.35);
    AddStop(body, 1, 0x8a97a8, -0.5);
    Fill(cr, body);
    for (double ry = y + 2; ry < y + h - 1; ry += 4.5)
    {
        const double shade = std::sin((ry - y) / h * kTau / 2);
        cairo_rectangle(cr, x + 1, ry, w - 2, 1.3);
        cairo_set_source_rgba(cr, 0.1, 0.12, 0.18, 0.25 + 0.5 * shade);
        cairo_fill(cr);
    }
}

// The round FIRE button with its target sight.
void FireButton(cairo_t* cr, double x, double y, double r)
{
    cairo_arc(cr, x, y, r + 1.5, 0, kTau);
    Colour(cr, 0x2a1a14, 0.8);
    cairo_fill(cr);
    Peg(cr, x, y, r, 0xe8502a);
    cairo_set_line_width(cr, r * 0.12);
    Colour(cr, 0xffffff, 0.95);
    cairo_arc(cr, x, y, r * 0.45, 0, kTau);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i)
    {
        const double a = i * kTau / 4;
        cairo_move_to(cr, x + r * 0.2 * std::cos(a), y + r * 0.2 * std::sin(a));
        cairo_line_to(cr, x + r * 0.72 * std::cos(a), y + r * 0.72 * std::sin(a));
    }
    cairo_stroke(cr);
}

// The free-ball bucket: a glossy tray with raised ends, its top edge at y.
void Bucket(cairo_t* cr, double cx, double y, double w)
{
    const double h = w * 0.3;
    cairo_move_to(cr, cx - w / 2, y);
    cairo_line_to(cr, cx - w / 2 + h * 0.45, y + h);
    cairo_line_to(cr, cx + w / 2 - h * 0.45, y + h);
    cairo_line_to(cr, cx + w / 2, y);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    AddStop(p, 0, 0x4ab0e8, 0.45);
    AddStop(p, 1, 0x4ab0e8, -0.45);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_rectangle(cr, cx - w / 2 - 1, y - 1.2, w + 2, 2.4);
    Colour(cr, 0xd8f0ff);
    cairo_fill(cr);
}

// A four-pointed glint.
void Glint(cairo_t* cr, double x, double y, double r, uint32_t rgb)
{
    for (int i = 0; i < 8; ++i)
    {
        const double a = i * kTau / 8 - kTau / 4;
        const double rr = i % 2 == 0 ? r : r * 0.22;
        cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
    }
    cairo_close_path(cr);
    Colour(cr, rgb);
    cairo_fill(cr);
}

// Bold text centred on (cx, baseline), outlined in dark blue.
void Caption(cairo_t* cr, const LabelFonts* fonts, const std::string& text, double cx, double baseline,
             double size, uint32_t rgb)
{
    CentredOutlinedText(cr, fonts ? fonts->bold : nullptr, text, cx, baseline, size, rgb, 0.85, 0.28,
                        CAIRO_LINE_JOIN_ROUND);
}

// The player's hand pointing with its index finger, the fingertip at (x, y). The hand is size
// base units long from fingertip to sleeve and leans by angle (0: finger straight up, positive:
// the hand comes in from the lower right).
void Hand(cairo_t* cr, double x, double y, double size, double angle)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    const double k = size / 58.0;
    cairo_scale(cr, k, k);
    // The parts, in hand units (the finger 9 wide, the fist 26).
    auto capsule = [cr](double x0, double y0, double x1, double y1, double r)
    {
        const double a = std::atan2(y1 - y0, x1 - x0);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x0, y0, r, a + kTau / 4, a + kTau * 3 / 4);
        cairo_arc(cr, x1, y1, r, a - kTau / 4, a + kTau / 4);
        cairo_close_path(cr);
    };
    auto rounded = [cr](double x0, double y0, double w, double h, double r)
    { RoundedRectPath(cr, x0, y0, w, h, r); };
    auto parts = [&]()
    {
        cairo_new_path(cr);
        capsule(0, 4.5, 0, 24, 4.6);      // index finger
        rounded(-6.5, 17, 27, 28, 8);     // back of the hand
        capsule(-8, 37, -3.5, 26.5, 4.2); // thumb, along the side
    };
    auto skin = [cr]()
    {
        cairo_pattern_t* p = cairo_pattern_create_linear(-8, 0, 24, 0);
        AddStop(p, 0, kSkin, 0.3);
        AddStop(p, 0.6, kSkin, 0);
        AddStop(p, 1, kSkin, -0.18);
        return p;
    };
    // Outline first, fills over it: only the silhouette's rim stays dark.
    parts();
    Colour(cr, kSkinLine);
    cairo_set_line_width(cr, 2.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    parts();
    Fill(cr, skin());
    // The three folded fingers lie across the front, one roll each, the lowest the shortest.
    const double rolls[][3] = {{19, 17.5, 7.4}, {25.6, 17.8, 7.4}, {32.2, 16, 7}};
    for (const auto& roll : rolls)
    {
        rounded(3.6, roll[0], roll[1], roll[2], roll[2] / 2);
        cairo_pattern_t* p = skin();
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        Colour(cr, kSkinLine, 0.85);
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
    }
    // The crease of the thumb.
    cairo_set_line_width(cr, 1.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Colour(cr, kSkinLine, 0.55);
    cairo_move_to(cr, -4, 31);
    cairo_curve_to(cr, -1.5, 35, 0.5, 38, 1.5, 42);
    cairo_stroke(cr);
    // The fingernail and a highlight along the finger.
    rounded(-2.4, 1.8, 4.8, 6.2, 2.2);
    Colour(cr, 0xffeede);
    cairo_fill(cr);
    cairo_move_to(cr, -2.6, 11);
    cairo_line_to(cr, -2.6, 19);
    cairo_set_line_width(cr, 1.4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_stroke(cr);
    // The sleeve's cuff.
    rounded(-10, 43, 33, 16, 3);
    cairo_pattern_t* cuff = cairo_pattern_create_linear(-10, 0, 23, 0);
    AddStop(cuff, 0, kSleeve, 0.25);
    AddStop(cuff, 1, kSleeve, -0.35);
    cairo_set_source(cr, cuff);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(cuff);
    Colour(cr, 0x14204a);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_rectangle(cr, -10, 45.5, 33, 2.6);
    Colour(cr, 0xe8f0ff, 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A thin dark border that keeps the picture apart from the frame drawn round it.
void Border(cairo_t* cr, double w, double h)
{
    cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The wheel page: roll the wheel to swing the aim, then tap FIRE.
void WheelPage(cairo_t* cr, const CelArgs& a)
{
    const double w = a.w, h = a.h;
    const double column = w * 0.72;
    Field(cr, 0, 0, column, h);
    // The frame's column beside the field, holding the fire button and the wheel.
    cairo_rectangle(cr, column, 0, w - column, h);
    cairo_pattern_t* steel = cairo_pattern_create_linear(column, 0, w, 0);
    AddStop(steel, 0, 0x4a78c8, -0.25);
    AddStop(steel, 0.4, 0x4a78c8, 0.1);
    AddStop(steel, 1, 0x4a78c8, -0.45);
    Fill(cr, steel);
    cairo_rectangle(cr, column - 1, 0, 2, h);
    Colour(cr, 0x0e1430);
    cairo_fill(cr);

    const double lx = column * 0.46;
    Peg(cr, column * 0.18, h * 0.62, 3.6, kBlue);
    Peg(cr, column * 0.78, h * 0.58, 3.6, kOrange);
    Peg(cr, column * 0.52, h * 0.86, 3.6, kBlue);
    Peg(cr, column * 0.28, h * 0.88, 3.6, kOrange);
    // The aim swinging between two directions, its path drawn in the aim's colour.
    const Point mouth = Launcher(cr, lx, 0, 0.28, 12);
    Dots(cr, {{lx + 5, 15}, {lx - 16, 70}}, 0xffffff, 0.35, 1.4);
    Dots(cr, {mouth, {column * 0.82, h * 0.72}}, kAim, 0.95, 1.8, true);
    ArcArrow(cr, lx, 5, 34, kTau / 4 + 0.55, kTau / 4 - 0.05, kCue, true);

    // FIRE at the top of the column, tapped.
    const double cx = column + (w - column) / 2;
    FireButton(cr, cx, 14, 10);
    TapRings(cr, cx, 14, 12.5, 1, kFire);
    // The wheel below it, rolled by a finger; the hand small enough to stand clear of the
    // picture's edges.
    Wheel(cr, cx - 7, 34, 14, h - 38);
    LineArrow(cr, {column - 6, 40}, {column - 6, 68}, kCue, true);
    Hand(cr, cx - 1, 48, 36, 0.4);
    Border(cr, w, h);
}

// The zoom page: two taps on the field, and the spot under the finger shown enlarged.
void ZoomPage(cairo_t* cr, const CelArgs& a)
{
    const double w = a.w, h = a.h;
    Field(cr, 0, 0, w, h);
    const Point tap{w * 0.62, h * 0.58};
    // Close round the tap, so that three times as far out they stay whole inside the lens.
    const Point small[] = {
        {tap.x - 5, tap.y - 2}, {tap.x + 2, tap.y - 5}, {tap.x + 5, tap.y + 2}, {tap.x - 1, tap.y + 5}};
    const uint32_t colours[] = {kOrange, kBlue, kBlue, kOrange};
    for (double px : {0.12, 0.3, 0.86})
        Peg(cr, w * px, h * 0.2 + px * 20, 2.2, kBlue);
    Pegs(cr, w, h, 2.2, {{0.16, 0.86, kOrange}, {0.88, 0.3, kOrange}});
    for (int i = 0; i < 4; ++i)
        Peg(cr, small[i].x, small[i].y, 2.2, colours[i]);

    // The lens: the tapped spot, three times as large.
    const Point lens{w * 0.3, h * 0.36};
    const double lr = 25;
    // A beam from the tapped spot to the lens, touching the lens at its sides.
    const double toTap = std::atan2(tap.y - lens.y, tap.x - lens.x), spot = 5;
    const Point sides[] = {
        {lens.x + lr * std::cos(toTap + kTau / 4), lens.y + lr * std::sin(toTap + kTau / 4)},
        {lens.x + lr * std::cos(toTap - kTau / 4), lens.y + lr * std::sin(toTap - kTau / 4)}};
    cairo_move_to(cr, sides[0].x, sides[0].y);
    cairo_line_to(cr, tap.x + spot * std::cos(toTap + kTau / 4), tap.y + spot * std::sin(toTap + kTau / 4));
    cairo_line_to(cr, tap.x + spot * std::cos(toTap - kTau / 4), tap.y + spot * std::sin(toTap - kTau / 4));
    cairo_line_to(cr, sides[1].x, sides[1].y);
    cairo_close_path(cr);
    Colour(cr, kAim, 0.28);
    cairo_fill_preserve(cr);
    Colour(cr, kAim, 0.75);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_arc(cr, lens.x, lens.y, lr, 0, kTau);
    cairo_clip(cr);
    Field(cr, lens.x - lr, lens.y - lr, 2 * lr, 2 * lr);
    for (int i = 0; i < 4; ++i)
        Peg(cr, lens.x + (small[i].x - tap.x) * 3, lens.y + (small[i].y - tap.y) * 3, 6.6, colours[i]);
    Dots(cr, {{lens.x - lr, lens.y - lr * 0.7}, {lens.x - 4, lens.y - 4}}, kAim, 0.95, 1.6);
    Peg(cr, lens.x - 2, lens.y - 2, 3.4, kSilver);
    cairo_pattern_t* shine = cairo_pattern_create_linear(lens.x - lr, lens.y - lr, lens.x, lens.y);
    cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, 0.3);
    cairo_pattern_add_color_stop_rgba(shine, 1, 1, 1, 1, 0);
    cairo_rectangle(cr, lens.x - lr, lens.y - lr, 2 * lr, 2 * lr);
    Fill(cr, shine);
    cairo_restore(cr);
    cairo_arc(cr, lens.x, lens.y, lr, 0, kTau);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_set_line_width(cr, 4.6);
    cairo_stroke_preserve(cr);
    Colour(cr, 0xd8e4f0);
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);

    // Two taps: two rings and the count, level with the tap to the rings' right, a clear gap
    // between them and clear of the pegs above.
    TapRings(cr, tap.x, tap.y, 7, 2, kCue);
    Caption(cr, a.fonts, "x2", tap.x + 24, tap.y + 5, 11, kCue);
    Hand(cr, tap.x, tap.y, 44, 0.38);
    Border(cr, w, h);
}

// The first level's welcome: the wheel swings the aim, a tap on FIRE shoots, and the ball lights
// the orange pegs it clears on its way down.
void WelcomePage(cairo_t* cr, const CelArgs& a)
{
    const double w = a.w, h = a.h;
    const double column = w * 0.7;
    Field(cr, 0, 0, column, h);
    // The frame's column beside the field, FIRE at its top and the wheel below it.
    cairo_rectangle(cr, column, 0, w - column, h);
    cairo_pattern_t* steel = cairo_pattern_create_linear(column, 0, w, 0);
    AddStop(steel, 0, 0x4a78c8, -0.25);
    AddStop(steel, 0.4, 0x4a78c8, 0.1);
    AddStop(steel, 1, 0x4a78c8, -0.45);
    Fill(cr, steel);
    cairo_rectangle(cr, column - 1, 0, 2, h);
    Colour(cr, 0x0e1430);
    cairo_fill(cr);

    // The shot: aimed at the first orange peg, the ball clears three on its way down.
    const double lx = column * 0.42;
    const Point hits[] = {{column * 0.72, h * 0.34}, {column * 0.38, h * 0.56}, {column * 0.7, h * 0.78}};
    Pegs(cr, column, h, 3.6,
         {{0.16, 0.36, kBlue}, {0.12, 0.74, kOrange}, {0.42, 0.9, kBlue}, {0.9, 0.56, kBlue}});
    const double angle = std::atan2(hits[0].x - lx, hits[0].y - 4);
    const Point mouth = Launcher(cr, lx, 0, angle, 12);
    Dots(cr, {mouth, {hits[0].x - 3, hits[0].y - 5}}, kAim, 0.95, 1.8, true);
    Dots(cr, {hits[0], hits[1], hits[2], {column * 0.86, h * 1.02}}, 0xffffff, 0.75, 1.4);
    for (const Point& p : hits)
        LitPeg(cr, p.x, p.y, 4.4, kOrange);
    Glint(cr, hits[1].x - 7, hits[1].y - 6, 4, 0xfff2a0);
    Glint(cr, hits[2].x + 7, hits[2].y - 6, 4, 0xffffff);
    // The aim swings as the wheel rolls: both in the wheel's colour.
    ArcArrow(cr, lx, 4, 24, kTau / 4 + 0.75, kTau / 4 + 0.15, kCue, true);

    const double cx = column + (w - column) / 2;
    // The wheel low in the column, clear of the hand that taps FIRE above it.
    Wheel(cr, cx - 6, 50, 12, h - 55);
    LineArrow(cr, {column - 6, 56}, {column - 6, 84}, kCue, true);
    FireButton(cr, cx, 15, 10);
    TapRings(cr, cx, 15, 12.5, 1, kFire);
    Hand(cr, cx + 1, 17, 30, -0.45);
    Border(cr, w, h);
}

// The free ball: the ball drops into the bucket that slides along the bottom.
void FreeBallPage(cairo_t* cr, const CelArgs& a)
{
    const double w = a.w, h = a.h;
    Field(cr, 0, 0, w, h);
    Pegs(cr, w, h, 3.8, {{0.2, 0.22, kBlue}, {0.45, 0.3, kOrange}, {0.7, 0.2, kBlue}, {0.3, 0.48, kBlue}});
    const double bx = w * 0.56, by = h * 0.8;
    Dots(cr, {{w * 0.42, h * 0.05}, {w * 0.45, h * 0.3}, {bx, by - 14}}, 0xffffff, 0.8, 1.5);
    Peg(cr, bx, by - 6, 3.8, kSilver);
    Bucket(cr, bx, by, 32);
    LineArrow(cr, {bx - 28, h * 0.95}, {bx - 18, h * 0.95}, kCue, false);
    LineArrow(cr, {bx + 18, h * 0.95}, {bx + 28, h * 0.95}, kCue, false);
    // The prize: one more ball.
    const Point prize{w * 0.8, h * 0.48};
    LitPeg(cr, prize.x, prize.y, 6, kSilver);
    Caption(cr, a.fonts, "+1", prize.x, prize.y - 9, 12, 0x7aff6a);
    Border(cr, w, h);
}

// Firing: a tap on FIRE, and the ball leaves the launcher along its aim.
void FirePage(cairo_t* cr, const CelArgs& a)
{
    const double w = a.w, h = a.h;
    Field(cr, 0, 0, w, h);
    Pegs(cr, w, h, 3.8, {{0.16, 0.74, kOrange}, {0.36, 0.84, kBlue}, {0.1, 0.5, kBlue}});
    const double lx = w * 0.36;
    const Point mouth = Launcher(cr, lx, 0, -0.35, 13);
    const Point ball{w * 0.2, h * 0.55};
    // The shot's flash at the barrel's mouth, then the ball under way.
    Glint(cr, mouth.x, mouth.y + 2, 8, 0xfff2a0);
    Dots(cr, {mouth, ball}, kAim, 0.9, 1.8);
    Peg(cr, ball.x, ball.y, 3.6, kSilver);
    const Point fire{w * 0.74, h * 0.5};
    FireButton(cr, fire.x, fire.y, 15);
    TapRings(cr, fire.x, fire.y, 18, 1, kFire);
    Hand(cr, fire.x + 2, fire.y + 3, 46, 0.34);
    Border(cr, w, h);
}

// Clearing the orange pegs: the ball bounces from one to the next, each lighting as it is hit.
void OrangePage(cairo_t* cr, const CelArgs& a)
{
    const double w = a.w, h = a.h;
    Field(cr, 0, 0, w, h);
    Pegs(cr, w, h, 3.8, {{0.12, 0.28, kBlue}, {0.86, 0.3, kBlue}, {0.66, 0.84, kBlue}});
    const Point hits[] = {{w * 0.34, h * 0.32}, {w * 0.6, h * 0.5}, {w * 0.3, h * 0.7}};
    Dots(cr, {{w * 0.5, 0}, hits[0], hits[1], hits[2], {w * 0.18, h * 0.95}}, 0xffffff, 0.8, 1.5);
    for (const Point& p : hits)
        LitPeg(cr, p.x, p.y, 5, kOrange);
    Peg(cr, w * 0.8, h * 0.66, 5, kOrange);
    Glint(cr, hits[1].x + 8, hits[1].y - 8, 5, 0xffffff);
    Glint(cr, hits[2].x - 8, hits[2].y - 6, 4, 0xfff2a0);
    Peg(cr, w * 0.2, h * 0.86, 3.6, kSilver);
    Border(cr, w, h);
}

} // namespace

void DrawTutorialPicture(cairo_t* cr, const CelArgs& a)
{
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, a.w, a.h);
    cairo_clip(cr);
    const std::string& n = a.name;
    if (n.find("_WHEEL") != std::string::npos)
        WheelPage(cr, a);
    else if (n.find("_ZOOM") != std::string::npos)
        ZoomPage(cr, a);
    else if (n.ends_with("INSTRUCTIONS2"))
        FreeBallPage(cr, a);
    else if (n.ends_with("INSTRUCTIONS3"))
        FirePage(cr, a);
    else if (n.ends_with("INSTRUCTIONS4"))
        OrangePage(cr, a);
    else
        WelcomePage(cr, a);
    cairo_restore(cr);
}

} // namespace Vask::Bundle
