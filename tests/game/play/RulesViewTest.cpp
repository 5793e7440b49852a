// The rules' own labels drawn headless by the real renderer with the bundle's fonts: the replay
// label and the power name in the field's top corners and the flipper hint. Each case writes
// build/rules_<case>.png for a person to look at. The lightning hint values run on the rules
// harness's board.

#include "game/play/RulesView.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "game/BundleDrawTest.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Hole.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/RirInfo.h"
#include "game/play/Board.h"
#include "game/rules/LightningOrb.h"
#include "game/rules/LogicMgr.h"
#include "tests/game/LogicMgrFixture.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace Vask;

namespace
{

using VaskTest::BundleDrawTest;
using Pixels = BundleDrawTest::Pixels;
constexpr int kWidth = BundleDrawTest::kWidth;
constexpr int kHeight = BundleDrawTest::kHeight;

// Red and green must both pass 180 while blue stays under 90, so white text fails on blue, the
// black ground fails on red, and the dim edge pixels of smoothed glyphs are not counted.
bool IsYellow(const std::array<int, 3>& p)
{
    return p[0] > 180 && p[1] > 180 && p[2] < 90;
}

// The yellow pixels of a rectangle: how many and their bounds.
struct Box
{
    int count = 0;
    // The bounds start inverted, so the first yellow pixel replaces all four through min and max.
    // A bound means something only when count is above 0; otherwise right and bottom stay at -1.
    int left = kWidth, right = -1, top = kHeight, bottom = -1;
};

// Columns x1 and rows y1 are excluded, so two halves that meet at kWidth / 2 share no pixel.
// Nothing is clipped here: the caller keeps the rectangle inside the picture.
Box Yellow(const Pixels& px, int x0, int y0, int x1, int y1)
{
    Box box;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (IsYellow(px.At(x, y)))
            {
                ++box.count;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// Builds a real board for each test, sets the rules' fields directly and measures the yellow
// pixels that RulesView leaves on a black picture.
class RulesDraw : public BundleDrawTest
{
  protected:
    void SetUp() override
    {
        // The layout constants outlive a test, so they are reset before the display size is chosen
        // here and again in TearDown.
        ResetLayoutConstantsForTesting();
        SelectDisplayClass(kHeight, kWidth);
        OpenBundle({"LoadingThread"});
        // A skip or fatal failure inside OpenBundle only leaves that function, so SetUp has to
        // look for it and stop before it builds a board.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NE(FONT_OVERLOAD10OUTLINE, nullptr);
        ASSERT_NE(FONT_OVERLOAD12OUTLINE, nullptr);
        // The board is given a plain pointer to the application, so the application is made first
        // and TearDown destroys it last.
        mApp = std::make_unique<SkelvanderApp>();
        mBoard = std::make_unique<Board>(mApp.get());
    }
    void TearDown() override
    {
        mBoard.reset();
        mApp.reset();
        ResetLayoutConstantsForTesting();
    }
    LogicMgr& Rules() { return *Vask::BoardTestAccess::Of(mBoard)->mLogicMgr; }

    // The rules' back and front labels on black.
    Pixels DrawRules(const std::string& name)
    {
        // Each call paints the whole picture black first, so a test that draws twice compares two
        // pictures with nothing carried over.
        Graphics g;
        g.SetColor(Color::Black);
        g.FillRect(0, 0, kWidth, kHeight);
        RulesView::DrawBack(&g, Rules(), Vask::BoardTestAccess::Of(mBoard)->mFieldRect,
                            mBoard->Display().boardHeight);
        RulesView::Draw(&g, Rules(), Vask::BoardTestAccess::Of(mBoard)->mFieldRect,
                        mBoard->Display().boardHeight);
        return SaveAndRead("rules_" + name + ".png");
    }
    // The field's top band, left and right halves.
    Box TopLeft(const Pixels& px) { return Yellow(px, 0, 0, kWidth / 2, kHeight / 2); }
    Box TopRight(const Pixels& px) { return Yellow(px, kWidth / 2, 0, kWidth, kHeight / 2); }
    // Converts field units to pixels on a scale where 600 units fill the board's height.
    // Multiplying first keeps the precision: at a height of 320, 424 units give 135680 / 600 =
    // 226.
    int ScreenX(int units) { return units * mBoard->Display().boardHeight / 600; }

    std::unique_ptr<SkelvanderApp> mApp;
    std::unique_ptr<Board> mBoard;
};

TEST_F(RulesDraw, ReplayLabelStandsOnceAtTheTopLeft)
{
    Vask::LogicMgrTestAccess::Of(Rules()).mReplay = true;
    const Pixels px = DrawRules("replay");
    const Box left = TopLeft(px), right = TopRight(px);
    // This stops the test when there is too little text, since the bounds checked below would then
    // say nothing about a label.
    ASSERT_GT(left.count, 20);
    EXPECT_EQ(right.count, 0) << "one badge says it: none in the right corner";
    const TRect<int>& field = Vask::BoardTestAccess::Of(mBoard)->mFieldRect;
    // The label begins 24 field units in from the field's left edge. The 3 pixels of tolerance
    // below cover the glyph's own side space and rounding.
    const int leftEdge = ScreenX(field.mX + 24);
    const int width = FONT_OVERLOAD10OUTLINE->StringWidth(L"Replay");
    EXPECT_NEAR(left.left, leftEdge, 3);
    EXPECT_LE(left.right, leftEdge + width);
}

TEST_F(RulesDraw, PowerNameTakesTheLineBelowTheReplayLabel)
{
    Vask::LogicMgrTestAccess::Of(Rules()).mReplay = true;
    // The replay label alone is the baseline: with the power name added, the top must not move and
    // the bottom must drop by at least half a line.
    const Box replayOnly = TopLeft(DrawRules("replay_only"));
    Vask::LogicMgrTestAccess::Of(Rules()).mCornerText = L"Fireball";
    const Pixels px = DrawRules("replay_power");
    const Box left = TopLeft(px), right = TopRight(px);
    const int lineHeight = FONT_OVERLOAD10OUTLINE->GetHeight();
    EXPECT_EQ(left.top, replayOnly.top);
    EXPECT_GE(left.bottom, replayOnly.bottom + lineHeight / 2) << "a second line";
    // The right-hand lines start where the wider of the two starts.
    const int wider = std::max(FONT_OVERLOAD10OUTLINE->StringWidth(L"Replay"),
                               FONT_OVERLOAD10OUTLINE->StringWidth(L"Fireball"));
    const TRect<int>& field = Vask::BoardTestAccess::Of(mBoard)->mFieldRect;
    // Both right-hand lines are left-aligned. The wider one ends 24 units before the field's right
    // edge, so the common start is that edge minus the wider width.
    EXPECT_NEAR(right.left, ScreenX(field.mX + field.mWidth - 24) - wider, 3);

    // Without the replay the power name alone takes the first line.
    Vask::LogicMgrTestAccess::Of(Rules()).mReplay = false;
    // The corner text is still "Fireball" from above, so only the replay line goes away.
    const Box powerOnly = TopLeft(DrawRules("power"));
    // Without this check an empty picture, whose bottom is -1, would pass the comparison below.
    EXPECT_GT(powerOnly.count, 20);
    EXPECT_LT(powerOnly.bottom, left.bottom);
}

TEST_F(RulesDraw, NoLabelsWithoutReplayOrPower)
{
    const Pixels px = DrawRules("nothing");
    EXPECT_EQ(Yellow(px, 0, 0, kWidth, kHeight).count, 0);
}

TEST_F(RulesDraw, TapToFlipOnlyDuringALiveShot)
{
    struct Case
    {
        const char* name;
        LogicState state;
        bool replay;
        bool shown;
    } const cases[] = {{"flip_shot", LOGIC_SHOT, false, true},
                       {"flip_preshot", LOGIC_PRESHOT, false, false},
                       {"flip_replay", LOGIC_SHOT, true, false}};
    // One board serves all three cases, so each round sets the state, the replay flag and the
    // corner text anew. The hint flag is true throughout, which leaves state and replay to decide.
    for (const Case& c : cases)
    {
        Vask::LogicMgrTestAccess::Of(Rules()).mShowTapToFlip = true;
        Rules().SetState(c.state);
        Vask::LogicMgrTestAccess::Of(Rules()).mReplay = c.replay;
        Vask::LogicMgrTestAccess::Of(Rules()).mCornerText.clear();
        const Pixels px = DrawRules(c.name);
        // The replay board's label is in the top band; the hint stands near the bottom.
        const int y0 = std::max(0, LOGICMGR_TAP_TO_FLIP_Y - 40);
        const int y1 = std::min(kHeight, LOGICMGR_TAP_TO_FLIP_Y + 40);
        const Box left = Yellow(px, 0, y0, kWidth / 2, y1);
        const Box right = Yellow(px, kWidth / 2, y0, kWidth, y1);
        // The hint has a part in each half of the field, and both must appear or vanish together.
        // The limit of 20 pixels matches the label tests.
        EXPECT_EQ(left.count > 20, c.shown) << c.name;
        EXPECT_EQ(right.count > 20, c.shown) << c.name;
        if (c.shown)
        {
            const TRect<int>& field = Vask::BoardTestAccess::Of(mBoard)->mFieldRect;
            // The padding is already in pixels, so it is added after ScreenX and not scaled. On
            // the right the text must end two paddings before the field's edge.
            EXPECT_NEAR(left.left, ScreenX(field.mX) + LOGICMGR_TAP_TO_FLIP_PAD_X, 3) << c.name;
            EXPECT_LE(right.right, ScreenX(field.mX + field.mWidth) - 2 * LOGICMGR_TAP_TO_FLIP_PAD_X)
                << c.name;
        }
    }
}

// --- The lightning hint values ---

class HintFixture : public Vask::Testing::RulesFixture
{
  protected:
    float Glow(PhysObj* peg) { return peg->mRirInfo->mGlowTarget; }
};

TEST_F(HintFixture, PegsGlowOnlyForAnElectrifiedAim)
{
    Start("");
    ASSERT_NE(Bucket(), nullptr);
    Vask::LogicMgrTestAccess::Of(Rules()).mPegs.clear();
    // The orb stands at (400, 500), straight below two of the pegs. The peg at (400, 300) lies
    // between it and the aimed peg at (400, 100), while the third is 300 units to the side.
    Vask::LogicMgrTestAccess::Of(Rules()).mLightningOrb->mX = 400;
    Vask::LogicMgrTestAccess::Of(Rules()).mLightningOrb->mY = 500;
    PhysObj* aimed = AddPeg(RirType_Blue, 400, 100);
    PhysObj* below = AddPeg(RirType_Blue, 400, 300);
    PhysObj* aside = AddPeg(RirType_Blue, 100, 300);
    // Starting from 1 makes a later 0 prove that the draw call wrote the value.
    for (PhysObj* peg : {aimed, below, aside})
        peg->mRirInfo->mGlowTarget = 1.0f;

    // No electrified ball: the aim names no peg, and every hint is off.
    Vask::LogicMgrTestAccess::Of(Rules()).mAimRir = nullptr;
    // A null Graphics is enough here, because the test reads only the glow targets that the call
    // leaves in the pegs.
    RulesView::Draw(nullptr, Rules(), Vask::BoardTestAccess::Of(GetBoard()).mFieldRect,
                    GetBoard().Display().boardHeight);
    for (PhysObj* peg : {aimed, below, aside})
        EXPECT_EQ(Glow(peg), 0.0f);

    Vask::LogicMgrTestAccess::Of(Rules()).mAimRir = aimed;
    RulesView::Draw(nullptr, Rules(), Vask::BoardTestAccess::Of(GetBoard()).mFieldRect,
                    GetBoard().Display().boardHeight);
    EXPECT_EQ(Glow(aimed), 2.0f);
    // The peg on the way to the orb glows a little below 1, the aimed one at exactly 2, and the
    // one aside not at all.
    EXPECT_GT(Glow(below), 0.8f);
    EXPECT_LT(Glow(below), 1.0f);
    EXPECT_EQ(Glow(aside), 0.0f);
}

// The aim, orb and two pegs stand as in the test above, but this level has no bucket, so even the
// aimed peg must stay at 0.
TEST_F(HintFixture, NoHintsWithoutTheBucket)
{
    Start("set level none\n");
    PhysObj* aimed = AddPeg(RirType_Blue, 400, 100);
    PhysObj* below = AddPeg(RirType_Blue, 400, 300);
    Vask::LogicMgrTestAccess::Of(Rules()).mLightningOrb->mX = 400;
    Vask::LogicMgrTestAccess::Of(Rules()).mLightningOrb->mY = 500;
    Vask::LogicMgrTestAccess::Of(Rules()).mAimRir = aimed;
    RulesView::Draw(nullptr, Rules(), Vask::BoardTestAccess::Of(GetBoard()).mFieldRect,
                    GetBoard().Display().boardHeight);
    EXPECT_EQ(Glow(aimed), 0.0f);
    EXPECT_EQ(Glow(below), 0.0f);
}

} // namespace
