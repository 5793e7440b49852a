/*
 * Checks how a player's profile is stored, upgraded, reset and queried. Most storage tests build
 * one filled profile, serialize it to bytes in memory, alter or cut those bytes, write them to the
 * details path and load them into a second profile. The path depends on mId, so the number has to
 * be set before a load or save. Per-pack getters and setters follow the global level pack, which
 * the fixture puts back to 0. The last tests add a stage catalogue and high scores to check aced
 * levels and random level choice.
 */
#include "game/records/PlayerInfo.h"

#include "CatalogueTestSupport.h"
#include "PlayerDataFixture.h"
#include "TarnLib/DataSync.h"
#include "framework/app/VaskAppBase.h"
#include "game/records/HighScoreMgr.h"
#include "game/records/StageMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

using namespace Vask;

namespace
{

// Runs the same SyncDetails that fills the details file, but into memory, so tests can compare or
// edit the exact bytes. The length is passed to the string explicitly because the record contains
// zero bytes.
std::string DetailsRecord(PlayerInfo& profile)
{
    DataSync sync;
    sync.StartWriteMemory(64);
    profile.SyncDetails(sync);
    return std::string(static_cast<const char*>(sync.GetWriter()->GetDataPtr()),
                       sync.GetWriter()->GetDataLen());
}

// A profile with a value of its own in every stored member.
PlayerInfo FilledProfile()
{
    PlayerInfo p;
    p.mName = "Red";
    p.mId = 7;
    // The counter gives each numeric slot a different value, so swapped fields or packs show up:
    // mMaxStage becomes 3 for pack 0 and 15 for pack 1. The string lengths matter too, since the
    // offset sums further down count "Blue", "c0" and "Level13" byte by byte.
    int n = 3;
    for (int pack = 0; pack < 2; ++pack)
    {
        for (int* v : {&p.mMaxStage[pack], &p.mMaxLevel[pack], &p.mLastStageStage[pack],
                       &p.mLastStageLevel[pack], &p.mAdventureWinCount[pack], &p.mAdventureScore[pack],
                       &p.mAdventureLevelReplay[pack], &p.mAdventureNumRetries[pack]})
            *v = n++;
        p.mNeedShowStory[pack] = pack == 1;
        p.mTrophySet[pack] = {n++, n++};
        p.mClearedLevelSet[pack] = {"c" + std::to_string(pack), "Level" + std::to_string(n++)};
        p.mAcedLevelSet[pack] = {"a" + std::to_string(pack)};
        p.mCurAdventureStats[pack].mStyleShotCounts[5] = n++;
    }
    p.mSelCharacters[0] = 4;
    p.mSelCharacters[1] = 9;
    p.mComputerPlayer = false;
    p.mComputerSkill = 2;
    p.mMainMenuConfirmCount = 3;
    p.mColorblind = true;
    p.mLeftHanded = true;
    p.mShowDuelRules = false;
    p.mTipBits = 0x80000001u;
    p.mNumTipsShown = 12;
    p.mOtherTipCount = 5;
    p.mTipCounts[9] = 200;
    p.mFlipperTipCount = 37;
    p.mPlayer2Name = "Blue";
    // The repeated 5 is deliberate: equal scores are kept as separate entries, and the offset sums
    // count three of them.
    p.mAdventureHighScores = {5, 5, 9};
    p.mTrophyTopScores = {{1, 100}, {50, 2000}};
    p.mProgressPortrait = 6;
    p.mRoomTrophiesWon = {1, 0, 1, 0};
    p.mRoomTrophiesShown = {1, 0, 0, 0};
    p.mLastRoomTrophy = 1;
    p.mShowedAcedTrophy = true;
    p.mMenuRank = 2;
    p.mBadgeCount = 11;
    p.mNeedAcedUpdate = true;
    p.mTotalStats.mBestFever = 4321;
    p.mUpdateNoticeCount = 3;
    p.mLatestVersion = L"2.0.1";
    p.mUpdateNoticeText = L"Newer!";
    return p;
}

class PlayerInfoTest : public VaskTest::PlayerDataFixture
{
};

// The second pack's stages are numbered on from the first's, so its new-profile values are 10 and
// 11 where the first pack has -1 and 0. A level set under pack 0 must be invisible under pack 1
// and still be there on return.
TEST_F(PlayerInfoTest, NewProfileAndPerPackValues)
{
    PlayerInfo p;
    EXPECT_EQ(p.GetmLastStageStage(), -1);
    EXPECT_EQ(p.GetmMaxStage(), 0);
    EXPECT_TRUE(p.GetmNeedShowStory());
    EXPECT_EQ(p.mRoomTrophiesWon.size(), 4u);
    EXPECT_TRUE(p.mDirty);
    p.SetmMaxLevel(3);
    SetGameLevelPack(1);
    EXPECT_EQ(p.GetmLastStageStage(), 10);
    EXPECT_EQ(p.GetmMaxStage(), 11);
    EXPECT_EQ(p.GetmMaxLevel(), 0);
    EXPECT_TRUE(p.GetmNeedShowStory());
    SetGameLevelPack(0);
    EXPECT_EQ(p.GetmMaxLevel(), 3);
    // The bits byte of a new profile: reserved bit 0, computer opponent, duel rules, story, bit 7.
    EXPECT_EQ(static_cast<unsigned char>(DetailsRecord(p)[52]), 0x97);
}

TEST_F(PlayerInfoTest, OptionsAndTips)
{
    PlayerInfo p;
    p.SetColorblind(true);
    p.mDirty = false;
    // Setting a value that is already held must not mark the profile dirty. The two calls after
    // this one pass the defaults of a new profile, so they change nothing either.
    p.SetColorblind(true);
    p.SetSelCharacters(0, 1);
    p.SetComputerPlayer(true);
    EXPECT_FALSE(p.mDirty);
    p.SetBadgeCount(0);
    EXPECT_TRUE(p.mDirty);
    p.mDirty = false;
    p.SetSelCharacters(0, 5);
    EXPECT_TRUE(p.mDirty);

    EXPECT_TRUE(p.SetTip(3));
    EXPECT_FALSE(p.SetTip(3));
    EXPECT_TRUE(p.IsTipSet(3));
    // Tip 40 has no bit to be remembered in: SetTip answers true, yet IsTipSet stays false.
    EXPECT_TRUE(p.SetTip(40));
    EXPECT_FALSE(p.IsTipSet(40));
    // Tip 12 has no counter of its own and goes to mOtherTipCount, while tip 2 raises
    // mTipCounts[2]. Both raise mNumTipsShown, hence the 2.
    p.IncTip(12);
    p.IncTip(2);
    EXPECT_EQ(p.mNumTipsShown, 2u);
    EXPECT_EQ(p.mOtherTipCount, 1u);
    EXPECT_EQ(p.mTipCounts[2], 1u);
}

// A name is made of the kind of game, a pack part for the second pack, and the profile number.
// Passing -1 while the first pack is current gives the name without a pack part, and a mode that
// has no saved game gives an empty string.
TEST_F(PlayerInfoTest, SavedGameNames)
{
    PlayerInfo p;
    p.mId = 7;
    EXPECT_EQ(p.GetSavedGameName(GAMEMODE_CHALLENGE, 1), Docs("userdata/trophydusklen7.sav"));
    EXPECT_EQ(p.GetSavedGameName(GAMEMODE_CHALLENGE, -1), Docs("userdata/trophy7.sav"));
    EXPECT_EQ(p.GetSavedGameName(GAMEMODE_ADVENTURE_DUSKLEN, 1), Docs("userdata/stagedusklen7.sav"));
    EXPECT_EQ(p.GetSavedGameName(GAMEMODE_REPLAY, -1), "");
    WriteFile(p.GetSavedGameName(GAMEMODE_DUEL, 0), "x");
    WriteFile(p.GetDetailsPath(), "x");
    WriteFile(Docs("userdata/stat_A_1.dat"), "x");
    p.DeleteUserFiles();
    EXPECT_FALSE(std::filesystem::exists(p.GetSavedGameName(GAMEMODE_DUEL, 0)));
    EXPECT_FALSE(std::filesystem::exists(p.GetDetailsPath()));
    // Deleting a profile's files takes its saved games and details but leaves this statistics
    // file, which carries another number.
    EXPECT_TRUE(std::filesystem::exists(Docs("userdata/stat_A_1.dat")));
}

TEST_F(PlayerInfoTest, Version25RoundTripsEveryMember)
{
    PlayerInfo p = FilledProfile();
    ASSERT_TRUE(p.SaveDetails());
    EXPECT_FALSE(p.mDirty);
    PlayerInfo read;
    // The number picks the file to load, and the name is set by hand because loading details does
    // not supply it.
    read.mId = 7;
    read.mName = "Red";
    read.LoadDetails();
    EXPECT_EQ(DetailsRecord(read), DetailsRecord(p));
    // Equal records alone would not reveal a member that SyncDetails skips in both directions, so
    // a selection of members is compared directly as well.
    EXPECT_EQ(read.mMaxStage[1], p.mMaxStage[1]);
    EXPECT_EQ(read.mRoomTrophiesShown, p.mRoomTrophiesShown);
    EXPECT_EQ(read.mAcedLevelSet[1], p.mAcedLevelSet[1]);
    EXPECT_EQ(read.mAdventureHighScores, p.mAdventureHighScores);
    EXPECT_EQ(read.mUpdateNoticeText, L"Newer!");
    EXPECT_EQ(read.mTipBits, 0x80000001u);
    EXPECT_EQ(read.mFlipperTipCount, 37);
    EXPECT_TRUE(read.mLeftHanded);
    EXPECT_FALSE(read.mNeedShowStory[0]);
    EXPECT_TRUE(read.mDirty);

    // The load leaves the profile dirty: the first SaveIfDirty writes, the second does not.
    std::filesystem::remove(read.GetDetailsPath());
    // SaveIfDirty answers true both when it writes and when there is nothing to write. Removing
    // the file before each call lets its existence tell the two apart.
    EXPECT_TRUE(read.SaveIfDirty());
    EXPECT_TRUE(std::filesystem::exists(read.GetDetailsPath()));
    std::filesystem::remove(read.GetDetailsPath());
    EXPECT_TRUE(read.SaveIfDirty());
    EXPECT_FALSE(std::filesystem::exists(read.GetDetailsPath()));
}

TEST_F(PlayerInfoTest, Version20Record)
{
    // The app has to exist before the profiles are made, because their notice texts come from its
    // strings: 723 for a new profile, 724 for one upgraded from an old record.
    VaskAppBase app;
    app.mLoc.SetString(723, L"notice", true);
    app.mLoc.SetString(724, L"upgraded", true);
    PlayerInfo p = FilledProfile();
    const std::string full = DetailsRecord(p);
    // Version 20 ends after field 28, the two statistics records.
    const size_t fieldsTo14 = 8 * 4 + (2 + 4) + 4 + (4 + 8) + (4 + 12) + (4 + 16) + 2;
    const size_t cleared = 4 + (2 + 2) + (2 + 7);
    // With FilledProfile's strings and lists, fieldsTo14 is 92 and cleared is 17, so end is 92 + 1
    // + 4 + 3 + 17 + 4 + 1 + 4 + 12 + 258 = 396. Each statistics record takes 129 bytes: one byte
    // and 32 four-byte values. Changing a string or list in FilledProfile shifts these offsets.
    const size_t end = fieldsTo14 + 1 + 4 + 3 + cleared + 4 + 1 + 4 + 12 + 2 * (1 + 4 * 32);
    std::string v20 = full.substr(0, end);
    // The version is stored low byte first in four bytes, so for values this small changing the
    // first byte is enough.
    v20[0] = 20;
    WriteFile(p.GetDetailsPath(), v20);
    PlayerInfo read;
    read.mId = 7;
    read.LoadDetails();
    // This record has no badge count, so the upgrade takes the first pack's highest stage, 3,
    // rather than the 11 in the filled profile.
    EXPECT_EQ(read.mBadgeCount, p.mMaxStage[0]);
    EXPECT_TRUE(read.mNeedAcedUpdate);
    EXPECT_EQ(read.mUpdateNoticeText, L"upgraded");
    EXPECT_EQ(read.mNumTipsShown, 0u);
    EXPECT_EQ(read.mMenuRank, 0);
    // Version 20 knows nothing of the second pack, so its values stay those of a new profile.
    EXPECT_EQ(read.mMaxStage[1], 11);
    EXPECT_EQ(read.mLastStageStage[1], 10);
    EXPECT_EQ(read.mTotalStats.mBestFever, 4321);
    EXPECT_EQ(read.mClearedLevelSet[0], p.mClearedLevelSet[0]);
    EXPECT_EQ(PlayerInfo().mUpdateNoticeText, L"notice");
}

// The flipper tip counter sits in the byte after the computer's skill, which records written
// before it kept 0; the record stays version 25.
TEST_F(PlayerInfoTest, FlipperTipCountInTheFirstReservedByte)
{
    PlayerInfo p = FilledProfile();
    std::string bytes = DetailsRecord(p);
    const size_t fieldsTo14 = 8 * 4 + (2 + 4) + 4 + (4 + 8) + (4 + 12) + (4 + 16) + 2;
    // fieldsTo14 is 92; one byte of bits and the four-byte computer skill follow, so the counter
    // is at offset 97.
    const size_t field17 = fieldsTo14 + 1 + 4;
    EXPECT_EQ(bytes[0], char(25));
    // The string is built from a list of characters because a plain literal would end at the first
    // zero.
    EXPECT_EQ(bytes.substr(field17, 3), (std::string{char(37), 0, 0}));

    bytes[field17] = 0;
    WriteFile(p.GetDetailsPath(), bytes);
    PlayerInfo read;
    read.mId = 7;
    read.LoadDetails();
    EXPECT_EQ(read.mFlipperTipCount, 0);
    EXPECT_EQ(read.mComputerSkill, 2);
    EXPECT_EQ(read.mClearedLevelSet[0], p.mClearedLevelSet[0]);
    EXPECT_EQ(read.mMaxStage[1], p.mMaxStage[1]);
    read.mFlipperTipCount = 2;
    ASSERT_TRUE(read.SaveDetails());
    // The fields in front of the counter were loaded unchanged, so the saved record has it at the
    // same offset.
    EXPECT_EQ(ReadFile(p.GetDetailsPath())[field17], char(2));
}

TEST_F(PlayerInfoTest, LaterVersionsKeepOnlyNameAndNumber)
{
    PlayerInfo p = FilledProfile();
    std::string bytes = DetailsRecord(p);
    bytes[0] = char(26);
    WriteFile(p.GetDetailsPath(), bytes);
    // Starting from a filled profile shows that the load clears old values; a new profile would
    // pass the checks below even if nothing were reset.
    PlayerInfo read = FilledProfile();
    read.LoadDetails();
    EXPECT_EQ(read.mName, "Red");
    EXPECT_EQ(read.mId, 7u);
    EXPECT_EQ(read.mMaxStage[0], 0);
    EXPECT_TRUE(read.mTrophySet[1].empty());
    // A newer file is never overwritten.
    EXPECT_FALSE(read.SaveIfDirty());
    EXPECT_EQ(ReadFile(p.GetDetailsPath()), bytes);
}

// Every older record the reader upgrades loads its fields and is told of to no one.
TEST_F(PlayerInfoTest, OlderVersionsLoadTheirFields)
{
    PlayerInfo p = FilledProfile();
    const std::string full = DetailsRecord(p);
    const size_t fieldsTo14 = 8 * 4 + (2 + 4) + 4 + (4 + 8) + (4 + 12) + (4 + 16) + 2;
    const size_t cleared = 4 + (2 + 2) + (2 + 7);
    const size_t v20 = fieldsTo14 + 1 + 4 + 3 + cleared + 4 + 1 + 4 + 12 + 2 * (1 + 4 * 32);
    // Later versions only add fields at the end, so a prefix of the current record with its
    // version byte changed is a valid older record. The lengths come to 396 for versions 19 and
    // 20, then 408, 410, 412 and 414.
    const std::pair<int, size_t> versions[] = {{19, v20},          {20, v20},          {21, v20 + 12},
                                               {22, v20 + 12 + 2}, {23, v20 + 12 + 4}, {24, v20 + 12 + 6}};
    for (const auto& [version, length] : versions)
    {
        std::string bytes = full.substr(0, length);
        bytes[0] = char(version);
        WriteFile(p.GetDetailsPath(), bytes);
        PlayerInfo read;
        read.mId = 7;
        read.LoadDetails();
        EXPECT_EQ(read.mMaxStage[0], p.mMaxStage[0]) << version;
        EXPECT_EQ(read.mTotalStats.mBestFever, 4321) << version;
        EXPECT_EQ(read.mMenuRank, version >= 23 ? p.mMenuRank : 0) << version;
        // Before version 24 the count is derived from the highest stage, giving 3; from 24 on the
        // stored 11 is read.
        EXPECT_EQ(read.mBadgeCount, version >= 24 ? p.mBadgeCount : p.mMaxStage[0]) << version;
        EXPECT_TRUE(TakePlayerFileProblems().empty()) << version;
        EXPECT_TRUE(DamagedCopies(p.GetDetailsPath()).empty()) << version;
    }
}

TEST_F(PlayerInfoTest, CutRecordsResetTheProfile)
{
    PlayerInfo p = FilledProfile();
    const std::string bytes = DetailsRecord(p);
    // Every length short of the full record is tried, including an empty file and cuts that fall
    // exactly where an older version would end. The version still says 25, so those are incomplete
    // too.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        WriteFile(p.GetDetailsPath(), bytes.substr(0, length));
        PlayerInfo read = FilledProfile();
        read.LoadDetails();
        EXPECT_EQ(read.mMaxStage[0], 0) << length;
        EXPECT_EQ(read.mRoomTrophiesWon.size(), 4u);
        EXPECT_EQ(read.mId, 7u);
    }
    // Room-trophy lists of another length come back with four entries.
    p.mRoomTrophiesWon = {1, 1};
    p.mRoomTrophiesShown = {1, 0, 0, 0, 1, 1};
    ASSERT_TRUE(p.SaveDetails());
    PlayerInfo read;
    read.mId = 7;
    read.LoadDetails();
    // The short list is filled up with zeros and the long one loses its tail, because the code
    // that reads these lists works with four room trophies.
    EXPECT_EQ(read.mRoomTrophiesWon, (std::vector<int>{1, 1, 0, 0}));
    EXPECT_EQ(read.mRoomTrophiesShown, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(read.GetNumTrophiesWon(true), 1);
}

// Records of a version the game never wrote: neither a later one nor one it reads (a damaged
// byte, a zero-filled file). None is taken for a new profile and saved over.
TEST_F(PlayerInfoTest, RecordsOfNoVersionTheGameWroteAreMovedAside)
{
    PlayerInfo p = FilledProfile();
    const std::string record = DetailsRecord(p);
    const std::string path = p.GetDetailsPath();
    auto withVersion = [&](int version, size_t length)
    {
        std::string bytes = record.substr(0, length);
        // The conversion to unsigned makes the shifts give the two's complement bytes: -25 becomes
        // E7 FF FF FF.
        for (int i = 0; i < 4; ++i)
            bytes[size_t(i)] = char((unsigned(version) >> (8 * i)) & 0xFF);
        return bytes;
    };
    struct Case
    {
        const char* what;
        std::string bytes;
        bool newer;
    };
    // Versions 26 to 41 can pass as later ones, but only if the file is at least as long as a
    // whole version 25 record; 42 is already out of range. The flipped-bit cases start from 25,
    // binary 11001: clearing the 8 gives 17 and clearing the 16 gives 9.
    const Case cases[] = {
        {"a later version with a whole record and more", withVersion(41, record.size()) + "tail", true},
        {"a later version whose record is cut", withVersion(26, record.size() - 5), false},
        {"a version beyond any later one", withVersion(42, record.size()), false},
        {"a negative version", withVersion(-25, record.size()), false},
        {"a version that is all ones", withVersion(-1, record.size()), false},
        {"the version before the oldest read", withVersion(18, record.size()), false},
        {"a damaged version byte", withVersion(5, record.size()), false},
        {"a version with one bit flipped", withVersion(17, record.size()), false},
        {"a version with another bit flipped", withVersion(9, record.size()), false},
        {"a zero-filled file", std::string(record.size(), '\0'), false},
    };
    for (const Case& c : cases)
    {
        // Copies kept by the previous case would otherwise be counted in this one.
        std::filesystem::remove_all(Docs("userdata"));
        WriteFile(path, c.bytes);
        PlayerInfo read = FilledProfile();
        read.LoadDetails();
        EXPECT_EQ(read.mMaxStage[0], 0) << c.what;
        EXPECT_EQ(read.mName, "Red") << c.what;
        const auto problems = TakePlayerFileProblems();
        if (c.newer)
        {
            EXPECT_TRUE(problems.empty()) << c.what;
            EXPECT_FALSE(read.SaveIfDirty()) << c.what;
            EXPECT_EQ(ReadFile(path), c.bytes) << c.what;
            continue;
        }
        // The damaged file is kept aside untouched, the player is told, and a new one is saved.
        const auto copies = DamagedCopies(path);
        ASSERT_EQ(copies.size(), 1u) << c.what;
        EXPECT_EQ(ReadFile(copies[0]), c.bytes) << c.what;
        ASSERT_EQ(problems.size(), 1u) << c.what;
        EXPECT_EQ(problems[0].mKind, PlayerFileProblem::DAMAGED);
        EXPECT_EQ(problems[0].mKeptAs, copies[0]);
        // The load moved the damaged file away, so the path is free and the reset profile can be
        // saved as version 25.
        EXPECT_TRUE(read.SaveIfDirty()) << c.what;
        EXPECT_EQ(ReadFile(path)[0], char(25)) << c.what;
    }
}

TEST_F(PlayerInfoTest, DamagedCopiesNeverReplaceEarlierOnes)
{
    PlayerInfo p = FilledProfile();
    const std::string path = p.GetDetailsPath();
    for (const char* bytes : {"one", "two", "three"})
    {
        WriteFile(path, bytes);
        PlayerInfo read = FilledProfile();
        read.LoadDetails();
    }
    const auto copies = DamagedCopies(path);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(ReadFile(copies[0]), "one");
    EXPECT_EQ(ReadFile(copies[1]), "two");
    EXPECT_EQ(ReadFile(copies[2]), "three");
    // The first copy of a day has no number and the second gets "-2", so sorting by name gives the
    // order in which they were made.
    EXPECT_EQ(copies[1], copies[0] + "-2");
    // Loading only moves the damaged file; no new one appears until a save.
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A level is unlocked if its stage lies before the highest stage reached, or if it is in that
// stage and its index is below the highest level. With stage 12 and level 2 reached, (12,1) and
// (11,4) are open and (12,2) is not.
TEST_F(PlayerInfoTest, AdventureProgress)
{
    PlayerInfo p;
    EXPECT_FALSE(p.IsLevelUnlocked(0, 0));
    p.mMaxLevel[0] = 1;
    EXPECT_TRUE(p.IsLevelUnlocked(0, 0));
    EXPECT_FALSE(p.IsLevelUnlocked(0, 1));
    p.mMaxStage[1] = 12;
    p.mMaxLevel[1] = 2;
    EXPECT_TRUE(p.IsLevelUnlocked(12, 1)); // the second pack's values, whatever the current pack
    EXPECT_FALSE(p.IsLevelUnlocked(12, 2));
    EXPECT_TRUE(p.IsLevelUnlocked(11, 4));
    EXPECT_EQ(p.GetMaxLevel(), 1);

    struct Case
    {
        int retries;
        int bonus;
    };
    // Each retry costs 200,000 of the 10,000,000 and the bonus never drops below 100,000: 49
    // retries leave 200,000, while 50 would leave 0 and get the minimum.
    for (const Case& c :
         {Case{0, 10000000}, Case{5, 9000000}, Case{49, 200000}, Case{50, 100000}, Case{900, 100000}})
    {
        p.SetmAdventureNumRetries(c.retries);
        EXPECT_EQ(p.GetAdventureEfficiencyBonus(), c.bonus) << c.retries;
    }

    p.mPackLastStage = 10;
    p.mAdventureWinCount[0] = 1;
    // Stage 11 lies past mPackLastStage, which together with a win marks the adventure as just
    // beaten. Restarting goes back to mPackFirstStage and clears the retries but keeps the win
    // count.
    p.mLastStageStage[0] = 11;
    EXPECT_TRUE(p.JustBeatAdventure());
    p.mPackFirstStage = 0;
    p.RestartAdventure();
    EXPECT_FALSE(p.JustBeatAdventure());
    EXPECT_EQ(p.GetmLastStageStage(), 0);
    EXPECT_EQ(p.GetmAdventureNumRetries(), 0);
    EXPECT_EQ(p.GetmAdventureWinCount(), 1);
}

TEST_F(PlayerInfoTest, ChallengesScoresAndStatistics)
{
    PlayerInfo p;
    p.mDirty = false;
    p.CheckTrophyTopScore(5, 0, false);
    EXPECT_FALSE(p.mDirty);
    p.CheckTrophyTopScore(5, 1200, false);
    EXPECT_TRUE(p.mDirty);
    p.mDirty = false;
    p.CheckTrophyTopScore(5, 1100, false);
    EXPECT_FALSE(p.mDirty);
    EXPECT_EQ(p.GetTrophyTopScore(5), 1200);
    // Passing true replaces the stored score even with a lower one, so afterwards 1300 only has to
    // beat 1100.
    p.CheckTrophyTopScore(5, 1100, true);
    EXPECT_EQ(p.GetTrophyTopScore(5), 1100);
    p.CheckTrophyTopScore(5, 1300, false);
    EXPECT_EQ(p.GetTrophyTopScore(5), 1300);
    EXPECT_EQ(p.GetTrophyTopScore(6), 0);

    for (int i = 0; i < 10; ++i)
        p.SubmitAdventureHighScore(500);
    p.mDirty = false;
    // Ten equal scores fill the list. An eleventh 500 does not beat the lowest, so it neither
    // enters nor marks the profile dirty, whereas 900 does both.
    p.SubmitAdventureHighScore(500);
    EXPECT_EQ(p.mAdventureHighScores.size(), 10u);
    EXPECT_FALSE(p.mDirty);
    p.SubmitAdventureHighScore(900);
    EXPECT_TRUE(p.mDirty);
    EXPECT_EQ(*p.mAdventureHighScores.rbegin(), 900);

    p.mDirty = false;
    p.AwardTrophy(3);
    EXPECT_TRUE(p.mDirty);
    p.mDirty = false;
    p.AwardTrophy(3);
    EXPECT_FALSE(p.mDirty);

    GameStats game;
    game.mNumShots = 4;
    SetGameLevelPack(1);
    // Both games count in the totals, 4 + 4 = 8, but only the adventure game is added to the
    // current pack's adventure statistics.
    p.AddTotalStats(game, GAMEMODE_ADVENTURE_DUSKLEN);
    p.AddTotalStats(game, GAMEMODE_DUEL);
    EXPECT_EQ(p.mTotalStats.mNumShots, 8);
    EXPECT_EQ(p.mCurAdventureStats[1].mNumShots, 4);
    EXPECT_EQ(p.mCurAdventureStats[0].mNumShots, 0);
}

TEST_F(PlayerInfoTest, RoomTrophies)
{
    PlayerInfo p;
    p.mId = 3;
    p.mAdventureWinCount[1] = 1;
    for (int i = 0; i < 60; ++i)
        p.mAcedLevelSet[1].insert("level" + std::to_string(i));
    for (int i = 0; i < 59; ++i)
        p.mTrophySet[1].insert(i);
    // The result is the number of room trophies newly won, here entries 0 and 3. A refresh that
    // finds any saves the profile at once; the second call finds none and must not write the file
    // again.
    EXPECT_EQ(p.RefreshTrophyWins(), 2);
    EXPECT_EQ(p.mRoomTrophiesWon, (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ(p.mLastRoomTrophy, 3);
    EXPECT_TRUE(std::filesystem::exists(p.GetDetailsPath()));
    std::filesystem::remove(p.GetDetailsPath());
    EXPECT_EQ(p.RefreshTrophyWins(), 0);
    EXPECT_FALSE(std::filesystem::exists(p.GetDetailsPath()));

    // The answer is the lowest entry that is won but not yet shown, or -1 when none is left.
    EXPECT_EQ(p.GetNextTrophyToDisplay(), 0);
    p.mRoomTrophiesShown[0] = 1;
    EXPECT_EQ(p.GetNextTrophyToDisplay(), 3);
    p.mRoomTrophiesShown[3] = 1;
    EXPECT_EQ(p.GetNextTrophyToDisplay(), -1);
    EXPECT_EQ(p.GetNumTrophiesWon(false), 2);
    EXPECT_EQ(PlayerInfo::TrophyToImage(ETrophy(7), false), nullptr);
}

TEST_F(PlayerInfoTest, MastersUnlockedByTheStagesReached)
{
    PlayerInfo p;
    EXPECT_TRUE(p.CheckCharacterUnlocked(0));
    EXPECT_FALSE(p.CheckCharacterUnlocked(1));
    EXPECT_FALSE(p.CheckCharacterUnlocked(11));
    p.mMaxStage[1] = 13; // second-pack stages 0 to 2: masters 0, 1 and 5
    EXPECT_TRUE(p.CheckCharacterUnlocked(5));
    EXPECT_FALSE(p.CheckCharacterUnlocked(2));
    p.mMaxStage[0] = 10;
    EXPECT_TRUE(p.CheckCharacterUnlocked(11));
    // Clearing the first pack's progress makes sure master 10 is unlocked by the second pack
    // alone.
    p.mMaxStage[0] = 0;
    p.mMaxStage[1] = 23; // past the last stage once the second adventure is done
    EXPECT_TRUE(p.CheckCharacterUnlocked(10));
}

// Adds a catalogue of 23 stages with five levels each, named s1l1 to s23l5, all with an ace score
// of 1000. Names count from 1 but stage and level indexes from 0, so s12l1 is stage 11, the first
// of the second pack.
class PlayerInfoWithCatalogues : public VaskTest::PlayerDataFixture
{
  protected:
    void SetUp() override
    {
        PlayerDataFixture::SetUp();
        std::wstring text;
        for (int s = 1; s <= 23; ++s)
        {
            text += L"Stage S\n{\n";
            for (int l = 1; l <= 5; ++l)
                text += L"  Level: s" + std::to_wstring(s) + L"l" + std::to_wstring(l) + L", L, 1000\n";
            text += L"}\n";
        }
        mStages.ReadConfig(mDir.WriteUtf16("stages.cfg", text));
    }

    static void SetTop(HighScoreMgr& scores, int pack, const std::string& key, int score)
    {
        HighScoreEntry entry;
        entry.mScore = score;
        scores.mScoreMap[pack][key] = {entry};
    }

    TestSupport::TempTextDir mDir;
    StageMgr mStages{nullptr};
};

// A score has to exceed the ace score: 1000 does not count and 1001 does. The key's letter case
// does not matter. The entry in the second pack's map and the one for s12l1, a second-pack level,
// are both left out.
TEST_F(PlayerInfoWithCatalogues, AcedLevelsOfTheFirstPackFromItsHighScores)
{
    HighScoreMgr scores;
    SetTop(scores, 0, "s1l1", 1000);
    SetTop(scores, 0, "S1L2", 1001);
    SetTop(scores, 1, "s1l4", 5000);
    SetTop(scores, 0, "s12l1", 5000);
    PlayerInfo p;
    p.UpdateBorrinAcedLevels(mStages, scores);
    EXPECT_TRUE(p.mAcedLevelSet[0].empty()); // not asked for

    p.mNeedAcedUpdate = true;
    // With the second pack current, the result must still go to the first pack's set.
    SetGameLevelPack(1);
    p.UpdateBorrinAcedLevels(mStages, scores);
    EXPECT_EQ(p.mAcedLevelSet[0], (PlayerInfo::LevelSet{"s1l2"}));
    EXPECT_TRUE(p.mAcedLevelSet[1].empty());
    EXPECT_FALSE(p.mNeedAcedUpdate);
    // Looking up levels without scores must not insert empty lists, so the three entries made
    // above remain the only ones.
    EXPECT_EQ(scores.mScoreMap[0].size(), 3u); // no list made
}

TEST_F(PlayerInfoWithCatalogues, RandomLevelFromAProfile)
{
    PlayerInfo p;
    EXPECT_EQ(mStages.GetRandomLevel(&p, false, 10, true), nullptr); // nothing passed yet
    // Just one level is open now, which makes the random choice predictable.
    p.mMaxLevel[0] = 1;
    const LevelInfo* level = mStages.GetRandomLevel(&p, false, 10, true);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->mName, "s1l1");
    // Second pack only, but nothing passed there: the retry takes both packs.
    SetGameLevelPack(1);
    level = mStages.GetRandomLevel(&p, false, 10, true);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->mName, "s1l1");
    p.mMaxStage[1] = 11;
    p.mMaxLevel[1] = 1;
    // Both start at -1 so that the checks can only pass if the call fills them in.
    int stage = -1, lvl = -1;
    mStages.GetRandomLevel(&p, stage, lvl, false, 0, false, true);
    EXPECT_EQ(stage, 11);
    EXPECT_EQ(lvl, 0);
}

} // namespace
