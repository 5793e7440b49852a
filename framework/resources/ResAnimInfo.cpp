/*
 * Turns raw animation settings into a complete set of per-step delays and their sum, after
 * clamping the cel count and frame delay to at least 1.
 */
#include "framework/resources/ResAnimInfo.h"

#include <algorithm>

namespace Vask
{

void ResAnimInfo::Compute(int numCels, int beginDelay, int endDelay)
{
    mNumCels = std::max(numCels, 1);
    mFrameDelay = std::max(mFrameDelay, 1);
    // Ping-pong leaves out both ends on the way back: 4 cels give 0 1 2 3 2 1, and mNumCels
    // becomes 6 steps.
    if (mAnimType == 2 && mNumCels > 1)
    {
        mFrameMap.clear();
        for (int i = 0; i < mNumCels; ++i)
            mFrameMap.push_back(i);
        for (int i = mNumCels - 2; i >= 1; --i)
            mFrameMap.push_back(i);
    }
    if (!mFrameMap.empty())
        mNumCels = int(mFrameMap.size());
    if (beginDelay > 0)
    {
        if (mPerFrameDelay.empty())
            mPerFrameDelay.resize(1, 0);
        mPerFrameDelay[0] = beginDelay;
    }
    if (endDelay > 0)
    {
        if (int(mPerFrameDelay.size()) < mNumCels)
            mPerFrameDelay.resize(size_t(mNumCels), 0);
        mPerFrameDelay[size_t(mNumCels - 1)] = endDelay;
    }
    if (mPerFrameDelay.empty())
    {
        mTotalAnimTime = mNumCels * mFrameDelay;
        return;
    }
    // Zeros mean the common delay: 3 steps at 5 with a begin delay of 10 total 10 + 5 + 5 = 20.
    mPerFrameDelay.resize(size_t(mNumCels), 0);
    mTotalAnimTime = 0;
    for (int& delay : mPerFrameDelay)
    {
        if (delay < 1)
            delay = mFrameDelay;
        mTotalAnimTime += delay;
    }
}

} // namespace Vask
