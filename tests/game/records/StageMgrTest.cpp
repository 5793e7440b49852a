/*
 * Writes small catalogue texts to a stages.cfg, reads them into a StageMgr and checks the stages,
 * levels, texts, tips and error messages that come out. Read is the usual way in: it saves the
 * text, parses it and hands back the error. RandomLevelTest builds on the same fixture with a
 * 23-stage catalogue and a fixed seed, draws levels many times and judges mostly the set of
 * results rather than a single draw. The current level pack is global state, so the fixture sets
 * it back after each test.
 */
#include "game/records/StageMgr.h"

#include "CatalogueTestSupport.h"
#include "framework/core/MTRand.h"
#include "game/records/GameLevelPack.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

// n stages of five levels named s<stage>l<level>, counted from 1.
std::wstring Stages(int n)
{
    std::wstring text;
    for (int s = 1; s <= n; ++s)
    {
        text += L"Stage S" + std::to_wstring(s) + L"\n{\n";
        for (int l = 1; l <= 5; ++l)
            text += L"  Level: s" + std::to_wstring(s) + L"l" + std::to_wstring(l) + L"\n";
        text += L"}\n";
    }
    return text;
}

class StageMgrTest : public VaskTest::CatalogueFixture
{
  protected:
    void TearDown() override
    {
        // The pack lives outside the fixture object, so a test that leaves it at 1 would change
        // the counts seen by later tests in the same process.
        SetGameLevelPack(0);
        CatalogueFixture::TearDown();
    }

    // Returns the parser's error text, or an empty string when the text was accepted. The manager
    // is reused, and a new read replaces the stages of the one before; WalksOnlyTheStagesThatExist
    // relies on this.
    std::wstring Read(const std::wstring& text)
    {
        // The file name without its folder is part of the expected error texts, so renaming it
        // here means changing those too.
        const std::string path = WriteCfg("levels/stages.cfg", text);
        return VaskTest::ParserErrorOf([&] { mMgr.ReadConfig(path); });
    }

    StageMgr mMgr{nullptr};
};

TEST_F(StageMgrTest, LevelValuesAndLookups)
{
    ASSERT_EQ(Read(L"Stage A\n{\n"
                   L"  Level: plain\n"
                   L"  Level: named, \"Two Words\", 123456\n"
                   L"  Level: Plain, Shown\n"
                   L"}\n"),
              L"");
    ASSERT_EQ(mMgr.GetNumStages(), 1);
    const StageInfo* stage = mMgr.GetStageInfo(0);
    ASSERT_EQ(stage->GetNumLevels(), 3);
    const LevelInfo* plain = stage->GetLevelInfo(0);
    EXPECT_EQ(plain->mDisplayName, L"plain");
    // The ace score falls back to 300000 when a Level line has no third value.
    EXPECT_EQ(plain->mAceScore, 300000);
    const LevelInfo* named = stage->GetLevelInfo(1);
    EXPECT_EQ(named->mDisplayName, L"Two Words");
    EXPECT_EQ(named->mAceScore, 123456);
    // Both positions count from 0: this is the second level of the first stage.
    EXPECT_EQ(named->mLevelNum, 1);
    EXPECT_EQ(named->mStageNum, 0);
    // Names differing in case stay in the stage; the map keeps the later one.
    EXPECT_EQ(mMgr.GetNumLevels(), 2);
    // The lookup ignores case as well, so PLAIN finds the third record and not the first, although
    // both are still in the stage.
    EXPECT_EQ(mMgr.GetLevelInfoByName("PLAIN"), stage->GetLevelInfo(2));
    EXPECT_EQ(mMgr.GetLevelInfoByName("none"), nullptr);
    // Stage and level indexes outside the range give null, both for the first one past the end and
    // for -1.
    EXPECT_EQ(mMgr.GetStageInfo(1), nullptr);
    EXPECT_EQ(mMgr.GetStageInfo(-1), nullptr);
    EXPECT_EQ(stage->GetLevelInfo(3), nullptr);
}

TEST_F(StageMgrTest, DialogsStoriesAndCredits)
{
    // The numbers in these lines count from 1 while the lists count from 0: Dialog 1 goes to level
    // 0 and StageDialog 2 to mTextLists[1]. The comma after the number may be left out, as in the
    // second Dialog and the second Credit.
    ASSERT_EQ(Read(L"Stage A\n{\n"
                   L"  Level: a1\n"
                   L"  Level: a2\n"
                   L"  Dialog: 1, first part\n"
                   L"  Dialog: 1 second part\n"
                   L"  Dialog: 2, \"only this\", \"Title\"\n"
                   L"  Dialog: 2, \"replaced\"\n"
                   L"  StageDialog: 1, \"early\", 4\n"
                   L"  StageDialog: 1, \"later\"\n"
                   L"  StageDialog: 2, \"no number\",\n"
                   L"  Credit: 3, \"c1\", 1\n"
                   L"  Credit: 3 \"c2\"\n"
                   L"  Credit: 3, \"c3\", x\n"
                   L"}\n"),
              L"");
    const StageInfo* stage = mMgr.GetStageInfo(0);
    // The two unquoted parts are joined with nothing between them.
    EXPECT_EQ(stage->GetLevelInfo(0)->mDialogText, L"first partsecond part");
    // Here the quoted second line takes the place of the first text, but it names no title, so the
    // earlier title stays.
    EXPECT_EQ(stage->GetLevelInfo(1)->mDialogText, L"replaced");
    EXPECT_EQ(stage->GetLevelInfo(1)->mDialogTitle, L"Title");
    // A repeated StageDialog overwrites the one entry of its list, whereas repeated Credit lines
    // add entries, three in the check below.
    ASSERT_EQ(stage->mTextLists[0].size(), 1u);
    EXPECT_EQ(stage->mTextLists[0][0].mText, L"later");
    EXPECT_EQ(stage->mTextLists[0][0].mParam, 4); // no comma: the number stays
    // A comma with nothing after it does set the number, to -1. The same value results from text
    // that is not a number, as for "c3".
    EXPECT_EQ(stage->mTextLists[1][0].mParam, -1);
    ASSERT_EQ(stage->mTextLists[2].size(), 3u);
    EXPECT_EQ(stage->mTextLists[2][0].mParam, 1);
    EXPECT_EQ(stage->mTextLists[2][1].mText, L"c2");
    EXPECT_EQ(stage->mTextLists[2][2].mParam, -1);
}

TEST_F(StageMgrTest, RandomFlagsAndTips)
{
    // The stage line flags all five levels of the first stage, and the include line after it lifts
    // the flag from one of them. The last key has neither a value nor a line end and must be
    // accepted without changing anything.
    ASSERT_EQ(Read(Stages(2) + L"ExcludeRandStages: 1\n"
                               L"IncludeRandLevels: s1l3\n"
                               L"ExcludeRandLevels: s2l5\n"
                               L"Tip: one, dropped\n"
                               L"Tip: \"two, kept\"\n"
                               L"Tip: three\n"
                               L"ExcludeRandStages:"),
              L"");
    // s1l3 has index 2, so it is the one level of the stage that stays in the random choice.
    for (int l = 0; l < 5; ++l)
        EXPECT_EQ(mMgr.GetStageInfo(0)->GetLevelInfo(l)->mExcludeFromRand, l != 2) << l;
    EXPECT_TRUE(mMgr.GetLevelInfoByName("s2l5")->mExcludeFromRand);
    EXPECT_FALSE(mMgr.GetLevelInfoByName("s2l4")->mExcludeFromRand);
    // An unquoted tip ends at its comma, so "dropped" is lost; quotes keep the comma in the text.
    ASSERT_EQ(mMgr.GetNumTips(), 3);
    EXPECT_EQ(mMgr.GetTip(0), L"one");
    // The index wraps around the number of tips: 7 % 3 = 1 gives the second tip.
    EXPECT_EQ(mMgr.GetTip(7), L"two, kept");
    mMgr.Clear();
    // With no tips there is no count to wrap by, so the result must be an empty string.
    EXPECT_EQ(mMgr.GetTip(7), L"");
}

TEST_F(StageMgrTest, ErrorsCarryTheirFileAndLine)
{
    struct Case
    {
        std::wstring text;
        std::wstring error;
    };
    const std::wstring stage = L"Stage A\n{\n  Level: a1\n";
    const Case cases[] = {
        {stage + L"  Dialog: 2, \"x\"\n}\n", L"Invalid level num. (stages.cfg:3)"},
        {stage + L"  Dialog: 0, \"x\"\n}\n", L"Invalid level num. (stages.cfg:3)"},
        {stage + L"  StageDialog: 0, \"x\"\n}\n", L"Invalid text num. (stages.cfg:3)"},
        {stage + L"  Credit: 6, \"x\"\n}\n", L"Invalid text num. (stages.cfg:3)"},
        {stage + L"  Level: b, \"B\", many\n}\n", L"Expecting Integer (stages.cfg:4)"},
        {stage + L"  Colour: red\n}\n", L"Unexpected Key - Colour (stages.cfg:3)"},
        {L"Level x\n{\n}\n", L"Unexpected Group - Level (stages.cfg:1)"},
        {Stages(11) + L"ExcludeRandStages: 2, 12\n", L"Stage not found: 11 (stages.cfg:88)"},
        {Stages(1) + L"IncludeRandLevels: s1l1, s9l9\n", L"Level not found: s9l9 (stages.cfg:8)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.text), c.error) << std::string(c.text.begin(), c.text.end());
    // rfind with position 0 can match only at the very start, so this checks how the message
    // begins and leaves the rest of it open.
    EXPECT_EQ(VaskTest::ParserErrorOf([&] { mMgr.ReadConfig(mDir.Path("none.cfg")); })
                  .rfind(L"Unable to open file: ", 0),
              0u);
}

TEST_F(StageMgrTest, ErrorKeepsWhatWasReadBefore)
{
    // The unclosed quote stops the read, but nothing is rolled back: the three stages and the
    // first tip stay in the manager.
    EXPECT_NE(Read(Stages(3) + L"Tip: fine\nTip: \"unclosed\n"), L"");
    EXPECT_EQ(mMgr.GetNumStages(), 3);
    EXPECT_EQ(mMgr.GetNumTips(), 1);
}

TEST_F(StageMgrTest, LevelFilesAreCheckedWhenTheApplicationExists)
{
    // Without an application object nothing is checked.
    EXPECT_EQ(Read(L"Stage A\n{\n  Level: s01l1\n}\n"), L"");

    // From here on each level name must have a level file, so the same text first fails and then
    // passes once the file has been written.
    UseAppWithBundle();
    EXPECT_EQ(Read(L"Stage A\n{\n  Level: s01l1, \"One\"\n}\n"),
              L"Level file not found: s01l1 (stages.cfg:2)");
    WriteLevelFile("s01l1");
    EXPECT_EQ(Read(L"Stage A\n{\n  Level: s01l1, \"One\"\n}\n"), L"");
    // Load without a path reads the bundle's file.
    mMgr.Clear();
    // The catalogue was emptied just before, so the one level counted below must come from the
    // file that Load finds.
    mMgr.Load(nullptr);
    EXPECT_EQ(mMgr.GetNumLevels(), 1);
}

TEST_F(StageMgrTest, CountOfTheCurrentPack)
{
    // No catalogue has been read here, so both counts depend on the pack alone and not on the
    // levels loaded.
    SetGameLevelPack(1);
    EXPECT_EQ(mMgr.GetNumLevelsCurGame(), 60);
    SetGameLevelPack(0);
    EXPECT_EQ(mMgr.GetNumLevelsCurGame(), 55);
}

// ---------------------------------------------------------------------------------------------
// Random choice

class RandomLevelTest : public StageMgrTest
{
  protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test draws from a
        // half-read catalogue.
        ASSERT_EQ(Read(Stages(23)), L"");
        // The fixed seed makes the draws the same on each run; without it, the checks on which
        // levels turn up could vary.
        gCommonMTRand.SRand(4357);
    }

    // One choice; answers the (stage, level) or (-9, -9) when nothing was chosen.
    std::pair<int, int> Choose(int maxStage, int maxLevel, int maxStage2, int maxLevel2, int avoidStage = -1,
                               int avoidLevel = -1, bool skipExcluded = false, int minAge = 0,
                               bool curPackOnly = false)
    {
        // The position is both input and output: it goes in as the level to avoid and comes back
        // as the level chosen. If it comes back unchanged, nothing was chosen.
        int stage = avoidStage, level = avoidLevel;
        mMgr.GetRandomLevel(maxStage, maxLevel, maxStage2, maxLevel2, stage, level, skipExcluded, minAge,
                            true, curPackOnly);
        if (stage == avoidStage && level == avoidLevel)
            return {-9, -9};
        return {stage, level};
    }
};

TEST_F(RandomLevelTest, OnlyLevelsBeforeTheFurthestPositions)
{
    // The limits are exclusive. Stage 0 with limit 3 allows levels 0 to 2, and stage 11 with limit
    // 0 adds nothing from the second pack.
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(Choose(0, 3, 11, 0));
    EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}}));

    seen.clear();
    for (int i = 0; i < 300; ++i)
        seen.insert(Choose(0, 0, 12, 2));
    EXPECT_EQ(seen.size(), 7u); // stage 11 whole and levels 0 and 1 of stage 12
    // The limit of 2 in stage 12 lets level 1 in and keeps level 2 out.
    EXPECT_TRUE(seen.count({12, 1}));
    EXPECT_FALSE(seen.count({12, 2}));
}

TEST_F(RandomLevelTest, TheLevelToAvoidIsNeverChosen)
{
    for (int i = 0; i < 100; ++i)
        EXPECT_NE(Choose(0, 3, 11, 0, 0, 1), std::make_pair(0, 1));
    // The only candidate is the one to avoid: the reset and retry leave the position as it was.
    EXPECT_EQ(Choose(0, 1, 11, 0, 0, 0), std::make_pair(-9, -9));
}

TEST_F(RandomLevelTest, SingleCandidateAlwaysWins)
{
    for (unsigned seed : {1u, 2u, 99u, 4357u})
    {
        // Stage 11 with limit 1 leaves a single level, so the result must be the same whatever the
        // generator returns.
        gCommonMTRand.SRand(seed);
        EXPECT_EQ(Choose(0, 0, 11, 1), std::make_pair(11, 0));
    }
}

TEST_F(RandomLevelTest, MinAgeHoldsAChosenLevelBackForTenStamps)
{
    std::vector<std::pair<int, int>> picks;
    // Stages 0 and 1 give ten levels and stage 2 gives three. With more candidates than the ten
    // picks of a window, a free level is left for each draw.
    for (int i = 0; i < 60; ++i)
        picks.push_back(Choose(2, 3, 11, 0, -1, -1, false, 10)); // 13 candidates
    for (size_t i = 0; i + 10 <= picks.size(); ++i)
    {
        // A set drops repeats, so it holds ten entries only if all ten picks in a row differ. The
        // last window starts at pick 50.
        const std::set<std::pair<int, int>> window(picks.begin() + long(i), picks.begin() + long(i) + 10);
        EXPECT_EQ(window.size(), 10u) << "picks from " << i;
    }
    // Each of the 60 choices made with a minimum age advanced the counter by one.
    EXPECT_EQ(mMgr.mUseCounter, 60);

    // Without minAge nothing is stamped.
    mMgr.ResetLastUseTimes();
    Choose(2, 3, 11, 0);
    EXPECT_EQ(mMgr.mUseCounter, 0);
}

TEST_F(RandomLevelTest, FlaggedLevelsAndPacks)
{
    mMgr.GetStageInfo(0)->GetLevelInfo(0)->mExcludeFromRand = true;
    // Two levels lie before the limit and the first is flagged, so with skipExcluded only the
    // second can be drawn.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Choose(0, 2, 11, 0, -1, -1, true), std::make_pair(0, 1));
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 100; ++i)
        seen.insert(Choose(0, 2, 11, 0));
    // Without skipExcluded the flag has no effect and both levels turn up.
    EXPECT_EQ(seen.size(), 2u);

    // In the second pack with every second-pack level filtered out, the retry takes both packs.
    SetGameLevelPack(1);
    // Taking both packs on the retry does not lift the exclusion: the flagged level 0 is still
    // passed over.
    EXPECT_EQ(Choose(0, 2, 11, 0, -1, -1, true, 0, true), std::make_pair(0, 1));
    SetGameLevelPack(0);
    // The same retry the other way round: the first pack offers nothing, so its search falls back
    // to the one level of the second pack.
    EXPECT_EQ(Choose(0, 0, 11, 1, -1, -1, false, 0, true), std::make_pair(11, 0));
}

TEST_F(RandomLevelTest, WalksOnlyTheStagesThatExist)
{
    // Replaces the 23 stages from SetUp with two, so the limits below lie far past the end of the
    // catalogue.
    ASSERT_EQ(Read(Stages(2)), L"");
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 100; ++i)
        seen.insert(Choose(22, 5, 22, 5));
    // Two stages of five levels: each one turns up, and no position beyond them does.
    EXPECT_EQ(seen.size(), 10u);
}

} // namespace
