/*
 * Turns a time into a cel index. Compute settles the frame count, the delays and the total time
 * from the public fields, and GetCel then reduces a time to a frame and passes it through the
 * frame map if there is one.
 */
#include "framework/graphics/AnimInfo.h"

#include <cstddef>

namespace Vask
{

AnimInfo::AnimInfo() : mAnimType(AnimType_None), mFrameDelay(1), mNumCels(1), mTotalAnimTime(0) {}

void AnimInfo::SetPerFrameDelay(int frame, int delay)
{
    if (frame < 0)
        return;
    // Skipped frames get 0, which Compute later replaces with mFrameDelay.
    if (int(mPerFrameDelay.size()) <= frame)
        mPerFrameDelay.resize(std::size_t(frame) + 1, 0);
    mPerFrameDelay[std::size_t(frame)] = delay;
}

void AnimInfo::Compute(int numCels, int beginDelay, int endDelay)
{
    mNumCels = numCels < 1 ? 1 : numCels;
    if (mFrameDelay < 1)
        mFrameDelay = 1;
    // Four cels give the map 0 1 2 3 2 1: the end cels are not repeated, so the cycle has 6 frames
    // and mNumCels becomes 6 below.
    if (mAnimType == AnimType_PingPong && mNumCels > 1)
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
        SetPerFrameDelay(0, beginDelay);
    if (endDelay > 0)
        SetPerFrameDelay(mNumCels - 1, endDelay);
    if (!mPerFrameDelay.empty())
    {
        mPerFrameDelay.resize(std::size_t(mNumCels), 0);
        mTotalAnimTime = 0;
        for (int& delay : mPerFrameDelay)
        {
            if (delay < 1)
                delay = mFrameDelay;
            mTotalAnimTime += delay;
        }
    }
    else
    {
        mTotalAnimTime = mNumCels * mFrameDelay;
    }
    if (!mFrameMap.empty())
        mFrameMap.resize(std::size_t(mNumCels), 0);
}

int AnimInfo::GetPerFrameCel(int time) const
{
    // With delays 5 and 3, times 0 to 4 give frame 0 and 5 to 7 give frame 1; later times stay on
    // the last frame.
    for (int frame = 0; frame < int(mPerFrameDelay.size()); ++frame)
    {
        time -= mPerFrameDelay[std::size_t(frame)];
        if (time < 0)
            return frame;
    }
    return mNumCels - 1;
}

int AnimInfo::GetCel(int time) const
{
    if (mAnimType == AnimType_Once && time >= mTotalAnimTime)
        return !mFrameMap.empty() ? mFrameMap.back() : mNumCels - 1;
    // Before Compute the total is 0: show the first frame rather than divide by zero.
    const int t = mTotalAnimTime > 0 ? time % mTotalAnimTime : 0;
    int frame = !mPerFrameDelay.empty() ? GetPerFrameCel(t) : (t / mFrameDelay) % mNumCels;
    if (!mFrameMap.empty())
        return mFrameMap[std::size_t(frame)];
    return frame;
}

} // namespace Vask
