// A tip on the board at 960 x 640 with the bundle's art: its dark plate shades the field evenly,
// without a darker band where the plate's picture would be drawn over itself.

#include "framework/graphics/Graphics.h"
#include "game/BoardFrameFixture.h"
#include "game/SkelvanderApp.h"
#include "game/play/Board.h"
#include "game/records/PlayerInfo.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Vask;

namespace
{

class TipShadeTest : public VaskTest::BoardFrameFixture
{
  protected:
    void SetUp() override
    {
        OpenBoard({"LoadCommon", "LoadingThread", "Game", "Dialog", "Interface"});
        if (IsSkipped() || HasFatalFailure())
            return;
        MakeBoard();
#ifdef VASK_BUNDLE_DIR
        ASSERT_TRUE(mBoard->Levels().LoadLevel(std::string(VASK_BUNDLE_DIR) + "/levels/s01l1.dat"));
        Vask::BoardTestAccess::Of(mBoard)->mLogicMgr->SpeedTransition();
        Vask::BoardTestAccess::Of(mBoard)->mLogicMgr->SetState(LOGIC_NONE);
#endif
        mProfile.mName = "Ann";
        mApp->mPlayerInfo = &mProfile;
        Frame();
    }
    void TearDown() override
    {
        if (mApp)
            mApp->mPlayerInfo = nullptr;
        BoardFrameFixture::TearDown();
    }

    std::vector<uint8_t> Frame()
    {
        Graphics g;
        g.SetColor(Color::Black);
        g.FillRect(0, 0, kWidth, kHeight);
        g.SetColor(Color::White);
        g.Translate(mBoard->mX, mBoard->mY);
        mBoard->Draw(&g);
        return ReadScreen("board_tip.png");
    }

    PlayerInfo mProfile;
};

// The one-line tip beside the ball tube and a two-line one: down a column of the plate beyond its
// text, every row keeps the same share of the field's light.
TEST_F(TipShadeTest, ThePlateShadesTheFieldEvenlyDownItsHeight)
{
    for (int tip : {0, 3})
    {
        const std::vector<uint8_t> bare = Frame();
        Vask::BoardTestAccess::Of(mBoard)->mLogicMgr->DoBeginTurnTip(tip);
        for (int i = 0; i < 60; ++i)
            mBoard->UpdateMgrs();
        const std::vector<uint8_t> shown = Frame();
        auto share = [&](int x, int y)
        { return double(Sum(PixelAt(shown, x, y)) + 1) / double(Sum(PixelAt(bare, x, y)) + 1); };

        // The plate: the rightmost column the tip darkens, on the rows it darkens there.
        int right = -1, top = -1, bottom = -1;
        for (int x = kWidth - 1; x >= 0 && right < 0; --x)
            for (int y = 0; y < kHeight; ++y)
                if (share(x, y) < 0.6 && share(x, y + 1) < 0.6 && share(x, y + 2) < 0.6)
                {
                    right = x;
                    break;
                }
        ASSERT_GT(right, 0) << "tip " << tip << " shows";
        const int x = right - 12;
        for (int y = 0; y < kHeight; ++y)
            if (share(x, y) < 0.6)
            {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        ASSERT_GT(bottom - top, 30) << "tip " << tip;
        double darkest = 1, lightest = 0;
        for (int y = top + 12; y <= bottom - 12; ++y)
        {
            darkest = std::min(darkest, share(x, y));
            lightest = std::max(lightest, share(x, y));
        }
        EXPECT_LT(lightest - darkest, 0.08) << "tip " << tip << ": rows " << top << " to " << bottom
                                            << " keep " << darkest << " to " << lightest;
        Vask::LogicMgrTestAccess::Of(Vask::BoardTestAccess::Of(mBoard)->mLogicMgr)->mTexts.Clear();
    }
}

} // namespace
