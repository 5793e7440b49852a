#pragma once

namespace Vask
{

// Sizes shared by the level picker and its grid, from the layout constants of the screen.
extern int RANDOM_BUTTON_HEIGHT; // height of the random band
extern int THUMB_STAGE_WIDTH;    // width of one pack column
extern int ROW_HEIGHT;           // height of one stage band

// Computes the three sizes from the current (scaled) layout constants.
void AssignLevelScreenGeometry();

} // namespace Vask
