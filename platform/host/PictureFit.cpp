#include "platform/host/PictureFit.h"

#include <cmath>

namespace Vask
{

PictureFit PictureFit::In(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight)
{
    PictureFit fit{0, 0, areaWidth, areaHeight};
    if (areaWidth <= 0 || areaHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return fit;
    // Compared in integers: the area is wider than the picture when w * ph > h * pw.
    const long long wide = static_cast<long long>(areaWidth) * pictureHeight;
    const long long tall = static_cast<long long>(areaHeight) * pictureWidth;
    if (wide > tall)
    {
        fit.width = static_cast<int>(std::lround(static_cast<double>(tall) / pictureHeight));
        fit.x = (areaWidth - fit.width) / 2;
    }
    else if (tall > wide)
    {
        fit.height = static_cast<int>(std::lround(static_cast<double>(wide) / pictureWidth));
        fit.y = (areaHeight - fit.height) / 2;
    }
    return fit;
}

} // namespace Vask
