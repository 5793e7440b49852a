/*
 * Paints the help screen's small pictures and its arrow buttons with cairo. DrawHelpPicture splits
 * the cel number into a column and a row, lays a tinted backdrop and hands over to Scene, whose
 * switch composes the picture from the shape helpers above it. GamePeg and GameBrick instead go
 * through StyleFor and DrawCel, so those pegs match the board's art. The helpers share the cairo
 * context: later shapes cover earlier ones, and a colour or line width set by one stays for the
 * next unless it is saved and restored. Several of them start an outline without clearing the
 * path, so no path may be open when they are called.
 */
#include "tools/mkbundle/HelpArt.h"

#include "tools/mkbundle/CairoPaint.h"
#include "tools/mkbundle/CairoPath.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vask::Bundle
{

namespace
{

// A full turn in radians. With y growing downwards, kTau / 4 points down, -kTau / 4 points up, and
// rising angles run clockwise on screen.
constexpr double kTau = 6.28318530717958647692;

// Colours of the play field.
constexpr uint32_t kBlue = 0x2f7fe0;
constexpr uint32_t kOrange = 0xff8a1f;
constexpr uint32_t kPurple = 0xa04fe0;
constexpr uint32_t kGreen = 0x3cc84a;
constexpr uint32_t kSilver = 0xd8dde6;
constexpr uint32_t kGold = 0xf5d020;
constexpr uint32_t kRed = 0xe83a3a;
constexpr uint32_t kWhite = 0xffffff;

// One tint per column, read through HelpColumnTint. The size is tied to kHelpColumns: raising that
// constant without adding tints here leaves the new columns 0, which is black.
constexpr uint32_t kTints[kHelpColumns] = {0x1f4f8f, 0x1c3a78, 0x7a4a1a, 0x1a6a6a, 0x7a2a3a, 0x4a3a7a,
                                           0x6a5a1a, 0x1a4a7a, 0x5a2a6a, 0x2a5a5a, 0x6a3a2a, 0x3a3a6a};

// A shiny peg or ball.
void Peg(cairo_t* cr, double x, double y, double r, uint32_t rgb)
{
    // The inner circle sits up and to the left of the centre, which puts the shine there. Its far
    // edge is about 0.63 r from the centre, so it stays inside the outer circle.
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.4, r * 0.1, x, y, r);
    AddStop(p, 0, rgb, 0.65);
    AddStop(p, 0.55, rgb, 0);
    AddStop(p, 1, rgb, -0.45);
    cairo_arc(cr, x, y, r, 0, kTau);
    Fill(cr, p);
    cairo_arc(cr, x, y, r, 0, kTau);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    // The rim is stroked half inside and half outside r, so a peg comes out a little wider than 2
    // r: at r 5 the line is 0.6 wide and reaches 5.3. The 0.5 floor takes over below an r of about
    // 4.2.
    cairo_set_line_width(cr, std::max(0.5, r * 0.12));
    cairo_stroke(cr);
}

// The free-ball bucket: a glossy tray with raised ends.
void Bucket(cairo_t* cr, double cx, double y, double w)
{
    // y is the open rim, not the centre. The sides lean in by half the height, so a width of 24
    // gives a height of 6.72 and a base 17.28 wide.
    const double h = w * 0.28;
    cairo_move_to(cr, cx - w / 2, y);
    cairo_line_to(cr, cx - w / 2 + h * 0.5, y + h);
    cairo_line_to(cr, cx + w / 2 - h * 0.5, y + h);
    cairo_line_to(cr, cx + w / 2, y);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    AddStop(p, 0, 0x4ab0e8, 0.5);
    AddStop(p, 1, 0x4ab0e8, -0.4);
    Fill(cr, p);
}

// A dotted flight path through the points, ending in an arrow head when asked.
void Path(cairo_t* cr, std::initializer_list<double> xy, bool arrow = false, uint32_t rgb = kWhite)
{
    // The list is flat x, y pairs, so n counts points. An odd last value is ignored, and fewer
    // than two points draw nothing.
    const double* v = xy.begin();
    const size_t n = xy.size() / 2;
    if (n < 2)
        return;
    cairo_save(cr);
    cairo_move_to(cr, v[0], v[1]);
    // Exactly three points make a curve, with the middle one used as both control points: the line
    // bends towards it but does not pass through it. With x at 0.5 w, 0.08 w and 0.7 w, the
    // halfway point lies at (0.5 + 6 * 0.08 + 0.7) / 8 = 0.21 w. Any other count gives straight
    // legs through every point, so adding a fourth point to a scene also changes its shape.
    if (n == 3)
        cairo_curve_to(cr, v[2], v[3], v[2], v[3], v[4], v[5]);
    else
        for (size_t i = 1; i < n; ++i)
            cairo_line_to(cr, v[2 * i], v[2 * i + 1]);
    // The round caps add 0.7, half the line width, to both ends of a dash, so the 2.0 on and 2.5
    // off appear as marks 3.4 long with gaps of 1.1.
    const double dash[] = {2.0, 2.5};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Colour(cr, rgb, 0.85);
    cairo_stroke(cr);
    if (arrow)
    {
        // The head points along the last two points given. For a curve the second to last is its
        // final control point, so this is also the direction in which the curve arrives. The tip
        // lies on the end point and the barbs are 5 units back at 0.5 radians to either side, a
        // head about 4.4 long and 4.8 wide.
        const double ex = v[2 * n - 2], ey = v[2 * n - 1];
        const double a = std::atan2(ey - v[2 * n - 3], ex - v[2 * n - 4]);
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_move_to(cr, ex, ey);
        cairo_line_to(cr, ex - 5 * std::cos(a - 0.5), ey - 5 * std::sin(a - 0.5));
        cairo_line_to(cr, ex - 5 * std::cos(a + 0.5), ey - 5 * std::sin(a + 0.5));
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Bold text centred on (cx, baseline y), with a dark outline.
void Caption(cairo_t* cr, const LabelFonts* fonts, const std::string& text, double cx, double y, double size,
             uint32_t rgb)
{
    CentredOutlinedText(cr, fonts ? fonts->bold : nullptr, text, cx, y, size, rgb, 0.8, 0.18,
                        CAIRO_LINE_JOIN_ROUND);
}

// A peg as the board draws it (the game's own peg art, its shadow included), colour an index of
// the pegs' palette (0 blue, 1 orange, 2 purple, 3 green), d across, centred on (x, y).
void GamePeg(cairo_t* cr, const LabelFonts* fonts, double x, double y, double d, int colour)
{
    // The name selects the art: colour 2 becomes IMAGE_BALLPEG2_LARGE, which StyleFor looks up.
    // The cel is drawn from its top left corner, hence the shift by half of d.
    CelArgs cel;
    cel.name = "IMAGE_BALLPEG" + std::to_string(colour) + "_LARGE";
    cel.w = cel.h = d;
    cel.fonts = fonts;
    cairo_save(cr);
    cairo_translate(cr, x - d / 2, y - d / 2);
    DrawCel(cr, StyleFor(cel.name), cel);
    cairo_restore(cr);
}

// A rectangular peg as the board draws it, w by h, centred on (x, y) and turned by angle.
void GameBrick(cairo_t* cr, const LabelFonts* fonts, double x, double y, double w, double h, double angle,
               int colour)
{
    CelArgs cel;
    cel.name = "IMAGE_BRICK" + std::to_string(colour);
    cel.w = w;
    cel.h = h;
    cel.fonts = fonts;
    cairo_save(cr);
    // The last transform applies to the drawing first: the cel is centred on the origin, turned,
    // then moved to (x, y). In another order it would swing round a corner. A positive angle turns
    // clockwise on screen.
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_translate(cr, -w / 2, -h / 2);
    DrawCel(cr, StyleFor(cel.name), cel);
    cairo_restore(cr);
}

// A tag under a picture: its words on a dark rounded plate across the cel's foot.
void Tag(cairo_t* cr, const LabelFonts* fonts, const std::string& text, double cx, double baseline,
         double size, double width, uint32_t rgb)
{
    // At size 11 the plate is 13.75 high, from 10.45 above the baseline to 3.3 below it, which
    // leaves room for the letters' outline. A corner radius of half the height makes the ends
    // fully round.
    const double h = size * 1.25;
    RoundedRectPath(cr, cx - width / 2, baseline - size * 0.95, width, h, h / 2);
    cairo_set_source_rgba(cr, 0.02, 0.03, 0.1, 0.6);
    cairo_fill(cr);
    Caption(cr, fonts, text, cx, baseline, size, rgb);
}

// A round screen button with a symbol drawn by the caller in white.
void RoundButton(cairo_t* cr, double cx, double cy, double r, uint32_t rgb)
{
    Peg(cr, cx, cy, r, rgb);
    // Set after Peg, which leaves its dark rim colour as the source. FastForward relies on this
    // white for its triangles.
    Colour(cr, kWhite);
}

// Fills with the current source colour. The flat side is at x and the tip at x + w, so a negative
// w gives a triangle pointing left, as DrawArrowButton uses it.
void Triangle(cairo_t* cr, double x, double cy, double w, double h)
{
    cairo_move_to(cr, x, cy - h / 2);
    cairo_line_to(cr, x + w, cy);
    cairo_line_to(cr, x, cy + h / 2);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void FastForward(cairo_t* cr, double cx, double cy, double s)
{
    RoundButton(cr, cx, cy, s, 0x3a8ee6);
    // The first triangle ends at cx, where the second begins, so the pair reaches 0.55 s to either
    // side and stays centred.
    Triangle(cr, cx - s * 0.55, cy, s * 0.55, s * 0.8);
    Triangle(cr, cx, cy, s * 0.55, s * 0.8);
}

// Ten corners 36 degrees apart, starting straight up and alternating between r and 0.45 r. The
// first cairo_line_to acts as a move because no path is open; an open one would be joined to the
// star.
void Star(cairo_t* cr, double cx, double cy, double r, uint32_t rgb)
{
    for (int i = 0; i < 10; ++i)
    {
        const double a = -kTau / 4 + i * kTau / 10;
        const double rr = i % 2 == 0 ? r : r * 0.45;
        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    Colour(cr, rgb);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

// (x, y) is the top left of a square of side s. The corners are fractions of it, and the bolt
// fills its height but only 0.15 to 0.85 of its width.
void Bolt(cairo_t* cr, double x, double y, double s)
{
    const double pts[][2] = {{0.55, 0},   {0.15, 0.55}, {0.45, 0.55}, {0.3, 1},
                             {0.85, 0.4}, {0.55, 0.4},  {0.75, 0}};
    for (const auto& p : pts)
        cairo_line_to(cr, x + p[0] * s, y + p[1] * s);
    cairo_close_path(cr);
    Colour(cr, 0xfff27a);
    cairo_fill(cr);
}

void Ribbon(cairo_t* cr, double cx, double cy, double r, uint32_t rgb)
{
    for (int side : {-1, 1})
    {
        cairo_move_to(cr, cx + side * r * 0.3, cy);
        cairo_line_to(cr, cx + side * r * 0.9, cy + r * 2.2);
        cairo_line_to(cr, cx + side * r * 0.45, cy + r * 1.8);
        cairo_line_to(cr, cx + side * r * 0.1, cy + r * 2.3);
        cairo_close_path(cr);
        Colour(cr, rgb);
        cairo_fill(cr);
    }
    Peg(cr, cx, cy, r, rgb);
    Peg(cr, cx, cy, r * 0.5, kGold);
}

// y is the brim line and the cone rises s above it. The brim straddles y, from 0.08 s above to
// 0.04 s below, and hides the cone's lower edge.
void Hat(cairo_t* cr, double cx, double y, double s)
{
    cairo_move_to(cr, cx - s * 0.3, y);
    cairo_line_to(cr, cx, y - s);
    cairo_line_to(cr, cx + s * 0.3, y);
    cairo_close_path(cr);
    Colour(cr, 0x5a3ab8);
    cairo_fill(cr);
    cairo_rectangle(cr, cx - s * 0.5, y - s * 0.08, s, s * 0.12);
    Colour(cr, 0x3a2a88);
    cairo_fill(cr);
    Star(cr, cx, y - s * 0.45, s * 0.12, kGold);
}

void Flame(cairo_t* cr, double cx, double cy, double r)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy - r * 0.4, r * 2);
    AddStop(p, 0, 0xffd040, 0.3);
    AddStop(p, 0.5, 0xff7a1a, 0, 0.8);
    AddStop(p, 1, 0xe83a1a, 0, 0);
    cairo_move_to(cr, cx - r, cy);
    cairo_curve_to(cr, cx - r, cy - r * 1.5, cx, cy - r * 1.2, cx + r * 0.2, cy - r * 2.6);
    cairo_curve_to(cr, cx + r * 0.6, cy - r * 1.4, cx + r, cy - r, cx + r, cy);
    // This arc runs from the right side through the bottom to the left. It begins where the second
    // curve ended and ends where the outline started, so the shape is closed without a
    // cairo_close_path.
    cairo_arc(cr, cx, cy, r, 0, kTau / 2);
    Fill(cr, p);
}

// Two mirrored halves with upright inner walls 0.1 w from the centre, leaving a shaft 0.2 w wide
// between them. The height is 0.6 w above base.
void Pyramid(cairo_t* cr, double cx, double base, double w)
{
    for (int side : {-1, 1})
    {
        cairo_move_to(cr, cx + side * w * 0.1, base);
        cairo_line_to(cr, cx + side * w / 2, base);
        cairo_line_to(cr, cx + side * w * 0.1, base - w * 0.6);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(cx, base - w * 0.6, cx, base);
        AddStop(p, 0, 0xe8c060, 0.3);
        AddStop(p, 1, 0xa87a30, 0);
        Fill(cr, p);
    }
}

// (x, y) is the pivot, and the arm tapers from 6 thick to 2 at its tip. A negative angle lifts the
// tip: length 26 at -0.35 ends about 24.4 to the right and 8.9 up.
void Flipper(cairo_t* cr, double x, double y, double len, double angle)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, -3);
    cairo_line_to(cr, len, -1);
    cairo_line_to(cr, len, 1);
    cairo_line_to(cr, 0, 3);
    cairo_close_path(cr);
    Colour(cr, 0xe0503a);
    cairo_fill(cr);
    // Restored before the hub is drawn, so that its highlight stays at the upper left whatever the
    // arm's angle.
    cairo_restore(cr);
    Peg(cr, x, y, 3.5, kSilver);
}

void Camera(cairo_t* cr, double cx, double cy, double s)
{
    cairo_rectangle(cr, cx - s, cy - s * 0.55, s * 2, s * 1.2);
    Colour(cr, 0x303848);
    cairo_fill(cr);
    // Filled with the body's colour, which is still the source. The bump reaches 0.05 s into the
    // body so no seam shows between them.
    cairo_rectangle(cr, cx - s * 0.5, cy - s * 0.8, s * 0.6, s * 0.3);
    cairo_fill(cr);
    Peg(cr, cx, cy + s * 0.05, s * 0.45, 0x6ab8ff);
}

void Person(cairo_t* cr, double cx, double y, double s, uint32_t rgb)
{
    Peg(cr, cx, y, s * 0.3, 0xf0c8a0);
    cairo_move_to(cr, cx - s * 0.45, y + s);
    cairo_curve_to(cr, cx - s * 0.45, y + s * 0.35, cx + s * 0.45, y + s * 0.35, cx + s * 0.45, y + s);
    cairo_close_path(cr);
    Colour(cr, rgb);
    cairo_fill(cr);
}

void Hand(cairo_t* cr, double cx, double cy, double s)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Colour(cr, 0xf0c8a0);
    // Strokes 0.22 s wide stand 0.2 s apart, so neighbouring fingers just merge. The two middle
    // ones are longer, 0.85 s against 0.7 s.
    cairo_set_line_width(cr, s * 0.22);
    for (int f = 0; f < 4; ++f)
    {
        cairo_move_to(cr, cx - s * 0.3 + f * s * 0.2, cy);
        cairo_line_to(cr, cx - s * 0.3 + f * s * 0.2, cy - s * (0.7 + (f == 1 || f == 2 ? 0.15 : 0)));
        cairo_stroke(cr);
    }
    cairo_move_to(cr, cx + s * 0.35, cy + s * 0.1);
    cairo_line_to(cr, cx + s * 0.6, cy - s * 0.3);
    cairo_stroke(cr);
    // The palm is filled last to cover the lower ends of the fingers.
    cairo_arc(cr, cx, cy + s * 0.15, s * 0.38, 0, kTau);
    cairo_fill(cr);
}

// The scenes, by page column and row.
void Scene(cairo_t* cr, const CelArgs& a, int column, int row)
{
    // Positions are mostly fractions of the cel, while radii and text sizes are mostly fixed base
    // units. A cel of another shape therefore moves the parts without scaling them.
    const double w = a.w, h = a.h;
    const double cx = w / 2, cy = h / 2;
    const LabelFonts* fonts = a.fonts;
    // The key is the column followed by the row digit, so 103 is column 10, row 3. Keys stay
    // distinct only while rows are below 10: column 0, row 10 would land on case 10.
    switch (column * 10 + row)
    {
    // Controls
    case 0:
        // The ball's way up from a fire button large enough to carry its word.
        Path(cr, {cx, h * 0.5, w * 0.36, h * 0.3, w * 0.28, h * 0.1}, true);
        // Painted after the path so that the button covers any overlap at its start. The baseline
        // below is 3.2 under the button's centre to set the capitals about its middle.
        RoundButton(cr, cx, h * 0.68, 13, kRed);
        Caption(cr, fonts, "FIRE", cx, h * 0.68 + 3.2, 8.5, kWhite);
        break;
    case 1:
        FastForward(cr, cx, cy, 14);
        break;
    case 2:
        cairo_rectangle(cr, w * 0.62, h * 0.12, w * 0.22, h * 0.76);
        Colour(cr, 0x6a7a8a);
        cairo_fill(cr);
        // Eight slats at steps of 0.09 h; the last ends at 0.82 h, inside the panel's foot at 0.88
        // h.
        for (int i = 0; i < 8; ++i)
        {
            cairo_rectangle(cr, w * 0.62, h * (0.16 + i * 0.09), w * 0.22, h * 0.03);
            Colour(cr, 0x2a3440);
            cairo_fill(cr);
        }
        Path(cr, {w * 0.35, h * 0.65, w * 0.35, h * 0.3}, true);
        break;
    case 3:
        // The pegs come before the lens so that its faint white glass lies over them.
        Peg(cr, w * 0.3, h * 0.3, 4, kOrange);
        Peg(cr, w * 0.55, h * 0.4, 4, kBlue);
        cairo_arc(cr, w * 0.45, h * 0.4, 14, 0, kTau);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.2);
        cairo_fill_preserve(cr);
        Colour(cr, kSilver);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // The rim at 45 degrees is 14 * 0.707 = 9.9 from the lens centre along both axes, so the
        // handle starts on it.
        cairo_move_to(cr, w * 0.45 + 10, h * 0.4 + 10);
        cairo_line_to(cr, w * 0.85, h * 0.85);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        break;
    // Pegs
    case 10:
        GamePeg(cr, fonts, w * 0.3, h * 0.36, 22, 0);
        GameBrick(cr, fonts, w * 0.62, h * 0.7, 24, 9, -0.35, 0);
        break;
    case 11:
        GamePeg(cr, fonts, w * 0.28, h * 0.28, 20, 1);
        GameBrick(cr, fonts, w * 0.66, h * 0.42, 22, 8.5, 0.35, 1);
        Tag(cr, fonts, "x10", cx, h * 0.86, 11, w * 0.74, kOrange);
        break;
    case 12:
        GamePeg(cr, fonts, cx, h * 0.34, 26, 2);
        Tag(cr, fonts, "x50", cx, h * 0.86, 11, w * 0.74, 0xd8a0ff);
        break;
    case 13:
        GamePeg(cr, fonts, w * 0.3, h * 0.38, 20, 3);
        GamePeg(cr, fonts, w * 0.7, h * 0.38, 20, 3);
        Star(cr, cx, h * 0.8, 7, kGold);
        break;
    // Scoring
    case 20:
        Peg(cr, w * 0.25, h * 0.35, 5, kBlue);
        Peg(cr, w * 0.5, h * 0.5, 5, kOrange);
        Peg(cr, w * 0.75, h * 0.35, 5, kBlue);
        // Four points, so the legs are straight and pass through the three peg centres.
        Path(cr, {w * 0.1, h * 0.1, w * 0.25, h * 0.35, w * 0.5, h * 0.5, w * 0.75, h * 0.35});
        Caption(cr, fonts, "10 x 3", cx, h * 0.88, 10, kGold);
        break;
    case 21:
        // Stacked from the bottom up: i 0 is at 0.78 h and i 4 at 0.18 h, so the lowest three
        // cells are the lit ones.
        for (int i = 0; i < 5; ++i)
        {
            cairo_rectangle(cr, w * 0.38, h * (0.78 - i * 0.15), w * 0.24, h * 0.12);
            Colour(cr, i < 3 ? kOrange : 0x404858);
            cairo_fill(cr);
        }
        Caption(cr, fonts, "x2", w * 0.8, h * 0.5, 9, kWhite);
        break;
    case 22:
        Star(cr, cx, h * 0.45, 14, kGold);
        Caption(cr, fonts, "STYLE", cx, h * 0.88, 9, kWhite);
        break;
    case 23:
        for (int i = 0; i < 4; ++i)
        {
            cairo_rectangle(cr, w * (0.06 + i * 0.23), h * 0.62, w * 0.2, h * 0.25);
            Colour(cr, i % 2 == 0 ? 0x3a9a4a : 0x2f7fe0);
            cairo_fill(cr);
        }
        Peg(cr, w * 0.3, h * 0.35, 5, kSilver);
        Caption(cr, fonts, "BONUS", cx, h * 0.2, 8, kGold);
        break;
    // Free balls
    case 30:
        Path(cr, {cx, h * 0.1, w * 0.55, h * 0.4, cx, h * 0.65}, true);
        Bucket(cr, cx, h * 0.7, w * 0.6);
        break;
    case 31:
        Caption(cr, fonts, "25K", cx, h * 0.45, 14, kGold);
        Peg(cr, cx, h * 0.72, 6, kSilver);
        Caption(cr, fonts, "+1", w * 0.78, h * 0.78, 9, kGreen);
        break;
    case 32:
        cairo_arc(cr, cx, h * 0.45, 13, 0, kTau);
        Colour(cr, 0xd8a030);
        cairo_fill(cr);
        cairo_arc(cr, cx, h * 0.45, 10, 0, kTau);
        Colour(cr, kGold);
        cairo_fill(cr);
        Caption(cr, fonts, "?", cx, h * 0.52, 13, 0x8a5a10);
        break;
    case 33:
        Person(cr, w * 0.3, h * 0.25, 22, kBlue);
        Person(cr, w * 0.7, h * 0.25, 22, kRed);
        Star(cr, cx, h * 0.82, 6, kGold);
        break;
    // Duel
    case 40:
        Person(cr, w * 0.28, h * 0.3, 24, kBlue);
        Person(cr, w * 0.72, h * 0.3, 24, kRed);
        Caption(cr, fonts, "VS", cx, h * 0.6, 10, kWhite);
        break;
    case 41:
        Peg(cr, cx, h * 0.35, 9, kOrange);
        Caption(cr, fonts, "-25%", cx, h * 0.82, 11, kRed);
        break;
    case 42:
        Star(cr, w * 0.35, h * 0.42, 10, kGold);
        Caption(cr, fonts, "+PTS", w * 0.6, h * 0.82, 9, kWhite);
        break;
    case 43:
        Peg(cr, cx, h * 0.45, 8, kOrange);
        Path(cr, {w * 0.15, h * 0.1, w * 0.3, h * 0.35, cx - 8, h * 0.45}, true);
        Caption(cr, fonts, "LAST", cx, h * 0.85, 9, kWhite);
        break;
    // Instant replays
    case 50:
        Camera(cr, cx, h * 0.45, 15);
        break;
    case 51:
        FastForward(cr, cx, h * 0.42, 12);
        Caption(cr, fonts, "HOLD", cx, h * 0.88, 9, kWhite);
        break;
    case 52:
    case 53:
        cairo_rectangle(cr, w * 0.2, h * 0.2, w * 0.6, h * 0.55);
        Colour(cr, 0x202830);
        cairo_fill(cr);
        // Both strips of five squares gather in one path and are filled together after the loop.
        for (int i = 0; i < 5; ++i)
        {
            cairo_rectangle(cr, w * (0.24 + i * 0.11), h * 0.23, w * 0.06, h * 0.06);
            cairo_rectangle(cr, w * (0.24 + i * 0.11), h * 0.66, w * 0.06, h * 0.06);
        }
        Colour(cr, kWhite, 0.8);
        cairo_fill(cr);
        Peg(cr, cx, h * 0.48, 6, kOrange);
        break;
    // Extra tidbits
    case 60:
        Person(cr, cx, h * 0.3, 26, 0x6a4ac8);
        Hat(cr, cx, h * 0.22, 16);
        break;
    case 61:
        Ribbon(cr, cx, h * 0.35, 9, kBlue);
        break;
    case 62:
        Ribbon(cr, cx, h * 0.35, 9, kRed);
        break;
    case 63:
        Hand(cr, w * 0.35, h * 0.55, 20);
        Peg(cr, w * 0.72, h * 0.35, 6, kOrange);
        Caption(cr, fonts, "+", w * 0.72, h * 0.39, 8, kWhite);
        break;
    // Style shots: page 9
    case 70:
        Peg(cr, w * 0.35, h * 0.3, 6, kBlue);
        Path(cr, {w * 0.2, h * 0.05, w * 0.35, h * 0.3, w * 0.6, h * 0.5, cx, h * 0.7}, true);
        Bucket(cr, cx, h * 0.75, w * 0.5);
        break;
    case 71:
    case 72:
    case 73:
    {
        // Hits a third, two thirds or two thirds in two hops of the width apart.
        const double far = row == 3 ? 0.8 : 0.5;
        // The second peg sits at 0.15 + 0.9 * far of the width: 0.6 w in rows 1 and 2, and 0.87 w
        // in row 3.
        Peg(cr, w * 0.15, h * 0.4, 5, kOrange);
        Peg(cr, w * (0.15 + far * 0.9), h * 0.55, 5, kOrange);
        Path(cr, {w * 0.15, h * 0.4, w * (0.15 + far * 0.45), h * 0.2, w * (0.15 + far * 0.9), h * 0.55},
             true);
        // Row 2 adds a second hop. Its start, (0.6 w, 0.55 h), repeats the second peg's place as
        // plain numbers, so it must be changed along with far.
        if (row == 2)
        {
            Peg(cr, w * 0.85, h * 0.75, 5, kPurple);
            Path(cr, {w * 0.6, h * 0.55, w * 0.75, h * 0.5, w * 0.85, h * 0.75}, true);
        }
        Caption(cr, fonts, row == 3 ? "2/3" : "1/3", cx, h * 0.95, 8, kWhite);
        break;
    }
    // Style shots: page 10
    case 80:
        for (int i = 0; i < 6; ++i)
            Peg(cr, w * (0.12 + i * 0.15), h * (0.35 + i * 0.07), 4, kBlue);
        // Two points give a straight line, which runs just above the sloping row of pegs.
        Path(cr, {w * 0.1, h * 0.25, w * 0.9, h * 0.65}, true, kGold);
        break;
    case 81:
        cairo_rectangle(cr, 0, 0, w * 0.08, h);
        Colour(cr, 0x8a9ab0);
        cairo_fill(cr);
        Path(cr, {w * 0.5, h * 0.1, w * 0.08, h * 0.4, w * 0.7, h * 0.75}, true);
        Peg(cr, w * 0.76, h * 0.78, 5, kOrange);
        break;
    case 82:
        Bucket(cr, w * 0.3, h * 0.78, w * 0.45);
        Path(cr, {w * 0.2, h * 0.1, w * 0.3, h * 0.75, w * 0.75, h * 0.3}, true);
        Peg(cr, w * 0.78, h * 0.28, 5, kOrange);
        Caption(cr, fonts, "!", w * 0.78, h * 0.16, 8, kGold);
        break;
    case 83:
        Bucket(cr, cx, h * 0.75, w * 0.5);
        Path(cr, {w * 0.25, h * 0.1, w * 0.3, h * 0.74, w * 0.45, h * 0.3, cx, h * 0.7}, true);
        break;
    // Style shots: page 11
    case 90:
    // Rows 0 and 1 share this picture and differ only in the caption.
    case 91:
        Bucket(cr, cx, h * 0.55, w * 0.6);
        for (int i = 0; i < 5; ++i)
            Peg(cr, w * (0.25 + i * 0.12), h * 0.3, 3.5, kSilver);
        Caption(cr, fonts, row == 0 ? "x5" : "x10", cx, h * 0.92, 10, kGold);
        break;
    case 92:
        // Four to a line, by integer division: i 5 falls in column 1 of the second line, at 0.38 w
        // and 0.55 h. The second line holds three.
        for (int i = 0; i < 7; ++i)
            Peg(cr, w * (0.15 + (i % 4) * 0.23), h * (0.3 + (i / 4) * 0.25), 5, kOrange);
        Path(cr, {w * 0.1, h * 0.1, w * 0.4, h * 0.5, w * 0.9, h * 0.8}, true);
        break;
    case 93:
        Caption(cr, fonts, "100%", cx, h * 0.55, 14, kGold);
        Star(cr, w * 0.2, h * 0.2, 5, kWhite);
        Star(cr, w * 0.8, h * 0.78, 5, kWhite);
        break;
    // Style shots: page 12
    case 100:
        Peg(cr, w * 0.3, h * 0.3, 5, kSilver);
        Peg(cr, w * 0.55, h * 0.45, 5, kSilver);
        Peg(cr, w * 0.75, h * 0.25, 5, kSilver);
        Peg(cr, cx, h * 0.8, 5, kOrange);
        break;
    case 101:
        Bucket(cr, cx, h * 0.68, w * 0.6);
        Peg(cr, w * 0.42, h * 0.6, 5, kSilver);
        Peg(cr, w * 0.58, h * 0.6, 5, kSilver);
        Caption(cr, fonts, "x2", cx, h * 0.3, 10, kGold);
        break;
    case 102:
        Flipper(cr, w * 0.25, h * 0.75, 26, -0.35);
        Path(cr, {w * 0.4, h * 0.65, w * 0.55, h * 0.2, w * 0.75, h * 0.35}, true);
        Peg(cr, w * 0.8, h * 0.38, 5, kBlue);
        break;
    case 103:
        Bolt(cr, w * 0.3, h * 0.15, 28);
        for (int i = 0; i < 4; ++i)
            Peg(cr, w * (0.15 + i * 0.23), h * 0.85, 4, kBlue);
        break;
    // Style shots: page 13
    case 110:
        Pyramid(cr, cx, h * 0.65, w * 0.8);
        // Drops down the shaft between the pyramid's halves, which is 0.2 * 0.8 w = 0.16 w wide
        // here.
        Path(cr, {cx, h * 0.05, cx, h * 0.8}, true);
        Bucket(cr, cx, h * 0.82, w * 0.4);
        break;
    case 111:
        Pyramid(cr, w * 0.4, h * 0.55, w * 0.6);
        Path(cr, {w * 0.15, h * 0.05, w * 0.25, h * 0.4, w * 0.75, h * 0.78}, true);
        Bucket(cr, w * 0.75, h * 0.82, w * 0.4);
        break;
    case 112:
        Peg(cr, cx, h * 0.5, 8, kSilver);
        Hat(cr, cx, h * 0.4, 16);
        Bucket(cr, cx, h * 0.78, w * 0.5);
        break;
    case 113:
        // The flame goes first so that the ball covers its base.
        Flame(cr, w * 0.4, h * 0.45, 7);
        Peg(cr, w * 0.4, h * 0.45, 5, 0xff5a1a);
        Bucket(cr, w * 0.6, h * 0.75, w * 0.45);
        Path(cr, {w * 0.45, h * 0.55, w * 0.6, h * 0.7}, true, 0xffa040);
        break;
    // The 48 cells of the grid are all listed above. A cel beyond them, such as 48 (column 0, row
    // 4), keeps just the backdrop.
    default:
        break;
    }
}

} // namespace

void DrawArrowButton(cairo_t* cr, const CelArgs& a, uint32_t colour)
{
    // 0 is normal, 1 pressed and 2 disabled. Pressed lowers the top edge by one unit while the
    // bottom stays, and dims the shine; disabled swaps the colour for grey.
    const int state = a.cel % 3;
    const uint32_t face = state == 2 ? 0x7a8290 : colour;
    const double dy = state == 1 ? 1 : 0;
    const double w = a.w, h = a.h, r = h * 0.45;
    // Starts a fresh outline so that no line joins the first arc to an earlier point. cairo_arc
    // itself adds the straight edges between corners.
    cairo_new_sub_path(cr);
    cairo_arc(cr, w - 1 - r, 1 + dy + r, r, -kTau / 4, 0);
    cairo_arc(cr, w - 1 - r, h - 1 - r, r, 0, kTau / 4);
    cairo_arc(cr, 1 + r, h - 1 - r, r, kTau / 4, kTau / 2);
    cairo_arc(cr, 1 + r, 1 + dy + r, r, kTau / 2, kTau * 3 / 4);
    cairo_close_path(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, dy, 0, h);
    AddStop(body, 0, face, state == 1 ? 0.05 : 0.4);
    AddStop(body, 0.55, face, 0);
    AddStop(body, 1, face, -0.4);
    cairo_set_source(cr, body);
    // The path is kept for the dark edge stroked below. The context holds its own reference to the
    // pattern, so ours can be released straight after the fill.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Gloss over the upper half, its ends rounded like the face's.
    const double gx = r * 0.6, gy = 2 + dy, gw = w - r * 1.2, gh = h * 0.38, gr = gh / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, gx + gw - gr, gy + gr, gr, -kTau / 4, kTau / 4);
    cairo_arc(cr, gx + gr, gy + gr, gr, kTau / 4, kTau * 3 / 4);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, state == 1 ? 0.12 : 0.3);
    cairo_fill(cr);

    const bool left = a.name.find("LEFT") != std::string::npos;
    cairo_save(cr);
    // The chevrons are drawn pointing left, and any name without LEFT mirrors them about the
    // button's middle: x becomes w - x.
    if (!left)
    {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    Colour(cr, kWhite, state == 2 ? 0.5 : 0.95);
    for (int i = 0; i < 2; ++i)
        Triangle(cr, 5 + i * 6 + 6, h / 2 + dy / 2, -6, h * 0.42);
    cairo_restore(cr);
}

uint32_t HelpColumnTint(int column)
{
    // The second modulo brings negative columns into range: -1 gives 11, and 12 wraps to 0.
    return kTints[((column % kHelpColumns) + kHelpColumns) % kHelpColumns];
}

void DrawHelpPicture(cairo_t* cr, const CelArgs& a)
{
    // Numbering runs along the rows: cel 25 is column 1, row 2, which Scene draws as case 12.
    const int column = a.cel % kHelpColumns;
    const int row = a.cel / kHelpColumns;
    const uint32_t tint = HelpColumnTint(column);
    // A backdrop in the page's tint, darker towards the bottom, with a soft light at the top.
    cairo_rectangle(cr, 0, 0, a.w, a.h);
    cairo_pattern_t* back = cairo_pattern_create_linear(0, 0, 0, a.h);
    AddStop(back, 0, tint, 0.1);
    AddStop(back, 1, tint, -0.45);
    Fill(cr, back);
    // Both circles share the centre of the top edge, so the light fades evenly and is gone at 0.7
    // of the cel's height.
    cairo_pattern_t* light = cairo_pattern_create_radial(a.w / 2, 0, 0, a.w / 2, 0, a.h * 0.7);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 1, 1, 0.18);
    cairo_pattern_add_color_stop_rgba(light, 1, 1, 1, 1, 0);
    cairo_rectangle(cr, 0, 0, a.w, a.h);
    Fill(cr, light);
    // Scenes leave line caps, widths and colours changed; the restore keeps these from reaching
    // whatever the caller draws next.
    cairo_save(cr);
    Scene(cr, a, column, row);
    cairo_restore(cr);
}

} // namespace Vask::Bundle
