#include "tools/mkbundle/StoryArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Vask::Bundle
{

namespace
{

constexpr double kTau = 6.28318530717958647692;

struct Tone
{
    double r, g, b;
};

Tone FromHex(uint32_t c)
{
    return {((c >> 16) & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0, (c & 0xff) / 255.0};
}

Tone Mix(Tone a, Tone b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void AddStop(cairo_pattern_t* p, double at, Tone c, double alpha = 1.0)
{
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, alpha);
}

void FillPattern(cairo_t* cr, cairo_pattern_t* p)
{
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A soft round light: a white-hot core going over into the colour and out.
void SparkGlow(cairo_t* cr, double x, double y, double r, Tone colour, double alpha)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    AddStop(p, 0, {1, 1, 0.9}, alpha);
    AddStop(p, 0.35, colour, alpha * 0.75);
    AddStop(p, 1, colour, 0);
    cairo_arc(cr, x, y, r, 0, kTau);
    FillPattern(cr, p);
}

} // namespace

void DrawRocketPuff(cairo_t* cr, const CelArgs& a)
{
    const double age = a.cels > 1 ? double(a.cel) / double(a.cels - 1) : 0.0;
    const double cx = a.w / 2, cy = a.h / 2;
    const double reach = std::min(a.w, a.h) / 2;
    const double radius = reach * (0.35 + 0.6 * age);
    // Light: the screen draws each puff in black over many others, a faint trail of smoke.
    const double opacity = 0.35 * (1.0 - age) + 0.05;
    // Three overlapping lobes drifting apart as the puff ages.
    for (int lobe = 0; lobe < 3; ++lobe)
    {
        const double angle = kTau * lobe / 3.0 + 0.4;
        const double x = cx + std::cos(angle) * radius * 0.35 * age;
        const double y = cy + std::sin(angle) * radius * 0.35 * age;
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, radius * 0.75);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.85, 0.85, 0.85, opacity / 1.5);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.85, 0.85, 0.85, 0);
        cairo_arc(cr, x, y, radius * 0.75, 0, kTau);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

void DrawRocket(cairo_t* cr, const CelArgs& a, uint32_t body, uint32_t trim)
{
    const double w = a.w, h = a.h, cx = w / 2;
    const Tone red = FromHex(body), gold = FromHex(trim), flame = {1.0, 0.55, 0.12};
    const double tubeW = w * 0.32, tubeTop = h * 0.22, tubeFoot = h * 0.68;
    // Sparks spraying from the foot, behind the stick and the tube.
    SparkGlow(cr, cx, tubeFoot + h * 0.07, w * 0.3, flame, 0.95);
    const double sparks[][3] = {
        {-0.22, 0.84, 0.05}, {0.2, 0.88, 0.045}, {-0.08, 0.95, 0.04}, {0.12, 0.79, 0.05}};
    for (const auto& sp : sparks)
        SparkGlow(cr, cx + sp[0] * w, sp[1] * h, sp[2] * h, flame, 0.9);
    // The guiding stick.
    cairo_rectangle(cr, cx - w * 0.03, tubeFoot - h * 0.02, w * 0.06, h * 0.3);
    cairo_set_source_rgb(cr, 0.55, 0.38, 0.2);
    cairo_fill(cr);
    // Fins either side of the tube's foot.
    for (double side : {-1.0, 1.0})
    {
        cairo_move_to(cr, cx + side * tubeW / 2, tubeFoot - h * 0.14);
        cairo_line_to(cr, cx + side * (tubeW / 2 + w * 0.16), tubeFoot + h * 0.03);
        cairo_line_to(cr, cx + side * tubeW / 2, tubeFoot);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, gold.r * 0.85, gold.g * 0.85, gold.b * 0.85);
        cairo_fill(cr);
    }
    // The tube, round: dark at its sides, lit down its middle, with two pale bands.
    cairo_pattern_t* tube = cairo_pattern_create_linear(cx - tubeW / 2, 0, cx + tubeW / 2, 0);
    AddStop(tube, 0, Mix(red, {0, 0, 0}, 0.45));
    AddStop(tube, 0.4, Mix(red, {1, 1, 1}, 0.35));
    AddStop(tube, 1, Mix(red, {0, 0, 0}, 0.55));
    cairo_rectangle(cr, cx - tubeW / 2, tubeTop, tubeW, tubeFoot - tubeTop);
    FillPattern(cr, tube);
    for (double band : {0.36, 0.5})
    {
        cairo_rectangle(cr, cx - tubeW / 2, h * band, tubeW, h * 0.045);
        cairo_set_source_rgba(cr, 1, 0.96, 0.88, 0.85);
        cairo_fill(cr);
    }
    // The nose cone.
    cairo_move_to(cr, cx - tubeW / 2 - w * 0.03, tubeTop);
    cairo_line_to(cr, cx + tubeW / 2 + w * 0.03, tubeTop);
    cairo_line_to(cr, cx, h * 0.03);
    cairo_close_path(cr);
    cairo_pattern_t* nose = cairo_pattern_create_linear(cx - tubeW / 2, 0, cx + tubeW / 2, 0);
    AddStop(nose, 0, Mix(gold, {0, 0, 0}, 0.3));
    AddStop(nose, 0.4, Mix(gold, {1, 1, 1}, 0.4));
    AddStop(nose, 1, Mix(gold, {0, 0, 0}, 0.4));
    FillPattern(cr, nose);
}

void DrawFireTrail(cairo_t* cr, const CelArgs& a)
{
    const double w = a.w, h = a.h, cx = w / 2, head = h * 0.14;
    // The tail: a narrow wedge from the head down, fading out.
    cairo_move_to(cr, cx - w * 0.17, head);
    cairo_line_to(cr, cx + w * 0.17, head);
    cairo_line_to(cr, cx, h * 0.98);
    cairo_close_path(cr);
    cairo_pattern_t* tail = cairo_pattern_create_linear(0, head, 0, h);
    AddStop(tail, 0, {1, 1, 1}, 0.8);
    AddStop(tail, 0.5, {1, 1, 1}, 0.3);
    AddStop(tail, 1, {1, 1, 1}, 0);
    FillPattern(cr, tail);
    // The head: a bright spark with a soft halo.
    SparkGlow(cr, cx, head, w * 0.45, {1, 1, 1}, 1.0);
    cairo_arc(cr, cx, head, w * 0.12, 0, kTau);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

} // namespace Vask::Bundle
