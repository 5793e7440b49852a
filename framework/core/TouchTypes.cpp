/*
 * Converts between the two numberings by swapping 3 and 4, so applying it twice restores 1 to 4.
 */
#include "framework/core/TouchTypes.h"

namespace Vask
{

int InterfaceOrientationToUIOrientation(int orientation)
{
    switch (orientation)
    {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 4;
    case 4:
        return 3;
    default:
        return 0;
    }
}

} // namespace Vask
