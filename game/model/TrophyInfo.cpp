/*
 * Looks up who plays a given level of a challenge; a list shorter than the challenge repeats its
 * last entry, so with two entries level index 5 gets the second.
 */
#include "game/model/TrophyInfo.h"

namespace Vask
{

int TrophyInfo::GetCharacterId(int levelIndex) const
{
    if (mCharacters.empty() || levelIndex < 0)
        return 0;
    return static_cast<size_t>(levelIndex) < mCharacters.size() ? mCharacters[static_cast<size_t>(levelIndex)]
                                                                : mCharacters.back();
}

const OpponentInfo* TrophyInfo::GetOpponentInfo(int levelIndex) const
{
    if (mOpponents.empty() || levelIndex < 0)
        return nullptr;
    // The pointer leads into mOpponents and is good only until that vector changes.
    return static_cast<size_t>(levelIndex) < mOpponents.size() ? &mOpponents[static_cast<size_t>(levelIndex)]
                                                               : &mOpponents.back();
}

} // namespace Vask
