#pragma once

#include "tools/mkbundle/ImageArt.h"

#include <cairo.h>

namespace Vask::Bundle
{

// The lucky-spin wheel's pictures (IMAGE_SPIN_*): the wheel face with its four prize segments
// (score tripler on top, hat left, random power below, Magic Hat right) and an unlit rim of 40
// bulbs around the pointer's hub at (70, 70); the lit face of each segment, placed by the
// wheel's layout constants; the random-power names, one cel per power; the rim lights and the
// pointer. Answers false for any other name. Drawn in base units with the cel's top-left at
// the origin, like DrawCel.
bool DrawSpinCel(cairo_t* cr, const CelArgs& args);

} // namespace Vask::Bundle
