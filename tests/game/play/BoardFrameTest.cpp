// Headless frames of the board at 960 x 640 with the bundle's art and a generated level: the
// field objects where the board's units put them, the level start, the ribbons and the pause
// dimming. The last frame is written to build/board_frame.png for a person to look at.

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/BoardFrameFixture.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/SkelvanderApp.h"
#include "game/play/Board.h"
#include "game/play/DialWidget.h"
#include "game/rules/LogicMgr.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Vask;

namespace
{

class BoardFrameTest : public VaskTest::BoardFrameFixture
{
  protected:
    void SetUp() override
    {
        OpenBoard({"Game", "Dialog", "Interface"});
        if (IsSkipped() || HasFatalFailure())
            return;
        MakeBoard();
#ifdef VASK_BUNDLE_DIR
        ASSERT_TRUE(mBoard->LoadLevel(std::string(VASK_BUNDLE_DIR) + "/levels/s01l1.dat"));
        // The level's introduction is cut short: every peg shows and the rules wait.
        mBoard->mLogicMgr->SpeedTransition();
        mBoard->mLogicMgr->SetState(LOGIC_NONE);
#endif
        ASSERT_TRUE(mBoard->mHasBackgroundObj);
        // The first frame makes the background picture's texture; later frames show it.
        DrawFrame();
    }

    // Draws the board (and its overlay) as the widget manager does and reads the screen back.
    void DrawFrame(bool overlay = false)
    {
        Graphics g;
        g.SetColor(Color::Black);
        g.FillRect(0, 0, kWidth, kHeight);
        g.SetColor(Color::White);
        Graphics dial(g);
        g.Translate(mBoard->mX, mBoard->mY);
        mBoard->Draw(&g);
        if (overlay)
        {
            mBoard->DrawOverlay(&g);
            dial.Translate(mBoard->mDialWidget->mX, mBoard->mDialWidget->mY);
            mBoard->mDialWidget->DrawOverlay(&dial);
        }
        mPixels = ReadScreen("board_frame.png");
    }
    Pixel At(int x, int y) const
    {
        return PixelAt(mPixels, x, y);
    }

    std::vector<uint8_t> mPixels;
};

TEST_F(BoardFrameTest, APegStandsWhereTheBoardUnitsPutItAndTheFieldStartsBlack)
{
    // An orange peg at field (100, 200): pixel (G + 187, 256) at this height.
    auto* peg = new Ball(true);
    peg->SetIsRir(true);
    peg->SetRirType(RirType_Orange);
    peg->SetPos(100, 200);
    mBoard->mField.AddObj(peg);
    DrawFrame();
    const Pixel shown = At(mBoard->Display().gutterWidth + 187, 256);
    EXPECT_GT(shown[0], shown[2] + 60) << "orange: " << shown[0] << "," << shown[1] << "," << shown[2];
    const Pixel field = At(mBoard->Display().gutterWidth + 100, 500);
    EXPECT_GT(Sum(field), 30) << "the background shows";

    // The level's start: black for 10 steps, then the background fades in over 20.
    LogicMgr& rules = *mBoard->mLogicMgr;
    rules.SetState(LOGIC_INITLEVEL);
    rules.mStateFrame = 10;
    DrawFrame();
    EXPECT_EQ(Sum(At(mBoard->Display().gutterWidth + 100, 500)), 0);
    rules.mStateFrame = 20;
    DrawFrame();
    const int half = Sum(At(mBoard->Display().gutterWidth + 100, 500));
    EXPECT_GT(half, 0);
    EXPECT_LT(half, Sum(field));
    rules.mStateFrame = 30;
    DrawFrame();
    EXPECT_NEAR(Sum(At(mBoard->Display().gutterWidth + 100, 500)), Sum(field), 6);
}

TEST_F(BoardFrameTest, BothRibbonsStandSideBySideAndTheFullPauseKeeps155Of255)
{
    ASSERT_NE(IMAGE_TINYBLUERIBBON, nullptr);
    ASSERT_NE(IMAGE_TINYACEDRIBBON, nullptr);
    DrawFrame();
    const int x = BOARD_DOUBLE_RIBBON_RHS_OFFSET_X;
    const int w = IMAGE_TINYACEDRIBBON->GetWidth();
    const int y = IMAGE_TINYBLUERIBBON->GetHeight() / 2;
    const Pixel blueBefore = At(mBoard->mX + x + IMAGE_TINYBLUERIBBON->GetWidth() / 2, y);
    const Pixel acedBefore = At(mBoard->mX + x - w / 2, y);

    mBoard->mLevelCleared = mBoard->mLevelAced = true;
    DrawFrame();
    EXPECT_NE(At(mBoard->mX + x + IMAGE_TINYBLUERIBBON->GetWidth() / 2, y), blueBefore) << "blue ribbon";
    EXPECT_NE(At(mBoard->mX + x - w / 2, y), acedBefore) << "aced ribbon, left of it";

    // Full pause: the field keeps 155/255 of its value away from the paused sign.
    mBoard->mLevelCleared = mBoard->mLevelAced = false;
    DrawFrame(true);
    const Pixel lit = At(mBoard->Display().gutterWidth + 100, 560);
    mBoard->mPauseFade = 10;
    mBoard->mPauseCount = 1;
    DrawFrame(true);
    const Pixel dim = At(mBoard->Display().gutterWidth + 100, 560);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(dim[c], lit[c] * 155 / 255, 3) << "channel " << c;
}

TEST_F(BoardFrameTest, TheWheelFireButtonAndFastForwardButtonShowBesideTheField)
{
    ASSERT_NE(IMAGE_INT_WHEEL, nullptr);
    ASSERT_NE(IMAGE_INT_FIRE_BUTTON, nullptr);
    ASSERT_NE(IMAGE_IP_FFWD_BUTTON, nullptr);
    DrawFrame(true);
    const DialWidget& dial = *mBoard->mDialWidget;
    EXPECT_GT(Sum(At(dial.mX + BOARD_INT_WHEEL_X + IMAGE_INT_WHEEL->GetCelWidth() / 2,
                     BOARD_INT_WHEEL_Y + IMAGE_INT_WHEEL->GetHeight() / 2)),
              30)
        << "wheel";
    EXPECT_GT(Sum(At(dial.mX + BOARD_FIRE_BUTTON_X + IMAGE_INT_FIRE_BUTTON->GetWidth() / 2,
                     BOARD_FIRE_BUTTON_Y + IMAGE_INT_FIRE_BUTTON->GetHeight() / 2)),
              30)
        << "fire button";

    // The fast-forward button shows while a shot is awaited.
    const int fx = mBoard->mX + mBoard->mFastForwardRect.mX + BOARD_FFWD_RECT_EXTRA_X +
                   IMAGE_IP_FFWD_BUTTON->GetWidth() / 2;
    const int fy =
        mBoard->mFastForwardRect.mY + BOARD_FFWD_RECT_EXTRA_Y + IMAGE_IP_FFWD_BUTTON->GetHeight() / 2;
    const Pixel without = At(fx, fy);
    mBoard->mLogicMgr->SetState(LOGIC_PRESHOT);
    DrawFrame(true);
    EXPECT_NE(At(fx, fy), without);
}

} // namespace
