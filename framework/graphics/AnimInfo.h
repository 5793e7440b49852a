#pragma once

#include <vector>

namespace Vask
{

// The animation of a celled image: which cel shows at a given time (in whatever unit the caller
// counts; the game counts update steps). Fill the type, delays and frame map, then Compute once.
class AnimInfo
{
  public:
    enum
    {
        AnimType_None = 0,
        AnimType_Once = 1,
        AnimType_PingPong = 2,
        AnimType_Loop = 3,
    };

    AnimInfo();

    void SetPerFrameDelay(int frame, int delay);
    void Compute(int numCels, int beginDelay = 0, int endDelay = 0);
    int GetPerFrameCel(int time) const;
    // Valid after Compute; time is not negative.
    int GetCel(int time) const;

    int mAnimType;
    int mFrameDelay;
    int mNumCels;
    std::vector<int> mPerFrameDelay;
    std::vector<int> mFrameMap;
    int mTotalAnimTime;
};

} // namespace Vask
