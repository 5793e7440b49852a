/*
 * Lays the challenge grid in a scrolling pane above the footer button and runs the exchange
 * between the grid, one reusable details card and the app. The grid reports a tap through
 * SelectionChanged, which copies the selected record into the card, stops the pane from scrolling
 * and adds the card to the widget manager. Closed undoes that and returns to the grid, while
 * PlayPressed removes the card and goes on to DoPlay, which opens the next screen. The grid's
 * selected index is the shared state: it outlives the card's removal, so DoPlay looks the
 * challenge up again from it.
 */
#include "game/screens/TrophyScreen.h"

#include "framework/core/VaskString.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/CGPointOps.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/model/TrophyInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/TrophyMgr.h"
#include "game/records/TrophyPage.h"
#include "game/roles/AppRoles.h"
#include "game/screens/TrophyDetailsDialog.h"
#include "game/screens/TrophyThumbnailsWidget.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/PickerCommon.h"
#include "game/ui/SkelvScrollWidget.h"

#include <algorithm>

namespace Vask
{

namespace
{

// True only for a single entry that is exactly "pick" in either case: the length test turns away a
// longer name that merely starts with it, such as "picks".
bool IsPick(const TrophyInfo* trophy)
{
    if (trophy == nullptr || trophy->mLevels.size() != 1)
        return false;
    const std::string& name = trophy->mLevels.front();
    return name.size() == 4 && StrPrefixNoCase(name.c_str(), "pick");
}

// The distance from one row's top to the next. No gap follows the last row, so n rows take n
// pitches less one gap.
int RowPitchOf()
{
    return TROPHY_ROW_HEIGHT + TROPHY_SCR_ROW_GAP_W;
}

constexpr int kCueGap = 4; // layout units clear above and below the scroll cue in the foot

} // namespace

TrophyScreen::TrophyScreen(AppRoles* app, bool freshStart)
    : SkelvDialog(kDialogId, true, PickerText(0x1E4, L"MASTER CHALLENGES"), L"", PickerText(0x1E5, L""), 3),
      mApp(app), mDetailsDialog(nullptr), mThumbnailsWidget(nullptr), mScrollWidget(nullptr)
{
    // The row sizes start at zero and are worked out from the layout constants here, before any
    // layout reads them.
    AssignTrophyScreenGeometry();
    mApp->UnloadMainMenuResources();
    mApp->UnloadGameResources();
    mApp->LoadQuickplayResources();
    mThumbnailsWidget = new TrophyThumbnailsWidget(mApp, this);
    mScrollWidget = new SkelvScrollWidget();
    mScrollWidget->mShowScrollCues = true;
    mScrollWidget->mCuesInFoot = true;
    mScrollWidget->SetScrollMode(ScrollWidget::SCROLL_VERTICAL);
    mScrollWidget->AddWidget(mThumbnailsWidget);
    AddWidget(mScrollWidget);
    // The saved value is the grid's own y as DoPlay stored it, which is negative once the grid has
    // been scrolled down.
    if (!freshStart)
        mScrollWidget->SetScrollOffset(CGPointMake(0.0f, float(mApp->mTrophyScreenScrollY)), false);
    if (mYesButton != nullptr)
        mYesButton->mLabel = PickerText(0x1E6, L"Main Menu");
    mDetailsDialog = new TrophyDetailsDialog(mApp, this);
    mFitFooterButton = true;
}

// The card leaves the widget manager and the pane leaves this dialog before either is deleted, so
// neither parent keeps a dangling pointer. The grid is not deleted here because the pane owns it.
TrophyScreen::~TrophyScreen()
{
    if (DetailsShown())
        mApp->mWidgetManager->RemoveWidget(mDetailsDialog);
    RemoveWidget(mScrollWidget);
    delete mScrollWidget;
    delete mDetailsDialog;
}

bool TrophyScreen::DetailsShown() const
{
    return IsShownByApp(mApp, mDetailsDialog);
}

int TrophyScreen::GetPreferredHeight(int)
{
    return SCREEN_HEIGHT;
}

void TrophyScreen::Resize(int x, int y, int w, int h)
{
    SkelvDialog::Resize(x, y, w, h);
    const int top = TROPHY_SCR_SCROLL_OFFSET_TOP + mContentInsets.mTop;
    // The footer button is a top-level widget: its y is on the screen.
    const int footerY = mYesButton != nullptr ? mYesButton->mY - y : h;
    const int bottom = footerY - TROPHY_SCR_SCROLL_ALPHA_EXTRA_PIX / 2;
    const int pages = mApp->mTrophyMgr->GetNumPagesCurGame();
    mThumbnailsWidget->Resize(mThumbnailsWidget->mX, mThumbnailsWidget->mY, TROPHY_ROW_WIDTH,
                              RowPitchOf() * pages - TROPHY_SCR_ROW_GAP_W);
    // The pane shows whole rows, centred with the backdrop's foot under them in the room between
    // the title and the footer: no row stands cut at its foot before the first scroll. The foot
    // holds the scroll cue with even gaps above and below it, as wide as the room allows.
    const int cueHeight = SkelvScrollWidget::CueFootHeight(0);
    const int room = bottom - top;
    // Adding one gap to the room makes up for the gap the last row lacks, and two layout units are
    // held back for the smallest gaps round the cue. With a pitch of 100, a gap of 10, a room of
    // 330, a cue of 20 and a unit of 1, this is 318 / 100 = 3 rows and a pane of 290. The 20 left
    // over would give cue gaps of 10, which the clamp cuts to 4. If no row fits, the pane takes
    // the whole room.
    const int wholeRows = (room - cueHeight - 2 * LayoutUnit() + TROPHY_SCR_ROW_GAP_W) / RowPitchOf();
    const int paneHeight = wholeRows > 0 ? wholeRows * RowPitchOf() - TROPHY_SCR_ROW_GAP_W : room;
    mScrollWidget->mCueFootGap =
        std::clamp((room - paneHeight - cueHeight) / 2, LayoutUnit(), kCueGap * LayoutUnit());
    const int foot = SkelvScrollWidget::CueFootHeight(mScrollWidget->mCueFootGap);
    mScrollWidget->Resize(w / 2 - TROPHY_ROW_WIDTH / 2, top + std::max(0, room - paneHeight - foot) / 2,
                          TROPHY_ROW_WIDTH, paneHeight);
    mScrollWidget->SetRows(0, RowPitchOf(), TROPHY_SCR_ROW_GAP_W);
    mScrollWidget->ClientSizeChanged();
}

void TrophyScreen::Draw(Graphics* g)
{
    SkelvDialog::Draw(g);
    // Uses the cue gap that Resize chose, so the backdrop's foot matches the space reserved there.
    const int foot = SkelvScrollWidget::CueFootHeight(mScrollWidget->mCueFootGap);
    DrawPaneBackdrop(g, mScrollWidget, TROPHY_SCR_SCROLL_ALPHA_EXTRA_PIX,
                     foot - TROPHY_SCR_SCROLL_ALPHA_EXTRA_PIX);
}

void TrophyScreen::ButtonDepress(int id)
{
    if (id != ID_YES)
        return;
    // The card is its own entry in the widget manager, not a child of this dialog, so it has to be
    // taken out separately.
    if (DetailsShown())
        mApp->mWidgetManager->RemoveWidget(mDetailsDialog);
    mApp->KillDialog(this);
    mApp->DoToMenu();
}

void TrophyScreen::SelectionChanged()
{
    // A second selection while the card is up would otherwise add the same card to the widget
    // manager again.
    if (DetailsShown())
        return;
    const int index = mThumbnailsWidget->mSelectedIndex;
    // The index is -1 until the first tap.
    if (index < 0 || index >= int(mThumbnailsWidget->mDisplayInfo.size()))
        return;
    const TrophyThumbnailsWidget::TrophyDisplayInfo& info = mThumbnailsWidget->mDisplayInfo[size_t(index)];
    TrophyInfo* trophy = info.mTrophyInfo;
    if (trophy == nullptr)
        return;
    TrophyDetailsDialog* card = mDetailsDialog;
    card->mDescription = trophy->mDesc;
    // A challenge without a description of its own shows its page's.
    if (card->mDescription.empty() && info.mPage != nullptr)
        card->mDescription = info.mPage->mDesc;
    card->SetCaption(trophy->mName.c_str());
    card->mNumLevels = int(trophy->mLevels.size());
    card->mRandomLevels = info.mIsRandom;
    card->mWon = info.mWon;
    // The card is reused, so its badge counters restart at each opening.
    card->mBadgeDelay = TrophyDetailsDialog::kBadgeDelaySteps;
    card->mBadgeFade = 0;
    // Clears what the last challenge left: after one with three levels, a challenge with one level
    // would still show two old records.
    std::fill(std::begin(card->mLevels), std::end(card->mLevels), nullptr);
    // A random challenge's entry is a keyword, not a level name, so its slots stay null.
    if (!info.mIsRandom)
    {
        // The card has room for three level records; longer lists show their first level.
        const size_t count = std::min(trophy->mLevels.size(), size_t(TrophyDetailsDialog::kMaxLevels));
        for (size_t i = 0; i < count; ++i)
            card->mLevels[i] = mApp->mStageMgr->GetLevelInfoByName(trophy->mLevels[i]);
    }
    mScrollWidget->SetScrollMode(ScrollWidget::SCROLL_NONE);
    // The card keeps to the layout's width, centred on a wider display like the pane under it.
    const int dw = SCREEN_WIDTH;
    const int dh = SCREEN_HEIGHT;
    card->Resize(mWidth / 2 - dw / 2, mHeight / 2 - dh / 2, dw, dh);
    // DoPlay hides the card, so a reused card must be made visible again.
    card->SetVisible(true);
    mApp->mWidgetManager->AddWidget(card);
    card->Show();
}

void TrophyScreen::Closed()
{
    mApp->mWidgetManager->RemoveWidget(mDetailsDialog);
    mScrollWidget->SetScrollMode(ScrollWidget::SCROLL_VERTICAL);
}

void TrophyScreen::PlayPressed()
{
    mApp->mWidgetManager->RemoveWidget(mDetailsDialog);
    DoPlay();
}

// The image still belongs to the grid, which deletes it, and is null if it could not be made.
void TrophyScreen::GetThumbnailInfo(Image** image, TRect<int>* rect)
{
    *image = mThumbnailsWidget->GetSelectedThumbnail();
    mThumbnailsWidget->GetSelectedRect(rect);
    // Turns the grid's coordinates into this dialog's. Only y takes the grid's own offset, as the
    // pane scrolls vertically: a picture at y 150 in a grid at -120 in a pane at 80 lands at 110.
    rect->mX += mScrollWidget->mX;
    rect->mY += mScrollWidget->mY + mThumbnailsWidget->mY;
}

void TrophyScreen::DoPlay()
{
    const int index = mThumbnailsWidget->mSelectedIndex;
    if (index < 0 || index >= int(mThumbnailsWidget->mDisplayInfo.size()))
        return;
    TrophyInfo* trophy = mThumbnailsWidget->mDisplayInfo[size_t(index)].mTrophyInfo;
    if (trophy == nullptr)
        return;
    mDetailsDialog->SetVisible(false);
    mApp->mCurTrophyId = trophy->mId;
    mApp->mTrophyScreenScrollY = mThumbnailsWidget->mY;
    // The level picker of the current pack chooses a "pick" challenge's level.
    if (IsPick(trophy))
        mApp->ShowLevelScreen(false, false, true);
    else
        mApp->ShowBoard(true, true, false);
}

} // namespace Vask
