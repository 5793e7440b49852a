/*
 * Lets tests run the app's real code against graphics, sound and music objects that record calls
 * instead of drawing or playing. TestApp installs these objects, and a test reads their logs,
 * counters and last values afterwards. AppTest surrounds each test with a clock moved by hand, a
 * folder of its own and reset platform answers. The clock, the audio session and the settings
 * store are shared by the whole process, so TearDown has to undo what SetUp did before the next
 * test runs.
 */
#pragma once

#include "framework/app/AppGraphics.h"
#include "framework/app/VaskAppBase.h"
#include "framework/app/VaskDevice.h"
#include "framework/app/VaskTracker.h"
#include "framework/audio/MusicInterface.h"
#include "framework/audio/NullSoundManager.h"
#include "framework/audio/SoundInstance.h"
#include "framework/audio/SoundManager.h"
#include "framework/widgets/Widget.h"
#include "platform/AudioSession.h"
#include "platform/PlatformEnvironment.h"
#include "platform/Preferences.h"
#include "platform/host/FixedStepClock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VaskTest
{

// Only whole entries count: in a log holding "press 3", asking for "press" gives 0.
inline int Count(const std::vector<std::string>& log, const std::string& entry)
{
    int count = 0;
    for (const auto& line : log)
        count += line == entry ? 1 : 0;
    return count;
}

// The calls go into one list, so a test can check their order as well as their number; rotation
// keeps just the latest angle.
struct RecordingGraphics : Vask::AppGraphics
{
    void InitGraphics() override { calls.push_back("InitGraphics"); }
    void SetWorldRotation(float degrees) override
    {
        rotation = degrees;
        calls.push_back("SetWorldRotation");
    }
    void BeginFrame() override { calls.push_back("BeginFrame"); }
    void EndFrame() override { calls.push_back("EndFrame"); }
    void SwitchToMainContext() override { calls.push_back("SwitchToMainContext"); }

    float rotation = 0.0f;
    std::vector<std::string> calls;
};

// Must be created with new, because it deletes itself in Release or in an auto-releasing Play. The
// log belongs to someone else and so outlives the instance, but it must still exist whenever a
// method here is called.
struct RecordingInstance : Vask::SoundInstance
{
    RecordingInstance(std::vector<std::string>* log) : log(log) {}
    void SetPan(int pan) override { log->push_back("pan " + std::to_string(pan)); }
    bool Play(bool looping, bool autoRelease) override
    {
        // Play(true, false) logs "play looping" and Play(false, true) logs "play autorelease". The
        // entry is made before the delete, after which no member may be touched.
        log->push_back(std::string("play") + (looping ? " looping" : "") +
                       (autoRelease ? " autorelease" : ""));
        if (autoRelease)
            delete this;
        return true;
    }
    // This form releases automatically, so the caller's pointer is dead once it returns.
    bool Play(bool looping) override { return Play(looping, true); }
    void Release() override { delete this; }
    void SetBaseVolume(double) override {}
    void SetBasePan(int) override {}
    void AdjustPitch(double) override {}
    void SetVolume(double) override {}
    void Stop() override {}
    bool IsPlaying() override { return false; }
    bool IsDormant() override { return true; }
    double GetVolume() override { return 1.0; }
    std::vector<std::string>* log;
};

struct RecordingSoundManager : Vask::NullSoundManager
{
    void Enable(bool enable) override { enabled.push_back(enable); }
    void SetVolume(double volume) override { this->volume = volume; }
    double GetMasterVolume() override { return master; }
    void SetMasterVolume(double volume) override { master = volume; }
    Vask::SoundInstance* GetSoundInstance(unsigned int id) override
    {
        // Id 7 is the one sound that exists; any other id gives null, so a test can cover a
        // missing sound too. Each call makes a new instance, but all of them write into this
        // manager's log.
        return id == 7 ? new RecordingInstance(&log) : nullptr;
    }

    std::vector<bool> enabled;
    // Negative until a volume is set, which keeps "never set" apart from a real volume of 0.
    double volume = -1.0;
    double master = 1.0;
    std::vector<std::string> log;
};

struct RecordingMusic : Vask::MusicInterface
{
    void Enable(bool enable) override { enabled.push_back(enable); }
    void SetVolume(float volume) override { this->volume = volume; }
    void Update() override { ++updates; }

    std::vector<bool> enabled;
    float volume = -1.0f;
    int updates = 0;
};

// A widget that logs its updates and touches into a shared list.
struct LogWidget : Vask::Widget
{
    LogWidget(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    // Logging the deletion lets a test see when, and in what order, widgets are destroyed. The
    // shared list therefore has to outlive the widgets.
    ~LogWidget() override { log->push_back(name + " deleted"); }
    void Update() override { log->push_back(name + " update"); }
    void TouchBegan(Vask::_Touch* touch) override { Record("down", touch); }
    void TouchMoved(Vask::_Touch* touch) override { Record("drag", touch); }
    void TouchEnded(Vask::_Touch* touch) override { Record("up", touch); }
    void InterfaceOrientationChanged(Vask::UI_ORIENTATION orientation) override
    {
        log->push_back(name + " orientation " + std::to_string(orientation));
    }
    void Record(const char* what, Vask::_Touch* touch)
    {
        // The cast drops the fraction: a widget named "a" touched at (12.7, 30.2) logs "a down
        // 12,30".
        log->push_back(name + " " + what + " " + std::to_string(int(touch->location.x)) + "," +
                       std::to_string(int(touch->location.y)));
    }

    std::vector<std::string>* log;
    std::string name;
};

// The application with recording audio objects, installed before Init as a game would.
class TestApp : public Vask::VaskAppBase
{
  public:
    TestApp()
    {
        // One object under two pointers: the base class works through mSoundManager, and tests
        // read the recorded values through the typed sound.
        mSoundManager = sound = new RecordingSoundManager();
        SetGraphics(&graphics);
    }

    // music is null until the base class asks for the interface, so a test may look at it only
    // after that.
    Vask::MusicInterface* CreateMusicInterface() override { return music = new RecordingMusic(); }
    void UpdateFrames() override
    {
        // Logged ahead of the base class's work, so "step" stands before anything that the same
        // step adds to this log.
        log.push_back("step");
        VaskAppBase::UpdateFrames();
    }
    void LoadingThreadCompleted() override { log.push_back("completed"); }
    void ButtonPress(int id) override { log.push_back("press " + std::to_string(id)); }
    void ButtonDepress(int id) override { log.push_back("depress " + std::to_string(id)); }
    // Counts the call without passing it on, so no volumes or mute state are stored here. Tests of
    // the stored values use VaskAppBase itself.
    void WriteToRegistry() override { ++settingsWrites; }
    void ModalOpen() override { log.push_back("modal open"); }
    void ModalClose() override { log.push_back("modal close"); }

    RecordingGraphics graphics;
    RecordingSoundManager* sound = nullptr;
    RecordingMusic* music = nullptr;
    std::vector<std::string> log;
    int settingsWrites = 0;
};

// Points the settings store, the documents and bundle folders into `home` and puts every
// other platform answer back to its default (English, no network, the default display).
inline void IsolatePlatform(const TempDir& home)
{
    // Has to come first, as it would otherwise wipe the language and folders set below.
    Vask::PlatformEnvironment::Reset();
    Vask::PlatformEnvironment::SetPreferredLanguages({"en"});
    Vask::PlatformEnvironment::SetBundleDir(home / "bundle");
    Vask::PlatformEnvironment::SetDocumentsDir(home / "documents");
    Vask::VaskDevice::ResetDeviceModelCache();
    Vask::Preferences::SetSharedDirectory(home / "config");
}

inline void RestorePlatform()
{
    // Waits while the test's own folders and answers are still in place, so a count under way does
    // not run on into the restored ones.
    Vask::VaskTracker::WaitForPendingCounts();
    Vask::Preferences::SetSharedDirectory(Vask::Preferences::DefaultDirectory());
    Vask::PlatformEnvironment::Reset();
    Vask::VaskDevice::ResetDeviceModelCache();
}

class AppTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Vask::VaskAppBase::SetClock(&clock);
        Vask::AudioSession::Reset();
        IsolatePlatform(home);
    }
    void TearDown() override
    {
        // The clock is a member of this fixture, so the app must let go of it before the fixture
        // is destroyed. Likewise the settings store is moved off home while home still exists.
        Vask::VaskAppBase::SetClock(nullptr);
        Vask::AudioSession::Reset();
        RestorePlatform();
    }

    // Moved by hand; it starts well away from 0.0, which the loop reads as "never ran".
    Vask::FixedStepClock clock{1000.0};
    // Settings, documents and bundle of this test.
    TempDir home;
};

} // namespace VaskTest
