/*
 * Drives the play screen frame by frame. Update first settles freezing, pausing, input and slow
 * motion, then runs one or more steps, each updating the managers, then the field's objects, then
 * the zoom. Pausing is counted, and Update reads that count to stop the steps and fade the screen.
 * The zoom state is shared: slow motion and the fever keep it in, UpdateZoom moves it, and the
 * replay bar is placed from its fade. Marquees stopped at a shot's start are restarted by a later
 * step, once the rules are ready for the next shot.
 */
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/CollisionMgr.h"
#include "game/Field/Gun.h"
#include "game/Field/LayoutConstants.h"
#include "game/model/DialogId.h"
#include "game/play/Board.h"
#include "game/play/CharacterMgr.h"
#include "game/play/DialWidget.h"
#include "game/play/EffectMgr.h"
#include "game/play/InterfaceMgr.h"
#include "game/play/ReplayDialog.h"
#include "game/roles/AppRoles.h"
#include "game/rules/AIMgr.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/MarqueeWidget.h"
#include "game/ui/SkelvButton.h"
#include "game/ui/SoundMgr.h"

namespace Vask
{

namespace
{

// The zoom: its centre's lowest y before it is pushed further down, and its lowest y at all.
constexpr float kZoomPushY = 400.0f;
constexpr float kZoomMaxY = 610.0f;
// Growth per step of the fever zoom and of the tap zoom, and the shrink rates.
constexpr float kFeverZoomGrow = 0.02f;
constexpr float kTapZoomGrow = 0.06f;
constexpr float kZoomShrinkFever = 0.003f;
constexpr float kZoomShrinkGentle = 0.01f;
constexpr float kZoomShrinkFast = 0.06f;
// Counted down past zero, so a value of 10 holds full zoom for 11 slow-motion steps.
constexpr int kZoomHoldSteps = 10;

constexpr int kKeyUpArrow = 38;
constexpr int kKeyDownArrow = 40;
constexpr int kMaxPauseFade = 10;
// Steps a frame runs while fast-forwarding outside a shot, and in a shot or a fast replay.
constexpr int kFastForwardSteps = 8;
constexpr int kFastShotSteps = 4;
// Dialogs under which a pause leaves the music alone: high-score entry, end of level, picker.
constexpr DialogId kHighScoreEntryDialog = DialogId::HighScoreEntry;
constexpr DialogId kEndLevelDialogId = DialogId::EndLevel;
constexpr DialogId kPickerDialog = DialogId::Picker;

} // namespace

void Board::Update()
{
    Widget::Update();
    if (EditingLevel())
        return;
    // A frozen frame uses up one count and skips everything below, the pause fade and input
    // included.
    if (mFreezeSteps > 0)
    {
        --mFreezeSteps;
        MarkDirty();
        return;
    }

    if (mPause.mFade != 0 || mPause.mCount != 0)
    {
        // The fade climbs by one a frame to 10 while paused and falls back after the last resume.
        // An open dialog sets it to 0 at once.
        if (mApp->mDialogMap.empty())
        {
            if (mPause.mCount > 0 && mPause.mFade < kMaxPauseFade)
                ++mPause.mFade;
            else if (mPause.mCount == 0 && mPause.mFade > 0)
                --mPause.mFade;
        }
        else
            mPause.mFade = 0;
        MarkDirty();
    }

    mInputEnabled = mPause.mCount == 0 && !SlotMachineShown();
    if (!mInputEnabled)
        mDialWidget->Reset();

    int steps = 1;
    // A fast replay takes precedence over held fast-forward, and it also drops any remaining start
    // delay.
    if (mLogicMgr->Snapshot().mReplay && mReplayDialog->IsFast())
    {
        mField.SetSlowMo(false, 250);
        mReplay.mStartDelay = 0;
        steps = kFastShotSteps;
    }
    else if (mFastForward.mHeld)
    {
        // During a shot, holding fast-forward has an effect only if mFastShot is set; otherwise
        // the frame stays at one step.
        if (mLogicMgr->Snapshot().mState != LOGIC_SHOT)
        {
            mField.SetSlowMo(false, 250);
            steps = kFastForwardSteps;
        }
        else if (mFastForward.mFastShot)
        {
            mField.SetSlowMo(false, 250);
            steps = kFastShotSteps;
        }
    }

    if (mLogicMgr->Snapshot().mState != LOGIC_PRESHOT)
        EndBorrinZoom();
    // Comes after the fast-forward choice so that slow motion is on again even if it was switched
    // off there. mIn is set every frame because UpdateZoom clears it on reaching full zoom.
    if (mZoom.mTap)
    {
        mField.SetSlowMo(true, 1000);
        mField.mSlowMoTimer = 100;
        mField.mSlowMo = true;
        mZoom.mIn = true;
    }

    for (int i = 0; i < steps; ++i)
    {
        // Tested in each step, so a pause that begins during one step stops the rest of the frame.
        // The break also limits the paused updates to one per frame.
        if (mPause.mCount > 0 || SlotMachineShown())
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
        // In a replay each step uses up one count of the delay and does nothing else but the
        // paused character update. Outside a replay the leftover delay is dropped and the step
        // goes on.
        if (mReplay.mStartDelay >= 1)
        {
            if (mLogicMgr->Snapshot().mReplay)
            {
                mCharacterMgr->UpdatePaused();
                --mReplay.mStartDelay;
                continue;
            }
            mReplay.mStartDelay = 0;
        }

        // Must come first: the level count here and UpdateMgrs both read mSlowMoSkip for this
        // step.
        mField.UpdateSlowMo();
        if (!mField.mSlowMoSkip)
            ++mField.mLevelUpdateCount;
        if (mShake.mTimer != 0 && !SlotMachineShown())
            --mShake.mTimer;

        UpdateMgrs();
        // EndShot only raises the restart flag; the marquees wait here until the next shot can be
        // aimed and the score delay has run out. Clearing the flag makes this happen once per
        // shot.
        if (mLogicMgr->Snapshot().mState == LOGIC_PRESHOT && mMarquees.mRestart &&
            mInterfaceMgr->mScoreUpdateDelay == 0)
        {
            mMarquees.mLeft->Resume();
            mMarquees.mRight->Resume();
            mMarquees.mLeft->SetRepeats(mLogicMgr->Snapshot().mTwoPlayer ? -1 : 1);
            mMarquees.mRight->SetRepeats(-1);
            mMarquees.mLeft->Reset();
            mMarquees.mRight->Reset();
            mMarquees.mRestart = false;
        }
        // In this state the field stands still while the managers go on. The argument says whether
        // more steps follow: with 4 steps it is true for the first three and false for the last.
        if (mLogicMgr->Snapshot().mState != LOGIC_ZENSHOT)
            UpdateObjects(i != steps - 1);
        UpdateZoom();
        MarkDirty();
    }

    // Makes both side buttons respond again, even a replay button with nothing to replay; the
    // check below corrects that in the same frame.
    if (mPause.mResumePending)
    {
        mPause.mResumePending = false;
        SetSideButtonsMouseVisible(true);
    }

    const LogicState state = mLogicMgr->Snapshot().mState;
    const bool replayAvailable =
        (state == LOGIC_PRESHOT || state == LOGIC_LEVELDONE) && !mReplay.mPoints.empty();
    // Skipped while paused, because Pause has hidden the buttons itself and this would show the
    // replay button again.
    if (mReplayButton && mReplayButton->mMouseVisible != replayAvailable && mPause.mCount == 0)
    {
        mReplayButton->SetDisabled(!replayAvailable);
        mReplayButton->mMouseVisible = replayAvailable;
        MarkDirty();
    }
}

// Runs the opponent before the rules, so its action counts in the same step; it stays idle in a
// replay or when the zen shot flag is set. The snapshot is taken before either of them runs.
void Board::UpdateMgrs()
{
    const RulesSnapshot rules = mLogicMgr->Snapshot();
    if (!rules.mReplay && !rules.mZenShotFlag)
        mLogicMgr->Opponent()->Update();
    mLogicMgr->Update();
    // On a step that slow motion skips, characters and sounds get only a reduced update and
    // effects miss their regular one, while the rules, floating texts and interface still run.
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
    // The speed is in thousandths, so 250 passes 0.25.
    if (mField.mSlowMo)
        mEffectMgr->UpdateSlowMo(static_cast<float>(mField.mSlowMoSpeed) / 1000.0f);
    mFloatingTextMgr->Update();
    mInterfaceMgr->Update();
}

// StepField has to stay first in the condition, since it advances the field as well as giving the
// answer. The hold timer is only raised to 20, not shortened.
void Board::UpdateObjects(bool moreStepsFollow)
{
    // The fever seen ahead while slow motion already runs keeps the camera in a little longer.
    if (mLogicMgr->StepField(moreStepsFollow) && mZoom.mHoldTimer < 20)
        mZoom.mHoldTimer = 20;
}

void Board::SlowMoStopped()
{
    mLogicMgr->SlowMoStopped();
    mZoom.mIn = false;
}

void Board::SlowMoRecovering()
{
    mLogicMgr->SlowMoRecovering();
}

// Calls nest: two pauses need two resumes before play goes on. A resume without a matching pause
// only marks the board dirty, so the count cannot go below zero.
void Board::Pause(bool pause)
{
    if (pause)
    {
        SetSideButtonsMouseVisible(false);
        ++mPause.mCount;
        if (mApp->GetDialog(kHighScoreEntryDialog) || mApp->GetDialog(kEndLevelDialogId) ||
            mApp->GetDialog(kPickerDialog))
            return;
        if (mApp->mCurMusicTrack == 0)
            mSoundMgr->PauseMusic(true);
        MarkDirty();
        return;
    }
    if (mPause.mCount > 0 && --mPause.mCount == 0)
    {
        mPause.mResumePending = true;
        mSoundMgr->PauseMusic(false);
        // Reached only when the last pause ends. The buttons come back in Update through
        // mResumePending, not here.
        mPause.mResumeUpdate = mUpdateCount;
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
    mMarquees.mLeft->SetRepeats(0);
    mMarquees.mRight->SetRepeats(0);
}

void Board::EndShot()
{
    mMarquees.mRestart = true;
}

void Board::UpdateZoom()
{
    const auto pushDown = [this]
    {
        // Doubles the distance below the push line, up to the limit: a centre at 450 moves to 500,
        // and one at 520 would reach 640 but stops at 610.
        if (mZoom.mCenterY > kZoomPushY)
        {
            mZoom.mCenterY += (mZoom.mCenterY - kZoomPushY) * 1.0f;
            if (mZoom.mCenterY > kZoomMaxY)
                mZoom.mCenterY = kZoomMaxY;
        }
    };
    if (mZoom.mTap)
        pushDown();
    else if (!mField.mBalls.empty())
    {
        const Ball* ball = mField.mBalls.front().get();
        // The ball's position is relative to the field, so the field's corner is added. With no
        // ball the last centre is kept.
        mZoom.mCenterX = ball->mDrawX + static_cast<float>(mFieldRect.mX);
        mZoom.mCenterY = ball->mDrawY + static_cast<float>(mFieldRect.mY);
        pushDown();
    }

    // Zooming in needs slow motion and fewer than two balls; a second ball cancels it. From zero,
    // a fever zoom takes about 50 steps and a tap zoom 17.
    if (mField.mSlowMo && mZoom.mIn)
    {
        if (mField.mBalls.size() < 2)
        {
            mZoom.mAmount += mZoom.mFever ? kFeverZoomGrow : kTapZoomGrow;
            if (mZoom.mAmount >= 1.0f)
            {
                mZoom.mAmount = 1.0f;
                mZoom.mHoldTimer = kZoomHoldSteps;
                mZoom.mIn = false;
            }
        }
        else
            mZoom.mIn = false;
    }
    else if (mZoom.mAmount > 0.0f)
    {
        // Once slow motion ends the hold is dropped and the zoom shrinks right away, from full in
        // about 100 steps. During slow motion the hold runs out first.
        if (!mField.mSlowMo)
        {
            mZoom.mHoldTimer = 0;
            mZoom.mAmount -= kZoomShrinkGentle;
        }
        else if (mZoom.mHoldTimer < 0)
        {
            if (mLogicMgr->Snapshot().mFever)
                mZoom.mAmount -= kZoomShrinkFever;
            else
                mZoom.mAmount -= mZoom.mFever ? kZoomShrinkGentle : kZoomShrinkFast;
        }
        else
            --mZoom.mHoldTimer;
        if (mZoom.mAmount < 0.0f)
            mZoom.mAmount = 0.0f;
    }

    // The fade rises while the zoom is above 0.1, or below that if still growing, so a closing
    // zoom starts fading back slightly before it reaches zero. The replay bar moves along because
    // its position depends on mFade.
    if (mZoom.mEnabled && (mZoom.mAmount > 0.1f || (mZoom.mAmount > 0.0f && mZoom.mIn)))
    {
        if (mZoom.mFade < ZoomState::kFadeSteps)
        {
            ++mZoom.mFade;
            if (mReplayDialog->mVisible && mReplayDialog->mWidgetManager)
                PositionReplayDialog();
        }
    }
    else if (mZoom.mFade > 0)
    {
        --mZoom.mFade;
        if (mReplayDialog->mVisible && mReplayDialog->mWidgetManager)
            PositionReplayDialog();
    }
}

void Board::ClearZoom()
{
    mZoom.mAmount = 0.0f;
    mZoom.mHoldTimer = 0;
    mZoom.mFade = 0;
    // Has to follow the reset of mFade, or the bar would keep its shifted place.
    PositionReplayDialog();
}

void Board::PositionReplayDialog()
{
    // With no image loaded the width is 0, and a missing wheel image takes the bar's own size,
    // which makes the centring offset 0.
    const int w = IMAGE_IP_REPLAYFRAME ? IMAGE_IP_REPLAYFRAME->GetWidth() : 0;
    const int h = mReplayDialog->GetPreferredHeight(w);
    // The bar stands in the wheel's column, in place of the wheel, which it hides: the field
    // and the fever meter stay whole beside it.
    const int wheelW = IMAGE_INT_WHEEL_OVERLAY ? IMAGE_INT_WHEEL_OVERLAY->GetWidth() : w;
    const int wheelH = IMAGE_INT_WHEEL_OVERLAY ? IMAGE_INT_WHEEL_OVERLAY->GetHeight() : h;
    // Worked out relative to the board, whose own position is added back in Resize. A bar 100 wide
    // in a wheel 140 wide starts 20 further right.
    int x = mDialWidget->mX - mX + mDialWidget->FrameInset() + BOARD_INT_WHEEL_OVERLAY_X + (wheelW - w) / 2;
    int y = BOARD_INT_WHEEL_OVERLAY_Y + (wheelH - h) / 2;
    if (mZoom.mFade > 10 && mApp->Is3DAccelerated())
    {
        // Past fade 10 the bar slides up and left, scaled to a board 600 high: fade 15 gives 5 *
        // 16 / 10 = 8, which is 8 pixels at height 600 and 16 at 1200.
        const int d = (mZoom.mFade - 10) * 16 / 10;
        const double shift = static_cast<double>(mDisplay.boardHeight) * d / 600.0;
        x = static_cast<int>(x - shift);
        y = static_cast<int>(y - shift);
    }
    mReplayDialog->Resize(mX + x, mY + y, w, h);
}

} // namespace Vask
