/*
 * Gives the tone lists, gains and counters their starting state, at construction and on later
 * resets.
 */
#include "game/rules/ToneStore.h"

namespace Vask
{

void ToneStore::Reset()
{
    mScale = 3.0f;
    mCount = 0;
    for (int i = 0; i < kListCount; ++i)
    {
        mToneLists[i].clear();
        mListGains[i] = 1.0f;
        mCounters[i] = 0;
    }
}

} // namespace Vask
