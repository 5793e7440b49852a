// The challenge picker: its grid's taps, the details card it fills and the badge timing, and
// starting a challenge.
#include "game/screens/TrophyScreen.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/TextDrawObserver.h"
#include "framework/widgets/CGPointOps.h"
#include "framework/widgets/WidgetManager.h"
#include "game/GameWidgetsFixture.h"
#include "game/LevelPickerFixture.h"
#include "game/model/TrophyInfo.h"
#include "game/screens/TrophyDetailsDialog.h"
#include "game/screens/TrophyThumbnailsWidget.h"
#include "game/screens/TrophyThumbnailsWidgetListener.h"
#include "game/ui/SkelvScrollWidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

// Drives the challenge grid, its details card and the screen that holds both by calling their
// input and update methods directly. A tap goes to the grid's MouseUp, which turns the point into
// a challenge index counted across the packs and tells its listener; within a full screen this
// also fills the card and opens it. The tests call Closed() themselves before they choose another
// challenge. CountingListener takes the screen's place when the grid is tested alone. The
// challenge at index i has the id 100 + i, as in 111 for index 11.
struct CountingListener : TrophyThumbnailsWidgetListener
{
    void SelectionChanged() override { ++mCalls; }
    int mCalls = 0;
};

// The challenges come in pages of five, one page per grid row. The first pack owns the first eight
// pages, indices 0 to 39, and the second pack starts at index 40.
class ChallengePicker : public VaskTest::LevelPickerFixture
{
  protected:
    ChallengePicker() { FillChallenges(20); }

    std::unique_ptr<TrophyThumbnailsWidget> MakeGrid()
    {
        auto grid = std::make_unique<TrophyThumbnailsWidget>(&mApp, &mListener);
        // Twelve rows of 72 pixels need 864, so a height of 900 holds the second pack's last row.
        grid->Resize(0, 0, TROPHY_ROW_WIDTH, 12 * 75);
        return grid;
    }

    std::unique_ptr<TrophyScreen> MakeScreen(bool freshStart)
    {
        auto screen = std::make_unique<TrophyScreen>(&mApp, freshStart);
        screen->Resize(0, 0, 480, 320);
        return screen;
    }

    CountingListener mListener;
};

TEST_F(ChallengePicker, TapsFindTheChallengeOfTheirRowAndColumn)
{
    AssignTrophyScreenGeometry();
    // The tap positions below are worked out from these two sizes, so a different geometry stops
    // the test here.
    ASSERT_EQ(TROPHY_ROW_HEIGHT + 4, 72);
    ASSERT_EQ(TROPHY_ROW_WIDTH, 421);
    struct Case
    {
        const char* what;
        int pack;
        int x, y;
        int index; // -1: nothing selected
    };
    // Columns start at 19 and are 79 wide, and rows are 72 high. The point (100, 80) gives column
    // 81 / 79 = 1 and row 80 / 72 = 1, so index 5 + 1 = 6; row 11 of the second pack gives 40 + 11
    // * 5 = 95. A tap at x 420 is past the last column's end, 19 + 5 * 79 = 414, but still counts
    // as column 4.
    const Case cases[] = {
        {"inset", 0, 19, 40, -1},
        {"first column", 0, 20, 40, 0},
        {"right of the fifth thumbnail", 0, 420, 40, 4},
        {"caption strip", 0, 100, 3, 1},
        {"gap below the row", 0, 100, 70, 1},
        {"second row", 0, 100, 80, 6},
        {"second pack's first row", 1, 20, 40, 40},
        {"second pack's last row", 1, 20, 11 * 72 + 40, 95},
        {"below the first pack's rows", 0, 20, 8 * 72 + 40, -1},
    };
    for (const Case& c : cases)
    {
        SetGameLevelPack(c.pack);
        // A new grid starts without a selection, so an index left by the last case cannot satisfy
        // this one.
        auto grid = MakeGrid();
        grid->MouseUp(c.x, c.y, 1);
        EXPECT_EQ(grid->mSelectedIndex, c.index) << c.what;
        EXPECT_EQ(mListener.mCalls, c.index < 0 ? 0 : 1) << c.what;
        mListener.mCalls = 0;
    }

    // The second pack's first row is grid row 0; the card flips from the picture inside its cell.
    SetGameLevelPack(1);
    auto grid = MakeGrid();
    grid->mSelectedIndex = 40;
    TRect<int> rect;
    grid->GetSelectedRect(&rect);
    EXPECT_EQ(std::vector<int>({rect.mX, rect.mY, rect.mWidth, rect.mHeight}),
              std::vector<int>({25, 24, 55, 34}));
}

TEST_F(ChallengePicker, RecordsMarkWonAndRandomChallenges)
{
    // The special words match in any letter case but not as a mere beginning: "RANDOM" and "Pick"
    // count, while "picker" is taken as a level name and not found.
    Challenge(0).mLevels = {"RANDOM"};
    Challenge(1).mLevels = {"Pick"};
    Challenge(2).mLevels = {"picker"};
    auto grid = MakeGrid();
    EXPECT_FALSE(grid->mDisplayInfo[3].mWon) << "no profile, no stars";
    EXPECT_TRUE(grid->mDisplayInfo[0].mIsRandom);
    EXPECT_TRUE(grid->mDisplayInfo[1].mIsRandom);
    EXPECT_FALSE(grid->mDisplayInfo[2].mIsRandom);
    EXPECT_EQ(grid->mDisplayInfo[2].mFirstLevel, nullptr) << "an unknown level name";
    EXPECT_NE(grid->mDisplayInfo[3].mFirstLevel, nullptr);

    // Id 103 goes into the second pack's set and 104 into the first's, so with the second pack
    // current only index 3 is won.
    UseProfile(0, 0, 11, 0).mTrophySet[1].insert(103);
    mProfile.mTrophySet[0].insert(104);
    SetGameLevelPack(1);
    grid = MakeGrid();
    EXPECT_TRUE(grid->mDisplayInfo[3].mWon) << "the current pack's set";
    EXPECT_FALSE(grid->mDisplayInfo[4].mWon);
}

TEST_F(ChallengePicker, LevelCountTexts)
{
    // The values sit on both sides of the step from one digit to two, with a three-digit count at
    // the end.
    for (const auto& [count, text] : {std::pair{0, L"0"}, std::pair{9, L"9"}, std::pair{10, L"10"},
                                      std::pair{11, L"11"}, std::pair{125, L"125"}})
        EXPECT_EQ(LevelCountText(count), text) << count;
}

TEST_F(ChallengePicker, AShortPageLeavesEmptySlotsThatCannotBeChosen)
{
    // Page 0 keeps three challenges, so its columns 3 and 4 are empty. A page still takes five
    // slots, which is why five pages give 25 entries.
    mApp.mTrophyMgr->mPages[0].mTrophies.resize(3);
    mApp.mTrophyMgr->mPages.resize(5); // fewer pages than the pack has rows
    auto grid = MakeGrid();
    ASSERT_EQ(grid->mDisplayInfo.size(), 25u);
    EXPECT_EQ(grid->mDisplayInfo[3].mTrophyInfo, nullptr);
    // The point is at x 19 + 237 + 5 = 261, in column 3, the first empty slot.
    grid->MouseUp(19 + 3 * 79 + 5, 40, 1);
    EXPECT_EQ(grid->mSelectedIndex, -1);
    // Row 6 would be index 30, past the 25 entries.
    grid->MouseUp(20, 6 * 75 + 40, 1);
    EXPECT_EQ(grid->mSelectedIndex, -1);
    EXPECT_EQ(mListener.mCalls, 0);
}

TEST_F(ChallengePicker, CardTakesTheChallengesDetails)
{
    Challenge(6).mDesc = L"Clear three levels";
    // The unknown name still counts as a level and keeps its place, so mNumLevels is 5 and
    // mLevels[2] is null.
    Challenge(6).mLevels = {"s1l0", "s1l1", "nowhere", "s1l3", "s1l4"};
    Challenge(7).mLevels = {"rand1", "rand2", "rand3", "rand4", "rand5",
                            "rand6", "rand7", "rand8", "rand9", "rand10"};
    auto screen = MakeScreen(true);
    TrophyDetailsDialog* card = screen->mDetailsDialog;

    // The point (103, 90) is column 1 of row 1, index 6. The list must not scroll while the card
    // is open, and Closed() turns vertical scrolling back on.
    screen->mThumbnailsWidget->MouseUp(19 + 79 + 5, 90, 1);
    ASSERT_TRUE(mApp.mWidgetManager->HasWidget(card));
    EXPECT_EQ(std::wstring(card->mCaption), L"Challenge 6");
    EXPECT_EQ(card->mDescription, L"Clear three levels");
    EXPECT_EQ(card->mNumLevels, 5);
    EXPECT_EQ(card->mLevels[0], mApp.mStageMgr->GetLevelInfoByName("s1l0"));
    EXPECT_EQ(card->mLevels[1], mApp.mStageMgr->GetLevelInfoByName("s1l1"));
    EXPECT_EQ(card->mLevels[2], nullptr);
    EXPECT_EQ(screen->mScrollWidget->mScrollMode, ScrollWidget::SCROLL_NONE);
    screen->Closed();
    EXPECT_EQ(screen->mScrollWidget->mScrollMode, ScrollWidget::SCROLL_VERTICAL);

    screen->mThumbnailsWidget->MouseUp(19 + 2 * 79 + 5, 90, 1);
    EXPECT_EQ(card->mDescription, L"About page 1") << "the page's text when the challenge has none";
    EXPECT_TRUE(card->mRandomLevels);
    // All ten names are counted, but a random one has no fixed level to point to, so mLevels[0] is
    // null.
    EXPECT_EQ(card->mNumLevels, 10);
    EXPECT_EQ(card->mLevels[0], nullptr);
    screen->Closed();
}

TEST_F(ChallengePicker, WonBadgeFadesInAfterTheFlipAndItsDelay)
{
    UseProfile(0, 0, 11, 0).mTrophySet[0].insert(100);
    auto screen = MakeScreen(true);
    TrophyDetailsDialog* card = screen->mDetailsDialog;
    // The second round opens the same card again to check that the delay and the fade start over
    // instead of staying at 0 and 40.
    for (int round = 0; round < 2; ++round)
    {
        screen->mThumbnailsWidget->MouseUp(20, 40, 1);
        ASSERT_TRUE(card->mWon);
        int steps = 0;
        while (card->IsAnimating())
        {
            card->Update();
            ++steps;
        }
        EXPECT_EQ(steps, ThumbnailDialog::kFlipSteps);
        // The step that completes the flip already counts down.
        EXPECT_EQ(card->mBadgeDelay, 49) << round;
        // The full delay is 50. The update that ended the flip used one step and these 49 use the
        // rest, with the fade still at 0 when they are done.
        for (int i = 0; i < 49; ++i)
            card->Update();
        EXPECT_EQ(card->mBadgeDelay, 0) << round;
        EXPECT_EQ(card->mBadgeFade, 0) << round;
        for (int i = 0; i < 39; ++i)
            card->Update();
        EXPECT_EQ(card->mBadgeFade, 39) << round;
        // The first of these two updates brings the fade to 40, and the second must leave it
        // there.
        card->Update();
        card->Update();
        EXPECT_EQ(card->mBadgeFade, 40) << round;
        screen->Closed();
    }

    screen->mThumbnailsWidget->MouseUp(19 + 79 + 5, 40, 1); // not won
    for (int i = 0; i < 200; ++i)
        card->Update();
    // For a challenge that is not won the delay does not start, so it still has its full 50 after
    // 200 updates.
    EXPECT_EQ(card->mBadgeDelay, 50);
    screen->Closed();
}

// The card's finished face holds the caption, the picture (with a random challenge's level
// count), the description and, once won, the badge: no further lines of its own.
TEST_F(ChallengePicker, CardWritesOnlyItsCaptionDescriptionAndLevelCount)
{
    struct Seen : TextDrawObserver
    {
        // Keeps the strings in the order they are drawn and ignores font, position and clipping.
        void TextDrawn(Font&, const std::wstring& text, int, int, const TRect<int>&) override
        {
            lines.push_back(text);
        }
        void ScrollingViewDrawn(const TRect<int>&, bool, bool) override {}
        std::vector<std::wstring> lines;
    };
    VaskTest::TenPixelFont font;
    VaskTest::GlobalSwap globals;
    for (Font** slot : {&FONT_OVERLOAD12OUTLINE, &FONT_OVERLOAD16OUTLINE, &FONT_OVERLOAD16})
        globals.Set(slot, &font);
    UseProfile(0, 0, 11, 0).mTrophySet[0].insert(100);
    Challenge(0).mDesc = L"Score big";
    Challenge(1).mLevels = {"s0l0", "s0l1", "s0l2"};
    Challenge(2).mLevels = {"rand1", "rand2"};
    struct Case
    {
        int column;
        std::wstring count; // the level count a random challenge writes over its picture
    };
    // Column 0 is won, column 1 lists three fixed levels and column 2 two random ones, so only the
    // last has a count to write, "2".
    for (const Case& c : {Case{0, L""}, Case{1, L""}, Case{2, L"2"}})
    {
        auto screen = MakeScreen(true);
        TrophyDetailsDialog* card = screen->mDetailsDialog;
        screen->mThumbnailsWidget->MouseUp(19 + c.column * 79 + 5, 40, 1);
        while (card->IsAnimating())
            card->Update();
        // The delay of 50 and the fade of 40 take 90 updates, so 200 are enough for a won badge to
        // be fully shown.
        for (int i = 0; i < 200; ++i)
            card->Update();
        Seen seen;
        SetTextDrawObserver(&seen);
        Graphics g;
        card->DrawContent(&g);
        // The observer is a local of this loop, so it has to be unhooked before it goes out of
        // scope.
        SetTextDrawObserver(nullptr);
        std::wstring description;
        for (const std::wstring& line : seen.lines)
        {
            // The caption and the count are dropped and the rest is joined with spaces, which
            // rebuilds a wrapped description; one more line on the card would make the comparison
            // fail. The empty check keeps a blank line from being skipped when no count is due.
            if (line == std::wstring(card->mCaption) || (!c.count.empty() && line == c.count))
                continue;
            description += (description.empty() ? L"" : L" ") + line;
        }
        EXPECT_EQ(description, card->mDescription) << "column " << c.column;
        screen->Closed();
    }
}

TEST_F(ChallengePicker, PlayStartsTheChallengeAndRemembersTheRow)
{
    struct Case
    {
        std::vector<std::string> levels;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {{"s0l0", "s0l1"}, {"board 110"}},
        {{"RaNdOm"}, {"board 110"}},
        // The level picker chooses the level of a "pick" challenge.
        {{"PICK"}, {"levels 001"}},
    };
    for (const Case& c : cases)
    {
        FillChallenges(20);
        Challenge(11).mLevels = c.levels;
        mApp.mLog.clear();
        auto screen = MakeScreen(true);
        // The offset is negative when the list has moved up. The tap goes straight to the grid in
        // the grid's own coordinates, so the scroll does not shift it: y 190 is row 2, x 103 is
        // column 1, index 11.
        screen->mScrollWidget->SetScrollOffset(CGPointMake(0.0f, -120.0f), false);
        screen->mThumbnailsWidget->MouseUp(19 + 79 + 5, 2 * 75 + 40, 1);
        ASSERT_EQ(screen->mThumbnailsWidget->mSelectedIndex, 11);
        screen->PlayPressed();
        EXPECT_FALSE(mApp.mWidgetManager->HasWidget(screen->mDetailsDialog));
        EXPECT_EQ(mApp.mCurTrophyId, 111);
        EXPECT_EQ(mApp.mTrophyScreenScrollY, -120);
        EXPECT_EQ(mApp.mLog, c.log) << c.levels.front();
    }
    // A screen that is not a fresh start takes up the stored -120, while a fresh one begins at the
    // top even though the value is still stored.
    EXPECT_EQ(MakeScreen(false)->mThumbnailsWidget->mY, -120);
    EXPECT_EQ(MakeScreen(true)->mThumbnailsWidget->mY, 0);

    mApp.mLog.clear();
    auto screen = MakeScreen(true);
    screen->ButtonDepress(Dialog::ID_YES);
    EXPECT_EQ(mApp.mLog, std::vector<std::string>{"main menu"});
}

} // namespace
