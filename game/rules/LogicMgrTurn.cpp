// The rules' per-step state machine: the turn start with the duel's player switch, the aiming
// phase, the shot's start, the shot in flight with its ball-position log and stuck-ball timers,
// and the playback of a recorded shot on a replay board.

#include "framework/core/MTRand.h"
#include "game/Field/Ball.h"
#include "game/Field/Gun.h"
#include "game/Field/PlayField.h"
#include "game/Field/RirInfo.h"
#include "game/rules/AIMgr.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LightningOrb.h"
#include "game/rules/LogicAIRules.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vask
{

namespace
{

constexpr int kForcedCheckPeriod = 700;
constexpr int kStuckLimit = 50; // a ball stuck this long counts as stopped
constexpr int kComputerDelay = 150;
constexpr int kComputerDelayFirstShot = 100; // while the board holds no replay snapshot
constexpr int kComputerWaitSteps = 100;      // steps the opponent waits after choosing
constexpr int kPreShotCounterEnd = 30;
constexpr float kTurnStartX = 320, kTurnStartY = 240;

// The balls in play now, kept alive while effects and rules run beside them.
std::vector<SmartPtr<Ball>> BallsInPlay(const PlayField& field)
{
    return std::vector<SmartPtr<Ball>>(field.mBalls.begin(), field.mBalls.end());
}

} // namespace

Gun* LogicMgr::GetGun() const
{
    return mField.mGun.get();
}

int LogicMgr::GetMaxLevel() const
{
    return mListener.Progress().FurthestLevel();
}

bool LogicMgr::OnMaxLevel() const
{
    return mListener.Progress().OnFurthestLevel();
}

bool LogicMgr::IsHumanOnTurn() const
{
    return !mIsComputer[mCurPlayer];
}

// Recorded taps go in first, so they act before this step's state routine. The wheel timer, gun
// and orb also run on slow-motion skip steps, while mStateFrame and the state routine stand still
// there.
void LogicMgr::Update()
{
    if (mReplay && mState == LOGIC_SHOT)
        PlayBackTaps();
    if (mWheelTimer != 0)
        --mWheelTimer;
    UpdateGun();
    mLightningOrb->Update();

    if (mField.mSlowMoSkip)
        return;
    ++mStateFrame;
    if (mFreeBallTargetRadius != 0)
        UpdateFreeBallRadius();
    if (mRemovePegsTimer != 0 && --mRemovePegsTimer == 0)
        RemoveHitPegs();
    UpdateStateRoutine();
    // The tip waits until no floating text is active, and the flag is cleared first so that each
    // turn start asks for a tip at most once.
    if (mPendingTurnTip && !mTexts.AnyActive())
    {
        mPendingTurnTip = false;
        DoBeginTurnTip(-1);
    }
}

void LogicMgr::UpdateStateRoutine()
{
    switch (mState)
    {
    case LOGIC_PRESHOT:
        UpdatePreShot();
        break;
    case LOGIC_SHOT:
        UpdateShot();
        break;
    case LOGIC_POSTSHOT:
        UpdatePostShot();
        break;
    case LOGIC_TOTALMISS:
        UpdateTotalMiss();
        break;
    case LOGIC_LEVELDONE:
        UpdateLevelDone();
        break;
    case LOGIC_POSTPOSTSHOT:
        UpdatePostPostShot();
        break;
    case LOGIC_INITLEVEL:
        UpdateInitLevel();
        break;
    case LOGIC_CHARACTERDIALOG:
        UpdateCharacterDialog();
        break;
    case LOGIC_SHOTEXTENDER:
        UpdateShotExtender();
        break;
    case LOGIC_ZENSHOT:
        UpdateZenShot();
        break;
    default:
        break;
    }
}

// mClickInfos must be in rising frame order, because only its front is examined. Every tap that is
// due runs in the same step, including one whose frame has already passed.
void LogicMgr::PlayBackTaps()
{
    while (!mClickInfos.empty() && mClickInfos.front().mFrame <= mStateFrame)
    {
        const ClickInfo click = mClickInfos.front();
        mClickInfos.pop_front();
        const int direction = click.mNegative ? -1 : 1;
        if (click.mRelease)
            MouseUp(0, 0, direction, false);
        else
            MouseDown(0, 0, direction, true, false);
    }
}

void LogicMgr::BeginTurn(bool nextPlayer)
{
    Raise(RulesEvents::YinYangEye{false, false});
    if (mReplay)
    {
        SetState(LOGIC_LEVELDONE);
        return;
    }
    const bool gameOver = mTwoPlayer ? mNumBalls[0] < 1 && mNumBalls[1] < 1 : mNumBalls[0] < 1;
    if (gameOver)
    {
        DoLevelDone();
        return;
    }

    // This comes before the player switch because the flippers to release belong to the player who
    // held the button.
    if (mMouseHeld)
    {
        if (mPowerupTurns[POWERUP_FLIPPERS][mCurPlayer] > 0)
            FlipperClick(false);
        mMouseHeld = false;
    }

    Gun* gun = GetGun();
    if (mTwoPlayer)
    {
        // Read before the slot is overwritten: with the launcher at 0.3 and 1.0 stored, switching
        // players stores 0.3 and turns the launcher to 1.0.
        const float saved = mOtherGunAngle;
        if (nextPlayer)
        {
            mOtherGunAngle = gun != nullptr ? gun->mAngle : mGunAngle;
            mCurPlayer = 1 - mCurPlayer;
            // A player with no balls left is passed over; the game-over test above guarantees that
            // the other one still has some.
            if (mNumBalls[mCurPlayer] < 1)
                mCurPlayer = 1 - mCurPlayer;
        }
        SetGunAngle(saved);
        if (gun != nullptr)
            gun->SetAngle(saved, false);
        Raise(RulesEvents::BallsShown{mNumBalls[mCurPlayer], false});
    }

    Raise(RulesEvents::MasterOnTurn{mCharacter[mCurPlayer], mTwoPlayer && nextPlayer});

    DoBeginTurnText();
    mPendingTurnTip = true;

    // The sign marks a streak as carried over: 2 becomes -2 here, and if it is still negative at
    // the next turn start it drops to 0. A duel resets it at each turn start.
    if (!mTwoPlayer && mFreeBallStreak >= 0)
        mFreeBallStreak = -mFreeBallStreak;
    else
        mFreeBallStreak = 0;

    mPreShotCounter = mShotScore = mShotSubtotal = mShotStyleScore = mShotTextId = 0;
    mRemovePegsTimer = mTallyPending = mTallyCount = mShotPowerupPegsHit = 0;
    mHitGoalRir = mGotFreeBall = mGotScoreBall = mShotExtenderPending = mShowTapToFlip = false;
    mScoreTriplerActive = mMagicHatActive = mSlowMo = mZenShot = false;
    if (gun != nullptr)
    {
        gun->SetDoBouncyGuide(false);
        gun->mZenGuide = false;
    }
    mLastPopPos = mLastBallPos = VaskVector2(kTurnStartX, kTurnStartY);

    // The shot flags are cleared above, so anything this call switches on lasts into the turn and
    // is seen by CalcCornerDisplay.
    ActivatePowerups();
    // mShotPegsHit still holds the previous shot's count, which is why it is missing from the
    // resets above. After a shot without a hit MakeScoreRir is not called.
    if (mShotPegsHit > 0)
    {
        mShotPegsHit = 0;
        MakeScoreRir();
    }
    if (mPowerupRirHit)
    {
        mPowerupRirHit = false;
        if (mPowerupPegsToMake > 0)
        {
            --mPowerupPegsToMake;
            MakePowerupRir();
        }
    }
    if (mPowerupTurns[POWERUP_ZENBALL][mCurPlayer] > 0)
        mZenShot = true;

    CalcCornerDisplay();
    BeginTurn2();
}

void LogicMgr::LoadBall()
{
    Gun* gun = GetGun();
    if (gun == nullptr)
        return;
    SmartPtr<Ball> ball(new Ball(false));
    if (mMagicHatActive)
        ball->SetHat(true, true);
    gun->Reload(ball.get());
}

void LogicMgr::BeginTurn2()
{
    if (mReplay)
    {
        SetState(LOGIC_NONE);
        return;
    }
    // UpdatePreShot starts a search only while the opponent is not thinking, so one left from the
    // last turn is cleared first.
    if (mAIMgr)
        mAIMgr->Clear();
    SetState(LOGIC_PRESHOT);
    ActivateFreeBall(true);

    mTriplerTimer = mShotScoreTextId = mStyleScoreTextId = mShotFrames = mFreeBallTextId = 0;
    mFlipperRirHits = mShotGoalHits = 0;
    mAITapFrame = -1;
    mKillBalls = mMouseHeld = false;
    // A request left from the previous turn must not fire the new ball.
    mFirePending = mFireRequested = false;
    mFeverSlowMoArmed = true;
    // UpdatePreShot counts on only from values above 1, so 1 parks the counter until other code
    // raises it.
    mPreShotCounter = 1;

    Gun* gun = GetGun();
    if (gun == nullptr)
        return;
    LoadBall();
    // The frame's tube shows it coming and calls BallArrived when it is there.
    Raise(RulesEvents::BallLoading{});

    if (mPowerupTurns[POWERUP_CHAINLIGHTNING][mCurPlayer] > 0)
        gun->SetElectrified(true);
    if (mPowerupTurns[POWERUP_FIREBALL][mCurPlayer] > 0)
        gun->SetFireball(true);
    if (mWearHat)
        SetWearHat(true);
}

void LogicMgr::UpdatePreShot()
{
    const int shots = mShotStats[0].mNumShots;
    // Tested for equality, so the blink comes at a single step: 50 before player 0's first shot
    // and 140 later on.
    if (mStateFrame == (shots == 0 ? 50 : 140))
        DoGuideBlink();

    if (mStateFrame == 75 && mGoalPegs.size() < 7)
        for (const SmartPtr<PhysObj>& peg : mGoalPegs)
            if (peg->mRirInfo.get() && !peg->mRirInfo->mHit)
                peg->mRirInfo->DoFlash(1);

    if (mPreShotCounter > 1 && ++mPreShotCounter >= kPreShotCounterEnd)
        mPreShotCounter = 0;

    if (!mIsComputer[mCurPlayer] || !mAIMgr)
        return;
    const int delay = mListener.ReplayPointCount() == 0 ? kComputerDelayFirstShot : kComputerDelay;
    AIMgr& opponent = *mAIMgr;
    if (mStateFrame >= delay && !opponent.IsThinking())
    {
        opponent.mFramesPerUpdate = 1;
        opponent.mAimFrames = kComputerWaitSteps;
        // mSkillLevel is static and DoHelperShot sets it too, so it is set anew before each
        // search, along with the other settings.
        AIMgr::mSkillLevel = mAISkill[mCurPlayer];
        opponent.SetRules(mAIView.get());
        opponent.BeginThinking(false, 0.0f, 0, -1);
    }
}

// Goes by the profile's furthest level. Before the first shot on that level, 2, 5, 10, 15, 20 and
// 25 blink green five times, 3 blinks purple five times and 4 purple twice, while 0 and 1 blink
// orange. Earlier levels and later shots use orange.
void LogicMgr::DoGuideBlink()
{
    const int shots = mShotStats[0].mNumShots;
    const int level = GetMaxLevel();
    const bool onMax = OnMaxLevel();
    RirType type = RirType_Orange;
    int blinks = 2;
    if (!onMax || shots != 0)
    {
        if (level == 0 || level == 1)
            blinks = 5;
    }
    else if (level == 0 || level == 1)
        blinks = 5;
    else if (level == 2 || (level % 5 == 0 && level >= 5 && level <= 25))
    {
        type = RirType_Green;
        blinks = 5;
    }
    else
    {
        type = RirType_Purple;
        if (level == 3)
            blinks = 5;
    }
    // With more than 10 orange pegs left they blink only before the first shot, at furthest level
    // 0 or 1; with 10 or fewer they can blink before later shots too.
    if (type == RirType_Orange && mGoalPegs.size() > 10 && (level > 1 || shots > 0))
        return;
    for (const SmartPtr<PhysObj>& peg : mPegs)
        if (peg->mRirInfo.get() && peg->mRirInfo->mType == type && peg->IsCollidable() && peg->IsVisible())
            peg->mRirInfo->DoFlashBlink(blinks);
}

void LogicMgr::BeginShot(bool takeReplayPoint)
{
    mShotHadContact = mMissedAimPoint = mDavorShown = mKillBalls = false;
    mStyleShotFrame = -1000;
    SetState(LOGIC_SHOT);
    mRirHitInfos.clear();

    Raise(RulesEvents::ShotStarted{});
    ++mShotStats[mCurPlayer].mNumShots;

    for (const SmartPtr<PhysObj>& peg : mPegs)
    {
        RirInfo* info = peg->mRirInfo.get();
        if (info != nullptr && info->mType == RirType_Orange && info->mFlashType == RirInfo::kFlashBlink)
            info->mFlashCnt = info->mFlashType = 0;
    }

    if (mTurnTextId != 0)
    {
        mTexts.EraseText(mTurnTextId);
        mTurnTextId = 0;
    }

    IncNumBalls(-1, 0, true);

    mFlipperAIState = -1000;
    mFlipperAIFrame = -1;
    mSlotMachineResult1 = mSlotMachineResult2 = -1;
    mShotRand1 = Rand();
    mShotRand2 = Rand();

    Raise(RulesEvents::ShotCounted{});
    // This empties the tap and position logs, so a replay board has to be given its recording
    // after this call.
    mClickInfos.clear();
    mBallPosInfos.clear();
    if (takeReplayPoint)
        Raise(RulesEvents::ReplayPointWanted{});
}

void LogicMgr::UpdateShot()
{
    ++mShotFrames;

    if (!mReplay && mIsComputer[mCurPlayer])
    {
        if (mPowerupTurns[POWERUP_FLIPPERS][mCurPlayer] <= 0)
        {
            if (mStateFrame == mAITapFrame)
                MouseDown(0, 0, 1, false, true);
        }
        else
            CheckDoFlippers();
    }

    if (mMouseHeld && mLiftFrames > 0)
    {
        --mLiftFrames;
        for (Ball* ball : mField.mBalls)
            ball->mVelY -= 2 * PhysObj::mGravity;
    }

    // The first forced stop comes at KILLBALL_TIME1 and others at every 700 steps beyond it. The
    // jump to KILLBALL_TIME3 moves the count within that cycle and so sets the wait for the next
    // one.
    if (mShotFrames >= KILLBALL_TIME1 && (mShotFrames - KILLBALL_TIME1) % kForcedCheckPeriod == 0)
    {
        mKillBalls = true;
        mShotFrames = KILLBALL_TIME3;
    }

    // UpdateShotBalls still returns true on the step in which it kills the balls, so the shot ends
    // on a later step, and not while a peg removal is scheduled.
    if (!UpdateShotBalls() && mRemovePegsTimer == 0)
        FinishShot();
}

bool LogicMgr::UpdateShotBalls()
{
    if (mField.mBalls.empty())
        return false;
    for (const SmartPtr<Ball>& ball : BallsInPlay(mField))
    {
        if (!mReplay)
            AddBallPos(ball->mBallId, ball->mX, ball->mY);
        else
            PlaceReplayBall(ball.get());
        if (ball->mHoleOutDelay == 0)
            AddBallTrail(ball.get());
    }
    UpdateWrapAroundBall();

    const Ball* first = mField.mBalls.front().get();
    if (first->mX > 0 && first->mX < 640 && first->mY > 0 && first->mY < 520)
        mLastBallPos = VaskVector2(first->mX, first->mY);
    CheckBallStop();
    return true;
}

// At step 12, entries of frame 11 are dropped from the end, while those of frame 12 are searched
// but kept, because other balls of the same step need them. A ball without an entry keeps its own
// simulated motion.
void LogicMgr::PlaceReplayBall(Ball* ball)
{
    // A replay board holds the log latest first: the earliest frames sit at the end.
    while (!mBallPosInfos.empty() && mBallPosInfos.back().mFrame < mStateFrame)
        mBallPosInfos.pop_back();
    for (auto it = mBallPosInfos.rbegin(); it != mBallPosInfos.rend() && it->mFrame <= mStateFrame; ++it)
    {
        if (it->mBallId != ball->mBallId)
            continue;
        // The velocity the ball had in the recorded shot: its last step's displacement.
        const float prevX = ball->mPrevX, prevY = ball->mPrevY;
        ball->SetPos(it->mX, it->mY);
        // On the first placement the previous position is not from the recording, so the
        // difference would not be a velocity; after a collision the ball keeps its own.
        if (!ball->mReplayPlaced)
            ball->mReplayPlaced = true;
        else if (!ball->mCollided)
            ball->SetVelocity(it->mX - prevX, it->mY - prevY);
        return;
    }
}

void LogicMgr::AddBallTrail(Ball* ball)
{
    if (ball->mFreeBallFirstUpdate != 0)
        ball->mFreeBallTopY = std::min(ball->mFreeBallTopY, static_cast<int>(ball->mY));
    if (ball->mFireball)
    {
        ParticleCue fire{.mKind = ParticleCue::Kind::FireballFlame, .mX = ball->mX, .mY = ball->mY};
        fire.mDuration = 60;
        fire.mParam1 = Rand() % 360;
        Raise(fire);
    }
    else if (mFever || mSlowMo)
        AddFeverSparks(ball, false);
    else if (mZenShot)
        AddFeverSparks(ball, true);
    else if (ball->mCollided && ball->mRollStreakCount > 1)
    {
        // Longer rolls leave denser streaks: counts 2 and 3 give one every 3 steps, 4 to 7 every
        // 2, and 8 or more every step. The clamp keeps the modulo's divisor above zero.
        const int period = std::clamp(3 - ball->mRollStreakCount / 4, 1, 3);
        if (mStateFrame % period == 0)
            AddSlideStreak(ball);
    }
}

// The streak flies back against the ball's motion, with jitter of up to 0.3 per axis and a random
// push along the contact normal of up to 0.55 of the ball's speed; the sum is then cut to a
// quarter.
void LogicMgr::AddSlideStreak(Ball* ball)
{
    ParticleCue streak{.mKind = ParticleCue::Kind::SlideStreak, .mX = ball->mX, .mY = ball->mY};
    streak.mDuration = 25;
    streak.mGravity = PhysObj::mGravity * 0.25f;
    const float vx = ball->mVelX, vy = ball->mVelY;
    const float speed = std::sqrt(vx * vx + vy * vy);
    const float nx = ball->mLastNormal.x, ny = ball->mLastNormal.y;
    const float f = static_cast<float>(Rand() % 1000) / 1000.0f * 0.55f;
    float velX = -vx + 0.3f * (1.0f - static_cast<float>(Rand() % 1000) / 500.0f) + nx * speed * f;
    float velY = -vy + 0.3f * (1.0f - static_cast<float>(Rand() % 1000) / 500.0f) + ny * speed * f;
    velX *= 0.25f;
    velY *= 0.25f;
    const float q = velX * velX + velY * velY;
    if (q > 3.0f)
    {
        velX *= 3.0f / q;
        velY *= 3.0f / q;
    }
    streak.mVelX = velX;
    streak.mVelY = velY;
    streak.mX += 2 * velX - 4.5f * nx;
    streak.mY += 2 * velY - 4.5f * ny;
    Raise(streak);
}

void LogicMgr::CheckBallStop()
{
    // While a removal is scheduled nothing is decided, and mKillBalls stays set until a later step
    // uses it.
    if (mRemovePegsTimer != 0)
        return;
    if (!mKillBalls)
    {
        for (Ball* ball : mField.mBalls)
            if (!ball->mFixed && ball->mStuckCount < kStuckLimit)
                return;
    }
    mKillBalls = false;
    // The count starts over, so balls freed by the removal below need another full 50 to be taken
    // as stuck again.
    for (Ball* ball : mField.mBalls)
        ball->mStuckCount = 0;
    if (!mHitPegs.empty())
    {
        // Pegs of this shot that are already gone from the list make up the tally count: 12 hits
        // with 5 still in mHitPegs give 7.
        mTallyCount = mShotPegsHit - static_cast<int>(mHitPegs.size());
        mTallyPending = 0;
        // Removing the hit pegs frees a ball caught among them.
        RemoveHitPegs();
        return;
    }
    // Reached only when no hit peg is left, so a forced stop first clears the pegs and takes the
    // balls at a later check.
    mField.KillAllBalls();
}

} // namespace Vask
