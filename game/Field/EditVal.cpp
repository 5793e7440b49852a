/*
 * Fills the missing form lazily into mutable fields; "%g" keeps six significant digits, so 1234567
 * gives the text "1.23457e+06" while mNum stays as it was.
 */
#include "game/Field/EditVal.h"

#include "framework/core/VaskString.h"

#include <cstdio>

namespace Vask
{

double EditVal::ToNum() const
{
    if (!mHasNum)
    {
        double parsed = 0;
        if (std::sscanf(mText.c_str(), "%lf", &parsed) != 1)
            parsed = 0;
        mNum = parsed;
        mHasNum = true;
    }
    return mNum;
}

const std::string& EditVal::ToString() const
{
    if (!mHasText)
    {
        mText = StrFormat("%g", mNum);
        mHasText = true;
    }
    return mText;
}

} // namespace Vask
