// The lucky spin: a green peg of a LuckySpin master starts the prize wheel; the wheel's result
// (a random power, the magic hat or the score tripler) is stored per green peg of the shot, so a
// replay applies the recorded result without the wheel.

#include "framework/core/MTRand.h"
#include "framework/core/VaskCommon.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/PlayField.h"
#include "game/Field/RirInfo.h"
#include "game/rules/FloatingText.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace Vask
{

namespace
{

constexpr int kResultRandomPower = 0;
constexpr int kResultMagicHat = 1;
constexpr int kResultTripler = 2;
constexpr int kResultExtraBall = 3; // grants the magic hat
constexpr int kNumResults = 4;
// The won power's text stands this far below its peg (field units), under the peg's own score
// pop-up, which rises away from it; no lower than kResultLowest.
constexpr float kResultDrop = 80.0f;
constexpr float kResultLowest = 480.0f;

// The masters whose powers the random power draws from, by the stages reached in either pack.
constexpr int kFirstPackStages = 10;
constexpr int kSecondPackFirstStage = 11;
constexpr int kSecondPackStages = 11;

} // namespace

void LogicMgr::DoSlotMachine(Ball* ball, PhysObj* rir)
{
    if (!mReplay && rir->mRirInfo.get())
        rir->mRirInfo->mFlashCnt = 0;
    // A hat's spin credits the ball that carries it.
    if (ball != nullptr && ball->mIsHat)
    {
        for (Ball* carrier : mField.mBalls)
            if (carrier->mHatBall.get() == ball)
            {
                ball = carrier;
                break;
            }
    }
    const bool autoPlay = mContext.mAutoPlay > 0;
    if (autoPlay)
        SetSlotMachineResult(Rand() % kNumResults);
    if (mReplay || autoPlay)
    {
        const int result = GetSlotMachineResult();
        if (result != -1)
        {
            DoSlotMachineResult(result, ball);
            FinishSlotMachine(ball, rir);
        }
        return;
    }
    Raise(SoundCue{.mId = SOUND_POWERUP_07_LUCKYSPIN, .mRepeatGap = 1});
    Raise(RulesEvents::LuckySpinWanted{ball, rir});
}

void LogicMgr::SetSlotMachineResult(int result)
{
    (mShotPowerupPegsHit == 1 ? mSlotMachineResult1 : mSlotMachineResult2) = result;
}

int LogicMgr::GetSlotMachineResult()
{
    return mShotPowerupPegsHit == 1 ? mSlotMachineResult1 : mSlotMachineResult2;
}

void LogicMgr::DoSlotMachineResult(int result, Ball* /*ball*/)
{
    if (result == kResultExtraBall)
        result = kResultMagicHat;
    const int p = mCurPlayer;
    int sound = 0;
    switch (result)
    {
    case kResultRandomPower:
        if (!mReplay)
            sound = SOUND_TING;
        break;
    case kResultMagicHat:
        sound = SOUND_FREEBALL;
        mMagicHatTurns[p] += mMagicHatActive ? 2 : 1;
        mMagicHatActive = true;
        CalcCornerDisplay();
        break;
    case kResultTripler:
        sound = SOUND_AAH;
        mScoreTriplerTurns[p] += mScoreTriplerActive ? 2 : 1;
        mScoreTriplerActive = true;
        CalcCornerDisplay();
        break;
    default:
        break;
    }
    if (sound != 0)
        Raise(SoundCue{.mId = sound, .mRepeatGap = 1});
    SetSlotMachineResult(result);
}

void LogicMgr::FinishSlotMachine(Ball* ball, PhysObj* rir)
{
    const int result = GetSlotMachineResult();
    const int p = mCurPlayer;
    if (result == kResultMagicHat && ball != nullptr && !ball->mHatBall.get())
        ball->SetHat(true, true);
    if (result == kResultMagicHat || result == kResultTripler)
    {
        const bool hat = result == kResultMagicHat;
        const std::wstring text =
            MakeNextTurnString(mContext, hat ? L"Magic Hat!" : L"Score Tripler",
                               (hat ? mMagicHatTurns[p] : mScoreTriplerTurns[p]) + 1, false);
        // Clear of the peg's own score pop-up, on a shaded box so it reads over the pegs.
        FloatingText* shown = AddStandardText(VaskCommon::WStringToUTF8String(text), rir->GetXPos(),
                                              std::min(rir->GetYPos() + kResultDrop, kResultLowest), -1);
        shown->mBackShade = true;
        return;
    }
    DoPowerup(ball, rir, GetSlotMachinePowerup(), true);
}

PowerupType LogicMgr::GetSlotMachinePowerup()
{
    // Without a profile no stage is reached: the list stays empty.
    int masters = 0;
    if (const RulesProgress progress = mListener.Progress(); progress.mHasProfile)
    {
        const int a = std::min(progress.mPackMaxStage[0], kFirstPackStages);
        int b = std::min(progress.mPackMaxStage[1] - kSecondPackFirstStage, kSecondPackStages);
        if (b == 8)
            b = 9;
        masters = std::max(a, b);
    }
    std::vector<PowerupType> powers;
    for (int i = 0; i < masters; ++i)
    {
        const std::optional<PowerupType> power = mListener.MasterPower(i);
        if (power.has_value() && *power != POWERUP_LUCKYSPIN)
            powers.push_back(*power);
    }
    if (powers.empty())
        return POWERUP_GUIDE;
    const int v = mShotPowerupPegsHit == 1 ? mShotRand2 : mShotRand1;
    const int size = static_cast<int>(powers.size());
    return powers[static_cast<size_t>((v % size + size) % size)];
}

} // namespace Vask
