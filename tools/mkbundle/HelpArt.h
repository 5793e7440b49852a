#pragma once

#include "tools/mkbundle/ImageArt.h"

#include <cairo.h>

#include <cstdint>

namespace Vask::Bundle
{

// The help screen's picture grid: one column per page (pages 1 to 4, then 6 to 13), one row per
// row of that page, each picture a small scene of what its row explains.
constexpr int kHelpColumns = 12;
constexpr int kHelpRows = 4;

// The backing tint of a column's pictures (0xRRGGBB): each page has its own.
uint32_t HelpColumnTint(int column);

// Draws picture args.cel (numbered row by row over the 12 x 4 grid) into a cel of args.w x args.h
// base units at the origin.
void DrawHelpPicture(cairo_t* cr, const CelArgs& args);

// The help screen's Next and Previous buttons: three looks stacked (normal, pressed, disabled)
// of a glossy face in colour (0xRRGGBB) with a double chevron in its outer third, pointing left
// when the name says LEFT. The outer thirds stay whole when the face is drawn as a nine-slice box.
void DrawArrowButton(cairo_t* cr, const CelArgs& args, uint32_t colour);

} // namespace Vask::Bundle
