#include "framework/core/Color.h"

namespace Vask
{

const Color Color::Black(0, 0, 0, 255);
const Color Color::White(255, 255, 255, 255);

int Color::ToInt() const
{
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

} // namespace Vask
