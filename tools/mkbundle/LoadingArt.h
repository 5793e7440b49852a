#pragma once

#include "tools/mkbundle/ImageArt.h"

#include <cairo.h>

#include <string>

namespace Vask::Bundle
{

// The loading screen's own looks: the night foreground (IMAGE_LOAD_DUSKLEN_FRONT_TOP on top of
// IMAGE_LOAD_DUSKLEN_FRONT, and their wide forms) as one frame around the whole screen whose
// middle stays clear for the moon, the logo, the bar and its lights; the night title; the bar's
// frame, its lights and the night bar in its track; and the start button, whose face hangs
// below the row of lights it is placed over. Answers false for any other name.
// Drawn in base units with the cel's top-left at the origin, like DrawCel.
bool DrawLoadingCel(cairo_t* cr, const ArtStyle& style, const CelArgs& args);

// A button's word in the menu buttons' gold over a brown outline, centred in the box (x, y, w, h)
// and shrunk to fit it.
void DrawButtonWord(cairo_t* cr, const std::string& word, const LabelFonts* fonts, double x, double y,
                    double w, double h);

} // namespace Vask::Bundle
