// Files written by an earlier build of the game, kept in tests/game/data/formats: saved games
// (one mid-shot with the lucky-spin wheel braking, one at the end of a level, one waiting for a
// shot), replays (quick play and a duel), a profile's roster and details and the play
// statistics. Each must read and write again byte for byte, so a change of the code that holds
// these records cannot change their format unnoticed.

#include "LiveBoardFixture.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "TarnLib/DataSync.h"
#include "TarnLib/DataWriter.h"
#include "framework/core/Buffer.h"
#include "framework/widgets/WidgetManager.h"
#include "game/records/PlayerInfo.h"
#include "game/records/ProfileMgr.h"
#include "game/records/StatsMgr.h"
#include "game/rules/LogicMgr.h"
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace Vask;
using VaskTest::Bytes;
using VaskTest::Diff;

namespace
{

std::string FixturePath(const std::string& name)
{
    return std::string(VASK_SOURCE_DIR) + "/tests/game/data/formats/" + name;
}

std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::optional<std::vector<uint8_t>> bytes = ReadRegularFile(path, 1 << 24);
    EXPECT_TRUE(bytes) << path;
    return bytes ? *bytes : std::vector<uint8_t>();
}

class SavedFormatsTest : public VaskTest::LiveBoardFixture
{
  protected:
    // Copies a fixture into the documents folder under name.
    std::string Install(const std::string& fixture, const std::string& name)
    {
        const std::string path = mDocs / name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::filesystem::copy_file(FixturePath(fixture), path);
        return path;
    }
};

TEST_F(SavedFormatsTest, SavedGamesReadAndWriteAgainByteForByte)
{
    // On screen, as the board that wrote them was: the lucky-spin wheel is placed on the board.
    mApp.mWidgetManager->AddWidget(mBoard.get());
    for (const char* name : {"spin-braking.sav", "level-end.sav", "last-orange.sav"})
    {
        SCOPED_TRACE(name);
        std::vector<uint8_t> file = ReadAll(FixturePath(name));
        ASSERT_FALSE(file.empty());
        // The record alone: loading a game also refreshes the high score shown from this
        // machine's tables, which the next save would then hold.
        DataWriter point;
        point.OpenMemory(static_cast<unsigned long>(file.size()));
        point.WriteBytes(file.data(), static_cast<unsigned long>(file.size()));
        ASSERT_TRUE(mBoard->Record().SetSyncPoint(&point, false));
        EXPECT_EQ(Diff(Bytes(*mBoard->Record().GetSyncPoint()), file), "same");

        Buffer buffer;
        buffer.SetData(file.data(), static_cast<int>(file.size()));
        EXPECT_TRUE(mBoard->Record().LoadGame(buffer));
    }
    mApp.mWidgetManager->RemoveWidget(mBoard.get());
}

TEST_F(SavedFormatsTest, TheSpinGameIsReadMidShot)
{
    std::vector<uint8_t> file = ReadAll(FixturePath("spin-braking.sav"));
    Buffer buffer;
    buffer.SetData(file.data(), static_cast<int>(file.size()));
    ASSERT_TRUE(mBoard->Record().LoadGame(buffer));
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mState, LOGIC_SHOT);
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mField.mBalls.empty());
    EXPECT_TRUE(mBoard->SlotMachineShown());
}

TEST_F(SavedFormatsTest, ReplaySnapshotsReadAndWriteAgainByteForByte)
{
    // Saved at the start of a shot (no logs yet), and saved mid-shot with its tap and
    // ball-position logs after the board's record.
    struct Case
    {
        const char* name;
        bool logs;
    };
    for (const Case& c : {Case{"quickplay.qrl", false}, Case{"duel.qrl", false}, Case{"in-flight.qrl", true}})
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(mBoard->Record().LoadReplayFile(FixturePath(c.name)));
        ASSERT_EQ(Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.size(), 1u);
        const std::vector<uint8_t> snapshot =
            Bytes(*Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.front());
        ASSERT_TRUE(mBoard->Record().SetSyncPoint(
            Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.front().get(), true));
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mClickInfos.empty(), !c.logs);
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mBallPosInfos.empty(), !c.logs);
        std::unique_ptr<DataWriter> again = mBoard->Record().GetSyncPoint();
        if (c.logs)
        {
            DataSync sync(*again);
            Rules().SyncClickTimes(sync);
        }
        EXPECT_EQ(Diff(Bytes(*again), snapshot), "same");
    }
}

TEST_F(SavedFormatsTest, ProfileAndStatisticsReadAndWriteAgainByteForByte)
{
    const std::string roster = Install("users.dat", "userdata/users.dat");
    const std::string details = Install("profile.dat", "userdata/user1.dat");
    const std::string stats = Install("stats.dat", "userdata/stat_copy.dat");

    ProfileMgr profiles;
    profiles.Load();
    ASSERT_EQ(profiles.mProfileMap.count("Ann"), 1u);
    ASSERT_TRUE(profiles.Save());
    EXPECT_EQ(Diff(ReadAll(roster), ReadAll(FixturePath("users.dat"))), "same");

    PlayerInfo& ann = profiles.mProfileMap.find("Ann")->second;
    ann.LoadDetails();
    EXPECT_GT(ann.GetMaxLevel(), 0);
    ASSERT_TRUE(ann.SaveDetails());
    EXPECT_EQ(Diff(ReadAll(details), ReadAll(FixturePath("profile.dat"))), "same");

    StatsMgr statistics;
    ASSERT_TRUE(statistics.Load("userdata/stat_copy.dat"));
    EXPECT_FALSE(statistics.mLevelStats.empty());
    ASSERT_TRUE(statistics.Save("userdata/stat_again.dat"));
    EXPECT_EQ(Diff(ReadAll(mDocs / "userdata/stat_again.dat"), ReadAll(stats)), "same");
}

} // namespace
