/*
 * Checks the launcher's aiming guide in two stages: the simulated path it stores, then the pixels
 * drawn from that path. GunGuide aims a Gun straight down in a fake view, may put a rir in the
 * way, and reads the points, hit step and flags left by UpdateBouncyGuide. GunGuideDraw builds the
 * same path, draws it with solid-colour images and samples the screen at path points scaled to
 * pixels. Objects have to be in the view's manager before the guide is rebuilt, because the path
 * is simulated against what the manager holds then.
 */
#include "framework/graphics/RenderTestSupport.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/PixelFormat.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Gun.h"
#include "game/Field/LayoutConstants.h"
#include "tests/game/Field/FieldViewFake.h"
#include "tests/game/Field/RecordTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Vask;
using VaskTest::FakeFieldView;

namespace
{

// Field y grows downward and a shot's vertical speed is minus the sine of the angle, so 3/2 pi
// (sine -1) sends the ball towards larger y.
constexpr float kDown = 3 * 3.1415927f / 2;
// A rir here is first touched by a shot straight down in simulation step 37.
constexpr float kRirX = 327, kRirY = 324;

class GunGuide : public VaskTest::FieldObjectTest
{
  protected:
    void SetUp() override
    {
        // Layout constants are globals that other tests scale, and the muzzle distance depends on
        // one of them, so the expected step numbers hold only from the base layout.
        ResetLayoutConstantsForTesting();
        mGun = new Gun();
        mGun->SetPos(325, 30);
        mGun->SetAngle(kDown, true);
        mView.mState = FieldView::STATE_PRESHOT;
    }
    void TearDown() override
    {
        // The manager is given raw pointers while mObjs keeps the objects alive, so they are taken
        // out of it before the owning vector goes away.
        for (SmartPtr<PhysObj>& obj : mObjs)
            mView.mMgr.RemoveObj(obj.get());
        FieldObjectTest::TearDown();
    }
    Ball* AddRir(float x, float y)
    {
        Ball* rir = new Ball(true);
        rir->SetIsRir(true);
        rir->SetPos(x, y);
        mObjs.emplace_back(rir);
        mView.mMgr.AddObj(rir);
        return rir;
    }

    FakeFieldView mView;
    std::vector<SmartPtr<PhysObj>> mObjs;
    SmartPtr<Gun> mGun;
};

TEST_F(GunGuide, PathEndsAtTheFirstContactOrKeepsTheBounce)
{
    AddRir(kRirX, kRirY);
    mGun->Update(); // the pre-shot state rebuilds the guide every step
    ASSERT_EQ(mGun->mGuideHitStep, 37);
    // The path holds a point for step 0 as well, so a contact in step 37 leaves 37 + 1 points.
    EXPECT_EQ(mGun->mGuidePoints.size(), 38u);
    EXPECT_TRUE(mGun->mGuideNoTeleport);
    EXPECT_FALSE(mGun->mGuideHitMoving);
    EXPECT_FALSE(mGun->NeedDrawMouseClick());
    EXPECT_LT(std::cos(mGun->mGuideBounceAngle), 0); // off to the left of the rir's top

    mGun->SetDoBouncyGuide(true);
    // Switching the mode drops the old path at once; nothing can be read from it until the next
    // UpdateBouncyGuide.
    EXPECT_TRUE(mGun->mGuidePoints.empty());
    mGun->UpdateBouncyGuide();
    EXPECT_EQ(mGun->mGuideHitStep, 37);
    EXPECT_GT(mGun->mGuidePoints.size(), 60u);
    // The first 38 points reach the contact, and the bounce may add at most 99 more.
    EXPECT_LE(mGun->mGuidePoints.size(), 38u + 99u);

    // Nothing in the way: the path runs to the stop line and the tap hint is wanted.
    mView.mMgr.RemoveObj(mObjs.back().get());
    mGun->SetDoBouncyGuide(false);
    mGun->UpdateBouncyGuide();
    EXPECT_EQ(mGun->mGuideHitStep, -1);
    EXPECT_GT(mGun->mGuidePoints.back().y, 560);
    EXPECT_LE(mGun->mGuidePoints.back().y, 580);
    EXPECT_TRUE(mGun->NeedDrawMouseClick());
    mGun->SetDoBouncyGuide(true);
    // Turning the bouncy guide on withdraws the hint immediately, without a rebuild in between.
    EXPECT_FALSE(mGun->NeedDrawMouseClick());
}

TEST_F(GunGuide, AContactAmongMovingObjectsKeepsFourMorePoints)
{
    Ball* rir = AddRir(kRirX, kRirY);
    // A mover together with the moving flag makes this contact count as a moving one. The bounce
    // is then cut short: 38 points up to the contact plus 4, where a still rir gives more than 60.
    rir->mMover = new Mover();
    rir->mMoving = true;
    mGun->SetDoBouncyGuide(true);
    mGun->UpdateBouncyGuide();
    EXPECT_TRUE(mGun->mGuideHitMoving);
    EXPECT_EQ(mGun->mGuidePoints.size(), 38u + 4u);
}

TEST_F(GunGuide, FireballGuidesPassThroughPegs)
{
    AddRir(kRirX, kRirY);
    // A ball has to be loaded first, because SetFireball leaves an empty launcher unchanged.
    mGun->Reload(new Ball(false));
    mGun->SetFireball(true);
    mGun->UpdateBouncyGuide();
    EXPECT_EQ(mGun->mGuideHitStep, -1);
    // The flag belongs to the shared manager, so it must be clear again after the simulation, or
    // real balls would be affected by a mere guide.
    EXPECT_FALSE(mView.mMgr.mOneBallIgnorePegs);
}

TEST_F(GunGuide, ProbeFindsTheFirstUnhitVisibleRir)
{
    Ball* first = AddRir(kRirX, kRirY);
    EXPECT_EQ(mGun->TryFindCollisionRir(), first);
    // The probe works through static hooks. Both must be null again afterwards, or later
    // collisions would still be reported to it.
    EXPECT_EQ(PhysObj::mNotifyCollisionFunc, nullptr);
    EXPECT_EQ(Gun::mTryFindCollisionRir, nullptr);

    first->mRirInfo->SetHit(true);
    // A rir already hit does not count as a find, and nothing else lies on the path yet.
    EXPECT_EQ(mGun->TryFindCollisionRir(), nullptr);
    mGun->SetDoBouncyGuide(true);
    mGun->UpdateBouncyGuide();
    ASSERT_GT(mGun->mGuidePoints.size(), 60u);
    const VaskVector2 later = mGun->mGuidePoints[55]; // on the way after the bounce
    // Point 55 comes 18 steps after the contact at 37, so finding this rir proves that the probe
    // follows the path beyond the bounce off the first one.
    Ball* second = AddRir(later.x, later.y + 3);
    EXPECT_EQ(mGun->TryFindCollisionRir(), second);
    second->mVisible = false;
    EXPECT_EQ(mGun->TryFindCollisionRir(), nullptr);
}

TEST_F(GunGuide, LastShotLivesThroughTheFirst150StepsOfTheShot)
{
    mGun->Reload(new Ball(false));
    mGun->Fire(true);
    mView.mState = FieldView::STATE_SHOT;
    // The limit is inclusive: at count 150 the last shot is still kept, and at 151 its speed is
    // cleared to 0.
    mView.mStateCount = 150;
    mGun->Update();
    EXPECT_EQ(mGun->mLastShotSpeed, 4);
    mView.mStateCount = 151;
    mGun->Update();
    EXPECT_EQ(mGun->mLastShotSpeed, 0);
}

// The guide drawn by the real renderer on a 480 x 320 screen (field units x 320 / 600).
class GunGuideDraw : public VaskTest::RendererTest
{
  protected:
    void SetUp() override
    {
        ResetLayoutConstantsForTesting();
        RendererTest::SetUp();
        Solid(ResId::IMAGE_GUIDERECT, 0xFFFFFF);
        Solid(ResId::IMAGE_GUIDEARROW, 0x0000FF);
        Solid(ResId::IMAGE_GUIDEHIT, 0xFF0000);
        Solid(ResId::IMAGE_ALPHABALL, 0x00FF00);
        Solid(ResId::IMAGE_GUIDERECT2, 0xFF0000);
        mGun = new Gun();
        mGun->SetPos(325, 30);
        mGun->SetAngle(kDown, true);
        mView.mState = FieldView::STATE_PRESHOT;
    }
    void TearDown() override
    {
        // The image table holds raw pointers into mImages, so the entries are cleared while the
        // images still exist.
        for (int id : mIds)
            SetImageById(id, nullptr);
        if (mRir.get())
            mView.mMgr.RemoveObj(mRir.get());
        RendererTest::TearDown();
        // Gravity is a static member and would otherwise carry over into the next test.
        PhysObj::mGravity = PhysObj::mDefaultGravity;
    }
    // Registers an opaque 4 x 4 image of one colour, so that a sampled pixel tells which kind of
    // guide part was drawn there.
    void Solid(int id, int rgb)
    {
        std::vector<unsigned char> pixels(4 * 4 * 4, 255);
        for (size_t i = 0; i < pixels.size(); i += 4)
        {
            pixels[i] = static_cast<unsigned char>(rgb >> 16);
            pixels[i + 1] = static_cast<unsigned char>(rgb >> 8);
            pixels[i + 2] = static_cast<unsigned char>(rgb);
        }
        mImages.push_back(std::make_unique<Image>(PixelFormat_RGBA8888, 4, 4, pixels.data()));
        SetImageById(id, mImages.back().get());
        mIds.push_back(id);
    }
    void AddRir()
    {
        mRir = new Ball(true);
        mRir->SetIsRir(true);
        mRir->SetPos(kRirX, kRirY);
        mView.mMgr.AddObj(mRir.get());
    }
    // The screen under the simulated path point k.
    VaskTest::Rgba At(const ScreenPixels& screen, int k) const
    {
        // Scaling by 320 / 600 maps field x 325 to pixel column 173. The checked at() throws if
        // the path is shorter than k.
        const VaskVector2 p = mGun->mGuidePoints.at(static_cast<size_t>(k));
        return screen.At(static_cast<int>(p.x * 320 / 600), static_cast<int>(p.y * 320 / 600));
    }
    // The screen under the ideal parabola's step i.
    VaskTest::Rgba AtStep(const ScreenPixels& screen, int i) const
    {
        // Works without stored points, so it can also look beyond the path's end. Step 42 lies 4 *
        // 42 + 0.025 * 42 * 42 = 212.1 units below the muzzle.
        const float y = mGun->mMuzzleY + 4 * static_cast<float>(i) + 0.025f * static_cast<float>(i * i);
        return screen.At(static_cast<int>(mGun->mMuzzleX * 320 / 600), static_cast<int>(y * 320 / 600));
    }
    // The red limit keeps white pixels and the red hit symbol from passing as a dash.
    static bool Dash(const VaskTest::Rgba& p) { return p[1] > 100 && p[0] < 40; }
    static bool Dark(const VaskTest::Rgba& p) { return p[0] < 10 && p[1] < 10 && p[2] < 10; }

    FakeFieldView mView;
    std::vector<std::unique_ptr<Image>> mImages;
    std::vector<int> mIds;
    SmartPtr<Ball> mRir;
    SmartPtr<Gun> mGun;
};

TEST_F(GunGuideDraw, StraightGuideDashesUpToTheContactSymbol)
{
    AddRir();
    mGun->UpdateBouncyGuide();
    ASSERT_EQ(mGun->mGuideHitStep, 37);
    Graphics g;
    mGun->DrawGuide(&g, true);
    FinishFrame();
    const ScreenPixels screen = ReadScreen();
    // Dashes belong to steps 6, 10, up to 34, and each is sampled three points earlier, at points
    // 3, 7, up to 31.
    for (int i = 6; i <= 34; i += 4)
        EXPECT_TRUE(Dash(At(screen, i - 3))) << "dash " << i;
    EXPECT_TRUE(Dark(At(screen, 5))); // between the dashes of steps 6 and 10
    // The stored path stops at point 37, so the check that nothing is drawn past the contact needs
    // the computed parabola.
    EXPECT_TRUE(Dark(AtStep(screen, 42)));
    const VaskTest::Rgba hit = screen.At(static_cast<int>(mGun->mGuideHitPos.x * 320 / 600),
                                         static_cast<int>(mGun->mGuideHitPos.y * 320 / 600));
    EXPECT_GT(hit[0], 200);
    EXPECT_LT(hit[1], 40);
}

TEST_F(GunGuideDraw, RevealCounterShowsTheFirstDashesWithoutTheArrow)
{
    mGun->UpdateBouncyGuide(); // nothing in the way
    mView.mReveal = 13;
    Graphics g;
    mGun->DrawGuide(&g, true);
    FinishFrame();
    const ScreenPixels screen = ReadScreen();
    for (int i : {6, 10, 14})
        EXPECT_TRUE(Dash(At(screen, i - 3))) << i;
    // Step 18 is where the next dash would be, and step 50 is where the full guide has its arrow
    // head.
    for (int i : {18, 50})
        EXPECT_TRUE(Dark(AtStep(screen, i))) << i;
}

TEST_F(GunGuideDraw, FullGuideEndsInTheArrowHead)
{
    mGun->UpdateBouncyGuide();
    Graphics g;
    mGun->DrawGuide(&g, true);
    FinishFrame();
    const ScreenPixels screen = ReadScreen();
    EXPECT_TRUE(Dash(At(screen, 46 - 3)));
    const VaskTest::Rgba arrow = At(screen, 50 - 3);
    EXPECT_GT(arrow[2], 100);
    EXPECT_LT(arrow[1], 40);
}

TEST_F(GunGuideDraw, RibbonStartsAtTheContact)
{
    AddRir();
    mGun->SetDoBouncyGuide(true);
    mGun->UpdateBouncyGuide();
    const int last = static_cast<int>(mGun->mGuidePoints.size()) - 1;
    ASSERT_GT(last, 60);
    // Point 50 lies after a start of 37 but before a start of 70. The same path must therefore
    // show the ribbon there in the first pass and background in the second.
    for (int start : {37, 70})
    {
        Vask::BeginFrame();
        mGun->mGuideHitStep = start;
        Graphics g;
        mGun->DrawBouncyGuide(&g);
        FinishFrame();
        const ScreenPixels screen = ReadScreen();
        const VaskTest::Rgba p = At(screen, 50);
        if (start == 37)
            EXPECT_GT(p[0], 20) << "ribbon at point 50";
        else
            EXPECT_TRUE(Dark(p));
    }
}

} // namespace
