/*
 * Advances the play screen once per update, covering pauses, fast-forward, slow motion, shots and
 * the fever look-ahead. Update first settles the pause fade, the input and the number of steps,
 * then for each step runs the slow-motion clock, the managers, the field objects and the zoom. The
 * clock has to come first, because the mSlowMoSkip flag read after it decides whether managers and
 * objects move in full or only in part. Pauses are counted in mPauseCount, which is tested at the
 * start of each step.
 */
#include "framework/widgets/WidgetManager.h"
#include "game/Board.h"
#include "game/CharacterMgr.h"
#include "game/DialWidget.h"
#include "game/EffectMgr.h"
#include "game/Field/CollisionMgr.h"
#include "game/Field/Gun.h"
#include "game/InterfaceMgr.h"
#include "game/MarqueeWidget.h"
#include "game/ReplayDialog.h"
#include "game/SkelvButton.h"
#include "game/SkelvanderApp.h"
#include "game/SoundMgr.h"
#include "game/model/DialogId.h"
#include "game/rules/AIMgr.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"

namespace Vask
{

namespace
{

constexpr int kKeyUpArrow = 38;
constexpr int kKeyDownArrow = 40;
constexpr int kMaxPauseFade = 10;
// Steps a frame runs while fast-forwarding outside a shot, and in a shot or a fast replay.
constexpr int kFastForwardSteps = 8;
constexpr int kFastShotSteps = 4;
// The fever look-ahead: steps simulated, and balls in play above which it does not run.
constexpr int kFeverLookAheadSteps = 4;
// The test is a strict less-than, so the look-ahead runs with at most three balls.
constexpr size_t kFeverMaxBalls = 4;
// Units below the field at which the look-ahead ball is lost.
constexpr float kFeverLostDepth = 20.0f;
// Radius (squared, board units) an explosion catches.
constexpr float kExploderReach2 = 10000.0f;
// Dialogs under which a pause leaves the music alone: high-score entry, end of level, picker.
constexpr DialogId kHighScoreEntryDialog = DialogId::HighScoreEntry;
constexpr DialogId kEndLevelDialogId = DialogId::EndLevel;
constexpr DialogId kPickerDialog = DialogId::Picker;

// A peg without rir info is never green here, yet IsUnhitAndVisible below counts it as unhit.
bool IsGreenUnhit(PhysObj* peg)
{
    RirInfo* rir = peg->mRirInfo.get();
    return rir && rir->mType == RirType_Green && !rir->mHit;
}

bool IsUnhitAndVisible(PhysObj* peg)
{
    RirInfo* rir = peg->mRirInfo.get();
    return (!rir || !rir->mHit) && peg->IsVisible();
}

} // namespace

void Board::Update()
{
    Widget::Update();
    if (EditingLevel())
        return;
    // A freeze holds back everything that follows, the pause fade included, and lasts mFreezeSteps
    // updates.
    if (mFreezeSteps > 0)
    {
        --mFreezeSteps;
        MarkDirty();
        return;
    }

    if (mPauseFade != 0 || mPauseCount != 0)
    {
        // The fade moves by one per update and only while no dialog is open; with one open it
        // drops to zero.
        if (mApp->mDialogMap.empty())
        {
            if (mPauseCount > 0 && mPauseFade < kMaxPauseFade)
                ++mPauseFade;
            else if (mPauseCount == 0 && mPauseFade > 0)
                --mPauseFade;
        }
        else
            mPauseFade = 0;
        MarkDirty();
    }

    mInputEnabled = mPauseCount == 0 && !SlotMachineShown();
    if (!mInputEnabled)
        mDialWidget->Reset();

    // Both kinds of fast running switch slow motion off first. Outside a shot fast-forward takes 8
    // steps; during a shot it needs mFastShot and takes 4, each with the full collision work in
    // UpdateObjects.
    int steps = 1;
    if (mLogicMgr->mReplay && mReplayDialog->IsFast())
    {
        mField.SetSlowMo(false, 250);
        mReplayStartDelay = 0;
        steps = kFastShotSteps;
    }
    else if (mFastForwardHeld)
    {
        if (mLogicMgr->mState != LOGIC_SHOT)
        {
            mField.SetSlowMo(false, 250);
            steps = kFastForwardSteps;
        }
        else if (mFastShot)
        {
            mField.SetSlowMo(false, 250);
            steps = kFastShotSteps;
        }
    }

    if (mLogicMgr->mState != LOGIC_PRESHOT)
        EndBorrinZoom();
    // Set again on each update and after the fast-forward code, so a tap zoom wins over the
    // switch-off above and its slow motion does not run out.
    if (mTapZoom)
    {
        mField.SetSlowMo(true, 1000);
        mField.mSlowMoTimer = 100;
        mField.mSlowMo = true;
        mZoomIn = true;
    }

    for (int i = 0; i < steps; ++i)
    {
        // Tested inside the loop, so a pause raised during one step drops the remaining ones.
        if (mPauseCount > 0 || SlotMachineShown())
        {
            mCharacterMgr->UpdatePaused();
            mInterfaceMgr->UpdatePaused();
            break;
        }
        if (mWidgetManager)
        {
            if (mWidgetManager->mKeyDown[kKeyUpArrow])
                mLogicMgr->MouseWheel(-5.0f);
            if (mWidgetManager->mKeyDown[kKeyDownArrow])
                mLogicMgr->MouseWheel(5.0f);
        }
        // While a replay waits to start, each step only counts the delay down; the continue passes
        // over the logic, the objects and the zoom.
        if (mReplayStartDelay >= 1)
        {
            if (mLogicMgr->mReplay)
            {
                mCharacterMgr->UpdatePaused();
                --mReplayStartDelay;
                continue;
            }
            mReplayStartDelay = 0;
        }

        mField.UpdateSlowMo();
        if (!mField.mSlowMoSkip)
            ++mField.mLevelUpdateCount;
        if (mShakeTimer != 0 && !SlotMachineShown())
            --mShakeTimer;

        UpdateMgrs();
        // EndShot only sets mRestartMarquees. The restart itself waits for the pre-shot state with
        // the score update delay at zero, and clearing the flag makes it happen once per shot.
        if (mLogicMgr->mState == LOGIC_PRESHOT && mRestartMarquees && mInterfaceMgr->mScoreUpdateDelay == 0)
        {
            mLeftMarquee->Resume();
            mRightMarquee->Resume();
            mLeftMarquee->SetRepeats(mLogicMgr->mTwoPlayer ? -1 : 1);
            mRightMarquee->SetRepeats(-1);
            mLeftMarquee->Reset();
            mRightMarquee->Reset();
            mRestartMarquees = false;
        }
        if (mLogicMgr->mState != LOGIC_ZENSHOT)
            UpdateObjects(i != steps - 1);
        UpdateZoom();
        MarkDirty();
    }

    // The side buttons become clickable here, on the update after the last Pause(false), not
    // within that call.
    if (mResumePending)
    {
        mResumePending = false;
        SetSideButtonsMouseVisible(true);
    }

    const bool replayAvailable =
        (mLogicMgr->mState == LOGIC_PRESHOT || mLogicMgr->mState == LOGIC_LEVELDONE) &&
        !mReplayPoints.empty();
    // Pause hides this button too, and without the mPauseCount test it would be shown again during
    // the pause. After a resume, this hides it once more if there is nothing to replay.
    if (mReplayButton && mReplayButton->mMouseVisible != replayAvailable && mPauseCount == 0)
    {
        mReplayButton->SetDisabled(!replayAvailable);
        mReplayButton->mMouseVisible = replayAvailable;
        MarkDirty();
    }
}

// The logic, floating texts and interface run even on a step that slow motion skips; characters
// and sounds then get a reduced update instead of their full one.
void Board::UpdateMgrs()
{
    if (!mLogicMgr->mReplay && !mLogicMgr->mZenShotFlag)
        mLogicMgr->mAIMgr->Update();
    mLogicMgr->Update();
    if (mField.mSlowMoSkip)
    {
        mCharacterMgr->UpdateSlowMo();
        mSoundMgr->UpdateSounds();
    }
    else
    {
        mCharacterMgr->CalcLookPos(this, false);
        mCharacterMgr->Update();
        mEffectMgr->Update(mField.mSlowMo);
        mSoundMgr->Update();
    }
    // mSlowMoSpeed counts in thousandths: 250 becomes a factor of 0.25.
    if (mField.mSlowMo)
        mEffectMgr->UpdateSlowMo(static_cast<float>(mField.mSlowMoSpeed) / 1000.0f);
    mFloatingTextMgr->Update();
    mInterfaceMgr->Update();
}

// When more steps follow outside a shot, only the objects' own Update runs, while the gun, the
// collisions and the balls wait for the last step. During a shot each unskipped step does the
// whole work.
void Board::UpdateObjects(bool moreStepsFollow)
{
    if (!mField.mSlowMoSkip)
    {
        // This static flag is up only during a full step in slow motion, and the end of the block
        // must lower it again.
        if (mField.mSlowMo)
            PhysObj::mSlowMoPending = true;
        mField.ForEachObject([](PhysObj* obj) { obj->Update(); });

        if (!moreStepsFollow || mLogicMgr->mState == LOGIC_SHOT)
        {
            mField.mGun->Update();
            mField.mCollisionMgr->Update(true);

            const LogicMgr& logic = *mLogicMgr;
            const PowerupType power = logic.mPowerupType[logic.mCurPlayer];
            // Limits the look-ahead to moments when one hit could finish the goal: a single goal
            // peg left, one peg of each list under the flower power, or at most five goal pegs
            // under the blast power.
            bool lookForFever = false;
            if (logic.mFeverSlowMoArmed)
                lookForFever = logic.GetGoalPegsLeft() == 1 ||
                               (power == POWERUP_FLOWERPOWER && logic.mClearAllPegs &&
                                logic.mGoalPegs.size() == 1 && logic.mOtherPegs.size() == 1) ||
                               (power == POWERUP_SPACEBLAST && logic.GetGoalPegsLeft() < 6);

            const float width = static_cast<float>(mFieldRect.mWidth);
            const float height = static_cast<float>(mFieldRect.mHeight);
            mField.ForEachBall(
                [&](Ball* ball)
                {
                    if (!ball->mMoved)
                        ball->DoNonCollideUpdate();
                    const float r = ball->GetRadius();
                    const float top = ball->GetY() - r, bottom = ball->GetY() + r;
                    const float left = ball->GetX() - r, right = ball->GetX() + r;
                    // A ball is removed once its whole circle lies more than kFieldMargin beyond
                    // any side. The return keeps it out of the look-ahead.
                    if (top > height + kFieldMargin || left > width + kFieldMargin || right < -kFieldMargin ||
                        bottom < -kFieldMargin)
                    {
                        mField.RemoveObj(ball);
                        return;
                    }
                    if (lookForFever && mField.mBalls.size() < kFeverMaxBalls && CheckForFever(ball))
                    {
                        // One predicted hit per step is enough, so the other balls are not
                        // simulated. If slow motion already runs, the zoom hold is topped up to 20
                        // instead of starting it again.
                        lookForFever = false;
                        if (!mField.mSlowMo)
                            mLogicMgr->DoFeverSlow();
                        else if (mZoomHoldTimer < 20)
                            mZoomHoldTimer = 20;
                    }
                });
        }
        if (mField.mSlowMo)
            PhysObj::mSlowMoPending = false;
    }
    if (!mField.mSlowMoSkip && moreStepsFollow && mLogicMgr->mState != LOGIC_SHOT)
        return;

    // On a skipped step this is all the objects get: an mSlowMoAccum of 250 hands each of them a
    // fraction of 0.25.
    if (mField.mSlowMo)
    {
        const float fraction = static_cast<float>(mField.mSlowMoAccum) / 1000.0f;
        mField.ForEachObject([fraction](PhysObj* obj) { obj->UpdateSlowMo(fraction); });
    }
    mLogicMgr->CheckCollisions();
}

void Board::SlowMoStopped()
{
    if (mLogicMgr->mSlowMo)
    {
        mLogicMgr->KillSlowMoSound();
        mLogicMgr->mSlowMo = false;
    }
    mZoomIn = false;
}

// If the fever is still armed when slow motion recovers, it counts as missed.
void Board::SlowMoRecovering()
{
    if (mLogicMgr->mFeverSlowMoArmed)
        mLogicMgr->DoFeverMissed();
}

// Pauses nest: two calls with true need two with false before play resumes, and a surplus false
// does not take the count below zero.
void Board::Pause(bool pause)
{
    if (pause)
    {
        SetSideButtonsMouseVisible(false);
        ++mPauseCount;
        if (mApp->GetDialog(kHighScoreEntryDialog) || mApp->GetDialog(kEndLevelDialogId) ||
            mApp->GetDialog(kPickerDialog))
            return;
        if (mApp->mCurMusicTrack == 0)
            mSoundMgr->PauseMusic(true);
        MarkDirty();
        return;
    }
    if (mPauseCount > 0 && --mPauseCount == 0)
    {
        mResumePending = true;
        mSoundMgr->PauseMusic(false);
        mResumeUpdateCnt = mUpdateCount;
    }
    MarkDirty();
}

void Board::SetSideButtonsMouseVisible(bool visible)
{
    for (SkelvButton* button : {mMenuButton, mReplayButton})
        if (button)
            button->mMouseVisible = visible;
    mReplayDialog->SetMouseVisibility(visible);
}

void Board::BeginShot()
{
    mLeftMarquee->SetRepeats(0);
    mRightMarquee->SetRepeats(0);
}

void Board::EndShot()
{
    mRestartMarquees = true;
}

// Predicts whether the ball is about to strike a deciding peg by running a copy for up to four
// steps. There are at most three targets: the last goal peg and two unhit green ones. Under the
// blast power a green peg qualifies only if its explosion would catch all that is still needed.
bool Board::CheckForFever(Ball* ball)
{
    LogicMgr& logic = *mLogicMgr;
    PhysObj* endingRir = logic.GetGoalPegsLeft() == 1 ? logic.GetRemainingGoalRir() : nullptr;

    std::vector<PhysObj*> targets;
    const PowerupType power = logic.mPowerupType[logic.mCurPlayer];
    const bool flowerTargets =
        power == POWERUP_FLOWERPOWER &&
        (logic.mClearAllPegs ? logic.mGoalPegs.size() == 1 && logic.mOtherPegs.size() <= 1
                             : logic.GetGoalPegsLeft() == 1);
    if (power == POWERUP_SPACEBLAST || flowerTargets)
        for (PhysObj* peg : logic.mOtherPegs)
        {
            if (targets.size() == 2)
                break;
            if (IsGreenUnhit(peg) && (power != POWERUP_SPACEBLAST || CheckExploderForFever(peg)))
                targets.push_back(peg);
        }
    if (!endingRir && targets.empty())
        return false;
    if (endingRir)
        targets.insert(targets.begin(), endingRir);

    // The copy leaves the position and velocity of the ball in play untouched, and with
    // mNotifyCollisionFunc cleared its contacts are not reported through that function.
    SmartPtr<Ball> copy(new Ball(false));
    copy->SetPos(ball->GetX(), ball->GetY());
    copy->SetRadius(ball->GetRadius());
    copy->SetVelocity(ball->mVelX, ball->mVelY);
    copy->mRealBall = false;
    mField.mCollisionMgr->mOneBallIgnorePegs = ball->mFireball;
    PhysObj::mNotifyCollisionFunc = nullptr;
    mField.mCollisionMgr->BeginUpdateOneBall(copy.get());

    bool hit = false;
    for (int i = 0; i < kFeverLookAheadSteps && !hit; ++i)
    {
        copy->Update();
        mField.mCollisionMgr->UpdateOneBall(copy.get(), nullptr);
        if (copy->GetY() > static_cast<float>(mFieldRect.mHeight) + kFeverLostDepth)
            break;
        for (PhysObj* target : targets)
            if (copy->CheckCollision(target, 1.0f, 10.0f))
            {
                hit = true;
                break;
            }
    }
    // This flag is shared state of the collision manager; left set, a fireball's value would
    // outlast the look-ahead.
    mField.mCollisionMgr->mOneBallIgnorePegs = false;
    return hit;
}

// Tells whether an explosion at this peg reaches each goal peg still standing, or each peg of the
// board when mClearAllPegs is set. Hit or hidden pegs do not count against it. A peg 60 across and
// 80 down gives 3600 + 6400 = 10000 and is just in reach; at 61 across it is out.
bool Board::CheckExploderForFever(PhysObj* rir)
{
    const float x = rir->GetXPos();
    const float y = rir->GetYPos();
    const auto inReach = [x, y](PhysObj* peg)
    {
        if (!IsUnhitAndVisible(peg))
            return true;
        const float dx = peg->GetXPos() - x, dy = peg->GetYPos() - y;
        return dx * dx + dy * dy <= kExploderReach2;
    };
    if (!mLogicMgr->mClearAllPegs)
    {
        for (PhysObj* peg : mLogicMgr->mGoalPegs)
            if (!inReach(peg))
                return false;
    }
    else
        for (PhysObj* peg : mLogicMgr->mPegs)
            if (!inReach(peg))
                return false;
    return true;
}

} // namespace Vask
