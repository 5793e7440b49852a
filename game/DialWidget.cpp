/*
 * Puts the dial at rest, ending a drag and its motion.
 */
#include "game/DialWidget.h"

namespace Vask
{

void DialWidget::Reset()
{
    mLastY = 0;
    mVelocity = 0;
    mWheelCel = 0;
    mDragging = false;
}

} // namespace Vask
