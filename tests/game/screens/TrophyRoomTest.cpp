// The first pack's trophy room without a renderer: the earned count, the order and timing of the
// reveals, the aced trophy after them, the stored count, and where the link leads.
#include "game/screens/TrophyRoom.h"
#include "game/ui/SkelvButton.h"

#include "game/BoardFixture.h"
#include "game/Catalogue/Resources.h"
#include "game/CentredPictureCases.h"
#include "game/Field/LayoutConstants.h"
#include "game/GameWidgetsFixture.h"
#include "game/SkelvanderApp.h"
#include "game/records/PlayerDataFixture.h"
#include "game/records/PlayerInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vask;

namespace
{

// Builds a TrophyRoom over a hand-filled profile, steps Update() by hand and checks the room's
// fields, the profile and the app's log. RoomApp replaces the navigation calls with log entries
// whose digits are the boolean arguments in order, so ShowBoard(false, true, false) reads "board
// 010". The room's constructor already compares the earned count with the stored one and writes
// the new count back, so a test has to call Progress first. Update() then runs the reveals, and
// ButtonDepress can leave the room while they are still running.
struct RoomApp : VaskTest::BoardTestApp
{
    void ShowMainMenu() override { mLog.push_back("main menu"); }
    void ShowStoryScreen(bool a, bool b) override
    {
        mLog.push_back(std::string("story ") + (a ? "1" : "0") + (b ? "1" : "0"));
    }
    void ShowBoard(bool a, bool b, bool c) override
    {
        mLog.push_back(std::string("board ") + (a ? "1" : "0") + (b ? "1" : "0") + (c ? "1" : "0"));
    }
    void ShowAdventureScreen(bool a) override { mLog.push_back(std::string("adventure ") + (a ? "1" : "0")); }
};

// Holds one app and one profile for each test. Members are destroyed in reverse order of
// declaration, so the font outlives the swap that points at it; keep mFont ahead of mGlobals.
class TrophyRoomTest : public VaskTest::PlayerDataFixture
{
  protected:
    void SetUp() override
    {
        PlayerDataFixture::SetUp();
        mGlobals.Set(&FONT_OVERLOAD16OUTLINE, &mFont);
        mApp.mPlayerInfo = &mProfile;
    }
    void TearDown() override
    {
        // The profile member is destroyed before the app, so the app must not go on pointing at
        // it.
        mApp.mPlayerInfo = nullptr;
        PlayerDataFixture::TearDown();
    }

    // A first-pack profile: furthest stage, challenges won, levels cleared and aced, stored count.
    void Progress(int stage, int challenges, int cleared, int aced, int stored)
    {
        mProfile.mMaxStage[0] = stage;
        // Only pack 0 is written, and its sets are emptied first, so a test can call this once per
        // case without the last case's entries adding to the count.
        mProfile.mTrophySet[0].clear();
        for (int i = 0; i < challenges; ++i)
            mProfile.mTrophySet[0].insert(100 + i);
        mProfile.mClearedLevelSet[0].clear();
        mProfile.mAcedLevelSet[0].clear();
        for (int i = 0; i < cleared; ++i)
            mProfile.mClearedLevelSet[0].insert("level" + std::to_string(i));
        // Aced levels reuse the names of the first cleared ones, so as long as aced is no larger
        // than cleared they form a subset: 55 and 55 means each cleared level is aced too.
        for (int i = 0; i < aced; ++i)
            mProfile.mAcedLevelSet[0].insert("level" + std::to_string(i));
        mProfile.mBadgeCount = stored;
    }

    // Updates until the reveals are done, noting each reveal step as "badge i" or "trophy i" with the
    // update it started on, and "aced" for the aced trophy; stops after limit updates.
    std::vector<std::pair<std::string, int>> RunReveals(TrophyRoom& room, int limit = 10000)
    {
        std::vector<std::pair<std::string, int>> steps;
        // A room with nothing to reveal gives an empty list, and one that does not finish within
        // the limit gives a list without "done" instead of hanging the test.
        for (int update = 1; update <= limit && !room.mRevealsDone; ++update)
        {
            // An effect runs while its frame is below its duration. The state before the update is
            // kept so that only the change from idle to running is noted, not each frame of a
            // running effect.
            const bool badge = room.mBadgeEffectFrame < room.mBadgeEffectDuration;
            const bool trophy = room.mTrophyEffectFrame < room.mTrophyEffectDuration;
            const bool aced = room.mAcedEffectPlaying;
            room.Update();
            // At most one start is noted per update. The index check keeps an update without a
            // current reveal, index -1, from being logged as a badge.
            if (room.mAcedEffectPlaying && !aced)
                steps.emplace_back("aced", update);
            else if (!badge && room.mBadgeEffectFrame < room.mBadgeEffectDuration && room.mRevealIndex >= 0)
                steps.emplace_back("badge " + std::to_string(room.mRevealIndex), update);
            else if (!trophy && room.mTrophyEffectFrame < room.mTrophyEffectDuration)
                steps.emplace_back("trophy " + std::to_string(room.mRevealIndex), update);
            if (room.mRevealsDone)
                steps.emplace_back("done", update);
        }
        return steps;
    }

    VaskTest::TenPixelFont mFont;
    VaskTest::GlobalSwap mGlobals;
    RoomApp mApp;
    PlayerInfo mProfile;
};

TEST_F(TrophyRoomTest, EarnedCountFollowsStageChallengesAndLevels)
{
    struct Case
    {
        const char* what;
        int stage, challenges, cleared;
        int count;
    };
    // The stage counts for 0 to 11, the full 40 challenges add one, and all 55 levels add one more
    // only together with the challenges. Stage 40 with 40 and 55 gives 11 + 1 + 1 = 13, while
    // stage 11 with 39 and 55 stays at 11.
    const Case cases[] = {
        {"fresh", 0, 0, 0, 0},
        {"five stages", 5, 0, 0, 5},
        {"adventure won", 11, 39, 55, 11},
        {"every challenge", 11, 40, 54, 12},
        {"every challenge and level", 11, 40, 55, 13},
        {"every level without the challenges", 7, 10, 55, 7},
        {"a stored stage past the table", 40, 40, 55, 13},
        {"a stored stage past the table, nothing else", 40, 0, 0, 11},
        {"a negative stored stage", -5, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        Progress(c.stage, c.challenges, c.cleared, 0, 0);
        EXPECT_EQ(TrophyRoom::CountEarnedBadges(&mProfile, 40, 55), c.count) << c.what;
    }
    EXPECT_EQ(TrophyRoom::CountEarnedBadges(nullptr, 40, 55), 0);
}

TEST_F(TrophyRoomTest, NewBadgesRevealOneByOneAfterAPauseAndTheCountIsStoredAtOnce)
{
    // Seven of the ten earned badges are already stored, so the new ones have the zero-based
    // indices 7, 8 and 9.
    Progress(10, 0, 0, 0, 7);
    TrophyRoom room(&mApp, TrophyRoom::DEST_NEXT_LEVEL);
    EXPECT_EQ(room.mEarnedBadgeCount, 10);
    EXPECT_EQ(mProfile.mBadgeCount, 10) << "written before any reveal";
    EXPECT_TRUE(mProfile.mDirty);
    EXPECT_FALSE(room.mRevealsDone);
    // Each reveal: the step that starts it, 100 steps of pause, 250 of animation.
    const std::vector<std::pair<std::string, int>> expected = {
        {"badge 7", 1}, {"badge 8", 352}, {"badge 9", 703}, {"done", 1054}};
    // One reveal takes 1 + 100 + 250 = 351 updates, so the starts fall on 1, 352 and 703, and
    // update 1054 finds no further badge and finishes.
    EXPECT_EQ(RunReveals(room), expected);
    EXPECT_EQ(room.mRevealIndex, -1);
}

TEST_F(TrophyRoomTest, TrophiesRiseAndTheAcedTrophyFollowsTheLastOne)
{
    // Stage 11, all challenges and all levels earn 13, so indices 9 to 12 are new, and those from
    // 10 on use the trophy effect instead of the badge effect.
    Progress(11, 40, 55, 55, 9);
    TrophyRoom room(&mApp, TrophyRoom::DEST_MAIN_MENU);
    EXPECT_TRUE(room.mAllLevelsAced);
    std::vector<std::pair<std::string, int>> steps = RunReveals(room);
    const std::vector<std::pair<std::string, int>> expected = {
        {"badge 9", 1},
        {"trophy 10", 352},
        {"trophy 11", 703},
        {"trophy 12", 1054},
        // The step that ends the badges starts another pause before the aced trophy's own.
        {"aced", 1506},
        {"done", 1857}};
    // Trophy 12 starts at 1054, and 351 updates later, at 1405, the badges end. A pause of 100
    // follows, the aced reveal starts at 1506 and the room is done another 351 updates later, at
    // 1857.
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(mProfile.mShowedAcedTrophy);

    // Next visit: nothing new to reveal.
    TrophyRoom again(&mApp, TrophyRoom::DEST_MAIN_MENU);
    // The first room stored 13 and set the aced flag, so both reasons for a reveal are gone when
    // this one is built.
    EXPECT_TRUE(again.mRevealsDone);
    EXPECT_EQ(again.mRevealIndex, -1);
}

TEST_F(TrophyRoomTest, TheAcedFlagIsSetOnlyWhenItsRevealEnds)
{
    // The stored count already equals the 13 earned, which leaves the aced trophy as the sole
    // reveal.
    Progress(11, 40, 55, 55, 13);
    TrophyRoom room(&mApp, TrophyRoom::DEST_MAIN_MENU);
    EXPECT_FALSE(room.mRevealsDone) << "the aced trophy is due";
    // The reveal starts on update 1 and takes 351, so it is still playing after this loop and ends
    // on update 352.
    for (int update = 0; update < 351; ++update)
        room.Update();
    EXPECT_TRUE(room.mAcedEffectPlaying);
    EXPECT_FALSE(mProfile.mShowedAcedTrophy) << "an interrupted reveal runs again next time";
    room.Update();
    EXPECT_TRUE(mProfile.mShowedAcedTrophy);
    EXPECT_TRUE(room.mRevealsDone);
}

TEST_F(TrophyRoomTest, StoredCountsDecideWhatIsRevealed)
{
    struct Case
    {
        const char* what;
        int stored;
        bool linkAtOnce;
        int firstIndex; // -1: nothing to reveal
    };
    // Six badges are earned in each case. An equal count finishes in the constructor, whereas a
    // larger one needs the first Update to find that nothing is due. A negative count starts from
    // index 0 rather than from -3.
    const Case cases[] = {
        {"equal", 6, true, -1},
        {"larger: reveals nothing", 9, false, -1},
        {"damaged, far larger", 500, false, -1},
        {"damaged, negative", -3, false, 0},
        {"two new", 4, false, 4},
    };
    for (const Case& c : cases)
    {
        // The room overwrites the stored count with 6, so it has to be set again for each case.
        Progress(6, 0, 0, 0, c.stored);
        TrophyRoom room(&mApp, TrophyRoom::DEST_MAIN_MENU);
        EXPECT_EQ(room.mRevealsDone, c.linkAtOnce) << c.what;
        EXPECT_EQ(mProfile.mBadgeCount, 6) << c.what;
        room.Update();
        if (c.firstIndex < 0)
        {
            EXPECT_TRUE(room.mRevealsDone) << c.what;
            EXPECT_EQ(room.mRevealIndex, -1) << c.what;
        }
        else
            EXPECT_EQ(room.mRevealIndex, c.firstIndex) << c.what;
    }
}

TEST_F(TrophyRoomTest, LinkLabelAndDestination)
{
    struct Case
    {
        TrophyRoom::DESTINATION destination;
        bool storyPending;
        const wchar_t* label;
        const char* leadsTo;
    };
    const Case cases[] = {
        {TrophyRoom::DEST_ADVENTURE_SCREEN, false, L"Back", "adventure 0"},
        {TrophyRoom::DEST_MAIN_MENU, false, L"Continue", "main menu"},
        {TrophyRoom::DEST_NEXT_LEVEL, true, L"Continue", "story 00"},
        {TrophyRoom::DEST_NEXT_LEVEL, false, L"Continue", "board 010"},
    };
    for (const Case& c : cases)
    {
        // Three earned and three stored leave no reveal pending, so only the link is under test.
        Progress(3, 0, 0, 0, 3);
        mProfile.mNeedShowStory[0] = c.storyPending;
        mApp.mLog.clear();
        TrophyRoom room(&mApp, c.destination);
        EXPECT_EQ(room.mContinueButton->mLabel, c.label);
        room.ButtonDepress(TrophyRoom::kContinueButtonId);
        EXPECT_EQ(mApp.mLog, std::vector<std::string>{c.leadsTo}) << c.leadsTo;
    }

    // Set after the loop because this text replaces the default "Back" that the first case
    // expects.
    mApp.mLoc.SetString(762, L"Zur\u00fcck", true);
    TrophyRoom room(&mApp, TrophyRoom::DEST_ADVENTURE_SCREEN);
    EXPECT_EQ(room.mContinueButton->mLabel, L"Zur\u00fcck");
    // Six characters of ten pixels plus 8 make 68, so the link's width follows the translated
    // label.
    EXPECT_EQ(room.mContinueButton->mWidth, 10 * 6 + 8);
}

TEST_F(TrophyRoomTest, TheLinkShowsAndLeavesWhileTheRevealsRun)
{
    Progress(3, 0, 0, 0, 0);
    TrophyRoom room(&mApp, TrophyRoom::DEST_ADVENTURE_SCREEN);
    ASSERT_FALSE(room.mRevealsDone);
    // The first of three reveals takes 351 updates, so 200 end in the middle of it.
    for (int update = 0; update < 200; ++update)
        room.Update();
    EXPECT_TRUE(room.mContinueButton->mVisible);
    EXPECT_FALSE(room.mRevealsDone);
    room.ButtonDepress(TrophyRoom::kContinueButtonId);
    EXPECT_EQ(mApp.mLog, std::vector<std::string>{"adventure 0"});
    EXPECT_EQ(mProfile.mBadgeCount, 3) << "an interrupted reveal is not shown again";
}

// Every niche (a badge or trophy with its shelf, and each mirrored copy) stands in the room apart
// from every other, from the title plaque at the top and from the link at the bottom.
TEST(TrophyRoomLayout, NichesStandApartInsideTheRoom)
{
    struct Box
    {
        int x, y, w, h;
        std::string what;
    };
    // A box grows by the shelf on all four sides: a badge of 26 takes 26 + 2 * 4 = 34 pixels each
    // way, and a trophy takes 56 by 64.
    constexpr int kBadge = 26, kTrophyW = 48, kTrophyH = 56, kAcedW = 44, kAcedH = 28, kShelf = 4;
    std::vector<Box> boxes = {{160, 5, 160, 34, "title plaque"}, {150, 285, 180, 30, "link"}};
    for (size_t row = 0; row < TrophyRoom::BadgeLocations.size(); ++row)
    {
        const TrophyRoom::BadgeLocation& at = TrophyRoom::BadgeLocations[row];
        const int w = row == size_t(TrophyRoom::kAcedRow) ? kAcedW : row >= 10 ? kTrophyW : kBadge;
        const int h = row == size_t(TrophyRoom::kAcedRow) ? kAcedH : row >= 10 ? kTrophyH : kBadge;
        // A negative coordinate marks a copy that does not exist and adds no box.
        for (int x : {at.x, at.mirrorX})
            if (x >= 0)
                boxes.push_back({x - kShelf, at.y - kShelf, w + 2 * kShelf, h + 2 * kShelf,
                                 "row " + std::to_string(row) + " at " + std::to_string(x)});
    }
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        const Box& a = boxes[i];
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= 480 && a.y + a.h <= 320) << a.what;
        for (size_t j = i + 1; j < boxes.size(); ++j)
        {
            const Box& b = boxes[j];
            // Two boxes are apart when one ends at or before the start of the other on either
            // axis, so touching edges are allowed.
            const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << a.what << " overlaps " << b.what;
        }
    }
}

TEST_F(TrophyRoomTest, WithoutAProfileTheRoomShowsNothingNewAndTheLink)
{
    mApp.mPlayerInfo = nullptr;
    TrophyRoom room(&mApp, TrophyRoom::DEST_NEXT_LEVEL);
    EXPECT_EQ(room.mEarnedBadgeCount, 0);
    EXPECT_TRUE(room.mRevealsDone);
    room.Update();
    // Without a profile no story can be pending, so the next level leads straight to the board.
    room.ButtonDepress(TrophyRoom::kContinueButtonId);
    EXPECT_EQ(mApp.mLog, std::vector<std::string>{"board 010"});
}

} // namespace

// On a screen wider or taller than the room picture (1024 x 768 for 960 x 640 art) the picture
// stands centred; a picture the size of the taller display fills it with the layout's area in its
// middle. The link and the badges follow the layout's area.
TEST_F(TrophyRoomTest, LinkAndContentFollowTheCentredPicture)
{
    // Each case points the global at a local picture, so the original has to be put back at the
    // end. The checks use EXPECT, which does not return early as ASSERT would, so a failed check
    // still reaches the restoring line.
    Image* const bound = IMAGE_TROPHYROOM;
    Progress(3, 0, 0, 0, 3);
    for (const VaskTest::CentredPictureCase& c : VaskTest::kCentredPictureCases)
    {
        SCOPED_TRACE(c.Name());
        VaskTest::SizedImage picture(c.pictureWidth, c.pictureHeight);
        TrophyRoom room(&mApp, TrophyRoom::DEST_ADVENTURE_SCREEN);
        IMAGE_TROPHYROOM = &picture; // after construction, which binds the room's resources
        room.Resize(0, 0, c.screenWidth, c.screenHeight);
        EXPECT_EQ(room.RoomOffsetX(), c.offsetX);
        EXPECT_EQ(room.RoomOffsetY(), c.offsetY);
        const Widget& link = *room.mContinueButton;
        // The layout is 480 wide, so its centre line is at 240. Halving an odd width rounds down,
        // hence the tolerance of one pixel.
        EXPECT_NEAR(link.mX + link.mWidth / 2, c.offsetX + 240, 1);
        EXPECT_EQ(link.mY, TROPHY_ROOM_CONT_BUTTON_Y + c.offsetY);
    }
    IMAGE_TROPHYROOM = bound;
}
