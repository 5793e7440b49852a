/*
 * Keeps the moving state of the in-game frame: a simulated stack of balls on a spring, two rolling
 * scores, a shot meter and several blink and chase counters. Update advances all of it one step at
 * a time, pulling scores and shot state from a rules snapshot, while calls such as LoadGun,
 * BeginShot or DoFever only set a counter or target that later steps act on. Most counters use
 * zero for off and start at 1. The drawing code reads the resulting fields, so what is shown can
 * lag behind the rules until the rolls catch up.
 */
#include "game/play/InterfaceMgr.h"

#include "TarnLib/DataSync.h"
#include "framework/core/PathUtil.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/RecordRanges.h"
#include "game/play/Board.h"
#include "game/records/PlayerInfo.h"
#include "game/roles/AppRoles.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/SkelvButton.h"
#include "game/ui/SoundMgr.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

namespace
{

// Balls past this count stay in mTubeBalls but are neither moved nor drawn.
constexpr int kMaxVisibleBalls = 25;
constexpr int kMaxSpringBalls = 15;
constexpr float kTubeTop = 130.0f;
constexpr float kGravity = 0.15f;

} // namespace

void InterfaceMgr::BallInfo::SyncState(DataSync& sync)
{
    sync.SyncFloat(mY, RecordRange::kPlace);
    sync.SyncFloat(mVY, RecordRange::kStep);
}

InterfaceMgr::InterfaceMgr(Board* board) : mApp(board->App()), mBoard(board)
{
    // A virtual call made during construction stays in this class, so an override of Clear does
    // not run here.
    Clear();
}

void InterfaceMgr::Clear()
{
    mShotStartGoalHits = -1;
    mFeverBlinkTimer = 0;
    mChaseLight = -1;
    mChaseTimer = 0;
    mFeverBlinkBase = -1;
    mFeverTimer = 0;
    mShotMeterValue = mShotMeterTarget = mShotMeterPeak = mShotMeterBlink = 0;
    mLoadTimer = mTubeDrop = mBottomBallDelay = 0;
    mHighScore = 0;
    mAdventureScore = 0;
    mHighScoreName.clear();
    mBallsSettled = true;
    mShotMeterFreeBall = false;
    mDispScore[0] = mDispScore[1] = 0;
    mScoreUpdateDelay = 0;
    for (int p = 0; p < 2; ++p)
    {
        mNoticeText[p].clear();
        mNoticeTimer[p] = 0;
        mPodBlinkTimer[p] = 0;
    }
    mSpringTarget = mSpringLoad = 0;
    mFeverMultBlink = 0;
    mTubeBalls.clear();
}

void InterfaceMgr::SyncState(DataSync& sync)
{
    // The order of the calls below is the record's layout, so a moved or inserted value would
    // shift everything after it in existing records. A new field needs its own, higher version
    // test.
    const bool reading = sync.GetReader() != nullptr;
    const int version = sync.GetVersion();
    // Cleared even for a record too old to hold anything else of the frame, because the glow
    // itself is not stored.
    if (reading)
        std::fill(std::begin(mFeverLights), std::end(mFeverLights), 0);
    if (version < 5)
        return;

    sync.SyncBoolBit(mBallsSettled);
    sync.SyncBoolBit(mShotMeterFreeBall);
    sync.EndBit();
    sync.SyncLong(mShotStartGoalHits, RecordRange::kCount);
    sync.SyncLong(mFeverBlinkTimer, RecordRange::kSteps);
    for (int* value : {&mHighScore, &mShotMeterValue, &mShotMeterTarget})
        sync.SyncLong(*value, RecordRange::kPoints);
    for (int* value : {&mShotMeterBlink, &mLoadTimer})
        sync.SyncLong(*value, RecordRange::kSteps);
    sync.SyncLong(mTubeDrop, RecordRange::kPixels);
    sync.SyncLong(mBottomBallDelay, RecordRange::kSteps);
    DataSync_SyncSTLVectorImplSimple(sync, mTubeBalls, DataSyncFunc_SyncClass<BallInfo>(), true);
    if (version >= 7)
    {
        sync.SyncLong(mChaseLight, RecordRange::kCount);
        sync.SyncLong(mChaseTimer, RecordRange::kSteps);
        sync.SyncLong(mFeverBlinkBase, RecordRange::kCount);
    }
    if (version >= 8)
    {
        sync.SyncString(mHighScoreName);
        sync.SyncLong(mStageNum, RecordRange::kCount);
        sync.SyncLong(mLevelNum, RecordRange::kCount);
    }
    if (version >= 9)
    {
        sync.SyncLong(mDispScore[0], RecordRange::kPoints);
        sync.SyncLong(mDispScore[1], RecordRange::kPoints);
        sync.SyncLong(mScoreUpdateDelay, RecordRange::kSteps);
    }
    if (version >= 27)
    {
        for (int p = 0; p < 2; ++p)
        {
            sync.SyncLong(mNoticeTimer[p], RecordRange::kSteps);
            sync.SyncString(mNoticeText[p]);
        }
        sync.SyncLong(mSpringTarget, RecordRange::kCount);
        sync.SyncLong(mSpringLoad, RecordRange::kCount);
    }
    // From here on, reading a record without the field sets a default, so a value from the game
    // played before does not survive the load.
    if (version >= 34)
        sync.SyncLong(mFeverTimer, RecordRange::kSteps);
    else if (reading)
        mFeverTimer = 0;
    if (version >= 41)
    {
        sync.SyncSShort(mPodBlinkTimer[0]);
        sync.SyncSShort(mPodBlinkTimer[1]);
    }
    else if (reading)
        mPodBlinkTimer[0] = mPodBlinkTimer[1] = 0;
    if (version >= 42)
        sync.SyncLong(mAdventureScore, RecordRange::kPoints);
    else if (reading)
        mAdventureScore = 0;
    // The fallback relies on mShotMeterValue having been read further up.
    if (version >= 54)
        sync.SyncLong(mShotMeterPeak, RecordRange::kPoints);
    else if (reading)
        mShotMeterPeak = mShotMeterValue;
    mMarqueeDirty = true;
}

// --- Ball tube ---

int InterfaceMgr::GetNumVisibleBalls() const
{
    return std::min(GetNumBalls(), kMaxVisibleBalls);
}

int InterfaceMgr::GetTopBallY() const
{
    // With more than 25 balls the top one is out of sight, so it has no useful height; -1 covers
    // this and the empty tube.
    if (mTubeBalls.empty() || GetNumBalls() > kMaxVisibleBalls)
        return -1;
    return static_cast<int>(mTubeBalls.back().mY);
}

int InterfaceMgr::GetBallBottom() const
{
    // Larger is lower: each ball of spring load sinks the bottom by 3, so a full load of 15 rests
    // at 410 + 45 = 455.
    int bottom = 410 + mTubeDrop + 3 * mSpringLoad;
    // The plunger sinks 2 units a step to 40 below rest at step 20, then snaps up: 18 at step 21,
    // 2 at step 29 and 0 from step 30.
    if (mLoadTimer != 0)
    {
        if (mLoadTimer <= 20)
            bottom += 2 * mLoadTimer;
        else if (mLoadTimer < 30)
            bottom += 2 * (30 - mLoadTimer);
    }
    return bottom;
}

void InterfaceMgr::SetNumBalls(int n)
{
    mTubeBalls.resize(static_cast<size_t>(std::max(n, 0)));
    // Spring and drop are set before GetBallBottom is asked, so the stack is placed at its final
    // height. Three balls with no load running give a bottom of 419 and balls at 419, 399 and 379.
    mSpringLoad = mSpringTarget = std::min(n, kMaxSpringBalls);
    mTubeDrop = 0;
    const int bottom = GetBallBottom();
    for (size_t i = 0; i < mTubeBalls.size(); ++i)
    {
        mTubeBalls[i].mY = static_cast<float>(bottom - kBallSpacing * static_cast<int>(i));
        mTubeBalls[i].mVY = 0;
    }
    mBallsSettled = true;
}

void InterfaceMgr::AddTopBalls(int n)
{
    mBallsSettled = false;
    // The fuller the tube, the shorter the fall and the delay: 5 balls and one more give (9 - 5 +
    // 1) * 4 + 20 = 40. A negative result, or three or more balls at once, plays no sound.
    const int delay = (9 - GetNumBalls() + n) * 4 + 20;
    if (delay >= 0 && n < 3)
        mBoard->Sounds()->AddSoundDelay(SOUND_ADD_BALL, delay, 1);
    for (int k = 0; k < n; ++k)
        mTubeBalls.push_back({static_cast<float>(100 - kBallSpacing * k), 0.0f});
}

void InterfaceMgr::AddBottomBall(int delay)
{
    mBallsSettled = false;
    // Only one ball can be pending, so an earlier one enters now rather than being lost when the
    // delay is overwritten.
    if (mBottomBallDelay != 0)
    {
        mBottomBallDelay = 0;
        AddBottomBall(0);
    }
    if (delay != 0)
    {
        mBottomBallDelay = delay;
        return;
    }
    mTubeBalls.insert(mTubeBalls.begin(), BallInfo{});
    // The bottom sinks by one spacing so that the new ball fits below the others without moving
    // them; UpdateBalls then raises it 3 units a step. The drop must be added before GetBallBottom
    // places the ball.
    mTubeDrop += kBallSpacing;
    mTubeBalls.front().mY = static_cast<float>(GetBallBottom());
    for (int i = 0; i < GetNumVisibleBalls(); ++i)
        mTubeBalls[static_cast<size_t>(i)].mVY = -1.0f;
}

// Reports the end of a load to the rules. LoadGun with an empty tube and both endings in
// UpdateBalls come through here, so a load is reported even when no ball flies.
void InterfaceMgr::SetPreShotReady()
{
    mBoard->Logic()->BallArrived();
}

void InterfaceMgr::LoadGun()
{
    if (mTubeBalls.empty())
    {
        SetPreShotReady();
        return;
    }
    // UpdateBalls skips the simulation while the tube is settled and would end the load at once.
    mBallsSettled = false;
    mLoadTimer = 1;
}

// Moves the stack one step, from the bottom ball upward, since each ball is tested against the new
// position of the one below. Contacts set the spring's target, the spring shifts the bottom, and
// the tube counts as settled once nothing moves.
void InterfaceMgr::UpdateBalls()
{
    if (mTubeBalls.empty() || mBallsSettled)
    {
        if (mLoadTimer != 0)
        {
            SetPreShotReady();
            mLoadTimer = 0;
        }
        return;
    }
    if (mTubeDrop != 0)
        mTubeDrop = std::max(mTubeDrop - 3, 0);

    const int visible = GetNumVisibleBalls();
    // At step 20 the plunger strikes: the top visible ball shoots up at 15 units a step and the
    // rest only hop.
    if (mLoadTimer != 0 && ++mLoadTimer == 20)
    {
        mTubeBalls[static_cast<size_t>(visible - 1)].mVY = -15.0f;
        for (int i = 0; i < visible - 1; ++i)
            mTubeBalls[static_cast<size_t>(i)].mVY = -1.5f;
    }

    const float bottom = static_cast<float>(GetBallBottom());
    // Counts the balls that weigh on the spring; the one being launched no longer does.
    int resting = std::min(GetNumBalls(), kMaxSpringBalls);
    if (mLoadTimer >= 20 && resting > 0)
        --resting;
    if (resting == 0)
        mSpringTarget = 0;

    // Set once a ball is found clearly in the air; contacts above it then do not load the spring,
    // as that part of the stack has not landed.
    bool falling = false;
    BallInfo& first = mTubeBalls.front();
    first.mY += first.mVY;
    if (first.mY > bottom)
    {
        first.mY = bottom;
        // A bounce keeps 35% of the speed, so 4 down becomes 1.4 up; below 1 the ball stops, or it
        // would go on bouncing in ever smaller hops.
        first.mVY = std::fabs(first.mVY) < 1.0f ? 0.0f : first.mVY * -0.35f;
        mSpringTarget = std::max(mSpringTarget, 1);
    }
    else if (first.mY < bottom)
    {
        first.mVY += kGravity;
        falling = true;
    }

    for (int i = 1; i < visible; ++i)
    {
        BallInfo& ball = mTubeBalls[static_cast<size_t>(i)];
        BallInfo& below = mTubeBalls[static_cast<size_t>(i - 1)];
        // Room left after this ball's move. With the lower ball at 400 and this one at 379 moving
        // by 2, it is 400 - 381 - 20 = -1: they touch, and the ball is set to 380.
        const float gap = below.mY - (ball.mY + ball.mVY) - static_cast<float>(kBallSpacing);
        if (gap >= 0)
        {
            if (!falling && gap > 5)
                falling = true;
            ball.mVY += kGravity;
            ball.mY += ball.mVY;
        }
        else
        {
            ball.mY = below.mY - static_cast<float>(kBallSpacing);
            // A collision pushes the two apart by 3/8 of their summed speeds: 4 onto a resting
            // ball gives 1.5 up and 1.5 down. Pushes under 1 are dropped so that the stack comes
            // to rest.
            float push = (std::fabs(ball.mVY) + std::fabs(below.mVY)) * 0.375f;
            if (push < 1.0f)
                push = 0;
            ball.mVY = (ball.mVY < 0 ? ball.mVY : 0.0f) - push;
            below.mVY = (below.mVY > 0 ? below.mVY : 0.0f) + push;
            if (!falling)
                mSpringTarget = std::max(mSpringTarget, i + 1);
        }
    }

    if (mSpringTarget > resting)
        mSpringTarget = resting;
    else if (mSpringTarget > 0 && resting - mSpringTarget > 3)
        mSpringTarget = resting;

    // The load ends when the top ball passes the tube's top, or after 60 steps in case it never
    // does.
    if ((mLoadTimer > 20 && mTubeBalls.back().mY < kTubeTop) || mLoadTimer > 60)
    {
        mLoadTimer = 0;
        mTubeBalls.pop_back();
        // The launched ball used the last visible slot, which now belongs to a ball waiting out of
        // sight; it starts at rest at the tube's top.
        if (GetNumBalls() >= kMaxVisibleBalls)
            mTubeBalls[kMaxVisibleBalls - 1] = {kTubeTop, 0.0f};
        SetPreShotReady();
    }

    if (mTubeDrop == 0 && mLoadTimer == 0 && mBottomBallDelay == 0)
    {
        const int shown = GetNumVisibleBalls();
        mBallsSettled = std::none_of(mTubeBalls.begin(), mTubeBalls.begin() + shown,
                                     [](const BallInfo& ball) { return ball.mVY != 0; });
    }

    // The spring follows its target one ball a step. Each move shifts the bottom under the balls,
    // so the tube must be simulated again.
    if (mSpringLoad != mSpringTarget)
    {
        if (mSpringLoad < mSpringTarget)
        {
            if (++mSpringLoad == mSpringTarget && resting < mSpringLoad)
                mSpringTarget = resting;
        }
        else
            --mSpringLoad;
        mBallsSettled = false;
    }
}

// --- Scores ---

void InterfaceMgr::SettleDown()
{
    const RulesSnapshot rules = mBoard->Logic()->Snapshot();
    mDispScore[0] = rules.mScore[0];
    mDispScore[1] = rules.mScore[1];
    CheckHighScoreSync();
}

bool InterfaceMgr::IsScoreAccurate() const
{
    const RulesSnapshot rules = mBoard->Logic()->Snapshot();
    return mDispScore[0] == rules.mScore[0] && mDispScore[1] == rules.mScore[1];
}

void InterfaceMgr::AddScoreUpdateDelay(int n)
{
    // Overlapping requests do not add up: 10 asked with 30 still to wait leaves 30.
    mScoreUpdateDelay = std::max(mScoreUpdateDelay, n);
}

namespace
{

// Large gaps close fast and the end slows down. A gap of 1200 takes one step of 200, nine of 100
// and ten of 10. The bounds are exclusive, so a gap of exactly 1000 moves by 100.
int RollStep(int gap)
{
    if (gap > 100000)
        return 5000;
    if (gap > 10000)
        return 1000;
    if (gap > 1000)
        return 200;
    if (gap > 100)
        return 100;
    return 10;
}

} // namespace

void InterfaceMgr::UpdateScoreDisp()
{
    if (mScoreUpdateDelay != 0)
    {
        --mScoreUpdateDelay;
        return;
    }
    const RulesSnapshot rules = mBoard->Logic()->Snapshot();
    for (int p = 0; p < 2; ++p)
    {
        int shown = mDispScore[p];
        const int real = rules.mScore[p];
        if (shown == real)
            continue;
        // Once the level is done the roll runs at a flat 5000; either way it is cut off at the
        // real score.
        if (shown < real)
            shown = std::min(shown + (rules.mState == LOGIC_LEVELDONE ? 5000 : RollStep(real - shown)), real);
        else
        {
            // The gap is measured before the first subtraction, so a fall of more than 100000
            // moves 6000 in one step.
            const int gap = shown - real;
            if (gap > 100000)
                shown -= 5000;
            shown = std::max(shown - (gap > 100000 ? 1000 : RollStep(gap)), real);
        }
        mDispScore[p] = shown;
        if (p == 0)
            CheckHighScoreSync();
        // The marquee text is rebuilt on arrival, not on each step of the roll.
        if (shown == real)
            mMarqueeDirty = true;
    }
}

void InterfaceMgr::CheckHighScoreSync()
{
    // A high score of 0 means there is none to beat, so it is not raised. Without a profile the
    // score still rises, but the name stays as it was.
    if (mHighScore > 0 && mHighScore < mDispScore[0] && mBoard->Mode() != GAMEMODE_SCREENSAVER)
    {
        mHighScore = mDispScore[0];
        if (mApp->mPlayerInfo)
            mHighScoreName = mApp->mPlayerInfo->mName;
    }
}

// --- Shots and meters ---

namespace
{

// Counts from the pegs still left: 18 remaining means 7 hit. More than 25 goal pegs would give a
// negative count, which BeginShot cuts to 0.
int OrangeHits(const Board* board)
{
    return 25 - static_cast<int>(board->Logic()->GoalPegs().size());
}

} // namespace

void InterfaceMgr::BeginShot()
{
    mShotStartGoalHits = std::max(OrangeHits(mBoard), 0);
    mShotMeterBlink = 0;
    mShotMeterFreeBall = false;
    mChaseLight = -1;
}

void InterfaceMgr::EndShot()
{
    mShotStartGoalHits = -1;
    mChaseLight = -1;
    // Lets the meter roll down. While the rules are still in LOGIC_SHOT without fever,
    // UpdateShotMeter puts the shot's score back as the target.
    mShotMeterTarget = 0;
}

void InterfaceMgr::DoShotMeterBlink()
{
    mShotMeterBlink = 1;
}

void InterfaceMgr::DoFeverBlink()
{
    // Needs the count stored by BeginShot, so it must be called before EndShot clears it.
    if (mShotStartGoalHits == -1)
        return;
    mFeverBlinkTimer = 1;
    mFeverBlinkBase = mShotStartGoalHits;
}

void InterfaceMgr::DoFeverMultBlink()
{
    mFeverMultBlink = 1;
}

void InterfaceMgr::DoFever()
{
    mFeverTimer = 1;
    std::fill(std::begin(mFeverLights), std::end(mFeverLights), 0);
}

void InterfaceMgr::UpdateShotMeter()
{
    const RulesSnapshot rules = mBoard->Logic()->Snapshot();
    if (rules.mState == LOGIC_SHOT && !rules.mFever)
    {
        const int score = rules.mShotScore;
        bool snapped = false;
        // Highest threshold first, so a big jump snaps once: from 10000 to a score of 80000 the
        // meter lands on 75000 now and rolls the last 5000 in later steps.
        for (int threshold : {125000, 75000, 25000})
            if (score >= threshold && mShotMeterValue < threshold)
            {
                mShotMeterValue = mShotMeterTarget = threshold;
                mShotMeterFreeBall = true;
                snapped = true;
                break;
            }
        if (!snapped)
            mShotMeterTarget = score;
        mShotMeterPeak = std::max(mShotMeterPeak, score);
    }

    if (mShotMeterBlink != 0 && ++mShotMeterBlink > 399)
    {
        // The peak colours the banner, so it has to outlast the meter. Whichever ends last, this
        // blink or the roll to zero below, clears it.
        if (mShotMeterValue == 0)
            mShotMeterPeak = 0;
        mShotMeterBlink = 0;
    }

    if (mShotMeterValue == mShotMeterTarget)
        return;
    if (mShotMeterValue < mShotMeterTarget)
    {
        const int gap = mShotMeterTarget - mShotMeterValue;
        const int step = gap > 100000 ? 5000 : gap > 25000 ? 1000 : gap > 1000 ? 200 : gap > 100 ? 100 : 10;
        mShotMeterValue = std::min(mShotMeterValue + step, mShotMeterTarget);
    }
    else
    {
        const int gap = mShotMeterValue - mShotMeterTarget;
        if (gap > 100000)
            mShotMeterValue -= 5000;
        mShotMeterValue = std::max(mShotMeterValue - (gap > 25000 ? 1000 : 200), mShotMeterTarget);
    }
    // Between 25000 and zero the free-ball flag is left alone, so it stays set while the meter
    // drains.
    if (mShotMeterValue == 0)
    {
        if (mShotMeterBlink == 0)
            mShotMeterPeak = 0;
        mShotMeterFreeBall = false;
    }
    else if (mShotMeterValue >= 25000)
        mShotMeterFreeBall = true;
}

// --- The step ---

void InterfaceMgr::Update()
{
    for (int p = 0; p < 2; ++p)
    {
        if (mNoticeTimer[p] != 0 && ++mNoticeTimer[p] > 300)
            mNoticeTimer[p] = 0;
        if (mPodBlinkTimer[p] != 0 && ++mPodBlinkTimer[p] > 119)
            mPodBlinkTimer[p] = 0;
    }
    UpdateScoreDisp();
    // The countdown has reached 0 before the call, so AddBottomBall sees nothing pending. The ball
    // enters ahead of UpdateBalls and moves in this same step.
    if (mBottomBallDelay != 0 && --mBottomBallDelay == 0)
        AddBottomBall(0);
    UpdateShotMeter();
    UpdateBalls();
    if (mFeverBlinkTimer != 0 && ++mFeverBlinkTimer > 179)
        mFeverBlinkTimer = 0;
    if (mFeverMultBlink != 0 && ++mFeverMultBlink > 120)
        mFeverMultBlink = 0;

    // Runs a light over the pegs hit in this shot, one place every 10 steps. From 7 hits to 10 it
    // shows 7, 8 and 9, then returns to 7 with the timer at -30; DrawFeverLights hides it until
    // the timer is back at 0.
    if (mShotStartGoalHits != -1 && ++mChaseTimer == 10)
    {
        mChaseTimer = 0;
        const int hits = OrangeHits(mBoard);
        if (mShotStartGoalHits < hits)
        {
            mChaseLight = mChaseLight == -1 ? mShotStartGoalHits : mChaseLight + 1;
            if (mChaseLight >= hits)
            {
                mChaseTimer = -30;
                mChaseLight = mShotStartGoalHits;
            }
        }
        else
            mChaseLight = -1;
    }

    // The cover opens or closes by a tenth a step, and the button blinks once it is fully open.
    if (SkelvButton* replay = mBoard->ReplayButton())
    {
        if (!replay->mDisabled)
        {
            if (mReplayCover > 0 && --mReplayCover == 0)
                replay->Blink(mBoard->Logic()->Snapshot().mFever ? 8 : 1, false);
        }
        else if (mReplayCover < 10)
            ++mReplayCover;
    }

    if (mFeverTimer != 0)
    {
        ++mFeverTimer;
        // Every sixth light is relit together and the group moves up one place every 10 steps. At
        // timer 60 the phase is 0, which lights 0, 6, 12, 18 and 24; the others fade by 1 a step.
        const int phase = (mFeverTimer / 10) % 6;
        for (int i = 0; i < kNumFeverLights; ++i)
        {
            if (i % 6 == phase)
                mFeverLights[i] = 20;
            else if (mFeverLights[i] != 0)
                --mFeverLights[i];
        }
    }

    // Comes last so that a score arriving in this step reaches the pods without waiting for the
    // next.
    if (mMarqueeDirty)
        UpdateMarquees();
}

void InterfaceMgr::UpdatePaused()
{
    if (mMarqueeDirty)
        UpdateMarquees();
}

} // namespace Vask
