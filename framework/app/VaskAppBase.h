#pragma once

#include "framework/core/TouchTypes.h"
#include "framework/graphics/ImageCache.h"
#include "framework/graphics/PixelFormat.h"
#include "framework/graphics/TRect.h"
#include "framework/resources/AppProperties.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/DialogListener.h"
#include "framework/widgets/WidgetHost.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

namespace Vask
{

class AppGraphics;
class ImageService;
class DDImage;
class Image;
class Buffer;
class Dialog;
class FrameClock;
class MusicInterface;
class ResourceLoader;
class ResourceManager;
class SoundManager;
class Widget;
class WidgetManager;
namespace DynamicContent
{
class ContentUpdateDriver;
}

struct WidgetSafeDeleteInfo
{
    Widget* mWidget = nullptr;
};

// The one application object: owns the widget manager, the sound manager, the music interface
// and the dialogs, holds the screen size and orientation, the volumes and the loading-thread
// state, runs the fixed-step update loop and receives every host event through the bridge.
// The game derives from it and customises it through the virtual hooks.
//
// The destructor sets mShutdown and waits for an unfinished loading procedure before it frees
// the managers. By then the derived parts are already gone, so a derived class whose
// LoadingThreadProc uses its own members must call Shutdown and WaitForLoadingThread in its own
// destructor (the host's exit path calls Shutdown before deleting the object).
class VaskAppBase : public ButtonListener, public DialogListener, public WidgetHost, public AppProperties
{
  public:
    static constexpr double UPDATE_STEP = 0.01;
    static constexpr double MAX_UPDATE_TIME = 0.1;

    VaskAppBase();
    ~VaskAppBase() override;
    VaskAppBase(const VaskAppBase&) = delete;
    VaskAppBase& operator=(const VaskAppBase&) = delete;

    using ButtonListener::ButtonPress;

    // Update loop and drawing.
    virtual void UpdateFrames();
    virtual bool Process(bool allowSleep = true);
    virtual void LoadingThreadCompleted() {}
    bool UpdateApp() override;
    bool DrawDirtyStuff();
    virtual void Redraw(TRect<int>* rect);
    virtual void SafeDeleteWidget(Widget* widget);
    void ProcessSafeDeleteList();

    // Orientation.
    virtual bool ShouldAutorotate() { return true; }
    virtual int SupportedInterfaceOrientations() { return 24; }
    virtual void DeviceOrientationChanged(UI_ORIENTATION) {}
    virtual void InterfaceOrientationChanged(UI_ORIENTATION orientation);
    virtual bool OrientationIsPortrait(UI_ORIENTATION orientation)
    {
        return orientation == 1 || orientation == 2;
    }
    virtual bool OrientationIsLandscape(UI_ORIENTATION orientation)
    {
        return orientation == 3 || orientation == 4;
    }
    virtual bool ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION) { return true; }
    virtual void KeyboardWillShow(TRect<int>& rect);
    virtual void KeyboardDidShow(TRect<int>& rect);
    virtual void KeyboardWillHide(TRect<int>& rect);
    virtual void KeyboardDidHide(TRect<int>& rect);

    // Life cycle.
    virtual MusicInterface* CreateMusicInterface();
    virtual void InitHook() {}
    virtual void ShutdownHook() {}
    virtual void PreTerminate() {}
    virtual void LoadingThreadProc() {}
    // Stores the framework settings: "MusicVolume" and "SfxVolume" in whole percent (rounded),
    // "Muted" (1 when muted) and "InProgress" 0.
    virtual void WriteToRegistry();
    // Applies the stored framework settings to the fields (not to the audio objects), marks the
    // settings as read and stores "InProgress" 1, so a 1 at the next start means this run
    // ended without writing its settings.
    virtual void ReadFromRegistry();
    virtual Dialog* NewDialog(int id, bool isModal, const std::wstring& header, const std::wstring& lines,
                              const std::wstring& footer, int buttonMode);
    virtual void PreDisplayHook() {}
    virtual void AccelerometerDidAccelerate(double, double, double, double) {}
    // Deletes queued widgets, writes the settings back when they were read, and sets mShutdown
    // so that an unfinished loading procedure stops early. Does nothing once mShutdown is set.
    virtual void Shutdown();
    virtual void DoMemoryWarning() {}
    // Logs the address and hands it to the platform; true when something opened it.
    virtual bool OpenURL(const std::string& url);
    virtual void Start();
    virtual void Init();

    // Settings storage, in the shared Preferences store. Value kinds: 0 string (UTF-8, written
    // from zero-terminated bytes), 1 32-bit integer (4 bytes in host order), 2 data (length
    // bytes). A write is true only once the value is stored and the store is on disk.
    enum
    {
        REG_STRING = 0,
        REG_INTEGER = 1,
        REG_DATA = 2
    };
    bool RegistryWrite(const std::string& key, uint32_t kind, const unsigned char* bytes, uint32_t length);
    // True when a string or integer value was found and converted; *kind is set whenever a value
    // of a known kind was found. A string needs capacity + 1 bytes of buffer (it is written with
    // its terminator) and reads only when its UTF-8 form has at most capacity bytes; an integer
    // needs 4. Data values copy at most capacity bytes and read as false. *capacity is not updated.
    bool RegistryRead(const std::string& key, uint32_t* kind, unsigned char* buffer, uint32_t* capacity);
    bool RegistryWriteString(const std::string& key, const std::string& value);
    bool RegistryWriteInteger(const std::string& key, int32_t value);
    // True and the output set for a string of at most 255 bytes; else false and it is untouched.
    bool RegistryReadString(const std::string& key, std::string* value);
    // True and the output set for a number value; else false and it is untouched.
    bool RegistryReadInteger(const std::string& key, int32_t* value);

    // Properties and application files.
    // Loads a property file of the bundle (localised); a missing optional file is success.
    bool LoadProperties(const std::string& fileName, bool required, bool checkSignature);
    bool LoadProperties();
    // There are no signed property files: accepts nothing.
    bool CheckSignature(const Buffer& buffer, const std::string& fileName);
    // Creates the missing folders, then replaces the file atomically: on failure the old file is
    // kept and the result is false.
    bool WriteBytesToFile(const std::string& path, const void* data, unsigned long length);
    // The whole regular file into the buffer; false when it cannot be opened or read, is no
    // regular file (a pipe is never waited on) or is larger than kMaxPlayerFolderFileSize. The
    // flag is ignored.
    bool ReadBufferFromFile(const std::string& path, Buffer* buffer, bool flag = false);
    // Whether the file can be opened for reading through OpenRegularFileForReading: a regular
    // file within its bound (a pipe is not waited on).
    bool FileExists(const std::string& path);
    bool EraseFile(const std::string& path);

    // Images. Loading and copying go through the image service the shell installs
    // (AppServices); without one nothing loads.
    //
    // A new image owned by the caller: a ".txz" or ".tex" texture file as stored, or a decoded
    // image file (alpha image merged, colours premultiplied) converted to format (0: RGBA 8888).
    // Null when nothing loads. The flag has no effect.
    virtual DDImage* GetImage(const std::string& path, PixelFormat format, bool flag);
    virtual DDImage* GetImage(const std::string& path, bool flag);
    // The shared images (mImageCache), keyed by path and variant ignoring letter case. isNew
    // (may be null) tells whether the call created the record. SetSharedImage stores image (the
    // cache then owns it) only when it creates the record.
    virtual SharedImageRef SetSharedImage(const std::string& path, const std::string& variant, DDImage* image,
                                          bool* isNew);
    virtual SharedImageRef GetSharedImage(const std::string& path, const std::string& variant, bool* isNew);
    // The first request loads the image with GetImage (a path starting with '!' gets an empty
    // image); later ones get the same record, waiting while another thread still loads it.
    virtual SharedImageRef GetSharedImage(const std::string& path, PixelFormat format,
                                          const std::string& variant, bool* isNew);
    // Frees the records that no handle refers to any more (sub-images are not deleted).
    void CleanSharedImages();
    // A new off-screen image holding the part of source inside rect. Draws: needs a current GL
    // context.
    DDImage* CopyImage(Image* source, const TRect<int>& rect);
    DDImage* CopyImage(Image* source);
    void SetImageService(ImageService* service) { mImageCache.SetImageService(service); }
    ImageService* GetImageService() const { return mImageCache.GetImageService(); }

    // Volume, mute and sound shortcuts.
    virtual void PlaySample(int id);
    virtual void PlaySample(int id, int pan);
    virtual double GetMasterVolume();
    virtual double GetMusicVolume() { return mMusicVolume; }
    virtual double GetSfxVolume() { return mSfxVolume; }
    virtual bool IsMuted() { return mMuteCount > 0; }
    virtual void SetMasterVolume(double volume);
    virtual void SetMusicVolume(double volume);
    virtual void SetSfxVolume(double volume);
    virtual void Mute(bool autoMute = false);
    virtual void Unmute(bool autoMute = false);
    void EnableMusic(bool enable);

    // Prints the resource manager's error text as one console line; the flag is not consulted.
    void ShowResourceError(bool flag = false);

    // Loading thread.
    virtual double GetLoadingThreadProgress();
    void StartLoadingThread();
    static void LoadingThreadProcStub(void* app);
    void WaitForLoadingThread();
    // A GL context in the main context's share group, current on the calling thread (none when
    // the host has registered no display). Both take the graphics lock.
    static void* CreateThreadContext();
    static void DestroyThreadContext(void* threadContext);

    // Dialog registry.
    virtual Dialog* DoDialog(int id, bool isModal, const std::wstring& header, const std::wstring& lines,
                             const std::wstring& footer, int buttonMode);
    virtual Dialog* GetDialog(int id);
    virtual void AddDialog(int id, Dialog* dialog);
    virtual void AddDialog(Dialog* dialog);
    virtual bool KillDialog(int id, bool removeWidget, bool deleteWidget);
    bool KillDialog(int id) override;
    virtual bool KillDialog(Dialog* dialog);
    // The registry's operations for an application's own enumeration of dialog ids.
    template <class Id>
    requires std::is_enum_v<Id> Dialog* DoDialog(Id id, bool isModal, const std::wstring& header,
                                                 const std::wstring& lines, const std::wstring& footer,
                                                 int buttonMode)
    {
        return DoDialog(static_cast<int>(id), isModal, header, lines, footer, buttonMode);
    }
    template <class Id>
    requires std::is_enum_v<Id> Dialog* GetDialog(Id id) { return GetDialog(static_cast<int>(id)); }
    template <class Id>
    requires std::is_enum_v<Id>
    void AddDialog(Id id, Dialog* dialog) { AddDialog(static_cast<int>(id), dialog); }
    template <class Id>
    requires std::is_enum_v<Id>
    bool KillDialog(Id id, bool removeWidget = true, bool deleteWidget = true)
    {
        return KillDialog(static_cast<int>(id), removeWidget, deleteWidget);
    }
    virtual int GetDialogCount();
    // The back key (Esc): the most recent dialog answers with its back button. False when no
    // dialog is open or the top one has no back button.
    virtual bool BackRequested();
    // The host's text field, through the text-entry manager.
    TextEntryField* GetTextEntryField() override;
    virtual void ModalOpen() {}
    virtual void ModalClose() {}
    void DialogButtonPress(int dialogId, int buttonId) override;
    void DialogButtonDepress(int dialogId, int buttonId) override;
    template <class Id>
    requires std::is_enum_v<Id>
    void DialogButtonDepress(Id id, int buttonId) { DialogButtonDepress(static_cast<int>(id), buttonId); }

    // Focus and the audio session.
    virtual void GotFocus();
    virtual void LostFocus();
    void ActivateAudioSession();
    void DeactivateAudioSession();
    virtual void AppEnteredBackground() {}
    virtual void InitPropertiesHook() {}
    virtual void ImagePickerDone() {}
    virtual void ImagePickerCancelled() {}
    virtual void MoviePlayerContentPreloadDidFinish(bool) {}
    virtual void MoviePlayerPlaybackDidFinish() {}
    virtual void MoviePlayerScalingModeDidChange() {}

    // Touches.
    virtual void TouchBegan(_Touch* touch);
    virtual void TouchMoved(_Touch* touch);
    virtual void TouchEnded(_Touch* touch);
    virtual void TouchesCanceled();
    virtual void ShakeBegan(double) {}
    virtual void ShakeEnded(double) {}
    virtual void ShakeCancelled(double) {}
    void TransformTouch(_Touch* touch);
    void MapScreenPointToLogicalPoint(float x, float y, float* outX, float* outY);
    void MapLogicalPointToScreenPoint(float x, float y, float* outX, float* outY);
    // Logical pixels per view point: the shorter side divided by 320.
    float GetAppScaleFactor() const;
    static bool UpdateAllowInputTimeStamp();

    // The clock of the update loop, seconds on a monotonic scale; null restores the default.
    // The loop reads a previous frame time of 0.0 as "never ran", so the clock must never
    // answer 0.0: a clock whose origin is its start needs an offset. The default starts at 1.0.
    static void SetClock(FrameClock* clock);
    static double Now();
    void SetGraphics(AppGraphics* graphics);
    AppGraphics* GetGraphics() const { return mGraphics; }

    std::string mProductName;
    // The one content updater, made by the constructor and deleted by the destructor.
    DynamicContent::ContentUpdateDriver* mContentUpdateDriver;
    std::wstring mTitle;
    int mWidth;
    int mHeight;
    double mMusicVolume;
    double mSfxVolume;
    WidgetManager* mWidgetManager;
    // The resource manager over the application's loader (AppResourceLoader); made by the
    // constructor, deleted by the destructor once the loading thread has ended.
    ResourceManager* mResourceManager;
    std::map<int, Dialog*> mDialogMap;
    std::list<Dialog*> mDialogList;
    // Read by the loading procedure on its own thread.
    std::atomic<bool> mShutdown;
    bool mInitialized;
    MusicInterface* mMusicInterface;
    int mMuteCount;
    // The shared images; cleaned once a frame.
    ImageCache mImageCache;
    bool mNoMusic;
    int mUpdateCount;
    SoundManager* mSoundManager;
    std::list<WidgetSafeDeleteInfo> mSafeDeleteList;
    bool mAutoStartLoadingThread;
    // Shared with the loading thread.
    std::atomic<bool> mLoadingThreadStarted;
    std::atomic<bool> mLoadingThreadCompleted;
    bool mLoadingCompletionReported;
    std::atomic<bool> mLoadingFailed;
    std::atomic<int> mNumLoadingThreadTasks;
    std::atomic<int> mCompletedLoadingThreadTasks;
    std::string mLocale;
    std::string mLanguage;
    bool mSettingsRead;
    UI_ORIENTATION mOrientation;
    bool mAudioSessionActive;
    bool mMusicAllowed;
    bool mUseFMOD;
    double mUpdateTimeRemainder;
    // Time of the previous Process call; 0 until the first one.
    double mPrevFrameTime;

    // Set by the resource manager (possibly on the loading thread), read by the host: the
    // manager's own flag.
    static std::atomic<bool>& mUpdateAllowInputTimeStamp;
    static int mResoultionType;
    static int mLayoutScaleFactor;
    // The resource manager's resolution folder.
    static std::string& mResPathPrefix;

  private:
    AppGraphics* mGraphics;
    ResourceLoader* mResourceLoader;
};

extern VaskAppBase* gVaskAppBase;

} // namespace Vask
