#pragma once

#include "framework/core/RefCount.h"

#include <string>

namespace Vask
{

// One level of the stage catalogue.
class LevelInfo : public RefCount
{
  public:
    int mLastUseTime = -1000; // use stamp of the random choice
    int mLevelNum = 0;        // position within its stage
    int mStageNum = 0;
    int mAceScore = 300000;    // a won level scoring above this counts as aced
    std::string mName;         // level file "levels/" + name + ".dat"
    std::wstring mDisplayName; // shown to the player
    std::wstring mDialogText;  // dialog shown when the level starts; empty for none
    std::wstring mDialogTitle; // its heading; empty keeps the dialog's own
    bool mExcludeFromRand = false;
};

} // namespace Vask
