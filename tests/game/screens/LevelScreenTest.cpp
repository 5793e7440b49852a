// The level picker: the grid's taps, locks and random entry, the picker's start positions and
// its road from a tap to the board.
#include "game/screens/LevelScreen.h"

#include "framework/widgets/CGPointOps.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Field/LayoutConstants.h"
#include "game/LevelPickerFixture.h"
#include "game/screens/LevelDetailsDialog.h"
#include "game/screens/LevelScreenGeometry.h"
#include "game/screens/LevelThumbnailsWidget.h"
#include "game/screens/LevelThumbnailsWidgetListener.h"
#include "game/ui/GameButton.h"
#include "game/ui/SkelvScrollWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Vask;

namespace
{

// The count is never reset, so a test that makes several taps compares it with the value before
// each tap or with the running total.
struct CountingListener : LevelThumbnailsWidgetListener
{
    void SelectionChanged() override { ++mCalls; }
    int mCalls = 0;
};

// The grid alone, 440 pixels of pane beside its 387-pixel pack column (base layout).
class LevelGrid : public VaskTest::LevelPickerFixture
{
  protected:
    static constexpr int kPaneWidth = 440;

    // The height is 13 rows of 72 pixels: the random band and the second pack's 12 stages; the
    // first pack has 11 and leaves its last row empty. Set the profile and catalogue before
    // calling this, and make a new grid after changing them, as the tests here do.
    std::unique_ptr<LevelThumbnailsWidget> MakeGrid()
    {
        auto grid = std::make_unique<LevelThumbnailsWidget>(&mApp, &mListener);
        grid->Resize(0, 0, THUMB_STAGE_WIDTH + kPaneWidth, (ROW_HEIGHT + LEVEL_SCREEN_STAGE_ROW_GAP) * 13);
        return grid;
    }

    CountingListener mListener;
};

TEST_F(LevelGrid, TapsFindTheirItemInEitherColumn)
{
    auto grid = MakeGrid();
    // The table below is written in base layout pixels, so a different layout stops the test here
    // instead of failing case by case.
    ASSERT_EQ(THUMB_STAGE_WIDTH, 387);
    ASSERT_EQ(ROW_HEIGHT, 68);
    const int random = grid->GetRandomLevelIndex();
    // The random entry's index is one past the last level: 23 stages of 5 levels are items 0 to
    // 114.
    ASSERT_EQ(random, 115);
    struct Case
    {
        const char* what;
        int x, y;
        int item; // -1: ignored
    };
    // A row is y / 72, with row 0 the random band. Thumbnails repeat every 76 pixels, and the gaps
    // to their right and below count as part of them. For "right row 12", x 500 is 56 pixels past
    // the inset's end at 444, so level 0; row 12 of the right column is stage 11 + 12 - 1 = 22,
    // giving item 110. In the left column row 11 is stage 10, so its fifth level is 10 * 5 + 4 =
    // 54.
    const Case cases[] = {
        {"left inset", 7, 100, -1},
        {"first pixel past the inset", 8, 100, 0},
        {"random band, left column", 100, 30, random},
        {"random band, right column", 600, 30, random},
        {"label column", 400, 100, -1},
        {"right column's first 2 x GAP pixels", 444, 100, -1},
        {"right column's first thumbnail", 445, 100, 55},
        {"right column's right inset", 820, 100, -1},
        {"right row 1, last thumbnail", 819, 100, 59},
        {"right row 12", 500, 12 * 72 + 10, 22 * 5 + 0},
        {"left row below the first pack", 50, 12 * 72 + 10, -1},
        {"gap below a band", 100, 72 + 69, 1},
        {"right of a thumbnail", 7 + 74 + 1, 100, 0},
        {"left row 11, last level", 7 + 4 * 76 + 3, 11 * 72 + 3, 54},
    };
    for (const Case& c : cases)
    {
        // An ignored tap leaves the selection alone, so without this reset the previous case's
        // item would still be there and -1 could not be expected.
        grid->mSelectedIndex = -1;
        const int calls = mListener.mCalls;
        grid->MouseUp(c.x, c.y, 1);
        EXPECT_EQ(grid->mSelectedIndex, c.item) << c.what;
        EXPECT_EQ(mListener.mCalls - calls, c.item < 0 ? 0 : 1) << c.what;
    }
}

TEST_F(LevelGrid, SelectedRectsAreInTheirColumnsView)
{
    auto grid = MakeGrid();
    struct Case
    {
        int item;
        TRect<int> rect;
    };
    // The picture's offset in its cell is (74 - 61) / 2 = 6 and (66 - 49) / 2 = 8, both rounded
    // down. Second-pack items are given as seen with the pane swung by 387: item 55 is at 440 -
    // 387 + 6 = 59, not at its grid x of 446.
    const Case cases[] = {
        // The 74 x 66 cell's picture: 61 x 49, centred in it.
        {0, {7 + 6, 73 + 8, 61, 49}},
        {54, {7 + 4 * 76 + 6, 11 * 72 + 1 + 8, 61, 49}},
        {55, {kPaneWidth - 387 + 6, 73 + 8, 61, 49}},
        {114, {kPaneWidth - 387 + 4 * 76 + 6, 12 * 72 + 1 + 8, 61, 49}},
    };
    for (const Case& c : cases)
    {
        grid->mSelectedIndex = c.item;
        TRect<int> rect;
        grid->GetSelectedRect(&rect);
        EXPECT_EQ(std::vector<int>({rect.mX, rect.mY, rect.mWidth, rect.mHeight}),
                  std::vector<int>({c.rect.mX, c.rect.mY, c.rect.mWidth, c.rect.mHeight}))
            << c.item;
    }
}

TEST_F(LevelGrid, TheFurthestPositionLocksTheLevelsFromItOn)
{
    // Each pack has its own furthest position, and the level at that position is itself locked.
    // Stage 0, level 2 leaves items 0 and 1 open; stage 11, level 0 is item 55, so the whole
    // second pack is locked.
    UseProfile(0, 2, 11, 0);
    auto grid = MakeGrid();
    EXPECT_FALSE(grid->mDisplayInfo[0].mLocked);
    EXPECT_FALSE(grid->mDisplayInfo[1].mLocked);
    EXPECT_TRUE(grid->mDisplayInfo[2].mLocked);
    EXPECT_TRUE(grid->mDisplayInfo[55].mLocked);
    EXPECT_TRUE(grid->CanSelectItem(grid->GetRandomLevelIndex()));

    // A second-pack position opens second-pack levels only, and the random entry with them.
    UseProfile(0, 0, 12, 1);
    grid = MakeGrid();
    EXPECT_TRUE(grid->mDisplayInfo[0].mLocked);
    EXPECT_FALSE(grid->mDisplayInfo[55].mLocked);
    // Stage 12, level 1 is item 12 * 5 + 1 = 61, the first locked one; item 60 just before it is
    // still open.
    EXPECT_FALSE(grid->mDisplayInfo[60].mLocked);
    EXPECT_TRUE(grid->mDisplayInfo[61].mLocked);
    EXPECT_TRUE(grid->CanSelectItem(grid->GetRandomLevelIndex()));
}

TEST_F(LevelGrid, ALockedTapFlashesForThirtyTwoStepsAndSelectsNothing)
{
    // Both positions stand on their pack's first level, so no level is open and the random entry
    // has nothing to choose from.
    UseProfile(0, 0, 11, 0);
    auto grid = MakeGrid();
    for (const auto& info : grid->mDisplayInfo)
        ASSERT_TRUE(info.mLocked);
    EXPECT_FALSE(grid->CanSelectItem(grid->GetRandomLevelIndex()));

    grid->MouseUp(100, 30, 1);  // the dead random band
    grid->MouseUp(100, 100, 1); // level (0, 1)
    EXPECT_EQ(grid->mSelectedIndex, -1);
    EXPECT_EQ(mListener.mCalls, 0);
    EXPECT_EQ(grid->mDisplayInfo[1].mLockAlpha, 255);
    // The flash has to be visible through step 31 and gone at step 32. A fall of 8 a step fits:
    // 255 - 31 * 8 = 7, and the next step reaches the bottom.
    for (int step = 1; step <= 32; ++step)
    {
        grid->Update();
        EXPECT_EQ(grid->mDisplayInfo[1].mLockAlpha > 0, step < 32) << step;
    }
}

TEST_F(LevelGrid, TappingTheSelectedLevelAgainTellsTheListenerButKeepsTheRender)
{
    auto grid = MakeGrid();
    grid->MouseUp(100, 100, 1);
    EXPECT_EQ(grid->mSelectedIndex, 1);
    EXPECT_TRUE(grid->mThumbnailDirty);
    // The flag is cleared by hand because nothing is drawn in this test. It must be raised again
    // only by a change of selection, as with the tap at x 200 on item 2, while the listener hears
    // of each accepted tap.
    grid->mThumbnailDirty = false; // as after the render of the selection
    grid->MouseUp(100, 100, 1);
    EXPECT_EQ(mListener.mCalls, 2);
    EXPECT_FALSE(grid->mThumbnailDirty);
    grid->MouseUp(200, 100, 1);
    EXPECT_TRUE(grid->mThumbnailDirty);
}

TEST_F(LevelGrid, ClearedAndAcedSetsAreThoseOfTheLevelsOwnPack)
{
    // The positions 11-0 and 23-0 lie one past each pack's last level, so every level of both
    // packs is open.
    PlayerInfo& profile = UseProfile(11, 0, 23, 0);
    profile.mClearedLevelSet[0].insert("S0L1"); // compared without regard to case
    profile.mAcedLevelSet[0].insert("s0l1");
    profile.mAcedLevelSet[1].insert("s0l2"); // the other pack's set: no ribbon
    profile.mClearedLevelSet[1].insert("s11l0");
    // The current pack is the second one, yet item 1 must still be looked up in the first pack's
    // sets: the level's stage decides, not the pack in play.
    SetGameLevelPack(1);
    auto grid = MakeGrid();
    EXPECT_TRUE(grid->mDisplayInfo[1].mCleared);
    EXPECT_TRUE(grid->mDisplayInfo[1].mAced);
    EXPECT_FALSE(grid->mDisplayInfo[2].mAced);
    EXPECT_TRUE(grid->mDisplayInfo[55].mCleared);
}

TEST_F(LevelGrid, AShortCatalogueLeavesPlaceholdersThatCannotBeChosen)
{
    FillCatalogue(20, 3); // 98 levels: stages 20 to 22 and two levels of stage 19 missing
    auto grid = MakeGrid();
    // The grid keeps an entry for all 115 places even when the catalogue is shorter. An entry
    // without a level has a null mLevelInfo, so code that reads it must check first; such entries
    // are also marked locked.
    ASSERT_EQ(grid->mDisplayInfo.size(), 115u);
    EXPECT_EQ(grid->GetRandomLevelIndex(), 115);
    EXPECT_EQ(grid->mDisplayInfo[98].mLevelInfo, nullptr);
    EXPECT_TRUE(grid->mDisplayInfo[98].mLocked);
    EXPECT_FALSE(grid->CanSelectItem(98));
    EXPECT_FALSE(grid->CanSelectItem(114));
    EXPECT_TRUE(grid->CanSelectItem(97));
    // Row 9 of the right column is stage 11 + 9 - 1 = 19, so this is item 95. The next two taps
    // hit missing levels and must leave that selection in place.
    grid->MouseUp(500, 9 * 72 + 10, 1); // stage 19, level 0 of the right column
    EXPECT_EQ(grid->mSelectedIndex, 95);
    grid->MouseUp(700, 9 * 72 + 10, 1); // stage 19, level 3: missing
    EXPECT_EQ(grid->mSelectedIndex, 95);
    grid->MouseUp(500, 12 * 72 + 10, 1);
    EXPECT_EQ(grid->mSelectedIndex, 95);
    // The shown name counts from one: item 95 is stage 19, level 0, hence 20-1.
    EXPECT_EQ(grid->GetSelectedLevelName(), L"Level 20-1");
}

// The picker on the 480x320 base screen.
class LevelPicker : public VaskTest::LevelPickerFixture
{
  protected:
    // Set the mode, level pack and stored scroll position on the application before calling this,
    // since the tests read the header and start position straight afterwards.
    std::unique_ptr<LevelScreen> MakeScreen(bool freshStart, bool curPackOnly)
    {
        auto screen = std::make_unique<LevelScreen>(&mApp, freshStart, curPackOnly);
        screen->Resize(0, 0, 480, 320);
        return screen;
    }
};

TEST_F(LevelPicker, StartsWhereItsFlagsAndTheLastLevelSay)
{
    struct Case
    {
        const char* what;
        bool freshStart, curPackOnly;
        int pack;
        int storedX, storedY;
        int x, y;
        bool firstPackButton, secondPackButton;
        int rows;
    };
    // A fresh start ignores the stored position; a return restores it. A picker limited to the
    // current pack takes its column from the pack, even against the stored x, and shows neither
    // pack button. Its height is the random band plus that pack's stages: 1 + 11 = 12 rows for the
    // first pack, 13 for the second.
    const Case cases[] = {
        {"fresh start", true, false, 1, -387, -300, 0, 0, false, true, 13},
        {"back from a second-pack level", false, false, 1, -387, -300, -387, -300, true, false, 13},
        {"back from a first-pack level", false, false, 0, 0, -120, 0, -120, false, true, 13},
        {"challenge of the second pack", true, true, 1, 0, -120, -387, 0, false, false, 13},
        {"challenge of the first pack", true, true, 0, -387, -120, 0, 0, false, false, 12},
    };
    for (const Case& c : cases)
    {
        SetGameLevelPack(c.pack);
        mApp.mLevelScreenScrollX = c.storedX;
        mApp.mLevelScreenScrollY = c.storedY;
        auto screen = MakeScreen(c.freshStart, c.curPackOnly);
        EXPECT_EQ(screen->mThumbnailsWidget->mX, c.x) << c.what;
        EXPECT_EQ(screen->mThumbnailsWidget->mY, c.y) << c.what;
        EXPECT_EQ(screen->mBorrinButton->mVisible, c.firstPackButton) << c.what;
        EXPECT_EQ(screen->mDusklenButton->mVisible, c.secondPackButton) << c.what;
        EXPECT_EQ(screen->mThumbnailsWidget->mHeight, 72 * c.rows) << c.what;
        // The right column begins where the pane ends, so the grid's pane width has to match the
        // scroll widget's for taps and rectangles to agree.
        EXPECT_EQ(screen->mThumbnailsWidget->GetPaneWidth(), screen->mScrollWidget->mWidth) << c.what;
    }
}

TEST_F(LevelPicker, HeaderNamesTheMode)
{
    struct Case
    {
        GameMode mode;
        const wchar_t* header;
    };
    for (const Case& c : {Case{GAMEMODE_QUICKPLAY, L"Quick Play"}, Case{GAMEMODE_DUEL, L"Two Player Duel"},
                          Case{GAMEMODE_CHALLENGE, L"Pick a Level"}})
    {
        mApp.mGameMode = c.mode;
        mApp.mCurTrophyId = 9999;
        EXPECT_EQ(MakeScreen(true, false)->mDialogHeader, c.header);
    }
}

TEST_F(LevelPicker, PlayFromTheCardStartsTheLevelAndRemembersThePane)
{
    mApp.mGameMode = GAMEMODE_QUICKPLAY;
    auto screen = MakeScreen(false, false);
    mApp.mWidgetManager->AddWidget(screen.get());
    screen->mScrollWidget->SetScrollOffset(CGPointMake(-387.0f, -200.0f), false);
    // Stage 13, level 2 in the right column, seen from the pane's scroll position.
    const int paneWidth = screen->mScrollWidget->mWidth;
    // The tap is in grid coordinates, so the scroll offset plays no part in it. Row 3 of the right
    // column is stage 11 + 3 - 1 = 13, and with level 2 that makes item 13 * 5 + 2 = 67.
    screen->mThumbnailsWidget->MouseUp(paneWidth + 2 * 76 + 5, 3 * 72 + 5, 1);
    ASSERT_EQ(screen->mThumbnailsWidget->mSelectedIndex, 67);
    LevelDetailsDialog* card = screen->mDetailsDialog;
    EXPECT_TRUE(mApp.mWidgetManager->HasWidget(card));
    EXPECT_EQ(card->mStage, 13);
    EXPECT_EQ(card->mLevel, 2);
    EXPECT_EQ(GetGameLevelPack(), 1);
    EXPECT_EQ(card->mAceScoreText, L"Ace Score: 300,000");
    ASSERT_NE(card->mScores, nullptr);
    EXPECT_EQ(card->mScores->size(), 10u); // the default list of a level never played
    // The pane must not scroll under the open card; closing the card gives scrolling back.
    EXPECT_EQ(screen->mScrollWidget->mScrollMode, ScrollWidget::SCROLL_NONE);

    screen->PlayPressed();
    EXPECT_FALSE(mApp.mWidgetManager->HasWidget(card));
    EXPECT_EQ(mApp.mCurStage, 13);
    EXPECT_EQ(mApp.mCurLevel, 2);
    // The pane's offset is stored when play starts, and these are the values a picker made without
    // a fresh start opens at.
    EXPECT_EQ(mApp.mLevelScreenScrollX, -387);
    EXPECT_EQ(mApp.mLevelScreenScrollY, -200);
    EXPECT_EQ(mApp.mLog, std::vector<std::string>{"board 010"});
    EXPECT_NE(mApp.mStageMgr->GetStageInfo(13)->GetLevelInfo(2)->mLastUseTime, -1000);
    // The test's unique_ptr owns the screen, so the manager has to let go of it before the pointer
    // destroys it.
    mApp.mWidgetManager->RemoveWidget(screen.get());
}

TEST_F(LevelPicker, BackClosesTheCardAndLetsThePaneScrollAgain)
{
    auto screen = MakeScreen(true, false);
    ASSERT_TRUE(screen->mDusklenButton->mVisible);
    screen->mThumbnailsWidget->MouseUp(100, 100, 1);
    ASSERT_TRUE(mApp.mWidgetManager->HasWidget(screen->mDetailsDialog));
    // The pack switch would stand out past the card's frame: hidden while the card is up.
    EXPECT_FALSE(screen->mDusklenButton->mVisible);
    screen->Closed();
    EXPECT_FALSE(mApp.mWidgetManager->HasWidget(screen->mDetailsDialog));
    // Only the button that was showing before the card comes back; the other one stays hidden.
    EXPECT_TRUE(screen->mDusklenButton->mVisible);
    EXPECT_FALSE(screen->mBorrinButton->mVisible);
    EXPECT_EQ(screen->mScrollWidget->mScrollMode, ScrollWidget::SCROLL_VERTICAL);
    // Closing the card leads nowhere else. Only the button press that follows, sent to the screen
    // and not to the card, goes to the main menu.
    EXPECT_TRUE(mApp.mLog.empty());
    screen->ButtonDepress(Dialog::ID_YES);
    EXPECT_EQ(mApp.mLog, std::vector<std::string>{"main menu"});
}

TEST_F(LevelPicker, PackButtonsSwingThePaneAndSwapPlaces)
{
    auto screen = MakeScreen(true, false);
    screen->ButtonDepress(LevelScreen::kSecondPackButton);
    EXPECT_TRUE(screen->mBorrinButton->mVisible);
    EXPECT_FALSE(screen->mDusklenButton->mVisible);
    // The scroll's target is checked and not its position, because no update runs here to move the
    // pane.
    EXPECT_EQ(screen->mScrollWidget->mScrollTarget.x, -387.0f);
    screen->ButtonDepress(LevelScreen::kFirstPackButton);
    EXPECT_FALSE(screen->mBorrinButton->mVisible);
    EXPECT_TRUE(screen->mDusklenButton->mVisible);
    EXPECT_EQ(screen->mScrollWidget->mScrollTarget.x, 0.0f);
}

TEST_F(LevelPicker, RandomEntryPicksAPassedLevelAndFollowsItsPack)
{
    struct Case
    {
        const char* what;
        GameMode mode;
        int stage0, level0, stage1, level1;
        std::vector<int> flagged; // items excluded from random choice
        std::vector<int> allowed; // items the choice may land on; empty: none
    };
    // Duel mode has items 0 to 2 open and skips the flagged 0 and 1, which leaves 2. Quick play
    // ignores the flags. In the last case position 0-1 leaves a single open level, and the tap is
    // expected to start nothing.
    const Case cases[] = {
        {"duel skips flagged levels", GAMEMODE_DUEL, 0, 3, 11, 0, {0, 1}, {2}},
        {"quick play may take them", GAMEMODE_QUICKPLAY, 0, 2, 11, 0, {0}, {0, 1}},
        {"second pack only", GAMEMODE_QUICKPLAY, 0, 0, 11, 2, {}, {55, 56}},
        {"no candidate", GAMEMODE_QUICKPLAY, 0, 1, 11, 0, {}, {}},
    };
    for (const Case& c : cases)
    {
        // The catalogue is filled anew for each case so that the flags set for one do not carry
        // over to the next.
        FillCatalogue(23);
        for (int item : c.flagged)
            mApp.mStageMgr->GetStageInfo(item / 5)->GetLevelInfo(item % 5)->mExcludeFromRand = true;
        UseProfile(c.stage0, c.level0, c.stage1, c.level1);
        mApp.mGameMode = c.mode;
        // The choice is random, so one round could miss a wrong pick. The rounds check that no
        // choice falls outside the allowed items, not that each allowed item turns up.
        for (int round = 0; round < 12; ++round)
        {
            mApp.mLog.clear();
            // Stage 5, level 4 is item 29, which is in no allowed list, so a tap that leaves the
            // position unchanged cannot pass for a choice. The pack starts at 0 so that a
            // second-pack pick has to switch it.
            mApp.mCurStage = 5;
            mApp.mCurLevel = 4;
            SetGameLevelPack(0);
            auto screen = MakeScreen(true, false);
            screen->mThumbnailsWidget->MouseUp(100, 30, 1);
            if (c.allowed.empty())
            {
                EXPECT_TRUE(mApp.mLog.empty()) << c.what;
                EXPECT_EQ(mApp.mCurStage * 5 + mApp.mCurLevel, 29) << c.what;
                continue;
            }
            const int item = mApp.mCurStage * 5 + mApp.mCurLevel;
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), item), c.allowed.end()) << c.what << item;
            EXPECT_EQ(GetGameLevelPack(), mApp.mCurStage < 11 ? 0 : 1) << c.what;
            // The random entry goes straight to the board; no PLAY press is needed.
            EXPECT_EQ(mApp.mLog, std::vector<std::string>{"board 010"}) << c.what;
        }
    }
}

} // namespace
