/*
 * Runs the application around a widget manager: start-up, fixed-step updates, touch input, sound,
 * dialogs, stored settings and images. The constructor builds the helper objects, Init reads the
 * settings and applies them, and Process then turns elapsed time into calls of UpdateFrames.
 * Loading runs on a second thread that reports back through flags, which UpdateFrames and the
 * destructor watch. Widgets to be deleted wait in a list that is emptied at the end of an update,
 * so code running inside a widget can ask for its removal. Shutdown saves the settings once, and
 * the destructor waits for the threads before it frees what they use.
 */
#include "framework/app/VaskAppBase.h"

#include "content/ContentUpdateDriver.h"

#include "framework/app/EditManager.h"

#include "framework/app/AppGraphics.h"
#include "framework/app/AppResourceLoader.h"
#include "framework/app/AppServices.h"
#include "framework/app/VaskPlatform.h"
#include "framework/app/VaskTracker.h"
#include "framework/audio/MusicInterface.h"
#include "framework/audio/NullSoundManager.h"
#include "framework/audio/SoundInstance.h"
#include "framework/audio/StatusCheckedCall.h"
#include "framework/core/AutoCrit.h"
#include "framework/core/Buffer.h"
#include "framework/core/CDetachedThread.h"
#include "framework/core/CSimpleThread.h"
#include "framework/core/PathUtil.h"
#include "framework/core/VaskCommon.h"
#include "framework/core/VaskString.h"
#include "framework/core/Win32Emulation.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/ImageService.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/resources/PropertiesLoading.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/CurvedVal.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/AtomicFile.h"
#include "platform/AudioSession.h"
#include "platform/Preferences.h"
#include "platform/Unicode.h"
#include "platform/host/FrameClock.h"
#include "platform/host/GLContextFunctions.h"
#include "platform/host/GlApi.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace Vask
{

VaskAppBase* gVaskAppBase = nullptr;

// A reference to ResourceManager's own static, as is mResPathPrefix below: a change made through
// either class is seen by both.
std::atomic<bool>& VaskAppBase::mUpdateAllowInputTimeStamp = ResourceManager::mUpdateAllowInputTimeStamp;
int VaskAppBase::mResoultionType = 0;
int VaskAppBase::mLayoutScaleFactor = 0;
std::string& VaskAppBase::mResPathPrefix = ResourceManager::mResPathPrefix;

namespace
{

void GetWidthHeightForOrientation(UI_ORIENTATION orientation, int* width, int* height)
{
    // Orientations 1 and 2 are upright; the others swap the sides, so a 640 x 960 display gives
    // 960 x 640.
    bool portrait = orientation == 1 || orientation == 2;
    int displayWidth = GetPhysicalDisplayWidth();
    int displayHeight = GetPhysicalDisplayHeight();
    *width = portrait ? displayWidth : displayHeight;
    *height = portrait ? displayHeight : displayWidth;
}

// Stored volumes are whole percent, rounded to the nearest.
int32_t VolumeToPercent(double volume)
{
    // Rounding matters because 0.29 * 100.0 is slightly below 29 in binary; a plain cast would
    // store 28.
    return int32_t(std::lround(volume * 100.0));
}

double DefaultClock()
{
    // The monotonic clock does not jump when the time of day is set, so frame differences stay
    // usable.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Starting from 1.0 keeps a reading from being 0.0, which Process takes to mean that no frame
    // has run yet.
    return 1.0 + double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Not owned: whoever sets a clock must keep it alive until another one or null is set.
FrameClock* gClock = nullptr;

// The GL context of a loading thread. The platform needs no autorelease pool here.
struct ThreadContext
{
    void* glContext;
};

// What mGraphics points to until SetGraphics supplies another, so that it can be called without a
// null test.
AppGraphics gHeadlessGraphics;

const char* const kSetActiveTrue = "AudioSessionSetActive( true )";
const char* const kSetActiveFalse = "AudioSessionSetActive( false )";
const char* const kSetCategory = "AudioSessionSetProperty( kAudioSessionProperty_AudioCategory, sizeof "
                                 "sessionCategory, &sessionCategory )";
const char* const kGetOtherAudio = "AudioSessionGetProperty( kAudioSessionProperty_OtherAudioIsPlaying, "
                                   "&propertySize, &otherAudioIsPlaying )";

} // namespace

VaskAppBase::VaskAppBase()
    : mProductName("Product"), mContentUpdateDriver(nullptr), mTitle(L"VaskApp"), mWidth(0), mHeight(0),
      mMusicVolume(0.85), mSfxVolume(0.85), mWidgetManager(nullptr), mShutdown(false), mInitialized(false),
      mMusicInterface(nullptr), mMuteCount(0), mNoMusic(false), mUpdateCount(0), mSoundManager(nullptr),
      mAutoStartLoadingThread(true), mLoadingThreadStarted(false), mLoadingThreadCompleted(false),
      mLoadingCompletionReported(false), mLoadingFailed(false), mNumLoadingThreadTasks(0),
      mCompletedLoadingThreadTasks(0), mLocale("en"), mLanguage("en"), mSettingsRead(false),
      mOrientation(GetStartupOrientation()), mAudioSessionActive(false), mMusicAllowed(false),
      mUseFMOD(false), mUpdateTimeRemainder(0.0), mPrevFrameTime(0.0), mGraphics(&gHeadlessGraphics),
      mResourceLoader(nullptr)
{
    // Set before the helper objects are made, so it already points here if their constructors look
    // at it.
    gVaskAppBase = this;
    // CurvedVal is handed the address of a member, so the destructor has to take it back before
    // this object goes away.
    CurvedVal::SetUpdateCounter(&mUpdateCount);
    mUpdateAllowInputTimeStamp = false;
    GetWidthHeightForOrientation(mOrientation, &mWidth, &mHeight);
    SetScreenSize(mWidth, mHeight);
    mWidgetManager = new WidgetManager(this);
    // The resource manager is built on this loader, so the loader has to come first here and go
    // last in the destructor.
    mResourceLoader = new AppResourceLoader(this);
    mResourceManager = new ResourceManager(mResourceLoader);
    mContentUpdateDriver = new DynamicContent::ContentUpdateDriver();
}

VaskAppBase::~VaskAppBase()
{
    // Saves the settings if nobody has shut the application down yet; after an earlier Shutdown it
    // does nothing.
    VaskAppBase::Shutdown();
    // Shutdown returns early when it has already run, so widgets queued since then are deleted
    // here.
    ProcessSafeDeleteList();
    // The loading thread works on this object through a raw pointer and must be done before any
    // member is deleted.
    WaitForLoadingThread();
    // Launch and event counting threads still write the shared settings store.
    VaskTracker::WaitForPendingCounts();

    // Dialogs still registered are deleted directly instead of through KillDialog, so neither
    // ModalClose nor the delete list is involved. Each leaves the widget manager first, while the
    // manager still exists.
    for (auto& [id, dialog] : mDialogMap)
    {
        mWidgetManager->RemoveWidget(dialog);
        delete dialog;
    }
    mDialogMap.clear();
    mDialogList.clear();

    delete mWidgetManager;
    delete mResourceManager;
    mResourceManager = nullptr;
    delete mResourceLoader;
    mResourceLoader = nullptr;
    // Cancels and joins a running update check.
    delete mContentUpdateDriver;
    mContentUpdateDriver = nullptr;
    mWidgetManager = nullptr;
    delete mMusicInterface;
    mMusicInterface = nullptr;
    delete mSoundManager;
    mSoundManager = nullptr;
    AppServices::Uninstall(this);
    // If another application object has been constructed since, the global and the counter belong
    // to that one and stay as they are.
    if (gVaskAppBase == this)
    {
        gVaskAppBase = nullptr;
        CurvedVal::SetUpdateCounter(nullptr);
    }
}

void VaskAppBase::SetClock(FrameClock* clock)
{
    gClock = clock;
}

double VaskAppBase::Now()
{
    return gClock != nullptr ? gClock->Now() : DefaultClock();
}

void VaskAppBase::SetGraphics(AppGraphics* graphics)
{
    // Null brings back the headless graphics. The object passed in is not deleted here, so the
    // caller keeps it alive.
    mGraphics = graphics != nullptr ? graphics : &gHeadlessGraphics;
}

void VaskAppBase::Init()
{
    if (mShutdown)
        return;
    InitPropertiesHook();
    // Has to come before the volume calls below, which pass the stored volumes and mute state on
    // to the players.
    ReadFromRegistry();
    srandom(Win32Emulation::GetTickCount());
    PreDisplayHook();
    // The two landscape orientations turn the world a quarter in opposite directions; upright ones
    // need no rotation here.
    if (mOrientation == 4)
    {
        std::printf("*** STARTING LANDSCAPE RIGHT ***\n");
        mGraphics->SetWorldRotation(-90.0f);
    }
    else if (mOrientation == 3)
    {
        std::printf("*** STARTING LANDSCAPE LEFT ***\n");
        mGraphics->SetWorldRotation(90.0f);
    }
    mLocale = GetPreferredOSLocale();
    mLanguage = GetPreferredOSLang();
    SetScreenSize(mWidth, mHeight);
    mGraphics->InitGraphics();
    mWidgetManager->Resize(mWidth, mHeight);
    // A sound manager that is already set, for example by one of the hooks above, is kept;
    // otherwise a silent one is used.
    if (mSoundManager == nullptr)
        mSoundManager = new NullSoundManager();
    // Setting the field to its own value looks idle, but it hands the volume, or zero when muted,
    // to the sound manager that now exists.
    SetSfxVolume(mSfxVolume);
    if (mMusicInterface == nullptr)
        mMusicInterface = CreateMusicInterface();
    SetMusicVolume(mMusicVolume);
    // Runs after graphics, widgets and sound are ready, so the hook may use them all.
    InitHook();
    mInitialized = true;
}

void VaskAppBase::Start()
{
    if (mAutoStartLoadingThread)
        StartLoadingThread();
}

void VaskAppBase::Shutdown()
{
    // Once: a second call writes nothing again.
    if (mShutdown)
        return;
    // Set before the work below, so a widget destructor that calls Shutdown again returns at once.
    mShutdown = true;
    ProcessSafeDeleteList();
    // Without a prior read the fields hold the constructor's defaults, and writing them would
    // overwrite what the user had stored.
    if (mSettingsRead)
        WriteToRegistry();
}

bool VaskAppBase::OpenURL(const std::string& url)
{
    return ::Vask::OpenURL(url.c_str());
}

MusicInterface* VaskAppBase::CreateMusicInterface()
{
    // The caller owns the result; Init stores it in mMusicInterface and the destructor deletes it.
    return new MusicInterface();
}

// Update loop ------------------------------------------------------------------------------

bool VaskAppBase::UpdateApp()
{
    Process(true);
    return true;
}

// Advances the application in equal steps whatever the frame rate, and carries the unused time
// over to the next call. If the step were 10 ms, a frame of 25 ms with 4 ms left over would make
// 29 ms: two updates, and 9 ms carried on.
bool VaskAppBase::Process(bool)
{
    double now = Now();
    // On the first frame there is no earlier time to subtract. Taking now as the previous time and
    // one step as the remainder yields exactly one update.
    if (mPrevFrameTime == 0.0 || mUpdateTimeRemainder < 0.0)
    {
        mPrevFrameTime = now;
        mUpdateTimeRemainder = UPDATE_STEP;
    }
    double pending = (now - mPrevFrameTime) + mUpdateTimeRemainder;
    // After a long pause the time beyond the limit is dropped for good, since mPrevFrameTime moves
    // to now anyway. Otherwise a burst of updates would follow.
    if (pending > MAX_UPDATE_TIME)
        pending = MAX_UPDATE_TIME;
    while (pending >= UPDATE_STEP)
    {
        pending -= UPDATE_STEP;
        UpdateFrames();
    }
    // Now less than one step and not negative, so the restart test above does not fire on the next
    // call.
    mUpdateTimeRemainder = pending;
    mPrevFrameTime = now;
    return true;
}

void VaskAppBase::UpdateFrames()
{
    // The loading thread just raises a flag; the hook runs here, in the update loop. The second
    // flag goes up before the call, so the hook runs once and already sees a progress of 1.0.
    if (mLoadingThreadCompleted && !mLoadingCompletionReported)
    {
        mLoadingCompletionReported = true;
        LoadingThreadCompleted();
    }
    // Counted before the widgets update, so curves that read the counter see the number of the
    // current step.
    ++mUpdateCount;
    mWidgetManager->UpdateFrame();
    if (mMusicInterface != nullptr)
        mMusicInterface->Update();
    // Clean-up comes last, when the widgets and the music have finished this step.
    CleanSharedImages();
    ProcessSafeDeleteList();
}

bool VaskAppBase::DrawDirtyStuff()
{
    return mWidgetManager->DrawScreen();
}

void VaskAppBase::Redraw(TRect<int>*)
{
    // The rectangle is ignored: all widgets are marked.
    mWidgetManager->MarkAllDirty();
}

void VaskAppBase::SafeDeleteWidget(Widget* widget)
{
    // Ownership passes to the list. Queue a widget once, because each entry is deleted, and take
    // it out of the widget manager as KillDialog does, or the manager keeps a pointer to freed
    // memory.
    mSafeDeleteList.push_back(WidgetSafeDeleteInfo{widget});
}

void VaskAppBase::ProcessSafeDeleteList()
{
    // A destructor may queue further widgets: take the list first.
    while (!mSafeDeleteList.empty())
    {
        std::list<WidgetSafeDeleteInfo> pending;
        pending.swap(mSafeDeleteList);
        for (auto& info : pending)
            delete info.mWidget;
    }
}

// Loading thread ---------------------------------------------------------------------------

void VaskAppBase::StartLoadingThread()
{
    // Loading runs once per application object; the flag is not reset, so later calls do nothing.
    if (mLoadingThreadStarted)
        return;
    CSimpleThread::SetPriority(1.5f);
    // Raised before the thread exists, so a wait or a progress query made from now on counts it as
    // running.
    mLoadingThreadStarted = true;
    // The thread gets a bare pointer to this object, which is why the destructor waits for the
    // completion flag.
    CDetachedThread thread(LoadingThreadProcStub, this, 1.0f);
    if (!thread.Started())
    {
        // Nothing will ever run the procedure: count it as finished so no one waits forever.
        std::printf("Unable to start the loading thread\n");
        mLoadingThreadCompleted = true;
    }
}

void VaskAppBase::LoadingThreadProcStub(void* app)
{
    auto* self = static_cast<VaskAppBase*>(app);
    void* context = CreateThreadContext();
    self->LoadingThreadProc();
    DestroyThreadContext(context);
    // Must stay last, after the GL context is gone: once WaitForLoadingThread sees the flag, the
    // destructor may free this object, and nothing here may touch it afterwards.
    self->mLoadingThreadCompleted = true;
}

void* VaskAppBase::CreateThreadContext()
{
    // Held for making the context and for making it current, as it is for the teardown in
    // DestroyThreadContext.
    AutoCrit lock(GraphicsCritSect);
    auto* threadContext = new ThreadContext{CreateGLContext()};
    // A context that cannot be made current is destroyed and replaced by null. Loading still goes
    // on, and DestroyThreadContext then skips the GL calls.
    if (threadContext->glContext != nullptr && !SetCurrentGLContext(threadContext->glContext))
    {
        DestroyGLContext(threadContext->glContext);
        threadContext->glContext = nullptr;
    }
    return threadContext;
}

void VaskAppBase::DestroyThreadContext(void* threadContext)
{
    AutoCrit lock(GraphicsCritSect);
    auto* context = static_cast<ThreadContext*>(threadContext);
    if (context == nullptr)
        return;
    if (context->glContext != nullptr)
    {
        // Every texture upload of this thread completes before the main thread uses it.
        glFinish();
        DestroyGLContext(context->glContext);
    }
    delete context;
}

void VaskAppBase::WaitForLoadingThread()
{
    // Looks every 20 ms. It returns at once if loading was never started, and a thread that failed
    // to start counts as completed.
    while (mLoadingThreadStarted && !mLoadingThreadCompleted)
        Sleep(20);
}

void VaskAppBase::ShowResourceError(bool)
{
    std::printf("%s\n", mResourceManager->GetErrorText().c_str());
}

double VaskAppBase::GetLoadingThreadProgress()
{
    // Once completion is reported the task counts no longer matter, even if fewer tasks were
    // finished than announced.
    if (mLoadingCompletionReported)
        return 1.0;
    if (!mLoadingThreadStarted)
        return 0.0;
    // Read once, so the zero test and the division work with the same number.
    int total = mNumLoadingThreadTasks;
    if (total == 0)
        return 0.0;
    // 3 of 12 tasks give 0.25. The cap covers more tasks being completed than were announced.
    return std::min(1.0, double(mCompletedLoadingThreadTasks) / double(total));
}

// Touches, orientation, focus --------------------------------------------------------------

float VaskAppBase::GetAppScaleFactor() const
{
    // Pixels per unit of a screen whose shorter side is 320: a 640 x 960 screen gives 2.0 in any
    // orientation.
    return float(std::min(mWidth, mHeight)) / 320.0f;
}

// Scales a touch point to pixels, then rotates it into the current orientation. At 960 x 640 in
// orientation 3, the scale is 2, so (100, 50) becomes (200, 100) and ends as (100, 440); in
// orientation 4 it ends as (860, 200).
void VaskAppBase::MapScreenPointToLogicalPoint(float x, float y, float* outX, float* outY)
{
    float scale = GetAppScaleFactor();
    float sx = scale * x;
    float sy = scale * y;
    switch (mOrientation)
    {
    case 2:
        *outX = float(mWidth) - sx;
        *outY = float(mHeight) - sy;
        break;
    case 3:
        *outX = sy;
        *outY = float(mHeight) - sx;
        break;
    case 4:
        *outX = float(mWidth) - sy;
        *outY = sx;
        break;
    default:
        *outX = sx;
        *outY = sy;
        break;
    }
}

// Undoes the rotation but not the scaling, so the result is in pixels. At 960 x 640 in orientation
// 3, (100, 440) gives (200, 100).
void VaskAppBase::MapLogicalPointToScreenPoint(float x, float y, float* outX, float* outY)
{
    switch (mOrientation)
    {
    case 1:
        *outX = x;
        *outY = y;
        break;
    case 2:
        // The inverse of the screen-to-logical mapping of this orientation.
        *outX = float(mWidth) - x;
        *outY = float(mHeight) - y;
        break;
    case 3:
        *outX = float(mHeight) - y;
        *outY = x;
        break;
    case 4:
        *outX = y;
        *outY = float(mWidth) - x;
        break;
    // An unknown orientation yields (-1, -1), whereas the opposite mapping treats it like
    // orientation 1.
    default:
        *outX = -1.0f;
        *outY = -1.0f;
        break;
    }
}

void VaskAppBase::TransformTouch(_Touch* touch)
{
    // The results may overwrite the arguments because x and y are passed by value.
    MapScreenPointToLogicalPoint(touch->location.x, touch->location.y, &touch->location.x,
                                 &touch->location.y);
    MapScreenPointToLogicalPoint(touch->previousLocation.x, touch->previousLocation.y,
                                 &touch->previousLocation.x, &touch->previousLocation.y);
}

void VaskAppBase::TouchBegan(_Touch* touch)
{
    // Changes the caller's touch in place, so an event must pass through here once; a second pass
    // would scale and rotate it again.
    TransformTouch(touch);
    mWidgetManager->TouchBegan(touch);
}

void VaskAppBase::TouchMoved(_Touch* touch)
{
    TransformTouch(touch);
    mWidgetManager->TouchMoved(touch);
}

void VaskAppBase::TouchEnded(_Touch* touch)
{
    TransformTouch(touch);
    mWidgetManager->TouchEnded(touch);
}

void VaskAppBase::TouchesCanceled()
{
    mWidgetManager->TouchesCanceled();
}

bool VaskAppBase::UpdateAllowInputTimeStamp()
{
    // Reads and clears in one atomic step, so a request is reported once and one set at the same
    // moment by another thread is not lost.
    return mUpdateAllowInputTimeStamp.exchange(false);
}

// Sorts the two sides and assigns them anew, so 640 x 960 becomes 960 x 640 for orientation 3 or
// 4, and a repeated call for the same orientation leaves the size alone.
void VaskAppBase::InterfaceOrientationChanged(UI_ORIENTATION orientation)
{
    int smaller = std::min(mWidth, mHeight);
    int larger = std::max(mWidth, mHeight);
    bool portrait = orientation == 1 || orientation == 2;
    mWidth = portrait ? smaller : larger;
    mHeight = portrait ? larger : smaller;
    SetScreenSize(mWidth, mHeight);
    mGraphics->InitGraphics();
    // The widgets hear of the change after the new size is in place, but mOrientation still holds
    // the old value while they handle it.
    mWidgetManager->InterfaceOrientationChanged(orientation);
    mOrientation = orientation;
}

void VaskAppBase::KeyboardWillShow(TRect<int>& rect)
{
    mWidgetManager->KeyboardWillShow(rect);
}

void VaskAppBase::KeyboardDidShow(TRect<int>& rect)
{
    mWidgetManager->KeyboardDidShow(rect);
}

void VaskAppBase::KeyboardWillHide(TRect<int>& rect)
{
    mWidgetManager->KeyboardWillHide(rect);
}

void VaskAppBase::KeyboardDidHide(TRect<int>& rect)
{
    mWidgetManager->KeyboardDidHide(rect);
}

void VaskAppBase::ActivateAudioSession()
{
    // The question about other audio is asked once per activation; DeactivateAudioSession clears
    // the flag, so it is asked anew at the next focus.
    if (mAudioSessionActive)
        return;
    uint32_t otherAudioIsPlaying = 0;
    // Without an answer, behave as if other audio played: mix with it and keep our music off.
    if (StatusCheckedCall(AudioSession::GetOtherAudioIsPlaying(&otherAudioIsPlaying), kGetOtherAudio) != 0)
        otherAudioIsPlaying = 1;
    if (otherAudioIsPlaying != 0)
    {
        StatusCheckedCall(AudioSession::SetCategory(AudioSession::kCategoryUserInterfaceSoundEffects),
                          kSetCategory);
        StatusCheckedCall(AudioSession::SetActive(true), kSetActiveTrue);
        mMusicAllowed = false;
    }
    else
    {
        // The session is activated under the playback category and switched to solo ambient
        // afterwards. EnableMusic goes through the same order of calls, so a change here belongs
        // there too.
        StatusCheckedCall(AudioSession::SetCategory(AudioSession::kCategoryMediaPlayback), kSetCategory);
        StatusCheckedCall(AudioSession::SetActive(true), kSetActiveTrue);
        StatusCheckedCall(AudioSession::SetCategory(AudioSession::kCategorySoloAmbientSound), kSetCategory);
        mMusicAllowed = true;
    }
    mAudioSessionActive = true;
}

void VaskAppBase::DeactivateAudioSession()
{
    StatusCheckedCall(AudioSession::SetActive(false), kSetActiveFalse);
    mAudioSessionActive = false;
}

void VaskAppBase::GotFocus()
{
    // Comes first because it decides mMusicAllowed, which the music interface is given below.
    ActivateAudioSession();
    if (mSoundManager != nullptr)
        mSoundManager->Enable(true);
    if (mMusicInterface != nullptr)
        mMusicInterface->Enable(mMusicAllowed);
}

void VaskAppBase::LostFocus()
{
    // The reverse of GotFocus: both players are turned off before the audio session under them is
    // deactivated.
    if (mMusicInterface != nullptr)
        mMusicInterface->Enable(false);
    if (mSoundManager != nullptr)
        mSoundManager->Enable(false);
    DeactivateAudioSession();
}

// Volume, mute and sound shortcuts ---------------------------------------------------------

void VaskAppBase::PlaySample(int id)
{
    if (mSoundManager == nullptr)
        return;
    // An id without a sound instance is silently ignored.
    if (SoundInstance* instance = mSoundManager->GetSoundInstance(unsigned(id)))
        instance->Play(false, true);
}

void VaskAppBase::PlaySample(int id, int pan)
{
    if (mSoundManager == nullptr)
        return;
    if (SoundInstance* instance = mSoundManager->GetSoundInstance(unsigned(id)))
    {
        // The pan is set before playing, so the sound starts at its position.
        instance->SetPan(pan);
        instance->Play(false, true);
    }
}

double VaskAppBase::GetMasterVolume()
{
    // Needs a sound manager, which exists at the latest after Init; there is no null test here or
    // in SetMasterVolume.
    return mSoundManager->GetMasterVolume();
}

void VaskAppBase::SetMasterVolume(double volume)
{
    // Shares its field with SetSfxVolume, so this value is also what gets stored as the effects
    // volume.
    mSfxVolume = volume;
    mSoundManager->SetMasterVolume(mSfxVolume);
}

void VaskAppBase::SetMusicVolume(double volume)
{
    mMusicVolume = volume;
    // The field keeps the wanted volume while the player gets zero during a mute. That lets Unmute
    // restore it and the settings store the real value.
    if (mMusicInterface != nullptr)
        mMusicInterface->SetVolume(mMuteCount < 1 ? float(volume) : 0.0f);
}

void VaskAppBase::SetSfxVolume(double volume)
{
    mSfxVolume = volume;
    if (mSoundManager != nullptr)
        mSoundManager->SetVolume(mMuteCount >= 1 ? 0.0 : volume);
}

void VaskAppBase::Mute(bool)
{
    // Mutes are counted, so two calls need two Unmutes before sound returns. Setting both volumes
    // again passes the new state to the players.
    ++mMuteCount;
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

void VaskAppBase::Unmute(bool)
{
    // A surplus Unmute stops at zero; a negative count would swallow the next Mute.
    if (mMuteCount > 0)
        --mMuteCount;
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

void VaskAppBase::EnableMusic(bool enable)
{
    // Calls that match the current state do nothing. To allow music, the audio session is shut and
    // reopened, with the sound manager off meanwhile.
    if (enable && !mMusicAllowed)
    {
        if (mSoundManager != nullptr)
            mSoundManager->Enable(false);
        StatusCheckedCall(AudioSession::SetActive(false), kSetActiveFalse);
        StatusCheckedCall(AudioSession::SetCategory(AudioSession::kCategoryMediaPlayback), kSetCategory);
        StatusCheckedCall(AudioSession::SetActive(true), kSetActiveTrue);
        StatusCheckedCall(AudioSession::SetCategory(AudioSession::kCategorySoloAmbientSound), kSetCategory);
        if (mSoundManager != nullptr)
            mSoundManager->Enable(true);
        mMusicAllowed = true;
        if (mMusicInterface != nullptr)
            mMusicInterface->Enable(true);
    }
    else if (!enable && mMusicAllowed)
    {
        // Only the music player stops; the audio session stays as it is, so sound effects go on.
        mMusicAllowed = false;
        if (mMusicInterface != nullptr)
            mMusicInterface->Enable(false);
    }
}

// Dialog registry --------------------------------------------------------------------------

Dialog* VaskAppBase::NewDialog(int id, bool isModal, const std::wstring& header, const std::wstring& lines,
                               const std::wstring& footer, int buttonMode)
{
    return new Dialog(nullptr, nullptr, id, isModal, header, lines, footer, buttonMode, this);
}

Dialog* VaskAppBase::DoDialog(int id, bool isModal, const std::wstring& header, const std::wstring& lines,
                              const std::wstring& footer, int buttonMode)
{
    // An open dialog with this id is replaced. It is merely queued for deletion, so a handler of
    // the old dialog may open the new one.
    KillDialog(id);
    Dialog* dialog = NewDialog(id, isModal, header, lines, footer, buttonMode);
    AddDialog(id, dialog);
    return dialog;
}

Dialog* VaskAppBase::GetDialog(int id)
{
    auto it = mDialogMap.find(id);
    return it != mDialogMap.end() ? it->second : nullptr;
}

void VaskAppBase::AddDialog(int id, Dialog* dialog)
{
    // Keeps one dialog per id. The dialog passed in must not already be registered under it, or it
    // would be queued for deletion here and then added again.
    KillDialog(id);
    // A dialog made without a listener reports to the application.
    if (dialog->mDialogListener == nullptr)
        dialog->mDialogListener = this;
    // A width of zero means no layout yet: half the screen wide, centred, a fifth of the way down.
    // On 960 x 640 that is width 480, x 240 and y 128.
    if (dialog->mWidth == 0)
    {
        int width = mWidth / 2;
        int x = (mWidth - width) / 2;
        int y = mHeight / 5;
        int height = dialog->GetPreferredHeight(width);
        dialog->Resize(x, y, width, height);
    }
    // The map finds a dialog by id, while the list keeps the order of opening, which BackRequested
    // relies on. Both must be changed together.
    mDialogMap[id] = dialog;
    mDialogList.push_back(dialog);
    mWidgetManager->AddWidget(dialog);
    if (dialog->IsModal())
    {
        mWidgetManager->AddBaseModal(dialog);
        ModalOpen();
    }
}

void VaskAppBase::AddDialog(Dialog* dialog)
{
    AddDialog(dialog->mId, dialog);
}

bool VaskAppBase::KillDialog(int id, bool removeWidget, bool deleteWidget)
{
    auto it = mDialogMap.find(id);
    if (it == mDialogMap.end())
        return false;
    Dialog* dialog = it->second;
    // A dialog closed before it got a result, marked by -1, ends with 0.
    if (dialog->mResult == -1)
        dialog->mResult = 0;
    auto listed = std::find(mDialogList.begin(), mDialogList.end(), dialog);
    if (listed != mDialogList.end())
        mDialogList.erase(listed);
    // Unregistered before the calls below, so a ModalClose hook no longer finds this dialog and
    // can open another under the same id.
    mDialogMap.erase(it);
    // Deleting implies removing, even if removeWidget is false; otherwise the manager would hold a
    // pointer to a deleted widget.
    if (removeWidget || deleteWidget)
        mWidgetManager->RemoveWidget(dialog);
    if (dialog->IsModal())
    {
        ModalClose();
        mWidgetManager->RemoveBaseModal(dialog);
    }
    // Deferred, because a dialog may be killed from its own button handler. If deleteWidget is
    // false, the caller is left to delete the dialog.
    if (deleteWidget)
        SafeDeleteWidget(dialog);
    return true;
}

bool VaskAppBase::KillDialog(int id)
{
    return KillDialog(id, true, true);
}

bool VaskAppBase::KillDialog(Dialog* dialog)
{
    return KillDialog(dialog->mId);
}

int VaskAppBase::GetDialogCount()
{
    return int(mDialogMap.size());
}

bool VaskAppBase::BackRequested()
{
    // Only the dialog opened last is asked; false means that there is none or that it did not take
    // the request.
    return !mDialogList.empty() && mDialogList.back()->Back();
}

TextEntryField* VaskAppBase::GetTextEntryField()
{
    return EditManager::GetManager();
}

void VaskAppBase::DialogButtonPress(int dialogId, int buttonId)
{
    // Packs dialog and answer into one button id: dialog 5 gives 2005 for yes and 3005 for no.
    // Dialog ids 1000 apart would collide, as 1005 with yes is 3005 too. Other buttons are not
    // passed on.
    if (buttonId == Dialog::ID_YES)
        ButtonPress(dialogId + 2000);
    else if (buttonId == Dialog::ID_NO)
        ButtonPress(dialogId + 3000);
}

void VaskAppBase::DialogButtonDepress(int dialogId, int buttonId)
{
    // The offsets must match those of DialogButtonPress, so that both events of a button carry the
    // same id.
    if (buttonId == Dialog::ID_YES)
        ButtonDepress(dialogId + 2000);
    else if (buttonId == Dialog::ID_NO)
        ButtonDepress(dialogId + 3000);
}

// Settings storage ------------------------------------------------------------------------

bool VaskAppBase::RegistryWrite(const std::string& key, uint32_t kind, const unsigned char* bytes,
                                uint32_t length)
{
    Preferences::Value value;
    switch (kind)
    {
    case REG_STRING:
    {
        if (bytes == nullptr)
            return false;
        // Reads up to the terminating zero and ignores length, so the bytes must be terminated,
        // and a text with a zero inside is cut there.
        std::string text(reinterpret_cast<const char*>(bytes));
        if (!Unicode::IsValidUtf8(text))
            return false;
        value = std::move(text);
        break;
    }
    case REG_INTEGER:
    {
        if (bytes == nullptr)
            return false;
        int32_t number;
        // Copied bytewise because the pointer need not be aligned for an integer; at least four
        // bytes must be readable, whatever length says.
        std::memcpy(&number, bytes, sizeof number);
        value = number;
        break;
    }
    case REG_DATA:
        // Null is accepted with a length of zero and stores an empty blob.
        if (bytes == nullptr && length > 0)
            return false;
        value = Preferences::Blob(bytes, bytes + length);
        break;
    default:
        return false;
    }
    if (!Unicode::IsValidUtf8(key))
        return false;
    // Written and synchronised at once; the store logs a failure (once for a run of them).
    Preferences& store = Preferences::Shared();
    store.Set(key, std::move(value));
    // The value is already set in the store by now; false tells that synchronising it failed.
    return store.Synchronize();
}

bool VaskAppBase::RegistryRead(const std::string& key, uint32_t* kind, unsigned char* buffer,
                               uint32_t* capacity)
{
    if (!Unicode::IsValidUtf8(key))
        return false;
    auto value = Preferences::Shared().Get(key);
    if (!value)
        return false;
    if (auto* text = std::get_if<std::string>(&*value))
    {
        *kind = REG_STRING;
        // The buffer must be one byte larger than the capacity: a text of exactly 255 bytes passes
        // a capacity of 255 and is copied with its terminator, 256 bytes in all.
        if (text->size() > *capacity)
            return false;
        std::memcpy(buffer, text->c_str(), text->size() + 1);
        return true;
    }
    if (auto* number = std::get_if<int32_t>(&*value))
    {
        *kind = REG_INTEGER;
        if (*capacity < sizeof(int32_t))
            return false;
        std::memcpy(buffer, number, sizeof(int32_t));
        return true;
    }
    if (auto* real = std::get_if<double>(&*value))
    {
        // A number converts only when it is a whole 32-bit value.
        *kind = REG_INTEGER;
        // Written as a negated range test so that NaN is refused too. 85.0 is read as 85, while
        // 0.5 and 3e9 fail.
        if (*capacity < sizeof(int32_t) || !(*real >= INT32_MIN && *real <= INT32_MAX) ||
            *real != std::trunc(*real))
            return false;
        int32_t number = int32_t(*real);
        std::memcpy(buffer, &number, sizeof number);
        return true;
    }
    if (auto* data = std::get_if<Preferences::Blob>(&*value))
    {
        *kind = REG_DATA;
        size_t count = std::min<size_t>(data->size(), *capacity);
        if (count > 0)
            std::memcpy(buffer, data->data(), count);
        return false;
    }
    return false; // booleans are no kind of this interface
}

bool VaskAppBase::RegistryWriteString(const std::string& key, const std::string& value)
{
    return RegistryWrite(key, REG_STRING, reinterpret_cast<const unsigned char*>(value.c_str()),
                         uint32_t(value.size()));
}

bool VaskAppBase::RegistryWriteInteger(const std::string& key, int32_t value)
{
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    return RegistryWrite(key, REG_INTEGER, bytes, sizeof bytes);
}

bool VaskAppBase::RegistryReadString(const std::string& key, std::string* value)
{
    unsigned char buffer[256];
    // One less than the buffer, which leaves room for the terminator. A longer text makes the read
    // fail instead of being cut short.
    uint32_t capacity = 255;
    uint32_t kind = ~0u;
    if (!RegistryRead(key, &kind, buffer, &capacity) || kind != REG_STRING)
        return false;
    buffer[255] = 0;
    *value = reinterpret_cast<const char*>(buffer);
    return true;
}

bool VaskAppBase::RegistryReadInteger(const std::string& key, int32_t* value)
{
    // Room for the terminator of a short string value read under this key.
    unsigned char buffer[4 + 1];
    uint32_t capacity = 4;
    uint32_t kind = ~0u;
    // A short text under this key is read without error, so the kind has to be checked as well. On
    // failure the caller's value stays untouched.
    if (!RegistryRead(key, &kind, buffer, &capacity) || kind != REG_INTEGER)
        return false;
    std::memcpy(value, buffer, sizeof *value);
    return true;
}

void VaskAppBase::ReadFromRegistry()
{
    // Allows Shutdown to write the settings back, even if no key is found below.
    mSettingsRead = true;
    int32_t value = 0;
    // A missing or unreadable key keeps the constructor's volume; a stored 85 becomes 0.85.
    if (RegistryReadInteger("MusicVolume", &value))
        mMusicVolume = value / 100.0;
    if (RegistryReadInteger("SfxVolume", &value))
        mSfxVolume = value / 100.0;
    // The count is stored as 0 or 1, so however deeply mutes were nested, one Unmute is enough
    // after a restart.
    if (RegistryReadInteger("Muted", &value))
        mMuteCount = value;
    // WriteToRegistry sets this back to 0, so the store keeps a 1 after a run that ended without
    // Shutdown.
    RegistryWriteInteger("InProgress", 1);
}

void VaskAppBase::WriteToRegistry()
{
    // These are the wanted volumes, not the zero the players get while muted; the mute is stored
    // on its own.
    RegistryWriteInteger("MusicVolume", VolumeToPercent(mMusicVolume));
    RegistryWriteInteger("SfxVolume", VolumeToPercent(mSfxVolume));
    RegistryWriteInteger("Muted", mMuteCount > 0 ? 1 : 0);
    RegistryWriteInteger("InProgress", 0);
}

// Properties and application files --------------------------------------------------------

bool VaskAppBase::LoadProperties()
{
    return LoadProperties("properties/default.xml", true, false);
}

bool VaskAppBase::LoadProperties(const std::string& fileName, bool required, bool checkSignature)
{
    std::string path = GetResourceDir(fileName);
    Buffer buffer;
    if (!ReadBufferFromFile(path, &buffer))
    {
        // A file that cannot be read counts as success when it is optional.
        if (!required)
            return true;
        std::printf("Unable to open properties file: %s\n", path.c_str());
        return false;
    }
    if (checkSignature && !CheckSignature(buffer, path))
    {
        std::printf("Signature check failed on '%s'\n", path.c_str());
        return false;
    }
    std::wstring errorText;
    // Fills this object's properties; the error text is printed only when parsing fails.
    bool ok = ParsePropertiesInto(this, buffer, &errorText);
    if (!ok)
        std::printf("%s\n", VaskCommon::WStringToUTF8String(errorText).c_str());
    return ok;
}

bool VaskAppBase::CheckSignature(const Buffer&, const std::string&)
{
    // Refuses every buffer, so with this implementation a load that asks for the check fails.
    return false;
}

bool VaskAppBase::WriteBytesToFile(const std::string& path, const void* data, unsigned long length)
{
    // The folder is made first, so a path into a new folder can be written; a bare file name has
    // none to make.
    std::string dir = GetFileDir(path, false);
    if (!dir.empty())
        MkDir(dir);
    // Null data with a length of zero is let through and asks for an empty file.
    if (data == nullptr && length > 0)
        return false;
    return WriteFileAtomically(path, data, length);
}

bool VaskAppBase::ReadBufferFromFile(const std::string& path, Buffer* buffer, bool)
{
    std::string bytes;
    // Any outcome but Done, including a file over the size bound, returns before the buffer is
    // cleared, so its old content survives a failed read.
    if (ReadExistingFile(path, kMaxPlayerFolderFileSize, bytes) != FileRead::Done)
        return false;
    buffer->Clear();
    buffer->SetData(reinterpret_cast<unsigned char*>(bytes.data()), int(bytes.size()));
    return true;
}

bool VaskAppBase::FileExists(const std::string& path)
{
    // A file a reader would take: a regular file within the bound, opened without waiting.
    const int fd = OpenRegularFileForReading(path);
    if (fd < 0)
        return false;
    // The descriptor served only as the test and has to be closed, or each query would use one up.
    close(fd);
    return true;
}

bool VaskAppBase::EraseFile(const std::string& path)
{
    // Also false when there was no such file.
    return std::remove(path.c_str()) == 0;
}

} // namespace Vask

namespace Vask
{

// Images -------------------------------------------------------------------------------------

DDImage* VaskAppBase::GetImage(const std::string& path, PixelFormat format, bool)
{
    return mImageCache.LoadImage(path, format);
}

DDImage* VaskAppBase::GetImage(const std::string& path, bool)
{
    return GetImage(path, PixelFormat(0), false);
}

DDImage* VaskAppBase::CopyImage(Image* source, const TRect<int>& rect)
{
    ImageService* service = GetImageService();
    // Null when there is no image service or no source, so callers must test the result.
    if (service == nullptr || source == nullptr)
        return nullptr;
    return service->CopyImage(source, rect);
}

DDImage* VaskAppBase::CopyImage(Image* source)
{
    if (source == nullptr)
        return nullptr;
    // The rectangle spans the whole source, which is why null is tested here before its size is
    // read.
    return CopyImage(source, TRect<int>(0, 0, source->mWidth, source->mHeight));
}

SharedImageRef VaskAppBase::SetSharedImage(const std::string& path, const std::string& variant,
                                           DDImage* image, bool* isNew)
{
    return mImageCache.SetSharedImage(path, variant, image, isNew);
}

SharedImageRef VaskAppBase::GetSharedImage(const std::string& path, const std::string& variant, bool* isNew)
{
    return GetSharedImage(path, PixelFormat(0), variant, isNew);
}

SharedImageRef VaskAppBase::GetSharedImage(const std::string& path, PixelFormat format,
                                           const std::string& variant, bool* isNew)
{
    return mImageCache.GetSharedImage(path, format, variant, isNew);
}

void VaskAppBase::CleanSharedImages()
{
    // Called from UpdateFrames once per update step, after the widgets, and so several times in a
    // slow frame.
    mImageCache.Clean();
}

} // namespace Vask
