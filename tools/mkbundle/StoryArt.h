#pragma once

#include "tools/mkbundle/ImageArt.h"

#include <cairo.h>

#include <cstdint>

namespace Vask::Bundle
{

// One cel of a rocket's smoke puff: a soft cloud that grows and thins out from the first cel to
// the last, so a particle stepping through the cels fades away. The cel is centred on the rocket's
// path: the screen puts its corner up and left of the path by half its size.
void DrawRocketPuff(cairo_t* cr, const CelArgs& args);

// A firework rocket pointing up, drawn tall: the win screen squeezes it to three quarters of its
// width and half its height. A red tube with a gold nose cone and fins, sparks spraying from its
// foot beside the stick.
void DrawRocket(cairo_t* cr, const CelArgs& args, uint32_t body, uint32_t trim);

// A burst's flame streak flying up: a white-hot head near the top and a tail that tapers and
// fades downwards. Drawn additively in the burst's colour, turned along the spark's flight.
void DrawFireTrail(cairo_t* cr, const CelArgs& args);

} // namespace Vask::Bundle
