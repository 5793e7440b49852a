#include "tools/mkbundle/StoryArt.h"

#include <algorithm>
#include <cmath>

namespace Vask::Bundle
{

namespace
{

constexpr double kTau = 6.28318530717958647692;

} // namespace

void DrawRocketPuff(cairo_t* cr, const CelArgs& a)
{
    const double age = a.cels > 1 ? double(a.cel) / double(a.cels - 1) : 0.0;
    const double cx = a.w / 2, cy = a.h / 2;
    const double reach = std::min(a.w, a.h) / 2;
    const double radius = reach * (0.35 + 0.6 * age);
    const double opacity = 0.9 * (1.0 - age) + 0.08;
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

} // namespace Vask::Bundle
