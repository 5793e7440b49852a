/*
 * Checks the functions that hand out GL contexts by plain pointer, and the free list behind them.
 * They work on state shared by the whole process: the registered display, the main framebuffer and
 * the contexts waiting for reuse. A display has to be registered before a context can be made, and
 * a destroyed context goes to the free list, from which the next creation takes it. Since that
 * state outlives a test, the fixture unregisters its display after each one.
 */
#include "platform/host/GLContextFunctions.h"
#include "platform/host/GlApi.h"
#include "platform/host/GlContext.h"
#include "platform/host/HeadlessDisplay.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace Vask;

namespace
{

class GLContextFunctionsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string error;
        mDisplay = HeadlessDisplay::Open(&error);
        ASSERT_TRUE(mDisplay) << error;
    }
    // The order matters: the display is unregistered first, which also destroys the free contexts
    // while it still exists, then this thread lets go of its context, and only then is the display
    // closed.
    void TearDown() override
    {
        SetMainGLDisplay(nullptr);
        GlContext::ReleaseCurrent();
        mDisplay.reset();
    }
    std::unique_ptr<HeadlessDisplay> mDisplay;
};

} // namespace

TEST_F(GLContextFunctionsTest, NothingIsMadeBeforeTheDisplayIsRegistered)
{
    EXPECT_EQ(GetMainGLContext(), nullptr);
    EXPECT_EQ(CreateGLContext(), nullptr);
    EXPECT_EQ(GetMainFrameBuffer(), 0u);

    SetMainGLDisplay(mDisplay.get());
    SetMainFrameBuffer(7);
    EXPECT_EQ(GetMainGLContext(), &mDisplay->MainContext());
    EXPECT_EQ(GetMainFrameBuffer(), 7u);
}

TEST_F(GLContextFunctionsTest, AThreadContextIsCurrentThereAndReturnsForReuse)
{
    SetMainGLDisplay(mDisplay.get());
    void* context = CreateGLContext();
    ASSERT_NE(context, nullptr);
    EXPECT_NE(context, GetMainGLContext());

    bool currentThere = false;
    bool clearedAfter = false;
    std::thread(
        [&]
        {
            // The version string is asked for as well, because GL answers it only when a context
            // is really current on the calling thread.
            currentThere = SetCurrentGLContext(context) && GetCurrentGLContext() == context &&
                           glGetString(GL_VERSION) != nullptr;
            glFinish();
            // Destroying the context on the thread that uses it also makes it current nowhere, so
            // another thread can take it later.
            DestroyGLContext(context);
            clearedAfter = GetCurrentGLContext() == nullptr;
        })
        .join();
    EXPECT_TRUE(currentThere);
    EXPECT_TRUE(clearedAfter);
    EXPECT_EQ(FreeGLContextCount(), 1u);

    EXPECT_EQ(CreateGLContext(), context); // reused, not made anew
    EXPECT_EQ(FreeGLContextCount(), 0u);
    DestroyGLContext(context);
}

TEST_F(GLContextFunctionsTest, TheMainContextIsNeverReturned)
{
    SetMainGLDisplay(mDisplay.get());
    ASSERT_TRUE(SetCurrentGLContext(GetMainGLContext()));
    // Destroying the main context does nothing: it stays current and does not enter the free list,
    // from which it could be handed out as a thread's context.
    DestroyGLContext(GetMainGLContext());
    EXPECT_EQ(GetCurrentGLContext(), GetMainGLContext());
    EXPECT_EQ(FreeGLContextCount(), 0u);
    EXPECT_TRUE(SetCurrentGLContext(nullptr));
    EXPECT_EQ(GetCurrentGLContext(), nullptr);
}

TEST_F(GLContextFunctionsTest, TheHundredthReturnedContextEmptiesTheFreeList)
{
    SetMainGLDisplay(mDisplay.get());
    std::vector<void*> contexts;
    // All are made before the first is returned; otherwise the free list would hand the same
    // context out again and never fill.
    for (size_t i = 0; i < kMaxFreeGLContexts; ++i)
    {
        contexts.push_back(CreateGLContext());
        ASSERT_NE(contexts.back(), nullptr);
    }
    // Returns all but the last, which leaves the list one short of its limit. The return after it
    // reaches the limit and empties the list.
    for (size_t i = 0; i + 1 < contexts.size(); ++i)
        DestroyGLContext(contexts[i]);
    EXPECT_EQ(FreeGLContextCount(), kMaxFreeGLContexts - 1);
    DestroyGLContext(contexts.back());
    EXPECT_EQ(FreeGLContextCount(), 0u);

    // Unregistering the display also destroys what is free.
    DestroyGLContext(CreateGLContext());
    EXPECT_EQ(FreeGLContextCount(), 1u);
    SetMainGLDisplay(nullptr);
    EXPECT_EQ(FreeGLContextCount(), 0u);
}
