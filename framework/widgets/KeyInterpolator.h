#pragma once

#include "framework/widgets/Interpolator.h"

#include <iterator>
#include <map>

namespace Vask
{

// Key frames sorted by tick giving the eased value at any time between them. Evaluation is
// incremental: the current key moves only as far as the new time needs, and the ease is set up
// again only when the pair of keys changes.
template <typename T> class KeyInterpolator : public Interpolator
{
  public:
    using KeyMap = std::map<int, TypedKey<T>>;

    KeyInterpolator() : mCurrentKey(mKeys.end()) {}
    KeyInterpolator(const KeyInterpolator&) = delete;
    KeyInterpolator& operator=(const KeyInterpolator&) = delete;

    // Inserts a key or replaces the one at that tick; it becomes the current key.
    void SetKey(int tick, const T& value, bool eased, bool interpolate)
    {
        TypedKey<T>& key = mKeys[tick];
        key.mTick = tick;
        key.mValue = value;
        key.mEased = eased;
        key.mInterpolate = interpolate;
        mCurrentKey = mKeys.find(tick);
        mEaseValid = false;
    }

    // The greatest key tick, 0 without keys.
    int LastTick() const { return mKeys.empty() ? 0 : mKeys.rbegin()->first; }

    // The value at time; a default value without keys.
    T operator()(float time)
    {
        if (mKeys.empty())
            return T{};
        if (mCurrentKey == mKeys.end())
            mCurrentKey = mKeys.begin();
        bool setup = !mEaseValid;
        for (auto next = std::next(mCurrentKey); next != mKeys.end() && float(next->first) <= time;
             next = std::next(mCurrentKey))
        {
            mCurrentKey = next;
            setup = true;
        }
        while (mCurrentKey != mKeys.begin() && time < float(mCurrentKey->first))
        {
            --mCurrentKey;
            setup = true;
        }
        const auto next = std::next(mCurrentKey);
        if (next == mKeys.end() || time < float(mCurrentKey->first))
            return mCurrentKey->second.mValue;
        if (setup)
            SetupEaseFunc(mCurrentKey->second, next->second);
        if (!next->second.mInterpolate)
            return mCurrentKey->second.mValue;
        const float span = float(next->first - mCurrentKey->first);
        const float f = mEase((time - float(mCurrentKey->first)) / span);
        return tlerp(f, mCurrentKey->second.mValue, next->second.mValue);
    }

    KeyMap mKeys;
    typename KeyMap::iterator mCurrentKey;
};

} // namespace Vask
