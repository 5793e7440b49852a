/*
 * Packs colours into integers, compares them component by component, and turns hue, saturation and
 * lightness into a packed colour with mostly integer arithmetic.
 */
#include "framework/core/Color.h"

namespace Vask
{

const Color Color::Black(0, 0, 0, 255);
const Color Color::White(255, 255, 255, 255);

int Color::ToInt() const
{
    // Components must lie in 0..255 here: a red of 256 would spill into the lowest alpha bit.
    unsigned int packed =
        (unsigned(mAlpha) << 24) | (unsigned(mRed) << 16) | (unsigned(mGreen) << 8) | unsigned(mBlue);
    return int(packed);
}

bool operator!=(const Color& a, const Color& b)
{
    return a.mRed != b.mRed || a.mGreen != b.mGreen || a.mBlue != b.mBlue || a.mAlpha != b.mAlpha;
}

bool operator==(const Color& a, const Color& b)
{
    return !(a != b);
}

int HSLToRGB(int hue, int saturation, int lightness)
{
    const int h = hue, s = saturation, l = lightness;
    // m2 is the largest component and m1 the smallest, and they average to the lightness:
    // saturation 255 with lightness 128 gives 255 and 1.
    int m2 = l < 128 ? (s + 255) * l / 255 : l + s - (l * s / 255);
    int m1 = 2 * l - m2;
    // The hue circle has six sectors, and t is the place within one. Hue 100 gives sector 2 and t
    // = (100 - 85) * 6 = 90. Rounding lets t pass 255, as hue 85 gives sector 1 and t = (85 - 42)
    // * 6 = 258, hence the clamps on up and down.
    int sector = h * 6 / 256;
    int t = (h - sector * 256 / 6) * 6;
    int up = int(m1 + (m2 - m1) * t / 255.0);
    if (up > 255)
        up = 255;
    int down = int(m2 - (m2 - m1) * t / 255.0);
    if (down < 0)
        down = 0;

    int red, green, blue;
    switch (sector)
    {
    case 1:
        red = down;
        green = m2;
        blue = m1;
        break;
    case 2:
        red = m1;
        green = m2;
        blue = up;
        break;
    case 3:
        red = m1;
        green = down;
        blue = m2;
        break;
    case 4:
        red = up;
        green = m1;
        blue = m2;
        break;
    case 5:
        red = m2;
        green = m1;
        blue = down;
        break;
    // Sector 0, hues 0 to 42: red is at its peak while green rises.
    default:
        red = m2;
        green = up;
        blue = m1;
        break;
    }
    return int(0xFF000000u | unsigned(red) << 16 | unsigned(green) << 8 | unsigned(blue));
}

} // namespace Vask
