// The helper shots: the zen shot, where the master divines the best shot near the player's aim
// and judges the improvement, and the stealth helper, which quietly corrects the aim of players
// who struggle. Both run the computer opponent's search in one of its helper modes.

#include "framework/core/VaskString.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/Gun.h"
#include "game/Field/PlayField.h"
#include "game/model/GameMode.h"
#include "game/rules/AIBall.h"
#include "game/rules/AIMgr.h"
#include "game/rules/FloatingText.h"
#include "game/rules/LogicAIRules.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace Vask
{

namespace
{

constexpr int kZenFont = 8;              // FONT_OVERLOAD16OUTLINE
constexpr float kZenTextOffsetY = 110;   // the texts stand this far below the launcher's pivot
constexpr int kDiviningDuration = 120;   // the "Divining" text's life
constexpr int kSearchStep = 130;         // the state step at which the search starts
constexpr int kFireAfterResult = 30;     // the zen ball leaves this long after the result
constexpr float kSparkRingDistance = 24; // the spark ring stands this far ahead of the ball
constexpr int kMaxZenPercent = 500;      // from this improvement on the text is the maximum
constexpr int kHelperSkill = 10;         // the helpers search without chance
constexpr int kStealthBudget = 600;      // simulated steps the stealth search may take per fire delay

} // namespace

std::string LogicMgr::ZenResultText(const AIBall* ref, const AIBall* best, bool clearAllPegs)
{
    bool improved = false;
    if (ref == nullptr)
        improved = true;
    else if (best == nullptr || ref->mOrangeLeft == 0)
        improved = false;
    else
        improved = best->mRating > ref->mRating || (best->mOrangeLeft == 0 && !clearAllPegs);
    if (!improved)
        return "No Improvement!";
    if (ref != nullptr && best != nullptr && ref->mShotScore > 0 && ref->mShotScore < best->mShotScore)
    {
        int percent = best->mShotScore * 100 / ref->mShotScore - 100;
        if (percent % 10 != 0)
            percent = percent - percent % 10 + 10;
        if (percent < kMaxZenPercent)
            return StrFormat("%d%% More Zen!", percent);
        return "MAXIMUM ZEN ACHIEVED!!";
    }
    return "Zen Achieved!";
}

void LogicMgr::UpdateZenShot()
{
    Gun* gun = GetGun();
    const float px = gun->mCenterX, py = gun->mCenterY + kZenTextOffsetY;
    if (mStateFrame == 1)
    {
        Raise(SoundCue{.mId = SOUND_GONG, .mPitch = 5.0f, .mRepeatGap = 5});
        FloatingText* text = AddStandardText("Divining Best Shot...", px, py, kZenFont);
        text->mFadeInFrames = 10;
        text->mFadeOutFrames = 10;
        text->mDuration = kDiviningDuration;
        text->mLayer = 3;
    }
    else if (mStateFrame == kSearchStep || mZenShotFlag)
    {
        std::string result = "Zen Achieved!";
        if (!mReplay)
        {
            mZenShotFlag = true;
            DoHelperShot(false);
            if (mZenShotFlag)
                return;
            mZenShotStep = mStateFrame;
            const AIMgr& ai = *mAIMgr;
            result = ZenResultText(ai.GetCenterBall(), ai.GetBestBall(), mClearAllPegs);
        }
        FloatingText* text = AddStandardText(result, px, py, kZenFont);
        text->mFadeInFrames = 10;
        text->mFadeOutFrames = 10;
        text->mLayer = 3;
        Raise(SoundCue{.mId = SOUND_GONG, .mRepeatGap = 1});
        gun->SetAngle(mTargetGunAngle, true);
        gun->UpdateBouncyGuide();
        if (const Ball* loaded = gun->mBall.get())
        {
            const double ahead = static_cast<double>(mTargetGunAngle) + M_PI / 2;
            Raise(RulesEvents::ZenSparkRing{
                loaded->mX + kSparkRingDistance * static_cast<float>(std::sin(ahead)),
                loaded->mY + kSparkRingDistance * static_cast<float>(std::cos(ahead))});
        }
    }
    else if (mZenShotStep > 0 && mStateFrame >= mZenShotStep + kFireAfterResult)
    {
        Raise(RulesEvents::YinYangEye{false, true});
        mZenShotStep = -1;
        SmartPtr<Ball> ball = gun->Fire(true);
        if (ball.get() == nullptr)
            return;
        Raise(SoundCue{.mId = SOUND_CANNONSHOT, .mRepeatGap = 1});
        Raise(RulesEvents::BallLaunched{ball->mX, ball->mY, gun->mAngle});
        mField.AddObj(ball.get());
        mFirePending = false;
        mFireRequested = false;
        BeginShot(true);
    }
}

bool LogicMgr::DoHelperShot(bool stealth)
{
    if (stealth && GetGun()->mDoBouncyGuide)
        return false;
    mTargetGunAngle = mGunAngle;
    AIMgr& ai = *mAIMgr;
    if (stealth || (mZenShotFlag && !ai.IsThinking()))
    {
        AIMgr::mSkillLevel = kHelperSkill;
        ai.mAimFrames = 0;
        const int delay = std::max(1, mFireDelay);
        ai.mFramesPerUpdate = stealth ? kStealthBudget / delay : 1;
        ai.SetRules(mAIView.get());
        ai.BeginThinking(false, mGunAngle, stealth ? AIMgr::MODE_STEALTH : AIMgr::MODE_ZEN,
                         stealth ? mFireDelay : -1);
    }
    if (!stealth)
        ai.Update();
    std::swap(mGunAngle, mTargetGunAngle);
    return true;
}

bool LogicMgr::CheckDoStealthHelperShot()
{
    const GameMode mode = mContext.mGameMode;
    const RulesProgress progress = mListener.Progress();
    if ((mode != GAMEMODE_ADVENTURE && mode != GAMEMODE_ADVENTURE_DUSKLEN) || !progress.mHasProfile ||
        progress.mAdventureWins > 0)
        return false;

    int grade = mReplayGrade - 1;
    int limit = 0;
    if (progress.mStage == 0)
    {
        grade = mReplayGrade;
        if (progress.mLevel == 0)
            limit = 6;
    }
    if (grade >= 4)
        limit = std::max(limit, 3);
    else if (grade == 3)
        limit = std::max(limit, 2);
    else if (grade == 2)
        limit = std::max(limit, 1);

    if (mNumBalls[mCurPlayer] > limit)
        return false;
    return DoHelperShot(true);
}

} // namespace Vask
