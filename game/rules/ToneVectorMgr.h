#pragma once

#include "game/rules/Tone.h"

#include <vector>

namespace Vask
{

// A tone list being played: the tones and the next one's index.
struct ToneVectorMgr
{
    std::vector<Tone> mTones;
    int mIndex = 0;
};

} // namespace Vask
