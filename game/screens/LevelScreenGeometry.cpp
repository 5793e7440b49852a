/*
 * Holds the picker grid's sizes, zero until AssignLevelScreenGeometry runs, which
 * LevelThumbnailsWidget's constructor sees to.
 */
#include "game/screens/LevelScreenGeometry.h"

#include "game/Field/LayoutConstants.h"

namespace Vask
{

int RANDOM_BUTTON_HEIGHT = 0;
int THUMB_STAGE_WIDTH = 0;
int ROW_HEIGHT = 0;

void AssignLevelScreenGeometry()
{
    // Stage cells start one pixel below their band's top, so the 2 leaves one pixel above and
    // below.
    RANDOM_BUTTON_HEIGHT = LEVEL_SCREEN_STAGE_THUMB_H + 2;
    THUMB_STAGE_WIDTH =
        (LEVEL_SCREEN_STAGE_THUMB_W + LEVEL_SCREEN_STAGE_THUMB_GAP) * 5 + LEVEL_SCREEN_STAGE_THUMB_INSET;
    ROW_HEIGHT = RANDOM_BUTTON_HEIGHT;
}

} // namespace Vask
