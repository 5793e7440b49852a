/*
 * Checks how high score lists are made, filled, stored and read back. GetScores makes a missing
 * list from defaults based on the given score, Submit places an entry in it and can write the
 * file, and Load reads the file into a new manager. FindScores looks a list up without making one,
 * which lets the tests see that nothing was booked. Lists are kept apart by level pack, and the
 * pack set with SetGameLevelPack decides where Submit puts its entry.
 */
#include "game/records/HighScoreMgr.h"

#include "PlayerDataFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vask;

namespace
{

// Keeps the order of the list, so comparing the result checks the ranking as well as the values.
std::vector<int> Scores(const HighScoreMgr::ScoreList& list)
{
    std::vector<int> scores;
    for (const HighScoreEntry& e : list)
        scores.push_back(e.mScore);
    return scores;
}

class HighScoreMgrTest : public VaskTest::PlayerDataFixture
{
  protected:
    HighScoreMgr mScores;
};

TEST_F(HighScoreMgrTest, DefaultLists)
{
    struct Case
    {
        const char* key;
        int base;
        std::vector<int> scores;
    };
    // With a base, the entries after the second fall by 25,000 and stop at 50,000, so a base of
    // 60,000 gives nine entries of 50,000. A base of -1 gives 300,000 falling by 10,000. The
    // adventure list ignores this and falls by 1,500,000 after its second entry.
    const Case cases[] = {
        {"s01l1", 300000, {300000, 225000, 200000, 175000, 150000, 125000, 100000, 75000, 50000, 50000}},
        {"s01l2", 500000, {500000, 400000, 375000, 350000, 325000, 300000, 275000, 250000, 225000, 200000}},
        {"s01l3", 60000, {60000, 50000, 50000, 50000, 50000, 50000, 50000, 50000, 50000, 50000}},
        {"s01l4", -1, {300000, 290000, 280000, 270000, 260000, 250000, 240000, 230000, 220000, 210000}},
        {"_adventure",
         -1,
         {20000000, 17000000, 15500000, 14000000, 12500000, 11000000, 9500000, 8000000, 6500000, 5000000}},
    };
    for (const Case& c : cases)
    {
        const HighScoreMgr::ScoreList* list = mScores.GetScores(c.key, false, c.base);
        ASSERT_NE(list, nullptr) << c.key;
        EXPECT_EQ(Scores(*list), c.scores) << c.key;
        for (const HighScoreEntry& e : *list)
            EXPECT_FALSE(e.mName.empty());
    }
    // The adventure's key is compared with its letter case here.
    HighScoreMgr::ScoreList other;
    HighScoreMgr::CreateDefHighScores(other, "_Adventure", -1);
    EXPECT_EQ(other.front().mScore, 300000);
    EXPECT_EQ(mScores.GetScores("", false, 300000), nullptr);
    EXPECT_EQ(mScores.GetScores("s01l1", true, 300000), nullptr); // no fresh entry
}

TEST_F(HighScoreMgrTest, SubmitPlacesAfterEqualScores)
{
    // 300,000, 225,000 ... : the fifth is 150,000, the sixth 125,000.
    EXPECT_TRUE(mScores.Submit("s01l1", "Ann", 150000, true, false, 300000));
    const HighScoreMgr::ScoreList* list = mScores.GetScores("s01l1", true, 300000);
    ASSERT_NE(list, nullptr);
    // Ann's 150,000 goes behind the one already there, and the last of the two 50,000 entries
    // drops out, so the list stays at ten.
    std::vector<int> expected = {300000, 225000, 200000, 175000, 150000,
                                 150000, 125000, 100000, 75000,  50000};
    EXPECT_EQ(Scores(*list), expected);
    auto sixth = std::next(list->begin(), 5);
    EXPECT_EQ(sixth->mName, "Ann");
    EXPECT_TRUE(sixth->mIsFresh);

    // Equal to the tenth of a full list: refused, but the fresh flags are cleared.
    EXPECT_FALSE(mScores.Submit("s01l1", "Bob", 50000, true, false, 300000));
    EXPECT_EQ(mScores.GetScores("s01l1", true, 300000), nullptr);
    EXPECT_EQ(Scores(*mScores.GetScores("s01l1", false, 300000)), expected);

    EXPECT_FALSE(mScores.Submit("s01l1", "Cy", 0, true, false, 300000));
    // Without insert only the answer.
    EXPECT_TRUE(mScores.Submit("s01l1", "Di", 999999, false, false, 300000));
    EXPECT_EQ(Scores(*mScores.GetScores("s01l1", false, 300000)), expected);
}

TEST_F(HighScoreMgrTest, PacksAndTheFile)
{
    SetGameLevelPack(1);
    EXPECT_TRUE(mScores.Submit("s12l1", "Eve", 777777, true, true, 300000));
    SetGameLevelPack(0);
    // Eve's entry went to pack 1. FindScores is used because GetScores would make a default list
    // here and hide a mix-up.
    EXPECT_EQ(mScores.FindScores("s12l1", 0), nullptr);
    EXPECT_TRUE(mScores.Submit("s12l1", "Max", 250000, true, true, -1));

    HighScoreMgr read;
    ASSERT_TRUE(read.Load());
    // The key was submitted in lower case; the lookup does not depend on letter case.
    EXPECT_EQ(read.FindScores("S12L1", 1)->front().mName, "Eve");
    // The defaults for -1 reach 250,000 at index 5, and Max's equal score ranks directly behind
    // that entry.
    EXPECT_EQ(Scores(*read.FindScores("s12l1", 0))[5], 250000);
    EXPECT_FALSE(read.FindScores("s12l1", 1)->front().mIsFresh);
    SetGameLevelPack(1);
    // GetScoreMap follows the current pack, which holds just Eve's level.
    EXPECT_EQ(read.GetScoreMap().size(), 1u);

    // Cut at every length: no exception, empty tables.
    const std::string path = Docs("userdata/highscores.dat");
    // Read once up front, because each turn of the loop overwrites the file with a shorter piece.
    // The lengths run from an empty file to one byte short of the whole.
    const std::string bytes = ReadFile(path);
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        WriteFile(path, bytes.substr(0, length));
        HighScoreMgr cut;
        EXPECT_FALSE(cut.Load()) << length;
        // Both packs must be empty even when the cut falls late in the file, so a failed Load
        // leaves no partly read table behind.
        EXPECT_TRUE(cut.mScoreMap[0].empty() && cut.mScoreMap[1].empty()) << length;
    }

    // A newer file is read like version 3 and never overwritten.
    std::string newer = bytes;
    // The first byte holds the version; the rest stays as written, so the entries can still be
    // read.
    newer[0] = 5;
    WriteFile(path, newer);
    HighScoreMgr fromNewer;
    ASSERT_TRUE(fromNewer.Load());
    EXPECT_TRUE(fromNewer.Submit("s12l1", "Zed", 999999, true, false, 300000));
    EXPECT_EQ(ReadFile(path), newer);
}

} // namespace
