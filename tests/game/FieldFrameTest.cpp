// One headless frame of a fixture field drawn with the bundle's art by the real renderer: pegs
// and bricks of every kind, unhit and hit, balls with their shadow, fireball, sparks and hat, the
// launcher and its guide. Written to build/field_frame.png for a person to look at.

#include "BundleDrawTest.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Brick.h"
#include "game/Field/Gun.h"
#include "game/Field/Hole.h"
#include "game/Field/LayoutConstants.h"
#include "tests/game/Field/FieldViewFake.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

using namespace Vask;

namespace
{

using VaskTest::BundleDrawTest;
using Pixels = BundleDrawTest::Pixels;
const Color kBackground(30, 30, 30);

// Field units to the pixels of the 320-line screen.
int Px(float units)
{
    return static_cast<int>(units * 320 / 600);
}

bool Drawn(const std::array<int, 3>& p)
{
    return std::abs(p[0] - kBackground.mRed) + std::abs(p[1] - kBackground.mGreen) +
               std::abs(p[2] - kBackground.mBlue) >
           30;
}

class FieldFrame : public BundleDrawTest
{
  protected:
    void SetUp() override
    {
        ResetLayoutConstantsForTesting();
        OpenBundle({"Game"});
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NE(IMAGE_BALL, nullptr);
        ASSERT_NE(IMAGE_BRICK0, nullptr);
    }
    void TearDown() override
    {
        for (SmartPtr<PhysObj>& obj : mField)
            mView.mMgr.RemoveObj(obj.get());
        mField.clear();
    }

    template <class T> T* Add(T* obj)
    {
        mField.emplace_back(obj);
        return obj;
    }
    Ball* Peg(float x, float y, RirType type, bool hit)
    {
        Ball* peg = Add(new Ball(true));
        peg->SetIsRir(true);
        peg->SetRirType(type);
        peg->mRirInfo->SetHit(hit);
        peg->SetPos(x, y);
        return peg;
    }
    Brick* BrickPeg(float x, float y, RirType type, bool hit)
    {
        Brick* brick = Add(new Brick());
        brick->SetPos(x, y);
        brick->SetIsRir(true);
        brick->SetRirType(type);
        brick->mRirInfo->SetHit(hit);
        brick->InitFromParams();
        return brick;
    }
    Ball* PlayBall(float x, float y)
    {
        Ball* ball = Add(new Ball(false));
        ball->SetAbsPos(x, y);
        return ball;
    }

    VaskTest::FakeFieldView mView;
    std::vector<SmartPtr<PhysObj>> mField;
};

TEST_F(FieldFrame, EveryKindOfFieldObjectShows)
{
    std::vector<Ball*> pegs;
    std::vector<Brick*> bricks;
    for (int hit = 0; hit < 2; ++hit)
        for (int type = RirType_Blue; type <= RirType_Green; ++type)
        {
            const float x = 60 + 60 * static_cast<float>(4 * hit + type - 1);
            pegs.push_back(Peg(x, 60, static_cast<RirType>(type), hit != 0));
            bricks.push_back(BrickPeg(x, 170, static_cast<RirType>(type), hit != 0));
        }
    Ball* ball = PlayBall(100, 300);
    Ball* electric = PlayBall(200, 300);
    electric->SetElectrified(true, 0);
    Ball* fireball = PlayBall(300, 300);
    fireball->SetFireball(true);
    Ball* hatted = PlayBall(400, 300);
    hatted->mHasHat = true;

    SmartPtr<Gun> gun = new Gun();
    gun->SetPos(700, 30);
    gun->SetAngle(3 * 3.1415927f / 2, true);
    Ball* target = Peg(703, 324, RirType_Blue, false); // met by the guide in step 37
    mView.mMgr.AddObj(target);
    mView.mState = FieldView::STATE_PRESHOT;
    gun->SetDoBouncyGuide(true);
    gun->UpdateBouncyGuide();
    ASSERT_EQ(gun->mGuideHitStep, 37);
    ASSERT_GT(gun->mGuidePoints.size(), 60u);

    Graphics g;
    g.SetColor(kBackground);
    g.FillRect(0, 0, kWidth, kHeight);
    for (SmartPtr<PhysObj>& obj : mField)
        obj->Draw(&g);
    gun->Draw(&g);
    gun->DrawGuide(&g, true);
    const Pixels px = SaveAndRead("field_frame.png");

    for (size_t i = 0; i < pegs.size(); ++i)
    {
        const auto peg = px.At(Px(pegs[i]->GetX()), Px(pegs[i]->GetY()));
        EXPECT_TRUE(Drawn(peg)) << "peg " << i;
        const auto brick = px.At(Px(bricks[i]->mCenterX), Px(bricks[i]->mCenterY));
        EXPECT_TRUE(Drawn(brick)) << "brick " << i;
        if (i < 4)
        {
            // A hit peg shows its lit image, not the unhit one.
            EXPECT_NE(peg, px.At(Px(pegs[i + 4]->GetX()), Px(pegs[i + 4]->GetY()))) << "peg " << i;
            EXPECT_NE(brick, px.At(Px(bricks[i + 4]->mCenterX), Px(bricks[i + 4]->mCenterY)))
                << "brick " << i;
        }
    }
    EXPECT_EQ(bricks[0]->mStripCount, 8);

    EXPECT_TRUE(Drawn(px.At(Px(ball->GetX()), Px(ball->GetY()))));
    // The shadow shows below the ball, 2 pixels left and down.
    const int bottom = Px(ball->GetY()) - IMAGE_BALL->mHeight / 2 + IMAGE_BALL->mHeight;
    const auto shadow = px.At(Px(ball->GetX()) - 2, bottom);
    EXPECT_LT(shadow[0] + shadow[1] + shadow[2], 3 * 30);
    EXPECT_TRUE(Drawn(px.At(Px(300), Px(300)))) << "fireball";
    // Spark 0 (cel 0, angle 0) is centred 7 units right and 7 units plus 9 pixels below the ball.
    EXPECT_TRUE(Drawn(px.At(Px(200 + 7), Px(300 + 7) + 9))) << "spark";
    EXPECT_TRUE(Drawn(px.At(Px(400), Px(300) - 20))) << "hat";
    EXPECT_TRUE(Drawn(px.At(Px(700), Px(90)))) << "launcher";
    for (int i = 6; i <= 34; i += 4)
    {
        const VaskVector2 p = gun->mGuidePoints[static_cast<size_t>(i - 3)];
        EXPECT_TRUE(Drawn(px.At(Px(p.x), Px(p.y)))) << "dash " << i;
    }
    const VaskVector2 ribbon = gun->mGuidePoints[50];
    // The ribbon's art is brightest at its two edges, 7 units either side of the path.
    bool ribbonShown = false;
    for (int dx = -5; dx <= 5; ++dx)
        for (int dy = -5; dy <= 5; ++dy)
            ribbonShown = ribbonShown || Drawn(px.At(Px(ribbon.x) + dx, Px(ribbon.y) + dy));
    EXPECT_TRUE(ribbonShown);

    mView.mMgr.RemoveObj(target);
}

// Holes drawn as shapes: the fill covers the centre (edge and fill swap while flashing; the
// ellipse's fill is the tinted circle picture), and an ellipse leaves the corners of its box empty.
TEST_F(FieldFrame, HolesShowTheirShapeAtEveryFlashCount)
{
    ASSERT_NE(IMAGE_CIRCLE, nullptr);
    const int fill = 0x2080F0;
    const int edge = 0xF0E020;
    const auto near = [](const std::array<int, 3>& p, int rgb)
    {
        return std::abs(p[0] - (rgb >> 16 & 0xFF)) < 40 && std::abs(p[1] - (rgb >> 8 & 0xFF)) < 40 &&
               std::abs(p[2] - (rgb & 0xFF)) < 40;
    };
    std::array<int, 3> ellipseCentre[3];
    const int flashes[3] = {0, 15, 30};
    for (int i = 0; i < 3; ++i)
    {
        const int flash = flashes[i];
        SmartPtr<Hole> ellipse = new Hole();
        ellipse->mCircular = true;
        ellipse->SetSize(240, 120);
        ellipse->SetPos(200, 300);
        ellipse->SetFlashCount(flash);
        SmartPtr<Hole> box = new Hole();
        box->SetSize(240, 120);
        box->SetPos(600, 300);
        box->SetFlashCount(flash);

        Graphics g;
        g.SetColor(kBackground);
        g.FillRect(0, 0, kWidth, kHeight);
        ellipse->DrawHole(&g, fill, edge);
        box->DrawHole(&g, fill, edge);
        const Pixels px = SaveAndRead("hole_frame.png");

        ellipseCentre[i] = px.At(Px(200), Px(300));
        EXPECT_TRUE(Drawn(ellipseCentre[i])) << "ellipse, flash " << flash;
        EXPECT_TRUE(near(px.At(Px(600), Px(300)), flash == 30 ? edge : fill)) << "box, flash " << flash;
        // Near the top-left corner of each box: the rectangle is drawn there, the ellipse is not.
        EXPECT_FALSE(Drawn(px.At(Px(200 - 110), Px(300 - 52)))) << "ellipse corner, flash " << flash;
        EXPECT_TRUE(Drawn(px.At(Px(600 - 110), Px(300 - 52)))) << "box corner, flash " << flash;
    }
    EXPECT_EQ(ellipseCentre[0], ellipseCentre[1]);
    EXPECT_NE(ellipseCentre[0], ellipseCentre[2]);
    // The blue fill tints the centre blue, the yellow one (while flashing) does not.
    EXPECT_GT(ellipseCentre[0][2], ellipseCentre[0][0]);
    EXPECT_LT(ellipseCentre[2][2], ellipseCentre[2][0]);
}

} // namespace
