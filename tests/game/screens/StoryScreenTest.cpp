// The story screen and its typing text: the typing rhythm, the choice of text and colour, the
// second pack's phases with the pause handshake, titles and headings, NEXT, and the way on.

#include "game/screens/StoryScreen.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/TextDrawObserver.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/DisplayFrameTest.h"
#include "game/Field/LayoutConstants.h"
#include "game/GameWidgetsFixture.h"
#include "game/SkelvanderApp.h"
#include "game/records/GameLevelPack.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/StageThemes.h"
#include "game/screens/TypingTextWidget.h"
#include "game/ui/DisplayClassSetup.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/SkelvButton.h"
#include "platform/PlatformEnvironment.h"
#include "platform/host/GlApi.h"
#include "tools/verify_bundle/BundleSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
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
    // Gives one entry per update that raised the count, not one per character, so two characters
    // typed in a single update would show up as a missing entry. The count is taken before the
    // first update, which lets a widget that has already typed something be measured too.
    std::vector<int> steps;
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

// A character's delay is the number of updates that pass with nothing typed after it, so the next
// one shows one update later than the delay: a delay of 2 gives a rhythm of three.
TEST(TypingText, FirstPackTypesWithPausesAfterPunctuation)
{
    // The pack is global state that the typing depends on, so it is set before the widget is built
    // rather than inherited from whichever test ran before.
    SetGameLevelPack(0);
    TypingTextWidget text(nullptr);
    text.mText = L"Hi, you!";
    EXPECT_FALSE(text.IsDone());
    // H shows at update 1, i at 4 and the comma at 7. The comma's delay of 10 then puts the space
    // at 7 + 11 = 18, and the plain rhythm of three carries on to the exclamation mark at 30. The
    // remaining 170 updates add nothing once the text is complete.
    EXPECT_EQ(TypingSteps(text, 200), (std::vector<int>{1, 4, 7, 18, 21, 24, 27, 30}));
    EXPECT_TRUE(text.IsDone());
    EXPECT_EQ(text.mTypedCount, 8);

    struct Case
    {
        wchar_t c;
        int delay;
    };
    // Sentence marks hold for 20 and the comma and full stop for 10. The caret has no pause of its
    // own and gets the 2 of an ordinary letter.
    for (const Case& c : {Case{L'!', 20}, {L'?', 20}, {L',', 10}, {L'.', 10}, {L'a', 2}, {L'^', 2}})
        EXPECT_EQ(TypingTextWidget::DelayAfter(c.c), c.delay) << char(c.c);

    // Finishing has to cover both texts, since being done is judged on the joined text, and it
    // must drop a delay that is still running, here 7.
    TypingTextWidget finished(nullptr);
    finished.mText = L"Long enough.";
    finished.mText2 = L" And more.";
    finished.mDelay = 7;
    finished.Finish();
    EXPECT_TRUE(finished.IsDone());
    EXPECT_EQ(finished.mDelay, 0);

    TypingTextWidget empty(nullptr);
    EXPECT_TRUE(empty.IsDone()) << "two empty texts";
    // With nothing to lay out, Draw has to return before it uses the graphics pointer, which is
    // null here.
    empty.Draw(nullptr);
    EXPECT_EQ(empty.mLineCount, 0);
}

// An application that records the screen flow instead of running it, with a stage catalogue
// of both packs whose story lists say where they come from.
struct StoryApp : SkelvanderApp
{
    // Stages are added in rising order so that a stage's place in the list matches the number
    // written in its texts. A test can then tell from a string such as "Stage 3 list 2." exactly
    // which stage and list the screen chose.
    StoryApp()
    {
        mLoadGroupsOnDemand = false;
        for (int s = 0; s <= StageMgr::LAST_STAGE; ++s)
        {
            auto* stage = new StageInfo();
            // List 0 carries the heading, and its parameter can name the stage's master. The -1
            // names none, which leaves the master to be worked out from the stage number.
            stage->mTextLists[0].push_back({L"Heading " + std::to_wstring(s), -1});
            for (int list = 1; list < StageInfo::NUM_TEXT_LISTS; ++list)
                stage->mTextLists[list].push_back(
                    {L"Stage " + std::to_wstring(s) + L" list " + std::to_wstring(list) + L".", -1});
            mStageMgr->mStages.push_back(stage);
        }
    }
    // Keeps the three flags in argument order, so a test can check both that a board was asked for
    // and how.
    void ShowBoard(bool a, bool b, bool c) override { mBoardCalls.push_back({a, b, c}); }
    Widget* ShowProgressScreen(int closeTo) override
    {
        mScreens.push_back("progress " + std::to_string(closeTo));
        return nullptr;
    }
    void ShowTrophyRoom(int destination) override
    {
        mScreens.push_back("trophy room " + std::to_string(destination));
    }
    void PlayMenuMusic() override { ++mMenuMusic; }
    // These overrides do nothing, so building and leaving screens plays no music and drops no
    // resources while a test runs.
    void PlayMusic(int, bool) override {}
    void UnloadMainMenuResources() override {}
    void UnloadGameResources() override {}

    // The recorded calls pile up over the life of the application object. A test that opens
    // several screens has to clear them between cases or count on the running total.
    std::vector<std::vector<bool>> mBoardCalls;
    std::vector<std::string> mScreens;
    int mMenuMusic = 0;
};

// The application only borrows a pointer to the profile. The profile is declared after the
// application and so is destroyed before it, which is why TearDown takes the pointer back first.
// The pack is global and is put back to 0 for the tests that follow.
class Story : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetGameLevelPack(0);
        mApp.mPlayerInfo = &mProfile;
    }
    void TearDown() override
    {
        SetGameLevelPack(0);
        mApp.mPlayerInfo = nullptr;
    }

    // The profile at a stage of a pack (0 or 1) and the screen opened on it.
    std::unique_ptr<StoryScreen> Open(int pack, int stage, int wins = 0, bool forceWin = false)
    {
        // All of this must be in place before the screen is built, because the constructor picks
        // the stage, the text and win mode from it. The first pack holds stages 0 to 10 and the
        // second 11 to 22, so stage 11 with pack 0, or 23 with pack 1, is one past the end and
        // opens win mode.
        SetGameLevelPack(pack);
        mProfile.mPackFirstStage = pack == 0 ? 0 : 11;
        mProfile.mPackLastStage = pack == 0 ? 10 : 22;
        mProfile.SetmLastStageStage(stage);
        mProfile.SetmAdventureWinCount(wins);
        return std::make_unique<StoryScreen>(&mApp, forceWin, false);
    }

    // Steps the screen before its text, so that a hold the screen puts on the typing already
    // counts in the same round. It needs a story page: in win mode there is no typing text and the
    // pointer is null.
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

// With 0 to 3 wins the list is the win count plus one, so 2 wins read list 3. From 4 wins on, one
// of lists 2 to 4 is drawn at random, and list 1 no longer comes up.
TEST_F(Story, FirstPackTextFollowsTheAdventureWins)
{
    for (int wins = 0; wins < 4; ++wins)
    {
        auto screen = Open(0, 3, wins);
        EXPECT_EQ(screen->mTextIndex, wins + 1) << wins;
        EXPECT_EQ(screen->mTypingText->mText, L"Stage 3 list " + std::to_wstring(wins + 1) + L".");
    }
    std::set<int> seen;
    for (unsigned seed = 1; seed < 40; ++seed)
    {
        // The draw happens while the screen is being built, so the seed is set just before. The 39
        // seeds also run through win counts 4 to 8, which shows that the range does not grow with
        // the wins.
        srandom(seed);
        auto screen = Open(0, 3, 4 + int(seed % 5));
        EXPECT_GE(screen->mTextIndex, 2);
        EXPECT_LE(screen->mTextIndex, 4);
        seen.insert(screen->mTextIndex);
    }
    EXPECT_EQ(seen.size(), 3u) << "lists 2, 3 and 4 all come up";

    // An empty list falls back to list 1; with list 1 empty too the text is empty.
    mApp.mStageMgr->GetStageInfo(3)->mTextLists[3].clear();
    // Two wins ask for list 3, which has just been emptied.
    EXPECT_EQ(Open(0, 3, 2)->mTextIndex, 1);
    mApp.mStageMgr->GetStageInfo(3)->mTextLists[1].clear();
    auto bare = Open(0, 3, 2);
    // The index stays at 1 even though that list is empty as well, so the screen has to cope with
    // a chosen list that has no entry to read.
    EXPECT_EQ(bare->mTextIndex, 1);
    EXPECT_EQ(bare->mTypingText->mText, L"");
}

// Each screen is built after the parameter is changed, as the master and the ink are settled when
// the screen opens.
TEST_F(Story, ListZeroNamesTheMasterAndMasterFiveTypesInOrange)
{
    auto plain = Open(0, 2);
    // The parameter is still -1 here, so the master comes from the stage number.
    EXPECT_EQ(plain->mMaster, GetCharacterForStage(2, 0));
    mApp.mStageMgr->GetStageInfo(2)->mTextLists[0].front().mParam = 5;
    auto five = Open(0, 2);
    EXPECT_EQ(five->mMaster, 5);
    EXPECT_EQ(five->mTypingText->mColor, StoryScreen::StoryInk(Color(0xFFAC32)));
    mApp.mStageMgr->GetStageInfo(2)->mTextLists[0].front().mParam = 13;
    auto wrapped = Open(0, 2);
    // 13 modulo 10 is 3, and the ink then follows character 3 rather than the raw parameter.
    EXPECT_EQ(wrapped->mMaster, 3) << "modulo ten in the first pack";
    EXPECT_EQ(wrapped->mTypingText->mColor, StoryScreen::StoryInk(Color(GetColorForCharacter(3, 0, false))));
    // The lines' ink is a cream, light on the dark panel whatever the master: each channel bright,
    // the master's tint only a touch (orange and blue masters' inks close together).
    const Color orange = five->mTypingText->mColor, blue = StoryScreen::StoryInk(Color(0x2040ff));
    // 0xB0 is 176 of 255, and the weakest channel of both inks has to reach it.
    for (const Color& ink : {orange, blue})
        EXPECT_GE(std::min({ink.mRed, ink.mGreen, ink.mBlue}), 0xB0);
    // The two source colours are 0xFF - 0x32 = 205 apart in blue. The inks may differ by 48 at
    // most, so the blend has to take out most of the master's tint.
    EXPECT_LE(std::abs(orange.mBlue - blue.mBlue), 0x30);
}

// The screens are built directly here, because what matters is the null profile: the stage then
// comes from the pack alone, 11 for the second pack and 0 for the first, and win mode stays off.
TEST_F(Story, WithoutAProfileThePacksFirstStageShows)
{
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

// A title counts from one while the index counts from zero. Index 11 is still spelt out as Twelve,
// index 12 turns to digits as 13, and -1 gives 0 in digits instead of reading before the start of
// the word table.
TEST_F(Story, TitlesAndHeadings)
{
    auto screen = Open(0, 0);
    struct Case
    {
        int index;
        const wchar_t* title;
    };
    for (const Case& c : {Case{0, L"Stage One"}, {11, L"Stage Twelve"}, {12, L"Stage 13"}, {-1, L"Stage 0"}})
        EXPECT_EQ(screen->GetTitle(c.index), c.title) << c.index;

    EXPECT_EQ(screen->GetHeading(), L"Heading 0") << "text index 1: the stage's own";
    // The heading is worked out from the text index on each call, so changing the field is enough
    // and no new screen is needed. Lists 2 to 4 share one fixed heading in place of the stage's
    // own.
    for (int index : {2, 3, 4})
    {
        screen->mTextIndex = index;
        EXPECT_EQ(screen->GetHeading(), L"A few choice words of\nBorrin Wisdom");
    }
    // The second pack takes its heading from list 0 of the stage, as the first pack does at text
    // index 1.
    auto second = Open(1, 12);
    EXPECT_EQ(second->GetHeading(), L"Heading 12");
}

// Win mode and the story page exclude each other: win mode has no typing text and shows the
// continue link, while a story page keeps that link hidden.
TEST_F(Story, StageAfterTheLastOpensWinMode)
{
    auto win = Open(0, 11);
    EXPECT_TRUE(win->mWin);
    EXPECT_EQ(win->mTypingText, nullptr);
    EXPECT_TRUE(win->mContinueButton->mVisible);
    EXPECT_FALSE(win->mNextButton->mVisible);
    // Stage 11 already belongs to the second pack, so the stage info has to be held back to the
    // pack's last stage, 10. Reading the stage number as it stands would bring up the wrong pack's
    // credits.
    EXPECT_EQ(win->mStageInfo, mApp.mStageMgr->GetStageInfo(10)) << "the credits of the last stage";

    // Forcing the win from stage 15, in the middle of the pack, also leads to the info of the last
    // stage, 22.
    auto forced = Open(1, 15, 0, true);
    EXPECT_TRUE(forced->mWin);
    EXPECT_EQ(forced->mStageInfo, mApp.mStageMgr->GetStageInfo(22));

    // The last stage itself is still an ordinary story page; the switch comes one stage later.
    auto story = Open(0, 10);
    EXPECT_FALSE(story->mWin);
    EXPECT_FALSE(story->mContinueButton->mVisible);
    EXPECT_GT(mApp.mMenuMusic, 0);
}

// The first pack goes on to the trophy room and uses up the all-aced flag on the way. The second
// goes to the progress screen and leaves the flag as it was.
TEST_F(Story, WinModeContinuesToThePacksOwnScreen)
{
    struct Case
    {
        int pack, stage;
        const char* screen;
        bool acedAfter; // the all-aced flag, set before the link is pressed
    };
    const Case cases[] = {{0, 11, "trophy room 1", false}, {1, 23, "progress 2", true}};
    for (const Case& c : cases)
    {
        mApp.mScreens.clear();
        // Raised again for each case, since the first pack's case clears it.
        mApp.mShowAcedStory = true;
        auto win = Open(c.pack, c.stage);
        ASSERT_TRUE(win->mWin) << c.pack;
        win->ButtonDepress(0);
        EXPECT_EQ(mApp.mScreens, std::vector<std::string>{c.screen}) << c.pack;
        EXPECT_EQ(mApp.mShowAcedStory, c.acedAfter) << c.pack;
        EXPECT_TRUE(mApp.mBoardCalls.empty()) << "the win screen opens no board";
    }
    mApp.mShowAcedStory = false;
}

// Checks the layout of the particle list after one burst. The groups are told apart by position,
// so a change in a group's size or in the order of adding moves all the ranges below.
TEST_F(Story, ABurstAddsItsGroupsInOrderAndEveryParticleLivesItsSpan)
{
    auto win = Open(0, 11);
    ASSERT_TRUE(win->mWin);
    std::set<size_t> sizes;
    std::set<int> colors;
    for (unsigned seed = 1; seed <= 30; ++seed)
    {
        srandom(seed);
        // Emptied and placed by hand so that the list holds this burst alone and the distances
        // below can be measured from a known point, 100, 80.
        win->mParticles.clear();
        win->mRocketX = 100;
        win->mRocketY = 80;
        win->SpawnFireworks();
        const std::vector<Particle>& ps = win->mParticles;
        sizes.insert(ps.size());
        // The three fixed groups make 45 + 90 + 45 = 180 particles. The figure adds 134 or 142
        // dots, depending on which of the two is drawn.
        ASSERT_TRUE(ps.size() == 314 || ps.size() == 322) << ps.size();
        // 45 big sparkles, 90 dots, 45 streaks, then the figure's dots.
        for (size_t i = 0; i < ps.size(); ++i)
        {
            // Indices 0 to 44 are kind 0, 45 to 134 kind 2, 135 to 179 kind 3, and the rest kind
            // 4.
            const int kind = i < 45 ? 0 : i < 135 ? 2 : i < 180 ? 3 : 4;
            ASSERT_EQ(ps[i].mKind, kind) << "particle " << i;
            ASSERT_GE(ps[i].mLife, 70);
            ASSERT_LE(ps[i].mLife, 99);
            // The colour is drawn once for the burst, so comparing with the first particle is
            // enough. Over the 30 seeds all three colours have to turn up.
            ASSERT_EQ(ps[i].mColor, ps.front().mColor) << "one colour a burst";
            ASSERT_LE(std::abs(ps[i].mX - 100), 5.0f);
            ASSERT_LE(std::abs(ps[i].mY - 80), 5.0f);
        }
        colors.insert(ps.front().mColor);
    }
    EXPECT_EQ(sizes, (std::set<size_t>{314, 322})) << "both figures come up";
    EXPECT_EQ(colors, (std::set<int>{0x55FF22, 0x3355FF, 0xFF5511}));
}

// Follows the rocket's cycle of waiting, launch, flight and burst. The step counter is -1 before
// the first launch, holds the steps left during the flight, and stays at 0 from the burst until
// the next launch.
TEST_F(Story, RocketsLaunchAfterTheirDelayAndTrailSmoke)
{
    srandom(5);
    auto win = Open(1, 23);
    ASSERT_TRUE(win->mWin);
    // The launch point is taken from the application's size, so the numbers below hold for a
    // display of 480 by 320.
    mApp.mWidth = 480;
    mApp.mHeight = 320;
    // Runs one step fewer than the delay, so the launch falls on the first update of the loop
    // below.
    for (int step = 1; step < StoryScreen::kFirstRocketDelay; ++step)
    {
        win->UpdateWin();
        ASSERT_EQ(win->mRocketSteps, -1) << "no rocket before step 200";
        ASSERT_TRUE(win->mParticles.empty());
    }
    for (int burst = 0; burst < 6; ++burst)
    {
        win->UpdateWin(); // the launch
        ASSERT_EQ(win->mRocketDelay, 0);
        // Read right after the launch, when the counter still holds the whole flight.
        const int flight = win->mRocketSteps;
        EXPECT_GE(flight, 25);
        EXPECT_LE(flight, 64);
        EXPECT_EQ(win->mRocketY, 320.0f);
        // On a width of 480 the columns are 60 to 239 or 300 to 479, which leaves the strip from
        // 240 to 299 without launches.
        const bool left = win->mRocketX >= 60 && win->mRocketX < 240;
        const bool right = win->mRocketX >= 300 && win->mRocketX < 480;
        EXPECT_TRUE(left || right) << win->mRocketX;
        win->UpdateWin();
        EXPECT_EQ(win->mRocketY, 316.0f) << "four pixels up a step";
        // Three smoke puffs a step of flight, each living 30 steps.
        int smoke = 0;
        for (const Particle& p : win->mParticles)
            if (p.mKind == Particle::KIND_SMOKE)
            {
                ++smoke;
                EXPECT_EQ(p.mLife, 30);
                EXPECT_EQ(p.mColor, 0);
            }
        // At least three and not exactly three: smoke lives 30 steps and the next launch can
        // follow a burst after a single step, so puffs of the rocket before may still be in the
        // list.
        EXPECT_GE(smoke, 3);
        // One step of the flight has already been taken above, so flight - 1 more bring the
        // counter to 0, which is the burst.
        for (int i = 1; i < flight; ++i)
            win->UpdateWin();
        EXPECT_EQ(win->mRocketSteps, 0) << "burst";
        EXPECT_GE(win->mRocketDelay, 1);
        EXPECT_LE(win->mRocketDelay, 250);
        // 314 is the smaller burst. Smoke and what is left of earlier bursts come on top, so there
        // is no upper bound to check.
        EXPECT_GE(win->mParticles.size(), 314u);
        // Stops with one step of the delay left, so that the next round again begins with the
        // launch.
        while (win->mRocketDelay > 1)
        {
            win->UpdateWin();
            ASSERT_EQ(win->mRocketSteps, 0) << "waiting for the next launch";
        }
    }
}

// The credits rise a quarter pixel every step from the screen's first step on, and start again
// from the bottom once past their length.
TEST_F(Story, CreditsRiseFromTheFirstStepAndStartAgainPastTheirLength)
{
    // A quarter is exact in binary, so the positions can be compared for equality. One step and
    // then 39 more make 40 * 0.25 = 10.
    auto win = Open(0, 11);
    ASSERT_TRUE(win->mWin);
    EXPECT_EQ(win->mCreditsPos, 0.0f);
    win->UpdateWin();
    EXPECT_EQ(win->mCreditsPos, 0.25f);
    for (int step = 1; step < 40; ++step)
        win->UpdateWin();
    EXPECT_EQ(win->mCreditsPos, 10.0f);
    // Placed exactly at the length, so the next quarter step goes past it. The position goes back
    // to 0 and the excess is dropped, not carried over.
    win->mCreditsPos = float(STORY_CREDITS_LENGTH);
    win->UpdateWin();
    EXPECT_EQ(win->mCreditsPos, 0.0f) << "past the length: from the bottom again";
    win->UpdateWin();
    EXPECT_EQ(win->mCreditsPos, 0.25f);
}

// The lines start at the box's foot, not in its middle: the first line's baseline is a font
// height under 455/600 of the screen's height, less the credits position.
TEST_F(Story, CreditsStartAtTheBoxsFootAndRiseWithTheirPosition)
{
    // Collects the text and baseline of each drawn line in drawing order, which lets the test
    // check places without looking at pixels.
    struct Seen : TextDrawObserver
    {
        void TextDrawn(Font&, const std::wstring& text, int, int baseline, const TRect<int>&) override
        {
            lines.emplace_back(text, baseline);
        }
        void ScrollingViewDrawn(const TRect<int>&, bool, bool) override {}
        std::vector<std::pair<std::wstring, int>> lines;
    };
    VaskTest::TenPixelFont font;
    VaskTest::GlobalSwap globals;
    // One font goes into all three slots, so the expected baseline can be worked out from its
    // height whichever of them the credits use.
    for (Font** slot : {&FONT_PLAIN2OUTLINE, &FONT_OVERLOAD16OUTLINE, &FONT_BONK})
        globals.Set(slot, &font);
    // Each list of each stage gets the same lines, so the result does not depend on which credits
    // list the screen picks.
    for (StageInfo* stage : mApp.mStageMgr->mStages)
        for (auto& list : stage->mTextLists)
            list = {{L"Credits", -1}, {L"First line", -1}, {L"Second line", -1}};
    auto win = Open(0, 11);
    ASSERT_TRUE(win->mWin);
    const auto draw = [&]
    {
        Seen seen;
        // The observer is a local of this lambda, so it has to be taken out again before the
        // lambda returns; otherwise later drawing would call into a dead object.
        SetTextDrawObserver(&seen);
        Graphics g;
        // Far larger than the screen, so that the bounds of the graphics object itself leave no
        // line out of the record.
        g.mClipRect = TRect<int>(-10000, -10000, 20000, 20000);
        win->DrawWin(&g);
        SetTextDrawObserver(nullptr);
        return seen.lines;
    };
    EXPECT_TRUE(draw().empty()) << "the first line waits under the box's foot";
    // 200 steps of a quarter pixel make the 50 that is taken off the baseline below.
    for (int step = 0; step < 200; ++step)
        win->UpdateWin();
    ASSERT_EQ(win->mCreditsPos, 50.0f);
    const std::vector<std::pair<std::wstring, int>> lines = draw();
    ASSERT_FALSE(lines.empty());
    // Entry 0 of the list, "Credits", is not the first of the rising lines; they start at entry 1.
    EXPECT_EQ(lines[0].first, L"First line");
    // The position is cut to whole pixels before the font height is added, and the cast has to
    // stay in that order for the numbers to agree.
    EXPECT_EQ(lines[0].second, int(SCREEN_HEIGHT * 455.0 / 600.0 - 50.0) + font.GetHeight());
}

// A particle is dead once its frame has reached its life. Moving the last one into the gap avoids
// shifting the list but changes its order, so nothing may rely on a particle keeping its index.
TEST_F(Story, DeadParticlesAreSwappedOutByTheLastOne)
{
    auto win = Open(0, 11);
    // The x position serves as a name tag. The velocity is left at its default, so a step does not
    // change x and the particle can still be recognised afterwards.
    auto particle = [](int id, int frame, int life)
    {
        Particle p;
        p.mX = float(id);
        p.mFrame = frame;
        p.mLife = life;
        return p;
    };
    win->mParticles = {particle(1, 5, 5), particle(2, 0, 10), particle(3, 9, 9), particle(4, 2, 10)};
    win->UpdateParticles();
    // 1 is dead: 4 takes its place and steps; 3 is dead and the list's end is reached.
    ASSERT_EQ(win->mParticles.size(), 2u);
    EXPECT_EQ(win->mParticles[0].mX, 4.0f);
    // The particle moved into the gap still has to be stepped in the same pass: 4 goes from frame
    // 2 to 3. Going on to the next index right after the swap would leave it a step behind.
    EXPECT_EQ(win->mParticles[0].mFrame, 3);
    EXPECT_EQ(win->mParticles[1].mX, 2.0f);
    EXPECT_EQ(win->mParticles[1].mFrame, 1);
    // One step adds 0.01 to a vertical speed that started at 0.
    EXPECT_FLOAT_EQ(win->mParticles[1].mVY, 0.01f) << "gravity after the move";
}

// In the first pack, 55 aced levels together with the flag give list 3 whatever else was won.
// Otherwise 40 challenges are needed: with 55 cleared levels they give list 2, with 54 list 1, and
// 39 challenges give list 0. In the second pack the room trophies decide: 1 gives list 0, 3 gives
// list 2 and 4 gives list 3.
TEST_F(Story, CreditsListFollowsWhatTheProfileAchieved)
{
    struct Case
    {
        int pack;
        int challenges, cleared, aced; // counts won in the pack
        bool allAcedFlag;
        int roomTrophies; // second pack: room trophies won
        int list;
    };
    const Case cases[] = {
        {0, 0, 55, 55, true, 0, 3},  {0, 39, 55, 0, false, 0, 0},  {0, 40, 54, 0, false, 0, 1},
        {0, 40, 55, 0, false, 0, 2}, {0, 40, 55, 55, false, 0, 2}, {0, 40, 55, 55, true, 0, 3},
        {1, 0, 0, 0, false, 0, 0},   {1, 0, 0, 0, false, 1, 0},    {1, 0, 0, 0, false, 3, 2},
        {1, 0, 0, 0, false, 4, 3},
    };
    for (const Case& c : cases)
    {
        const int pack = c.pack;
        // The profile is shared by all the cases, so the counts of the case before have to be
        // removed first.
        mProfile.mTrophySet[pack].clear();
        mProfile.mClearedLevelSet[pack].clear();
        mProfile.mAcedLevelSet[pack].clear();
        for (int i = 0; i < c.challenges; ++i)
            mProfile.mTrophySet[pack].insert(i);
        for (int i = 0; i < c.cleared; ++i)
            mProfile.mClearedLevelSet[pack].insert("l" + std::to_string(i));
        for (int i = 0; i < c.aced; ++i)
            mProfile.mAcedLevelSet[pack].insert("l" + std::to_string(i));
        mProfile.mRoomTrophiesWon.assign(4, 0);
        for (int t = 0; t < c.roomTrophies; ++t)
            mProfile.mRoomTrophiesWon[size_t(t)] = 1;
        mApp.mShowAcedStory = c.allAcedFlag;
        auto win = Open(pack, pack == 0 ? 11 : 23);
        EXPECT_EQ(win->GetCreditsList(), c.list)
            << "pack " << pack << " challenges " << c.challenges << " cleared " << c.cleared << " aced "
            << c.aced << " trophies " << c.roomTrophies;
    }
    // A list without entries falls back to list 0.
    mApp.mStageMgr->GetStageInfo(22)->mTextLists[3].clear();
    // The profile still has the four trophies of the last case, which would give list 3, so the 0
    // comes from that list being empty.
    EXPECT_EQ(Open(1, 23)->GetCreditsList(), 0);
    mApp.mShowAcedStory = false;
    mApp.mPlayerInfo = nullptr;
    // The win has to be forced here, as without a profile the screen would open on the pack's
    // first stage as a story page.
    EXPECT_EQ(Open(0, 11, 0, true)->GetCreditsList(), 0) << "no profile";
}

TEST_F(Story, TouchCompletesTheTextAndNextSlidesInThenOpensTheBoard)
{
    auto screen = Open(0, 4);
    screen->mTypingText->mText = L"A long story that would take a good while to type out in full.";
    // Five updates type two letters at the most, at updates 1 and 4, so the text is far from done.
    Run(*screen, 5);
    EXPECT_FALSE(screen->mTypingText->IsDone());
    screen->MouseDown(10, 10, 0);
    EXPECT_FALSE(screen->mTypingText->IsDone()) << "a click count of 0 does not count";
    screen->MouseDown(10, 10, 1);
    EXPECT_TRUE(screen->mTypingText->IsDone());
    // The touch completes the text but does not bring up NEXT itself. The screen's next update
    // notices that the typing is done and then shows the button.
    EXPECT_FALSE(screen->mNextButton->mVisible);
    screen->Update();
    ASSERT_TRUE(screen->mNextButton->mVisible);
    EXPECT_TRUE(screen->mTypingDone);
    int lastX = screen->mNextButton->Left();
    EXPECT_LT(lastX, 0) << "starts left of the screen";
    // The button moves 30 pixels an update and is held at its resting place, so the last move may
    // be shorter. The limit of 100 ends the loop if it does not arrive, and the position check
    // below then fails.
    for (int i = 0; i < 100 && screen->mNextButton->Left() != screen->mNextRestX; ++i)
    {
        screen->Update();
        EXPECT_EQ(screen->mNextButton->Left(), std::min(lastX + 30, screen->mNextRestX));
        lastX = screen->mNextButton->Left();
    }
    // At rest in the middle under the page's group: the master's card and the panel.
    const TRect<int> panel = screen->GetPanel();
    const int groupMiddle = (screen->GetMasterCard().mX + panel.mX + panel.mWidth) / 2;
    EXPECT_NEAR(screen->mNextButton->Left() + screen->mNextButton->Width() / 2, groupMiddle, 1);
    EXPECT_GT(screen->mNextButton->Top(), panel.mY + panel.mHeight);

    // A leftover replay count has to be cleared when NEXT is pressed, so it is set to something
    // other than 0 beforehand.
    mProfile.SetmAdventureLevelReplay(3);
    screen->ButtonDepress(0);
    EXPECT_EQ(mProfile.GetmAdventureLevelReplay(), 0);
    ASSERT_EQ(mApp.mBoardCalls.size(), 1u);
    EXPECT_EQ(mApp.mBoardCalls[0], (std::vector<bool>{true, true, false}));
}

// The pause counter starts at the length of the start pause and goes down by one with each update
// of the screen. On reaching 0 it puts a delay of 20 on the typing, in place of whatever delay the
// last letter left.
TEST_F(Story, FirstPackHoldsTheTypingWhenTheStartPauseEnds)
{
    auto screen = Open(0, 1);
    // 53 characters, long enough for the typing to be still under way when the pause ends.
    screen->mTypingText->mText = L"abcdefghijklmnopqrstuvwxyz abcdefghijklmnopqrstuvwxyz";
    Run(*screen, StoryScreen::kStartPause - 1);
    EXPECT_EQ(screen->mPauseCounter, 1);
    screen->Update();
    EXPECT_EQ(screen->mPauseCounter, 0);
    EXPECT_EQ(screen->mTypingText->mDelay, 20);
    const int shown = screen->mTypingText->mTypedCount;
    // The delay of 20 uses up twenty updates of the text with no letter shown; the twenty-first
    // types again.
    for (int i = 0; i < 20; ++i)
        screen->mTypingText->Update();
    EXPECT_EQ(screen->mTypingText->mTypedCount, shown);
    screen->mTypingText->Update();
    EXPECT_EQ(screen->mTypingText->mTypedCount, shown + 1);
}

// The second pack goes through three phases: 0 during the start pause, 1 while the first text
// types, and 2 once the pause at its end is over. The text and the screen hand the pause to each
// other, so the order in which the two are updated matters here.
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
    // The screen is stepped before the text, as in Run, and the loop stops in the very round that
    // shows the last letter.
    for (int i = 0; i < 400 && text.mTypedCount < firstLength; ++i)
        screen->Update(), text.Update();
    ASSERT_EQ(text.mTypedCount, firstLength);
    EXPECT_EQ(text.mDelay, 50);
    // The pause is already set when the text's own update returns, so it is the typing that asks
    // the screen to wait, and not the screen that finds out later.
    EXPECT_EQ(screen->mPauseCounter, 50);
    // From here only the screen is updated. The text's delay can therefore not run down by itself,
    // and its change from 50 to 20 is the screen's doing at the start of phase 2.
    for (int i = 0; i < 49; ++i)
        screen->Update();
    EXPECT_EQ(screen->mPhase, 1);
    screen->Update();
    EXPECT_EQ(screen->mPhase, 2);
    EXPECT_EQ(text.mDelay, 20);
    EXPECT_EQ(screen->mFadeCounter, 1);
    // The reveal runs 200 steps with sparkles around the portrait.
    bool sparkled = false;
    // 120 of the 200 steps, so the reveal is still under way when the touch comes.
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

// Stage 21 is the one before the second pack's last, 22. Here phase 2 starts with the fade counter
// at 0 instead of 1 and the reveal already at its end, so no sparkles may appear in the updates
// that follow.
TEST_F(Story, StageBeforeTheLastSkipsTheRevealAndTheSparkles)
{
    auto screen = Open(1, 21);
    TypingTextWidget& text = *screen->mTypingText;
    text.mText = L"Hi.";
    text.mText2 = L"Then a long second text that keeps typing for a while.";
    // The short first text reaches phase 2 well inside the limit, and the long second one keeps
    // the typing going while the sparkles are checked.
    for (int i = 0; i < 300 && screen->mPhase < 2; ++i)
        screen->Update(), text.Update();
    ASSERT_EQ(screen->mPhase, 2);
    EXPECT_EQ(screen->mFadeCounter, 0);
    EXPECT_DOUBLE_EQ(screen->mRevealTime.GetInVal(), screen->mRevealTime.mInHigh);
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
    EXPECT_EQ(box.mX, STORY_TEXT_X + mApp.mDisplay.letterboxX);
    const TRect<int> panel = screen->GetPanel();
    // The portrait may not be loaded in this fixture. Its height then counts as 0, and the box
    // position falls on the panel's middle line.
    const Image* framed = GetImageById(122);
    const int framedH = framed != nullptr ? framed->mHeight : 0;
    EXPECT_EQ(y, panel.mY + (panel.mHeight - framedH) / 2) << "its middle level with the panel's";
    EXPECT_GE(y - STORY_SCREEN_CHAR_FRAME_GAP, panel.mY) << "its frame within the panel's height";
    EXPECT_LE(y + framedH + STORY_SCREEN_CHAR_FRAME_GAP, panel.mY + panel.mHeight);
    EXPECT_LT(y, box.mY);
    EXPECT_EQ(screen->mSparkles.mEdgeX, 5);
    EXPECT_EQ(screen->mSparkles.mDuration, 200);
    EXPECT_EQ(screen->mSparkles.mParticleImageIds, (std::vector<int>{145, 146, 147, 148, 149, 150}));
    EXPECT_DOUBLE_EQ(screen->mSparkles.mRatePerArea, 0.00006);
}

// The story page drawn by the real renderer with the bundle's art at the three display sizes.
class StoryFrames : public VaskTest::DisplayFrameTest
{
  protected:
    // The base class supplies the bundle and the size under test. The display size is set before
    // the application is built, so that its layout is made for that size.
    void SetUp() override
    {
        OpenBundle({"LoadingThread", "LoadCommon", "Dialog", "CharSelect", "CharInGame"});
        // The test framework still runs TearDown after a skip or a fatal failure in SetUp, which
        // is why the application is checked for null there.
        if (IsSkipped() || HasFatalFailure())
            return;
        const VaskTest::DisplaySize& d = GetParam();
        // The height goes first: the 320, 480 restored in TearDown stands for a display 480 wide
        // and 320 high.
        PlatformEnvironment::SetDisplaySize(d.height, d.width);
        mApp = std::make_unique<StoryApp>();
        // The images come from the application that opened the bundle; this one has loaded none
        // itself.
        mApp->SetImageService(mSession.GetApp().GetImageService());
        mApp->mWidgetManager->Resize(d.width, d.height);
        mApp->mPlayerInfo = &mProfile;
    }
    void TearDown() override
    {
        if (mApp != nullptr)
            mApp->mPlayerInfo = nullptr;
        // A deleted widget stays in its container: the screen leaves the tree first.
        if (mScreen != nullptr)
            mApp->mWidgetManager->RemoveWidget(mScreen.get());
        mScreen.reset();
        mApp.reset();
        SetGameLevelPack(0);
        PlatformEnvironment::SetDisplaySize(320, 480);
        DisplayFrameTest::TearDown();
    }

    // The screen on the profile's stage of a pack, sized to the display and in the widget tree.
    void Open(int pack, int stage)
    {
        SetGameLevelPack(pack);
        mProfile.mPackFirstStage = pack == 0 ? 0 : 11;
        mProfile.mPackLastStage = pack == 0 ? 10 : 22;
        mProfile.SetmLastStageStage(stage);
        // The screen is sized and put into the tree only after the profile is set. The stage must
        // lie inside the pack, since Step uses the typing text, which win mode does not have.
        mScreen = std::make_unique<StoryScreen>(mApp.get(), false, false);
        mScreen->Resize(0, 0, GetParam().width, GetParam().height);
        mApp->mWidgetManager->AddWidget(mScreen.get());
    }
    void Step(int updates)
    {
        for (int i = 0; i < updates; ++i)
        {
            mScreen->Update();
            mScreen->mTypingText->Update();
        }
    }
    // Draws the widget tree on black, writes build/<name>_<width>.png and reads it back.
    void Frame(const std::string& name)
    {
        // The black fill gives pixels that no widget covers a known colour, so that nothing from
        // the frame before shows through. Pixels are then read from the newest frame, and a colour
        // needed for a later comparison has to be copied out first.
        Graphics g;
        g.SetColor(Color::Black);
        g.FillRect(0, 0, GetParam().width, GetParam().height);
        g.SetColor(Color::White);
        mApp->mWidgetManager->DrawWidgetsTo(&g);
        Save(name);
    }
    // Each channel is compared on its own, with the tolerance itself still allowed. Alpha plays no
    // part.
    static bool Near(const Color& a, const Color& b, int tolerance)
    {
        return std::abs(a.mRed - b.mRed) <= tolerance && std::abs(a.mGreen - b.mGreen) <= tolerance &&
               std::abs(a.mBlue - b.mBlue) <= tolerance;
    }
    // Whether some pixel of the rectangle is within tolerance of the colour.
    bool Finds(const TRect<int>& r, const Color& c, int tolerance) const
    {
        // The rectangle is cut to the display, so callers may pass one that sticks out. If nothing
        // of it is left, no pixel is found and the answer is false.
        for (int y = std::max(r.mY, 0); y < std::min(r.mY + r.mHeight, GetParam().height); ++y)
            for (int x = std::max(r.mX, 0); x < std::min(r.mX + r.mWidth, GetParam().width); ++x)
                if (Near(At(x, y), c, tolerance))
                    return true;
        return false;
    }

    PlayerInfo mProfile;
    std::unique_ptr<StoryApp> mApp;
    std::unique_ptr<StoryScreen> mScreen;
};

TEST_P(StoryFrames, FirstPackPageTypesInTheMastersColourAndNextComesToRest)
{
    // Changed before the screen opens, because the text is chosen while the screen is being built.
    // With no adventure wins that is list 1.
    mApp->mStageMgr->GetStageInfo(2)->mTextLists[1].front().mText =
        L"Welcome to the third stage, where the pegs are many and the masters wise.";
    Open(0, 2);
    // At three updates a letter, 60 updates show at most 20 letters, so the first line has begun
    // but its right end is still empty.
    Step(60);
    ASSERT_FALSE(mScreen->mTypingText->IsDone()) << "mid-typing";
    Frame("story_first_typing");
    const int w = GetParam().width;
    const int h = GetParam().height;
    // The dialog frame reaches the display's edges; outside its rounded corners the frame's
    // outline colour closes them.
    for (auto [x, y] : {std::pair{0, 0}, {w - 3, 0}, {0, h - 3}, {w - 3, h - 3}})
        EXPECT_TRUE(Finds(TRect<int>(x, y, 3, 3), Color(kDialogFrameOutline), 8))
            << "corner at " << x << "," << y;
    Font* title = FONT_OVERLOAD24GRAD1;
    ASSERT_NE(title, nullptr);
    // The title heads the page at the screen's top (on a taller display too), close over the
    // stage's heading, in the titles' gold.
    EXPECT_TRUE(Finds(TRect<int>(w / 4, 0, w / 2, title->GetHeight()), Color(0xFFD060), 24)) << "title";
    const int headingX =
        DIALOG_STORY_SCREEN_MASTER_TEXT_OFFSET_X + 2 * mApp->mDisplay.gutterWidth + mApp->mDisplay.letterboxX;
    EXPECT_TRUE(Finds(TRect<int>(headingX, mScreen->GetHeadingTop(), w - headingX, h / 10), Color::White, 16))
        << "the stage's heading";
    const TRect<int> box = mScreen->GetTextBox();
    const TRect<int> panel = mScreen->GetPanel();
    EXPECT_LT(panel.mY, mScreen->GetHeadingTop());
    EXPECT_LE(box.mY + box.mHeight, panel.mY + panel.mHeight) << "the text inside the panel";
    const Color ink = StoryScreen::StoryInk(Color(GetColorForCharacter(mScreen->mMaster, 0, false)));
    EXPECT_TRUE(Finds(TRect<int>(box.mX, box.mY, box.mWidth, box.mHeight / 2), ink, 24)) << "typed text";
    // The same ink must be missing from the last third of the box, which shows that the match
    // above comes from typed letters and not from the panel.
    EXPECT_FALSE(Finds(TRect<int>(box.mX + box.mWidth * 2 / 3, box.mY, box.mWidth / 3, box.mHeight), ink, 24))
        << "the end of the line is not typed yet";

    mScreen->MouseDown(box.mX + 4, box.mY + 4, 1);
    // Leaves NEXT ample time to slide in at 30 pixels an update and come to rest before its place
    // is measured.
    for (int i = 0; i < 100; ++i)
        Step(1);
    // The group (the master's card beside the panel) stands as far from the page's frame on the
    // left as on the right and fills the page from close under the title down to NEXT's row near
    // its foot: no empty lower third.
    const int u = LayoutUnit();
    const TRect<int> card = mScreen->GetMasterCard();
    EXPECT_NEAR(card.mX, w - panel.mX - panel.mWidth, u) << "side margins";
    const int titleFoot = mApp->mDisplay.letterboxY + 34 * u, frameFoot = h - 9 * u;
    const int nextFoot = mScreen->mNextButton->Top() + mScreen->mNextButton->Height();
    EXPECT_LE(panel.mY - titleFoot, 6 * u) << "close under the title";
    // Three quarters of 320 units is 240, measured from the letterbox's edge and not from the
    // display's top.
    EXPECT_GE(panel.mY + panel.mHeight - mApp->mDisplay.letterboxY, 320 * u * 3 / 4)
        << "into the lower quarter";
    EXPECT_EQ(card.mY + card.mHeight, panel.mY + panel.mHeight) << "the card as tall as the panel";
    EXPECT_GT(mScreen->mNextButton->Top(), panel.mY + panel.mHeight) << "NEXT under the panel";
    EXPECT_LE(nextFoot, frameFoot) << "NEXT over the frame's foot";
    EXPECT_NEAR(mScreen->mNextButton->Left() + mScreen->mNextButton->Width() / 2, w / 2, u);
    Frame("story_first_next");
    // The two samples lie on the same row, one just inside the button's upper edge and one 6
    // pixels to its left, so the shading of the page from top to bottom does not affect the
    // comparison.
    const Color under =
        At(mScreen->mNextButton->Left() + mScreen->mNextButton->Width() / 2, mScreen->mNextButton->Top() + 3);
    EXPECT_FALSE(Near(under, At(mScreen->mNextButton->Left() - 6, mScreen->mNextButton->Top() + 3), 10))
        << "NEXT stands out from the page";
}

// Phase 1 has just begun, with the fade counter at 1, so the portrait should hardly differ from
// the page. In phase 2 the same point has to differ clearly.
TEST_P(StoryFrames, SecondPackPortraitFadesInAndPhaseTwoShowsItFramed)
{
    Open(1, 13);
    mScreen->mTypingText->mText = L"A first text long enough to type on past the start pause.";
    Step(StoryScreen::kStartPause);
    ASSERT_EQ(mScreen->mPhase, 1);
    ASSERT_EQ(mScreen->mFadeCounter, 1);
    int x = 0, y = 0;
    mScreen->GetPortraitBoxPos(&x, &y);
    Image* framed = GetImageById(122);
    ASSERT_NE(framed, nullptr);
    const int px = x + framed->mWidth / 2;
    const int py = y + framed->mHeight / 3;
    Frame("story_second_phase1");
    const Color faint = At(px, py);
    // Taken 4 pixels left of the frame, on the portrait's row. The value is kept because the next
    // frame replaces the pixels, and it serves again as the reference for phase 2.
    const Color page = At(x - STORY_SCREEN_CHAR_FRAME_GAP - 4, py);
    EXPECT_TRUE(Near(faint, page, 24)) << "the stage's master only begins to fade in";

    mScreen->MouseDown(x, y, 1);
    Step(2);
    ASSERT_EQ(mScreen->mPhase, 2);
    Frame("story_second_phase2");
    // Up to 24 counts as the same colour in phase 1 and more than 40 as different here, so a
    // portrait that is only faintly visible fails one of the two checks.
    EXPECT_FALSE(Near(At(px, py), page, 40)) << "both portraits drawn in the box";
    EXPECT_TRUE(
        Finds(TRect<int>(x - STORY_SCREEN_CHAR_FRAME_GAP, y - STORY_SCREEN_CHAR_FRAME_GAP, framed->mWidth, 4),
              Color(0x2f5fd0), 120))
        << "the frame";
}

// The rectangle from GetMasterCard spans more height than the card that is drawn in the second
// pack. Near its top and bottom the bare page has to show, while beside the portrait the card's
// fill does.
TEST_P(StoryFrames, SecondPackCardHugsItsPortraitWithNoEmptyCardAboveOrBelow)
{
    Open(1, 13);
    mScreen->mTypingText->mText = L"A first text long enough to type on past the start pause.";
    Step(StoryScreen::kStartPause);
    mScreen->MouseDown(1, 1, 1);
    Step(2);
    ASSERT_EQ(mScreen->mPhase, 2);
    Frame("story_second_card");
    const TRect<int> card = mScreen->GetMasterCard();
    const TRect<int> panel = mScreen->GetPanel();
    int x = 0, y = 0;
    mScreen->GetPortraitBoxPos(&x, &y);
    Image* framed = GetImageById(122);
    ASSERT_NE(framed, nullptr);
    // The page between the card and the panel, on the same row, is what an empty row of the page
    // looks like; the card's fill darkens it.
    const int gapX = (card.mX + card.mWidth + panel.mX) / 2;
    const int middleX = card.mX + card.mWidth / 2;
    const int cy = y + framed->mHeight / 2;
    const int u = LayoutUnit();
    EXPECT_FALSE(Near(At(card.mX + 3 * u, cy), At(gapX, cy), 8)) << "the card beside the portrait";
    // The reference is read again on each row, since the page's colour may change from top to
    // bottom. Both rows lie a few units inside the rectangle, clear of its edges.
    for (const int row : {card.mY + 3 * u, card.mY + card.mHeight - 4 * u})
        EXPECT_TRUE(Near(At(middleX, row), At(gapX, row), 8)) << "no empty card at row " << row;
}

// The snapshot is a picture of the page that lies over the screen and fades. NEXT is hidden as the
// transition starts.
TEST_P(StoryFrames, DreamSnapshotIsTakenOnceAndFadesOut)
{
    Open(1, 12);
    mScreen->MouseDown(1, 1, 1);
    Step(3);
    ASSERT_TRUE(mScreen->mNextButton->mVisible);
    mScreen->StartDreamTransition();
    ASSERT_NE(mScreen->mDreamSnapshot, nullptr);
    EXPECT_EQ(mScreen->mDreamSnapshot->mPixelFormat, PixelFormat_RGBA8888);
    EXPECT_FALSE(mScreen->mNextButton->mVisible);
    MemoryImage* first = mScreen->mDreamSnapshot;
    // A second call has to keep the first snapshot. Taking another would photograph a page that is
    // already fading, so the pointer itself is compared.
    mScreen->StartDreamTransition();
    EXPECT_EQ(mScreen->mDreamSnapshot, first) << "taken once";
    EXPECT_TRUE(mScreen->mDreamStarted);

    Frame("story_dream_start");
    const int w = GetParam().width;
    const int h = GetParam().height;
    const TRect<int> middle(w / 4, h / 4, w / 2, h / 2);
    const Color page(0x17, 0x0B, 0x64);
    EXPECT_TRUE(Finds(middle, page, 30)) << "the photographed page";
    // The fade is measured by the application's update count and not by calls to the screen, so
    // moving the count forward is enough. 101 is just past the second the fade lasts.
    mApp->mUpdateCount += 101;
    Frame("story_dream_end");
    EXPECT_FALSE(Finds(middle, page, 30)) << "nothing after a second";
}

// Runs each StoryFrames test once for each of the display sizes, with the size in the test's name.
INSTANTIATE_TEST_SUITE_P(Sizes, StoryFrames, VaskTest::ThreeDisplaySizes(), VaskTest::DisplaySizeName);

} // namespace
