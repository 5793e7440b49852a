// The text field and the photo picker through the whole host, headless: scripted typing reaches
// the editing delegate, the field is drawn over the frame, and a picked file becomes JPEGs.
#include "framework/app/AppController.h"
#include "framework/app/EditManager.h"
#include "framework/app/PhotoPickerManager.h"
#include "framework/core/Color.h"
#include "framework/widgets/EditManagerDelegate.h"
#include "platform/host/PickedImage.h"
#include "platform/host/Screenshot.h"
#include "platform/host/TextFieldOverlay.h"

#include "TestApp.h"
#include "support/TestPhoto.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Vask;
using namespace VaskTest;

namespace
{

// Writes each proposed change as "start,length:characters" and keeps the text found at the end of
// editing, so a test can compare the whole history at once.
struct Editor : EditManagerDelegate
{
    // The text is read from the manager inside the callback, so this also checks that it is still
    // there when the end is reported.
    void EditingEnded() override { endedWith.push_back(EditManager::GetManager()->GetText()); }
    bool ShouldChangeCharacters(int start, int length, const wchar_t* characters) override
    {
        // The wide characters are narrowed one by one, which is enough for the plain ASCII that
        // the script types.
        changes.push_back(std::to_string(start) + "," + std::to_string(length) + ":" +
                          std::string(characters, characters + std::wcslen(characters)));
        // Accepting every change lets the text grow, which is why the recorded starts move on from
        // 0 to 2.
        return true;
    }
    bool ShouldClear() override { return true; }

    std::vector<std::string> changes;
    std::vector<std::wstring> endedWith;
};

// The application the host starts: the display's size and orientation, recording hooks.
struct RunApp : TestApp
{
    RunApp()
    {
        mWidth = PlatformEnvironment::DisplayHeight();
        mHeight = PlatformEnvironment::DisplayWidth();
        mOrientation = PlatformEnvironment::StartupOrientation();
    }
    void ImagePickerDone() override { events.push_back("picker done"); }
    void ImagePickerCancelled() override { events.push_back("picker cancelled"); }
    void KeyboardDidHide(TRect<int>&) override { events.push_back("keyboard hidden"); }

    // Hooks append in call order and tests compare the whole list, so a repeated or unexpected
    // call fails as well as a missing one.
    std::vector<std::string> events;
};

// The entry points take no arguments, so the application is shared with the tests through this
// pointer. It is null before RunAppMain and again after RunAppExit.
RunApp* gRunApp = nullptr;

void RunAppMain()
{
    gRunApp = new RunApp();
    gRunApp->Init();
    gRunApp->Start();
    // Returning only after the loading thread has finished means the application is fully loaded
    // when the entry point ends.
    gRunApp->WaitForLoadingThread();
}

void RunAppExit()
{
    gRunApp->Shutdown();
    delete gRunApp;
    // TearDown checks for this null to prove that the host really called the exit function.
    gRunApp = nullptr;
}

class HostEditRun : public ::testing::Test
{
  protected:
    void SetUp() override { IsolatePlatform(home); }

    // Launches the host with a script and an optional photo path. Tests call it themselves, after
    // writing any files they need; the script is parsed first because the controller takes the
    // options when it is constructed.
    void Start(const std::string& script, const std::string& photo = "")
    {
        HostOptions options;
        options.headless = true;
        options.fixedClock = true;
        options.photoPath = photo;
        std::string error;
        ASSERT_TRUE(options.script.Parse(script, &error)) << error;
        controller = std::make_unique<AppController>(options, AppEntryPoints{RunAppMain, RunAppExit});
        ASSERT_TRUE(controller->Launch(&error)) << error;
        ASSERT_TRUE(controller->WaitForLoad(&error)) << error;
        ASSERT_NE(gRunApp, nullptr);
    }

    // Stops at the first frame that reports false. Script frames count from 0, so after
    // RunFrames(5) the commands of frames 0 to 4 have run and those of frame 5 are still to come.
    void RunFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(controller->RunFrame());
    }

    void TearDown() override
    {
        // Both managers are reached through a global accessor and outlast the fixture, so editing
        // and destinations left by one test would leak into the next.
        EditManager::GetManager()->EndEditing();
        PhotoPickerManager::GetManager()->mDestinations.clear();
        if (controller)
            controller->Terminate();
        controller.reset();
        EXPECT_EQ(gRunApp, nullptr);
        // Comes last, so the host shuts down and is destroyed while the platform still points at
        // the temporary home.
        RestorePlatform();
    }

    TempDir home;
    std::unique_ptr<AppController> controller;
};

TEST_F(HostEditRun, ScriptedTypingEndsWithTheText)
{
    // Two letters share frame 0, and the backspace removes the first "b" so that it is typed
    // again. The return key waits at frame 5, beyond the first five frames.
    Start("0 text B\n0 text o\n1 text b\n2 key backspace\n3 text b\n5 key return\n");
    // What a text-entry widget does on gaining the focus, on the main thread.
    Editor editor;
    EditManager* manager = EditManager::GetManager();
    manager->SetBounds(100, 50, 200, 40, true);
    // Starting from an empty text makes the first recorded change begin at 0.
    manager->SetText(L"");
    manager->SetBackgroundColor(Color(0, 0, 255));
    manager->SetTextColor(Color(255, 255, 255));
    manager->SetDelegate(&editor);
    manager->BeginEditing();

    RunFrames(5);
    // Typing replaces nothing, so its length is 0. The backspace appears as "2,1:", one character
    // at index 2 replaced by nothing, after which the next "b" goes in at 2 again.
    const std::vector<std::string> changes = {"0,0:B", "1,0:o", "2,0:b", "2,1:", "2,0:b"};
    EXPECT_EQ(editor.changes, changes);
    EXPECT_TRUE(editor.endedWith.empty());

    // The field is drawn over the game's rectangle (100, 50, 200, 40) of the landscape screen.
    ScreenImage image;
    std::string error;
    ASSERT_TRUE(Screenshot::Capture(*controller->EaglView()->Screen(),
                                    controller->EaglViewController()->InterfaceOrientation(), image, &error))
        << error;
    auto at = [&](int x, int y)
    {
        // Pixels are packed row by row, three bytes each. With a width of 960, (101, 51) starts at
        // byte (51 * 960 + 101) * 3 = 147183.
        const size_t i = (size_t(y) * size_t(image.width) + size_t(x)) * 3;
        return std::array<int, 3>{image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]};
    };
    // The field covers x 100 to 299 and y 50 to 89. These two points lie just inside opposite
    // corners, and x = 305 is just past the right edge.
    EXPECT_EQ(at(101, 51), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(at(298, 88), (std::array<int, 3>{0, 0, 255}));
    EXPECT_NE(at(305, 70), (std::array<int, 3>{0, 0, 255})) << "nothing drawn right of the field";
    // Without a font there are no letters to look for, so the ink check is skipped.
    if (TextFieldOverlay().HasFont())
    {
        // The blue background has no red, so a red value above 200 marks the white text. More than
        // 30 such pixels among the 2800 searched is enough, whatever the shape of the letters.
        int ink = 0;
        for (int y = 50; y < 90; ++y)
            for (int x = 100; x < 170; ++x)
                ink += at(x, y)[0] > 200 ? 1 : 0;
        EXPECT_GT(ink, 30) << "the typed text is visible";
    }

    // The sixth frame is frame 5, where the return key ends the editing.
    RunFrames(1);
    ASSERT_EQ(editor.endedWith.size(), 1u);
    EXPECT_EQ(editor.endedWith[0], L"Bob");
    EXPECT_EQ(gRunApp->events, std::vector<std::string>{"keyboard hidden"});
    EXPECT_FALSE(controller->SharedUITextField()->InView());
}

// A generated 640 x 480 photo file.
void WriteTestPhoto(const std::string& path)
{
    ASSERT_TRUE(WriteRgbaPng(path, 640, 480, GradientRgba(640, 480)));
}

TEST_F(HostEditRun, PickerTakesTheHostsFile)
{
    WriteTestPhoto(home / "photo.png");
    // The host's --photo file is picked as soon as the picker shows.
    Start("", home / "photo.png");
    // Each destination is a path without its extension, then a width and height; the files are
    // read back below with ".jpg" added. Neither 1:1 nor 2:1 matches the 4:3 photo, yet both
    // results must have exactly the size asked for.
    PhotoPickerManager::GetManager()->mDestinations = {{home / "a", 64, 64}, {home / "b", 320, 160}};
    controller->SharedUIImagePickerController();
    controller->ShowImagePicker();
    EXPECT_FALSE(controller->IsAnimating()) << "frames stop while the picker shows";
    // The picker is served by RunFrame although animation has stopped, so one frame is enough to
    // finish the pick and start the animation again.
    RunFrames(1);
    EXPECT_EQ(gRunApp->events, std::vector<std::string>{"picker done"});
    EXPECT_TRUE(controller->IsAnimating());
    EXPECT_EQ(controller->SharedUITextField()->InView(), false);
    PickedImage a;
    PickedImage b;
    ASSERT_TRUE(AppController::ReadPhotoFile(home / "a.jpg", a));
    ASSERT_TRUE(AppController::ReadPhotoFile(home / "b.jpg", b));
    EXPECT_EQ(a.width, 64);
    EXPECT_EQ(a.height, 64);
    EXPECT_EQ(b.width, 320);
    EXPECT_EQ(b.height, 160);
    // A picker that is not shown picks nothing.
    EXPECT_FALSE(controller->PickPhoto(home / "photo.png"));
}

TEST_F(HostEditRun, ScriptPicksCancelsAndUnreadableFilesCancel)
{
    WriteTestPhoto(home / "photo.png");
    // No photo path is given to the host, so the picker waits for the script. Each round below
    // runs two frames, 0-1, 2-3 and 4-5, and each command falls in the second frame of its round,
    // while the picker is showing.
    Start("1 photo " + (home / "photo.png") + "\n3 photo-cancel\n5 photo " + (home / "missing.png") + "\n");
    PhotoPickerManager::GetManager()->mDestinations = {{home / "s", 32, 32}};
    controller->ShowImagePicker();
    RunFrames(2);
    EXPECT_EQ(gRunApp->events, std::vector<std::string>{"picker done"});
    EXPECT_TRUE(std::filesystem::exists(home / "s.jpg"));
    controller->ShowImagePicker();
    RunFrames(2);
    EXPECT_EQ(gRunApp->events, (std::vector<std::string>{"picker done", "picker cancelled"}));
    controller->ShowImagePicker();
    // The file of frame 5 does not exist, so the pick ends as a cancel and the application still
    // hears that the picker has closed.
    RunFrames(2);
    EXPECT_EQ(gRunApp->events,
              (std::vector<std::string>{"picker done", "picker cancelled", "picker cancelled"}));
}

} // namespace
