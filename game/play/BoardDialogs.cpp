#include "framework/widgets/WidgetManager.h"
#include "game/Field/LayoutConstants.h"
#include "game/play/Board.h"
#include "game/play/CharacterDialog.h"
#include "game/play/SlotMachineDialog.h"
#include "game/play/StageDialog.h"
#include "game/records/LevelInfo.h"
#include "game/records/PlayerInfo.h"
#include "game/roles/AppRoles.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/SoundMgr.h"

#include <algorithm>

namespace Vask
{

namespace
{

// The level behind a story card or the lucky spin shows through this much black: deep enough
// that no peg half-hidden at a card's edge reads as a bright fragment.
constexpr int kFieldVeilAlpha = SkelvDialog::kDimAlpha;
// The spin's veil fades in over this many steps as the wheel waits, and out as it slides off.
constexpr int kSpinVeilSteps = 20;

} // namespace

int Board::FieldVeilAlpha() const
{
    if (SlotMachineShown())
    {
        const SlotMachineDialog& wheel = *mSlotMachineDialog;
        int steps = std::min(SlotMachineDialog::kStartDelay - wheel.mStartDelay, kSpinVeilSteps);
        if (wheel.mResultTimer >= SlotMachineDialog::kSlideOffAt)
            steps = std::max(0, SlotMachineDialog::kRemoveAfter - wheel.mResultTimer) * kSpinVeilSteps /
                    (SlotMachineDialog::kRemoveAfter - SlotMachineDialog::kSlideOffAt);
        return kFieldVeilAlpha * std::clamp(steps, 0, kSpinVeilSteps) / kSpinVeilSteps;
    }
    // The duel's rules leave the level undimmed behind them.
    const LogicState state = mLogicMgr->mState;
    const bool cardUp = (state == LOGIC_INITLEVEL || state == LOGIC_CHARACTERDIALOG) &&
                        mApp->GetDialog(DialogId::StoryPages) != nullptr &&
                        mApp->GetDialog(DialogId::DuelRules) == nullptr;
    return cardUp ? kFieldVeilAlpha : 0;
}

void Board::DoStageDialog(bool scroll)
{
    const LevelInfo* level = mApp->GetCurLevelInfo();
    if (!level || level->mDialogText.empty() || mLevelAttempt >= 2)
        return;
    mInDialog = true;

    const PlayerInfo* player = mApp->mPlayerInfo;
    if (player && player->GetmMaxStage() < player->mPackLastStage &&
        mLogicMgr->mCharacter[0] != mApp->mCurStage)
        SyncCharacterOptions(true);

    auto* dialog = new StageDialog(this);
    dialog->mContentInsets.mBottom /= 2;
    dialog->Resize(mX + BOARD_STAGE_DIALOG_X, mY + BOARD_STAGE_DIALOG_Y, BOARD_STAGE_DIALOG_W,
                   BOARD_STAGE_DIALOG_H);
    if (scroll)
        dialog->DoScroll(1, Display());
    mApp->AddDialog(StageDialog::kDialogId, dialog);
    if (mApp->mWidgetManager)
        mApp->mWidgetManager->SetFocus(dialog);
}

void Board::DoCharacterDialog(bool)
{
    mInDialog = true;
    auto* dialog = new CharacterDialog(this);
    // Over the whole layout, both side gutters included; letterboxed with the board on a taller
    // display.
    const int w = dialog->mWidth;
    dialog->Resize(mDisplay.letterboxX + (SCREEN_WIDTH - w) / 2, mDisplay.letterboxY,
                   w + 2 * mDisplay.gutterWidth, dialog->GetPreferredHeight(w));
    mApp->AddDialog(CharacterDialog::kDialogId, dialog);
}

void Board::DoSlotMachineDialog(Ball* ball, PhysObj* rir)
{
    mSoundMgr->PauseMusic(true);
    SlotMachineDialog* dialog = mSlotMachineDialog.get();
    dialog->Init(ball, rir);
    const int w = dialog->mWidth;
    const int h = dialog->mHeight;
    dialog->Resize(mX + (mWidth - w) / 2, mY + (mHeight - h) / 2, w, h);
    dialog->DoScroll(1, Display());
    if (mApp->mWidgetManager)
        mApp->mWidgetManager->AddWidget(dialog);
}

void Board::RemoveSlotMachineDialog()
{
    SlotMachineDialog* dialog = mSlotMachineDialog.get();
    WidgetManager* manager = dialog->mWidgetManager;
    if (!manager)
        return;
    if (dialog->mParent)
        dialog->mParent->RemoveWidget(dialog);
    mSoundMgr->PauseMusic(false);
    mPause.mResumeUpdate = 0;
    mIsOver = Contains(manager->mLastMouseX, manager->mLastMouseY);
}

} // namespace Vask
