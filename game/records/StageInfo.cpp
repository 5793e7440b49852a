/*
 * Hands out a stage's level by position as a plain, unowned pointer.
 */
#include "game/records/StageInfo.h"

namespace Vask
{

LevelInfo* StageInfo::GetLevelInfo(int level) const
{
    if (level < 0 || level >= GetNumLevels())
        return nullptr;
    return mLevels[static_cast<size_t>(level)].get();
}

} // namespace Vask
