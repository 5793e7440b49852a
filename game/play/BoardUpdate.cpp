#include "framework/widgets/WidgetManager.h"
#include "game/Field/CollisionMgr.h"
#include "game/Field/Gun.h"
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
    if (mFreezeSteps > 0)
    {
        --mFreezeSteps;
        MarkDirty();
        return;
    }

    if (mPause.mFade != 0 || mPause.mCount != 0)
    {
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
    if (mLogicMgr->mReplay && mReplayDialog->IsFast())
    {
        mField.SetSlowMo(false, 250);
        mReplay.mStartDelay = 0;
        steps = kFastShotSteps;
    }
    else if (mFastForward.mHeld)
    {
        if (mLogicMgr->mState != LOGIC_SHOT)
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

    if (mLogicMgr->mState != LOGIC_PRESHOT)
        EndBorrinZoom();
    if (mZoom.mTap)
    {
        mField.SetSlowMo(true, 1000);
        mField.mSlowMoTimer = 100;
        mField.mSlowMo = true;
        mZoom.mIn = true;
    }

    for (int i = 0; i < steps; ++i)
    {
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
        if (mReplay.mStartDelay >= 1)
        {
            if (mLogicMgr->mReplay)
            {
                mCharacterMgr->UpdatePaused();
                --mReplay.mStartDelay;
                continue;
            }
            mReplay.mStartDelay = 0;
        }

        mField.UpdateSlowMo();
        if (!mField.mSlowMoSkip)
            ++mField.mLevelUpdateCount;
        if (mShake.mTimer != 0 && !SlotMachineShown())
            --mShake.mTimer;

        UpdateMgrs();
        if (mLogicMgr->mState == LOGIC_PRESHOT && mMarquees.mRestart && mInterfaceMgr->mScoreUpdateDelay == 0)
        {
            mMarquees.mLeft->Resume();
            mMarquees.mRight->Resume();
            mMarquees.mLeft->SetRepeats(mLogicMgr->mTwoPlayer ? -1 : 1);
            mMarquees.mRight->SetRepeats(-1);
            mMarquees.mLeft->Reset();
            mMarquees.mRight->Reset();
            mMarquees.mRestart = false;
        }
        if (mLogicMgr->mState != LOGIC_ZENSHOT)
            UpdateObjects(i != steps - 1);
        UpdateZoom();
        MarkDirty();
    }

    if (mPause.mResumePending)
    {
        mPause.mResumePending = false;
        SetSideButtonsMouseVisible(true);
    }

    const bool replayAvailable =
        (mLogicMgr->mState == LOGIC_PRESHOT || mLogicMgr->mState == LOGIC_LEVELDONE) &&
        !mReplay.mPoints.empty();
    if (mReplayButton && mReplayButton->mMouseVisible != replayAvailable && mPause.mCount == 0)
    {
        mReplayButton->SetDisabled(!replayAvailable);
        mReplayButton->mMouseVisible = replayAvailable;
        MarkDirty();
    }
}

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
    if (mField.mSlowMo)
        mEffectMgr->UpdateSlowMo(static_cast<float>(mField.mSlowMoSpeed) / 1000.0f);
    mFloatingTextMgr->Update();
    mInterfaceMgr->Update();
}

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

} // namespace Vask
