#pragma once

#include "framework/widgets/EaseFunction.h"
#include "framework/widgets/Key.h"

namespace Vask
{

// The base of key-frame interpolators: the ease of the current pair of keys.
class Interpolator
{
  public:
    // An eased key has speed 0 on its side of the pair.
    void SetupEaseFunc(const Key& from, const Key& to)
    {
        mEase.setup(from.mEased ? 0.0f : 1.0f, to.mEased ? 0.0f : 1.0f, 0.5f, 0.5f);
        mEaseValid = true;
    }

    EaseFunction mEase;
    bool mEaseValid = false;
};

// a + t (b - a).
template <typename T> T tlerp(float t, const T& a, const T& b)
{
    return a + t * (b - a);
}

} // namespace Vask
