#pragma once

#include "tools/mkbundle/ImageArt.h"

#include <cairo.h>

namespace Vask::Bundle
{

// One cel of a rocket's smoke puff: a soft cloud that grows and thins out from the first cel to
// the last, so a particle stepping through the cels fades away.
void DrawRocketPuff(cairo_t* cr, const CelArgs& args);

} // namespace Vask::Bundle
