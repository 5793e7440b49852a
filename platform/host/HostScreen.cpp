/*
 * Keeps the screen size and starting orientation in process-wide atomics, which can be read from
 * any thread; the setters check their input before storing anything.
 */
#include "platform/host/HostScreen.h"

#include <atomic>

namespace Vask
{

namespace
{

std::atomic<int> gShortSide{640};
std::atomic<int> gLongSide{960};
std::atomic<int> gStartupOrientation{3};

} // namespace

bool HostScreen::SetPixelSize(int shortSide, int longSide)
{
    // Equal sides pass: 640 x 640 is accepted, 960 x 640 is not.
    if (shortSide <= 0 || longSide < shortSide)
        return false;
    gShortSide = shortSide;
    gLongSide = longSide;
    return true;
}

int HostScreen::ShortSide()
{
    return gShortSide;
}

int HostScreen::LongSide()
{
    return gLongSide;
}

bool HostScreen::SetStartupOrientation(int orientation)
{
    if (orientation != 3 && orientation != 4)
        return false;
    gStartupOrientation = orientation;
    return true;
}

int HostScreen::StartupOrientation()
{
    return gStartupOrientation;
}

} // namespace Vask
