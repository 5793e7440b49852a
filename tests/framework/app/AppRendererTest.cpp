/*
 * Runs an application against the renderer's test screen and reads back what reached it. One test
 * draws a frame through the bridge and probes two pixels; the other turns the interface and
 * follows the screen size from the application to the renderer and into a new Graphics.
 */
#include "tests/framework/graphics/RenderTestSupport.h"

#include "framework/app/AppServices.h"
#include "framework/app/VaskAppBase.h"
#include "framework/app/VaskAppBridge.h"
#include "framework/core/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/host/GlApi.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vask;
using namespace VaskTest;

namespace
{

// The renderer's test screen with an application wired to it by the shell's composition root.
class AppRenderer : public RendererTest
{
  protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        if (HasFatalFailure())
            return;
        mApp = std::make_unique<VaskAppBase>();
        AppServices::Install(mApp.get());
    }
    void TearDown() override
    {
        // The application goes before the base fixture takes its screen down.
        mApp.reset();
        RendererTest::TearDown();
    }
    std::unique_ptr<VaskAppBase> mApp;
};

// A widget that fills a rectangle on the screen.
struct FillWidget : Widget
{
    void Draw(Graphics*) override
    {
        // The Graphics passed in is ignored; a new one fills pixels 50 to 52 across and 60 to 62
        // down, so the probe at (51, 61) hits the middle.
        Graphics g;
        g.SetColor(Color(0, 200, 0));
        g.FillRect(50, 60, 3, 3);
    }
};

TEST_F(AppRenderer, AppFramesBeginAndEndThroughTheRenderer)
{
    // Leftover content is cleared by the frame's start.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    FillWidget widget;
    mApp->mWidgetManager->AddWidget(&widget);
    VaskAppBridge_GraphicsLock();
    VaskAppBridge_Draw();
    VaskAppBridge_GraphicsUnlock();
    // The widget lives on the stack, so the manager must let go of it before the test returns.
    mApp->mWidgetManager->RemoveWidget(&widget);
    glFinish();
    EXPECT_EQ(GetRenderStats().drawCalls, 1);
    EXPECT_TRUE(Near(Probe(51, 61), {0, 200, 0, 255}));
    EXPECT_TRUE(Near(Probe(0, 0), {0, 0, 0, 0}));
}

TEST_F(AppRenderer, TheApplicationHandsTheRendererItsScreenSize)
{
    mApp->mWidth = 960;
    mApp->mHeight = 640;
    mApp->InterfaceOrientationChanged(3);
    int width = 0;
    int height = 0;
    GetScreenSize(&width, &height);
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 640);
    const Graphics g;
    EXPECT_EQ(g.mClipRect.mWidth, 960);
    EXPECT_EQ(g.mClipRect.mHeight, 640);
    // Orientation 1 exchanges the sides: 960 by 640 becomes 640 by 960.
    mApp->InterfaceOrientationChanged(1);
    GetScreenSize(&width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 960);
}

} // namespace
