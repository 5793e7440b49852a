// The second pack's trophy room without a renderer: the order of the reveals and what each saves,
// the link's timing and destination, the speech slots, idle chatter, trophy comments and taps.
#include "game/screens/ProgressScreen.h"

#include "framework/app/VaskAppBase.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/BoardFixture.h"
#include "game/Catalogue/Resources.h"
#include "game/CentredPictureCases.h"
#include "game/DisplayFrameTest.h"
#include "game/Field/LayoutConstants.h"
#include "game/GameWidgetsFixture.h"
#include "game/SkelvanderApp.h"
#include "game/play/CharacterMgr.h"
#include "game/records/GameLevelPack.h"
#include "game/records/PlayerDataFixture.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageThemes.h"
#include "platform/PlatformEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace Vask;

namespace
{

// Leaving the room is seen only through the log: each override writes a line in place of opening a
// screen or playing music. The adventure line keeps its flag as 1 or 0; the story's two arguments
// are dropped.
struct ProgressApp : VaskTest::BoardTestApp
{
    void ShowMainMenu() override { mLog.push_back("main menu"); }
    void ShowStoryScreen(bool, bool) override { mLog.push_back("story"); }
    void ShowAdventureScreen(bool a) override { mLog.push_back(std::string("adventure ") + (a ? "1" : "0")); }
    void PlayMenuMusic() override { mLog.push_back("menu music"); }
};

// The tests build a ProgressScreen on a profile prepared by Progress, drive it with Update,
// MouseDown or ButtonDepress, and read its state, its bubble slots and the app's log. Saved gives
// the disk's view of the same profile, so a change in memory can be told from one that was
// written.
class ProgressScreenTest : public VaskTest::PlayerDataFixture
{
  protected:
    void SetUp() override
    {
        PlayerDataFixture::SetUp();
        // The layout constants and the scale factor are global and one test doubles them, so each
        // test starts from the plain size.
        ResetLayoutConstantsForTesting();
        VaskAppBase::mLayoutScaleFactor = 1;
        mApp.mDisplay.gutterWidth = 0;
        SetGameLevelPack(1);
        // A fixed seed makes the random choices drawn from this generator repeat from run to run.
        srandom(7);
        mGlobals.Set(&FONT_OVERLOAD16OUTLINE, &mFont);
        mGlobals.Set(&FONT_STAGE, &mFont);
        mProfile.mName = "Ann";
        mProfile.mId = 3;
        mApp.mPlayerInfo = &mProfile;
        // Every master greets, chatters and comments, except the master of stage 1.
        mApp.mCharacterMgr->mCharacters.resize(12);
        for (int m = 0; m < 12; ++m)
        {
            // This entry keeps its empty lines. Tests use it to show that a master with nothing to
            // say gets no bubble.
            if (m == GetCharacterForStage(1, 1))
                continue;
            CharacterInfo& info = mApp.mCharacterMgr->mCharacters[size_t(m)];
            const std::wstring name = L"M" + std::to_wstring(m);
            info.mTrophyWin = name + L" greets";
            // The master's number is part of each line, so a test can tell who is speaking as well
            // as which kind of line it is.
            info.mTrophyIdle = {name + L" idles", name + L" yawns"};
            info.mTrophyWinAdventure = name + L" on the adventure";
            info.mTrophyWinAllClear = name + L" on clearing";
            info.mTrophyWinChallenge = name + L" on challenges";
            info.mTrophyWinAce = name + L" on aces";
        }
    }
    void TearDown() override
    {
        // mApp holds a plain pointer to mProfile, and mProfile, declared after it, is destroyed
        // first. Clearing the pointer keeps the app from holding a dead profile.
        mApp.mPlayerInfo = nullptr;
        ResetLayoutConstantsForTesting();
        VaskAppBase::mLayoutScaleFactor = mSavedFactor;
        PlayerDataFixture::TearDown();
    }

    // P revealed portraits, R reached stages, the won and shown room trophies.
    void Progress(int p, int r, std::vector<int> won = {0, 0, 0, 0}, std::vector<int> shown = {0, 0, 0, 0})
    {
        // The gap between p and r is what the screen still has to reveal: with p = 1 and r = 4
        // three portraits are waiting. Trophies work the same way, won but not yet shown.
        mProfile.mProgressPortrait = p;
        // The second pack's stages are counted on from 11, so two reached stages are stored as 13.
        mProfile.mMaxStage[1] = 11 + r;
        mProfile.mRoomTrophiesWon = won;
        mProfile.mRoomTrophiesShown = shown;
    }

    // The profile as saved on disk.
    PlayerInfo Saved()
    {
        // A fresh object with only the name and id set is filled from the details file, so
        // mProfile itself isn't touched by the reading.
        PlayerInfo saved;
        saved.mName = mProfile.mName;
        saved.mId = mProfile.mId;
        saved.LoadDetails();
        return saved;
    }

    static int Bubbles(const ProgressScreen& s)
    {
        // Only the slots are counted. A bubble on its way out has moved to mHidingBubbles and no
        // longer counts as speaking.
        return int(std::count_if(s.mBubbles.begin(), s.mBubbles.end(), [](auto* b) { return b != nullptr; }));
    }

    // Updates until the bubble in the slot is fully shown.
    static void ShowFully(ProgressScreen& s, int stage)
    {
        // Only this one bubble is updated, so the screen's state timer and the other bubbles stand
        // still meanwhile. The slot must hold a bubble; the limit of 1000 turns one that never
        // finishes into a failure instead of a hang.
        for (int i = 0; i < 1000 && s.mBubbles[size_t(stage)]->mState != SpeechBubble::STATE_SHOWN; ++i)
            s.mBubbles[size_t(stage)]->Update();
        ASSERT_EQ(s.mBubbles[size_t(stage)]->mState, SpeechBubble::STATE_SHOWN);
    }

    VaskTest::TenPixelFont mFont;
    VaskTest::GlobalSwap mGlobals;
    ProgressApp mApp;
    PlayerInfo mProfile;
    // Read while the fixture is constructed, before SetUp changes the factor, so TearDown can put
    // the earlier value back.
    int mSavedFactor = VaskAppBase::mLayoutScaleFactor;
};

// Runs the whole sequence of reveals and notes, at each change of state, what was on disk at that
// moment. This pins down the order of the reveals and also when each one is saved.
TEST_F(ProgressScreenTest, TwoPortraitsThenATrophyAndEachRevealIsSaved)
{
    Progress(0, 2, {0, 1, 0, 0});
    ProgressScreen screen(&mApp, ProgressScreen::CLOSE_TO_STORY);
    EXPECT_EQ(screen.mState, ProgressScreen::STATE_SEEKING_PORTRAIT);
    EXPECT_EQ(screen.GetStateTimer(), ProgressScreen::kStartTimer);
    EXPECT_FALSE(screen.mOkButton->mVisible) << "the link waits for the reveals";

    struct Step
    {
        int state;
        int savedPortraits;   // P on disk when the state began
        int savedTrophyShown; // trophy 1's shown flag on disk then
        bool greeting;        // a bubble in the slot of the portrait just revealed
    };
    std::vector<Step> steps = {{screen.mState, 0, 0, false}};
    std::vector<int> comments; // delays of the trophy comments when they were started
    for (int i = 0; i < 20000 && screen.mState != ProgressScreen::STATE_RESTING_AFTER_REVEALS; ++i)
    {
        // State and revealed count are taken before Update, because the update that ends a reveal
        // changes both. The old count is the slot of the portrait just revealed.
        const int before = screen.mState;
        const int revealed = screen.RevealedPortraits();
        screen.Update();
        // The comments are caught on the one update that brings the timer to their starting time;
        // later their delays would have run down further.
        if (screen.mState == ProgressScreen::STATE_REVEALING_TROPHY &&
            screen.GetStateTimer() == ProgressScreen::kTrophyCommentTime)
            for (SpeechBubble* b : screen.mBubbles)
                if (b != nullptr)
                    comments.push_back(b->mPendingDelay);
        if (screen.mState != before)
        {
            const PlayerInfo saved = Saved();
            const bool greeting = before == ProgressScreen::STATE_REVEALING_PORTRAIT &&
                                  screen.mBubbles[size_t(revealed)] != nullptr;
            steps.push_back({screen.mState, saved.mProgressPortrait, saved.mRoomTrophiesShown[1], greeting});
        }
    }
    const std::vector<int> states = [&]
    {
        std::vector<int> out;
        for (const Step& s : steps)
            out.push_back(s.state);
        return out;
    }();
    // States 3 and 4 seek and reveal a portrait, once for each of the two; 5 and 6 do the same for
    // the trophy, and 1 is the rest after the reveals.
    EXPECT_EQ(states, (std::vector<int>{3, 4, 3, 4, 5, 6, 1}));
    // The lines below index up to steps[6], so a wrong number of steps has to end the test here.
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[2].savedPortraits, 1) << "saved after the first portrait";
    EXPECT_TRUE(steps[2].greeting) << "the master of stage 0 greets";
    EXPECT_EQ(steps[4].savedPortraits, 2);
    EXPECT_FALSE(steps[4].greeting) << "the master of stage 1 has no lines";
    EXPECT_EQ(steps[5].savedTrophyShown, 0) << "not shown before its reveal ends";
    EXPECT_EQ(steps[6].savedTrophyShown, 1) << "saved at the end of its reveal";
    ASSERT_FALSE(comments.empty());
    // Started at 375 with the first after 100 updates, one of which has just passed.
    EXPECT_EQ(*std::min_element(comments.begin(), comments.end()), 99);
    EXPECT_TRUE(mApp.mLog.empty()) << "no menu music when a trophy follows the portraits";
    // The screen was built to close to the story. Revealing a trophy changes that to the main
    // menu, and the press at the end confirms it, although the label stays as it was.
    EXPECT_EQ(screen.mCloseTo, ProgressScreen::CLOSE_TO_MAIN_MENU_AFTER_TROPHY);

    // The rest begins with the timer at 0: after 20 updates the link is still hidden, and the next
    // one shows it.
    for (int i = 0; i < 20; ++i)
        screen.Update();
    EXPECT_FALSE(screen.mOkButton->mVisible);
    screen.Update();
    EXPECT_TRUE(screen.mOkButton->mVisible) << "on the update that brings the timer to 21";
    EXPECT_EQ(screen.mOkButton->mLabel, L"Continue") << "the label chosen at construction";
    screen.ButtonDepress(ProgressScreen::kOkButtonId);
    EXPECT_EQ(mApp.mLog.back(), "main menu");
}

TEST_F(ProgressScreenTest, NothingToRevealOrNoProfileRestsWithTheLink)
{
    // Portraits hung equal stages reached and the won trophy is already shown, so the screen
    // starts at rest and the link doesn't have to wait.
    Progress(2, 2, {1, 0, 0, 0}, {1, 0, 0, 0});
    {
        ProgressScreen screen(&mApp, ProgressScreen::CLOSE_TO_ADVENTURE_SCREEN);
        EXPECT_EQ(screen.mState, ProgressScreen::STATE_RESTING);
        EXPECT_TRUE(screen.mOkButton->mVisible) << "visible at once";
        EXPECT_EQ(screen.mOkButton->mLabel, L"Back");
        // An underlined text link in light yellow, green under the finger.
        EXPECT_EQ(screen.mOkButton->mColor.ToInt() & 0xFFFFFF, 0xFFFF88);
        EXPECT_EQ(screen.mOkButton->mOverColor.ToInt() & 0xFFFFFF, 0x88FF88);
        EXPECT_EQ(screen.mOkButton->mUnderlineSize, PROGRESS_OK_BT_UNDERLINE_SIZE);
        screen.ButtonDepress(ProgressScreen::kOkButtonId);
    }
    mApp.mPlayerInfo = nullptr;
    {
        ProgressScreen screen(&mApp, ProgressScreen::CLOSE_TO_STORY);
        EXPECT_EQ(screen.mState, ProgressScreen::STATE_RESTING);
        EXPECT_TRUE(screen.mOkButton->mVisible);
        // With the timer at 1 idle chatter would be due almost at once, so 300 silent updates show
        // that the missing profile prevents it and not a long wait.
        screen.mIdleTimer = 1;
        for (int i = 0; i < 300; ++i)
            screen.Update();
        EXPECT_EQ(Bubbles(screen), 0) << "nobody chatters without a profile";
        EXPECT_TRUE(screen.mTrophies.mSparkles.empty());
        screen.ButtonDepress(ProgressScreen::kOkButtonId);
    }
    EXPECT_EQ(mApp.mLog, (VaskTest::BoardLog{"adventure 1", "story"}));
}

TEST_F(ProgressScreenTest, ATouchShowsTheLinkOnceTheTimerPassesFive)
{
    Progress(0, 1);
    ProgressScreen screen(&mApp, ProgressScreen::CLOSE_TO_MAIN_MENU);
    // A press is tried at every timer value below 5, and the loop also makes sure that the first
    // reveal hasn't begun, since a change of state would end what is being measured.
    while (screen.GetStateTimer() < 5)
    {
        screen.MouseDown(1, 1, 1);
        ASSERT_FALSE(screen.mOkButton->mVisible) << "timer " << screen.GetStateTimer();
        screen.Update();
        ASSERT_EQ(screen.mState, ProgressScreen::STATE_SEEKING_PORTRAIT) << "still seeking";
    }
    // At exactly 5 the press is still refused. One update later, at 6, it brings the link out, so
    // the limit is strict.
    screen.MouseDown(1, 1, 1);
    EXPECT_FALSE(screen.mOkButton->mVisible);
    screen.Update();
    screen.MouseDown(1, 1, 1);
    EXPECT_TRUE(screen.mOkButton->mVisible);
}

TEST_F(ProgressScreenTest, PressingMidRevealMarksEverythingShownInMemoryOnly)
{
    Progress(1, 4, {1, 0, 1, 0});
    // Puts the starting progress on disk, one portrait and no trophy shown, for the comparison
    // after the press.
    mProfile.SaveDetails();
    ProgressScreen screen(&mApp, ProgressScreen::CLOSE_TO_ADVENTURE_SCREEN);
    for (int i = 0; i < 20000 && screen.mState != ProgressScreen::STATE_REVEALING_PORTRAIT; ++i)
        screen.Update();
    ASSERT_EQ(screen.mState, ProgressScreen::STATE_REVEALING_PORTRAIT);

    // While the app's mAdventureScreen points at this screen, a press must change neither the
    // profile nor the log. The pointer is cleared again so that the second press counts.
    mApp.mAdventureScreen = &screen; // still sliding in: the press is ignored
    screen.ButtonDepress(ProgressScreen::kOkButtonId);
    mApp.mAdventureScreen = nullptr;
    EXPECT_EQ(mProfile.mProgressPortrait, 1);
    EXPECT_TRUE(mApp.mLog.empty());

    screen.ButtonDepress(ProgressScreen::kOkButtonId);
    // The press jumps from 1 to the 4 reached stages, and the shown flags become a copy of the won
    // ones, so nothing is left to reveal for this profile in memory.
    EXPECT_EQ(mProfile.mProgressPortrait, 4);
    EXPECT_EQ(mProfile.mRoomTrophiesShown, (std::vector<int>{1, 0, 1, 0}));
    const PlayerInfo saved = Saved();
    EXPECT_EQ(saved.mProgressPortrait, 1) << "not saved by the press";
    EXPECT_EQ(saved.mRoomTrophiesShown, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(mApp.mLog, (VaskTest::BoardLog{"adventure 1"}));
}

// Follows one slot through its rules: a bubble still appearing can't be replaced and the call
// returns null, while a fully shown one makes way and moves to mHidingBubbles until it has gone.
TEST_F(ProgressScreenTest, ASlotRefusesANewLineWhileItsBubbleAppears)
{
    Progress(3, 3);
    ProgressScreen screen(&mApp, ProgressScreen::CLOSE_TO_MAIN_MENU);
    SpeechBubble* first = screen.ShowSpeech(2, L"Hello", -1, 0, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(screen.ShowSpeech(2, L"Again", -1, 0, false), nullptr) << "still appearing";
    EXPECT_EQ(screen.mBubbles[2], first);

    ShowFully(screen, 2);
    SpeechBubble* second = screen.ShowSpeech(2, L"Again", -1, 0, false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(screen.mBubbles[2], second);
    ASSERT_EQ(screen.mHidingBubbles.size(), 1u);
    EXPECT_EQ(screen.mHidingBubbles[0], first);
    EXPECT_EQ(first->mState, SpeechBubble::STATE_HIDING);

    // A new line elsewhere asks the fully shown bubbles to go.
    ShowFully(screen, 2);
    ASSERT_NE(screen.ShowSpeech(5, L"Me too", 400, 0, false), nullptr);
    EXPECT_EQ(second->mState, SpeechBubble::STATE_HIDING);
    // Both conditions are needed: the bubble asked to go by the line in slot 5 is still in its own
    // slot, while the one it had replaced waits in mHidingBubbles.
    for (int i = 0; i < 1000 && (screen.mBubbles[2] != nullptr || !screen.mHidingBubbles.empty()); ++i)
        screen.UpdateBubbles();
    EXPECT_EQ(screen.mBubbles[2], nullptr) << "a hidden bubble leaves its slot";
    EXPECT_TRUE(screen.mHidingBubbles.empty());
    EXPECT_NE(screen.mBubbles[5], nullptr);

    // The slots run from 0 to 10, so stage 11 has no master and gets null.
    EXPECT_EQ(screen.ShowSpeech(11, L"Nobody", -1, 0, false), nullptr);
}

// A new line shows after its own delay while the bubble it replaces goes, never held back for it:
// it is placed apart from that one, so no text lies over another. It pops in where it settles,
// growing and fading in without moving.
TEST_F(ProgressScreenTest, ANewBubbleShowsAtOnceApartFromTheOneGoingAndPopsInPlace)
{
    Progress(11, 11);
    // The portraits hang in their frames: the bubbles are placed among them.
    VaskTest::SizedImage portrait(ProgressScreen::kPortraitWidth, ProgressScreen::kPortraitHeight);
    for (int m = 0; m < ProgressScreen::kStages; ++m)
        SetImageById(ResId::IMAGE_TR_DUSKLEN_PORTRAIT_01 + m, &portrait);
    // The pictures are taken down by a destructor, so this also happens when an ASSERT leaves the
    // test early. Declared after portrait and before screen, it runs once the screen is gone and
    // while the picture still exists.
    struct Unhang
    {
        ~Unhang()
        {
            for (int m = 0; m < ProgressScreen::kStages; ++m)
                SetImageById(ResId::IMAGE_TR_DUSKLEN_PORTRAIT_01 + m, nullptr);
        }
    } unhang;
    ProgressScreen screen(&mApp, ProgressScreen::CLOSE_TO_MAIN_MENU);
    const std::wstring words = L"Words long enough to reach across";
    // One pair of stages speaks with no delay and one with a delay of 30, so a line held back for
    // the other bubble would stand out in both.
    for (const auto& [a, b, delay] : {std::tuple{0, 1, 0}, std::tuple{6, 9, 30}})
    {
        SpeechBubble* first = screen.ShowSpeech(a, words, -1, 0, false);
        ASSERT_NE(first, nullptr);
        ShowFully(screen, a);
        SpeechBubble* second = screen.ShowSpeech(b, words, -1, delay, false);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->mState, SpeechBubble::STATE_HIDING);
        EXPECT_EQ(second->mPendingDelay, delay) << "the line keeps its own delay";
        // Taken before the first update: the place is already fixed when the line is made, and the
        // same rectangle is compared again once the bubble is fully shown.
        const TRect<int> settled = second->GetCoveredRect();
        const TRect<int> going = first->GetCoveredRect();
        EXPECT_FALSE(going.Intersects(settled))
            << a << " and " << b << ": " << going.mX << "," << going.mY << " " << going.mWidth << "x"
            << going.mHeight << " / " << settled.mX << "," << settled.mY << " " << settled.mWidth << "x"
            << settled.mHeight;
        // shownAfter stays -1 until the bubble is first seen, and moved counts the updates on
        // which a visible bubble stood away from its final height.
        int moved = 0, updates = 0, shownAfter = -1;
        for (; updates < 1000 && second->mState != SpeechBubble::STATE_SHOWN; ++updates)
        {
            screen.UpdateBubbles();
            if (shownAfter < 0 && !second->IsHidden())
                shownAfter = updates;
            if (!second->IsHidden() && second->mShowOffsetY.GetOutVal() != 0.0)
                ++moved;
        }
        EXPECT_EQ(second->mState, SpeechBubble::STATE_SHOWN);
        // With a delay of 30 the bubble must be visible by update 31, whether or not the old one
        // has finished hiding.
        EXPECT_LE(shownAfter, delay + 1) << "it appears after its delay, not when the other has gone";
        EXPECT_EQ(moved, 0) << "drawn away from where it settles";
        const TRect<int> now = second->GetCoveredRect();
        EXPECT_EQ(std::vector<int>({now.mX, now.mY, now.mWidth, now.mHeight}),
                  std::vector<int>({settled.mX, settled.mY, settled.mWidth, settled.mHeight}));
        // The room is emptied before the next pair, so that its bubbles are placed against each
        // other and not against these.
        screen.HideAllBubbles();
        for (int i = 0; i < 1000 && !screen.mHidingBubbles.empty(); ++i)
            screen.UpdateBubbles();
    }
}

// Watches 30000 updates for each progress and notes who starts to speak. A line may start only
// with all slots empty.
TEST_F(ProgressScreenTest, IdleChatterOnlyByReachedStagesAndOnlyInSilence)
{
    // (portraits hung, stages reached): every reached stage chatters, its portrait hung yet or not.
    for (const auto& [hung, reached] : {std::pair{0, 0}, std::pair{3, 3}, std::pair{3, 6}})
    {
        Progress(hung, reached);
        ProgressScreen screen(&mApp, ProgressScreen::CLOSE_TO_MAIN_MENU);
        // At rest with portraits still to reveal.
        ASSERT_EQ(screen.mState,
                  hung == reached ? ProgressScreen::STATE_RESTING : ProgressScreen::STATE_SEEKING_PORTRAIT);
        // The case with 3 hung and 6 reached would go on to reveal portraits; forcing the rest
        // lets the chatter run with three of them still missing.
        screen.SetState(ProgressScreen::STATE_RESTING);
        std::vector<int> speakers;
        for (int i = 0; i < 30000; ++i)
        {
            const int before = Bubbles(screen);
            // A copy of the slots from before the update. A slot that holds a different bubble
            // afterwards marks a line that has just started, while one still showing isn't counted
            // twice.
            const auto slots = screen.mBubbles;
            screen.Update();
            for (int s = 0; s < ProgressScreen::kStages; ++s)
                if (screen.mBubbles[size_t(s)] != nullptr && screen.mBubbles[size_t(s)] != slots[size_t(s)])
                {
                    ASSERT_EQ(before, 0) << "a line started while a master spoke";
                    speakers.push_back(s);
                }
        }
        if (reached == 0)
            EXPECT_TRUE(speakers.empty());
        else if (hung < reached)
            EXPECT_TRUE(std::any_of(speakers.begin(), speakers.end(), [&](int s) { return s >= hung; }))
                << "a reached stage whose portrait is not hung yet chatters too";
        else
        {
            // The lower bound keeps the check below from passing on an empty list. Stage 1 is left
            // out there because its master has no idle lines.
            EXPECT_GE(speakers.size(), 5u);
            EXPECT_TRUE(
                std::all_of(speakers.begin(), speakers.end(), [&](int s) { return s < reached && s != 1; }))
                << "only reached stages, and the master without lines never";
        }
    }
}

TEST_F(ProgressScreenTest, AFingerOnAShownTrophyBringsAComment)
{
    Progress(5, 5, {1, 1, 0, 0}, {1, 1, 0, 0});
    ProgressScreen screen(&mApp, ProgressScreen::CLOSE_TO_MAIN_MENU);
    // Far beyond the 200 updates of the loop, so a bubble that appears can't be idle chatter.
    screen.mIdleTimer = 100000;
    int x = 0, y = 0, rx = 0, ry = 0, rw = 0, rh = 0;
    // Returns the trophy's rectangle through the pointers; the finger is put in its middle.
    RoomTrophies::GetTrophyDrawLoc(1, x, y, &rx, &ry, &rw, &rh);
    mApp.mWidgetManager->mLastMouseX = rx + rw / 2;
    mApp.mWidgetManager->mLastMouseY = ry + rh / 2;
    int glowing = -1, spoke = -1;
    for (int i = 0; i < 200 && spoke == -1; ++i)
    {
        // The glow grows while the finger rests on the trophy. The comment is expected within 10
        // updates of the glow being full, so both moments are noted by update number.
        screen.Update();
        if (glowing == -1 && screen.mTrophies.mGlow[1] >= 1.0f)
            glowing = i;
        if (Bubbles(screen) > 0)
            spoke = i;
    }
    ASSERT_NE(glowing, -1);
    ASSERT_NE(spoke, -1);
    EXPECT_LE(spoke - glowing, 10);
    // The lambda returns the pointer itself, which counts as true when it isn't null. The loop
    // ended with a bubble in some slot, so there is one to find.
    const auto it = std::find_if(screen.mBubbles.begin(), screen.mBubbles.end(), [](auto* b) { return b; });
    EXPECT_NE((*it)->mText.find(L"on clearing"), std::wstring::npos);
    EXPECT_EQ(screen.mLastHoveredTrophy, 1);

    // With the finger off the room the glow fades back to 0 and the hovered trophy is forgotten.
    mApp.mWidgetManager->mLastMouseX = -1;
    mApp.mWidgetManager->mLastMouseY = -1;
    for (int i = 0; i < 60; ++i)
        screen.Update();
    EXPECT_EQ(screen.mTrophies.mGlow[1], 0.0f);
    EXPECT_EQ(screen.mLastHoveredTrophy, -1);
}

TEST_F(ProgressScreenTest, RevealCommentsAreSpacedAndNeverOverlap)
{
    Progress(11, 11);
    ProgressScreen screen(&mApp, ProgressScreen::CLOSE_TO_MAIN_MENU);
    // Trophy 0, the adventure trophy, is the exception: the masters have lines for it in this
    // fixture, but nobody says them here.
    screen.StartTrophyRevealComments(0);
    EXPECT_EQ(Bubbles(screen), 0) << "nobody comments on the adventure trophy";

    for (int trophy : {1, 2, 3})
    {
        // A reference to the slot, so that it is set to null and not just a copy. The bubbles are
        // deleted outright because one still appearing would make its slot refuse the next
        // trophy's comment.
        for (SpeechBubble*& b : screen.mBubbles)
        {
            delete b;
            b = nullptr;
        }
        screen.StartTrophyRevealComments(trophy);
        std::vector<SpeechBubble*> shown;
        for (SpeechBubble* b : screen.mBubbles)
            if (b != nullptr)
                shown.push_back(b);
        ASSERT_FALSE(shown.empty()) << trophy;
        // The slots are in order of stage, not of speaking, so the bubbles are sorted by delay
        // before the gaps are measured.
        std::sort(shown.begin(), shown.end(),
                  [](auto* a, auto* b) { return a->mPendingDelay < b->mPendingDelay; });
        // The first comment waits 100 updates and each further one 20 to 34 more, so the third
        // falls between 140 and 168.
        EXPECT_EQ(shown[0]->mPendingDelay, 100);
        for (size_t i = 1; i < shown.size(); ++i)
        {
            const int gap = shown[i]->mPendingDelay - shown[i - 1]->mPendingDelay;
            EXPECT_GE(gap, 20);
            EXPECT_LE(gap, 34);
        }
        // Compares each pair once. The rectangles must be apart even though the delays differ,
        // because later comments join the earlier ones on screen.
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->GetCoveredRect().Intersects(shown[j]->GetCoveredRect())) << trophy;
        EXPECT_EQ(screen.mBubbles[size_t(1)], nullptr) << "the master without lines";
    }
}

// A comment is left out only where its bubble would lie over one kept before it: a lone comment
// whose bubble cannot keep clear of the portraits and the furniture is said all the same.
TEST_F(ProgressScreenTest, ALoneCommentIsSaidWhereverItsBubbleFalls)
{
    Progress(11, 11);
    const int speaker = 5;
    // Clearing everybody's line for this trophy first leaves a single speaker, so no other bubble
    // can be the reason for leaving the comment out.
    for (CharacterInfo& info : mApp.mCharacterMgr->mCharacters)
        info.mTrophyWinAllClear.clear();
    // A bubble of ten lines of 25 characters, 250 pixels across: more than half the room.
    std::wstring line;
    // Ten characters 25 times make 250 characters, enough for the ten full lines mentioned above.
    for (int i = 0; i < 25; ++i)
        line += L"every peg ";
    // The lines are stored by master while the slots go by stage, so the stage is translated
    // first.
    mApp.mCharacterMgr->mCharacters[size_t(GetCharacterForStage(speaker, 1))].mTrophyWinAllClear = line;
    // The portraits hang in their frames: the bubble is placed among them.
    VaskTest::SizedImage portrait(ProgressScreen::kPortraitWidth, ProgressScreen::kPortraitHeight);
    for (int m = 0; m < ProgressScreen::kStages; ++m)
        SetImageById(ResId::IMAGE_TR_DUSKLEN_PORTRAIT_01 + m, &portrait);
    ProgressScreen screen(&mApp, ProgressScreen::CLOSE_TO_MAIN_MENU);
    screen.StartTrophyRevealComments(1);
    // Taken down before the first ASSERT, which could leave the test with the global images still
    // pointing at a local picture.
    for (int m = 0; m < ProgressScreen::kStages; ++m)
        SetImageById(ResId::IMAGE_TR_DUSKLEN_PORTRAIT_01 + m, nullptr);
    ASSERT_NE(screen.mBubbles[size_t(speaker)], nullptr);
    EXPECT_EQ(screen.mBubbles[size_t(speaker)]->mPendingDelay, 100);
    EXPECT_EQ(Bubbles(screen), 1);
}

// Every master with a line for the trophy comments on it, his portrait hung yet or not.
TEST_F(ProgressScreenTest, EveryMasterWithALineCommentsOnATrophyHungOrNot)
{
    Progress(3, 11, {1, 1, 0, 0}, {1, 1, 0, 0});
    ProgressScreen screen(&mApp, ProgressScreen::CLOSE_TO_MAIN_MENU);
    std::vector<std::pair<int, std::wstring>> comments;
    // Collects pairs of master and line without making bubbles, so the full list can be checked
    // here before placement leaves out comments that would overlap.
    screen.getTrophyWinDialogue(1, comments);
    std::vector<int> masters;
    for (const auto& comment : comments)
    {
        masters.push_back(comment.first);
        EXPECT_EQ(comment.second, L"M" + std::to_wstring(comment.first) + L" on clearing");
    }
    std::vector<int> expected;
    // The fixture gives lines to a twelfth master as well, number 11, but the room has places for
    // 0 to 10 only.
    for (int m = 0; m < ProgressScreen::kStages; ++m)
        if (m != GetCharacterForStage(1, 1))
            expected.push_back(m);
    EXPECT_EQ(masters, expected) << "masters 0 to 10 in order, but the one without lines";
    screen.StartTrophyRevealComments(1);
    int unhung = 0;
    // With three portraits hung, stages 3 and up are the ones without. Only one comment from them
    // is asked for, since some may be left out for lack of room.
    for (int stage = 3; stage < ProgressScreen::kStages; ++stage)
        unhung += screen.mBubbles[size_t(stage)] != nullptr ? 1 : 0;
    EXPECT_GT(unhung, 0) << "a master whose portrait is not hung yet comments too";
}

TEST_F(ProgressScreenTest, ATapHidesTheHigherStagesBubbleOnly)
{
    Progress(11, 11);
    ProgressScreen screen(&mApp, ProgressScreen::CLOSE_TO_MAIN_MENU);
    SpeechBubble* low = screen.ShowSpeech(2, L"Overlapping words", -1, 0, false);
    // The first bubble is still appearing at this point, so the new line doesn't ask it to go and
    // both stay in their slots.
    SpeechBubble* high = screen.ShowSpeech(9, L"Overlapping words", -1, 0, false);
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    ShowFully(screen, 2);
    ShowFully(screen, 9);
    // Both bubbles are put almost on the same spot, 5 pixels apart, so that one tap near the upper
    // left corner of the second lies in both.
    low->Move(200, 200, 7, 0, 0);
    high->Move(205, 205, 7, 0, 0);
    const TRect<int> l = low->GetExtents();
    const TRect<int> h = high->GetExtents();
    const int tapX = h.mX + 1, tapY = h.mY + 1;
    ASSERT_TRUE(l.Contains(tapX, tapY) && h.Contains(tapX, tapY));
    // The tap goes to the bubble of stage 9 alone. It leaves its slot at once and finishes hiding
    // in mHidingBubbles, while stage 2 keeps its bubble.
    screen.MouseDown(tapX, tapY, 1);
    EXPECT_EQ(screen.mBubbles[9], nullptr);
    EXPECT_EQ(screen.mBubbles[2], low);
    ASSERT_EQ(screen.mHidingBubbles.size(), 1u);
    EXPECT_EQ(screen.mHidingBubbles[0], high);
    screen.MouseDown(-50, -50, 1);
    EXPECT_EQ(screen.mBubbles[2], low) << "a tap beside every bubble";
}

// Each row holds values at scale 1, and the same rows are checked at scale 2 with every length
// doubled; arrow numbers don't scale.
TEST_F(ProgressScreenTest, PortraitGeometryByMasterAndScale)
{
    struct Row
    {
        int master;
        int drawX, drawY, cx, cy, bx, by, bw, bh;
        int sx, sy, arrow;
        int plateX, plateW;
    };
    // The centre and the burst over the 32 x 44 picture, the speech point 2 pixels beyond the
    // middle of its 4-pixel frame's side towards the room's middle; under the frame 2 pixels
    // below its nameplate's shadow (the plate 10 high, 5 below the picture), so the tail never
    // lies on the name. The longest name's plate, beside the clock, is wider.
    const Row rows[] = {
        {0, 16, 28, 32, 50, 32, 50, 32, 44, 32, 90, 5, 8, 48},
        {2, 328, 28, 344, 50, 344, 50, 32, 44, 344, 90, 6, 320, 48},
        {8, 328, 210, 344, 232, 344, 232, 32, 44, 344, 204, 8, 310, 68},
        {9, 68, 210, 84, 232, 84, 232, 32, 44, 84, 204, 7, 60, 48},
        {10, 432, 210, 448, 232, 448, 232, 32, 44, 448, 204, 8, 424, 48},
    };
    for (int factor : {1, 2})
    {
        // Back to the plain constants before each pass, so that doubling starts from scale 1 and
        // not from values already changed.
        ResetLayoutConstantsForTesting();
        if (factor == 2)
            scaleLayoutConstants(2);
        VaskAppBase::mLayoutScaleFactor = factor;
        for (const Row& r : rows)
        {
            const int stage = GetStageForCharacter(r.master);
            // The two lookups must undo each other; otherwise the row would be compared with
            // another master's portrait.
            ASSERT_EQ(GetCharacterForStage(stage, 1), r.master);
            int x = 0, y = 0, bx = 0, by = 0, bw = 0, bh = 0;
            // Starts with the value not expected, so the check below also shows that the call sets
            // it. The arrow, started at -1, works the same way.
            bool elliptical = true;
            ProgressScreen::GetPortraitDrawLoc(stage, x, y);
            EXPECT_EQ(x, r.drawX * factor) << r.master;
            EXPECT_EQ(y, r.drawY * factor) << r.master;
            ProgressScreen::GetPortraitCenterLoc(stage, x, y, &bx, &by, &bw, &bh, &elliptical);
            EXPECT_EQ(std::vector<int>({x, y, bx, by, bw, bh}),
                      std::vector<int>({r.cx * factor, r.cy * factor, r.bx * factor, r.by * factor,
                                        r.bw * factor, r.bh * factor}))
                << r.master;
            EXPECT_FALSE(elliptical);
            EXPECT_FLOAT_EQ(ProgressScreen::GetPortraitExtraScaling(stage), 0.5f);
            SpeechBubble::EArrowPlacement arrow = -1;
            ProgressScreen::GetPortraitSpeechInfo(stage, x, y, arrow);
            EXPECT_EQ(x, r.sx * factor) << r.master;
            EXPECT_EQ(y, r.sy * factor) << r.master;
            EXPECT_EQ(arrow, r.arrow);
            const TRect<int> plate = ProgressScreen::NamePlateRect(stage);
            EXPECT_EQ(std::vector<int>({plate.mX, plate.mY, plate.mWidth, plate.mHeight}),
                      std::vector<int>(
                          {r.plateX * factor, (r.drawY + 49) * factor, r.plateW * factor, 10 * factor}))
                << r.master;
        }
        // A stage without a master's portrait keeps its spotlight and words off the room.
        int x = 0, y = 0;
        SpeechBubble::EArrowPlacement arrow = -1;
        // kStages is one past the last valid stage. The point lies 100 layout pixels outside the
        // room in both directions, and the extra scaling is 0.
        ProgressScreen::GetPortraitSpeechInfo(ProgressScreen::kStages, x, y, arrow);
        EXPECT_EQ(std::vector<int>({x, y, arrow}), std::vector<int>({-100 * factor, -100 * factor, 0}));
        EXPECT_EQ(ProgressScreen::GetPortraitExtraScaling(ProgressScreen::kStages), 0.0f);
    }
    ResetLayoutConstantsForTesting();
}

// The masters' comments on a room trophy as the room says them: the bundle's speech face and
// bubble art and the masters' own lines, at a display size of the parameter.
class ProgressComments : public VaskTest::DisplayFrameTest
{
  protected:
    void SetUp() override
    {
        OpenBundle({"LoadingThread", "TrophyRoomDusklen"});
        // A skip or fatal failure inside OpenBundle only leaves that function, so it has to be
        // checked here. SetUp then returns with mApp still null, which TearDown allows for.
        if (IsSkipped() || HasFatalFailure())
            return;
        SetGameLevelPack(1);
        // The height comes first and then the width, as in the 320, 480 that TearDown puts back.
        PlatformEnvironment::SetDisplaySize(GetParam().height, GetParam().width);
        mApp = std::make_unique<ProgressApp>();
        mApp->SetImageService(mSession.GetApp().GetImageService());
        // Replaces the invented lines of the other fixture with the masters' own, whose real
        // lengths decide how large the bubbles get.
        mApp->mCharacterMgr->Load();
        // Two portraits hung and the all-clear trophy still to reveal.
        mProfile.mMaxStage[1] = 11 + 2;
        mProfile.mProgressPortrait = 2;
        mProfile.mRoomTrophiesWon[ETROPHY_CLEARED] = 1;
        mApp->mPlayerInfo = &mProfile;
    }
    void TearDown() override
    {
        if (mApp != nullptr)
            mApp->mPlayerInfo = nullptr;
        // The app uses the image service of the session, so it goes before the base class tears
        // down.
        mApp.reset();
        SetGameLevelPack(0);
        PlatformEnvironment::SetDisplaySize(320, 480);
        DisplayFrameTest::TearDown();
    }

    // The comments on the all-clear trophy, said together in the order the seed shuffles them.
    static void SayTogether(ProgressScreen& screen, unsigned seed)
    {
        // Empties the slots without waiting for bubbles to hide, so that each order is placed in
        // an empty room.
        for (SpeechBubble*& b : screen.mBubbles)
        {
            delete b;
            b = nullptr;
        }
        // Seeded right before the comments are chosen, so the same number gives the same order
        // each time and a failure can be repeated from the order in its message.
        srandom(seed);
        screen.StartTrophyRevealComments(ETROPHY_CLEARED);
    }

    PlayerInfo mProfile;
    std::unique_ptr<ProgressApp> mApp;
};

// However the comments fall, the bubbles said together stand a clear gap apart, so that each
// reads as its own master's: 10 pixels of wall between any two of their pictures, body or arrow.
TEST_P(ProgressComments, BubblesSaidTogetherKeepAClearGap)
{
    ProgressScreen screen(mApp.get(), ProgressScreen::CLOSE_TO_MAIN_MENU);
    // Two stages reached and two portraits hung leave only the trophy to reveal. The next line
    // skips the search and goes straight to the state in which the comments are said.
    ASSERT_EQ(screen.mState, ProgressScreen::STATE_SEEKING_TROPHY);
    screen.SetState(ProgressScreen::STATE_REVEALING_TROPHY);
    // How far apart two rectangles stand: the larger of the gaps across and down.
    const auto apart = [](const TRect<int>& a, const TRect<int>& b)
    {
        // For bodies from 0 to 50 and from 60 on in the same row the gap across is 60 - 50 = 10,
        // and the one down is negative, so the result is 10. Overlapping rectangles give a
        // negative number.
        return std::max(std::max(b.mX - (a.mX + a.mWidth), a.mX - (b.mX + b.mWidth)),
                        std::max(b.mY - (a.mY + a.mHeight), a.mY - (b.mY + b.mHeight)));
    };
    for (unsigned order = 1; order <= 12; ++order)
    {
        SayTogether(screen, order);
        // One list for each bubble, holding the body and, if it has one, the arrow. Pairs are
        // formed between different bubbles only, since an arrow touches its own body.
        std::vector<std::vector<TRect<int>>> said;
        for (SpeechBubble* b : screen.mBubbles)
            if (b != nullptr)
            {
                said.push_back({b->GetBodyRect()});
                if (b->GetArrowRect().mWidth > 0)
                    said.back().push_back(b->GetArrowRect());
            }
        // With fewer bubbles the pairwise check would have little or nothing to compare and would
        // pass without proof.
        ASSERT_GE(said.size(), 3u) << "a crowd of comments, order " << order;
        for (size_t i = 0; i < said.size(); ++i)
            for (size_t j = i + 1; j < said.size(); ++j)
                for (const TRect<int>& a : said[i])
                    for (const TRect<int>& b : said[j])
                        EXPECT_GE(apart(a, b), 10)
                            << "order " << order << ": (" << a.mX << "," << a.mY << " " << a.mWidth << "x"
                            << a.mHeight << ") near (" << b.mX << "," << b.mY << " " << b.mWidth << "x"
                            << b.mHeight << ")";
    }
}

// The clock shows whole beside the comments or hides whole under one: no sliver of its rim
// peeks out beside a bubble or its tail.
TEST_P(ProgressComments, TheClockShowsWholeOrNotAtAll)
{
    ProgressScreen screen(mApp.get(), ProgressScreen::CLOSE_TO_MAIN_MENU);
    screen.SetState(ProgressScreen::STATE_REVEALING_TROPHY);
    const TRect<int> clock = ProgressScreen::ClockRect();
    ASSERT_GT(clock.mWidth, 0);
    // The clock is taken as a disc with half the rectangle's width as radius, so a bubble over an
    // empty corner of the rectangle doesn't count as touching it.
    const int cx = clock.mX + clock.mWidth / 2, cy = clock.mY + clock.mHeight / 2, r = clock.mWidth / 2;
    for (unsigned order = 1; order <= 12; ++order)
    {
        SayTogether(screen, order);
        for (SpeechBubble* b : screen.mBubbles)
        {
            if (b == nullptr)
                continue;
            const TRect<int> body = b->GetBodyRect(), arrow = b->GetArrowRect();
            int disc = 0, covered = 0;
            for (int y = clock.mY; y < clock.mY + clock.mHeight; ++y)
                for (int x = clock.mX; x < clock.mX + clock.mWidth; ++x)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                    {
                        ++disc;
                        // A pixel under both body and arrow is counted once, so covered can't
                        // exceed disc.
                        covered += body.Contains(x, y) || (arrow.mWidth > 0 && arrow.Contains(x, y)) ? 1 : 0;
                    }
            // Judged for each bubble by itself: it must cover no pixel of the disc or all of them.
            EXPECT_TRUE(covered == 0 || covered == disc)
                << "order " << order << ": " << covered << " of the clock's " << disc
                << " pixels covered by (" << body.mX << "," << body.mY << " " << body.mWidth << "x"
                << body.mHeight << ")";
        }
    }
}

// A master who is not speaking shows whole or hides whole behind a comment: no part of the
// portrait peeks out beside a bubble (the frame's lower edge over its nameplate may).
TEST_P(ProgressComments, ASilentMastersPortraitShowsWholeOrHidesWhole)
{
    ProgressScreen screen(mApp.get(), ProgressScreen::CLOSE_TO_MAIN_MENU);
    screen.SetState(ProgressScreen::STATE_REVEALING_TROPHY);
    for (unsigned order = 1; order <= 12; ++order)
    {
        SayTogether(screen, order);
        for (int stage = 0; stage < ProgressScreen::kStages; ++stage)
        {
            const TRect<int> portrait = ProgressScreen::PortraitRect(stage);
            // Stages without a portrait rectangle are passed over, and so are the speakers, whose
            // own bubble stands next to them.
            if (portrait.mWidth <= 0 || screen.mBubbles[size_t(stage)] != nullptr)
                continue;
            int covered = 0;
            // Here all bubbles count together, unlike the clock's test: two of them may share the
            // hiding of one portrait.
            for (int y = portrait.mY; y < portrait.mY + portrait.mHeight; ++y)
                for (int x = portrait.mX; x < portrait.mX + portrait.mWidth; ++x)
                    covered += std::any_of(screen.mBubbles.begin(), screen.mBubbles.end(),
                                           [&](SpeechBubble* b)
                                           {
                                               return b != nullptr && (b->GetBodyRect().Contains(x, y) ||
                                                                       (b->GetArrowRect().mWidth > 0 &&
                                                                        b->GetArrowRect().Contains(x, y)));
                                           })
                                   ? 1
                                   : 0;
            const int whole = portrait.mWidth * portrait.mHeight;
            // Covered by 95 percent counts as hidden, which leaves room for the frame's lower
            // edge. For 1408 pixels, a 32 x 44 picture, at least 1338 must be covered. Multiplying
            // both sides keeps the comparison in whole numbers.
            EXPECT_TRUE(covered == 0 || covered * 20 >= whole * 19)
                << "order " << order << ": the portrait at (" << portrait.mX << "," << portrait.mY << ") is "
                << covered * 100 / whole << "% covered";
        }
    }
}

// At 480 x 320, where the comments crowd the room most, and at 960 x 640 with its own text sizes.
INSTANTIATE_TEST_SUITE_P(Small, ProgressComments,
                         ::testing::Values(VaskTest::DisplaySize{480, 320, "480x320/"}),
                         VaskTest::DisplaySizeName);
INSTANTIATE_TEST_SUITE_P(Large, ProgressComments,
                         ::testing::Values(VaskTest::DisplaySize{960, 640, "960x640/"}),
                         VaskTest::DisplaySizeName);

} // namespace

// On a screen wider or taller than the room picture (1024 x 768 for 960 x 640 art) the picture
// stands centred, or fills a display of its own size, and the OK link stands centred on the
// layout's area inside it.
TEST_F(ProgressScreenTest, TheLinkFollowsTheCentredPicture)
{
    // The global is pointed at a local picture in each round, so the earlier value is kept and put
    // back at the end. The loop uses only EXPECT checks, which don't leave the test before that.
    Image* const bound = IMAGE_TR_DUSKLEN_TROPHYROOM_SCREEN;
    Progress(2, 2, {0, 0, 0, 0}, {0, 0, 0, 0});
    for (const VaskTest::CentredPictureCase& c : VaskTest::kCentredPictureCases)
    {
        SCOPED_TRACE(c.Name());
        VaskTest::SizedImage picture(c.pictureWidth, c.pictureHeight);
        IMAGE_TR_DUSKLEN_TROPHYROOM_SCREEN = &picture;
        ProgressScreen screen(&mApp, ProgressScreen::CLOSE_TO_MAIN_MENU);
        // Resizing after construction gives the screen its size; the offsets and the link's
        // position are read only after it.
        screen.Resize(0, 0, c.screenWidth, c.screenHeight);
        EXPECT_EQ(screen.RoomOffsetX(), c.offsetX);
        EXPECT_EQ(screen.RoomOffsetY(), c.offsetY);
        const Widget& link = *screen.mOkButton;
        // Halving an odd width drops half a pixel, so the middle may be off by one across.
        // Downwards nothing is halved and the match has to be exact.
        EXPECT_NEAR(link.mX + link.mWidth / 2, PROGRESS_OK_BT_X + c.offsetX, 1);
        EXPECT_EQ(link.mY, PROGRESS_OK_BT_Y + c.offsetY);
    }
    IMAGE_TR_DUSKLEN_TROPHYROOM_SCREEN = bound;
}
