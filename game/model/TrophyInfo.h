#pragma once

#include "framework/core/RefCount.h"
#include "game/model/OpponentInfo.h"
#include "game/model/PowerupType.h"
#include "game/model/StyleShot.h"

#include <string>
#include <vector>

namespace Vask
{

// One challenge of the challenge catalogue: its levels, masters, rule changes and goals.
class TrophyInfo : public RefCount
{
  public:
    // The player's master for that level of the challenge: 0 with no masters or a negative
    // index, the last entry past the end.
    int GetCharacterId(int levelIndex) const;
    // The opponent for that level: null with no opponents or a negative index, the last entry
    // past the end.
    const OpponentInfo* GetOpponentInfo(int levelIndex) const;

    int mId = 0;
    std::wstring mName;
    std::wstring mDesc;
    std::wstring mSmallDesc;
    std::wstring mInGameDesc;
    std::string mThumbnailOverride;
    std::string mBackgroundOverride;
    bool mJustWon = false;
    int mBalls = 0;
    int mNumOrange = 0;
    int mLives = 0;
    int mScoreReq = 0;
    int mScoreCeil = 0;
    bool mScoreReset = true;
    bool mClearLevel = false;
    int mStyleScoreReq = 0;
    int mUniqueStyleShotsReq = -1;
    int mLevelPack = 0;
    bool mNoFreeballs = false;
    bool mNoGreens = false;
    bool mNoForceWin = false;
    bool mNoEndOnWin = false;
    bool mFreeballCovered = false;
    int mScorePenaltyForNoOrange = 0;
    int mStyleShots[NUM_STYLESHOTS] = {};
    int mPowerups[NUM_POWERUP_TYPES] = {};
    int mMagicHats = 0;
    float mGravityMod = 1.0f;
    float mProjSpeedMod = 1.0f;
    int mTripleScores = 0;
    std::vector<std::string> mLevels; // level names, "rand..." or "pick"
    std::vector<OpponentInfo> mOpponents;
    std::vector<int> mCharacters;
};

} // namespace Vask
