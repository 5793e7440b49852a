#pragma once

#include "framework/core/RefCount.h"
#include "framework/core/SmartPtr.h"
#include "game/records/LevelInfo.h"
#include "game/records/StoryData.h"

#include <vector>

namespace Vask
{

// One stage of the catalogue: five lists of story texts and its levels in file order.
class StageInfo : public RefCount
{
  public:
    static constexpr int NUM_TEXT_LISTS = 5;

    // The level at that position, or null when out of range.
    LevelInfo* GetLevelInfo(int level) const;
    int GetNumLevels() const { return static_cast<int>(mLevels.size()); }

    std::vector<StoryData> mTextLists[NUM_TEXT_LISTS];
    std::vector<SmartPtr<LevelInfo>> mLevels;
};

} // namespace Vask
