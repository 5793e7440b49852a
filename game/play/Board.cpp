/*
 * Ties one game's field, rules, renderer, dialogs and sounds together and owns most of them. The
 * constructor builds the parts in order of dependence and ends with Clear, which also resets them
 * between levels; the destructor takes them down with the field's objects first. Drawing goes to
 * the renderer, with overlays deferred by priority. When a level ends, DoLevelDone books the
 * result through LevelBooking and prepares the dialog that ShowEndLevelDialog later puts on
 * screen. The dial and the dialogs are separate widgets, so moving, hiding or removing the board
 * has to carry them along.
 */
#include "game/play/Board.h"

#include "TarnLib/DataWriter.h"
#include "framework/core/PathUtil.h"
#include "framework/core/Win32Emulation.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/BoardUnits.h"
#include "game/Field/CollisionMgr.h"
#include "game/Field/Emitter.h"
#include "game/Field/Gun.h"
#include "game/Field/Hole.h"
#include "game/Field/LayoutConstants.h"
#include "game/model/DialogId.h"
#include "game/model/LevelResults.h"
#include "game/play/BoardRenderer.h"
#include "game/play/BoardRulesListener.h"
#include "game/play/CharacterDialog.h"
#include "game/play/CharacterMgr.h"
#include "game/play/DialWidget.h"
#include "game/play/EffectMgr.h"
#include "game/play/EndLevelDialog.h"
#include "game/play/FloatingTextView.h"
#include "game/play/InterfaceMgr.h"
#include "game/play/ReplayDialog.h"
#include "game/play/SlotMachineDialog.h"
#include "game/play/StageDialog.h"
#include "game/records/HighScoreMgr.h"
#include "game/records/LevelInfo.h"
#include "game/records/PlayerInfo.h"
#include "game/roles/AppRoles.h"
#include "game/rules/AIMgr.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/ImageMgr.h"
#include "game/ui/MarqueeWidget.h"
#include "game/ui/SkelvButton.h"
#include "game/ui/SoundMgr.h"

#include <algorithm>
#include <utility>

namespace Vask
{

// The constructor makes one typing check for each phrase, in this order.
const char* const Board::kTypingPhrases[kNumTypingChecks] = {
    "flipout", "tophat", "scenery", "zoomzoom", "hurry", "harbour", "piano", "pitcher", "racket",
};

namespace
{

// A background picture large enough to count as the level's backdrop.
constexpr int kBackgroundMinSize = 280;
// The score-pod marquees' timing, update steps: a pixel every 3, 0.3 s at each line, 2.4 s at
// the first and the last.
constexpr int kMarqueeStartDelay = 240;
constexpr int kMarqueeScrollDelay = 3;
constexpr int kMarqueeLinePause = 30;
constexpr int kMarqueeEndPause = 240;

int ScaledUnits(int units, int boardHeight)
{
    return LevelToPixels(static_cast<float>(units), boardHeight);
}

} // namespace

// Counts the boards alive: raised at the end of the constructor, lowered in the destructor.
int Board::sLiveCount = 0;

// The resources of the menus are let go before the game's are loaded, so both sets needn't be held
// at once. The rules receive the field, the context, the listener and the floating texts by
// reference, so all four must exist before LogicMgr is made and must outlive it.
Board::Board(AppRoles* app) : BoardParts(app, app->mCharacterMgr), mServices(this)
{
    SetDisplay(mApp->mDisplay);
    mApp->UnloadLoadingBarResources();
    mApp->UnloadMainMenuResources();
    mApp->UnloadQuickplayResources();
    mApp->LoadGameResources();

    mRenderer = std::make_unique<BoardRenderer>(*this);
    mRulesContext.mFieldRect = mFieldRect;
    mLevels.UpdateRulesContext();
    mRulesListener = std::make_unique<BoardRulesListener>(*this);
    mEffectMgr = std::make_unique<EffectMgr>();
    mTextMetrics = std::make_unique<FontTextMetrics>(&mApp->mFloatingTextPatMgr);
    mFloatingTextMgr = std::make_unique<FloatingTextMgr>(mTextMetrics.get());
    mInterfaceMgr = std::make_unique<InterfaceMgr>(this);
    mLogicMgr = std::make_unique<LogicMgr>(mField, mRulesContext, *mRulesListener, *mFloatingTextMgr);
    // The listener had to exist before the rules, so it learns of them only now.
    mRulesListener->Follow(*mLogicMgr);
    // The character manager is looked up at each call, not captured, so the opponent gets a
    // default position while there is none.
    mLogicMgr->Opponent()->SetLookSource(
        [this] { return mCharacterMgr ? mCharacterMgr->GetLastLookPos() : VaskVector2(); });
    mSoundMgr = std::make_unique<SoundMgr>();
    mReplayDialog = std::make_unique<ReplayDialog>(this);
    mEndLevelDialog = std::make_unique<EndLevelDialog>(this);
    mSlotMachineDialog = std::make_unique<SlotMachineDialog>(this);

    mField.mGun = new Gun();
    mField.mGun->SetPos(Gun::kPivotX, Gun::kPivotY);

    // Without their images (a damaged bundle) the side buttons are left out.
    mMenuButton = MakeEmbeddedButton(0, this, IMAGE_IP_MENU, false);
    if (mMenuButton)
    {
        mMenuButton->Move(BOARD_MENU_BUTTON_X, BOARD_MENU_BUTTON_Y);
        AddWidget(mMenuButton);
    }
    mReplayButton = MakeEmbeddedButton(1, this, IMAGE_IP_INSTANTREPLAY, false);
    if (mReplayButton)
    {
        mReplayButton->Move(BOARD_REPLAY_BUTTON_X, BOARD_REPLAY_BUTTON_Y);
        // Replay starts hidden and disabled, as nothing has been played yet.
        mReplayButton->SetDraw(false);
        mReplayButton->SetDisabled(true);
        AddWidget(mReplayButton);
    }

    mDialWidget = std::make_unique<DialWidget>(this);

    mMarquees.mLeft = new MarqueeWidget(FONT_SMALL_DISP, kMarqueeStartDelay, kMarqueeScrollDelay,
                                        kMarqueeLinePause, kMarqueeEndPause, -1);
    mMarquees.mLeft->Resize(BOARD_LEFT_SCORE_POD_X, BOARD_SCORE_POD_Y, BOARD_SCORE_POD_WIDTH,
                            BOARD_SCORE_POD_HEIGHT);
    mMarquees.mRight = new MarqueeWidget(FONT_SMALL_DISP, kMarqueeStartDelay, kMarqueeScrollDelay,
                                         kMarqueeLinePause, kMarqueeEndPause, -1);
    mMarquees.mRight->Resize(BOARD_RIGHT_SCORE_POD_X, BOARD_SCORE_POD_Y, BOARD_SCORE_POD_WIDTH,
                             BOARD_SCORE_POD_HEIGHT);
    for (MarqueeWidget* marquee : {mMarquees.mLeft, mMarquees.mRight})
    {
        marquee->Pause();
        AddWidget(marquee);
    }

    for (const char* phrase : kTypingPhrases)
        mTypingChecks.emplace_back(phrase);

    mField.SetListener(this);
    mServices.Install();
    // Clear reaches into the managers, the gun and the dial without testing them, so it can run
    // only once they have all been made.
    Clear(true);
    ++sLiveCount;
}

// The order matters throughout. CheckIncTip reads the end-of-level dialog and the profile, so it
// runs while the dialog still exists. Widgets held by unique_ptr leave their parents before they
// are destroyed, or the tree would keep dangling pointers.
Board::~Board()
{
    CheckIncTip();
    --sLiveCount;
    mApp->UnloadGameResources();

    // Nothing the board deletes stays in the widget tree.
    for (Widget* widget :
         {static_cast<Widget*>(mReplayDialog.get()), static_cast<Widget*>(mEndLevelDialog.get()),
          static_cast<Widget*>(mSlotMachineDialog.get()), static_cast<Widget*>(mDialWidget.get())})
        if (widget->mParent)
            widget->mParent->RemoveWidget(widget);

    // The objects go before the managers they may call.
    mField.ClearObjects();
    mField.mGun = nullptr;
    // The opponent is dropped while the rules that hold it still exist.
    mLogicMgr->DropOpponent();
    mEffectMgr.reset();
    mFloatingTextMgr.reset();
    mInterfaceMgr.reset();
    mLogicMgr.reset();
    // Balls let go above hand their looping voices to the sound scheduler, which releases them.
    mServices.Uninstall();
    mSoundMgr.reset();
    mReplayDialog.reset();
    mEndLevelDialog.reset();
    mSlotMachineDialog.reset();

    mTypingChecks.clear();
    mRecord.DeleteReplays(false);
    RemoveAllWidgets(true);
    mDialWidget.reset();
}

// Null when there are no rules, so callers must test the result.
AIMgr* Board::Opponent() const
{
    return mLogicMgr ? mLogicMgr->Opponent() : nullptr;
}

// Resets the board for another level. A full clear also lifts the fixed choice of masters and is
// passed on to the rules; a partial one keeps that choice. The managers stay alive and are only
// emptied, so pointers to them remain good, while those to field objects do not.
void Board::Clear(bool full)
{
    mFreezeSteps = 0;
    mEmitters.clear();
    if (full)
        mCharactersFixed = false;
    mLogicMgr->Opponent()->Clear();
    mApp->mImageMgr->Clear();
    mField.mCollisionMgr->Clear();
    mEffectMgr->Clear();
    mFloatingTextMgr->Clear();
    mInterfaceMgr->Clear();
    mSoundMgr->Clear();
    mField.mGun->Clear();
    mLogicMgr->Clear(full, false);
    mCharacterMgr->Clear(false);
    mCharacterMgr->CalcLookPos(this, true);
    mField.ClearObjects();
    mLevelName.clear();
    // The counter is shared by all PhysObj, so it restarts only after the old objects have been
    // cleared and can't clash with their numbers.
    PhysObj::mCurSortId = 0;
    mReplay.mStartDelay = 0;
    mHasBackgroundObj = false;
    mBaseLevelLoaded = false;
    mField.SetSlowMo(false, 250);
    mRecord.DeleteReplays(false);
    mDialWidget->Reset();
    mFastForward.mHeld = false;
    // Lets the next level's end advance the adventure again.
    mBookings.mLevelAdvanced = false;
}

// The height is also handed to FieldView, so layout and field scaling change together; setting
// mDisplay alone would leave them apart.
void Board::SetDisplay(const DisplayLayout& display)
{
    mDisplay = display;
    FieldView::SetBoardHeight(display.boardHeight);
}

// The gun may hold no ball, hence the test. Balls in play are dereferenced untested, so mBalls
// must not contain null entries.
bool Board::IsLightningBallActive()
{
    if (mField.mGun->mBall.get() && mField.mGun->mBall->mElectrified)
        return true;
    return std::any_of(mField.mBalls.begin(), mField.mBalls.end(),
                       [](const SmartPtr<Ball>& ball) { return ball->mElectrified; });
}

// Turns the hat into a free effect at the place where it was drawn. The hat's position follows the
// ball's physical position, so the gap between drawn and physical is added: hat at 100, ball drawn
// at 52 but standing at 50, gives 102. It takes over the ball's speed and the field's gravity, so
// it flies on without a jump.
void Board::HatFallsOff(Ball& ball)
{
    Effect* hat = mEffectMgr->AddEffect(EffectType::Hat, ball.mHatX + ball.mDrawX - ball.mX,
                                        ball.mHatY + ball.mDrawY - ball.mY, 0, false);
    hat->mVelX = ball.mVelX;
    hat->mVelY = ball.mVelY;
    hat->mGravity = PhysObj::mGravity;
    hat->mDuration = 0;
    hat->mParam2 = ball.mHatBall.get() ? 1 : 0;
}

// Player id in the upper 32 bits, game mode from bit 16, game number below. Player 3, mode 2, game
// 5 gives 3 x 2^32 + 2 x 65536 + 5 = 12885032965. The parts are added, so they stay separable
// while the game number is within 0 to 65535. Without a profile the player part is 0.
int64_t Board::GameID()
{
    // Packed in unsigned arithmetic: a player id from 2^31 on fills the sign bit without overflow.
    const uint64_t playerId = mApp->mPlayerInfo ? uint64_t(mApp->mPlayerInfo->mId) : 0;
    return static_cast<int64_t>((playerId << 32) + (uint64_t(int64_t(mGameMode)) << 16) +
                                uint64_t(int64_t(mGameNum)));
}

// Looks at the first player's statistics only, so the second player's shots in a duel don't count.
bool Board::HasShot()
{
    return mLogicMgr->ShotStats()[0].mNumShots >= 1;
}

// Counts the tip of the end-of-level dialog as shown. DoLevelDone sets the pending flag and it is
// cleared here even without a profile, so each tip is counted at most once, however often this is
// called.
void Board::CheckIncTip()
{
    if (!mTipPending)
        return;
    if (mApp->mPlayerInfo)
        mApp->mPlayerInfo->IncTip(mEndLevelDialog->mTipCharacter);
    mTipPending = false;
}

// Only background objects whose picture exceeds 280 in both directions are switched; one of
// exactly 280 is left alone. mHasBackgroundObj changes only when such an object is found, so on a
// level without one it keeps its value.
void Board::SetShowBackground(bool show)
{
    mShowBackground = show;
    for (PhysObj* obj : mField.mObjects)
        if (obj->mBackground && obj->mImage && obj->mImage->GetWidth() > kBackgroundMinSize &&
            obj->mImage->GetHeight() > kBackgroundMinSize)
        {
            obj->mVisible = show;
            mHasBackgroundObj = show;
        }
}

// The dial is a sibling of the board in the manager, not its child, so it is added and removed by
// hand. Without a profile the right-handed layout is used.
void Board::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    manager->AddWidget(mDialWidget.get());
    const PlayerInfo* profile = mApp->mPlayerInfo;
    SetPadLayout(!(profile && profile->mLeftHanded));
}

void Board::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    manager->RemoveWidget(mDialWidget.get());
    NotifyRemoving();
}

// Takes down what the board has put on screen beside itself; otherwise these dialogs would outlast
// it and point to a board that is gone. The music is resumed in case the lucky spin had paused it.
void Board::NotifyRemoving()
{
    mSoundMgr->PauseMusic(false);
    if (WidgetManager* manager = mApp->mWidgetManager)
    {
        manager->RemoveWidget(mReplayDialog.get());
        manager->RemoveWidget(mSlotMachineDialog.get());
    }
    HideEndLevelDialog();
    mApp->KillDialog(DialogId::MasterSelection);
    mApp->KillDialog(DialogId::StoryPages);
}

void Board::SetVisible(bool visible)
{
    Widget::SetVisible(visible);
    mDialWidget->SetVisible(visible);
}

// The dial moves by the same step as the board: from x 40 to 10, it shifts by -30. The step is
// taken from the old mX and mY, so Widget::Move must come last.
void Board::Move(int x, int y)
{
    mDialWidget->Move(mDialWidget->mX + (x - mX), mDialWidget->mY + (y - mY));
    // The results lie over the board: they slide in and off with it, never over the screen beside.
    EndLevelDialog* results = mEndLevelDialog.get();
    if (results != nullptr && results->mWidgetManager != nullptr && results->mVisible)
        results->Move(results->mX + (x - mX), results->mY);
    Widget::Move(x, y);
}

// Places the board and the wheel side by side, the wheel at the right for right-handed players and
// at the left otherwise. The fast-forward area is in the board's own coordinates and lies in the
// top corner away from the wheel.
void Board::SetPadLayout(bool rightHanded)
{
    // The layout's picture: between the gutters, letterboxed on a taller display.
    const int left = mDisplay.gutterWidth + mDisplay.letterboxX;
    const int top = mDisplay.letterboxY;
    const int wheelWidth = SCREEN_WIDTH - BOARD_W;
    if (rightHanded)
    {
        Resize(left, top, BOARD_W, SCREEN_HEIGHT);
        mDialWidget->Resize(BOARD_W + left, top, wheelWidth, SCREEN_HEIGHT);
        mFastForward.mRect = TRect<int>(0, 0, BOARD_FFWD_RECT_W, BOARD_FFWD_RECT_H);
    }
    else
    {
        Resize(wheelWidth + left, top, BOARD_W, SCREEN_HEIGHT);
        mDialWidget->Resize(left, top, wheelWidth, SCREEN_HEIGHT);
        mFastForward.mRect = TRect<int>(BOARD_W - BOARD_FFWD_RECT_W, 0, BOARD_FFWD_RECT_W, BOARD_FFWD_RECT_H);
    }
    // Remembers the resting place after Resize has set it. Open dialogs are then shifted sideways
    // only, so one that is sliding vertically keeps its height.
    mLayoutPos = TPoint<int>(mX, mY);
    if (mEndLevelDialog->mParent && mEndLevelDialog->mVisible)
        mEndLevelDialog->Move(mX + BOARD_END_LEVEL_DIALOG_X, mEndLevelDialog->mY);
    if (Dialog* tip = mApp->GetDialog(DialogId::DuelRules))
        tip->Move(mX + BOARD_GAMETIP_DIALOG_X, tip->mY);
    if (Dialog* stage = mApp->GetDialog(DialogId::StoryPages))
        stage->Move(mX + BOARD_STAGE_DIALOG_X, stage->mY);
}

// Slides the results off only while the board itself is in a manager and they are visible;
// otherwise they are removed at once, because a board being taken down can't wait for an
// animation.
void Board::HideEndLevelDialog()
{
    EndLevelDialog* dialog = mEndLevelDialog.get();
    if (dialog->mWidgetManager && dialog->mVisible && mWidgetManager)
        dialog->DoScrollOff(false);
    else if (dialog->mParent)
        dialog->mParent->RemoveWidget(dialog);
}

// The dialog object lives as long as the board, so being in a widget manager, not being non-null,
// tells whether the wheel is shown.
bool Board::SlotMachineShown() const
{
    return mSlotMachineDialog->mWidgetManager != nullptr;
}

// Unlike the wheel, the results can be in the manager yet invisible, so both are checked.
bool Board::ResultsShown() const
{
    return mEndLevelDialog->mWidgetManager != nullptr && mEndLevelDialog->mVisible;
}

// If the renderer reports that it drew nothing further to cover, no overlay is requested. The
// second overlay is asked for only while the wheel slides off; each priority deferred here comes
// back to DrawOverlay.
void Board::Draw(Graphics* g)
{
    if (!mRenderer->Draw(g))
        return;
    DeferOverlay(0);
    if (SlotMachineShown() && mSlotMachineDialog->mResultTimer >= SlotMachineDialog::kSlideOffAt)
        DeferOverlay(kOverWheelOverlay);
}

void Board::DrawOverlay(Graphics* g)
{
    mRenderer->DrawOverlay(g);
}

// The bucket must rank above the wheel, or the wheel would cover it.
static_assert(Board::kOverWheelOverlay > SlotMachineDialog::kPriority);

// Position and size are each converted on their own, from board units to pixels at the current
// board height.
TRect<int> Board::ScaledFieldRect() const
{
    const int h = mDisplay.boardHeight;
    return TRect<int>(ScaledUnits(mFieldRect.mX, h), ScaledUnits(mFieldRect.mY, h),
                      ScaledUnits(mFieldRect.mWidth, h), ScaledUnits(mFieldRect.mHeight, h));
}

int Board::BottomRailTop() const
{
    return SCREEN_HEIGHT - (mInterfaceMgr ? mInterfaceMgr->BottomRailRows() : 0);
}

// Handles the two priorities that Draw defers; another value draws nothing.
void Board::DrawOverlay(Graphics* g, int priority)
{
    if (priority == 0)
    {
        DrawOverlay(g);
        return;
    }
    if (priority == kOverWheelOverlay)
        mRenderer->DrawBucketOverWheel(g);
}

// The veil follows the zoom's fade: half the fade steps give 65 of 130. The clamp keeps a fade
// counter outside its range from producing an invalid alpha.
int Board::FeverCamVeilAlpha() const
{
    constexpr int kFeverCamVeilAlpha = 130;
    if (!mZoom.mFever || !mApp->Is3DAccelerated())
        return 0;
    return kFeverCamVeilAlpha * std::clamp(mZoom.mFade, 0, ZoomState::kFadeSteps) / ZoomState::kFadeSteps;
}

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
        // The start delay runs down, so the difference is the number of steps waited: after 10 of
        // them the veil is at half strength, from 20 on at full.
        int steps = std::min(SlotMachineDialog::kStartDelay - wheel.mStartDelay, kSpinVeilSteps);
        // The steps left until removal are stretched over the 20 veil steps; halfway through the
        // slide gives 10. Multiplying before dividing keeps the integer division from dropping to
        // 0 too early.
        if (wheel.mResultTimer >= SlotMachineDialog::kSlideOffAt)
            steps = std::max(0, SlotMachineDialog::kRemoveAfter - wheel.mResultTimer) * kSpinVeilSteps /
                    (SlotMachineDialog::kRemoveAfter - SlotMachineDialog::kSlideOffAt);
        return kFieldVeilAlpha * std::clamp(steps, 0, kSpinVeilSteps) / kSpinVeilSteps;
    }
    // The duel's rules leave the level undimmed behind them.
    const LogicState state = mLogicMgr->Snapshot().mState;
    const bool cardUp = (state == LOGIC_INITLEVEL || state == LOGIC_CHARACTERDIALOG) &&
                        mApp->GetDialog(DialogId::StoryPages) != nullptr &&
                        mApp->GetDialog(DialogId::DuelRules) == nullptr;
    return cardUp ? kFieldVeilAlpha : 0;
}

// Shows the story card on the first attempt at a level that has a text. The early return comes
// before mInDialog is set, or the board would be marked as in a dialog that never opened.
void Board::DoStageDialog(bool scroll)
{
    const LevelInfo* level = mApp->GetCurLevelInfo();
    if (!level || level->mDialogText.empty() || mLevelAttempt >= 2)
        return;
    mInDialog = true;

    const PlayerInfo* player = mApp->mPlayerInfo;
    // While the profile hasn't reached the pack's last stage, the first player's master is
    // expected to carry the stage's number; if it differs, the choice is brought into line before
    // the card is made.
    if (player && player->GetmMaxStage() < player->mPackLastStage &&
        mLogicMgr->Snapshot().mCharacter[0] != mApp->mCurStage)
        mLevels.SyncCharacterOptions(true);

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

// The dialog's width is read before Resize changes it. Widening by two gutters while starting at
// the letterbox edge keeps the centre at letterbox + gutter + half of SCREEN_WIDTH, the middle of
// the layout.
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

// Init runs before the size is read, so the wheel is centred on the board with the size it has
// after being set up. The music stays paused until RemoveSlotMachineDialog.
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

// Does nothing when the wheel isn't shown, so a repeated call doesn't resume the music. The
// manager is fetched first because it is still needed after the dialog has left it.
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
    // The wheel lay over the board, so whether the pointer is over the board is worked out afresh
    // from its last position.
    mIsOver = Contains(manager->mLastMouseX, manager->mLastMouseY);
}

// The board's end of a level: its booking into the application's stores, and the end-of-level
// dialog that shows it.

LevelResults* Board::GetLevelResults()
{
    // Results set on the board take precedence over those of the rules; with neither the answer is
    // null.
    if (mLevelResults != nullptr)
        return mLevelResults;
    return mLogicMgr ? mLogicMgr->GetLevelResults() : nullptr;
}

// Gathers the finished level's facts and the application's stores for one booking. A new
// LevelBooking is made for each question, so what has to last between them is kept in the board's
// mBookings. Advancing the level is handed over as a function, which leaves the booking without a
// need to know the application.
LevelBooking Board::Booking(LevelResults& results)
{
    FinishedLevel level;
    level.mMode = mGameMode;
    level.mAppMode = mApp->mGameMode;
    level.mLevelName = mLevelName;
    level.mTwoPlayer = mLogicMgr && mLogicMgr->Snapshot().mTwoPlayer;
    level.mShotStats = mLogicMgr ? mLogicMgr->ShotStats() : nullptr;
    level.mChallenge = mTrophyInfo;
    level.mChallengeLevelIndex = mTrophyLevelIndex;
    AppRoles* app = mApp;
    BookingStores stores{app->mPlayerInfo, app->mHighScoreMgr, app->mStatsMgr,
                         app->mStageMgr,   &app->mDuelTally,   [app] { app->IncLevel(1); }};
    return LevelBooking(results, std::move(level), mBookings, std::move(stores));
}

// The booking comes first because its outcome decides which dialog is set up, and the score list
// fetched for that dialog then includes the new result. The tip is examined last, after the dialog
// has been initialised.
void Board::DoLevelDone()
{
    LevelResults* results = GetLevelResults();
    if (!results)
    {
        OutputDebugStringA("DoLevelDone: no rules results; nothing booked\n");
        return;
    }
    mEndLevelDialog->mMode = Booking(*results).Book();
    InitEndLevelDialog(mEndLevelDialog->mMode, true);
    mTipPending = !mEndLevelDialog->mTip.empty();
}

// False when there are no results to judge by.
bool Board::IsCurTrophyBeaten(bool final)
{
    LevelResults* results = GetLevelResults();
    return results && Booking(*results).ChallengeBeaten(final);
}

void Board::SubmitTotalStats()
{
    if (LevelResults* results = GetLevelResults())
        Booking(*results).SubmitTotalStats();
}

void Board::InitEndLevelDialog(EndLevelMode mode, bool scroll)
{
    // The dialog keeps the store's own list: the entered name and the cleared fresh flags land
    // in the high scores that are saved.
    HighScoreMgr::ScoreList* scores = nullptr;
    // Only quick play and a won adventure level show a score list; for other outcomes the dialog
    // gets null.
    if ((mGameMode == GAMEMODE_QUICKPLAY || mode == ENDLEVEL_ADVENTURE_WON) && mApp->mHighScoreMgr)
        scores = mApp->mHighScoreMgr->GetScores(GetFileName(mLevelName, true), true, -1);
    mEndLevelDialog->Init(mode, scores);
    ResizeEndLevelDialog();
    if (scroll)
        mEndLevelDialog->DoScroll(1, Display());
}

void Board::FinishHighScoreEntryDialog(const std::string& name)
{
    mEndLevelDialog->FinishHighScoreEntryDialog(name);
}

// Placed relative to the board, so it must run again if the board's position changes while the
// dialog is hidden.
void Board::ResizeEndLevelDialog()
{
    mEndLevelDialog->Resize(mX + BOARD_END_LEVEL_DIALOG_X, mY + BOARD_END_LEVEL_DIALOG_Y,
                            BOARD_END_LEVEL_DIALOG_W, SCREEN_HEIGHT);
}

// Reaching the results of a duel counts as having seen its rules, so the profile stops showing
// them and is marked as changed. The HasWidget test keeps a second call from adding the dialog
// twice.
void Board::ShowEndLevelDialog()
{
    PlayerInfo* profile = mApp->mPlayerInfo;
    if (mLogicMgr->Snapshot().mTwoPlayer && profile && profile->mShowDuelRules)
    {
        profile->mShowDuelRules = false;
        profile->mDirty = true;
    }
    mApp->PlayMenuMusic();
    EndLevelDialog* dialog = mEndLevelDialog.get();
    dialog->SetVisible(true);
    if (WidgetManager* manager = mApp->mWidgetManager; manager && !manager->HasWidget(dialog))
        manager->AddWidget(dialog);
    // The board may have moved since the dialog was sized, so its x is set again; y is left to the
    // scrolling.
    dialog->Move(mX + BOARD_END_LEVEL_DIALOG_X, dialog->mY);
}

} // namespace Vask
