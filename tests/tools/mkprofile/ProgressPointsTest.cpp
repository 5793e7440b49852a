// The progress points of mkprofile, read back through the game's own profile classes.
#include "ProgressPoints.h"

#include "framework/core/Buffer.h"
#include "game/model/GameMode.h"
#include "game/records/PlayerInfo.h"
#include "game/records/ProfileMgr.h"
#include "game/records/SavedGameHeader.h"
#include "game/screens/ReplayThumbnailsWidget.h"
#include "platform/PlatformEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace
{

struct PointCase
{
    const char* point;
    int firstMaxStage;
    int firstWins;
    int secondMaxStage;
    int secondWins;
    int updateCount;
    bool quickPlaySaved = false;
    std::set<int> firstPackChallenges = {};
    std::vector<std::string> firstPackCleared = {};
    int revealedPortraits = 0;
    std::vector<int> roomTrophiesWon = {0, 0, 0, 0};
    bool roomTrophiesShown = false; // every won room trophy shown, else none
};

TEST(ProgressPoints, EachPointIsStoredAndReadBack)
{
    const PointCase cases[] = {
        {"new", 0, 0, 11, 0, 0},
        {"stage-1", 1, 0, 11, 0, 0},
        {"stage-3", 3, 0, 11, 0, 0},
        {"first-won", 11, 1, 11, 0, 0},
        {"second-won", 0, 0, 23, 1, 0},
        {"both-won", 11, 1, 23, 1, 0},
        {"update", 0, 0, 11, 0, 3},
        {"quick-saved", 3, 0, 11, 0, 0, true},
        {"challenges", 11, 1, 11, 0, 0, false, {1, 2}},
        {"cleared", 0, 0, 11, 0, 0, false, {}, {"s01l1", "s01l2"}},
        {"level-2", 0, 0, 11, 0, 0, false, {}, {"s01l1"}},
        // Two second-pack portraits not yet revealed and the all-levels-cleared trophy not yet shown.
        {"second-reveals", 0, 0, 13, 0, 0, false, {}, {}, 0, {0, 1, 0, 0}},
        // The full room: every portrait revealed, the won room trophies shown.
        {"second-room", 0, 0, 23, 1, 0, false, {}, {}, 12, {1, 0, 0, 0}, true},
    };
    for (const PointCase& c : cases)
    {
        SCOPED_TRACE(c.point);
        VaskTest::TempDir documents;
        Vask::PlatformEnvironment::SetDocumentsDir(documents.Path());
        const Vask::ProgressPoint* point = Vask::FindProgressPoint(c.point);
        ASSERT_NE(point, nullptr);
        {
            Vask::ProfileMgr profiles;
            profiles.Load();
            Vask::PlayerInfo* player = profiles.AddProfile("Tester");
            ASSERT_NE(player, nullptr);
            point->apply(*player);
            ASSERT_TRUE(player->SaveDetails());
            ASSERT_TRUE(profiles.Save());
        }
        Vask::ProfileMgr profiles;
        profiles.Load();
        Vask::PlayerInfo* player = profiles.GetProfile("Tester");
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->mMaxStage[0], c.firstMaxStage);
        EXPECT_EQ(player->mAdventureWinCount[0], c.firstWins);
        EXPECT_EQ(player->mMaxStage[1], c.secondMaxStage);
        EXPECT_EQ(player->mAdventureWinCount[1], c.secondWins);
        EXPECT_EQ(player->mUpdateNoticeCount, c.updateCount);
        EXPECT_EQ(player->mTrophySet[0], c.firstPackChallenges);
        EXPECT_EQ(
            std::vector<std::string>(player->mClearedLevelSet[0].begin(), player->mClearedLevelSet[0].end()),
            c.firstPackCleared);
        EXPECT_EQ(player->mProgressPortrait, c.revealedPortraits);
        EXPECT_EQ(player->mRoomTrophiesWon, c.roomTrophiesWon);
        EXPECT_EQ(player->mRoomTrophiesShown,
                  c.roomTrophiesShown ? c.roomTrophiesWon : std::vector<int>(4, 0));
        if (c.firstMaxStage > 0)
        {
            EXPECT_EQ(player->mLastStageStage[0], c.firstMaxStage) << "the adventure resumes there";
            EXPECT_FALSE(player->mNeedShowStory[0]) << "the story was seen";
        }
        // The saved game's summary as the continue question reads it.
        std::ifstream saved(player->GetSavedGameName(Vask::GAMEMODE_QUICKPLAY, 0), std::ios::binary);
        EXPECT_EQ(bool(saved), c.quickPlaySaved);
        if (saved)
        {
            std::string bytes{std::istreambuf_iterator<char>(saved), {}};
            Vask::Buffer buffer;
            buffer.SetData(reinterpret_cast<unsigned char*>(bytes.data()), int(bytes.size()));
            Vask::SavedGameHeader header;
            ASSERT_TRUE(Vask::ReadSavedGameHeader(buffer, header));
            EXPECT_TRUE(header.mValid);
            EXPECT_EQ(header.mScore[0], 12345);
            EXPECT_EQ(header.mBallsLeft, 7);
            EXPECT_EQ(header.mLevelName, "s01l1");
        }
        Vask::PlatformEnvironment::SetDocumentsDir("");
    }
    EXPECT_EQ(Vask::FindProgressPoint("stage-99"), nullptr);
}

// The replays point records real shots: each head reads whole, with its caption, time and level.
TEST(ProgressPoints, ReplaysAreCompleteFilesAtTheirHours)
{
    VaskTest::TempDir documents;
    Vask::PlatformEnvironment::SetDocumentsDir(documents.Path());
    Vask::PlayerInfo player;
    player.mName = "Tester";
    Vask::FindProgressPoint("replays")->apply(player);
    struct Expected
    {
        int number;
        int hour;
        bool duel;
        const char* level;
    };
    for (const Expected& e : {Expected{1, 10, false, "s01l1"}, Expected{2, 12, false, nullptr},
                              Expected{3, 11, true, "s03l2"}, Expected{4, 9, false, "s02l4"}})
    {
        SCOPED_TRACE(e.number);
        std::ifstream in(documents / ("userdata/replays/Replay" + std::to_string(e.number) + ".qrl"),
                         std::ios::binary);
        ASSERT_TRUE(in);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        Vask::ReplayHeader header;
        ASSERT_TRUE(
            Vask::ReadReplayHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &header));
        EXPECT_EQ(header.mTime, 1741046400ul + unsigned(e.hour) * 3600);
        EXPECT_EQ(header.mDuel, e.duel);
        EXPECT_FALSE(header.mCaption.empty());
        if (e.level != nullptr)
        {
            EXPECT_EQ(header.mLevelName, e.level);
        }
        EXPECT_GT(bytes.size(), 1000u) << "a whole board";
    }
    Vask::PlatformEnvironment::SetDocumentsDir("");
}

// The head of the saved game a point writes for a new profile named Cid (shots, score, balls left
// and level), after the points listed ran for other profiles of the same roster in one process.
std::string SavedGameAfter(const std::vector<std::string>& before, const char* point)
{
    VaskTest::TempDir documents;
    Vask::PlatformEnvironment::SetDocumentsDir(documents.Path());
    Vask::ProfileMgr profiles;
    profiles.Load();
    int n = 0;
    for (const std::string& earlier : before)
    {
        Vask::PlayerInfo* other = profiles.AddProfile("P" + std::to_string(++n));
        EXPECT_NE(other, nullptr);
        if (other != nullptr)
            Vask::FindProgressPoint(earlier)->apply(*other);
    }
    Vask::PlayerInfo* player = profiles.AddProfile("Cid");
    EXPECT_NE(player, nullptr);
    std::string head;
    if (player != nullptr)
    {
        EXPECT_NO_THROW(Vask::FindProgressPoint(point)->apply(*player));
        std::ifstream saved(player->GetSavedGameName(Vask::GAMEMODE_QUICKPLAY, 0), std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(saved), {}};
        Vask::Buffer buffer;
        buffer.SetData(reinterpret_cast<unsigned char*>(bytes.data()), int(bytes.size()));
        Vask::SavedGameHeader header;
        if (Vask::ReadSavedGameHeader(buffer, header))
            head = std::to_string(header.mShots) + " shots, " + std::to_string(header.mScore[0]) +
                   " points, " + std::to_string(header.mBallsLeft) + " balls, " + header.mLevelName;
    }
    Vask::PlatformEnvironment::SetDocumentsDir("");
    return head;
}

// The last level to ace: every other first-pack level aced, the adventure won before and played
// again (not just won), the menu's rank shown, and the saved game of 1-1 at its ace score.
TEST(ProgressPoints, AcedButOneLeavesLevelOneOneToAceWithItsScoreMade)
{
    const std::string head = SavedGameAfter({}, "aced-but-one");
    ASSERT_FALSE(head.empty());
    EXPECT_NE(head.find(" 250000 points, "), std::string::npos) << head;
    EXPECT_NE(head.find(", s01l1"), std::string::npos) << head;

    VaskTest::TempDir documents;
    Vask::PlatformEnvironment::SetDocumentsDir(documents.Path());
    Vask::ProfileMgr profiles;
    profiles.Load();
    Vask::PlayerInfo* player = profiles.AddProfile("Ace");
    ASSERT_NE(player, nullptr);
    Vask::FindProgressPoint("aced-but-one")->apply(*player);
    const auto& aced = player->mAcedLevelSet[0];
    EXPECT_EQ(aced.size(), 54u);
    EXPECT_EQ(aced.count("s01l1"), 0u);
    EXPECT_EQ(aced.count("s11l5"), 1u);
    EXPECT_EQ(player->mAdventureWinCount[0], 1);
    EXPECT_EQ(player->mMenuRank, 1);
    EXPECT_FALSE(player->JustBeatAdventure());
    Vask::PlatformEnvironment::SetDocumentsDir("");
}

// The second pack's challenge game: saved for the second pack's challenges, the room trophies
// already granted and shown, so completing the challenge grants none.
TEST(ProgressPoints, SecondChallengeLastOrangeSavesTheChallengeWithTheRoomTrophiesGranted)
{
    VaskTest::TempDir documents;
    Vask::PlatformEnvironment::SetDocumentsDir(documents.Path());
    Vask::ProfileMgr profiles;
    profiles.Load();
    Vask::PlayerInfo* player = profiles.AddProfile("Cid");
    ASSERT_NE(player, nullptr);
    ASSERT_NO_THROW(Vask::FindProgressPoint("second-challenge-last-orange")->apply(*player));
    std::ifstream saved(player->GetSavedGameName(Vask::GAMEMODE_CHALLENGE, 1), std::ios::binary);
    ASSERT_TRUE(saved);
    std::string bytes{std::istreambuf_iterator<char>(saved), {}};
    Vask::Buffer buffer;
    buffer.SetData(reinterpret_cast<unsigned char*>(bytes.data()), int(bytes.size()));
    Vask::SavedGameHeader header;
    ASSERT_TRUE(Vask::ReadSavedGameHeader(buffer, header));
    EXPECT_EQ(header.mLevelName, "s19l3");
    EXPECT_EQ(player->mAdventureWinCount[1], 1);
    EXPECT_EQ(player->mRoomTrophiesShown, player->mRoomTrophiesWon);
    EXPECT_EQ(player->RefreshTrophyWins(), 0) << "nothing left to grant";
    Vask::PlatformEnvironment::SetDocumentsDir("");
}

// Points that play a board write the same game whatever points ran before them in one call, as
// each would in a call of its own.
TEST(ProgressPoints, ABoardPointPlaysTheSameAfterOtherPointsInOneCall)
{
    for (const char* point : {"spin-braking", "last-orange"})
    {
        SCOPED_TRACE(point);
        const std::string alone = SavedGameAfter({}, point);
        ASSERT_FALSE(alone.empty());
        EXPECT_EQ(SavedGameAfter({"replays", "spin-braking"}, point), alone);
    }
}

} // namespace
