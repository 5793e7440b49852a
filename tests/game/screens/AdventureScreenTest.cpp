// The adventure statistics screen without a renderer: what each page writes for a profile, the
// bullet of the page in view, and where its two buttons lead.
#include "game/screens/AdventureScreen.h"

#include "framework/core/VaskString.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ScrollWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetMover.h"
#include "game/BoardFixture.h"
#include "game/Field/LayoutConstants.h"
#include "game/RecordingFont.h"
#include "game/SkelvanderApp.h"
#include "game/records/GameLevelPack.h"
#include "game/records/HighScoreMgr.h"
#include "game/records/PlayerDataFixture.h"
#include "game/records/PlayerInfo.h"
#include "game/screens/AdventureStatsWidget.h"
#include "game/ui/GameHelpers.h"
#include "game/ui/SkelvButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vask;
using VaskTest::RecordingFont;

namespace
{

// Writes each change of screen into mLog with its argument instead of opening anything, so a test
// can compare where a button led as plain text.
struct StatsApp : VaskTest::BoardTestApp
{
    Widget* ShowProgressScreen(int closeTo) override
    {
        mLog.push_back("progress " + std::to_string(closeTo));
        return nullptr;
    }
    void ShowTrophyRoom(int destination) override
    {
        mLog.push_back("trophy room " + std::to_string(destination));
    }
    void ShowGameSelectDialog(int type) override { mLog.push_back("pack choice " + std::to_string(type)); }
};

class AdventureScreenTest : public VaskTest::PlayerDataFixture
{
  protected:
    void SetUp() override
    {
        PlayerDataFixture::SetUp();
        // The font slots all get the same recording font, so one list holds the texts in drawing
        // order whichever font a page picks.
        for (Font** slot : {&FONT_OVERLOAD10OUTLINE, &FONT_OVERLOADMONO12, &FONT_OVERLOAD16OUTLINE,
                            &FONT_OVERLOAD24GRAD1, &FONT_BUTTON})
            mGlobals.Set(slot, &mFont);
        mGlobals.Set(&IMAGE_DLG_BUTTON3, &mButtons);
        mApp.mWidth = 480;
        mApp.mHeight = 320;
        mApp.mWidgetManager->Resize(480, 320);
        mProfile.mName = "Ann";
    }
    void TearDown() override
    {
        // mProfile is declared after mApp and is therefore destroyed before it, so the application
        // has to let go of the pointer here.
        mApp.mPlayerInfo = nullptr;
        PlayerDataFixture::TearDown();
    }

    // The texts each page writes, page by page, in drawing order.
    std::vector<std::vector<std::wstring>> DrawPages(AdventureStatsWidget& widget)
    {
        // The font keeps its lines from one drawing to the next, so what an earlier call recorded
        // is dropped first.
        mFont.mLines->clear();
        Graphics g;
        // Far wider than the four pages together, so the widget leaves no page out as being
        // outside the clip.
        g.mClipRect = TRect<int>(-10000, -10000, 20000, 20000);
        widget.Draw(&g);
        std::vector<std::vector<std::wstring>> pages(AdventureStatsWidget::kPages);
        // The pages lie side by side, so a line's x gives its page: with pages 300 wide, x = 650
        // falls on page 2. The clamp keeps a line drawn past either end inside the vector, and
        // empty texts are dropped so that the expected lists need not name them.
        for (const auto& line : *mFont.mLines)
            if (!line.text.empty())
                pages[size_t(std::clamp(line.x / DIALOG_STATS_PAGE_WIDTH, 0, 3))].push_back(line.text);
        return pages;
    }

    // Sized as a strip of four pages in a row at the origin, which is what lets DrawPages tell the
    // pages apart by x alone.
    std::unique_ptr<AdventureStatsWidget> MakeWidget()
    {
        auto widget = std::make_unique<AdventureStatsWidget>(&mApp);
        widget->Resize(0, 0, 4 * DIALOG_STATS_PAGE_WIDTH, DIALOG_STATS_PAGE_HEIGHT);
        return widget;
    }

    // The font and the image come before mGlobals, so they are still alive when the swap that
    // points the global slots at them is destroyed.
    RecordingFont mFont;
    VaskTest::SizedImage mButtons{120, 96, 1, 3};
    VaskTest::GlobalSwap mGlobals;
    StatsApp mApp;
    PlayerInfo mProfile;
};

TEST_F(AdventureScreenTest, AFreshProfileShowsDefaultScoresBareRanksAndZeros)
{
    mApp.mPlayerInfo = &mProfile;
    auto widget = MakeWidget();
    ASSERT_NE(widget->mHighScores, nullptr);
    ASSERT_EQ(widget->mHighScores->size(), 10u);
    const auto pages = DrawPages(*widget);

    // Built from the widget's own score list, so the test doesn't depend on which default names
    // and scores there are. The title and three texts for each of the ten entries make 31.
    std::vector<std::wstring> table = {L"High Scores"};
    int rank = 1;
    for (const HighScoreEntry& entry : *widget->mHighScores)
    {
        table.push_back(std::to_wstring(rank++) + L".");
        table.push_back(GetLocalizedPlayerName(entry.mName));
        table.push_back(CommaSeparate(entry.mScore));
    }
    EXPECT_EQ(pages[0], table);

    // No scores of the player's own yet: the table's ten bare ranks under its title.
    EXPECT_EQ(pages[1], (std::vector<std::wstring>{L"Your Best Scores", L"1.", L"2.", L"3.", L"4.", L"5.",
                                                   L"6.", L"7.", L"8.", L"9.", L"10."}));

    // After the title, labels and values alternate. This page counts challenges and levels against
    // fixed totals, while the next one ends with the score and retries of the current adventure
    // instead.
    EXPECT_EQ(pages[2], (std::vector<std::wstring>{
                            L"Your All-Time Stats", L"Shots:", L"0", L"Free Balls:", L"0", L"Style Shots:",
                            L"0", L"Best Shot:", L"0", L"Best Fever:", L"0", L"Challenges Finished:",
                            L"0 / 100", L"Levels 100% Cleared:", L"0 / 115", L"Levels Aced:", L"0 / 115"}));
    EXPECT_EQ(pages[3],
              (std::vector<std::wstring>{L"Your Current Adventure Stats", L"Shots:", L"0", L"Free Balls:",
                                         L"0", L"Style Shots:", L"0", L"Best Shot:", L"0", L"Best Fever:",
                                         L"0", L"Total Score:", L"0", L"Retries:", L"0"}));
}

// The scores go in unsorted, so only a sorted list can give the expected page. A filled row writes
// rank, name and score; ranks 4 to 10 stay bare.
TEST_F(AdventureScreenTest, PersonalBestsFillTheFirstRowsHighestFirst)
{
    for (int score : {12000, 250000, 900})
        mProfile.SubmitAdventureHighScore(score);
    mApp.mPlayerInfo = &mProfile;
    auto widget = MakeWidget();
    const auto pages = DrawPages(*widget);
    // 900 is too short to need a separator, so the expected page spells it out and only the two
    // longer scores go through CommaSeparate.
    const std::wstring big = CommaSeparate(250000), mid = CommaSeparate(12000);
    EXPECT_EQ(pages[1],
              (std::vector<std::wstring>{L"Your Best Scores", L"1.", L"Ann", big, L"2.", L"Ann", mid, L"3.",
                                         L"Ann", L"900", L"4.", L"5.", L"6.", L"7.", L"8.", L"9.", L"10."}));
}

TEST_F(AdventureScreenTest, PackPagesFollowTheCurrentPackWhileAllTimeCountsAddBoth)
{
    // The first pack's score is a decoy: with pack 1 current, 1111 would show up only if the page
    // read the wrong pack.
    mProfile.mAdventureScore[0] = 1111;
    mProfile.mAdventureScore[1] = 22222;
    mProfile.mAdventureNumRetries[1] = 3;
    mProfile.mCurAdventureStats[1].mNumShots = 4321;
    mProfile.mTotalStats.mBestFever = 5;
    // Two trophies in one pack and one in the other must be added up to 3 / 100.
    mProfile.mTrophySet[0] = {1, 2};
    mProfile.mTrophySet[1] = {70};
    // Cleared levels add up to 2 over both packs, while the one aced level is in the second pack
    // only and gives 1.
    mProfile.mClearedLevelSet[0].insert("a");
    mProfile.mClearedLevelSet[1].insert("b");
    mProfile.mAcedLevelSet[1].insert("b");
    mApp.mPlayerInfo = &mProfile;
    // The widget already holds its high scores when MakeWidget returns, so the pack must be chosen
    // before that call.
    SetGameLevelPack(1);
    auto widget = MakeWidget();
    const auto pages = DrawPages(*widget);
    // A value is the text right after its label. Stopping one short of the end keeps page[i + 1]
    // in range, and a label that isn't there yields "missing", which matches no expected value.
    auto valueOf = [](const std::vector<std::wstring>& page, const std::wstring& label)
    {
        for (size_t i = 0; i + 1 < page.size(); ++i)
            if (page[i] == label)
                return page[i + 1];
        return std::wstring(L"missing");
    };
    EXPECT_EQ(valueOf(pages[3], L"Total Score:"), CommaSeparate(22222));
    EXPECT_EQ(valueOf(pages[3], L"Retries:"), L"3");
    EXPECT_EQ(valueOf(pages[3], L"Shots:"), CommaSeparate(4321));
    EXPECT_EQ(valueOf(pages[2], L"Best Fever:"), L"5");
    EXPECT_EQ(valueOf(pages[2], L"Challenges Finished:"), L"3 / 100");
    EXPECT_EQ(valueOf(pages[2], L"Levels 100% Cleared:"), L"2 / 115");
    EXPECT_EQ(valueOf(pages[2], L"Levels Aced:"), L"1 / 115");
    // Compares the pointers and not the entries: the widget must hold the very table that the
    // manager hands out for the current pack.
    EXPECT_EQ(widget->mHighScores, mApp.mHighScoreMgr->GetScores("_adventure", false, -1))
        << "the second pack's table";
}

// Draws directly instead of through DrawPages, whose huge clip would let every page through.
TEST_F(AdventureScreenTest, OnlyPagesMeetingTheClipAreDrawn)
{
    mApp.mPlayerInfo = &mProfile;
    auto widget = MakeWidget();
    mFont.mLines->clear();
    Graphics g;
    // The pane shows page 2 moved into view.
    g.Translate(-DIALOG_STATS_PAGE_WIDTH, 0);
    // With the origin moved one page to the left, the second page covers exactly this rectangle.
    // The first page ends at its left edge and the third begins at its right edge, so neither may
    // write anything.
    g.mClipRect = TRect<int>(0, 0, DIALOG_STATS_PAGE_WIDTH, DIALOG_STATS_PAGE_HEIGHT);
    widget->Draw(&g);
    ASSERT_FALSE(mFont.mLines->empty());
    EXPECT_EQ(mFont.mLines->front().text, L"Your Best Scores");
    for (const auto& line : *mFont.mLines)
        EXPECT_NE(line.text, L"High Scores");
}

TEST_F(AdventureScreenTest, BulletFollowsThePagePastHalfItsWidth)
{
    // The offsets below are worked out for pages 300 wide, so another width has to stop the test
    // here.
    ASSERT_EQ(DIALOG_STATS_PAGE_WIDTH, 300);
    // x is the strip's offset and falls as later pages come into view. The page changes at exactly
    // half a width: -149 is still page 0 and -150 is page 1, just as -449 is page 1 and -450 is
    // page 2.
    for (const auto& [x, page] : {std::pair{0, 0}, std::pair{-149, 0}, std::pair{-150, 1}, std::pair{-151, 1},
                                  std::pair{-449, 1}, std::pair{-450, 2}, std::pair{-900, 3}})
        EXPECT_EQ(AdventureStatsWidget::PageInView(x), page) << x;
}

TEST_F(AdventureScreenTest, TrophiesAndBackLeadOnThroughTheApplication)
{
    mApp.mPlayerInfo = &mProfile;
    // The flag given to the constructor decides where the trophies button leads; both destinations
    // receive 0.
    for (bool progress : {true, false})
    {
        mApp.mLog.clear();
        AdventureScreen screen(&mApp, progress);
        screen.ButtonDepress(AdventureScreen::kTrophiesButtonId);
        EXPECT_EQ(mApp.mLog, std::vector<std::string>{progress ? "progress 0" : "trophy room 0"});
    }

    mApp.mLog.clear();
    // Made with new and added to the manager because BACK hands the screen to the mover to slide
    // it off. Nothing else deletes it, so the test does so at the end.
    auto* screen = new AdventureScreen(&mApp, false);
    mApp.mWidgetManager->AddWidget(screen);
    screen->ButtonDepress(AdventureScreen::kBackButtonId);
    EXPECT_EQ(mApp.mLog, std::vector<std::string>{"pack choice 2"});
    EXPECT_NE(mApp.mWidgetMover->GetWidgetData(screen, false), nullptr) << "sliding off";
    EXPECT_FALSE(mApp.mWidgetMover->WillRemove(screen)) << "kept for the application to clean up";
    EXPECT_EQ(mApp.mScrollDirection, 2);
    // The mover and the manager both give up the screen before it is deleted, so neither is left
    // with a dangling pointer.
    mApp.mWidgetMover->RemoveWidget(screen);
    mApp.mWidgetManager->RemoveWidget(screen);
    delete screen;
}

TEST_F(AdventureScreenTest, ButtonsAndPaneTakeTheirPlaces)
{
    AdventureScreen screen(&mApp, false);
    // Comparing vectors puts the related numbers into one check, so a failure prints them
    // together. The buttons are shifted by the display's gutter; the pane below is not.
    EXPECT_EQ(std::vector<int>({screen.mBackButton->mX, screen.mBackButton->mY, screen.mBackButton->mWidth}),
              std::vector<int>({20 + mApp.mDisplay.gutterWidth, 275, 140}));
    EXPECT_EQ(std::vector<int>({screen.mTrophiesButton->mX, screen.mTrophiesButton->mHeight}),
              std::vector<int>({320 + mApp.mDisplay.gutterWidth, screen.mBackButton->mHeight}));
    // The pane is one page wide and centred: 240 - 150 puts its left edge at 90.
    EXPECT_EQ(
        std::vector<int>({screen.mScrollWidget->mX, screen.mScrollWidget->mY, screen.mScrollWidget->mWidth}),
        std::vector<int>({480 / 2 - 150, 54, 300}));
    // Four pages of 300, four times the pane's width, so paging sideways brings one whole page
    // into view at a time.
    EXPECT_EQ(screen.mStatsWidget->mWidth, 1200);
    EXPECT_EQ(screen.mScrollWidget->mScrollMode, ScrollWidget::SCROLL_HORIZONTAL);
    EXPECT_TRUE(screen.mScrollWidget->mPagingEnabled);
}

} // namespace
