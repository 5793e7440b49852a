// The story screen and its typing text: the typing rhythm, the choice of text and colour, the
// second pack's phases with the pause handshake, titles and headings, NEXT, and the way on.

#include "game/StoryScreen.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "game/GameLevelPack.h"
#include "game/LayoutConstants.h"
#include "game/PlayerInfo.h"
#include "game/SkelvButton.h"
#include "game/SkelvCommon.h"
#include "game/SkelvanderApp.h"
#include "game/StageInfo.h"
#include "game/StageMgr.h"
#include "game/TypingTextWidget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

// The updates, counted from 1, at which each character of the joined text showed.
std::vector<int> TypingSteps(TypingTextWidget& text, int updates)
{
    std::vector<int> steps;
    // The starting count is read from the widget, so a text that is already partly typed works
    // too.
    int shown = text.mTypedCount;
    for (int n = 1; n <= updates; ++n)
    {
        text.Update();
        if (text.mTypedCount != shown)
            steps.push_back(n);
        shown = text.mTypedCount;
    }
    return steps;
}

// A delay of n means n updates that only count down before the next one types, so characters stand
// n + 1 updates apart. H shows at update 1, the i at 4 and the comma at 7; the comma's delay of 10
// moves the space to 18, and the last character comes at 30.
TEST(TypingText, FirstPackTypesWithPausesAfterPunctuation)
{
    SetGameLevelPack(0);
    TypingTextWidget text(nullptr);
    text.mText = L"Hi, you!";
    EXPECT_FALSE(text.IsDone());
    EXPECT_EQ(TypingSteps(text, 200), (std::vector<int>{1, 4, 7, 18, 21, 24, 27, 30}));
    EXPECT_TRUE(text.IsDone());
    EXPECT_EQ(text.mTypedCount, 8);

    struct Case
    {
        wchar_t c;
        int delay;
    };
    // '^' gets the ordinary delay of a letter. The message narrows the character so that a failure
    // prints it as text rather than as a number.
    for (const Case& c : {Case{L'!', 20}, {L'?', 20}, {L',', 10}, {L'.', 10}, {L'a', 2}, {L'^', 2}})
        EXPECT_EQ(TypingTextWidget::DelayAfter(c.c), c.delay) << char(c.c);

    TypingTextWidget finished(nullptr);
    finished.mText = L"Long enough.";
    finished.mText2 = L" And more.";
    // With a delay still pending, Finish has to clear it as well as complete both texts.
    finished.mDelay = 7;
    finished.Finish();
    EXPECT_TRUE(finished.IsDone());
    EXPECT_EQ(finished.mDelay, 0);

    TypingTextWidget empty(nullptr);
    EXPECT_TRUE(empty.IsDone()) << "two empty texts";
    empty.Draw(nullptr);
    EXPECT_EQ(empty.mLineCount, 0);
}

// An application that records the screen flow instead of running it, with a stage catalogue
// of both packs whose story lists say where they come from.
struct StoryApp : SkelvanderApp
{
    StoryApp()
    {
        mLoadGroupsOnDemand = false;
        // The push order makes the index in mStages equal the stage number that the headings and
        // texts carry.
        for (int s = 0; s <= StageMgr::LAST_STAGE; ++s)
        {
            auto* stage = new StageInfo();
            // The parameter -1 names no master, so the screen falls back on the stage's own
            // character.
            stage->mTextLists[0].push_back({L"Heading " + std::to_wstring(s), -1});
            for (int list = 1; list < StageInfo::NUM_TEXT_LISTS; ++list)
                stage->mTextLists[list].push_back(
                    {L"Stage " + std::to_wstring(s) + L" list " + std::to_wstring(list) + L".", -1});
            mStageMgr->mStages.push_back(stage);
        }
    }
    void ShowBoard(bool a, bool b, bool c) override { mBoardCalls.push_back({a, b, c}); }
    void PlayMenuMusic() override { ++mMenuMusic; }
    void PlayMusic(int, bool) override {}
    void UnloadMainMenuResources() override {}
    void UnloadGameResources() override {}

    std::vector<std::vector<bool>> mBoardCalls;
    int mMenuMusic = 0;
};

class Story : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The level pack is global state outside the fixture. Without the reset here and in
        // TearDown, a test that switched to pack 1 would leak it into the next.
        SetGameLevelPack(0);
        mApp.mPlayerInfo = &mProfile;
    }
    void TearDown() override
    {
        SetGameLevelPack(0);
        // mProfile is declared after mApp and so is destroyed first; clearing the pointer keeps
        // the application from holding a dead profile during its own destruction.
        mApp.mPlayerInfo = nullptr;
    }

    // The profile at a stage of a pack (0 or 1) and the screen opened on it.
    std::unique_ptr<StoryScreen> Open(int pack, int stage, int wins = 0, bool forceWin = false)
    {
        // Pack and profile are set before the screen is built, because the constructor already
        // picks stage, text and mode from them. Pack 0 covers stages 0 to 10 and pack 1 stages 11
        // to 22; one past the end, such as 11 in pack 0, gives win mode.
        SetGameLevelPack(pack);
        mProfile.mPackFirstStage = pack == 0 ? 0 : 11;
        mProfile.mPackLastStage = pack == 0 ? 10 : 22;
        mProfile.SetmLastStageStage(stage);
        mProfile.SetmAdventureWinCount(wins);
        return std::make_unique<StoryScreen>(&mApp, forceWin, false);
    }

    // Steps the screen and then its text. Win mode has no typing text, so this works for story
    // screens only. Tests that must see which of the two causes a change step them separately.
    static void Run(StoryScreen& screen, int updates)
    {
        for (int i = 0; i < updates; ++i)
        {
            screen.Update();
            screen.mTypingText->Update();
        }
    }

    StoryApp mApp;
    PlayerInfo mProfile;
};

TEST_F(Story, FirstPackTextFollowsTheAdventureWins)
{
    for (int wins = 0; wins < 4; ++wins)
    {
        auto screen = Open(0, 3, wins);
        EXPECT_EQ(screen->mTextIndex, wins + 1) << wins;
        EXPECT_EQ(screen->mTypingText->mText, L"Stage 3 list " + std::to_wstring(wins + 1) + L".");
    }
    std::set<int> seen;
    // From four wins on, the list is drawn at random from 2 to 4. Fixed seeds make the draws
    // repeatable, and seed % 5 spreads the wins over 4 to 8.
    for (unsigned seed = 1; seed < 40; ++seed)
    {
        srandom(seed);
        auto screen = Open(0, 3, 4 + int(seed % 5));
        EXPECT_GE(screen->mTextIndex, 2);
        EXPECT_LE(screen->mTextIndex, 4);
        seen.insert(screen->mTextIndex);
    }
    EXPECT_EQ(seen.size(), 3u) << "lists 2, 3 and 4 all come up";

    // An empty list falls back to list 1; with list 1 empty too the text is empty.
    mApp.mStageMgr->GetStageInfo(3)->mTextLists[3].clear();
    // Two wins would pick list 3, which has just been emptied.
    EXPECT_EQ(Open(0, 3, 2)->mTextIndex, 1);
    mApp.mStageMgr->GetStageInfo(3)->mTextLists[1].clear();
    auto bare = Open(0, 3, 2);
    EXPECT_EQ(bare->mTextIndex, 1);
    EXPECT_EQ(bare->mTypingText->mText, L"");
}

TEST_F(Story, ListZeroNamesTheMasterAndMasterFiveTypesInOrange)
{
    auto plain = Open(0, 2);
    EXPECT_EQ(plain->mMaster, GetCharacterForStage(2, 0));
    // The list is edited before the next screen opens, since master and text colour are settled in
    // the constructor.
    mApp.mStageMgr->GetStageInfo(2)->mTextLists[0].front().mParam = 5;
    auto five = Open(0, 2);
    EXPECT_EQ(five->mMaster, 5);
    EXPECT_EQ(five->mTypingText->mColor, Color(0xFFAC32));
    // 13 modulo 10 leaves 3, and the colour follows the reduced number, not the raw 13.
    mApp.mStageMgr->GetStageInfo(2)->mTextLists[0].front().mParam = 13;
    auto wrapped = Open(0, 2);
    EXPECT_EQ(wrapped->mMaster, 3) << "modulo ten in the first pack";
    EXPECT_EQ(wrapped->mTypingText->mColor, Color(GetColorForCharacter(3, 0, false)));
}

TEST_F(Story, WithoutAProfileThePacksFirstStageShows)
{
    // With no profile there is no saved stage or win count to go by, so the current pack decides
    // the stage and the text comes from list 1.
    mApp.mPlayerInfo = nullptr;
    SetGameLevelPack(1);
    StoryScreen screen(&mApp, false, false);
    EXPECT_EQ(screen.mStage, 11);
    EXPECT_FALSE(screen.mWin);
    EXPECT_EQ(screen.mTypingText->mText, L"Stage 11 list 1.");
    SetGameLevelPack(0);
    StoryScreen first(&mApp, false, false);
    EXPECT_EQ(first.mTextIndex, 1);
    EXPECT_EQ(first.mTypingText->mText, L"Stage 0 list 1.");
}

TEST_F(Story, TitlesAndHeadings)
{
    auto screen = Open(0, 0);
    struct Case
    {
        int index;
        const wchar_t* title;
    };
    // The index counts from 0 and the title from 1. Past index 11 or below 0 the number words give
    // way to the digits of index + 1, so 12 gives 13 and -1 gives 0.
    for (const Case& c : {Case{0, L"Stage One"}, {11, L"Stage Twelve"}, {12, L"Stage 13"}, {-1, L"Stage 0"}})
        EXPECT_EQ(screen->GetTitle(c.index), c.title) << c.index;

    EXPECT_EQ(screen->GetHeading(), L"Heading 0") << "text index 1: the stage's own";
    for (int index : {2, 3, 4})
    {
        // The heading is worked out from mTextIndex at each call, so setting the field is enough.
        screen->mTextIndex = index;
        EXPECT_EQ(screen->GetHeading(), L"A few choice words of\nBorrin Wisdom");
    }
    auto second = Open(1, 12);
    EXPECT_EQ(second->GetHeading(), L"Heading 12");
}

TEST_F(Story, StageAfterTheLastOpensWinMode)
{
    auto win = Open(0, 11);
    EXPECT_TRUE(win->mWin);
    EXPECT_EQ(win->mTypingText, nullptr);
    EXPECT_TRUE(win->mContinueLink->mVisible);
    EXPECT_FALSE(win->mNextButton->mVisible);
    EXPECT_EQ(win->mStageInfo, mApp.mStageMgr->GetStageInfo(10)) << "the credits of the last stage";

    // Stage 15 lies inside the pack, so only the force flag brings win mode here; the stage info
    // is still that of the last stage, 22.
    auto forced = Open(1, 15, 0, true);
    EXPECT_TRUE(forced->mWin);
    EXPECT_EQ(forced->mStageInfo, mApp.mStageMgr->GetStageInfo(22));

    auto story = Open(0, 10);
    EXPECT_FALSE(story->mWin);
    EXPECT_FALSE(story->mContinueLink->mVisible);
    EXPECT_GT(mApp.mMenuMusic, 0);
}

TEST_F(Story, TouchCompletesTheTextAndNextSlidesInThenOpensTheBoard)
{
    auto screen = Open(0, 4);
    screen->mTypingText->mText = L"A long story that would take a good while to type out in full.";
    Run(*screen, 5);
    EXPECT_FALSE(screen->mTypingText->IsDone());
    screen->MouseDown(10, 10, 0);
    EXPECT_FALSE(screen->mTypingText->IsDone()) << "a click count of 0 does not count";
    screen->MouseDown(10, 10, 1);
    EXPECT_TRUE(screen->mTypingText->IsDone());
    EXPECT_FALSE(screen->mNextButton->mVisible);
    // The touch only completes the text. The screen notices this at its next update and then
    // brings in NEXT.
    screen->Update();
    ASSERT_TRUE(screen->mNextButton->mVisible);
    EXPECT_TRUE(screen->mTypingDone);
    int lastX = screen->mNextButton->Left();
    EXPECT_LT(lastX, 0) << "starts left of the screen";
    // NEXT moves 30 a step, and the last step is cut short so that it cannot pass its resting
    // place. The bound of 100 ends the loop if it never arrives, and the check below then fails.
    for (int i = 0; i < 100 && screen->mNextButton->Left() != screen->mNextRestX; ++i)
    {
        screen->Update();
        EXPECT_EQ(screen->mNextButton->Left(), std::min(lastX + 30, screen->mNextRestX));
        lastX = screen->mNextButton->Left();
    }
    EXPECT_EQ(screen->mNextButton->Left(), STORY_OK_BT_X + 2 * gGutterWidth);
    EXPECT_EQ(screen->mNextButton->Top(), STORY_OK_BT_Y);

    // A count other than 0 goes in first, so that the reset by the button can be seen.
    mProfile.SetmAdventureLevelReplay(3);
    screen->ButtonDepress(0);
    EXPECT_EQ(mProfile.GetmAdventureLevelReplay(), 0);
    ASSERT_EQ(mApp.mBoardCalls.size(), 1u);
    EXPECT_EQ(mApp.mBoardCalls[0], (std::vector<bool>{true, true, false}));
}

TEST_F(Story, FirstPackHoldsTheTypingWhenTheStartPauseEnds)
{
    auto screen = Open(0, 1);
    // The text is long enough to outlast the start pause, so a letter is still to come after the
    // hold.
    screen->mTypingText->mText = L"abcdefghijklmnopqrstuvwxyz abcdefghijklmnopqrstuvwxyz";
    Run(*screen, StoryScreen::kStartPause - 1);
    EXPECT_EQ(screen->mPauseCounter, 1);
    // Only the update that takes the counter from 1 to 0 hands the text its delay of 20. The text
    // then counts down for 20 updates and types on the 21st.
    screen->Update();
    EXPECT_EQ(screen->mPauseCounter, 0);
    EXPECT_EQ(screen->mTypingText->mDelay, 20);
    const int shown = screen->mTypingText->mTypedCount;
    for (int i = 0; i < 20; ++i)
        screen->mTypingText->Update();
    EXPECT_EQ(screen->mTypingText->mTypedCount, shown);
    screen->mTypingText->Update();
    EXPECT_EQ(screen->mTypingText->mTypedCount, shown + 1);
}

TEST_F(Story, SecondPackPausesAtTheEndOfTheFirstTextAndRevealsTheNewMaster)
{
    auto screen = Open(1, 13);
    TypingTextWidget& text = *screen->mTypingText;
    text.mText = L"Hello there, traveller.";
    text.mText2 = L"Second words here.";
    // The portrait's size comes with the bundle's art; here a box of its own.
    screen->mSparkles.mWidth = 50;
    screen->mSparkles.mHeight = 60;
    EXPECT_EQ(screen->mPhase, 0);
    Run(*screen, StoryScreen::kStartPause);
    EXPECT_EQ(screen->mPhase, 1);
    EXPECT_EQ(screen->mFadeCounter, 1);
    // The first text's last letter: pause 50 and delay 50.
    const int firstLength = int(text.mText.size());
    // The loop stops right after the text's own update, so it is the typing text that starts the
    // screen's pause of 50 together with its own delay.
    for (int i = 0; i < 400 && text.mTypedCount < firstLength; ++i)
        screen->Update(), text.Update();
    ASSERT_EQ(text.mTypedCount, firstLength);
    EXPECT_EQ(text.mDelay, 50);
    EXPECT_EQ(screen->mPauseCounter, 50);
    // Only the screen is stepped now. The counter falls from 50 to 1 in 49 updates; the fiftieth
    // opens phase 2 and cuts the text's delay to 20, so the text resumes on the screen's word.
    for (int i = 0; i < 49; ++i)
        screen->Update();
    EXPECT_EQ(screen->mPhase, 1);
    screen->Update();
    EXPECT_EQ(screen->mPhase, 2);
    EXPECT_EQ(text.mDelay, 20);
    EXPECT_EQ(screen->mFadeCounter, 1);
    // The reveal runs 200 steps with sparkles around the portrait.
    bool sparkled = false;
    // 120 updates stay inside the 200 steps, so the reveal is still running. The text is not
    // stepped and stands at the end of its first part, which leaves the second for the touch to
    // complete.
    for (int i = 0; i < 120; ++i)
    {
        screen->Update();
        sparkled |= !screen->mSparkles.mParticles.empty();
    }
    EXPECT_TRUE(sparkled);
    EXPECT_LT(screen->mRevealTime.GetInVal(), 2.0);

    // A touch: phase 2, the reveal at its end, the text complete and no more sparkles.
    screen->MouseDown(5, 5, 1);
    EXPECT_EQ(screen->mPhase, 2);
    EXPECT_EQ(screen->mPauseCounter, 0);
    EXPECT_DOUBLE_EQ(screen->mRevealTime.GetInVal(), screen->mRevealTime.mInHigh);
    EXPECT_TRUE(text.IsDone());
    EXPECT_EQ(screen->mSparkles.mRateCurve.mOutLow, 0);
    EXPECT_EQ(screen->mSparkles.mRateCurve.mOutHigh, 0);
}

TEST_F(Story, StageBeforeTheLastSkipsTheRevealAndTheSparkles)
{
    // Stage 21 comes just before the pack's last, 22. Phase 2 then starts with the reveal already
    // at its upper end and no fade counting.
    auto screen = Open(1, 21);
    TypingTextWidget& text = *screen->mTypingText;
    text.mText = L"Hi.";
    text.mText2 = L"Then a long second text that keeps typing for a while.";
    for (int i = 0; i < 300 && screen->mPhase < 2; ++i)
        screen->Update(), text.Update();
    ASSERT_EQ(screen->mPhase, 2);
    EXPECT_EQ(screen->mFadeCounter, 0);
    EXPECT_DOUBLE_EQ(screen->mRevealTime.GetInVal(), screen->mRevealTime.mInHigh);
    // The updates go on well into phase 2 to give any sparkle time to appear.
    for (int i = 0; i < 100; ++i)
        screen->Update(), text.Update();
    EXPECT_TRUE(screen->mSparkles.mParticles.empty());
}

TEST_F(Story, SecondPackSparklesCircleThePortraitBox)
{
    auto screen = Open(1, 12);
    int x = 0, y = 0;
    screen->GetPortraitBoxPos(&x, &y);
    const TRect<int> box = screen->GetTextBox();
    EXPECT_EQ(box.mX, STORY_TEXT_X + 2 * gGutterWidth);
    EXPECT_EQ(y, box.mY);
    // The duration of 200 matches the steps of the reveal that the sparkles accompany.
    EXPECT_EQ(screen->mSparkles.mEdgeX, 5);
    EXPECT_EQ(screen->mSparkles.mDuration, 200);
    EXPECT_EQ(screen->mSparkles.mParticleImageIds, (std::vector<int>{145, 146, 147, 148, 149, 150}));
    EXPECT_DOUBLE_EQ(screen->mSparkles.mRatePerArea, 0.00006);
}

} // namespace
