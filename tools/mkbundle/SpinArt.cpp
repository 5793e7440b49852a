#include "tools/mkbundle/SpinArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace Vask::Bundle
{

namespace
{

constexpr double kPi = 3.14159265358979323846;

// The wheel in base pixels: the pointer's hub, the face and the ring of bulbs. The bulbs sit
// where the wheel draws its 10x10 rim lights: the light table's corner + 5.
constexpr double kHubX = 70;
constexpr double kHubY = 70;
constexpr double kFaceR = 57;
constexpr double kRimInner = 57.5;
constexpr double kRimOuter = 69.5;
constexpr double kBulbOffset = 5;
constexpr int kLightCorner[40][2] = {
    {65, 2},    {54, 2},    {45, 4},    {37, 8},   {28, 13},  {19, 19},  {14, 28},  {9, 36},
    {5, 46},    {3, 55},    {2, 64},    {3, 74},   {5, 84},   {8, 92},   {13, 101}, {20, 109},
    {28, 115},  {37, 121},  {46, 125},  {54, 127}, {65, 128}, {75, 127}, {84, 124}, {92, 122},
    {101, 116}, {109, 109}, {116, 102}, {121, 93}, {124, 84}, {128, 74}, {128, 64}, {127, 55},
    {125, 46},  {121, 36},  {116, 28},  {109, 19}, {101, 13}, {94, 9},   {84, 5},   {75, 3},
};

struct Shade
{
    double r, g, b;
};

Shade FromHex(uint32_t c)
{
    return {((c >> 16) & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0, (c & 0xff) / 255.0};
}

Shade Toward(Shade a, Shade b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void Paint(cairo_t* cr, Shade c, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// A soft round light of radius r.
void Light(cairo_t* cr, double cx, double cy, double r, Shade core, Shade edge, double alpha)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0.0, core.r, core.g, core.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.45, edge.r, edge.g, edge.b, alpha * 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1.0, edge.r, edge.g, edge.b, 0.0);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// One line of text centred on (cx, cy) in the narrow bold face, filled over a dark outline. A line
// wider than maxW is first drawn narrower (down to four fifths of its width), then smaller: the
// letters keep their height in the wheel's tight wedges.
void Caption(cairo_t* cr, const CelArgs& a, const std::string& text, double cx, double cy, double size,
             double maxW, Shade fill, Shade outline)
{
    if (!a.fonts || !a.fonts->bold)
        return;
    cairo_save(cr);
    cairo_set_font_face(cr, a.fonts->condensed ? a.fonts->condensed : a.fonts->bold);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    constexpr double kNarrowest = 0.8;
    double narrow = 1.0;
    if (ext.width > maxW && ext.width > 0)
    {
        narrow = std::max(kNarrowest, maxW / ext.width);
        if (ext.width * narrow > maxW)
        {
            cairo_set_font_size(cr, size * maxW / (ext.width * narrow));
            cairo_text_extents(cr, text.c_str(), &ext);
        }
    }
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, narrow, 1.0);
    cairo_move_to(cr, -ext.width / 2 - ext.x_bearing, -ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr, text.c_str());
    Paint(cr, outline);
    cairo_set_line_width(cr, std::max(1.0, size * 0.15));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    Paint(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The four prize segments, in the wheel's segment order: angles of the wedge in cairo's sense
// (0 to the right, growing clockwise) and colours.
struct Segment
{
    double from;
    double to;
    uint32_t colour;
};
constexpr Segment kSegments[4] = {
    {-0.75 * kPi, -0.25 * kPi, 0xd8402e}, // top: score tripler
    {0.75 * kPi, 1.25 * kPi, 0x2f6fd0},   // left: Magic Hat
    {0.25 * kPi, 0.75 * kPi, 0x2f9a44},   // bottom: random power
    {-0.25 * kPi, 0.25 * kPi, 0x8a46c8},  // right: Magic Hat
};

void Wedge(cairo_t* cr, const Segment& s, double r)
{
    cairo_move_to(cr, kHubX, kHubY);
    cairo_arc(cr, kHubX, kHubY, r, s.from, s.to);
    cairo_close_path(cr);
}

void TopHat(cairo_t* cr, double cx, double cy, double size, Shade hat, Shade band)
{
    const double w = size, h = size;
    // The crown and the brim; a pale rim around them lifts the dark hat off its segment.
    const auto outline = [&]
    {
        cairo_rectangle(cr, cx - w * 0.3, cy - h * 0.45, w * 0.6, h * 0.7);
        cairo_save(cr);
        cairo_translate(cr, cx, cy + h * 0.27);
        cairo_scale(cr, w * 0.55, h * 0.1);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
    };
    outline();
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Paint(cr, {0.92, 0.86, 1}, 0.9);
    cairo_stroke(cr);
    outline();
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    Paint(cr, hat);
    cairo_fill(cr);
    cairo_rectangle(cr, cx - w * 0.3, cy + h * 0.02, w * 0.6, h * 0.12);
    Paint(cr, band);
    cairo_fill(cr);
    cairo_rectangle(cr, cx - w * 0.3, cy - h * 0.45, w * 0.08, h * 0.7);
    Paint(cr, {1, 1, 1}, 0.25);
    cairo_fill(cr);
}

void Sparkle(cairo_t* cr, double cx, double cy, double r, Shade c)
{
    cairo_move_to(cr, cx, cy - r);
    cairo_line_to(cr, cx + r * 0.25, cy - r * 0.25);
    cairo_line_to(cr, cx + r, cy);
    cairo_line_to(cr, cx + r * 0.25, cy + r * 0.25);
    cairo_line_to(cr, cx, cy + r);
    cairo_line_to(cr, cx - r * 0.25, cy + r * 0.25);
    cairo_line_to(cr, cx - r, cy);
    cairo_line_to(cr, cx - r * 0.25, cy - r * 0.25);
    cairo_close_path(cr);
    Paint(cr, c);
    cairo_fill(cr);
}

// The Magic Hat with its sparkles, centred on (cx, cy) and named below; side is 1 with the big
// sparkle to the right, -1 with it to the left. The name keeps inside the segment's wedge.
void MagicHat(cairo_t* cr, const CelArgs& a, double cx, double cy, double side, bool lit, Shade gold)
{
    TopHat(cr, cx, cy - 7, lit ? 24 : 22, FromHex(lit ? 0x3a1a5a : 0x28143e), gold);
    const Shade sparkle = FromHex(lit ? 0xffffff : 0xe0d8f0);
    Sparkle(cr, cx + side * 13, cy - 24, lit ? 6 : 5, sparkle);
    Sparkle(cr, cx - side * 12, cy - 26, lit ? 4 : 3, sparkle);
    // The name, large enough to read on the smallest display, leans toward the hub where the
    // wedge is wide, a bulb's width clear of the rim.
    const Shade dark = FromHex(0x301808);
    Caption(cr, a, "MAGIC", cx - side * 5, cy + 9, lit ? 13.5 : 13, 30, gold, dark);
    Caption(cr, a, "HAT", cx - side, cy + 21, lit ? 13 : 12.5, 19, gold, dark);
}

// The random power's token under its name: a gold-rimmed medallion holding a question mark,
// with sparkles like the hats'.
void MysteryToken(cairo_t* cr, const CelArgs& a, double cx, double cy, bool lit, Shade gold)
{
    const double r = lit ? 8 : 7.5;
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_pattern_t* face = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
    const Shade top = FromHex(lit ? 0x7ae08a : 0x4aa85a), foot = FromHex(lit ? 0x1a6a2a : 0x0e4a1a);
    cairo_pattern_add_color_stop_rgb(face, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(face, 1, foot.r, foot.g, foot.b);
    cairo_set_source(cr, face);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(face);
    Paint(cr, gold);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Caption(cr, a, "?", cx, cy, lit ? 13 : 12, r * 1.4, gold, FromHex(0x301808));
    const Shade sparkle = FromHex(lit ? 0xffffff : 0xe0f0e0);
    Sparkle(cr, cx + r + 5, cy - 4, lit ? 4 : 3.5, sparkle);
    Sparkle(cr, cx - r - 4, cy + 2, lit ? 3 : 2.5, sparkle);
}

// A segment's emblem: "x3", a question mark, or the Magic Hat on both segments that grant it.
void Emblem(cairo_t* cr, const CelArgs& a, int segment, bool lit)
{
    const Shade gold = FromHex(lit ? 0xfff27a : 0xd8c070);
    const Shade dark = FromHex(0x301808);
    switch (segment)
    {
    case 0:
        // Between the rim and the pointer's needle, clear of both however the needle turns.
        Caption(cr, a, "x3", kHubX, 27, lit ? 19 : 18, 40, gold, dark);
        break;
    case 1:
        MagicHat(cr, a, 2 * kHubX - 108, 72, -1, lit, gold);
        break;
    case 2:
        MysteryToken(cr, a, kHubX, 115, lit, gold);
        break;
    default:
        MagicHat(cr, a, 108, 72, 1, lit, gold);
        break;
    }
}

void Spinner(cairo_t* cr, const CelArgs& a)
{
    // Rim: a gold band with a dark socket for every bulb.
    cairo_arc(cr, kHubX, kHubY, kRimOuter, 0, 2 * kPi);
    cairo_arc_negative(cr, kHubX, kHubY, kRimInner, 2 * kPi, 0);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, 0, 0, 140);
    cairo_pattern_add_color_stop_rgb(rim, 0, 0.95, 0.78, 0.32);
    cairo_pattern_add_color_stop_rgb(rim, 1, 0.55, 0.36, 0.1);
    cairo_set_source(cr, rim);
    cairo_fill(cr);
    cairo_pattern_destroy(rim);
    for (const auto& corner : kLightCorner)
    {
        const double x = corner[0] + kBulbOffset, y = corner[1] + kBulbOffset;
        cairo_arc(cr, x, y, 3.6, 0, 2 * kPi);
        Paint(cr, FromHex(0x3a2208));
        cairo_fill(cr);
        cairo_arc(cr, x, y, 2.4, 0, 2 * kPi);
        Paint(cr, FromHex(0x8a7a50));
        cairo_fill(cr);
    }
    // Face: four segments, darker than when lit, with white borders.
    for (int i = 0; i < 4; ++i)
    {
        Wedge(cr, kSegments[i], kFaceR);
        Paint(cr, Toward(FromHex(kSegments[i].colour), {0, 0, 0}, 0.35));
        cairo_fill_preserve(cr);
        Paint(cr, {1, 1, 1}, 0.85);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        Emblem(cr, a, i, false);
    }
    cairo_arc(cr, kHubX, kHubY, kFaceR, 0, 2 * kPi);
    Paint(cr, FromHex(0x3a2208));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// A lit segment placed at its layout position (ox, oy): the wedge in full colour under a
// glow, and the emblem lit.
void LitSegment(cairo_t* cr, const CelArgs& a, int segment, double ox, double oy)
{
    cairo_save(cr);
    cairo_translate(cr, -ox, -oy);
    Wedge(cr, kSegments[segment], kFaceR - 1);
    cairo_clip(cr);
    const Shade c = FromHex(kSegments[segment].colour);
    Paint(cr, Toward(c, {1, 1, 1}, 0.15));
    cairo_paint(cr);
    const double mid = (kSegments[segment].from + kSegments[segment].to) / 2;
    Light(cr, kHubX + std::cos(mid) * 34, kHubY + std::sin(mid) * 34, 34, {1, 1, 0.85},
          Toward(c, {1, 1, 1}, 0.4), 0.7);
    cairo_reset_clip(cr);
    Emblem(cr, a, segment, true);
    cairo_restore(cr);
}

// The random power's name, one cel per power in the wheel's icon order.
void PowerName(cairo_t* cr, const CelArgs& a, bool lit)
{
    static const char* const names[] = {"GUIDE",    "MULTIBALL",   "PYRAMID",      "SPACE BLAST",
                                        "FLIPPERS", "SPOOKY BALL", "FLOWER POWER", "FIREBALL",
                                        "ZEN BALL", "LIGHTNING"};
    const std::string name = names[std::clamp(a.cel, 0, 9)];
    Caption(cr, a, name, a.w / 2, a.h / 2, a.h * 0.8, a.w * 0.95, FromHex(lit ? 0xfff27a : 0xb8d8b8),
            FromHex(lit ? 0x604000 : 0x102810));
}

// A rim bulb's light. Border lights (IMAGE_SPIN_RIMLIGHT2, two cels the wheel mirrors) glow
// like the others: the segment borders end at the face, short of the bulbs.
void RimLight(cairo_t* cr, const CelArgs& a)
{
    Light(cr, a.w / 2, a.h / 2, a.w / 2, {1, 1, 1}, FromHex(0xfff27a), 1.0);
}

// The pointer: a gold needle pointing up from its hub at (w / 2, h - 10).
void Pointer(cairo_t* cr, const CelArgs& a)
{
    // The needle reaches two thirds of the way to the emblems' inner edge, not onto them.
    const double cx = a.w / 2, cy = a.h - 10;
    cairo_move_to(cr, cx, 7);
    cairo_line_to(cr, cx + 6, cy - 4);
    cairo_line_to(cr, cx - 6, cy - 4);
    cairo_close_path(cr);
    Paint(cr, FromHex(0xf0c040));
    cairo_fill_preserve(cr);
    Paint(cr, FromHex(0x402008));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, 8.5, 0, 2 * kPi);
    Paint(cr, FromHex(0xd8a830));
    cairo_fill_preserve(cr);
    Paint(cr, FromHex(0x402008));
    cairo_stroke(cr);
    Light(cr, cx - 2.5, cy - 2.5, 4, {1, 1, 1}, FromHex(0xfff0b0), 0.8);
}

} // namespace

bool DrawSpinCel(cairo_t* cr, const CelArgs& a)
{
    const std::string& n = a.name;
    if (n.rfind("IMAGE_SPIN_", 0) != 0)
        return false;
    if (n == "IMAGE_SPIN_SPINNER")
        Spinner(cr, a);
    else if (n == "IMAGE_SPIN_TRIPLEON")
        LitSegment(cr, a, 0, 31, 8);
    else if (n == "IMAGE_SPIN_HATON")
        LitSegment(cr, a, 1, 8, 32);
    else if (n == "IMAGE_SPIN_RANDOMON")
        LitSegment(cr, a, 2, 31, 70);
    else if (n == "IMAGE_SPIN_EXTRAON")
        LitSegment(cr, a, 3, 70, 29);
    else if (n == "IMAGE_SPIN_RANDOMTEXT")
        PowerName(cr, a, false);
    else if (n == "IMAGE_SPIN_RANDOMTEXTON")
        PowerName(cr, a, true);
    else if (n == "IMAGE_SPIN_RIMLIGHT2" || n == "IMAGE_SPIN_RIMLIGHT")
        RimLight(cr, a);
    else if (n == "IMAGE_SPIN_ARROW")
        Pointer(cr, a);
    else
        return false;
    return true;
}

} // namespace Vask::Bundle
