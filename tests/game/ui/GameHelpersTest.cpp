#include "game/ui/GameHelpers.h"
#include "game/model/AngleConstraint.h"
#include "game/ui/CurrentBoard.h"
#include "game/ui/GameDrawing.h"

#include "framework/app/VaskAppBase.h"
#include "game/records/StageThemes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vask;

namespace
{

std::vector<int> Rect(const TRect<int>& r)
{
    return {r.mX, r.mY, r.mWidth, r.mHeight};
}

} // namespace

TEST(SkelvCommon, ImageBoxCellsInDrawingOrder)
{
    const TRect<int> dest(5, 7, 100, 50);
    const auto cells = MyImageBoxCells(30, 30, dest);
    const struct
    {
        std::vector<int> src, dest;
        bool stretched;
    } expected[] = {
        {{0, 0, 10, 10}, {5, 7, 10, 10}, false},    {{20, 0, 10, 10}, {95, 7, 10, 10}, false},
        {{0, 20, 10, 10}, {5, 47, 10, 10}, false},  {{20, 20, 10, 10}, {95, 47, 10, 10}, false},
        {{0, 10, 10, 10}, {5, 17, 10, 30}, true},   {{20, 10, 10, 10}, {95, 17, 10, 30}, true},
        {{10, 0, 10, 10}, {15, 7, 80, 10}, true},   {{10, 20, 10, 10}, {15, 47, 80, 10}, true},
        {{10, 10, 10, 10}, {15, 17, 80, 30}, true},
    };
    for (size_t i = 0; i < cells.size(); ++i)
    {
        EXPECT_EQ(Rect(cells[i].mSrc), expected[i].src) << i;
        EXPECT_EQ(Rect(cells[i].mDest), expected[i].dest) << i;
        EXPECT_EQ(cells[i].mStretched, expected[i].stretched) << i;
    }
    // A 31-wide image: corner cells of 10, a middle column of 11.
    const auto wide = MyImageBoxCells(31, 30, dest);
    EXPECT_EQ(Rect(wide[1].mSrc), (std::vector<int>{21, 0, 10, 10}));
    EXPECT_EQ(Rect(wide[6].mSrc), (std::vector<int>{10, 0, 11, 10}));
}

TEST(SkelvCommon, ThemeTables)
{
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
        int stage, pack, master;
    } masters[] = {{10, 0, 11}, {11, 0, 0}, {11, 1, 11}, {2, 1, 5}, {7, 1, 8}, {3, 2, 0}, {-1, 0, 0}};
    for (const auto& m : masters)
        EXPECT_EQ(GetCharacterForStage(m.stage, m.pack), m.master) << m.stage << " " << m.pack;
    for (int master = 0; master < 12; ++master)
        EXPECT_EQ(GetCharacterForStage(GetStageForCharacter(master), 1), master) << "stage and master agree";
    EXPECT_EQ(GetStageForCharacter(12), 0) << "outside the table";
    EXPECT_EQ(GetStageForCharacter(-3), 0);
}

TEST(SkelvCommon, SmallHelpers)
{
    EXPECT_TRUE(Vask::isalnum(wchar_t(192)));
    EXPECT_TRUE(Vask::isalnum(wchar_t(255)));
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
        ASSERT_LE(f, 0.998f);
    }
    EXPECT_FLOAT_EQ(GetAngleConstraint(), 83.5f);
    EXPECT_EQ(GetBoard(), nullptr) << "no game yet";
}

TEST(SkelvCommon, PlayerNamesComeFromTheStringTable)
{
    EXPECT_EQ(GetLocalizedPlayerName(std::string("Player 1")), L"Player 1") << "without an application";
    auto app = std::make_unique<VaskAppBase>();
    app->mLoc.SetString(475, L"Spieler 1 (narrow)", true);
    app->mLoc.SetString(480, L"Spieler 1", true);
    app->mLoc.SetString(476, L"Rechner", true);
    EXPECT_EQ(GetLocalizedPlayerName(std::string("Player 1")), L"Spieler 1 (narrow)");
    EXPECT_EQ(GetLocalizedPlayerName(std::wstring(L"Player 1")), L"Spieler 1");
    EXPECT_EQ(GetLocalizedPlayerName(std::wstring(L"Computer")), L"Rechner");
    EXPECT_EQ(GetLocalizedPlayerName(std::string("Computer")), L"Computer") << "id 471 has no text: fallback";
    EXPECT_EQ(GetLocalizedPlayerName(std::string("player 1")), L"player 1");
    EXPECT_EQ(GetLocalizedPlayerName(std::string("")), L"");
    // A typed name is stored as UTF-8 and shows as its characters.
    EXPECT_EQ(GetLocalizedPlayerName(std::string("Jos\xC3\xA9")), L"Jos\u00E9");
}
