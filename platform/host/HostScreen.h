#pragma once

namespace Vask
{

// The device the host stands in for: its screen in physical pixels as the portrait frame has it
// (short side across, long side down) and the interface orientation it starts in. The host sets
// these from its command line before the application object exists; the application reads them
// as it would the platform's display queries. Defaults: 640 x 960 pixels, orientation 3.
class HostScreen
{
  public:
    // False (nothing changed) unless 0 < shortSide <= longSide.
    static bool SetPixelSize(int shortSide, int longSide);
    static int ShortSide();
    static int LongSide();

    // False (nothing changed) for anything but 3 or 4: the host shows only the landscape ones.
    static bool SetStartupOrientation(int orientation);
    static int StartupOrientation();
};

} // namespace Vask
