#pragma once

namespace Vask
{

// A key frame at an integer tick. Eased: the motion is slow at this key on both sides.
// Interpolate: the value moves towards this key from the previous one; otherwise the previous
// value holds until this key's tick and then jumps.
struct Key
{
    int mTick = 0;
    bool mEased = false;
    bool mInterpolate = true;
};

// A key frame with its value.
template <typename T> struct TypedKey : Key
{
    T mValue{};
};

} // namespace Vask
