#include "framework/app/VaskAppBridge.h"
#include "framework/core/Win32Emulation.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/host/GLContextFunctions.h"
#include "platform/host/HeadlessDisplay.h"

#include "TestApp.h"
#include "platform/host/GlApi.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace Vask;
using namespace VaskTest;

namespace
{

using UpdateLoop = AppTest;

// Empties the log after counting, so each call tells only the steps run since the one before.
int StepsOf(TestApp& app)
{
    int steps = Count(app.log, "step");
    app.log.clear();
    return steps;
}

} // namespace

TEST_F(UpdateLoop, FixedStepsFromTheFakeClock)
{
    TestApp app;
    app.Init();

    VaskAppBridge_Update();
    EXPECT_EQ(StepsOf(app), 1) << "the first frame runs one step";
    EXPECT_EQ(app.mUpdateTimeRemainder, 0.0);

    // 4 ms left over and 25 ms passed make 29 ms: two steps of 10 ms, with 9 ms carried on.
    app.mUpdateTimeRemainder = 0.004;
    clock.Advance(0.025);
    VaskAppBridge_Update();
    EXPECT_EQ(StepsOf(app), 2);
    EXPECT_NEAR(app.mUpdateTimeRemainder, 0.009, 1e-9);

    // 1.009 s would be a hundred steps; ten run, and the remainder goes to zero so the next frame
    // has nothing to catch up on.
    clock.Advance(1.0);
    VaskAppBridge_Update();
    EXPECT_EQ(StepsOf(app), 10) << "the cap drops the rest of a long pause";
    EXPECT_NEAR(app.mUpdateTimeRemainder, 0.0, 1e-9);

    // Half a step's time runs nothing and is only carried over.
    clock.Advance(0.005);
    VaskAppBridge_Update();
    EXPECT_EQ(StepsOf(app), 0);

    // A negative remainder restarts the clock like the first frame.
    app.mUpdateTimeRemainder = -1.0;
    // Half a second would reach the cap of ten steps if it were counted; a single step shows that
    // it was not.
    clock.Advance(0.5);
    VaskAppBridge_Update();
    EXPECT_EQ(StepsOf(app), 1);

    // 1 + 2 + 10 + 0 + 1 steps. The music is updated once a step, while the context is switched
    // once for each of the five updates, even the one that ran no step.
    EXPECT_EQ(app.mUpdateCount, 14);
    EXPECT_EQ(app.music->updates, 14);
    EXPECT_EQ(Count(app.graphics.calls, "SwitchToMainContext"), 5);
}

TEST_F(UpdateLoop, DefaultClockNeverReadsAsUnset)
{
    // Null puts the default clock back; it starts at 1 or more, so a reading is never zero.
    VaskAppBase::SetClock(nullptr);
    double first = VaskAppBase::Now();
    EXPECT_GE(first, 1.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_GT(VaskAppBase::Now(), first);
}

TEST_F(UpdateLoop, CompletionHookRunsOnceBeforeTheStep)
{
    TestApp app;
    app.Init();
    // Three calls must give three steps and one completion, which comes after the first step. The
    // progress then reads 1.0 although no tasks were announced.
    app.mLoadingThreadCompleted = true;
    app.UpdateFrames();
    app.UpdateFrames();
    app.UpdateFrames();
    EXPECT_EQ(app.log, (std::vector<std::string>{"step", "completed", "step", "step"}));
    EXPECT_TRUE(app.mLoadingCompletionReported);
    EXPECT_EQ(app.GetLoadingThreadProgress(), 1.0);
}

TEST_F(UpdateLoop, SafeDeletedWidgetGoesAtTheEndOfTheSameStep)
{
    struct Dropping : LogWidget
    {
        using LogWidget::LogWidget;
        void Update() override
        {
            LogWidget::Update();
            // Taken out of the tree before it is queued, because the queue deletes it within this
            // step and the manager must not be left with a pointer to it.
            gVaskAppBase->mWidgetManager->RemoveWidget(victim);
            gVaskAppBase->SafeDeleteWidget(victim);
        }
        Widget* victim = nullptr;
    };
    TestApp app;
    app.Init();
    // The dropper is added first and so updated first. The log has no "b update": a widget removed
    // during the pass is not updated any more.
    auto* dropper = new Dropping(&app.log, "a");
    auto* victim = new LogWidget(&app.log, "b");
    dropper->victim = victim;
    app.mWidgetManager->AddWidget(dropper);
    app.mWidgetManager->AddWidget(victim);
    app.UpdateFrames();
    EXPECT_EQ(app.log, (std::vector<std::string>{"step", "a update", "b deleted"}));
    app.mWidgetManager->RemoveWidget(dropper);
    app.SafeDeleteWidget(dropper);
    app.SafeDeleteWidget(nullptr);
    // No step follows to empty the list, so it is processed by hand; the null queued above must do
    // no harm.
    app.ProcessSafeDeleteList();
    EXPECT_TRUE(app.mSafeDeleteList.empty());
}

TEST_F(UpdateLoop, DrawGoesThroughTheRendererAroundTheTree)
{
    TestApp app;
    app.Init();
    // Drops the calls Init made, so that the list holds this frame's only.
    app.graphics.calls.clear();
    VaskAppBridge_GraphicsLock();
    VaskAppBridge_Draw();
    VaskAppBridge_GraphicsUnlock();
    EXPECT_EQ(app.graphics.calls, (std::vector<std::string>{"BeginFrame", "EndFrame"}));
    VaskAppBridge_GraphicsSetWorldRotation(-90.0f);
    EXPECT_EQ(app.graphics.rotation, -90.0f);
}

// Loading thread --------------------------------------------------------------------------

namespace
{

// What the loading procedure reports; owned by the test, so it outlives the application.
struct LoadingProbe
{
    // Atomic because the loading thread writes these while the test's thread reads them.
    std::atomic<int> runs{0};
    std::atomic<bool> reachedLastTask{false};
    std::atomic<bool> stoppedEarly{false};
    std::atomic<bool> finished{false};

    // Gives up after ten seconds without failing, so a test that relies on the last task checks
    // reachedLastTask itself.
    void WaitUntilLastTask()
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!reachedLastTask && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

// Announces four tasks, finishes three, then holds the fourth until shutdown (or a timeout).
// It touches only base members and the probe, so it may still run while the object is being
// destroyed and the base destructor waits for it.
class LoadingApp : public TestApp
{
  public:
    explicit LoadingApp(LoadingProbe* probe) : probe(probe) {}

    void LoadingThreadProc() override
    {
        // Both pointers are taken before the wait: the member probe belongs to the derived part,
        // which is gone by the time the base destructor waits.
        VaskAppBase* base = this;
        LoadingProbe* out = probe;
        ++out->runs;
        base->mNumLoadingThreadTasks = 4;
        base->mCompletedLoadingThreadTasks = 3;
        // Set after both counts, so whoever sees the flag also sees 3 of 4 tasks done.
        out->reachedLastTask = true;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!base->mShutdown && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        out->stoppedEarly = base->mShutdown.load();
        if (!out->stoppedEarly)
            base->mCompletedLoadingThreadTasks = 4;
        // Written last, so a true value means the procedure got to its end.
        out->finished = true;
    }

    LoadingProbe* probe;
};

using LoadingThread = AppTest;

} // namespace

TEST_F(LoadingThread, ProgressAndEarlyStopOnShutdown)
{
    LoadingProbe probe;
    LoadingApp app(&probe);
    app.Init();
    EXPECT_EQ(app.GetLoadingThreadProgress(), 0.0);
    app.Start();
    // Start has already started the thread; this second request must not run the procedure again,
    // which the count of runs checks below.
    app.StartLoadingThread();
    probe.WaitUntilLastTask();
    ASSERT_TRUE(probe.reachedLastTask);
    EXPECT_EQ(app.GetLoadingThreadProgress(), 0.75);
    EXPECT_FALSE(app.mLoadingThreadCompleted);

    // Shutdown has to come before the wait, since it is what releases the procedure; otherwise the
    // wait would last until the ten-second timeout.
    app.Shutdown();
    app.WaitForLoadingThread();
    EXPECT_TRUE(probe.stoppedEarly);
    EXPECT_EQ(probe.runs, 1);
    EXPECT_TRUE(app.mLoadingThreadCompleted);
    // Until the main thread has reported completion the fraction stands.
    EXPECT_EQ(app.GetLoadingThreadProgress(), 0.75);
    // The update reports completion on this thread, and from then on the progress is 1.0 although
    // only 3 of 4 tasks were counted.
    app.UpdateFrames();
    EXPECT_EQ(app.GetLoadingThreadProgress(), 1.0);
    EXPECT_EQ(Count(app.log, "completed"), 1);
}

TEST_F(LoadingThread, ProgressClampsAndNeedsAnnouncedTasks)
{
    TestApp app;
    // The flags are set by hand and no thread runs. With no tasks announced the progress is 0
    // rather than a division by zero; 5 of 4 would be 1.25 and is held at 1.
    app.mLoadingThreadStarted = true;
    app.mLoadingThreadCompleted = true; // nothing to wait for on destruction
    EXPECT_EQ(app.GetLoadingThreadProgress(), 0.0);
    app.mNumLoadingThreadTasks = 4;
    app.mCompletedLoadingThreadTasks = 5;
    EXPECT_EQ(app.GetLoadingThreadProgress(), 1.0);
}

TEST_F(LoadingThread, NotStartedWithoutAutoStart)
{
    LoadingProbe probe;
    LoadingApp app(&probe);
    app.mAutoStartLoadingThread = false;
    app.Init();
    app.Start();
    EXPECT_FALSE(app.mLoadingThreadStarted);
    app.WaitForLoadingThread(); // returns at once
    EXPECT_EQ(probe.runs, 0);
}

TEST_F(LoadingThread, DestructionStopsAndWaitsForTheThread)
{
    LoadingProbe probe;
    auto* app = new LoadingApp(&probe);
    app->Init();
    app->Start();
    probe.WaitUntilLastTask();
    // The procedure would give up by itself after ten seconds, so a deletion that takes under five
    // shows that the shutdown flag ended it.
    auto start = std::chrono::steady_clock::now();
    delete app; // sets mShutdown, then waits until the procedure has returned
    EXPECT_TRUE(probe.finished);
    EXPECT_TRUE(probe.stoppedEarly);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "stopped early";
    EXPECT_EQ(gVaskAppBase, nullptr);
}

// Life cycle --------------------------------------------------------------------------------

using LifeCycle = AppTest;

TEST_F(LifeCycle, InitByStartOrientation)
{
    const struct
    {
        UI_ORIENTATION orientation;
        const char* message;
        float rotation;
        bool rotated;
    } cases[] = {
        {3, "*** STARTING LANDSCAPE LEFT ***\n", 90.0f, true},
        {4, "*** STARTING LANDSCAPE RIGHT ***\n", -90.0f, true},
        {1, "", 0.0f, false},
        {2, "", 0.0f, false},
    };
    for (const auto& c : cases)
    {
        TestApp app;
        app.mOrientation = c.orientation;
        testing::internal::CaptureStdout();
        app.Init();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
        EXPECT_EQ(app.graphics.rotation, c.rotation);
        // An upright start makes no rotation call at all, rather than one with 0 degrees.
        EXPECT_EQ(Count(app.graphics.calls, "SetWorldRotation"), c.rotated ? 1 : 0);
        EXPECT_EQ(Count(app.graphics.calls, "InitGraphics"), 1);
        EXPECT_TRUE(app.mInitialized);
    }
}

TEST_F(LifeCycle, ConstructionAndInitDefaults)
{
    TestApp app;
    EXPECT_EQ(gVaskAppBase, &app);
    EXPECT_EQ(app.mProductName, "Product");
    EXPECT_EQ(app.mTitle, L"VaskApp");
    EXPECT_EQ(app.mMusicVolume, 0.85);
    EXPECT_EQ(app.mSfxVolume, 0.85);
    EXPECT_EQ(app.mLocale, "en");
    RecordingSoundManager* ownSound = app.sound;
    // Written straight to the fields before Init, which must pass them on to both managers.
    app.mSfxVolume = 0.5;
    app.mMusicVolume = 0.25;
    app.Init();
    EXPECT_EQ(app.mSoundManager, ownSound) << "a manager made before Init is kept";
    EXPECT_EQ(ownSound->volume, 0.5);
    ASSERT_NE(app.music, nullptr);
    EXPECT_EQ(app.mMusicInterface, app.music);
    EXPECT_EQ(app.music->volume, 0.25f);
    EXPECT_EQ(app.mWidgetManager->mWidth, app.mWidth);
    EXPECT_EQ(app.mWidgetManager->mHeight, app.mHeight);

    VaskAppBase plain;
    plain.Init();
    EXPECT_NE(plain.mSoundManager, nullptr);
    EXPECT_NE(plain.mMusicInterface, nullptr);
}

// The C library generator is seeded from the tick count, which follows the host's clock: a run
// on a fixed clock draws the same numbers every time, whatever came before.
TEST_F(LifeCycle, InitSeedsRandomFromTheHostClock)
{
    Win32Emulation::SetTickSource([] { return VaskAppBase::Now(); });
    // Each run restarts the tick count and lets 0.25 s pass, so Init finds 250 ticks both times.
    // The differing earlier seeds would give differing draws if Init did not seed again.
    auto drawsAfterInit = [&](unsigned earlierSeed)
    {
        Win32Emulation::SetGenesis();
        clock.Advance(0.25);
        srandom(earlierSeed);
        TestApp app;
        app.Init();
        std::vector<long> draws;
        for (int i = 0; i < 4; ++i)
            draws.push_back(random());
        return draws;
    };
    const std::vector<long> first = drawsAfterInit(1);
    EXPECT_EQ(drawsAfterInit(2), first);
    srandom(250); // the tick count a quarter second after the clock's start
    for (long draw : first)
        EXPECT_EQ(random(), draw);
    // The tick source is shared by the whole process, so it is put back for the tests that follow.
    Win32Emulation::SetTickSource(nullptr);
}

TEST_F(LifeCycle, InitAfterShutdownDoesNothing)
{
    TestApp app;
    // Shutdown is allowed without Init before it, and it is final: the later Init must not touch
    // the graphics.
    app.Shutdown();
    EXPECT_TRUE(app.mShutdown);
    app.Init();
    EXPECT_FALSE(app.mInitialized);
    EXPECT_TRUE(app.graphics.calls.empty());
}

TEST_F(LifeCycle, ShutdownWritesSettingsOnlyWhenRead)
{
    {
        TestApp app;
        app.Shutdown();
        EXPECT_EQ(app.settingsWrites, 0) << "settings never read are not written back";
    }
    TestApp app;
    app.Init();
    EXPECT_TRUE(app.mSettingsRead);
    app.Shutdown();
    EXPECT_EQ(app.settingsWrites, 1);
}

TEST_F(LoadingThread, RunsWithASharedContextReturnedAfterwards)
{
    std::string error;
    auto display = HeadlessDisplay::Open(&error);
    ASSERT_TRUE(display) << error;
    SetMainGLDisplay(display.get());
    // Counted before the application exists, to tell afterwards whether the thread's context came
    // back to the free ones.
    size_t freeBefore = FreeGLContextCount();

    struct ContextApp : TestApp
    {
        void LoadingThreadProc() override
        {
            VaskAppBase* base = this;
            seen = GetCurrentGLContext();
            // A version string comes only from a working current context, so this tests more than
            // the pointer does.
            hasGL = glGetString(GL_VERSION) != nullptr;
            base->mNumLoadingThreadTasks = 1;
            base->mCompletedLoadingThreadTasks = 1;
        }
        std::atomic<void*> seen{nullptr};
        std::atomic<bool> hasGL{false};
    };
    {
        ContextApp app;
        app.Init();
        app.Start();
        // The procedure writes to members of ContextApp, so it must have returned before they are
        // read or the object goes.
        app.WaitForLoadingThread();
        EXPECT_NE(app.seen.load(), nullptr);
        // A context can be current on one thread at a time, so the loading thread needs one other
        // than the main one.
        EXPECT_NE(app.seen.load(), GetMainGLContext());
        EXPECT_TRUE(app.hasGL);
        EXPECT_EQ(FreeGLContextCount(), freeBefore + 1) << "the context waits for reuse";
    }
    // Unset while the display still exists, so that no global pointer outlives it.
    SetMainGLDisplay(nullptr);
}
