/*
 * Checks the small functions the game screens share: colours and characters looked up by stage,
 * character and range helpers, and player names taken from the string table. Input outside a table
 * gets a fixed answer, white or 0, and is not an error. The name lookup depends on whether an
 * application object exists, so its test asks once before creating one.
 */
#include "game/ui/GameHelpers.h"
#include "game/model/AngleConstraint.h"
#include "game/ui/CurrentBoard.h"
#include "game/ui/GameDrawing.h"

#include "framework/app/VaskAppBase.h"
#include "game/records/StageThemes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vask;

TEST(SkelvCommon, ThemeTables)
{
    // The tables hold colours as 0xRRGGBB without alpha, so the expected values are packed the
    // same way.
    auto rgb = [](int r, int g, int b) { return (r << 16) | (g << 8) | b; };
    EXPECT_EQ(GetColorForStage(2, 1, false), rgb(124, 44, 69));
    EXPECT_EQ(GetColorForStage(2, 1, true), rgb(243, 193, 62));
    EXPECT_EQ(GetColorForStage(2, 0, false), rgb(243, 193, 62));
    EXPECT_EQ(GetColorForStage(7, 1, false), rgb(254, 216, 17));
    EXPECT_EQ(GetColorForStage(11, 0, false), rgb(255, 255, 255));
    EXPECT_EQ(GetColorForStage(-1, 1, false), rgb(255, 255, 255));
    EXPECT_EQ(GetColorForCharacter(5), rgb(124, 44, 69));
    EXPECT_EQ(GetColorForCharacter(10), rgb(173, 62, 253));
    EXPECT_EQ(GetColorForCharacter(11), rgb(255, 255, 255));

    const struct
    {
        // The same stage can give different answers by pack: stage 11 gives 0 in pack 0 and 11 in
        // pack 1. An unknown pack or stage also gives 0.
        int stage, pack, master;
    } masters[] = {{10, 0, 11}, {11, 0, 0}, {11, 1, 11}, {2, 1, 5}, {7, 1, 8}, {3, 2, 0}, {-1, 0, 0}};
    for (const auto& m : masters)
        EXPECT_EQ(GetCharacterForStage(m.stage, m.pack), m.master) << m.stage << " " << m.pack;
    // In pack 1 the two lookups are inverses of each other for all 12 characters, so a change to
    // one table needs the matching change in the other.
    for (int master = 0; master < 12; ++master)
        EXPECT_EQ(GetCharacterForStage(GetStageForCharacter(master), 1), master) << "stage and master agree";
    EXPECT_EQ(GetStageForCharacter(12), 0) << "outside the table";
    EXPECT_EQ(GetStageForCharacter(-3), 0);
}

TEST(SkelvCommon, SmallHelpers)
{
    EXPECT_TRUE(Vask::isalnum(wchar_t(192)));
    EXPECT_TRUE(Vask::isalnum(wchar_t(255)));
    // 191 and 256 lie just outside the accepted range of 192 to 255.
    EXPECT_FALSE(Vask::isalnum(wchar_t(191)));
    EXPECT_FALSE(Vask::isalnum(wchar_t(256)));
    EXPECT_TRUE(Vask::isalnum(L'q'));
    EXPECT_FALSE(Vask::isalnum(L'_'));
    EXPECT_FALSE(Vask::isalnum(wchar_t(-5)));
    EXPECT_EQ(ClampRange(40, 10, 40), 40);
    EXPECT_EQ(ClampRange(9, 10, 40), 10);
    EXPECT_EQ(ClampRange(25, 10, 40), 25);
    for (int i = 0; i < 5000; ++i)
    {
        const float f = GetRandFloat();
        ASSERT_GE(f, -1.0f);
        // The range is not even around 0: -1 can be returned but 1 cannot.
        ASSERT_LE(f, 0.998f);
    }
    EXPECT_FLOAT_EQ(GetAngleConstraint(), 83.5f);
    EXPECT_EQ(GetBoard(), nullptr) << "no game yet";
}

TEST(SkelvCommon, PlayerNamesComeFromTheStringTable)
{
    EXPECT_EQ(GetLocalizedPlayerName(std::string("Player 1")), L"Player 1") << "without an application";
    // Creating the application is what makes its string table reachable, so the fallback check has
    // to come before it.
    auto app = std::make_unique<VaskAppBase>();
    // The two overloads read different ids for the same name: the std::string one takes 475, the
    // std::wstring one 480.
    app->mLoc.SetString(475, L"Spieler 1 (narrow)", true);
    app->mLoc.SetString(480, L"Spieler 1", true);
    app->mLoc.SetString(476, L"Rechner", true);
    EXPECT_EQ(GetLocalizedPlayerName(std::string("Player 1")), L"Spieler 1 (narrow)");
    EXPECT_EQ(GetLocalizedPlayerName(std::wstring(L"Player 1")), L"Spieler 1");
    EXPECT_EQ(GetLocalizedPlayerName(std::wstring(L"Computer")), L"Rechner");
    EXPECT_EQ(GetLocalizedPlayerName(std::string("Computer")), L"Computer") << "id 471 has no text: fallback";
    // The comparison is case-sensitive, so this counts as a name the player typed and comes back
    // unchanged.
    EXPECT_EQ(GetLocalizedPlayerName(std::string("player 1")), L"player 1");
    EXPECT_EQ(GetLocalizedPlayerName(std::string("")), L"");
    // A typed name is stored as UTF-8 and shows as its characters.
    EXPECT_EQ(GetLocalizedPlayerName(std::string("Jos\xC3\xA9")), L"Jos\u00E9");
}
