#pragma once

namespace Vask
{

// Where a picture of the given aspect goes in a larger or differently shaped area: as large as
// fits, centred, with bands on the two sides it does not fill.
struct PictureFit
{
    int x = 0;
    int y = 0; // from the top
    int width = 0;
    int height = 0;

    // The place of a pictureWidth x pictureHeight picture in an areaWidth x areaHeight area.
    static PictureFit In(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight);
};

} // namespace Vask
