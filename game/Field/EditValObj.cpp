/*
 * Carries one value between a caller and an object's fields, with numbers held to the range of the
 * field's type. EditGetSetVal parks the value's address, the direction and the keep flag in the
 * object, then calls the virtual hook. The hook picks a field by key and hands it to a sync
 * helper, which copies in the parked direction. Outside that call the address is null, and the
 * helpers leave the field alone.
 */
#include "game/Field/EditValObj.h"

#include "game/Field/EditVal.h"

#include <climits>
#include <cmath>

namespace Vask
{

namespace
{

// Truncates toward zero; beyond the range gives the nearest end, not a number gives 0.
int ToInt(double num)
{
    if (std::isnan(num))
        return 0;
    if (num >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (num <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(num);
}

// Caps at 32 bits even where unsigned long is wider: -5 gives 0 and 5e9 gives 4294967295.
unsigned long ToUnsigned32(double num)
{
    if (std::isnan(num) || num <= 0)
        return 0;
    if (num >= 4294967295.0)
        return 4294967295ul;
    return static_cast<unsigned long>(num);
}

} // namespace

// A hook must not start another exchange on the same object, because the inner call leaves
// mEditVal null for the rest of the outer one.
bool EditValObj::EditGetSetVal(const std::string& key, EditVal& value, bool set, bool keep)
{
    mEditSet = set;
    mEditVal = &value;
    mEditKeep = keep;
    bool answered = EditGetSetValHook(key, set);
    mEditVal = nullptr;
    return answered;
}

bool EditValObj::EditGetSetValHook(const std::string&, bool)
{
    return false;
}

bool EditValObj::EditGetSetValDelegate(EditValObj* target, const std::string& key)
{
    if (target == nullptr || mEditVal == nullptr)
        return false;
    return target->EditGetSetVal(key, *mEditVal, mEditSet, mEditKeep);
}

// A key shorter than the prefix does not match, and an empty prefix matches every key.
bool EditValObj::EditKeyPrefix(const std::string& key, const std::string& prefix)
{
    return key.compare(0, prefix.size(), prefix) == 0;
}

double EditValObj::GetEditValNum() const
{
    return mEditVal ? mEditVal->ToNum() : 0.0;
}

bool EditValObj::SetEditValNum(double num)
{
    if (!mEditVal)
        return false;
    *mEditVal = EditVal(num);
    return true;
}

bool EditValObj::EditValSyncNum(int& field)
{
    if (!mEditVal)
        return true;
    if (mEditSet)
        field = ToInt(mEditVal->ToNum());
    else
        *mEditVal = EditVal(static_cast<double>(field));
    return true;
}

bool EditValObj::EditValSyncNum(int& field, int low, int high)
{
    EditValSyncNum(field);
    // Both ends are allowed values. Only a set is clamped: a get reports the field as it stands,
    // even out of range.
    if (mEditVal && mEditSet)
    {
        if (field < low)
            field = low;
        else if (field >= high)
            field = high;
    }
    return true;
}

bool EditValObj::EditValSyncNum(unsigned long& field)
{
    if (!mEditVal)
        return true;
    if (mEditSet)
        field = ToUnsigned32(mEditVal->ToNum());
    else
        *mEditVal = EditVal(static_cast<double>(field));
    return true;
}

bool EditValObj::EditValSyncNum(float& field)
{
    if (!mEditVal)
        return true;
    if (mEditSet)
        field = static_cast<float>(mEditVal->ToNum());
    else
        *mEditVal = EditVal(static_cast<double>(field));
    return true;
}

bool EditValObj::EditValSyncNum(float& field, float low, float high)
{
    EditValSyncNum(field);
    if (mEditVal && mEditSet)
    {
        if (field < low)
            field = low;
        else if (field > high)
            field = high;
    }
    return true;
}

bool EditValObj::EditValSyncBool(bool& field)
{
    if (!mEditVal)
        return true;
    if (mEditSet)
        field = mEditVal->ToNum() != 0.0;
    else
        *mEditVal = EditVal(field ? 1.0 : 0.0);
    return true;
}

bool EditValObj::EditValSyncString(std::string& field)
{
    if (!mEditVal)
        return true;
    if (mEditSet)
        field = mEditVal->ToString();
    else
        *mEditVal = EditVal(field);
    return true;
}

// A set of 180 stores about 3.14159, and a get turns that back into about 180.
bool EditValObj::EditValSyncDegrees(float& radians)
{
    if (!mEditVal)
        return true;
    if (mEditSet)
        radians = DegToRad(static_cast<float>(GetEditValNum()));
    else
        SetEditValNum(RadToDeg(radians));
    return true;
}

} // namespace Vask
