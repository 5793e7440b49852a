/*
 * Loads the stage and trophy catalogues the bundle build wrote and holds them to fixed counts,
 * texts and cross-references. The fixture points the platform at the bundle, then one
 * LoadCatalogues call fills both managers before a test body runs. The trophy checks look their
 * levels up in the stage manager, so the two catalogues are tested against each other. The last
 * test gives the same loader a good stage file and a malformed trophy file and checks the returned
 * error.
 */
#include "game/records/CatalogueTestSupport.h"
#include "game/records/LoadCatalogues.h"
#include "game/records/MasterNames.h"
#include "game/records/StageMgr.h"
#include "game/records/TrophyMgr.h"

#include "TarnLib/ConfigParser.h"
#include "framework/core/VaskString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

using namespace Vask;

namespace
{

// The trailing slash is needed: the broken-catalogue test appends "levels/stages.cfg" directly.
const std::string kBundle = std::string(VASK_BINARY_DIR) + "/bundle/";

// The catalogues as the bundle build writes them.
class BundleCataloguesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Must precede the load, since LoadCatalogues is given no path of its own.
        PlatformEnvironment::SetBundleDir(kBundle);
        ASSERT_EQ(LoadCatalogues(mStages, mTrophies), L"");
    }
    // The directory is static state that outlives the fixture, so later tests would inherit it.
    void TearDown() override { PlatformEnvironment::SetBundleDir(""); }

    StageMgr mStages{nullptr};
    TrophyMgr mTrophies{nullptr};
};

TEST_F(BundleCataloguesTest, StagesOfBothPacks)
{
    // Asserted, because the loops below index by these literals: 23 stages of 5 levels make 115.
    ASSERT_EQ(mStages.GetNumStages(), 23);
    ASSERT_EQ(mStages.GetNumLevels(), 115);
    int perPack[2] = {0, 0};
    for (int s = 0; s < 23; ++s)
    {
        const StageInfo* stage = mStages.GetStageInfo(s);
        ASSERT_EQ(stage->GetNumLevels(), 5) << s;
        // Stages 0 to 10 are the first pack (11 * 5 = 55 levels), 11 to 22 the second (12 * 5 =
        // 60).
        perPack[s < 11 ? 0 : 1] += stage->GetNumLevels();
        // List 0 is the story page's one-line heading, list 1 the story typed under it.
        ASSERT_FALSE(stage->mTextLists[0].empty()) << "heading of stage " << s;
        ASSERT_FALSE(stage->mTextLists[1].empty()) << "story of stage " << s;
        const std::wstring& heading = stage->mTextLists[0].front().mText;
        EXPECT_LE(heading.size(), 24u) << "heading of stage " << s;
        EXPECT_GT(stage->mTextLists[1].front().mText.size(), heading.size()) << "story of stage " << s;
        for (int l = 0; l < 5; ++l)
        {
            const LevelInfo* level = stage->GetLevelInfo(l);
            // Compares addresses: if two levels shared a name, the lookup could match only one of
            // them.
            EXPECT_EQ(mStages.GetLevelInfoByName(level->mName), level);
            EXPECT_NE(level->mDisplayName, StringToWString(level->mName));
            EXPECT_GT(level->mAceScore, 0);
        }
    }
    EXPECT_EQ(perPack[0], 55);
    EXPECT_EQ(perPack[1], 60);
    EXPECT_GE(mStages.GetNumTips(), 10);
    // Each pack's last stage rolls the credits.
    EXPECT_FALSE(mStages.GetStageInfo(10)->mTextLists[2].empty());
    EXPECT_FALSE(mStages.GetStageInfo(22)->mTextLists[2].empty());
}

TEST_F(BundleCataloguesTest, ChallengesOfBothPacks)
{
    ASSERT_EQ(mTrophies.GetNumPages(), 20);
    ASSERT_EQ(mTrophies.GetNumTrophies(), 100);
    std::set<std::wstring> names;
    for (int p = 0; p < 20; ++p)
    {
        const TrophyPage* page = mTrophies.GetTrophyPage(p);
        ASSERT_EQ(page->mTrophies.size(), 5u) << p;
        for (const auto& trophy : page->mTrophies)
        {
            // Pages 0 to 7 belong to pack 0 and pages 8 to 19 to pack 1.
            EXPECT_EQ(trophy->mLevelPack, p >= 8 ? 1 : 0) << trophy->mId;
            EXPECT_FALSE(trophy->mDesc.empty()) << trophy->mId;
            EXPECT_FALSE(trophy->mLevels.empty()) << trophy->mId;
            names.insert(trophy->mName);
            // Every named level is in the stage catalogue, in the challenge's own pack.
            for (const std::string& entry : trophy->mLevels)
            {
                // These entries are not level names, so they have nothing to look up.
                if (StrPrefixNoCase(entry.c_str(), "rand", 4) || Vask::strcasecmp(entry.c_str(), "pick") == 0)
                    continue;
                const LevelInfo* level = mStages.GetLevelInfoByName(entry);
                ASSERT_NE(level, nullptr) << entry;
                EXPECT_EQ(level->mStageNum >= 11, p >= 8) << entry;
            }
            // Besides a master's index only -2 is accepted; -1 fails.
            for (int id : trophy->mCharacters)
                EXPECT_TRUE(id == -2 || (id >= 0 && id < NUM_MASTERS)) << trophy->mId;
        }
    }
    // The set drops duplicates, so 100 means that no two trophies share a name.
    EXPECT_EQ(names.size(), 100u);
}

// A damaged catalogue in the bundle: start-up gets the error text with its trail.
class BrokenCatalogueTest : public VaskTest::CatalogueFixture
{
};

TEST_F(BrokenCatalogueTest, StartUpReturnsTheErrorInsteadOfThrowing)
{
    std::filesystem::create_directories(mDir.Path("levels"));
    std::filesystem::copy_file(kBundle + "levels/stages.cfg", mDir.Path("levels/stages.cfg"));
    // The bad value stands on the sixth line of this text, which is the 6 in the expected message.
    WriteCfg("levels/trophy.cfg", L"Page A\n{\n  Trophy B\n  {\n    Id: 3\n    Lives: lots\n  }\n}\n");
    PlatformEnvironment::SetBundleDir(mDir.Path("."));
    StageMgr stages(nullptr);
    TrophyMgr trophies(nullptr);
    EXPECT_EQ(LoadCatalogues(stages, trophies), L"Expecting Integer (trophy.cfg:6)");
    EXPECT_EQ(stages.GetNumLevels(), 115);
    EXPECT_EQ(trophies.GetNumPages(), 1);
}

} // namespace
