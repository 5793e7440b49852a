/*
 * Runs the level picker: a scrolling grid of thumbnails for two packs side by side, switch buttons
 * between the packs, and a details card over the grid. A tap in the grid arrives in
 * SelectionChanged, which either starts a random level at once or fills and shows the card; the
 * card answers through PlayPressed or Closed. Both ways of starting a level end in DoPlay, which
 * expects the current stage and level to be set in the app already. The grid's scroll position is
 * kept in the app, so a later picker can open where the last one was left.
 */
#include "game/screens/LevelScreen.h"

#include "framework/core/VaskString.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/CGPointOps.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/model/TrophyInfo.h"
#include "game/records/GameLevelPack.h"
#include "game/records/HighScoreMgr.h"
#include "game/records/LevelInfo.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/TrophyMgr.h"
#include "game/roles/AppRoles.h"
#include "game/screens/LevelDetailsDialog.h"
#include "game/screens/LevelScreenGeometry.h"
#include "game/screens/LevelThumbnailsWidget.h"
#include "game/ui/GameButton.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/PickerCommon.h"
#include "game/ui/SkelvScrollWidget.h"

#include <algorithm>

namespace Vask
{

namespace
{

constexpr int NUM_STAGES_BORRIN = StageMgr::FIRST_PACK_STAGES;
// LAST_STAGE is itself a valid stage, counted from 0, hence the + 1.
constexpr int NUM_STAGES_DUSKLEN = StageMgr::LAST_STAGE + 1 - StageMgr::FIRST_PACK_STAGES;
constexpr int kPaneMargin = 8; // layout units between the frame's inner edge and the list
constexpr int kCueGap = 4;     // layout units clear above and below the scroll cue in the foot

// The image's size of one of its two stacked states.
void SizeToState(GameButton* button)
{
    Image* image = button->mImage;
    if (image != nullptr)
        button->Resize(button->mX, button->mY, image->GetWidth(), image->GetHeight() / 2);
}

// The pack switch the card hid comes back.
void ShowAgain(GameButton*& hidden)
{
    // The pointer is taken by reference and cleared, so a second call does nothing and a button is
    // not shown again by a later card that hid none.
    if (hidden != nullptr)
        hidden->SetVisible(true);
    hidden = nullptr;
}

} // namespace

void SetLevelPackForStage(int stage)
{
    // The first stage of the second pack is number FIRST_PACK_STAGES itself, so the comparison is
    // strict. The pack is held in two places, and both must change together.
    const int pack = stage < StageMgr::FIRST_PACK_STAGES ? 0 : 1;
    SetGameLevelPack(pack);
    AppRoles::mGameLevelPack = pack;
}

LevelScreen::LevelScreen(AppRoles* app, bool freshStart, bool curPackOnly)
    : SkelvDialog(kDialogId, true, L"", L"", L"", 3), mApp(app), mDetailsDialog(nullptr),
      mBorrinButton(nullptr), mDusklenButton(nullptr), mCurPackOnly(curPackOnly), mThumbnailsWidget(nullptr),
      mScrollWidget(nullptr)
{
    AssignLevelScreenGeometry();
    mApp->UnloadMainMenuResources();
    mApp->UnloadGameResources();
    // The buttons below take their image pointers when they are constructed, so the resources are
    // loaded before them.
    mApp->LoadQuickplayResources();

    mThumbnailsWidget = new LevelThumbnailsWidget(mApp, this);
    mScrollWidget = new SkelvScrollWidget();
    mScrollWidget->mShowScrollCues = true;
    mScrollWidget->mCuesInFoot = true;
    mScrollWidget->SetScrollMode(ScrollWidget::SCROLL_VERTICAL);
    mScrollWidget->AddWidget(mThumbnailsWidget);
    AddWidget(mScrollWidget);

    mBorrinButton = new GameButton(IMAGE_DLG_BUTTON_BORRIN, kFirstPackButton, this, true);
    mDusklenButton = new GameButton(IMAGE_DLG_BUTTON_DUSKLEN, kSecondPackButton, this, true);
    SizeToState(mBorrinButton);
    SizeToState(mDusklenButton);
    // A fresh picker stands on the first pack, so only the switch leading to the second is
    // offered. At most one of the two is visible at a time.
    mBorrinButton->SetVisible(false);
    mDusklenButton->SetVisible(true);

    if (!mCurPackOnly && !freshStart)
    {
        mScrollWidget->SetScrollOffset(
            CGPointMake(float(mApp->mLevelScreenScrollX), float(mApp->mLevelScreenScrollY)), false);
        // DoPlay saved the grid's position, which moves left as the pane scrolls right. A negative
        // x therefore means the second pack was in view, and the switch back to the first is the
        // one to offer.
        if (mApp->mLevelScreenScrollX < 0)
        {
            mBorrinButton->SetVisible(true);
            mDusklenButton->SetVisible(false);
        }
    }
    else if (mCurPackOnly)
    {
        // Held to the current pack, the pane opens on that pack's half of the grid and neither
        // switch is shown, so the player has no button to leave it.
        const float x = GetGameLevelPack() == 1 ? float(-THUMB_STAGE_WIDTH) : 0.0f;
        mScrollWidget->SetScrollOffset(CGPointMake(x, 0.0f), false);
        mBorrinButton->SetVisible(false);
        mDusklenButton->SetVisible(false);
    }
    AddWidget(mBorrinButton);
    AddWidget(mDusklenButton);
    if (mYesButton != nullptr)
        mYesButton->mLabel = PickerText(0x109, L"Main Menu");

    // One card serves every level. It is a child of the app's widget manager only while open, so
    // this screen keeps ownership and deletes it itself.
    mDetailsDialog = new LevelDetailsDialog(mApp, this);

    if (mApp->mGameMode == GAMEMODE_DUEL)
    {
        mDialogHeader = PickerText(0x10A, L"Two Player Duel");
    }
    else if (mApp->mGameMode == GAMEMODE_CHALLENGE)
    {
        TrophyInfo* challenge =
            mApp->mTrophyMgr != nullptr ? mApp->mTrophyMgr->GetTrophyInfoById(mApp->mCurTrophyId) : nullptr;
        // A challenge that can't be looked up, or a missing trophy manager, falls back to the
        // general heading.
        mDialogHeader = challenge != nullptr ? challenge->mName : PickerText(0x10B, L"Pick a Level");
    }
    else
    {
        mDialogHeader = PickerText(0x10C, L"Quick Play");
    }
    mFitFooterButton = true;
}

LevelScreen::~LevelScreen()
{
    mApp->UnloadQuickplayResources();
    // The widget manager must let go of an open card before it is deleted below, or it would keep
    // a dangling pointer.
    if (mDetailsDialog != nullptr && DetailsShown())
        mApp->mWidgetManager->RemoveWidget(mDetailsDialog);
    for (Widget* child : {static_cast<Widget*>(mScrollWidget), static_cast<Widget*>(mBorrinButton),
                          static_cast<Widget*>(mDusklenButton)})
    {
        RemoveWidget(child);
        delete child;
    }
    delete mDetailsDialog;
}

bool LevelScreen::DetailsShown() const
{
    return IsShownByApp(mApp, mDetailsDialog);
}

int LevelScreen::GetPreferredHeight(int)
{
    return SCREEN_HEIGHT;
}

void LevelScreen::Resize(int x, int y, int w, int h)
{
    // The base class goes first, because the layout below works from the footer button's position.
    SkelvDialog::Resize(x, y, w, h);
    // On a display wider than the layout the list keeps to the layout's width, centred.
    const int gutter = std::clamp(mApp->mDisplay.gutterWidth, 0, w / 4);
    // The list's dark panel keeps an even margin inside the frame on both sides.
    const int margin = 2 + kPaneMargin * LayoutUnit();
    const int left = gutter + mContentInsets.mLeft + margin;
    const int right = w - gutter - mContentInsets.mRight - margin;
    const int top = mContentInsets.mTop + LEVEL_SCREEN_OFFSET_TOP_Y;
    // One row more than the longer pack has stages. The grid is THUMB_STAGE_WIDTH wider than the
    // pane, so scrolling by that much to the second pack brings the grid's right edge exactly to
    // the pane's.
    int rows = std::max(NUM_STAGES_DUSKLEN, NUM_STAGES_BORRIN) + 1;
    if (mCurPackOnly && GetGameLevelPack() == 0)
        --rows;
    // The grid's position is the pane's scroll offset: only its size changes here.
    mThumbnailsWidget->Resize(mThumbnailsWidget->mX, mThumbnailsWidget->mY,
                              THUMB_STAGE_WIDTH + (right - left),
                              (ROW_HEIGHT + LEVEL_SCREEN_STAGE_ROW_GAP) * rows);
    // The footer button is a top-level widget: its y is on the screen.
    const int footerY = mYesButton != nullptr ? mYesButton->mY - y : h;
    // The pane shows whole bands: no band stands cut through its thumbnails' captions before the
    // first scroll. Under them the backdrop's foot holds the scroll cue with even gaps above and
    // below it, as wide as the room left over the buttons allows.
    const int bottom = footerY - LEVEL_SCREEN_SCROLL_ALPHA_EXTRA_PIX / 2;
    const int cueHeight = SkelvScrollWidget::CueFootHeight(0);
    // Sets aside the cue's height and at least one layout unit above and below it before rows are
    // counted.
    const int room = bottom - cueHeight - 2 * LayoutUnit() - top;
    const int rowStep = ROW_HEIGHT + LEVEL_SCREEN_STAGE_ROW_GAP;
    // The last row needs no gap under it, so one gap is added before dividing. With a step of 100
    // including a gap of 10, a room of 290 gives 300 / 100 = 3 rows and a pane of 290, while 289
    // gives 2 rows and a pane of 190. If not even one row fits, the pane takes all the room.
    const int wholeRows = (room + LEVEL_SCREEN_STAGE_ROW_GAP) / rowStep;
    const int paneHeight = wholeRows > 0 ? wholeRows * rowStep - LEVEL_SCREEN_STAGE_ROW_GAP : room;
    // Half of what is left over goes on each side of the cue: with 340 from top to bottom, a pane
    // of 290 and a cue of 20, that is 15, cut to 8 where a layout unit is 2 pixels.
    mScrollWidget->mCueFootGap =
        std::clamp((bottom - top - paneHeight - cueHeight) / 2, LayoutUnit(), kCueGap * LayoutUnit());
    mScrollWidget->Resize(left, top, right - left, paneHeight);
    mScrollWidget->SetRows(0, rowStep, LEVEL_SCREEN_STAGE_ROW_GAP);
    // Called last, once the grid, the pane and the row step all have their new values.
    mScrollWidget->ClientSizeChanged();
    // The pack switches stand in the footer's row, flush with the pane's sides and centred on
    // the footer button's height.
    const int footerMid =
        mYesButton != nullptr ? footerY + mYesButton->mHeight / 2 : footerY - mBorrinButton->mHeight;
    // Without a footer button the middle lies one switch height above the bottom edge: at a height
    // of 600 a switch 40 high runs from 540 to 580.
    mBorrinButton->Move(left, footerMid - mBorrinButton->mHeight / 2);
    mDusklenButton->Move(right - mDusklenButton->mWidth, footerMid - mDusklenButton->mHeight / 2);
}

void LevelScreen::Draw(Graphics* g)
{
    SkelvDialog::Draw(g);
    // The last two arguments below add up to the whole foot: a foot of 30 with 10 extra pixels is
    // passed as 10 and 20.
    const int foot = SkelvScrollWidget::CueFootHeight(mScrollWidget->mCueFootGap);
    DrawPaneBackdrop(g, mScrollWidget, LEVEL_SCREEN_SCROLL_ALPHA_EXTRA_PIX,
                     foot - LEVEL_SCREEN_SCROLL_ALPHA_EXTRA_PIX);
}

void LevelScreen::ButtonDepress(int id)
{
    const int paneWidth = mScrollWidget->mWidth;
    const int paneHeight = mScrollWidget->mHeight;
    switch (id)
    {
    case ID_YES:
        // The card belongs to the widget manager's list and not to this dialog's children, so
        // closing the dialog would not take it down.
        if (DetailsShown())
            mApp->mWidgetManager->RemoveWidget(mDetailsDialog);
        mApp->KillDialog(this);
        mApp->DoToMenu();
        break;
    case kFirstPackButton:
        // The rectangle is in the grid's coordinates. Negating the grid's y names the part now in
        // view, so a grid at -300 gives a top of 300 and the switch moves sideways without losing
        // the row.
        mScrollWidget->ScrollRectIntoView(TRect<int>(0, -mThumbnailsWidget->mY, paneWidth, paneHeight), true);
        mDusklenButton->SetVisible(true);
        mBorrinButton->SetVisible(false);
        break;
    case kSecondPackButton:
        mScrollWidget->ScrollRectIntoView(
            TRect<int>(THUMB_STAGE_WIDTH, -mThumbnailsWidget->mY, paneWidth, paneHeight), true);
        mDusklenButton->SetVisible(false);
        mBorrinButton->SetVisible(true);
        break;
    default:
        break;
    }
}

void LevelScreen::SelectionChanged()
{
    // One card at a time: a selection arriving while it is open must not refill it or hide a
    // second switch.
    if (DetailsShown())
        return;
    const int item = mThumbnailsWidget->mSelectedIndex;
    if (item == mThumbnailsWidget->GetRandomLevelIndex())
    {
        int stage = -1;
        int level = -1;
        const bool skipExcluded = mApp->mGameMode == GAMEMODE_DUEL;
        if (mApp->mPlayerInfo != nullptr)
        {
            mApp->mStageMgr->GetRandomLevel(mApp->mPlayerInfo, stage, level, skipExcluded, 0, true, false);
        }
        else
        {
            // Without a profile every level of both packs can be chosen.
            mApp->mStageMgr->GetRandomLevel(StageMgr::FIRST_PACK_STAGES, 0, StageMgr::LAST_STAGE + 1, 0,
                                            stage, level, skipExcluded, 0, true, false);
        }
        // Both start at -1, so a draw that finds no level leaves the app's current level and pack
        // untouched.
        if (stage < 0 || level < 0)
            return;
        mApp->mCurStage = stage;
        mApp->mCurLevel = level;
        SetLevelPackForStage(stage);
        DoPlay();
        return;
    }
    if (item < 0 || item >= LevelThumbnailsWidget::kNumItems)
        return;
    const LevelThumbnailsWidget::LevelDisplayInfo& info = mThumbnailsWidget->mDisplayInfo[size_t(item)];
    if (info.mLevelInfo == nullptr)
        return;
    // The list must not scroll under the open card; Closed turns scrolling on again.
    mScrollWidget->SetScrollMode(ScrollWidget::SCROLL_NONE);
    // Items run through the stages five levels at a time, both counted from 0: item 37 is stage 7,
    // level 2.
    mDetailsDialog->mStage = item / 5;
    mDetailsDialog->mLevel = item % 5;
    // The pack is chosen here, before the card opens; PlayPressed sets only stage and level and
    // relies on it.
    SetLevelPackForStage(item / 5);
    mDetailsDialog->SetCaption(info.mName);
    mDetailsDialog->mScores =
        mApp->mHighScoreMgr->GetScores(info.mLevelInfo->mName, false, info.mLevelInfo->mAceScore);
    mDetailsDialog->mCleared = info.mCleared;
    mDetailsDialog->mAced = info.mAced;
    mDetailsDialog->mAceScoreText = StrFormat(PickerText(0x2C1, L"Ace Score: %S").c_str(),
                                              CommaSeparate(info.mLevelInfo->mAceScore).c_str());
    // The card keeps to the layout's width, centred on a wider display like the list under it.
    const int dw = SCREEN_WIDTH;
    const int dh = SCREEN_HEIGHT;
    // Half the difference in width goes to each side: a screen 1280 wide with a 1024 card puts its
    // left edge at 640 - 512 = 128.
    mDetailsDialog->Resize(mWidth / 2 - dw / 2, mHeight / 2 - dh / 2, dw, dh);
    // The pack switch stands out past the card's frame: it steps aside until the card is closed.
    mSwitchUnderCard = mBorrinButton->mVisible    ? mBorrinButton
                       : mDusklenButton->mVisible ? mDusklenButton
                                                  : nullptr;
    if (mSwitchUnderCard != nullptr)
        mSwitchUnderCard->SetVisible(false);
    mApp->mWidgetManager->AddWidget(mDetailsDialog);
    mDetailsDialog->Show();
}

void LevelScreen::PlayPressed()
{
    mApp->mWidgetManager->RemoveWidget(mDetailsDialog);
    ShowAgain(mSwitchUnderCard);
    // The index passed the range check in SelectionChanged before the card opened, so it is split
    // into stage and level without another test.
    const int item = mThumbnailsWidget->mSelectedIndex;
    mApp->mCurLevel = item % 5;
    mApp->mCurStage = item / 5;
    DoPlay();
}

void LevelScreen::Closed()
{
    mApp->mWidgetManager->RemoveWidget(mDetailsDialog);
    ShowAgain(mSwitchUnderCard);
    mScrollWidget->SetScrollMode(ScrollWidget::SCROLL_VERTICAL);
}

void LevelScreen::GetThumbnailInfo(Image** image, TRect<int>* rect)
{
    *image = mThumbnailsWidget->GetSelectedThumbnail();
    mThumbnailsWidget->GetSelectedRect(rect);
    rect->mX += mScrollWidget->mX;
    rect->mY += mScrollWidget->mY + mThumbnailsWidget->mY;
}

void LevelScreen::DoPlay()
{
    // Saved before the board is shown, for the constructor of the next picker to restore. This is
    // the grid's position inside the pane, zero or negative once scrolled.
    mApp->mLevelScreenScrollX = mThumbnailsWidget->mX;
    mApp->mLevelScreenScrollY = mThumbnailsWidget->mY;
    mApp->ShowBoard(false, true, false);
    // A stage or level that can't be found only skips the time mark; the board has already been
    // requested.
    StageInfo* stage = mApp->mStageMgr->GetStageInfo(mApp->mCurStage);
    if (LevelInfo* level = stage != nullptr ? stage->GetLevelInfo(mApp->mCurLevel) : nullptr)
        mApp->mStageMgr->MarkLastUseTime(level);
}

} // namespace Vask
