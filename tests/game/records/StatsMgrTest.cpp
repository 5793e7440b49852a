/*
 * Saves player statistics to files, loads them into a second StatsMgr and compares the two, so
 * that each checked value must have come from the file. Without a path, Save builds the file name
 * from name and id, and Load picks the newest matching file in userdata; a relative path is taken
 * under the documents folder. The remaining tests edit the bytes or write times of saved files to
 * cover older, newer and damaged records. Record produces such bytes in memory.
 */
#include "game/records/StatsMgr.h"

#include "PlayerDataFixture.h"
#include "TarnLib/DataSync.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Vask;

namespace
{

// A record written by sync(writer), as bytes.
template <class Write> std::string Record(Write write)
{
    DataSync sync;
    sync.StartWriteMemory(64);
    write(sync);
    // The length is passed explicitly because the record contains zero bytes, and the bytes are
    // copied because sync ends with this function.
    return std::string(static_cast<const char*>(sync.GetWriter()->GetDataPtr()),
                       sync.GetWriter()->GetDataLen());
}

class StatsMgrTest : public VaskTest::PlayerDataFixture
{
  protected:
    StatsMgr mStats;
};

TEST_F(StatsMgrTest, FileNameAndRoundTrip)
{
    mStats.mName = "Red-Fox 2";
    mStats.mId = 0x5F3A1C00u;
    mStats.mNumGames = 9;
    mStats.GetStatsForLevel("LEVEL1").mNumWins = 3;
    // Equal addresses show that both spellings lead to one record, not to two records with equal
    // contents.
    EXPECT_EQ(&mStats.GetStatsForLevel("level1"), &mStats.GetStatsForLevel("LEVEL1"));
    mStats.GetStageStatsForLevel("s01l1").mNumLosses = 2;
    mStats.GetStatsForTrophy(42).mNumWins = 1;
    mStats.IncCharacterWinCount(15);
    // Index 12 must not end up in slot 11, which is checked after loading, and -1 must be passed
    // over as well.
    mStats.IncCharacterCount(12);
    mStats.IncCharacterWinCount(-1);
    mStats.IncTrophyCharacterCount(11);
    mStats.IncStageCharacterLossCount(4);
    ASSERT_TRUE(mStats.Save(nullptr));
    // The file name keeps letters and digits only, so the hyphen and the space drop out, and it
    // writes the id in lower-case hexadecimal. The name inside the file stays whole.
    EXPECT_TRUE(std::filesystem::exists(Docs("userdata/stat_RedFox2_5f3a1c00.dat")));

    StatsMgr read;
    ASSERT_TRUE(read.Load(nullptr));
    EXPECT_EQ(read.mName, "Red-Fox 2");
    EXPECT_EQ(read.mId, 0x5F3A1C00u);
    EXPECT_EQ(read.mNumGames, 9);
    EXPECT_EQ(read.GetStatsForLevel("Level1").mNumWins, 3);
    EXPECT_EQ(read.GetStageStatsForLevel("s01l1").mNumLosses, 2);
    EXPECT_EQ(read.GetStatsForTrophy(42).mNumWins, 1);
    EXPECT_EQ(read.mCharacterWins[15], 1);
    EXPECT_EQ(read.mCharacterCounts[11], 0);
    EXPECT_EQ(read.mTrophyCharacterCounts[11], 1);
    EXPECT_EQ(read.mStageCharacterLosses[4], 1);
}

TEST_F(StatsMgrTest, VersionOneFileLeavesTheLaterFieldsEmpty)
{
    mStats.mName = "A";
    // These three values belong to the later fields. They are filled in so that the full record
    // really holds more than the part kept below.
    mStats.GetStatsForTrophy(3).mNumWins = 1;
    mStats.GetStageStatsForLevel("x").mNumWins = 1;
    mStats.mTrophyCharacterCounts[0] = 5;
    std::string bytes = Record([&](DataSync& s) { mStats.SyncState(s); });
    // The record begins with its version number, and its low byte comes first.
    bytes[0] = 1;
    // Version 1 ends after the level map: drop what versions 2 and 3 added.
    const size_t v1Length = 4 + 4 + 2 + 1 + 4 + 12 * 4 + 32 * 4 + 4;
    WriteFile(Docs("userdata/stat_A_1.dat"), bytes.substr(0, v1Length));
    StatsMgr read;
    ASSERT_TRUE(read.Load(nullptr));
    EXPECT_TRUE(read.mTrophyStats.empty());
    EXPECT_TRUE(read.mStageLevelStats.empty());
    EXPECT_EQ(read.mTrophyCharacterCounts[0], 0);
}

TEST_F(StatsMgrTest, TheNewestFileIsLoaded)
{
    mStats.mName = "Old";
    mStats.mId = 1;
    ASSERT_TRUE(mStats.Save(nullptr));
    mStats.mName = "New";
    mStats.mId = 2;
    ASSERT_TRUE(mStats.Save(nullptr));
    // Two saves in a row may get the same write time, so the order is set by hand, an hour apart.
    const auto now = std::filesystem::last_write_time(Docs("userdata/stat_New_2.dat"));
    std::filesystem::last_write_time(Docs("userdata/stat_Old_1.dat"), now - std::chrono::hours(1));
    StatsMgr read;
    ASSERT_TRUE(read.Load(nullptr));
    EXPECT_EQ(read.mName, "New");
    // Now the other file is the newer one. Loading into the same object also shows that Load
    // replaces what was there.
    std::filesystem::last_write_time(Docs("userdata/stat_Old_1.dat"), now + std::chrono::hours(1));
    ASSERT_TRUE(read.Load(nullptr));
    EXPECT_EQ(read.mName, "Old");
}

TEST_F(StatsMgrTest, RelativePathsAreUnderTheDocumentsFolder)
{
    mStats.mNumGames = 4;
    ASSERT_TRUE(mStats.Save("LevelEditor/stats_cheat.dat"));
    EXPECT_TRUE(std::filesystem::exists(Docs("LevelEditor/stats_cheat.dat")));
    StatsMgr read;
    EXPECT_FALSE(read.Load(nullptr)); // no "userdata/stat_*.dat"
    // The same object that found nothing in userdata can read the file once its path is given.
    ASSERT_TRUE(read.Load("LevelEditor/stats_cheat.dat"));
    EXPECT_EQ(read.mNumGames, 4);
}

TEST_F(StatsMgrTest, DamagedAndNewerFiles)
{
    mStats.mName = "A";
    mStats.mId = 1;
    mStats.mNumGames = 7;
    ASSERT_TRUE(mStats.Save(nullptr));
    const std::string path = Docs("userdata/stat_A_1.dat");
    std::string bytes = ReadFile(path);

    // Cut at every length: no exception, cleared statistics, false.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        WriteFile(path, bytes.substr(0, length));
        StatsMgr read;
        // A value other than 0 is set first, so that the 0 below shows that Load cleared it.
        read.mNumGames = 3;
        EXPECT_FALSE(read.Load(nullptr)) << length;
        EXPECT_EQ(read.mNumGames, 0) << length;
        EXPECT_TRUE(read.mName.empty()) << length;
    }

    // A newer version is read like version 3 but never overwritten.
    bytes[0] = 4;
    WriteFile(path, bytes);
    StatsMgr newer;
    ASSERT_TRUE(newer.Load(nullptr));
    EXPECT_EQ(newer.mNumGames, 7);
    newer.mNumGames = 8;
    // Name and id are unchanged, so this save aims at the very file that was loaded and has to be
    // refused.
    EXPECT_FALSE(newer.Save(nullptr));
    EXPECT_EQ(ReadFile(path), bytes);
}

TEST_F(StatsMgrTest, AFailedWriteIsReported)
{
    // A folder stands where the file should go.
    std::filesystem::create_directories(Docs("LevelEditor/stats_cheat.dat"));
    // create_directories has also made the parent folder, so the failure can only come from the
    // target itself.
    EXPECT_FALSE(mStats.Save("LevelEditor/stats_cheat.dat"));
}

} // namespace
