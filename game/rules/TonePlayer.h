#pragma once

#include "game/rules/ToneVectorMgr.h"

#include <list>

namespace Vask
{

// The player of rir-hit tone lists kept beside the tone store; nothing plays it.
struct TonePlayer
{
    std::list<ToneVectorMgr> mToneManagers;
    int mIndices[4] = {-1, -1, -1, -1};
    int mValues[2] = {0, 0};
};

} // namespace Vask
