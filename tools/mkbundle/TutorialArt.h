#pragma once

#include "tools/mkbundle/ImageArt.h"

#include <cairo.h>

namespace Vask::Bundle
{

// The pictures of the first levels' story dialog: a corner of the board with the player's hand
// making the gesture the page teaches, chosen by name:
//   IMAGE_DLG_INSTRUCTIONS_WHEEL  a finger rolling the aiming wheel, the aim swinging, FIRE tapped
//   IMAGE_DLG_INSTRUCTIONS_ZOOM   a finger tapping twice, the spot shown enlarged in a lens
//   IMAGE_DLG_INSTRUCTIONS        a finger on the field, the launcher aiming at it
//   IMAGE_DLG_INSTRUCTIONS2       the ball dropping into the moving bucket for a free ball
//   IMAGE_DLG_INSTRUCTIONS3       a finger tapping FIRE, the ball leaving the launcher
//   IMAGE_DLG_INSTRUCTIONS4       the ball clearing the orange pegs
void DrawTutorialPicture(cairo_t* cr, const CelArgs& args);

} // namespace Vask::Bundle
