#include "tools/mkbundle/EffectArt.h"

#include "tools/mkbundle/CairoPath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

namespace Vask::Bundle
{

namespace
{

constexpr double kTau = 6.28318530717958647692;

struct Colour
{
    double r, g, b;
};

Colour Blend(Colour a, Colour b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void AddStop(cairo_pattern_t* p, double at, Colour c, double alpha)
{
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, std::clamp(alpha, 0.0, 1.0));
}

// Fills the current path with a pattern and frees the pattern.
void PaintPath(cairo_t* cr, cairo_pattern_t* p)
{
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A round blob of light: full colour at the middle, clear at radius r.
void Blob(cairo_t* cr, double cx, double cy, double r, Colour c, double alpha, double core = 0.35)
{
    if (r <= 0.01 || alpha <= 0)
        return;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    AddStop(p, 0.0, c, alpha);
    AddStop(p, core, c, alpha * 0.75);
    AddStop(p, 1.0, c, 0.0);
    cairo_arc(cr, cx, cy, r, 0, kTau);
    PaintPath(cr, p);
}

// The same blob stretched to an ellipse with radii rx, ry.
void OvalBlob(cairo_t* cr, double cx, double cy, double rx, double ry, Colour c, double alpha, double core)
{
    if (rx <= 0.01 || ry <= 0.01)
        return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    Blob(cr, 0, 0, 1, c, alpha, core);
    cairo_restore(cr);
}

// Scattered details that come out the same on every build: a hash of the name and cel.
class Scatter
{
  public:
    Scatter(const std::string& name, int cel)
    {
        mState = 2166136261u;
        for (unsigned char ch : name)
            mState = (mState ^ ch) * 16777619u;
        mState ^= uint32_t(cel + 1) * 0x85ebca6bu;
        if (mState == 0)
            mState = 1;
    }
    // 0 up to 1.
    double Next()
    {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return double(mState % 100000u) / 100000.0;
    }
    double Between(double low, double high) { return low + (high - low) * Next(); }

  private:
    uint32_t mState;
};

const Colour kWhite{1, 1, 1};

// Soap bubbles, one look per cel: small, middle, large, and a pair. Drawn additively without
// colour, so the rim carries the colour and the middle stays nearly clear.
void Bubbles(cairo_t* cr, const CelArgs& a)
{
    const double m = std::min(a.w, a.h);
    struct Round
    {
        double x, y, r;
    };
    const Round looks[4][2] = {
        {{0.5, 0.55, 0.24}, {0, 0, 0}},
        {{0.5, 0.5, 0.34}, {0, 0, 0}},
        {{0.5, 0.5, 0.46}, {0, 0, 0}},
        {{0.4, 0.6, 0.3}, {0.74, 0.27, 0.18}},
    };
    for (const Round& round : looks[a.cel % 4])
    {
        if (round.r <= 0)
            continue;
        const double cx = round.x * a.w, cy = round.y * a.h, r = round.r * m;
        cairo_pattern_t* body = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
        AddStop(body, 0.0, {0.55, 0.85, 1.0}, 0.05);
        AddStop(body, 0.75, {0.55, 0.85, 1.0}, 0.18);
        AddStop(body, 0.93, {0.75, 0.95, 1.0}, 0.85);
        AddStop(body, 1.0, {0.75, 0.95, 1.0}, 0.0);
        cairo_arc(cr, cx, cy, r, 0, kTau);
        PaintPath(cr, body);
        // A violet sheen on the lower right, a bright window on the upper left.
        cairo_arc(cr, cx, cy, r * 0.82, 0.1 * kTau, 0.3 * kTau);
        cairo_set_source_rgba(cr, 0.85, 0.6, 1.0, 0.55);
        cairo_set_line_width(cr, std::max(0.4, r * 0.12));
        cairo_stroke(cr);
        OvalBlob(cr, cx - r * 0.38, cy - r * 0.4, r * 0.28, r * 0.18, kWhite, 0.95, 0.5);
    }
}

// A tumbling chip: one turn of a quarter of a circle per cel, flattened as it turns edge-on.
void Fleck(cairo_t* cr, const CelArgs& a)
{
    const double turn = a.cel * kTau / 8.0;
    const double flat = std::max(0.28, std::fabs(std::cos(a.cel * kTau / 8.0 * 1.5)));
    const double m = std::min(a.w, a.h);
    cairo_save(cr);
    cairo_translate(cr, a.w / 2, a.h / 2);
    cairo_rotate(cr, turn);
    cairo_scale(cr, m * 0.45, m * 0.45 * flat);
    cairo_move_to(cr, -0.9, -0.2);
    cairo_line_to(cr, -0.1, -0.85);
    cairo_line_to(cr, 0.95, -0.35);
    cairo_line_to(cr, 0.55, 0.8);
    cairo_line_to(cr, -0.6, 0.6);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(-1, -1, 1, 1);
    AddStop(p, 0, kWhite, 1.0);
    AddStop(p, 1, {0.6, 0.6, 0.62}, 1.0);
    PaintPath(cr, p);
    cairo_restore(cr);
}

// The glint that runs along the lower rim of the coin: cel 0 on the gold face, cel 1 on the
// silver one, with a twinkle where the light meets the rim.
void CoinGlint(cairo_t* cr, const CelArgs& a)
{
    const Colour tint = a.cel == 0 ? Colour{1.0, 0.93, 0.6} : Colour{0.9, 0.95, 1.0};
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // A crescent: a thick faint arc under a thin bright one.
    for (int pass = 0; pass < 2; ++pass)
    {
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, a.w * 0.55, -a.h * 0.9);
        cairo_scale(cr, a.w * 0.48, a.h * 1.6);
        cairo_arc(cr, 0, 0, 1, 0.14 * kTau, 0.4 * kTau);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, tint.r, tint.g, tint.b, pass == 0 ? 0.35 : 0.95);
        cairo_set_line_width(cr, a.h * (pass == 0 ? 0.38 : 0.14));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    const double sx = a.w * 0.2, sy = a.h * 0.55, r = a.h * 0.45;
    Blob(cr, sx, sy, r * 0.7, tint, 0.8);
    for (int arm = 0; arm < 4; ++arm)
    {
        cairo_save(cr);
        cairo_translate(cr, sx, sy);
        cairo_rotate(cr, arm * kTau / 4 + kTau / 16);
        cairo_move_to(cr, 0, -r);
        cairo_line_to(cr, r * 0.12, 0);
        cairo_line_to(cr, 0, r * 0.15);
        cairo_line_to(cr, -r * 0.12, 0);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// A cloud of overlapping round puffs, lit from the upper left; spread grows the lobes apart
// and fade thins the whole cloud.
void Cloud(cairo_t* cr, const CelArgs& a, Scatter& scatter, int lobes, double spread, double size,
           double fade, Colour light, Colour shade)
{
    const double m = std::min(a.w, a.h);
    for (int i = 0; i < lobes; ++i)
    {
        const double angle = kTau * i / lobes + scatter.Between(-0.3, 0.3);
        const double d = m * spread * scatter.Between(0.5, 1.0);
        const double cx = a.w / 2 + d * std::cos(angle), cy = a.h / 2 + d * std::sin(angle);
        const double r = m * size * scatter.Between(0.75, 1.1);
        cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r);
        AddStop(p, 0.0, light, 0.95 * fade);
        AddStop(p, 0.6, Blend(light, shade, 0.5), 0.8 * fade);
        AddStop(p, 1.0, shade, 0.0);
        cairo_arc(cr, cx, cy, r, 0, kTau);
        PaintPath(cr, p);
    }
    Blob(cr, a.w / 2, a.h / 2, m * (spread + size) * 0.7, light, 0.5 * fade, 0.5);
}

// The spooky ball's poofs: two cels an image, four swirling clouds in all. Tinted green by
// the effect, so drawn in white and grey.
void Poof(cairo_t* cr, const CelArgs& a)
{
    Scatter scatter(a.name, a.cel);
    const bool second = a.name.back() == '2';
    Cloud(cr, a, scatter, second ? 7 : 5, second ? 0.22 : 0.18, 0.2, 1.0, kWhite, {0.55, 0.6, 0.55});
    // A curl of mist through the middle.
    const double m = std::min(a.w, a.h);
    cairo_save(cr);
    cairo_translate(cr, a.w / 2, a.h / 2);
    cairo_rotate(cr, (a.cel + (second ? 2 : 0)) * kTau / 4);
    cairo_arc(cr, 0, 0, m * 0.16, 0, 0.7 * kTau);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_set_line_width(cr, std::max(0.6, m * 0.05));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// A puff of smoke from the launcher over the cels: a tight ball that swells, drifts apart and
// thins out.
void Smoke(cairo_t* cr, const CelArgs& a)
{
    const double t = a.cels > 1 ? double(a.cel) / (a.cels - 1) : 0.0;
    Scatter scatter(a.name, 0); // the same lobes in every cel, so the puff grows smoothly
    Cloud(cr, a, scatter, 6, 0.06 + 0.16 * t, 0.16 + 0.14 * t, 1.0 - 0.85 * t, kWhite, {0.45, 0.45, 0.5});
}

// A four-pointed glint that turns an eighth of a turn over the cels and pulses twice.
void Sparkle(cairo_t* cr, const CelArgs& a)
{
    const double t = a.cels > 1 ? double(a.cel) / a.cels : 0.0;
    const double m = std::min(a.w, a.h);
    const double size = 0.65 + 0.35 * std::cos(t * 2 * kTau);
    Blob(cr, a.w / 2, a.h / 2, m * 0.3 * size, kWhite, 0.8);
    cairo_save(cr);
    cairo_translate(cr, a.w / 2, a.h / 2);
    cairo_rotate(cr, t * kTau / 8);
    for (int arm = 0; arm < 4; ++arm)
    {
        const double length = m * 0.5 * size * (arm % 2 == 0 ? 1.0 : 0.7);
        cairo_move_to(cr, 0, -length);
        cairo_line_to(cr, m * 0.07, 0);
        cairo_line_to(cr, 0, m * 0.07);
        cairo_line_to(cr, -m * 0.07, 0);
        cairo_close_path(cr);
        cairo_rotate(cr, kTau / 4);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
    cairo_restore(cr);
}

// An ember burning down over the cels: white-hot, then orange, then a dull red spark.
void Ember(cairo_t* cr, const CelArgs& a)
{
    const double t = a.cels > 1 ? double(a.cel) / (a.cels - 1) : 0.0;
    const double m = std::min(a.w, a.h);
    const Colour hot{1.0, 1.0, 0.8}, warm{1.0, 0.55, 0.12}, cold{0.6, 0.12, 0.05};
    const Colour c = t < 0.5 ? Blend(hot, warm, t * 2) : Blend(warm, cold, t * 2 - 1);
    Blob(cr, a.w / 2, a.h / 2, m * 0.5 * (1.0 - 0.35 * t), c, 1.0 - 0.6 * t, 0.25);
    Blob(cr, a.w / 2, a.h / 2, m * 0.18 * (1.0 - 0.5 * t), Blend(kWhite, c, t), 1.0 - 0.5 * t, 0.6);
}

// The fireball's fire over the cels: tongues of flame flare up around the middle, lick
// outwards while they turn, and die down.
void Fire(cairo_t* cr, const CelArgs& a)
{
    const double t = a.cels > 1 ? double(a.cel) / (a.cels - 1) : 0.0;
    const double m = std::min(a.w, a.h);
    const double grow = std::sin(std::min(1.0, t * 2.5) * kTau / 4); // up to full in the first 40 %
    const double life = 1.0 - t;
    const Colour yellow{1.0, 0.95, 0.45}, orange{1.0, 0.5, 0.08}, red{0.8, 0.12, 0.02};
    Blob(cr, a.w / 2, a.h / 2, m * (0.22 + 0.26 * grow), Blend(orange, red, t), 0.75 * life, 0.3);
    Scatter scatter(a.name, 0);
    for (int i = 0; i < 7; ++i)
    {
        const double base = i * kTau / 7 + scatter.Between(-0.3, 0.3), reach = scatter.Between(0.55, 1.0);
        const double angle = base + t * 1.6;
        const double length = m * 0.46 * reach * (0.4 + 0.6 * grow);
        cairo_save(cr);
        cairo_translate(cr, a.w / 2, a.h / 2);
        cairo_rotate(cr, angle);
        cairo_move_to(cr, -m * 0.1, 0);
        cairo_curve_to(cr, -m * 0.1, -length * 0.5, -m * 0.02, -length * 0.8, m * 0.03 * std::sin(t * 9 + i),
                       -length);
        cairo_curve_to(cr, m * 0.04, -length * 0.6, m * 0.1, -length * 0.4, m * 0.1, 0);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, -length);
        AddStop(p, 0.0, yellow, 0.95 * life);
        AddStop(p, 0.5, orange, 0.85 * life);
        AddStop(p, 1.0, red, 0.0);
        PaintPath(cr, p);
        cairo_restore(cr);
    }
    Blob(cr, a.w / 2, a.h / 2, m * 0.2 * (0.5 + 0.5 * grow), yellow, life, 0.5);
}

// A bolt front from the top middle to the bottom middle, so segments join end to end; each
// cel has its own zig-zag and a short fork. Drawn additively: a blue glow under a white core.
void BoltFront(cairo_t* cr, const CelArgs& a)
{
    Scatter scatter(a.name, a.cel);
    const int steps = 7;
    double xs[steps + 1], ys[steps + 1];
    for (int i = 0; i <= steps; ++i)
    {
        ys[i] = a.h * i / steps;
        xs[i] = (i == 0 || i == steps) ? a.w / 2 : a.w * scatter.Between(0.22, 0.78);
    }
    const int fork = 2 + int(scatter.Next() * 3);
    const double forkX = xs[fork] + (xs[fork] < a.w / 2 ? a.w * 0.3 : -a.w * 0.3);
    const double forkY = ys[fork] + a.h / steps * 1.2;
    const struct
    {
        double width, alpha;
        Colour c;
    } passes[] = {{0.45, 0.25, {0.3, 0.5, 1.0}}, {0.22, 0.6, {0.55, 0.75, 1.0}}, {0.07, 1.0, kWhite}};
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const auto& pass : passes)
    {
        cairo_move_to(cr, xs[0], ys[0]);
        for (int i = 1; i <= steps; ++i)
            cairo_line_to(cr, xs[i], ys[i]);
        cairo_move_to(cr, xs[fork], ys[fork]);
        cairo_line_to(cr, forkX, forkY);
        cairo_set_source_rgba(cr, pass.c.r, pass.c.g, pass.c.b, pass.alpha);
        cairo_set_line_width(cr, std::max(0.6, a.w * pass.width));
        cairo_stroke(cr);
    }
}

// A streak that trails along its velocity: the picture's top leads, bright and round, and the
// tail thins out downwards.
void Streak(cairo_t* cr, const CelArgs& a)
{
    const double head = a.w * 0.45;
    cairo_move_to(cr, a.w / 2 - head, head);
    cairo_curve_to(cr, a.w / 2 - head, 0, a.w / 2 + head, 0, a.w / 2 + head, head);
    cairo_curve_to(cr, a.w / 2 + head * 0.6, a.h * 0.5, a.w / 2 + 0.3, a.h * 0.85, a.w / 2, a.h);
    cairo_curve_to(cr, a.w / 2 - 0.3, a.h * 0.85, a.w / 2 - head * 0.6, a.h * 0.5, a.w / 2 - head, head);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, a.h);
    AddStop(p, 0.0, kWhite, 1.0);
    AddStop(p, 0.25, kWhite, 0.8);
    AddStop(p, 1.0, kWhite, 0.0);
    PaintPath(cr, p);
    OvalBlob(cr, a.w / 2, head, head * 1.1, head * 1.3, kWhite, 0.9, 0.4);
}

// A beam of light standing on its lower end: bright along its middle, soft at its sides, fading
// out towards its far end.
void Beam(cairo_t* cr, const CelArgs& a, double soften)
{
    cairo_pattern_t* across = cairo_pattern_create_linear(0, 0, a.w, 0);
    AddStop(across, 0.0, kWhite, 0.0);
    AddStop(across, 0.5 - soften, kWhite, 0.35);
    AddStop(across, 0.5, kWhite, 1.0);
    AddStop(across, 0.5 + soften, kWhite, 0.35);
    AddStop(across, 1.0, kWhite, 0.0);
    cairo_pattern_t* along = cairo_pattern_create_linear(0, 0, 0, a.h);
    AddStop(along, 0.0, kWhite, 0.0);
    AddStop(along, 0.35, kWhite, 0.8);
    AddStop(along, 0.96, kWhite, 1.0);
    AddStop(along, 1.0, kWhite, 0.6);
    cairo_set_source(cr, across);
    cairo_mask(cr, along);
    cairo_pattern_destroy(across);
    cairo_pattern_destroy(along);
}

// The rainbow's band: its colours run from the outer edge (top row) to the inner edge (bottom
// row), and every column is a little brighter or darker, so stepping through the columns makes
// the band shimmer.
void RainbowBand(cairo_t* cr, const CelArgs& a)
{
    const Colour bands[] = {{1.0, 0.2, 0.2}, {1.0, 0.6, 0.1},   {1.0, 0.95, 0.2},
                            {0.3, 0.9, 0.3}, {0.25, 0.55, 1.0}, {0.6, 0.3, 0.95}};
    const int columns = std::max(1, int(a.w));
    for (int x = 0; x < columns; ++x)
    {
        const double shimmer = 0.85 + 0.15 * std::sin(x * kTau / columns * 3);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, a.h);
        AddStop(p, 0.0, bands[0], 0.0);
        for (int i = 0; i < 6; ++i)
        {
            Colour c = bands[i];
            c = {c.r * shimmer, c.g * shimmer, c.b * shimmer};
            AddStop(p, 0.08 + 0.84 * i / 5.0, c, 0.95);
        }
        AddStop(p, 1.0, bands[5], 0.0);
        cairo_rectangle(cr, x, 0, 1, a.h);
        PaintPath(cr, p);
    }
}

// The flame behind a sliding line of letters: hot at its left end where the letter is, its
// tongues licking out to the right.
void FlameTrail(cairo_t* cr, const CelArgs& a)
{
    Scatter scatter(a.name, a.cel);
    const Colour yellow{1.0, 0.95, 0.5}, orange{1.0, 0.5, 0.1}, red{0.85, 0.15, 0.05};
    for (int i = 0; i < 5; ++i)
    {
        const double y = a.h * scatter.Between(0.3, 0.7), length = a.w * scatter.Between(0.6, 1.0);
        const double thick = a.h * scatter.Between(0.2, 0.35);
        cairo_move_to(cr, 0, y - thick);
        cairo_curve_to(cr, length * 0.4, y - thick, length * 0.7, y - thick * 0.3, length, y + thick * 0.2);
        cairo_curve_to(cr, length * 0.7, y + thick * 0.5, length * 0.4, y + thick, 0, y + thick);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, length, 0);
        AddStop(p, 0.0, yellow, 0.9);
        AddStop(p, 0.45, orange, 0.75);
        AddStop(p, 1.0, red, 0.0);
        PaintPath(cr, p);
    }
    OvalBlob(cr, a.h * 0.3, a.h / 2, a.h * 0.6, a.h * 0.45, yellow, 0.9, 0.4);
}

// Fills the current path with opaque colours running down from y0 to y1 through the stops.
void FillDown(cairo_t* cr, double y0, double y1, std::initializer_list<std::pair<double, Colour>> stops)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    for (const auto& [at, colour] : stops)
        AddStop(p, at, colour, 1.0);
    PaintPath(cr, p);
}

// A four-pointed gold twinkle of arm length r centred at (x, y), outlined in ink.
void GoldTwinkle(cairo_t* cr, double x, double y, double r, const Colour& ink, const Colour& gold)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_move_to(cr, 0, -r);
    for (int arm = 0; arm < 4; ++arm)
    {
        cairo_rotate(cr, kTau / 8);
        cairo_line_to(cr, 0, -r * 0.28);
        cairo_rotate(cr, kTau / 8);
        cairo_line_to(cr, 0, -r);
    }
    cairo_close_path(cr);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, ink.r, ink.g, ink.b);
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, gold.r, gold.g, gold.b);
    cairo_fill(cr);
}

// The fever score's panel: a plaque in deep magenta that fades to violet, framed by a gold rim
// inside a near-black outline and a thin gold line within. Its title stands in gold across the
// top (rows 9 to 35), gold twinkles at its ends, over a gold rule; the tally's yellow figures sit
// on the dark body below the rule. One picture drawn with alpha.
void FeverScorePanel(cairo_t* cr, const CelArgs& a)
{
    const Colour ink{0.10, 0.01, 0.10}, goldLight{1.0, 0.95, 0.62}, gold{0.98, 0.74, 0.16};
    const Colour goldDeep{0.66, 0.38, 0.05}, magenta{0.70, 0.07, 0.45}, violet{0.26, 0.04, 0.36};
    const double edge = 2.5, rim = 5.0, radius = 16.0;
    const auto plate = [&](double inset)
    {
        const double x = inset, y = inset, w = a.w - 2 * inset, h = a.h - 2 * inset;
        RoundedRectPath(cr, x, y, w, h, std::max(2.0, radius - inset));
    };
    plate(0);
    cairo_set_source_rgb(cr, ink.r, ink.g, ink.b);
    cairo_fill(cr);
    plate(edge);
    FillDown(cr, 0, a.h, {{0.0, goldLight}, {0.45, gold}, {1.0, goldDeep}});
    plate(edge + rim);
    cairo_set_source_rgb(cr, ink.r, ink.g, ink.b);
    cairo_fill(cr);
    plate(edge + rim + 1.0);
    FillDown(cr, 0, a.h, {{0.0, Blend(magenta, goldLight, 0.15)}, {0.4, magenta}, {1.0, violet}});
    // A soft sheen under the top rim, and a thin gold line framing the body.
    cairo_rectangle(cr, edge + rim + 6, edge + rim + 2, a.w - 2 * (edge + rim + 6), 3);
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, edge + rim + 2, 0, edge + rim + 5);
    AddStop(sheen, 0.0, goldLight, 0.45);
    AddStop(sheen, 1.0, goldLight, 0.0);
    PaintPath(cr, sheen);
    plate(edge + rim + 4.5);
    cairo_set_source_rgba(cr, gold.r, gold.g, gold.b, 0.55);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // The rule under the title, a gold diamond at its middle.
    const double ruleY = 41.0, ruleIn = 34.0;
    cairo_move_to(cr, ruleIn, ruleY);
    cairo_line_to(cr, a.w - ruleIn, ruleY);
    cairo_set_source_rgb(cr, ink.r, ink.g, ink.b);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, gold.r, gold.g, gold.b);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    GoldTwinkle(cr, a.w / 2, ruleY, 4.5, ink, goldLight);
    if (!a.fonts || !a.fonts->bold)
        return;
    static const char* const kTitle = "FEVER SCORE";
    cairo_set_font_face(cr, a.fonts->bold);
    double size = 20.0;
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, kTitle, &ext);
    const double maxW = a.w * 0.66;
    if (ext.width > maxW)
    {
        size *= maxW / ext.width;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, kTitle, &ext);
    }
    const double top = 9.0, rowH = 26.0;
    const double tx = (a.w - ext.width) / 2 - ext.x_bearing;
    const double ty = top + (rowH - ext.height) / 2 - ext.y_bearing;
    const double twinkleGap = 12.0;
    GoldTwinkle(cr, tx + ext.x_bearing - twinkleGap, top + rowH / 2, 6.0, ink, goldLight);
    GoldTwinkle(cr, tx + ext.x_bearing + ext.width + twinkleGap, top + rowH / 2, 6.0, ink, goldLight);
    cairo_move_to(cr, tx, ty);
    cairo_text_path(cr, kTitle);
    cairo_set_source_rgb(cr, ink.r, ink.g, ink.b);
    cairo_set_line_width(cr, size * 0.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    FillDown(cr, ty + ext.y_bearing, ty, {{0.0, goldLight}, {1.0, gold}});
}

using CelPainter = std::function<void(cairo_t*, const CelArgs&)>;

const std::map<std::string, CelPainter>& Painters()
{
    static const std::map<std::string, CelPainter> painters = {
        {"IMAGE_BUBBLES", Bubbles},
        {"IMAGE_FLECK", Fleck},
        {"IMAGE_COINHILIGHT", CoinGlint},
        {"IMAGE_SPOOKYPOOF1", Poof},
        {"IMAGE_SPOOKYPOOF2", Poof},
        {"IMAGE_SMOKE", Smoke},
        {"IMAGE_SPARKLE", Sparkle},
        {"IMAGE_EMBER", Ember},
        {"IMAGE_FIREBALLFIRE", Fire},
        {"IMAGE_LIGHTNING_FRONT", BoltFront},
        {"IMAGE_LIGHTNING_FRONT_SMALL", BoltFront},
        {"IMAGE_STREAK", Streak},
        {"IMAGE_PYRAMIDRAY", [](cairo_t* cr, const CelArgs& a) { Beam(cr, a, 0.12); }},
        {"IMAGE_FEVERRAY", [](cairo_t* cr, const CelArgs& a) { Beam(cr, a, 0.3); }},
        {"IMAGE_FEVERRAINBOW", RainbowBand},
        {"IMAGE_FLAMETRAIL", FlameTrail},
        {"IMAGE_FEVERSCORE", FeverScorePanel},
    };
    return painters;
}

} // namespace

bool DrawEffectCel(cairo_t* cr, const CelArgs& args)
{
    auto painter = Painters().find(args.name);
    if (painter == Painters().end())
        return false;
    cairo_save(cr);
    painter->second(cr, args);
    cairo_restore(cr);
    return true;
}

} // namespace Vask::Bundle
