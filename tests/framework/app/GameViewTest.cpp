// The GL view on a headless display: surfaces, locked geometry and where window points land.
#include "framework/app/GameView.h"
#include "framework/app/GameViewController.h"
#include "framework/app/VaskAppBase.h"
#include "platform/host/GLContextFunctions.h"
#include "platform/host/GlApi.h"
#include "platform/host/GlContext.h"
#include "platform/host/HeadlessDisplay.h"
#include "platform/host/OesFramebuffer.h"
#include "platform/host/ScreenTarget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using Vask::TPoint;
using Vask::TRect;

// Each test gets its own display and fills mView itself, or leaves it empty as the controller test
// does.
class GameViewTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string error;
        mDisplay = Vask::HeadlessDisplay::Open(&error);
        // A fatal failure here makes gtest skip the test body, so the tests may use *mDisplay
        // unchecked. TearDown still runs then, and resetting the empty pointers does nothing.
        ASSERT_TRUE(mDisplay) << error;
    }
    void TearDown() override
    {
        // The order matters: the view goes while the display it was created on is still open, then
        // the main display pointer is cleared and the context released, and only then is the
        // display destroyed.
        mView.reset();
        Vask::SetMainGLDisplay(nullptr);
        Vask::GlContext::ReleaseCurrent();
        mDisplay.reset();
    }

    std::unique_ptr<Vask::HeadlessDisplay> mDisplay;
    std::unique_ptr<Vask::GameView> mView;
};

// Counts the callbacks, so a test can tell that each CreateSurface call reports exactly one
// resize.
struct Resized : Vask::EAGLViewDelegate
{
    void DidResizeEAGLSurfaceForView(Vask::EAGLView*) override { ++count; }
    int count = 0;
};

TEST_F(GameViewTest, CreatingTheViewMakesItsContextCurrentAndMain)
{
    mView = Vask::GameView::Create(*mDisplay, TRect<float>(0, 0, 320, 480));
    ASSERT_TRUE(mView);
    EXPECT_TRUE(mView->IsCurrentContext());
    EXPECT_EQ(Vask::GetMainGLContext(), mView->Context());
    EXPECT_EQ(mView->PixelFormat(), Vask::kEAGLColorFormatRGB565);
    // Checking the answer again after clearing shows that the earlier true came from the real
    // state of the context.
    mView->ClearCurrentContext();
    EXPECT_FALSE(mView->IsCurrentContext());
}

TEST_F(GameViewTest, FirstSurfaceStaysBoundAndALaterOneDoesNot)
{
    mView = Vask::GameView::Create(*mDisplay, TRect<float>(0, 0, 320, 480));
    ASSERT_TRUE(mView);
    Resized delegate;
    mView->SetDelegate(&delegate);
    mView->SetContentScaleFactor(2.0f);
    // Bounds of 320 x 480 at a scale of 2 make 640 x 960, the size handed over here.
    ASSERT_TRUE(mView->CreateSurface(640, 960));
    EXPECT_EQ(delegate.count, 1);
    EXPECT_EQ(mView->Screen()->Width(), 640);
    EXPECT_EQ(mView->Screen()->Height(), 960);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
    EXPECT_EQ(GLuint(bound), mView->Framebuffer());
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 960);
    EXPECT_FLOAT_EQ(mView->SurfaceSize().mX, 640.0f);

    // Something else bound: a later surface leaves it bound and the viewport alone.
    const Vask::OesFramebuffer& fbo = Vask::OesFramebuffer::Get();
    fbo.BindFramebuffer(GL_FRAMEBUFFER_OES, 0);
    // A 10 x 10 viewport matches neither surface size, so any viewport set by the next
    // CreateSurface would show up below.
    glViewport(0, 0, 10, 10);
    ASSERT_TRUE(mView->CreateSurface(320, 480));
    EXPECT_EQ(delegate.count, 2);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
    EXPECT_EQ(bound, 0);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 10);
    // The view still owns a framebuffer after the second surface, although 0 stays bound.
    EXPECT_NE(mView->Framebuffer(), 0u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GameViewTest, LockedBoundsAndCentreStayPut)
{
    mView = Vask::GameView::Create(*mDisplay, TRect<float>(0, 0, 320, 480));
    ASSERT_TRUE(mView);
    mView->SetLockBounds(true);
    // While the bounds are locked the new rectangle is dropped, so the width stays 320 and does
    // not become 480.
    mView->SetBounds(TRect<float>(0, 0, 480, 320));
    EXPECT_FLOAT_EQ(mView->Bounds().mWidth, 320.0f);
    mView->SetLockBounds(false);
    // Only the one SetBounds call is captured. The fractions are cut off, not rounded: 320.7
    // prints as 320.
    testing::internal::CaptureStdout();
    mView->SetBounds(TRect<float>(0, 0, 320.7f, 480.2f));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Setting Bounds: 320x480\n");
    // The given centre is ignored even with the bounds unlocked. It stays half of the bounds:
    // 320.7 / 2 = 160.35 and 480.2 / 2 = 240.1.
    mView->SetCenter(TPoint<float>(7, 9));
    EXPECT_FLOAT_EQ(mView->Center().mX, 160.35f);
    EXPECT_FLOAT_EQ(mView->Center().mY, 240.1f);
}

// A point of the landscape window lands on the view point that the application maps back to the
// same place of the game, in both landscape orientations.
TEST_F(GameViewTest, WindowPointsRoundTripThroughTheApplicationMapping)
{
    mView = Vask::GameView::Create(*mDisplay, TRect<float>(0, 0, 320, 480));
    ASSERT_TRUE(mView);
    Vask::VaskAppBase app;
    app.mWidth = 960;
    app.mHeight = 640;
    for (int orientation : {3, 4})
    {
        // View and application must hold the same orientation, since the application's mapping has
        // to undo the turn that the view applies to the point.
        mView->SetPresentOrientation(orientation);
        app.mOrientation = orientation;
        // A window of 1920 x 1280 units showing the 960 x 640 game.
        TPoint<float> view = mView->LocationInView(200.0f, 1000.0f, 1920.0f, 1280.0f);
        float x = 0;
        float y = 0;
        app.MapScreenPointToLogicalPoint(view.mX, view.mY, &x, &y);
        // The window is twice the game's size both ways, so (200, 1000) has to come back as (100,
        // 500). The tolerance leaves room for float rounding on the way through both mappings.
        EXPECT_NEAR(x, 100.0f, 1e-3) << orientation;
        EXPECT_NEAR(y, 500.0f, 1e-3) << orientation;
    }
    EXPECT_EQ(Vask::gVaskAppBase, &app);
}

TEST_F(GameViewTest, ControllerTurnsOnlyWhenTheApplicationAllows)
{
    Vask::GameViewController controller(*mDisplay, TRect<float>(0, 0, 320, 480), 3);
    ASSERT_TRUE(controller.LoadView());
    // No application object: the bridge answers no.
    EXPECT_FALSE(controller.RotateInterfaceTo(4));
    EXPECT_EQ(controller.InterfaceOrientation(), 3);
    Vask::VaskAppBase app;
    EXPECT_FALSE(controller.RotateInterfaceTo(1)) << "portrait is not supported";
    EXPECT_FALSE(controller.RotateInterfaceTo(3)) << "already there";
    EXPECT_TRUE(controller.RotateInterfaceTo(4));
    EXPECT_EQ(controller.InterfaceOrientation(), 4);
    EXPECT_EQ(controller.View()->PresentOrientation(), 4);
    controller.UnloadView();
}

} // namespace
