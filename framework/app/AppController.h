#pragma once

#include "framework/app/AppEntryPoints.h"
#include "framework/app/GameViewController.h"
#include "framework/app/HostOptions.h"
#include "framework/app/HostTouch.h"
#include "framework/app/TextCheckRecorder.h"
#include "framework/core/TouchTypes.h"
#include "platform/host/HostTextField.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Vask
{

template <typename T> class KeyInterpolator;

class FakeRunLoopClock;
class FolderLock;
class FrameClock;
class FramePacer;
class HostDisplay;
class HostImagePicker;
class TextFieldOverlay;
struct HostEvent;
struct HostScriptCommand;
struct PickedImage;
struct ScreenImage;

// The host shell's application delegate. It owns the window (a HostDisplay: an SDL window or a
// headless EGL display), the view controller and GL view and the frame driver; runs the two-phase
// start-up (the game load on a background thread, then activation on the main thread); turns the
// window's events into life-cycle, touch and rotation calls; and reaches the game only through the
// VaskAppBridge_ functions and AppMain / AppExit.
//
// Run is the whole platform loop. Launch, WaitForLoad, RunFrame and Terminate are its pieces, for
// drivers that step it. All of them, and every delegate method but LoadGame, belong on the thread
// that made the controller.
class AppController : public HostTextFieldDelegate
{
  public:
    // entry: the game's AppMain and AppExit.
    AppController(const HostOptions& options, const AppEntryPoints& entry);
    ~AppController() override;

    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    static AppController* SharedAppController();

    // The splash picture's file in the bundle folder: "Default-568h@2x.png" on a screen whose long
    // side is 568 points, when it exists, else "Default.png"; empty when neither exists.
    static std::string SplashImagePath(const std::string& bundleDir, float longSidePoints);
    // The window's icon in the bundle folder, drawn at build time.
    static constexpr const char* kWindowIconFile = "skelvander-icon.png";
    // The file of the documents folder whose lock a running copy of the game holds.
    static constexpr const char* kDocumentsLockFile = "skelvander.lock";
    // One copy of the game a documents folder: the lock on its kDocumentsLockFile, taken before
    // the game reads, writes or removes anything in its folders and held until the program has
    // written everything.
    struct DocumentsLock
    {
        enum class State
        {
            Held,     // this copy holds the lock
            Busy,     // another copy holds it: this one quits
            Refused,  // it cannot be taken (a link or a folder in the lock file's place, an
                      // unwritable folder): this one quits, for no copy can keep others out
            Unguarded // the folder's file system keeps no locks: the game runs without one
        };
        State state = State::Refused;
        std::unique_ptr<FolderLock> lock; // while Held
        // Why the lock is Refused or Unguarded, in the lock's own words.
        std::string reason;
        // One line for stderr: why this copy quits, or that no lock guards the folder; empty
        // while Held.
        std::string message;
        bool MayRun() const { return state == State::Held || state == State::Unguarded; }
    };
    static DocumentsLock LockDocuments();
    // The desktop's message box saying why this copy quits (a lock that is Busy or Refused);
    // returns once the player has closed it (at once when no box can be shown).
    static void ShowDocumentsLockError(const DocumentsLock& lock);

    // Launches, loads, runs frames until quit (or the frame count), terminates. 0 when all went
    // well; 1 when the display or the load failed or a screenshot could not be written.
    int Run();

    // Opens the display and starts the game load. False with a message when there is no display.
    bool Launch(std::string* error = nullptr);
    // Runs the main thread's work until the loaded game has been activated. False when the load
    // failed.
    bool WaitForLoad(std::string* error = nullptr);
    // One frame of the platform loop: waits for its time, feeds the script's input of this frame
    // and the window's events, draws when frames run, writes this frame's screenshots. False once
    // the application should quit.
    bool RunFrame();
    // Terminates the application and closes the display.
    void Terminate();

    // Frames run by RunFrame, and frames drawn (RenderGLScene calls) in all.
    int FramesRun() const { return mFrame; }
    int FramesDrawn() const { return mFramesDrawn; }
    bool ScreenshotsFailed() const { return mScreenshotFailed; }
    // Where the host's results go (screenshots written, the frames run); stdout unless set.
    void SetResultStream(std::FILE* stream) { mResults = stream; }
    // A quit was asked for (the q key, the window's close button, a script's quit, a signal).
    bool QuitRequested() const { return mQuitRequested; }

    // Application delegate.
    void ApplicationDidFinishLaunching();
    void ShowSplash();
    void ApplicationDidBecomeActive();
    void ApplicationWillResignActive();
    void ApplicationDidEnterBackground();
    void ApplicationWillEnterForeground();
    void ApplicationWillTerminate();
    void ApplicationDidReceiveMemoryWarning();

    // The game load; on its own thread.
    void LoadGame();
    void StartAnimating();
    void StopAnimating();
    void RenderGLScene();
    void RotateOrientationFrom(int from, int to);

    void TouchesBegan(const std::vector<HostTouch*>& touches, HostTouchEvent* event);
    void TouchesMoved(const std::vector<HostTouch*>& touches, HostTouchEvent* event);
    void TouchesEnded(const std::vector<HostTouch*>& touches, HostTouchEvent* event);
    void TouchesCancelled(const std::vector<HostTouch*>& touches, HostTouchEvent* event);
    void MotionBegan(int motion, HostTouchEvent* event);
    void MotionEnded(int motion, HostTouchEvent* event);
    void MotionCancelled(int motion, HostTouchEvent* event);

    GameView* EaglView() const { return mView; }
    GameViewController* EaglViewController() const { return mViewController.get(); }
    HostDisplay* Display() const { return mWindow.get(); }

    bool IsAnimating() const { return mIsAnimating; }
    bool DisplayLinkSupported() const { return mDisplayLinkSupported; }
    bool IsRotating() const { return mIsRotating; }
    bool AppFinishedLoading() const { return mAppFinishedLoading; }

    // Runs the call on the main thread the next time it does the main thread's work; any thread.
    void PerformOnMainThread(std::function<void()> call);

    // Start and end angles in degrees of the world rotation from one orientation (row) to another
    // (column), indexed by the orientation values 1 to 4; row and column 0 are unused.
    static const float RotationTab[5][5][2];

    // The platform's handling of one window event (life cycle, keys, typed text, touches, quit).
    // While the text field edits, typed text, Return, Backspace and Delete (its clear button) go
    // to it and the other keys but Escape are not shortcuts.
    void HandleEvent(const HostEvent& event);

    // The interface orientation the platform shows (the view controller's; the start orientation
    // before the view exists).
    int StatusBarOrientation() const;

    // The hidden text field, which exists as long as the controller.
    HostTextField* SharedUITextField() const { return mTextField.get(); }
    // Puts the field over the view and gives it the focus, which brings the keyboard and turns
    // the display's text input on.
    void ShowTextField();
    // Takes the focus from the field (ending its editing), removes it and turns text input off.
    void HideTextField();

    // Text field delegate.
    bool TextFieldShouldChangeCharacters(int start, int length, const std::u32string& text) override;
    void TextFieldDidEndEditing() override;
    bool TextFieldShouldReturn() override;
    bool TextFieldShouldClear() override;
    void KeyboardWillShow(const HostFieldRect& bounds) override;
    void KeyboardDidShow(const HostFieldRect& bounds) override;
    void KeyboardWillHide(const HostFieldRect& bounds) override;
    void KeyboardDidHide(const HostFieldRect& bounds) override;

    // The photo picker: made on first use and kept until it is hidden.
    HostImagePicker* SharedUIImagePickerController();
    // Remembers the orientation, stops frames and focus, and presents the kept picker. It picks
    // the --photo file at the next main-thread work, or waits for a script's photo line.
    void ShowImagePicker();
    // Dismisses and forgets the picker, reports an orientation change made meanwhile, and
    // becomes active again.
    void HideImagePicker();
    // The picker's outcome: the picked image, or a cancellation.
    void ImagePickerDidFinishPicking(const PickedImage& image);
    void ImagePickerDidCancel();
    // The user picks the image file at path in the shown picker; a file that cannot be read
    // cancels the pick. False when no picker is shown.
    bool PickPhoto(const std::string& path);
    // An image file (by its extension: PNG, JPEG, GIF, TGA) as the picker hands it over, upright.
    // False when it cannot be read.
    static bool ReadPhotoFile(const std::string& path, PickedImage& image);
    bool CancelPhotoPicker();

  private:
    uint32_t TickMilliseconds() const;
    double Uptime() const;
    void RefreshAllowInputTimestamp();
    void DispatchTouches(int phase, const std::vector<HostTouch*>& touches, HostTouchEvent* event);
    void RunMainThreadCalls();
    void QueueScriptInput(int frame);
    // A script's wait-loaded line at this frame: blocks until the loading thread has ended.
    // Holds before a scripted frame until loading, or the program's network work, has ended.
    void WaitForLoadingIfScripted(int frame);
    bool IsScreenshotFrame(int frame) const;
    void WriteScreenshots(int frame);
    // A script's window command (size, full screen, mouse button, window shot); an error in a run
    // without a window.
    void RunWindowCommand(const HostScriptCommand& command);
    // Writes the window shot asked for in this frame, once the frame is presented.
    void WriteWindowShot(int frame);
    void Suspend();
    void Resume();
    void ResignActive();
    void EnterBackground();
    void EnterForeground();
    void BecomeActive();

    void DrawTextField();

    HostOptions mOptions;
    AppEntryPoints mEntry;
    std::unique_ptr<HostTextField> mTextField;
    std::unique_ptr<TextFieldOverlay> mTextFieldOverlay;
    std::unique_ptr<HostImagePicker> mImagePickerController;
    int mOldOrientation = 0;
    std::unique_ptr<FrameClock> mClock;
    std::unique_ptr<FramePacer> mPacer;
    // With the fixed clock, the main run loop's timers follow the frames' time.
    std::shared_ptr<FakeRunLoopClock> mRunLoopClock;

    std::unique_ptr<HostDisplay> mWindow;
    GameView* mView = nullptr;
    std::unique_ptr<GameViewController> mViewController;
    bool mIsAnimating = false;
    bool mDisplayLinkSupported = true;
    bool mIsRotating = false;
    bool mRotatedHalfWay = false;
    // The angle of the rotation animation by elapsed milliseconds.
    std::unique_ptr<KeyInterpolator<float>> mRotationInterpolator;
    int mNewOrientation = 0;
    uint32_t mStartRotTick = 0;
    bool mStopAnimatingAfterRotation = false;
    double mAllowInputTimestamp = 0.0;
    std::atomic<bool> mAppFinishedLoading{false};
    std::atomic<bool> mAppBackgroundLoading{false};
    std::atomic<bool> mLoadFailed{false};
    std::string mLoadError;

    std::thread mLoadThread;
    std::mutex mMainQueueLock;
    std::condition_variable mMainQueueSignal;
    std::deque<std::function<void()>> mMainQueue;

    // The splash picture (RGBA bytes), shown from launch until the view is put in the window.
    std::vector<uint32_t> mLoader;
    int mLoaderWidth = 0;
    int mLoaderHeight = 0;
    // The view was put in the window by the second activation: touches go to it from then on.
    bool mViewShown = false;
    bool mActive = true;
    bool mInBackground = false;
    bool mQuitRequested = false;
    std::FILE* mResults = stdout;
    bool mTerminated = false;
    int mFrame = 0;
    int mFramesDrawn = 0;
    bool mScreenshotFailed = false;
    // The window's picture a script asked for in this frame, and its file.
    std::unique_ptr<ScreenImage> mWindowShot;
    std::string mWindowShotPath;
    // Checks the texts of the screenshot frames (past their box, hidden by art) when a text report
    // is asked for.
    TextCheckRecorder mTextChecks;

    struct PointerState
    {
        float x = 0.0f;
        float y = 0.0f;
        int tapCount = 1;
    };
    std::map<int64_t, PointerState> mPointers;
};

} // namespace Vask
