/*
 * Writes trophy catalogues to a trophy.cfg, reads them into a TrophyMgr and checks the pages,
 * challenge records and error messages. Read parses a whole text, while ReadOne wraps a few keys
 * in a page with a single challenge and returns that record, which keeps the key tests short. Keys
 * are covered first, then pages with their inherited texts and level packs, and then the errors.
 * The last test has an application object, which makes the parser look for level files.
 */
#include "game/records/TrophyMgr.h"

#include "CatalogueTestSupport.h"
#include "game/records/GameLevelPack.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vask;

namespace
{

class TrophyMgrTest : public VaskTest::CatalogueFixture
{
  protected:
    void TearDown() override
    {
        SetGameLevelPack(0);
        CatalogueFixture::TearDown();
    }

    // Returns the error text, empty on success. Each read starts from an empty catalogue: ReadOne
    // uses id 1 again and again without a duplicate error.
    std::wstring Read(const std::wstring& text)
    {
        const std::string path = WriteCfg("levels/trophy.cfg", text);
        return VaskTest::ParserErrorOf([&] { mMgr.ReadConfig(path); });
    }

    // One challenge with id 1 and the given keys; the record, or null after an error.
    const TrophyInfo* ReadOne(const std::wstring& keys)
    {
        mError = Read(L"Page P\n{\n  Trophy T\n  {\n    Id: 1\n" + keys + L"  }\n}\n");
        // The record belongs to mMgr, so fetch it again after each read and do not keep the
        // pointer from an earlier one.
        return mError.empty() ? mMgr.GetTrophyInfoById(1) : nullptr;
    }

    TrophyMgr mMgr{nullptr};
    std::wstring mError;
};

TEST_F(TrophyMgrTest, DefaultsOfANewChallenge)
{
    const TrophyInfo* t = ReadOne(L"");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->mName, L"T");
    EXPECT_TRUE(t->mScoreReset);
    EXPECT_EQ(t->mUniqueStyleShotsReq, -1);
    EXPECT_FLOAT_EQ(t->mGravityMod, 1.0f);
    // Without a Characters key the id is 0, but without an Opponents key there is no record to
    // return at all.
    EXPECT_EQ(t->GetCharacterId(0), 0);
    EXPECT_EQ(t->GetOpponentInfo(0), nullptr);
}

TEST_F(TrophyMgrTest, PowerupCounts)
{
    struct Case
    {
        const wchar_t* value;
        int multiball;
        int guide;
        int hats;
        int triples;
    };
    // The results fit a hexadecimal number with one added for real powerups: 10 is 16 and gives
    // 17, a is 10 and gives 11. An unreadable or absent number counts as 1 and gives 2. Repeats
    // add up, so Guide and Guide=2 make 2 + 3 = 5. Hats and triple scores take the number as it
    // is.
    const Case cases[] = {
        {L"Multiball=10", 17, 0, 0, 0},
        {L"Multiball=x", 2, 0, 0, 0},
        {L"multiball", 2, 0, 0, 0},
        {L"MagicHat=2", 0, 0, 2, 0},
        {L"Guide, Guide=2", 0, 5, 0, 0},
        {L"TripleScore=3, Multiball", 2, 0, 0, 3},
        {L"MagicHat, Multiball=a", 11, 0, 1, 0},
    };
    for (const Case& c : cases)
    {
        const TrophyInfo* t = ReadOne(std::wstring(L"    Powerups: ") + c.value + L"\n");
        ASSERT_NE(t, nullptr) << mError;
        EXPECT_EQ(t->mPowerups[POWERUP_MULTIBALL], c.multiball) << c.value;
        EXPECT_EQ(t->mPowerups[POWERUP_GUIDE], c.guide) << c.value;
        EXPECT_EQ(t->mMagicHats, c.hats) << c.value;
        EXPECT_EQ(t->mTripleScores, c.triples) << c.value;
    }
}

TEST_F(TrophyMgrTest, ListKeys)
{
    const TrophyInfo* t = ReadOne(L"    StyleShots: HatTrick, hattrick\n"
                                  L"    StyleShots: HatTrick, ShockItToMe\n"
                                  L"    Levels: one, two\n"
                                  L"    Levels: Random, RAND2, pick\n"
                                  L"    Characters: none, Rand, davor\n"
                                  L"    Opponents: Sable, Oskel\n"
                                  L"    OpponentDifficulty: 3, 0x10\n");
    ASSERT_NE(t, nullptr) << mError;
    // Style shots add up within a line and across lines, without regard to case: two from the
    // first line and one from the second.
    EXPECT_EQ(t->mStyleShots[STYLESHOT_HATTRICK], 3);
    EXPECT_EQ(t->mStyleShots[STYLESHOT_SHOCKITTOME], 1);
    // Levels behaves differently: the second line replaces the first, and the entries keep their
    // spelling.
    EXPECT_EQ(t->mLevels, (std::vector<std::string>{"Random", "RAND2", "pick"}));
    EXPECT_EQ(t->mCharacters, (std::vector<int>{-2, 11, 1}));
    // An index past the end gives the last entry, not a wrapped one: 4 % 3 would have given 11. A
    // negative index gives 0, not the first entry.
    EXPECT_EQ(t->GetCharacterId(4), 1);
    EXPECT_EQ(t->GetCharacterId(-1), 0);
    ASSERT_EQ(t->mOpponents.size(), 2u);
    EXPECT_EQ(t->GetOpponentInfo(0)->mCharacterId, 11);
    EXPECT_EQ(t->GetOpponentInfo(9)->mCharacterId, 0);
    // The last opponent's difficulty was written as 0x10, so hexadecimal values are accepted here.
    EXPECT_EQ(t->GetOpponentInfo(9)->mDifficulty, 16);
}

TEST_F(TrophyMgrTest, ScoreKeysAndNumbers)
{
    const TrophyInfo* t =
        ReadOne(L"    ScoreReq: 500000\n    ScoreReset: true\n    GravityMod: soft\n"
                L"    ProjSpeedMod: 1.25\n    ThumbnailOverride: thumb_a\n    Desc: Two, three\n");
    ASSERT_NE(t, nullptr) << mError;
    EXPECT_TRUE(t->mScoreReset);
    // "soft" is not a number; the key raises no error and leaves the default of 1.
    EXPECT_FLOAT_EQ(t->mGravityMod, 1.0f);
    EXPECT_FLOAT_EQ(t->mProjSpeedMod, 1.25f);
    EXPECT_EQ(t->mThumbnailOverride, "thumb_a");
    // Unquoted text ends at the comma.
    EXPECT_EQ(t->mDesc, L"Two");
    // ScoreCeil turns the reset flag off even though the line before it asks for true.
    t = ReadOne(L"    ScoreReset: true\n    ScoreCeil: 5000\n");
    ASSERT_NE(t, nullptr) << mError;
    EXPECT_FALSE(t->mScoreReset);
    EXPECT_EQ(t->mScoreCeil, 5000);
}

TEST_F(TrophyMgrTest, PagesAndPacks)
{
    std::wstring text;
    // Ids must be unique across the whole catalogue, so the counter runs on from page to page:
    // page p gets 2p + 1 and 2p + 2, and the extra challenge on the last page gets 21.
    int id = 1;
    for (int p = 0; p < 10; ++p)
    {
        text += L"Page P" + std::to_wstring(p) + L"\n{\n";
        text += L"  Trophy A\n  {\n    Id: " + std::to_wstring(id++) + L"\n    SmallDesc: own\n  }\n";
        text += L"  SmallDesc: page small\n  Desc: page desc\n";
        text += L"  Trophy B\n  {\n    Id: " + std::to_wstring(id++) + L"\n  }\n";
        if (p == 9)
            text +=
                L"  Trophy C\n  {\n    Id: " + std::to_wstring(id++) + L"\n    LevelPackDusklen: 0\n  }\n";
        text += L"}\n";
    }
    ASSERT_EQ(Read(text), L"");
    EXPECT_EQ(mMgr.GetNumPages(), 10);
    EXPECT_EQ(mMgr.GetNumTrophies(), 21);
    const TrophyPage* page = mMgr.GetTrophyPage(0);
    EXPECT_EQ(page->mName, L"P0");
    EXPECT_EQ(page->mDesc, L"page desc");
    // A challenge's own text wins over the page's; the page text fills in only where the challenge
    // has none.
    EXPECT_EQ(page->mTrophies[0]->mSmallDesc, L"own");
    EXPECT_EQ(page->mTrophies[1]->mSmallDesc, L"page small");
    // The page index decides the pack: pages up to index 7 belong to pack 0 and the next ones to
    // pack 1. The key in challenge 21 overrides this for a single record.
    EXPECT_EQ(mMgr.GetTrophyPage(7)->mTrophies[0]->mLevelPack, 0);
    EXPECT_EQ(mMgr.GetTrophyPage(8)->mTrophies[0]->mLevelPack, 1);
    EXPECT_EQ(mMgr.GetTrophyInfoById(21)->mLevelPack, 0);
    EXPECT_EQ(mMgr.GetTrophyInfoById(99), nullptr);
    EXPECT_EQ(mMgr.GetTrophyPage(-1), nullptr);
    EXPECT_EQ(mMgr.GetTrophyPage(10), nullptr);

    // These totals go by the pack and not by what was read: ten pages are loaded, yet 12 are
    // reported here.
    SetGameLevelPack(1);
    EXPECT_EQ(mMgr.GetNumPagesCurGame(), 12);
    EXPECT_EQ(mMgr.GetNumTrophiesCurGame(), 60);
    SetGameLevelPack(0);
    EXPECT_EQ(mMgr.GetNumPagesCurGame(), 8);
    EXPECT_EQ(mMgr.GetNumTrophiesCurGame(), 40);
}

TEST_F(TrophyMgrTest, ErrorsCarryTheirFileAndLine)
{
    struct Case
    {
        std::wstring text;
        std::wstring error;
    };
    const std::wstring open = L"Page P\n{\n  Trophy T\n  {\n";
    // As a rule a rejected key or entry carries the number of the line before it, while a value
    // that fails to read as an integer or boolean carries its own line. OpponentDifficulty is
    // tried with no opponents and with one value for two.
    const Case cases[] = {
        {open + L"  }\n}\n", L"Must specifty trophy id. (trophy.cfg:4)"},
        {open + L"    Id: 7\n  }\n  Trophy U\n  {\n    Id: 7\n  }\n}\n",
         L"Id already exists: 7 (trophy.cfg:9)"},
        {L"Oops: 1\n", L"Unexpected stuff (trophy.cfg:0)"},
        {open + L"    Id: 1\n    Powerups: Guide, Foo=2\n  }\n}\n", L"Powerup not found: Foo (trophy.cfg:5)"},
        {open + L"    Id: 1\n    StyleShots: LongShot, Lob\n  }\n}\n",
         L"Style Shot not found: Lob (trophy.cfg:5)"},
        {open + L"    Id: 1\n    Characters: Oskel, Nobody\n  }\n}\n",
         L"Character not found: Nobody (trophy.cfg:5)"},
        {open + L"    Id: 1\n    OpponentDifficulty: 1\n  }\n}\n",
         L"OpponentDifficulty must have same number of entries as the number of opponents.  And be specified "
         L"second. "
         L"(trophy.cfg:5)"},
        {open + L"    Id: 1\n    Opponents: Tovo, Wenna\n    OpponentDifficulty: 1\n  }\n}\n",
         L"OpponentDifficulty must have same number of entries as the number of opponents.  And be specified "
         L"second. "
         L"(trophy.cfg:6)"},
        {open + L"    Id: 1\n    NoGreens: maybe\n  }\n}\n", L"Expecting Boolean (trophy.cfg:6)"},
        {open + L"    Id: one\n  }\n}\n", L"Expecting Integer (trophy.cfg:5)"},
        {open + L"    Id: 1\n    Colour: red\n  }\n}\n", L"Unexpected Key - Colour (trophy.cfg:5)"},
        {L"Page P\n{\n  Color: red\n}\n", L"Unexpected Key - Color (trophy.cfg:2)"},
        {L"Stage S\n{\n}\n", L"Unexpected Group - Stage (trophy.cfg:1)"},
        {L"Page P\n{\n  Page Q\n  {\n  }\n}\n", L"Unexpected Group - Page (trophy.cfg:3)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.text), c.error) << std::string(c.text.begin(), c.text.end());
    // The second record of a repeated id was appended to its page before the error.
    Read(cases[1].text);
    // The loop ended with another text in the manager, which is why the duplicate case was read
    // once more. Both records are on the page although the read failed.
    EXPECT_EQ(mMgr.GetTrophyPage(0)->mTrophies.size(), 2u);
}

TEST_F(TrophyMgrTest, LevelEntriesNeedTheirFileExceptRandomAndPick)
{
    UseAppWithBundle();
    WriteLevelFile("s01l1");
    // Only s01l1 has a file. The other three are reserved words, taken in either case, and must
    // not be looked up.
    EXPECT_NE(ReadOne(L"    Levels: s01l1, rand, Rand2, PICK\n"), nullptr) << mError;
    EXPECT_EQ(ReadOne(L"    Levels: s01l1, s01l2\n"), nullptr);
    EXPECT_EQ(mError, L"Level file not found: s01l2 (trophy.cfg:5)");
}

} // namespace
