/*
 * Runs the game from the host's side: opens a window or a headless display, loads the game on a
 * second thread, then steps it frame by frame until something asks to quit. Run ties this together
 * as Launch, WaitForLoad, a loop of RunFrame, and Terminate, which undoes the launch in a fixed
 * order. The load thread and the main thread meet in a locked queue of calls and a few flags, and
 * the GL context is released by the load thread before the main thread takes it. Window events and
 * scripted input share one path, from HandleEvent through the view to DispatchTouches and the
 * game's bridge functions. Focus and minimise events pass through small state guards before the
 * delegate methods stop or restart the drawing.
 */
#include "framework/app/AppController.h"

#include "framework/app/VaskAppBase.h"
#include "framework/app/VaskAppBridge.h"
#include "framework/app/VaskGameCenter.h"
#include "framework/app/VaskTracker.h"
#include "framework/core/Win32Emulation.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/TextDrawObserver.h"
#include "framework/widgets/KeyInterpolator.h"
#include "platform/DesktopUrlOpener.h"
#include "platform/FolderLock.h"
#include "platform/PlatformEnvironment.h"
#include "platform/RecordingUrlOpener.h"
#include "platform/ThreadSignalStack.h"
#include "platform/host/FixedStepClock.h"
#include "platform/host/FramePacer.h"
#include "platform/host/GLContextFunctions.h"
#include "platform/host/GlApi.h"
#include "platform/host/GlContext.h"
#include "platform/host/HeadlessDisplay.h"
#include "platform/host/HostEvent.h"
#include "platform/host/HostImagePicker.h"
#include "platform/host/MonotonicClock.h"
#include "platform/host/PickedImage.h"
#include "platform/host/ScreenTarget.h"
#include "platform/host/Screenshot.h"
#include "platform/host/TerminationSignals.h"
#include "platform/host/TextFieldOverlay.h"
#include "platform/host/WindowDisplay.h"
#include "platform/services/ApplicationNotifications.h"
#include "platform/services/FakeRunLoopClock.h"
#include "platform/services/NotificationCenter.h"
#include "platform/services/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace Vask
{

namespace
{

// Does not own the controller. The latest controller to be constructed or launched takes this slot
// and its destructor empties it, so readers must be ready for null.
AppController* gAppController = nullptr;

// The platform's life-cycle notice, posted after the delegate has handled the event.
void PostApplicationNotification(const char* name, const AppController* sender)
{
    NotificationCenter::Default().Post(name, sender);
}

} // namespace

// Start and end angle in degrees, indexed by [from][to]. Orientations run from 1 to 4, so row 0
// and column 0 are fillers. The pairs are chosen to turn the short way: [2][4] goes from 180 to
// 270 rather than to -90, which makes it a quarter turn, and [3][4] goes from 90 to -90, a half
// turn.
const float AppController::RotationTab[5][5][2] = {
    {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},           {{0, 0}, {0, 0}, {0, 180}, {0, 90}, {0, -90}},
    {{0, 0}, {180, 0}, {0, 0}, {180, 90}, {180, 270}},  {{0, 0}, {90, 0}, {90, 180}, {0, 0}, {90, -90}},
    {{0, 0}, {-90, 0}, {-90, -180}, {-90, 90}, {0, 0}},
};

// Builds only the text field; the clock, window and view come later in Launch and LoadGame.
// HandleEvent uses the field without a null check, so it has to exist from the start.
AppController::AppController(const HostOptions& options, const AppEntryPoints& entry)
    : mOptions(options), mEntry(entry)
{
    gAppController = this;
    // The hidden text field: no frame, never in a view until shown.
    mTextField = std::make_unique<HostTextField>();
    mTextField->SetDelegate(this);
    mTextField->SetFont("Arial", 24.0f);
    mTextField->mClearButtonMode = 1;    // while editing
    mTextField->mKeyboardType = 6;       // name phone pad
    mTextField->mAutocorrectionType = 1; // off
}

// After Run this Terminate returns at once. It matters for a controller that was launched but not
// run to its end: the load thread must be joined, since destroying a joinable std::thread ends the
// process.
AppController::~AppController()
{
    Terminate();
    // A controller made later may have taken the slot, and then it must stay.
    if (gAppController == this)
        gAppController = nullptr;
}

AppController* AppController::SharedAppController()
{
    return gAppController;
}

// The platform loop -------------------------------------------------------------------------

int AppController::Run()
{
    std::string error;
    // Read before Launch, so a bad path can return without any teardown.
    if (!mOptions.textCaptionsPath.empty() && !mTextChecks.ReadCaptions(mOptions.textCaptionsPath))
    {
        std::fprintf(stderr, "skelvander: cannot read the captions %s\n", mOptions.textCaptionsPath.c_str());
        return 1;
    }
    // WaitForLoad is tried only after a successful Launch. Either one leaves its reason in error,
    // and both failures share the same teardown.
    if (!Launch(&error) || !WaitForLoad(&error))
    {
        std::fprintf(stderr, "skelvander: %s\n", error.c_str());
        Terminate();
        return 1;
    }
    while (RunFrame())
    {
    }
    // The drawn count can be higher than the run count, because activation and resignation draw a
    // frame themselves. With animation on and no focus change, 10 frames run are reported with 11
    // drawn: the extra one is from the activation after the load.
    const int drawn = mFramesDrawn;
    const int run = mFrame;
    Terminate();
    std::fprintf(mResults, "skelvander: %d frames run, %d drawn, quit cleanly\n", run, drawn);
    std::fflush(mResults);
    mTextChecks.Finish();
    if (!mOptions.textReportPath.empty() && !mTextChecks.WriteReport(mOptions.textReportPath))
    {
        std::fprintf(stderr, "skelvander: cannot write the text report %s\n",
                     mOptions.textReportPath.c_str());
        return 1;
    }
    // The flag also covers a failed window shot and a window command in a headless run, so a
    // script mistake shows in the exit code.
    return mScreenshotFailed ? 1 : 0;
}

// Translates the folder lock's result into a state and a message for the caller. Busy and Refused
// are the states whose message says that this copy quits; Unguarded carries a warning but lets the
// game go on. The lock itself travels in the returned value, which the caller then owns.
AppController::DocumentsLock AppController::LockDocuments()
{
    const std::string folder = PlatformEnvironment::DocumentsDir();
    // Starts as Failed, so a result that was not filled in would end as a refusal and not as a
    // held lock.
    FolderLock::Result result = FolderLock::Result::Failed;
    DocumentsLock taken;
    taken.lock = FolderLock::Take(folder, kDocumentsLockFile, &result, &taken.reason);
    switch (result)
    {
    case FolderLock::Result::Locked:
        taken.state = DocumentsLock::State::Held;
        break;
    case FolderLock::Result::Busy:
        taken.state = DocumentsLock::State::Busy;
        taken.message = "another copy of the game is running on the documents folder " + folder +
                        "; this copy quits without changing anything";
        break;
    case FolderLock::Result::Unsupported:
        taken.state = DocumentsLock::State::Unguarded;
        taken.message = "no lock guards the documents folder: " + taken.reason +
                        "; run one copy of the game at a time on it";
        break;
    case FolderLock::Result::Failed:
        taken.state = DocumentsLock::State::Refused;
        taken.message = "cannot lock the documents folder " + folder + ": " + taken.reason +
                        "; this copy quits without changing anything";
        break;
    }
    return taken;
}

// Shows a box for the two states that stop the game and does nothing for Held and Unguarded.
// ShowError is called on the class, so no window of this controller has to be open.
void AppController::ShowDocumentsLockError(const DocumentsLock& lock)
{
    const std::string folder = PlatformEnvironment::DocumentsDir();
    if (lock.state == DocumentsLock::State::Busy)
        WindowDisplay::ShowError("Skelvander is already running",
                                 "Another copy of Skelvander is running with the documents folder\n" +
                                     folder + "\n\nThis copy quits without changing anything.");
    else if (lock.state == DocumentsLock::State::Refused)
        WindowDisplay::ShowError("Skelvander cannot lock its documents",
                                 "Skelvander cannot lock its documents folder\n" + folder + "\n\n" +
                                     lock.reason +
                                     ".\n\nThe lock keeps two copies of the game from overwriting each "
                                     "other's players, so this copy quits without changing anything.");
}

// Sets up the process-wide environment, then the clock, the pacer, the link opener and the
// display, and at last sends the two life-cycle steps. It returns before the game is loaded: the
// activation at the end just starts the load thread, so WaitForLoad must follow. On failure the
// settings made so far stay in place until Terminate resets them.
bool AppController::Launch(std::string* error)
{
    // The calendar first: reading the settings may date a damaged file it moves aside.
    if (mOptions.localTime)
        PlatformEnvironment::SetLocalTime(mOptions.localTime);
    // Must be set before the delegate runs, since ShowSplash and LoadGame read the size back from
    // the environment.
    PlatformEnvironment::SetDisplaySize(mOptions.displayWidth, mOptions.displayHeight);
    PlatformEnvironment::SetStartupOrientation(mOptions.orientation);
    // Either option replaces the look at the machine's network with fixed flags. Only online is
    // passed on, so it wins when both are set.
    if (mOptions.online || mOptions.offline)
    {
        PlatformEnvironment::SetReachability(
            PlatformEnvironment::ReachabilityFlags{mOptions.online, false, false});
    }
    else
    {
        PlatformEnvironment::ReadReachabilityFromRoutes("");
        // The content server is preferred as the page to probe; the services server is used when
        // no content server is given.
        PlatformEnvironment::SetNetworkProbePage(!mOptions.contentServer.empty() ? mOptions.contentServer
                                                                                 : mOptions.servicesServer);
    }
    PlatformEnvironment::SetContentServer(mOptions.contentServer);
    if (mOptions.fixedClock)
    {
        // Never 0.0: the update loop reads that as "never ran".
        auto clock = std::make_unique<FixedStepClock>(1.0);
        // The application gets a bare pointer. The object stays at the same address when clock is
        // moved into mClock below, and Terminate takes the pointer back before mClock goes.
        VaskAppBase::SetClock(clock.get());
        // The millisecond tick follows it too, so a run's timed screens are exact.
        Win32Emulation::SetTickSource([] { return VaskAppBase::Now(); });
        // Starts at the same time as the fixed clock; RunFrame then copies the new time over in
        // every frame that runs.
        mRunLoopClock = std::make_shared<FakeRunLoopClock>(clock->Now());
        RunLoop::Main().SetClock(mRunLoopClock);
        mClock = std::move(clock);
    }
    else
    {
        mClock = std::make_unique<MonotonicClock>();
    }
    // Needs the clock picked by one of the two branches above, so it cannot be built earlier.
    mPacer = std::make_unique<FramePacer>(*mClock);

    // Links open in the desktop's browser; a headless run only keeps what it was asked to open.
    if (mOptions.headless)
    {
        auto recorder = std::make_shared<RecordingUrlOpener>();
        // The lambda holds its own reference to the recorder, which keeps it alive after this
        // block for as long as the opener is installed.
        PlatformEnvironment::SetURLOpener([recorder](const std::string& url) { return recorder->Open(url); });
    }
    else
    {
        PlatformEnvironment::SetURLOpener(&DesktopUrlOpener::Open);
    }

    std::string message;
    if (mOptions.headless)
    {
        mWindow = HeadlessDisplay::Open(&message);
    }
    else
    {
        WindowOptions window;
        // A size of 0 or less falls back to the display's size. The picture size stays the
        // display's whatever the window's is, so a 640 wide display in a 1280 wide window still
        // has a 640 wide picture.
        window.width = mOptions.windowWidth > 0 ? mOptions.windowWidth : mOptions.displayWidth;
        window.height = mOptions.windowHeight > 0 ? mOptions.windowHeight : mOptions.displayHeight;
        window.hidden = mOptions.hiddenWindow;
        window.fullscreen = mOptions.fullscreen;
        window.pictureWidth = mOptions.displayWidth;
        window.pictureHeight = mOptions.displayHeight;
        window.iconPath = PlatformEnvironment::BundleDir() + "/" + kWindowIconFile;
        mWindow = WindowDisplay::Open(window, &message);
    }
    if (!mWindow)
    {
        if (error != nullptr)
            *error = (mOptions.headless ? "no headless display: " : "no window: ") + message;
        return false;
    }
    // Has to come before the activation: it resets the two loading flags that
    // ApplicationDidBecomeActive tests to decide whether to start the load.
    ApplicationDidFinishLaunching();
    PostApplicationNotification(ApplicationNotifications::kDidFinishLaunching, this);
    // The platform activates the application once it has launched.
    ApplicationDidBecomeActive();
    PostApplicationNotification(ApplicationNotifications::kDidBecomeActive, this);
    return true;
}

// Runs the main thread's queue until the activation queued by LoadGame has set mViewShown, or
// until the load reports a failure.
bool AppController::WaitForLoad(std::string* error)
{
    while (!mViewShown)
    {
        {
            // The wait is cut off after 10 ms so that the window is polled even when nothing is
            // queued. The inner braces release the lock before RunMainThreadCalls, which takes the
            // same mutex.
            std::unique_lock<std::mutex> lock(mMainQueueLock);
            mMainQueueSignal.wait_for(lock, std::chrono::milliseconds(10),
                                      [this] { return !mMainQueue.empty(); });
        }
        RunMainThreadCalls();
        // A failed load queues no call, so the wait above may not end early for it; the flag is
        // then seen when the 10 ms have passed.
        if (mLoadFailed)
        {
            if (mLoadThread.joinable())
                mLoadThread.join();
            if (error != nullptr)
                *error = mLoadError;
            return false;
        }
        // Keep the window answering while the game loads; its events wait for the loaded game.
        HostEvent event;
        // Once the queue has shown the view, this loop takes nothing more and leaves the remaining
        // events to RunFrame. Of the events polled before that, Quit is the one that has an
        // effect.
        while (!mViewShown && mWindow->PollEvent(event))
        {
            if (event.type == HostEvent::Type::Quit)
                mQuitRequested = true;
        }
        // A quit request is just noted here. The wait goes on until the load has finished, and the
        // first RunFrame then returns false.
        if (TerminationSignals::Received() != 0)
            mQuitRequested = true;
    }
    return true;
}

// One turn of the host loop: scripted waits, pacing, input, queued calls, drawing, shots, then the
// end conditions. False ends the loop in Run.
bool AppController::RunFrame()
{
    if (mQuitRequested || mTerminated)
        return false;
    WaitForLoadingIfScripted(mFrame);
    mPacer->WaitForNextFrame();
    // Copied after the pacer's wait, so the timers that RunMainThreadCalls fires see the same time
    // as this frame's input.
    if (mRunLoopClock)
        mRunLoopClock->Set(mClock->Now());
    // Pushed before the polling below, so the script's events are handled in the frame they are
    // written for.
    QueueScriptInput(mFrame);
    HostEvent event;
    // Events that come after a quit are left unhandled.
    while (!mQuitRequested && mWindow->PollEvent(event))
    {
        // The window stamps its events on its own time base. DispatchTouches compares the stamp
        // with mAllowInputTimestamp, which comes from Uptime, so both have to be on the fixed
        // clock.
        if (mOptions.fixedClock)
            event.timestamp = Uptime();
        HandleEvent(event);
    }
    RunMainThreadCalls();
    // SIGINT or SIGTERM: the same orderly end as closing the window.
    if (TerminationSignals::Received() != 0)
        mQuitRequested = true;
    // The frame in which the quit arrives is not drawn, gets no screenshots and is not counted.
    if (mQuitRequested)
        return false;
    // While the application is inactive the loop still paces, handles events and counts frames; it
    // just does not draw.
    if (mIsAnimating)
    {
        // Texts are measured only when a report was asked for, and then in screenshot frames and
        // in the given frame range, both ends included.
        const bool measureTexts = !mOptions.textReportPath.empty() &&
                                  (IsScreenshotFrame(mFrame) ||
                                   (mFrame >= mOptions.textFramesFirst && mFrame <= mOptions.textFramesLast));
        if (measureTexts)
        {
            mTextChecks.SetScreen(TRect<int>(0, 0, mOptions.displayWidth, mOptions.displayHeight));
            mTextChecks.SetFrame(mFrame);
            // Installed around this one call, so the extra frames drawn by activation and
            // resignation are not measured.
            SetTextDrawObserver(&mTextChecks);
        }
        RenderGLScene();
        if (measureTexts)
            SetTextDrawObserver(nullptr);
    }
    WriteScreenshots(mFrame);
    WriteWindowShot(mFrame);
    // Asked after the shots, so the frame that reports ready still gets its screenshots.
    if (mOptions.quitWhenReady && mEntry.readyToStart != nullptr && mEntry.readyToStart())
    {
        std::fprintf(mResults, "skelvander: ready in frame %d\n", mFrame);
        mQuitRequested = true;
    }
    // Counted after the shots, which use the number from before the increment. With a limit of 3
    // and a count that begins at 0, frames 0, 1 and 2 run and the last one returns false. A limit
    // of 0 or less means no limit.
    ++mFrame;
    if (mOptions.frames > 0 && mFrame >= mOptions.frames)
        mQuitRequested = true;
    // The game ended itself (its quit answer): the loop ends as if the window were closed.
    if (VaskAppBridge_AppHasShutDown())
        mQuitRequested = true;
    return !mQuitRequested;
}

// Undoes Launch and LoadGame, and does so once: Run and the destructor both call it. The order
// matters: first the load thread, then the queue, the application, the GL objects, the window, and
// last the process-wide settings.
void AppController::Terminate()
{
    if (mTerminated)
        return;
    mTerminated = true;
    // The load finishes before anything is torn down; its activation is not needed any more.
    if (mLoadThread.joinable())
        mLoadThread.join();
    // Launch counts still being stored are written before the process ends.
    VaskTracker::WaitForPendingCounts();
    {
        std::lock_guard<std::mutex> lock(mMainQueueLock);
        // Cleared after the join, because the load thread queues its activation as its last step.
        // The queued calls hold a pointer to this controller and are dropped without being run.
        mMainQueue.clear();
    }
    // Without a window Launch failed before the first delegate call, so there is no application to
    // tell.
    if (mWindow)
    {
        // The application's exit code runs with the view's context current, so it can still
        // release its GL objects.
        if (mView != nullptr)
            mView->SetCurrentContext();
        ApplicationWillTerminate();
        PostApplicationNotification(ApplicationNotifications::kWillTerminate, this);
        // Its texture belongs to the main context, which is current here when there is a view.
        if (mView != nullptr)
            mTextFieldOverlay.reset();
    }
    mTextFieldOverlay.reset();
    // Points into the view controller, so it is cleared before its owner goes.
    mView = nullptr;
    mViewController.reset();
    SetMainGLDisplay(nullptr);
    GlContext::ReleaseCurrent();
    // Closed after the view controller, which was built on a reference to this window, and after
    // the context was released.
    mWindow.reset();
    if (mOptions.fixedClock)
    {
        // These hooks outlive the controller unless they are removed, and the application's clock
        // pointer would then point at a destroyed mClock.
        Win32Emulation::SetTickSource(nullptr);
        VaskAppBase::SetClock(nullptr);
        RunLoop::Main().SetClock(nullptr);
        mRunLoopClock.reset();
    }
    if (mOptions.localTime)
        PlatformEnvironment::SetLocalTime(std::nullopt);
    // The settings belong to the process, not to this object; resetting them gives a later
    // controller a fresh start.
    PlatformEnvironment::SetReachability(PlatformEnvironment::ReachabilityFlags{});
    PlatformEnvironment::SetNetworkProbePage("");
    PlatformEnvironment::SetContentServer("");
    PlatformEnvironment::SetURLOpener(nullptr);
}

// May be called from either thread. The call does not run here, even on the main thread: it waits
// for the next RunMainThreadCalls.
void AppController::PerformOnMainThread(std::function<void()> call)
{
    {
        std::lock_guard<std::mutex> lock(mMainQueueLock);
        mMainQueue.push_back(std::move(call));
    }
    // Signalled after the lock is released, so the woken WaitForLoad does not run straight into a
    // held mutex.
    mMainQueueSignal.notify_all();
}

// Takes the whole queue in one swap and runs it without the lock. A call may queue another one,
// which would deadlock on the held mutex; such a call lands in the emptied queue and runs the next
// time.
void AppController::RunMainThreadCalls()
{
    std::deque<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> lock(mMainQueueLock);
        calls.swap(mMainQueue);
    }
    for (auto& call : calls)
        call();
    // The main run loop's timers and performed calls run with the host's frames.
    if (RunLoop::Main().IsCurrent())
        RunLoop::Main().RunPending();
}

// A clock at 1.5 seconds gives 1500. The value wraps after about 49.7 days, which is harmless as
// long as callers use just the unsigned difference of two ticks, as RenderGLScene does.
uint32_t AppController::TickMilliseconds() const
{
    return uint32_t(std::llround(mClock->Now() * 1000.0));
}

double AppController::Uptime() const
{
    // A fixed-clock run stamps its events on that clock: a script's swipe then has the same speed
    // however slowly the machine draws its frames.
    if (mOptions.fixedClock && mClock)
        return mClock->Now();
    // Gives 0.0 when no display is open.
    return mWindow ? mWindow->EventTime() : 0.0;
}

// Script input and screenshots --------------------------------------------------------------

void AppController::QueueScriptInput(int frame)
{
    // A command that leaves the switch by break becomes a window event and takes the same way
    // through HandleEvent as real input. The ones that use continue have been dealt with in their
    // own case and push nothing.
    for (const HostScriptCommand& command : mOptions.script.CommandsAt(frame))
    {
        HostEvent event;
        event.timestamp = Uptime();
        // Script points are landscape game pixels: the "window" is the display itself.
        event.windowWidth = float(mOptions.displayWidth);
        event.windowHeight = float(mOptions.displayHeight);
        event.x = command.x;
        event.y = command.y;
        // Scripted touches share this one pointer number, so a script has a single finger, and a
        // Move or Up without a Down before it is ignored by HandleEvent.
        event.pointer = 1;
        event.tapCount = 1;
        switch (command.type)
        {
        case HostScriptCommand::Type::Down:
            event.type = HostEvent::Type::PointerDown;
            break;
        case HostScriptCommand::Type::Move:
            event.type = HostEvent::Type::PointerMove;
            break;
        case HostScriptCommand::Type::Up:
            event.type = HostEvent::Type::PointerUp;
            break;
        case HostScriptCommand::Type::Cancel:
            // The system cancelled the touches: no window event carries that.
            mPointers.clear();
            // With the pointers forgotten, a later Up in the script finds no press and does
            // nothing. The touch list can be empty because TouchesCancelled does not read it.
            if (mViewShown)
            {
                HostTouchEvent cancelEvent;
                cancelEvent.timestamp = event.timestamp;
                TouchesCancelled({}, &cancelEvent);
            }
            continue;
        case HostScriptCommand::Type::Key:
            event.type = HostEvent::Type::KeyDown;
            event.key = command.key;
            break;
        case HostScriptCommand::Type::Text:
            event.type = HostEvent::Type::TextInput;
            event.text = command.text;
            break;
        case HostScriptCommand::Type::Photo:
        {
            const std::string path = command.text;
            // Queued so that it runs after this frame's events: a tap in the same frame may be
            // what opens the picker. The path is copied because the call outlives this loop step.
            PerformOnMainThread(
                [this, path]
                {
                    if (!PickPhoto(path))
                        std::fprintf(stderr, "skelvander: no photo picker is shown for \"%s\"\n",
                                     path.c_str());
                });
            continue;
        }
        case HostScriptCommand::Type::PhotoCancel:
            PerformOnMainThread([this] { CancelPhotoPicker(); });
            continue;
        case HostScriptCommand::Type::Quit:
            event.type = HostEvent::Type::Quit;
            break;
        case HostScriptCommand::Type::WaitLoaded:
        case HostScriptCommand::Type::WaitNetwork:
            continue; // held before the frame began
        case HostScriptCommand::Type::WindowSize:
        case HostScriptCommand::Type::Fullscreen:
        case HostScriptCommand::Type::MouseDown:
        case HostScriptCommand::Type::MouseUp:
        case HostScriptCommand::Type::WindowShot:
            RunWindowCommand(command);
            continue;
        }
        mWindow->PushEvent(event);
    }
}

// Carries out the script commands that need a real window. The cast yields null for a headless
// display, and the run is then marked as failed but goes on.
void AppController::RunWindowCommand(const HostScriptCommand& command)
{
    auto* window = dynamic_cast<WindowDisplay*>(mWindow.get());
    if (window == nullptr)
    {
        std::fprintf(stderr, "skelvander: script line %d: a window command in a run without a window\n",
                     command.line);
        mScreenshotFailed = true;
        return;
    }
    switch (command.type)
    {
    case HostScriptCommand::Type::WindowSize:
        window->SetSize(int(command.x), int(command.y));
        break;
    case HostScriptCommand::Type::Fullscreen:
        // Any key value other than 0 means full screen.
        window->SetFullscreen(command.key != 0);
        break;
    case HostScriptCommand::Type::MouseDown:
    case HostScriptCommand::Type::MouseUp:
        // Through the window system's queue, so the click takes the path of a real one.
        window->PostMouseButton(command.type == HostScriptCommand::Type::MouseDown,
                                int(std::lround(command.x)), int(std::lround(command.y)));
        break;
    case HostScriptCommand::Type::WindowShot:
        // The window writes into this image at its next present, so the image must live until
        // WriteWindowShot has taken the pointer back. A second shot in the same frame replaces the
        // first.
        mWindowShot = std::make_unique<ScreenImage>();
        mWindowShotPath = command.text;
        window->CaptureNextPresent(mWindowShot.get());
        break;
    default:
        break;
    }
}

// Ends the capture that RunWindowCommand began, after the frame was drawn. Does nothing when no
// shot was asked for.
void AppController::WriteWindowShot(int frame)
{
    if (!mWindowShot)
        return;
    auto* window = dynamic_cast<WindowDisplay*>(mWindow.get());
    // Takes the pointer back before the image is released below; otherwise a later present would
    // write into freed memory.
    if (window != nullptr)
        window->CaptureNextPresent(nullptr);
    // Stands as the reason when the image is still empty, as when animation is stopped and nothing
    // was presented. WritePng gets the same string for its own error.
    std::string error = "nothing was shown in the window in frame " + std::to_string(frame);
    if (mWindowShot->width > 0 && Screenshot::WritePng(mWindowShotPath, *mWindowShot, &error))
    {
        std::fprintf(mResults, "skelvander: wrote %s (%s)\n", mWindowShotPath.c_str(),
                     window != nullptr && window->IsFullscreen() ? "full screen" : "windowed");
    }
    else
    {
        std::fprintf(stderr, "skelvander: window shot %s: %s\n", mWindowShotPath.c_str(), error.c_str());
        mScreenshotFailed = true;
    }
    mWindowShot.reset();
}

// Holds the frame back before the pacer is asked for it, so a fixed-clock run gives the same
// frames however long the loading takes.
void AppController::WaitForLoadingIfScripted(int frame)
{
    for (const HostScriptCommand& command : mOptions.script.CommandsAt(frame))
    {
        // Neither frames nor the clock move meanwhile; the main thread's queued calls still run.
        if (command.type == HostScriptCommand::Type::WaitLoaded)
        {
            // Passes at once when no loading thread was started or when it has already completed.
            while (gVaskAppBase != nullptr && gVaskAppBase->mLoadingThreadStarted &&
                   !gVaskAppBase->mLoadingThreadCompleted)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        else if (command.type == HostScriptCommand::Type::WaitNetwork && mEntry.networkIdle != nullptr)
        {
            // Timed on the real clock, since a fixed clock stands still during this wait and could
            // not measure the minute.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while (!mEntry.networkIdle())
            {
                if (std::chrono::steady_clock::now() > giveUp)
                {
                    std::fprintf(stderr,
                                 "skelvander: network work still under way after a minute (frame %d)\n",
                                 frame);
                    // Giving up ends just this wait; the frame then runs as usual and the exit
                    // code is not touched.
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
    }
}

bool AppController::IsScreenshotFrame(int frame) const
{
    return std::any_of(mOptions.screenshots.begin(), mOptions.screenshots.end(),
                       [frame](const HostScreenshotRequest& request) { return request.frame == frame; });
}

// Several requests may name the same frame, and one that fails does not stop the next.
void AppController::WriteScreenshots(int frame)
{
    for (const HostScreenshotRequest& request : mOptions.screenshots)
    {
        if (request.frame != frame)
            continue;
        std::string error;
        bool written = false;
        // Takes the same lock as the drawing in RenderGLScene, so the screen is not read while a
        // frame is being drawn.
        VaskAppBridge_GraphicsLock();
        // mViewController needs no check of its own: mView comes from it and is cleared before it.
        if (mView != nullptr && mView->Screen() != nullptr && mView->SetCurrentContext())
            written = Screenshot::Save(*mView->Screen(), mViewController->InterfaceOrientation(),
                                       request.path, &error);
        else
            error = "there is no screen to capture";
        VaskAppBridge_GraphicsUnlock();
        if (written)
        {
            std::fprintf(mResults, "skelvander: wrote %s\n", request.path.c_str());
        }
        else
        {
            std::fprintf(stderr, "skelvander: screenshot %s: %s\n", request.path.c_str(), error.c_str());
            mScreenshotFailed = true;
        }
    }
}

// Window events -----------------------------------------------------------------------------

void AppController::HandleEvent(const HostEvent& event)
{
    // The pointer cases are the ones that leave the switch by break and go on to the touch code
    // below; the rest return from their own case.
    switch (event.type)
    {
    case HostEvent::Type::Quit:
        mQuitRequested = true;
        return;
    case HostEvent::Type::FocusLost:
        ResignActive();
        return;
    case HostEvent::Type::FocusGained:
        BecomeActive();
        return;
    case HostEvent::Type::Minimised:
        EnterBackground();
        return;
    case HostEvent::Type::Restored:
        // Both calls are needed, in this order: BecomeActive refuses while the application is in
        // the background.
        EnterForeground();
        BecomeActive();
        return;
    case HostEvent::Type::TextInput:
        mTextField->TypeText(event.text);
        return;
    case HostEvent::Type::KeyDown:
        // Esc is the back key, also while text is typed; it never quits.
        if (event.key == HOST_KEY_ESCAPE)
        {
            // The key is used up here even when the game cannot take it, so it does not reach the
            // text field. A held key counts once.
            if (!event.repeat && mViewShown && mActive && gVaskAppBase != nullptr &&
                gVaskAppBase->mInitialized)
                gVaskAppBase->BackRequested();
            return;
        }
        // While the field has the focus no key goes further, so typing a q does not quit.
        // Backspace repeats while held; clear and return do not.
        if (mTextField->IsFirstResponder())
        {
            if (event.key == HOST_KEY_BACKSPACE)
                mTextField->Backspace();
            else if (event.key == HOST_KEY_DELETE && !event.repeat)
                mTextField->Clear(); // the field's clear button
            else if (event.key == HOST_KEY_RETURN && !event.repeat)
                mTextField->Return();
            return;
        }
        if (event.repeat)
            return;
        // With p the game switches between suspended and running, with n between reachable and
        // unreachable. With r it turns from orientation 3 to 4, and from any other to 3.
        if (event.key == 'q')
            mQuitRequested = true;
        else if (event.key == 'p')
            mInBackground ? Resume() : Suspend();
        else if (event.key == 'n')
        {
            // When no reachability is known the toggle starts from the default flags.
            PlatformEnvironment::ReachabilityFlags flags =
                PlatformEnvironment::Reachability().value_or(PlatformEnvironment::ReachabilityFlags{});
            flags.reachable = !flags.reachable;
            PlatformEnvironment::SetReachability(flags);
        }
        else if (event.key == 'r' && mViewShown && mViewController)
            mViewController->RotateInterfaceTo(mViewController->InterfaceOrientation() == 3 ? 4 : 3);
        return;
    case HostEvent::Type::PointerDown:
    case HostEvent::Type::PointerMove:
    case HostEvent::Type::PointerUp:
        break;
    default:
        return;
    }

    // Touches reach the view once it is in the window, and only while the application is active.
    if (!mViewShown || mView == nullptr || !mActive)
    {
        // A release must be noted even while touches are blocked, or the entry would stay behind
        // as a finger that is still down.
        if (event.type == HostEvent::Type::PointerUp)
            mPointers.erase(event.pointer);
        return;
    }
    HostTouch touch;
    touch.pointer = event.pointer;
    touch.x = event.x;
    touch.y = event.y;
    touch.windowWidth = event.windowWidth;
    touch.windowHeight = event.windowHeight;
    touch.timestamp = event.timestamp;
    // Looked up before a press stores its entry; just the move and release branch uses the result.
    auto known = mPointers.find(event.pointer);
    if (event.type == HostEvent::Type::PointerDown)
    {
        // The numbers 0, 1 and 3 stand for began, moved and ended, here and in DispatchTouches.
        touch.phase = 0;
        touch.tapCount = event.tapCount > 0 ? event.tapCount : 1;
        touch.previousX = event.x;
        touch.previousY = event.y;
        // Kept so that the next event of this pointer can tell where it came from. After a press
        // at (10, 20), a move to (14, 20) carries the previous point (10, 20) and stores (14, 20)
        // for the one after it.
        mPointers[event.pointer] = PointerState{event.x, event.y, touch.tapCount};
    }
    else
    {
        if (known == mPointers.end())
            return; // the press began outside the game or before it could see it
        touch.phase = event.type == HostEvent::Type::PointerMove ? 1 : 3;
        touch.tapCount = known->second.tapCount;
        touch.previousX = known->second.x;
        touch.previousY = known->second.y;
        // The entry's values were copied into touch above, so it can be erased before the touch is
        // sent.
        if (event.type == HostEvent::Type::PointerUp)
            mPointers.erase(known);
        else
            known->second.x = event.x, known->second.y = event.y;
    }
    HostTouchEvent touchEvent;
    touchEvent.timestamp = event.timestamp;
    // The event points at a local, so the touch is valid only until the view's call returns.
    touchEvent.touches.push_back(&touch);
    if (touch.phase == 0)
        mView->TouchesBegan(touchEvent.touches, &touchEvent);
    else if (touch.phase == 1)
        mView->TouchesMoved(touchEvent.touches, &touchEvent);
    else
        mView->TouchesEnded(touchEvent.touches, &touchEvent);
}

// Does nothing when already inactive, so a minimise that follows a focus loss does not tell the
// game twice.
void AppController::ResignActive()
{
    if (!mActive)
        return;
    mActive = false;
    // Touches in progress end with the focus.
    if (!mPointers.empty() && mViewShown)
    {
        // Cleared before the cancel goes out; the releases of these fingers may still arrive and
        // then find no press.
        mPointers.clear();
        HostTouchEvent cancelEvent;
        cancelEvent.timestamp = Uptime();
        TouchesCancelled({}, &cancelEvent);
    }
    ApplicationWillResignActive();
    PostApplicationNotification(ApplicationNotifications::kWillResignActive, this);
}

// Resigns first, so the game hears that it is inactive before it hears that it is in the
// background.
void AppController::EnterBackground()
{
    ResignActive();
    if (mInBackground)
        return;
    mInBackground = true;
    ApplicationDidEnterBackground();
    PostApplicationNotification(ApplicationNotifications::kDidEnterBackground, this);
}

// Leaves the background without becoming active; the callers follow it with BecomeActive.
void AppController::EnterForeground()
{
    if (!mInBackground)
        return;
    mInBackground = false;
    ApplicationWillEnterForeground();
    PostApplicationNotification(ApplicationNotifications::kWillEnterForeground, this);
}

// Refuses in the background, so a focus event that arrives before the restore event has no effect,
// and the restore then does both steps in order.
void AppController::BecomeActive()
{
    if (mActive || mInBackground)
        return;
    mActive = true;
    ApplicationDidBecomeActive();
    PostApplicationNotification(ApplicationNotifications::kDidBecomeActive, this);
}

void AppController::Suspend()
{
    EnterBackground();
}

void AppController::Resume()
{
    EnterForeground();
    BecomeActive();
}

// Application delegate ----------------------------------------------------------------------

void AppController::ApplicationDidFinishLaunching()
{
    mAppFinishedLoading = false;
    mAppBackgroundLoading = false;
    gAppController = this;
    mIsRotating = false;
    mIsAnimating = false;
    // The pacer stands in for a display link of interval 2 over 60 Hz.
    mDisplayLinkSupported = true;
    // Shown from the main thread before the load thread exists, so the window has a picture while
    // the game loads.
    ShowSplash();
}

// Picks the tall picture when the long side is 568 points, within half a point for rounding. A 640
// by 1136 display gives 1136 * 320 / 640 = 568 and takes it if the file exists; 768 by 1024 gives
// about 426.7 and takes the plain one. The result is empty when neither fits.
std::string AppController::SplashImagePath(const std::string& bundleDir, float longSidePoints)
{
    auto exists = [](const std::string& path)
    {
        // With an error code the file test answers false on a failure instead of throwing.
        std::error_code ec;
        return std::filesystem::is_regular_file(path, ec);
    };
    const std::string tall = bundleDir + "/Default-568h@2x.png";
    if (std::fabs(longSidePoints - 568.0f) < 0.5f && exists(tall))
        return tall;
    const std::string plain = bundleDir + "/Default.png";
    return exists(plain) ? plain : std::string();
}

// A missing or unreadable picture does not stop the launch; the function just returns.
void AppController::ShowSplash()
{
    const float shortSide = float(PlatformEnvironment::DisplayWidth());
    const float longSide = float(PlatformEnvironment::DisplayHeight());
    // The short side is the divisor in the scale below.
    if (shortSide <= 0.0f)
        return;
    // View points: the application's scale factor makes the short side 320 points.
    const std::string path = SplashImagePath(PlatformEnvironment::BundleDir(), longSide * 320.0f / shortSide);
    if (path.empty() || !mWindow || !mWindow->IsWindowed())
        return; // no picture, or nowhere to show it: the window stays empty until the first frame
    std::unique_ptr<ImageLib::Image> image(ImageLib::GetPNGImage(path));
    if (!image || image->mBits == nullptr)
    {
        std::fprintf(stderr, "The splash picture %s cannot be read\n", path.c_str());
        return;
    }
    // Copied because the decoded image is gone when this function returns. The copy is kept until
    // the game's view is shown.
    mLoader.assign(image->mBits, image->mBits + size_t(image->mWidth) * size_t(image->mHeight));
    mLoaderWidth = image->mWidth;
    mLoaderHeight = image->mHeight;
    mWindow->ShowPicture(mLoader.data(), mLoaderWidth, mLoaderHeight);
}

// Does different work depending on when it comes. The first call starts the load thread and
// returns; the one that LoadGame queues shows the view; later ones, after a focus change or the
// photo picker, just draw and restart the animation.
void AppController::ApplicationDidBecomeActive()
{
    if (!mAppFinishedLoading)
    {
        // Marked before the thread starts, so that a second activation cannot start another load.
        if (!mAppBackgroundLoading.exchange(true))
            mLoadThread = std::thread(&AppController::LoadGame, this);
        return;
    }
    // True once, at the first activation after the load. The join is short, as queuing this call
    // was the thread's last step.
    if (!mViewShown)
    {
        // The load has handed its context over; it has nothing left to do.
        if (mLoadThread.joinable())
            mLoadThread.join();
        mViewShown = true;
        mLoader.clear();
        mLoader.shrink_to_fit();
        if (mViewController)
            mViewController->ViewDidAppear();
    }
    RenderGLScene();
    VaskAppBridge_AppBecameActive();
    StartAnimating();
    // A rotation begun while the animation was stopped asks for a stop at its end. That request is
    // dropped here, or the active game would freeze after the turn.
    mStopAnimatingAfterRotation = false;
    VaskTracker::appLaunched();
    VaskGameCenter::isGameCenterAvailable();
}

// Runs on mLoadThread, with the view's context current there. It ends in one of two ways: a
// message and mLoadFailed, or mAppFinishedLoading and a queued activation. WaitForLoad watches for
// both.
void AppController::LoadGame()
{
    const ThreadSignalStack signalStack;
    mAppBackgroundLoading = true;
    const float shortSide = float(PlatformEnvironment::DisplayWidth());
    const float longSide = float(PlatformEnvironment::DisplayHeight());
    // View points: the screen's pixels over the application's scale factor (short side / 320),
    // so that a touch maps to exactly the pixel it was made on.
    const float points = shortSide / 320.0f;
    // A 640 by 1136 display gives points = 2 and bounds of 320 by 568.
    const TRect<float> screenBounds(0.0f, 0.0f, shortSide / points, longSide / points);

    mViewController = std::make_unique<GameViewController>(*mWindow, screenBounds, mOptions.orientation);
    if (!mViewController->LoadView())
    {
        // The message is written before the flag, because the main thread reads it once it sees
        // the flag.
        mLoadError = "the GL view's context cannot be made current on the game-load thread";
        mViewController.reset();
        mLoadFailed = true;
        mMainQueueSignal.notify_all();
        return;
    }
    mView = mViewController->View();
    mView->SetEventDelegate(this);
    mRotationInterpolator = std::make_unique<KeyInterpolator<float>>();
    mAllowInputTimestamp = 0.0;

    VaskAppBridge_Init();
    if (mEntry.appMain != nullptr)
        mEntry.appMain();
    // The application did not initialise (it has said why): there is nothing to show. A failure
    // of its background loading is the application's to show.
    if (gVaskAppBase == nullptr || !gVaskAppBase->mInitialized)
    {
        mLoadError = "the game's files did not load";
        // The view stays in place after this failure, and Terminate makes its context current on
        // the main thread, so this thread has to let go of it.
        mView->ClearCurrentContext();
        mLoadFailed = true;
        mMainQueueSignal.notify_all();
        return;
    }

    float scale = 1.0f;
    const float factor = VaskAppBridge_GetAppScaleFactor();
    if (factor != 1.0f)
    {
        mView->SetContentScaleFactor(factor);
        scale = factor;
    }
    // Below 1024 points the text field's font follows the scale; the field is only shown later,
    // on the main thread.
    if (std::max(screenBounds.mWidth, screenBounds.mHeight) < 1024.0f && factor != 1.0f)
        mTextField->SetFont("Arial", 24.0f * factor);
    // The surface is in pixels: bounds of 320 by 568 with a factor of 2 give 640 by 1136. The
    // framebuffer below is fetched after this call, as the surface has to be created first.
    mView->CreateSurface(screenBounds.mWidth * scale, screenBounds.mHeight * scale);
    SetMainFrameBuffer(mView->Framebuffer());

    // The main thread takes the context next: finish this thread's work and let go of it here,
    // since EGL refuses a context that another thread still holds.
    glFinish();
    mView->ClearCurrentContext();

    // Set before the activation is queued. The other way round, the main thread could run the
    // call, find the load unfinished and return, and the view would not be shown.
    mAppFinishedLoading = true;
    PerformOnMainThread([this] { ApplicationDidBecomeActive(); });
}

// Called by ResignActive and also directly by ShowImagePicker, which leaves mActive as it is.
// Until the view is shown there is nothing to stop.
void AppController::ApplicationWillResignActive()
{
    if (!mAppFinishedLoading || !mViewShown)
        return;
    VaskAppBridge_AppResignedActive();
    StopAnimating();
    // Draws one more frame after the game was told, since RunFrame draws nothing while the
    // animation is stopped.
    RenderGLScene();
}

void AppController::ApplicationDidEnterBackground()
{
    if (mAppFinishedLoading && mViewShown)
        VaskAppBridge_AppDidEnterBackground();
}

void AppController::ApplicationWillEnterForeground()
{
    if (!mAppFinishedLoading || !mViewShown)
        return;
    VaskAppBridge_AppWillEnterForeground();
    VaskTracker::appLaunched();
}

void AppController::ApplicationDidReceiveMemoryWarning()
{
    if (mAppFinishedLoading && mViewShown)
        VaskAppBridge_MemoryWarning();
}

// Skipped when the load did not finish, so the entry's exit function runs only after a completed
// load. Dropping the interpolator makes later rotation requests do nothing.
void AppController::ApplicationWillTerminate()
{
    if (!mAppFinishedLoading)
        return;
    if (mEntry.appExit != nullptr)
        mEntry.appExit();
    VaskAppBridge_Terminated();
    mRotationInterpolator.reset();
}

// Frames ------------------------------------------------------------------------------------

void AppController::StartAnimating()
{
    if (mIsAnimating)
        return;
    // Reached only on the change from stopped to running, so a repeated start does not disturb the
    // pace.
    mPacer->Restart();
    mIsAnimating = true;
}

void AppController::StopAnimating()
{
    if (!mIsAnimating)
        return;
    // Just the flag: RunFrame goes on handling events and skips the drawing.
    mIsAnimating = false;
}

// Updates the game, or turns its picture during a rotation, and then draws. RunFrame calls it for
// animated frames; activation and resignation call it directly.
void AppController::RenderGLScene()
{
    if (mView == nullptr)
        return;
    RefreshAllowInputTimestamp();
    if (!mIsRotating)
    {
        // The update runs with the view's context current, outside the graphics lock.
        mView->SetCurrentContext();
        VaskAppBridge_Update();
    }
    else
    {
        // Unsigned subtraction, so the result stays right when the tick counter wraps.
        const uint32_t elapsed = TickMilliseconds() - mStartRotTick;
        const float angle = (*mRotationInterpolator)(float(elapsed));
        const int lastTick = mRotationInterpolator->LastTick();
        // With the last key at 300 the game learns its new orientation from tick 150 on. The test
        // is for "at least", as frames rarely hit the exact tick, and the flag keeps it to one
        // notice for each turn.
        if (!mRotatedHalfWay && elapsed >= uint32_t(lastTick / 2))
        {
            VaskAppBridge_InterfaceOrientationChanged(mNewOrientation);
            mRotatedHalfWay = true;
        }
        VaskAppBridge_GraphicsSetWorldRotation(angle);
        // Tested after the half-way notice, so a slow frame that jumps past the end still delivers
        // that notice first.
        if (elapsed > uint32_t(lastTick))
        {
            mIsRotating = false;
            if (mStopAnimatingAfterRotation)
                StopAnimating();
        }
    }
    VaskAppBridge_GraphicsLock();
    mView->SetCurrentContext();
    VaskAppBridge_Draw();
    // Set again so that the text field and the swap work on the view's context, whatever the
    // game's drawing left current. The field is drawn after the game, so it lies on top.
    mView->SetCurrentContext();
    DrawTextField();
    mView->SwapBuffers();
    VaskAppBridge_GraphicsUnlock();
    ++mFramesDrawn;
}

// Only starts the turn; RenderGLScene carries it out frame by frame. Equal or out-of-range
// orientations are ignored, which also keeps the table index within bounds.
void AppController::RotateOrientationFrom(int from, int to)
{
    if (from == to || from < 1 || from > 4 || to < 1 || to > 4 || !mRotationInterpolator)
        return;
    mNewOrientation = to;
    // The angle runs from tick 0 to tick 300, in milliseconds. From 1 to 3 that is 0 to 90
    // degrees.
    mRotationInterpolator->SetKey(0, RotationTab[from][to][0], true, true);
    mRotationInterpolator->SetKey(300, RotationTab[from][to][1], true, true);
    mStartRotTick = TickMilliseconds();
    mIsRotating = true;
    mRotatedHalfWay = false;
    if (!mIsAnimating)
    {
        // Animation is switched on just for the turn, and RenderGLScene stops it again at the end.
        mStopAnimatingAfterRotation = true;
        StartAnimating();
    }
    else
    {
        mStopAnimatingAfterRotation = false;
    }
}

// Touches -----------------------------------------------------------------------------------

void AppController::RefreshAllowInputTimestamp()
{
    // When the bridge asks for it, the present time becomes the earliest time of a touch that is
    // still let through.
    if (VaskAppBridge_UpdateAllowInputTimeStamp())
        mAllowInputTimestamp = Uptime();
}

// Sends the touches to the game one by one and drops those made before input was allowed. With a
// limit of 12.5, a touch stamped 12.4 is dropped and one stamped 12.5 passes.
void AppController::DispatchTouches(int phase, const std::vector<HostTouch*>& touches, HostTouchEvent* event)
{
    RefreshAllowInputTimestamp();
    for (HostTouch* touch : touches)
    {
        if (event->timestamp < mAllowInputTimestamp)
            continue;
        _Touch record;
        tapSetTouchFromUITouch(&record, touch, event);
        if (phase == 0)
            VaskAppBridge_TouchBegan(&record);
        else if (phase == 1)
            VaskAppBridge_TouchMoved(&record);
        else
        {
            // The end of a touch carries the event's time in place of the touch's own.
            record.timestamp = event->timestamp;
            VaskAppBridge_TouchEnded(&record);
        }
    }
}

void AppController::TouchesBegan(const std::vector<HostTouch*>& touches, HostTouchEvent* event)
{
    DispatchTouches(0, touches, event);
}

void AppController::TouchesMoved(const std::vector<HostTouch*>& touches, HostTouchEvent* event)
{
    DispatchTouches(1, touches, event);
}

void AppController::TouchesEnded(const std::vector<HostTouch*>& touches, HostTouchEvent* event)
{
    DispatchTouches(3, touches, event);
}

void AppController::TouchesCancelled(const std::vector<HostTouch*>&, HostTouchEvent*)
{
    VaskAppBridge_TouchesCancelled();
}

void AppController::MotionBegan(int, HostTouchEvent* event)
{
    // Subtype 1 is passed on as a shake; other motions are ignored.
    if (event->subtype == 1)
        VaskAppBridge_ShakeBegan(event->timestamp);
}

void AppController::MotionEnded(int, HostTouchEvent* event)
{
    if (event->subtype == 1)
        VaskAppBridge_ShakeEnded(event->timestamp);
}

void AppController::MotionCancelled(int, HostTouchEvent* event)
{
    if (event->subtype == 1)
        VaskAppBridge_ShakeCancelled(event->timestamp);
}

// Fills the game's touch record, changing window coordinates into the view's. Both points take the
// same mapping, so their difference is a movement in view units. Without a controller or a view
// the locations are left untouched.
void tapSetTouchFromUITouch(_Touch* record, HostTouch* touch, HostTouchEvent* event)
{
    record->touch = touch;
    record->event = event;
    AppController* controller = AppController::SharedAppController();
    GameView* view = controller != nullptr ? controller->EaglView() : nullptr;
    if (view != nullptr)
    {
        TPoint<float> location =
            view->LocationInView(touch->x, touch->y, touch->windowWidth, touch->windowHeight);
        TPoint<float> previous =
            view->LocationInView(touch->previousX, touch->previousY, touch->windowWidth, touch->windowHeight);
        record->location = {location.mX, location.mY};
        record->previousLocation = {previous.mX, previous.mY};
    }
    record->tapCount = touch->tapCount;
    record->timestamp = touch->timestamp;
    // A phase outside 0 to 4 leaves the record's own value in place.
    if (touch->phase >= 0 && touch->phase <= 4)
        record->phase = touch->phase;
}

// Text field -------------------------------------------------------------------------------

int AppController::StatusBarOrientation() const
{
    // Before the view controller exists the start-up option answers.
    return mViewController ? mViewController->InterfaceOrientation() : mOptions.orientation;
}

void AppController::ShowTextField()
{
    // The keyboard's bounds in view points: a phone keyboard across the width of the interface.
    const float shortSide = float(PlatformEnvironment::DisplayWidth());
    const float longSide = float(PlatformEnvironment::DisplayHeight());
    const float points = shortSide > 0.0f ? shortSide / 320.0f : 1.0f;
    // On a 640 by 1136 display the keyboard is 568 points wide and 162 high in orientations 3 and
    // 4, and 320 by 216 in the others.
    const int orientation = StatusBarOrientation();
    if (orientation == 3 || orientation == 4)
        mTextField->SetKeyboardBounds(HostFieldRect{0.0f, 0.0f, longSide / points, 162.0f});
    else
        mTextField->SetKeyboardBounds(HostFieldRect{0.0f, 0.0f, shortSide / points, 216.0f});
    mTextField->SetInView(true);
    if (mWindow)
        mWindow->StartTextInput();
    // Comes last, so the keyboard's bounds and the field's place in the view are set by the time
    // it takes the focus.
    mTextField->BecomeFirstResponder();
}

void AppController::HideTextField()
{
    mTextField->ResignFirstResponder();
    mTextField->SetInView(false);
    if (mWindow)
        mWindow->StopTextInput();
}

bool AppController::TextFieldShouldChangeCharacters(int start, int length, const std::u32string& text)
{
    // One wide character for each code point. The text is lent to the bridge for the length of the
    // call.
    std::wstring characters(text.begin(), text.end());
    return VaskAppBridge_ShouldChangeCharacters(start, length, characters.c_str());
}

void AppController::TextFieldDidEndEditing()
{
    VaskAppBridge_EditingEnded();
}

bool AppController::TextFieldShouldReturn()
{
    HideTextField();
    return true;
}

bool AppController::TextFieldShouldClear()
{
    return VaskAppBridge_EditShouldClear();
}

namespace
{

HostRect ToHostRect(const HostFieldRect& bounds)
{
    // The keyboard notices pass the address of a local copy, which is valid only during the call.
    return HostRect{bounds.x, bounds.y, bounds.width, bounds.height};
}

} // namespace

// The keyboard notices reach the application only while it exists.
void AppController::KeyboardWillShow(const HostFieldRect& bounds)
{
    HostRect rect = ToHostRect(bounds);
    if (gVaskAppBase != nullptr)
        VaskAppBridge_KeyboardWillShow(&rect);
}

void AppController::KeyboardDidShow(const HostFieldRect& bounds)
{
    HostRect rect = ToHostRect(bounds);
    if (gVaskAppBase != nullptr)
        VaskAppBridge_KeyboardDidShow(&rect);
}

void AppController::KeyboardWillHide(const HostFieldRect& bounds)
{
    HostRect rect = ToHostRect(bounds);
    if (gVaskAppBase != nullptr)
        VaskAppBridge_KeyboardWillHide(&rect);
}

void AppController::KeyboardDidHide(const HostFieldRect& bounds)
{
    HostRect rect = ToHostRect(bounds);
    if (gVaskAppBase != nullptr)
        VaskAppBridge_KeyboardDidHide(&rect);
}

void AppController::DrawTextField()
{
    if (!mTextField->InView() || mView == nullptr || mView->Screen() == nullptr)
        return;
    // Created at the first draw, when the view's context is current. Terminate releases it under
    // the same context.
    if (!mTextFieldOverlay)
        mTextFieldOverlay = std::make_unique<TextFieldOverlay>();
    mTextFieldOverlay->Draw(*mTextField, *mView->Screen(), mView->ContentScaleFactor());
}

// Photo picker -----------------------------------------------------------------------------

HostImagePicker* AppController::SharedUIImagePickerController()
{
    // Made on first use and destroyed by HideImagePicker, so the returned pointer must not be kept
    // past that.
    if (!mImagePickerController)
        mImagePickerController = std::make_unique<HostImagePicker>();
    return mImagePickerController.get();
}

// Stops the game as a focus loss would. The host loop keeps running meanwhile, which is how a
// queued photo or cancel gets its turn.
void AppController::ShowImagePicker()
{
    HostImagePicker* picker = SharedUIImagePickerController();
    mOldOrientation = StatusBarOrientation();
    ApplicationWillResignActive();
    picker->SetPresented(true);
    if (!mOptions.photoPath.empty())
    {
        const std::string path = mOptions.photoPath;
        // Queued so that the caller has returned, with the picker already presented, before the
        // answer arrives.
        PerformOnMainThread([this, path] { PickPhoto(path); });
    }
}

// Closes the picker and reactivates the game. A turn made while the picker was open is reported
// first, so the frame drawn by the activation already has the new orientation.
void AppController::HideImagePicker()
{
    mImagePickerController.reset();
    const int orientation = StatusBarOrientation();
    if (orientation != mOldOrientation && gVaskAppBase != nullptr)
        VaskAppBridge_InterfaceOrientationChanged(orientation);
    ApplicationDidBecomeActive();
}

void AppController::ImagePickerDidFinishPicking(const PickedImage& image)
{
    // The game is running again before it receives the image. The image is lent for the call.
    HideImagePicker();
    if (gVaskAppBase != nullptr)
        VaskAppBridge_DidFinishPickingImage(&image, nullptr);
}

void AppController::ImagePickerDidCancel()
{
    HideImagePicker();
    if (gVaskAppBase != nullptr)
        VaskAppBridge_ImagePickerControllerDidCancel();
}

// Answers whether a picker was there, not whether the photo could be read: an unreadable file also
// gives true.
bool AppController::PickPhoto(const std::string& path)
{
    if (!mImagePickerController || !mImagePickerController->IsPresented())
        return false;
    PickedImage image;
    if (!ReadPhotoFile(path, image))
    {
        std::fprintf(stderr, "skelvander: the photo picker cannot read the image file \"%s\"; cancelled\n",
                     path.c_str());
        // Treated as a cancel, so the game gets an answer and does not wait for a photo.
        ImagePickerDidCancel();
        return true;
    }
    ImagePickerDidFinishPicking(image);
    return true;
}

// Leaves image untouched when it returns false.
bool AppController::ReadPhotoFile(const std::string& path, PickedImage& image)
{
    std::unique_ptr<ImageLib::Image> decoded(ImageLib::GetImage(path, false));
    if (!decoded || decoded->mBits == nullptr || decoded->mWidth <= 0 || decoded->mHeight <= 0)
        return false;
    // Four bytes for each pixel: 100 by 50 gives 20000. The sides are widened before multiplying,
    // so a large picture does not overflow an int.
    const size_t bytes = size_t(decoded->mWidth) * size_t(decoded->mHeight) * 4;
    image.width = decoded->mWidth;
    image.height = decoded->mHeight;
    image.orientation = 0;
    // The decoder's pixels are the bytes red, green, blue, alpha in memory.
    const uint8_t* pixels = reinterpret_cast<const uint8_t*>(decoded->mBits);
    // A copy, since the decoded picture is freed on return.
    image.rgba.assign(pixels, pixels + bytes);
    return true;
}

// False when no picker is presented, and then the game is told nothing.
bool AppController::CancelPhotoPicker()
{
    if (!mImagePickerController || !mImagePickerController->IsPresented())
        return false;
    ImagePickerDidCancel();
    return true;
}

} // namespace Vask
