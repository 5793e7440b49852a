#include "framework/graphics/RenderTestSupport.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/PixelFormat.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/Brick.h"
#include "game/Field/FieldView.h"
#include "game/Field/Hole.h"
#include "game/Field/LayoutConstants.h"
#include "tests/game/Field/FieldViewFake.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Vask;
using VaskTest::Near;
using VaskTest::Rgba;

namespace
{

// Field objects drawn by the real renderer on a 480 x 320 screen with small solid images.
class FieldDraw : public VaskTest::RendererTest
{
  protected:
    void SetUp() override
    {
        ResetLayoutConstantsForTesting();
        RendererTest::SetUp();
    }
    void TearDown() override
    {
        for (int id : mIds)
            SetImageById(id, nullptr);
        RirInfo::mFullSized = false;
        RendererTest::TearDown();
        ResetLayoutConstantsForTesting();
        FieldView::SetBoardHeight(DisplayLayout().boardHeight);
    }
    Image* Solid(int id, int w, int h, int rgb)
    {
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4, 255);
        for (size_t i = 0; i < pixels.size(); i += 4)
        {
            pixels[i] = static_cast<unsigned char>(rgb >> 16);
            pixels[i + 1] = static_cast<unsigned char>(rgb >> 8);
            pixels[i + 2] = static_cast<unsigned char>(rgb);
        }
        mImages.push_back(std::make_unique<Image>(PixelFormat_RGBA8888, w, h, pixels.data()));
        SetImageById(id, mImages.back().get());
        mIds.push_back(id);
        return mImages.back().get();
    }

    std::vector<std::unique_ptr<Image>> mImages;
    std::vector<int> mIds;
};

TEST_F(FieldDraw, BallAndShadowOnATallDisplay)
{
    FieldView::SetBoardHeight(768);
    Solid(ResId::IMAGE_BALL, 26, 26, 0xFFFFFF);
    Solid(ResId::IMAGE_BALLSHADOW, 26, 26, 0xFFFFFF);
    SmartPtr<Ball> ball = new Ball(false);
    ball->SetAbsPos(300, 300);
    Graphics g;
    g.Translate(-200, -200); // the corner at (371, 371) lands on the screen at (171, 171)
    ball->Draw(&g);
    FinishFrame();
    EXPECT_TRUE(Near(Probe(171, 171), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(Probe(170, 171), {0, 0, 0, 0}));
    EXPECT_TRUE(Near(Probe(170, 172), {0, 0, 0, 0}));
    EXPECT_TRUE(Near(Probe(169, 173), {0, 0, 0, 0x60}));
    EXPECT_TRUE(Near(Probe(168, 173), {0, 0, 0, 0}));
    EXPECT_TRUE(Near(Probe(169, 198), {0, 0, 0, 0x60}));
    EXPECT_TRUE(Near(Probe(169, 199), {0, 0, 0, 0}));
}

TEST_F(FieldDraw, RoundRirsPickTheirImageAndRoundAtRest)
{
    Solid(ResId::IMAGE_BALLPEG1, 9, 9, 0xFF8000); // unhit orange
    Solid(ResId::IMAGE_BALLPEG5, 9, 9, 0xFFFF00); // hit orange
    SmartPtr<Ball> rir = new Ball(true);
    rir->SetIsRir(true);
    rir->SetRirType(RirType_Orange);
    rir->SetPos(150, 150); // 80 pixels: the image from (76, 76) to (84, 84)
    Graphics g;
    rir->Draw(&g);
    rir->mRirInfo->SetHit(true);
    rir->SetPos(300, 150);
    rir->Draw(&g);
    FinishFrame();
    EXPECT_TRUE(Near(Probe(76, 76), {255, 128, 0, 255}));
    EXPECT_TRUE(Near(Probe(75, 76), {0, 0, 0, 0}));
    EXPECT_TRUE(Near(Probe(84, 84), {255, 128, 0, 255}));
    EXPECT_TRUE(Near(Probe(156, 76), {255, 255, 0, 255}));
}

TEST_F(FieldDraw, BlinkBrightensTheUnlitImageInItsOwnColour)
{
    Solid(ResId::IMAGE_BALLPEG0, 9, 9, 0x000080);
    Solid(ResId::IMAGE_BALLPEG4, 9, 9, 0x008000);
    SmartPtr<Ball> rir = new Ball(true);
    rir->SetIsRir(true);
    rir->SetPos(150, 150);
    rir->mRirInfo->DoFlashBlink(1);
    rir->mRirInfo->mFlashCnt = 30; // the pulse's peak
    Graphics g;
    rir->Draw(&g);
    FinishFrame();
    const Rgba p = Probe(80, 80);
    EXPECT_NEAR(p[2], 128 + 128 * 80 / 255, 2) << "the unlit image added over itself";
    EXPECT_EQ(p[1], 0) << "nothing of the lit image: a blinking peg never looks hit";
    EXPECT_FALSE(rir->mRirInfo->mHit);
}

TEST_F(FieldDraw, BrickStripCoversTheBrick)
{
    Solid(ResId::IMAGE_BRICK1, 16, 8, 0x00FF00); // unhit orange
    SmartPtr<Brick> brick = new Brick();
    brick->SetPos(300, 300);
    brick->SetIsRir(true);
    brick->SetRirType(RirType_Orange);
    brick->mBrickType = 5; // a flat bar 60 wide and 20 thick
    brick->mRadius = 60;
    brick->mAngle = 90;
    brick->InitFromParams();
    Graphics g;
    brick->Draw(&g);
    EXPECT_EQ(brick->mStripCount, 4);
    FinishFrame();
    // The bar's middle is at the position; strip vertices are moved by (-1, -1).
    EXPECT_TRUE(Near(Probe(160, 160), {0, 255, 0, 255}, 2));
    EXPECT_TRUE(Near(Probe(160, 150), {0, 0, 0, 0}));
    EXPECT_TRUE(Near(Probe(160, 168), {0, 0, 0, 0}));
    EXPECT_TRUE(Near(Probe(146, 158), {0, 255, 0, 255}, 2));

    // Half a unit of motion keeps the placed strip; a whole unit rebuilds it.
    const float placed = brick->mScreenStrip[0].x;
    brick->SetPos(300.5f, 300);
    brick->DrawBrick(&g, 1);
    EXPECT_EQ(brick->mScreenStrip[0].x, placed);
    brick->SetPos(301, 300);
    brick->DrawBrick(&g, 1);
    EXPECT_NE(brick->mScreenStrip[0].x, placed);
}

TEST_F(FieldDraw, FireballAndHat)
{
    VaskTest::FakeFieldView view;
    Solid(ResId::IMAGE_FIREBALL, 10, 10, 0xFF0000);
    Solid(ResId::IMAGE_HAT, 6, 6, 0x0000FF);
    SmartPtr<Ball> ball = new Ball(false);
    ball->SetAbsPos(150, 150);
    ball->SetFireball(true);
    ball->mHasHat = true;
    Graphics g;
    ball->Draw(&g);
    FinishFrame();
    // The fireball's corner at field (150 - r - 5) with r = 10: pixel 72.
    EXPECT_TRUE(Near(Probe(72, 72), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Probe(71, 72), {0, 0, 0, 0}));
    // The hat 20 pixels above the ball's centre (80, 80).
    EXPECT_TRUE(Near(Probe(80, 58), {0, 0, 255, 255}));
}

} // namespace

TEST_F(FieldDraw, FeverBinsHangTheirValueInTheHaloAtTheirLift)
{
    FieldView::SetBoardHeight(320);
    Solid(ResId::IMAGE_BONUSHALO, 56, 48, 0xFF0000);
    Solid(ResId::IMAGE_BONUS_06_50000, 44, 16, 0x00FF00);
    Solid(ResId::IMAGE_BONUS_01_50000LIGHT, 44, 24, 0xFFFFFF);
    Image* bin = Solid(ResId::IMAGE_LEVEL_BONUSHOLE, 2, 2, 0x0000FF);
    // Each bin at x 300 and y 560 in field units, 160 and 298.67 pixels on a 320-line board:
    // the halo's top at y - 20 - 40 for every bin (the gates stand on one line), the value's at
    // y - lift - 25, the lit value's at the halo's top.
    struct Case
    {
        int subId;
        bool zoomed;
        bool lit;
        int haloTop, valueTop;
    } const cases[] = {
        {2, false, false, 266, 274}, // lift 20
        {3, false, false, 266, 272}, // the middle bin's value lifts 25, its gate 20
        {1, true, false, 266, 274},  // the zoomed view hides nothing
        {2, false, true, 266, 274},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.subId);
        VaskTest::FakeFieldView view;
        view.mZoomed = c.zoomed;
        SmartPtr<Hole> hole = new Hole();
        hole->mId = "fever";
        hole->mSubId = c.subId;
        hole->mScore = 50000;
        hole->mImage = bin;
        hole->SetPos(300, 560);
        hole->SetFlashCount(c.lit ? 100 : 0);
        Graphics g;
        g.SetColor(Color::Black);
        g.FillRect(0, 0, 480, 320);
        hole->Draw(&g);
        FinishFrame();
        // Additive, tinted half: the lit picture brightens what lies under it.
        const int add = c.lit ? 128 : 0;
        EXPECT_TRUE(Near(Probe(150, c.haloTop - 1), {0, 0, 0, 255}));
        EXPECT_TRUE(Near(Probe(150, c.haloTop), {255, add, add, 255}, 2));
        EXPECT_TRUE(Near(Probe(150, c.valueTop - 1), {255, add, add, 255}, 2));
        EXPECT_TRUE(Near(Probe(150, c.valueTop), {add, 255, add, 255}, 2));
        EXPECT_TRUE(Near(Probe(150, c.valueTop + 15), {add, 255, add, 255}, 2));
        EXPECT_TRUE(Near(Probe(150, c.valueTop + 16), {255, 0, 0, 255}, 2))
            << "the lit picture ends with the value";
        EXPECT_TRUE(Near(Probe(138, c.valueTop + 4), {add, 255, add, 255}, 2));
        EXPECT_TRUE(Near(Probe(137, c.valueTop + 4), {255, 0, 0, 255}, 2)) << "centred on the bin";
        Vask::BeginFrame();
    }
}
