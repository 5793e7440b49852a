// The value types the rules and the screens share: the statistics of a game and of a level, and
// the points of the style shots.

#include "TarnLib/DataReaderException.h"
#include "TarnLib/DataSync.h"
#include "game/model/GameStats.h"
#include "game/model/LevelStats.h"
#include "game/model/StyleShot.h"

#include <gtest/gtest.h>

#include <climits>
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
    return std::string(static_cast<const char*>(sync.GetWriter()->GetDataPtr()),
                       sync.GetWriter()->GetDataLen());
}

template <class Read> void ReadRecord(const std::string& bytes, Read read)
{
    DataSync sync;
    sync.StartReadMemory(bytes.data(), static_cast<unsigned long>(bytes.size()), false);
    read(sync);
}

GameStats NumberedStats()
{
    GameStats stats;
    int* values[] = {&stats.mNumShots, &stats.mBestShot, &stats.mBestFever};
    int n = 1;
    for (int* v : values)
        *v = n++;
    for (int& v : stats.mFreeBalls)
        v = n++;
    for (int& v : stats.mStyleShotCounts)
        v = n++;
    return stats;
}

TEST(GameStatsTest, RecordKeepsAll31Values)
{
    const GameStats stats = NumberedStats();
    const std::string bytes = Record([&](DataSync& s) { GameStats(stats).SyncState(s); });
    EXPECT_EQ(bytes.size(), 1u + 4u * 32u);
    GameStats read = NumberedStats();
    read.mStyleShotCounts[23] = 999;
    ReadRecord(bytes, [&](DataSync& s) { read.SyncState(s); });
    EXPECT_EQ(Record([&](DataSync& s) { read.SyncState(s); }), bytes);
    EXPECT_EQ(read.GetTotalFreeBalls(), 4 + 5 + 6 + 7);
    EXPECT_EQ(read.GetTotalStyleShots(), (8 + 31) * 24 / 2);
}

TEST(GameStatsTest, StoredCountsOfStyleShots)
{
    // 26 counts: the first 24 are kept, the rest skipped, and the next field still lines up.
    std::string bytes = Record(
        [&](DataSync& s)
        {
            int v = 1;
            s.SyncByte(v);
            for (int i = 0; i < 7; ++i)
                s.SyncLong(v);
            int count = 26;
            s.SyncLong(count);
            for (int i = 0; i < 26; ++i)
            {
                int c = 100 + i;
                s.SyncLong(c);
            }
            int after = 4242;
            s.SyncLong(after);
        });
    GameStats stats;
    int after = 0;
    ReadRecord(bytes,
               [&](DataSync& s)
               {
                   stats.SyncState(s);
                   s.SyncLong(after);
               });
    EXPECT_EQ(stats.mStyleShotCounts[23], 123);
    EXPECT_EQ(after, 4242);

    // A negative count is a damaged record.
    bytes[1 + 7 * 4] = '\xFF';
    bytes[1 + 7 * 4 + 3] = '\xFF';
    EXPECT_THROW(ReadRecord(bytes, [&](DataSync& s) { stats.SyncState(s); }), DataReaderException);
}

// A count or a points value of a game's statistics far past any player's (the end-of-level tally
// multiplies every count of a style shot by its points and sums them) fails the read; at the end
// of the range the total of style points stays within the range of points.
TEST(GameStatsTest, DamagedCountsFailTheRecordAndTotalsStayInRange)
{
    struct Field
    {
        const char* name;
        int GameStats::*value;
        int* (*element)(GameStats&);
    } const fields[] = {
        {"shots", &GameStats::mNumShots, nullptr},
        {"best shot", &GameStats::mBestShot, nullptr},
        {"best fever", &GameStats::mBestFever, nullptr},
        {"free balls", nullptr, [](GameStats& s) { return &s.mFreeBalls[2]; }},
        {"style shots", nullptr, [](GameStats& s) { return &s.mStyleShotCounts[8]; }},
    };
    for (const Field& field : fields)
        for (int damaged : {INT_MIN, INT_MAX, 1 << 30})
        {
            GameStats stats = NumberedStats();
            (field.value ? &(stats.*field.value) : field.element(stats))[0] = damaged;
            const std::string bytes = Record([&](DataSync& s) { stats.SyncState(s); });
            GameStats read;
            EXPECT_THROW(ReadRecord(bytes, [&](DataSync& s) { read.SyncState(s); }), DataReaderException)
                << field.name << " " << damaged;
        }

    GameStats most;
    for (int& count : most.mStyleShotCounts)
        count = 10000000;
    const std::string bytes = Record([&](DataSync& s) { most.SyncState(s); });
    GameStats read;
    ReadRecord(bytes, [&](DataSync& s) { read.SyncState(s); });
    EXPECT_EQ(read.GetTotalStyleShots(), 240000000);
    EXPECT_EQ(read.GetTotalStylePoints(), 100000000);
}

TEST(GameStatsTest, AddSumsCountersAndKeepsTheBest)
{
    GameStats a = NumberedStats(), b = NumberedStats();
    b.mBestShot = -5;
    b.mBestFever = 50;
    a.Add(b);
    EXPECT_EQ(a.mNumShots, 2);
    EXPECT_EQ(a.mBestShot, 2);
    EXPECT_EQ(a.mBestFever, 50);
    EXPECT_EQ(a.mFreeBalls[3], 14);
    a.CheckBestShot(1);
    EXPECT_EQ(a.mBestShot, 2);
    a.CheckBestShot(70);
    EXPECT_EQ(a.mBestShot, 70);
}

TEST(LevelStatsTest, AddKeepsTheHigherBestScoreWithItsMaster)
{
    LevelStats a, b;
    a.mBestScore = 5000;
    a.mBestCharacter = 3;
    b.mBestScore = 4000;
    b.mBestCharacter = 7;
    b.mNumWins = 2;
    b.mBallsLeft[3] = 4;
    a.Add(b);
    EXPECT_EQ(a.mBestScore, 5000u);
    EXPECT_EQ(a.mBestCharacter, 3);
    EXPECT_EQ(a.mNumWins, 2);
    EXPECT_EQ(a.mBallsLeft[3], 4);
    b.mBestScore = 0x90000000u; // compared unsigned
    a.Add(b);
    EXPECT_EQ(a.mBestCharacter, 7);
}

} // namespace
