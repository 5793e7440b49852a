#pragma once

namespace Vask
{

// The opponent of one level of a challenge.
struct OpponentInfo
{
    int mCharacterId = -2; // master id; -2 none, 11 chosen at random
    int mDifficulty = 0;
};

} // namespace Vask
