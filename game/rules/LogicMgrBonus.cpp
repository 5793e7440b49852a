// The end of a level: the balls left cashed in during the fever tally, the level booked into the
// play statistics and the analytics bridge, and the end rewards with their prompt and fanfare.

#include "framework/core/PathUtil.h"
#include "framework/core/VaskCommon.h"
#include "framework/core/VaskString.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/PlayField.h"
#include "game/model/GameMode.h"
#include "game/model/TrophyInfo.h"
#include "game/rules/FloatingText.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <string>

namespace Vask
{

namespace
{

constexpr int kBallBonus = 10000;
constexpr int kDuelBallBonus = 5000;
constexpr int kBallBonusTextDuration = 100;
constexpr int kBallBonusPause = 10;    // the tally waits this long after each ball
constexpr float kBallBonusTextGap = 6; // between the field's left edge and the bonus text

constexpr int kRewardDelay = 130;   // the level's reward shows this many steps after the end
constexpr int kApplauseDelay = 160; // and its applause this many
constexpr float kRewardX = 325;     // the badge and the first ribbon
constexpr float kBadgeY = 275;
constexpr float kRibbonY = 320;
constexpr float kHandedOutX = 465; // a ribbon handed out by another one
constexpr float kHandedOutY = 280;
constexpr int kTapPromptFont = 8;
constexpr int kTapPromptDelay = 300;

} // namespace

bool LogicMgr::UpdateBallBonus(bool checkOnly)
{
    const BallTube tube = mListener.Tube();
    const int balls = tube.mBalls;
    if (balls < 1)
        return false;
    const TrophyInfo* trophy = CurTrophy();
    if (trophy != nullptr && trophy->mLevels.size() >= 2 && trophy->mBalls != 0)
        return false;
    FloatingText* scoreText = mShotScoreTextId != 0 ? mTexts.GetTextById(mShotScoreTextId) : nullptr;
    if (scoreText == nullptr)
        return false;
    if (checkOnly)
        return true;

    const int bonus = mTwoPlayer ? kDuelBallBonus : kBallBonus;
    const int x =
        static_cast<int>(static_cast<float>(tube.mBallX - mContext.mFieldRect.mX) +
                         tube.mBallHalfWidth * 600.0f / static_cast<float>(mContext.mDisplayHeight));
    const int y = tube.mTopBallY - mContext.mFieldRect.mY;
    if (y >= 0)
    {
        FloatingText* text = AddStandardText("+" + VaskCommon::WStringToUTF8String(CommaSeparate(bonus)),
                                             static_cast<float>(x), static_cast<float>(y), -1);
        // Centred on the ball tube the text, wider than the tube, would run off the screen's
        // left edge across the tube: it rises beside the tube instead, over the field's edge.
        const float halfWidth = static_cast<float>(text->mDisplayWidth) / 2.0f * 600.0f /
                                static_cast<float>(mContext.mDisplayHeight);
        text->mX = std::max(text->mX, halfWidth + kBallBonusTextGap);
        text->mDuration = kBallBonusTextDuration;
        text->mFadeOutFrames = 10;
        text->mVelX = 0;
        text->mVelY = -1.0f;
    }

    Raise(RulesEvents::TubeBallCashed{balls - 1});
    mShotScore += bonus;
    mFeverTallyShown = mShotScore;
    scoreText->SetText(VaskCommon::WStringToUTF8String(CommaSeparate(mShotScore)));
    mFeverTallyPause = kBallBonusPause;
    Raise(SoundCue{.mId = SOUND_SCORECOUNTER,
                   .mPitch = static_cast<float>(mNumBalls[mCurPlayer] - (balls - 1)),
                   .mRepeatGap = 1});
    return true;
}

void LogicMgr::RecordStats()
{
    RecordStats(mListener.Cheated());
}

void LogicMgr::RecordStats(bool cheated)
{
    const GameMode mode = mContext.mGameMode;
    if (mReplay || (!IsAdventureMode(mode) && mode != GAMEMODE_QUICKPLAY))
        return;
    if (!mListener.BooksLevelStats(cheated) || GetFileName(mContext.mLevelName, true).empty())
        return;

    const bool won = ClearedLevel(false);
    const int power = mPowerupType[0];
    const int scoreK = mScore[0] / 1000;
    if (won)
    {
        ++mLevelStats.mNumWins;
        mLevelStats.mWinScoreK += scoreK;
        mLevelStats.mBestScore = mScore[0];
        mLevelStats.mBestCharacter = power;
    }
    else
    {
        ++mLevelStats.mNumLosses;
        mLevelStats.mLossScoreK += scoreK;
        std::fill(std::begin(mLevelStats.mBallsLeft), std::end(mLevelStats.mBallsLeft), 0);
        mLevelStats.mGoalPegsLeft = GetGoalPegsLeft();
    }

    Raise(RulesEvents::LevelStatsBooked{&mLevelStats, cheated, won, power});
}

void LogicMgr::AddEndReward(EEndRewardType kind, bool fromRibbon)
{
    EndRewardCue reward{.mX = kRewardX, .mY = kRibbonY, .mDelay = kRewardDelay};
    switch (kind)
    {
    case END_REWARD_BADGE:
        reward.mBadge = true;
        reward.mY = kBadgeY;
        break;
    case END_REWARD_ACED:
        reward.mRewards = 1;
        break;
    case END_REWARD_CLEARED:
        if (fromRibbon)
            reward = {.mX = kHandedOutX, .mY = kHandedOutY};
        break;
    case END_REWARD_ACED_AND_CLEARED:
        reward.mRewards = 2;
        break;
    }
    Raise(reward);
    mTapToContinue = true;

    if (!mReplay)
    {
        const float y = 440.0f + 14400.0f / static_cast<float>(mContext.mDisplayHeight);
        FloatingText* text = AddStandardText("Tap to Continue", kRewardX, y, kTapPromptFont);
        text->mLayer = 2;
        text->mFadeInFrames = 30;
        text->mFrame = -kTapPromptDelay;
        text->mDuration = 0;
        text->mVelX = 0;
        text->mVelY = 0;
        mTurnTextId = text->mId;
        if (fromRibbon)
        {
            Raise(SoundCue{.mId = SOUND_TING, .mRepeatGap = -20});
            Raise(SoundCue{.mId = SOUND_APPLAUSE, .mRepeatGap = 1});
        }
        else
        {
            Raise(SoundCue{.mId = SOUND_TING, .mDelay = kRewardDelay, .mRepeatGap = 1});
            Raise(SoundCue{.mId = SOUND_APPLAUSE, .mDelay = kApplauseDelay, .mRepeatGap = 1});
        }
    }
}

} // namespace Vask
