#pragma once

#include "tools/mkbundle/ImageArt.h"

#include <cairo.h>

namespace Vask::Bundle
{

// The pictures of the board's effects whose cels the effect routines step through or pick
// (bubbles, flecks, smoke, sparkles, embers, fire, poofs, bolts, the coin's glint) and the
// pictures they stretch along a direction (streaks, rays, the rainbow band, the flame trail).
// Each is chosen by the image's name; answers false for a name without effect art.
// Drawn in base units with the cel's top-left at the origin, like DrawCel.
bool DrawEffectCel(cairo_t* cr, const CelArgs& args);

} // namespace Vask::Bundle
