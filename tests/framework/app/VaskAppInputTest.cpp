/*
 * Drives the application through the bridge functions a host would call and checks what arrives:
 * touches mapped to logical pixels, orientation changes, keyboard rectangles, and focus with its
 * effect on audio. The bridge functions take no application argument; they reach whichever one
 * currently exists, so constructing a TestApp is what connects them. Widgets, graphics, sound and
 * music are recorders that append to lists, and the expected lists therefore check order as well
 * as content. The focus tests also steer a simulated audio session, which has to be set up before
 * the application gains focus.
 */
#include "framework/app/VaskAppBridge.h"
#include "framework/widgets/WidgetManager.h"

#include "TestApp.h"

using namespace Vask;
using namespace VaskTest;

namespace
{

struct KeyboardApp : TestApp
{
    void KeyboardWillShow(TRect<int>& rect) override { rects.push_back(rect); }
    void KeyboardDidHide(TRect<int>& rect) override { rects.push_back(rect); }
    // Both events append here, so the position tells them apart: the first entry comes from the
    // show call, the second from the hide call.
    std::vector<TRect<int>> rects;
};

using Input = AppTest;

// Both positions are in view points, before scaling and rotation.
_Touch MakeTouch(float x, float y, float previousX, float previousY)
{
    _Touch touch;
    touch.location = {x, y};
    touch.previousLocation = {previousX, previousY};
    return touch;
}

} // namespace

TEST_F(Input, TouchMappingForBothLandscapeOrientations)
{
    // With a scale of 2 on 960 by 640, view point (100, 50) becomes (200, 100). Orientation 1
    // keeps that and 2 gives (960 - 200, 640 - 100) = (760, 540). Orientation 3 swaps the axes to
    // (100, 640 - 200) = (100, 440), and 4 to (960 - 100, 200) = (860, 200). The previous point
    // (0, 0) shows the offsets alone.
    const struct
    {
        UI_ORIENTATION orientation;
        float x, y;                 // expected logical point for view point (100, 50)
        float previousX, previousY; // for view point (0, 0)
    } cases[] = {
        {3, 100, 440, 0, 640},
        {4, 860, 200, 960, 0},
        {1, 200, 100, 0, 0},
        {2, 760, 540, 960, 640},
    };
    for (const auto& c : cases)
    {
        // A new application for each case, gone before the next is constructed, so the bridge has
        // one to refer to at a time.
        TestApp app;
        app.mWidth = 960;
        app.mHeight = 640;
        app.mOrientation = c.orientation;
        EXPECT_EQ(VaskAppBridge_GetAppScaleFactor(), 2.0f);
        _Touch touch = MakeTouch(100, 50, 0, 0);
        app.TransformTouch(&touch);
        EXPECT_EQ(touch.location.x, c.x) << c.orientation;
        EXPECT_EQ(touch.location.y, c.y) << c.orientation;
        EXPECT_EQ(touch.previousLocation.x, c.previousX) << c.orientation;
        EXPECT_EQ(touch.previousLocation.y, c.previousY) << c.orientation;
    }
}

TEST_F(Input, LogicalToScreenInvertsTheLandscapeMappings)
{
    TestApp app;
    app.mWidth = 960;
    app.mHeight = 640;
    for (UI_ORIENTATION orientation : {1, 2, 3, 4})
    {
        app.mOrientation = orientation;
        float lx, ly, sx, sy;
        app.MapScreenPointToLogicalPoint(100, 50, &lx, &ly);
        app.MapLogicalPointToScreenPoint(lx, ly, &sx, &sy);
        // The way back ends in screen pixels rather than view points, so the round trip returns
        // (200, 100) for an input of (100, 50).
        EXPECT_EQ(sx, 200.0f) << orientation; // twice the view point
        EXPECT_EQ(sy, 100.0f) << orientation;
    }
    app.mOrientation = 3;
    float sx, sy;
    // Orientation 3 undone by hand: the screen x is 640 - 440 = 200 and the screen y is the
    // logical x, 100.
    app.MapLogicalPointToScreenPoint(100, 440, &sx, &sy);
    EXPECT_EQ(sx, 200.0f);
    EXPECT_EQ(sy, 100.0f);
    // Orientation 0 has no mapping, and both outputs are set to -1 instead of being left
    // unwritten.
    app.mOrientation = 0;
    app.MapLogicalPointToScreenPoint(100, 440, &sx, &sy);
    EXPECT_EQ(sx, -1.0f);
    EXPECT_EQ(sy, -1.0f);
}

TEST_F(Input, TouchesReachTheTopWidgetInLogicalPixels)
{
    TestApp app;
    app.Init();
    app.mWidth = 960;
    app.mHeight = 640;
    app.mOrientation = 3;
    // Both widgets write to the application's log, so one list shows which of them got each event.
    // They live on the stack and must be removed from the manager before the test ends.
    LogWidget below(&app.log, "below"), top(&app.log, "top");
    below.Resize(0, 0, 960, 640);
    top.Resize(0, 0, 960, 640);
    app.mWidgetManager->AddWidget(&below);
    app.mWidgetManager->AddWidget(&top);
    _Touch touch = MakeTouch(100, 50, 100, 50);
    VaskAppBridge_TouchBegan(&touch);
    top.mVisible = false; // the rest of the touch still goes where it began
    // The touch is built afresh for each event because the mapping rewrites it in place; passing
    // the same one again would map it twice. Moving x from 100 to 110 takes the logical y from 440
    // to 640 - 220 = 420.
    touch = MakeTouch(110, 50, 100, 50);
    VaskAppBridge_TouchMoved(&touch);
    touch = MakeTouch(120, 50, 110, 50);
    VaskAppBridge_TouchEnded(&touch);
    // Cancelling after the touch has ended reaches no widget, as the log below has no entry for
    // it.
    VaskAppBridge_TouchesCancelled();
    touch = MakeTouch(100, 50, 100, 50);
    // The top widget is still hidden, so a new touch falls through to the one below.
    VaskAppBridge_TouchBegan(&touch);
    EXPECT_EQ(app.log, (std::vector<std::string>{"top down 100,440", "top drag 100,420", "top up 100,400",
                                                 "below down 100,440"}));
    app.mWidgetManager->RemoveWidget(&below);
    app.mWidgetManager->RemoveWidget(&top);
    app.log.clear();
}

TEST_F(Input, OrientationChangeOrdersTheSize)
{
    TestApp app;
    app.Init();
    // Drops the calls made by Init, so that the count at the end covers the orientation changes
    // only.
    app.graphics.calls.clear();
    app.mWidth = 640;
    app.mHeight = 960;
    LogWidget screen(&app.log, "screen");
    app.mWidgetManager->AddWidget(&screen);
    // A landscape orientation puts the larger side first, 640 by 960 becoming 960 by 640, and
    // orientation 1 puts the smaller first. The change from 3 to 4 keeps the size.
    VaskAppBridge_InterfaceOrientationChanged(3);
    EXPECT_EQ(app.mWidth, 960);
    EXPECT_EQ(app.mHeight, 640);
    EXPECT_EQ(app.mOrientation, 3);
    EXPECT_EQ(Count(app.log, "screen orientation 3"), 1) << "the widgets hear of the change";
    app.mWidgetManager->RemoveWidget(&screen);
    VaskAppBridge_InterfaceOrientationChanged(4);
    EXPECT_EQ(app.mWidth, 960);
    EXPECT_EQ(app.mHeight, 640);
    EXPECT_EQ(app.mOrientation, 4);
    VaskAppBridge_InterfaceOrientationChanged(1);
    EXPECT_EQ(app.mWidth, 640);
    EXPECT_EQ(app.mHeight, 960);
    // One call for each of the three changes, including the one that left the size as it was.
    EXPECT_EQ(Count(app.graphics.calls, "InitGraphics"), 3);
    // This conversion swaps 3 and 4 and turns an unknown value into 0. The bridge call above does
    // not apply it: passing 3 stored 3.
    EXPECT_EQ(InterfaceOrientationToUIOrientation(3), 4);
    EXPECT_EQ(InterfaceOrientationToUIOrientation(4), 3);
    EXPECT_EQ(InterfaceOrientationToUIOrientation(2), 2);
    EXPECT_EQ(InterfaceOrientationToUIOrientation(7), 0);
}

TEST_F(Input, BridgeAnswersWithoutAnApplication)
{
    // An application left over from another test would make the answers below meaningless, so the
    // test stops here.
    ASSERT_EQ(gVaskAppBase, nullptr);
    EXPECT_FALSE(VaskAppBridge_ShouldAutorotate());
    EXPECT_EQ(VaskAppBridge_SupportedInterfaceOrientations(), 24);
    EXPECT_FALSE(VaskAppBridge_ShouldAutorotateToInterfaceOrientation(3));
    TestApp app;
    EXPECT_TRUE(VaskAppBridge_ShouldAutorotate());
    EXPECT_EQ(VaskAppBridge_SupportedInterfaceOrientations(), 24);
    EXPECT_TRUE(VaskAppBridge_ShouldAutorotateToInterfaceOrientation(3));
}

TEST_F(Input, KeyboardRectanglesAreTruncated)
{
    KeyboardApp app;
    HostRect rect{0.5f, 10.9f, 320.0f, 216.7f};
    VaskAppBridge_KeyboardWillShow(&rect);
    // Conversion cuts towards zero: -10.9 becomes -10, where rounding down would give -11, and
    // -0.5 becomes 0.
    HostRect negative{-0.5f, -10.9f, 1.99f, 0.0f};
    VaskAppBridge_KeyboardDidHide(&negative);
    auto fields = [](const TRect<int>& r) { return std::vector<int>{r.mX, r.mY, r.mWidth, r.mHeight}; };
    ASSERT_EQ(app.rects.size(), 2u);
    EXPECT_EQ(fields(app.rects[0]), (std::vector<int>{0, 10, 320, 216}));
    EXPECT_EQ(fields(app.rects[1]), (std::vector<int>{0, -10, 1, 0}));
}

TEST_F(Input, InputTimeStampRequestIsReadOnce)
{
    TestApp app;
    EXPECT_FALSE(VaskAppBridge_UpdateAllowInputTimeStamp());
    // The flag is static and outlives the application. Reading it through the bridge clears it, so
    // the test leaves it false for the next one.
    VaskAppBase::mUpdateAllowInputTimeStamp = true;
    EXPECT_TRUE(VaskAppBridge_UpdateAllowInputTimeStamp());
    EXPECT_FALSE(VaskAppBridge_UpdateAllowInputTimeStamp());
}

// Focus and the audio session --------------------------------------------------------------

using Focus = AppTest;

TEST_F(Focus, GainAndLossSwitchAudioAndTheSession)
{
    TestApp app;
    app.Init();
    VaskAppBridge_AppBecameActive();
    EXPECT_TRUE(AudioSession::IsActive());
    EXPECT_EQ(AudioSession::GetCategory(), AudioSession::kCategorySoloAmbientSound);
    EXPECT_EQ(AudioSession::GetCategoryChanges(), 2);
    EXPECT_TRUE(app.mMusicAllowed);
    VaskAppBridge_AppBecameActive();
    EXPECT_EQ(AudioSession::GetCategoryChanges(), 2) << "an active session is not set up again";
    // The second gain enables sound and music again even though the session was left alone, hence
    // two entries in each list.
    EXPECT_EQ(app.sound->enabled, (std::vector<bool>{true, true}));
    EXPECT_EQ(app.music->enabled, (std::vector<bool>{true, true}));

    VaskAppBridge_AppResignedActive();
    EXPECT_FALSE(AudioSession::IsActive());
    EXPECT_FALSE(app.mAudioSessionActive);
    EXPECT_EQ(app.sound->enabled.back(), false);
    EXPECT_EQ(app.music->enabled.back(), false);
}

TEST_F(Focus, OtherAudioKeepsMusicOffUntilEnabled)
{
    // Has to come before GotFocus, which chooses the category and decides on music from this
    // answer.
    AudioSession::SetOtherAudioPlaying(true);
    TestApp app;
    app.Init();
    app.GotFocus();
    EXPECT_EQ(AudioSession::GetCategory(), AudioSession::kCategoryUserInterfaceSoundEffects);
    EXPECT_FALSE(app.mMusicAllowed);
    EXPECT_EQ(app.music->enabled, (std::vector<bool>{false}));

    app.EnableMusic(true);
    EXPECT_TRUE(app.mMusicAllowed);
    EXPECT_EQ(AudioSession::GetCategory(), AudioSession::kCategorySoloAmbientSound);
    EXPECT_EQ(app.music->enabled.back(), true);
    // The first entry comes from gaining focus. EnableMusic(true) adds the off and the on as it
    // changes the category.
    EXPECT_EQ(app.sound->enabled, (std::vector<bool>{true, false, true}));
    int changes = AudioSession::GetCategoryChanges();
    app.EnableMusic(true);
    EXPECT_EQ(AudioSession::GetCategoryChanges(), changes);

    app.EnableMusic(false);
    EXPECT_FALSE(app.mMusicAllowed);
    EXPECT_EQ(app.music->enabled.back(), false);
    size_t switches = app.music->enabled.size();
    // Disabling twice must not reach the music interface again, so the list keeps its length.
    app.EnableMusic(false);
    EXPECT_EQ(app.music->enabled.size(), switches);
}

TEST_F(Focus, FailingSessionIsReportedAndTreatedAsOtherAudio)
{
    // The four bytes are each 0x21, an exclamation mark. The message is expected to show the
    // status both as decimal 555819297 and as these characters.
    AudioSession::SetFailureStatus(0x21212121); // "!!!!"
    TestApp app;
    app.Init();
    testing::internal::CaptureStdout();
    app.GotFocus();
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("kAudioSessionProperty_OtherAudioIsPlaying"), std::string::npos);
    EXPECT_NE(printed.find("error 555819297 (!!!!)"), std::string::npos);
    // The failure does not stop the session from counting as active; only the music stays off, as
    // if another program were playing.
    EXPECT_TRUE(app.mAudioSessionActive);
    EXPECT_FALSE(app.mMusicAllowed);
}
