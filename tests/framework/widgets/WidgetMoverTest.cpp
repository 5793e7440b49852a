/*
 * Checks how a WidgetMover slides widgets on and off the screen, alone or as a group, and what it
 * does with them when they arrive. A request makes a record with a start and an end place; each
 * Update moves the widget one seventh of the way, truncates the place to whole pixels, and drops
 * the record after the seventh step. The kind gives the direction of travel: 1 left, 2 right, 3
 * down, 4 up, with 0 for no slide and 5 for a hold in front. The start or end outside lies at the
 * edge of the whole screen, even for a child of an offset container.
 */
#include "framework/widgets/WidgetMover.h"

#include "WidgetTestSupport.h"
#include "framework/graphics/TextDrawObserver.h"

#include <gtest/gtest.h>

using namespace Vask;
using namespace VaskTest;

namespace
{

// Notes its deletion.
struct Counted : LoggingWidget
{
    // The flag lives outside the widget because it is read after the widget is gone, so it must
    // outlive it.
    Counted(std::vector<std::string>* log, bool* deleted, int x, int y, int w, int h)
        : LoggingWidget(log, "slider", x, y, w, h), mDeleted(deleted)
    {
    }
    ~Counted() override { *mDeleted = true; }
    bool* mDeleted;
};

// The mover holds a pointer to the manager and is declared after it, so it goes first.
struct Mover : ::testing::Test
{
    Mover() { manager.Resize(480, 320); }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // The widgets' own updates run before the mover sets their places for the step.
            manager.UpdateFrame();
            mover.Update();
        }
    }
    std::vector<std::string> log;
    WidgetManager manager{nullptr};
    WidgetMover mover{&manager};
};

} // namespace

TEST_F(Mover, SlideInTakesSevenEqualSteps)
{
    LoggingWidget w(&log, "w", 0, 0, 480, 320);
    manager.AddWidget(&w);
    mover.ScrollOn(&w, 3);
    EXPECT_EQ(w.mY, 0) << "placed by the first update, not here";
    Steps(1);
    // Coming from y = -320 with six sevenths still to go: -320 * 6 / 7 = -274.29. After six steps
    // one seventh is left, -45.7, which becomes -45.
    EXPECT_EQ(w.mY, -274) << "truncated from -274.29";
    Steps(5);
    EXPECT_EQ(w.mY, -45);
    EXPECT_NE(mover.GetWidgetData(&w, false), nullptr);
    Steps(1);
    EXPECT_EQ(w.mY, 0);
    EXPECT_EQ(mover.GetWidgetData(&w, false), nullptr) << "finished records go";

    const struct
    {
        WidgetScroll kind;
        // Kind 1 starts at x = 480 and covers 440 / 7 = 62.86, giving 417; kind 2 goes from -100
        // to -80; kind 4 goes from y = 320 to 278.57, giving 278. Kinds 0 and 5 leave the place
        // alone.
        int x, y; // after the first step, for a 100 x 50 widget at (40, 30)
    } kinds[] = {{0, 40, 30}, {1, 417, 30}, {2, -80, 30}, {4, 40, 278}, {5, 40, 30}};
    for (const auto& k : kinds)
    {
        LoggingWidget v(&log, "v", 40, 30, 100, 50);
        manager.AddWidget(&v);
        mover.ScrollOn(&v, k.kind);
        Steps(1);
        EXPECT_EQ((std::vector<int>{v.mX, v.mY}), (std::vector<int>{k.x, k.y})) << "kind " << k.kind;
        // The slide has six steps left and v goes at the end of this pass, so its record must go
        // first or the mover would keep a dangling pointer.
        mover.RemoveWidget(&v);
        manager.RemoveWidget(&v);
    }
}

TEST_F(Mover, SlideOffWithRemovalDeletesTheWidgetOnArrival)
{
    bool deleted = false;
    auto* w = new Counted(&log, &deleted, 100, 40, 200, 100);
    manager.AddWidget(w);
    // With removal asked for, the mover deletes the widget on arrival, so it must come from new.
    // It leaves at x = -200, 300 pixels from here.
    mover.ScrollOff(w, 1, true);
    EXPECT_TRUE(mover.WillRemove(w));
    EXPECT_EQ(manager.GetWidgetAt(150, 50, nullptr, nullptr), nullptr) << "no touches while leaving";
    Steps(6);
    EXPECT_TRUE(log.empty()) << "its own update no longer runs";
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(mover.WillRemove(w));
    EXPECT_EQ(w->mX, 100 - 300 * 6 / 7);
    Steps(1);
    EXPECT_TRUE(deleted);
    // The pointer w is dead by now, so the check looks at the lists instead.
    EXPECT_TRUE(manager.mWidgets.empty());
    EXPECT_TRUE(mover.mMovingWidgets.empty());

    // Sliding it back on gives it its updates and touches again.
    LoggingWidget back(&log, "back", 0, 0, 100, 100);
    manager.AddWidget(&back);
    mover.ScrollOff(&back, 4, false);
    // No step has run since the slide off was asked for; the new request alone takes back the
    // removed flags and the lost touches.
    mover.ScrollOn(&back, 0);
    EXPECT_FALSE(mover.WillRemove(&back));
    EXPECT_EQ(back.mFlagsMod.mRemoveFlags, 0);
    EXPECT_TRUE(back.mMouseVisible);
}

// The end is found in screen coordinates and turned back into the dialog's. Left is -100 - 32 =
// -132, right 480 - 32 = 448, down 320 - 64 = 256 and up -40 - 64 = -104.
TEST_F(Mover, AChildOfAnOffsetContainerLeavesTheScreenWhole)
{
    // A dialog placed at (32, 64), as on a letterboxed display, with a child near its left edge.
    LoggingWidget dialog(&log, "dialog", 32, 64, 400, 200);
    LoggingWidget child(&log, "child", 10, 20, 100, 40);
    manager.AddWidget(&dialog);
    dialog.AddWidget(&child);
    const struct
    {
        WidgetScroll kind;
        int x, y; // the child's place in the dialog once it has left
    } kinds[] = {{1, -132, 20}, {2, 448, 20}, {3, 10, 256}, {4, 10, -104}};
    for (const auto& k : kinds)
    {
        // Puts the child back, since the last slide left it outside and the next one starts from
        // its present place.
        child.Resize(10, 20, 100, 40);
        mover.ScrollOff(&child, k.kind, false);
        Steps(7);
        EXPECT_EQ((std::vector<int>{child.mX, child.mY}), (std::vector<int>{k.x, k.y})) << "kind " << k.kind;
    }
    dialog.RemoveWidget(&child);
    manager.RemoveWidget(&dialog);
}

TEST_F(Mover, HoldKeepsTheWidgetInFrontForAHundredSteps)
{
    LoggingWidget held(&log, "held");
    manager.AddWidget(&held);
    mover.ScrollOn(&held, 5);
    std::vector<std::unique_ptr<LoggingWidget>> later;
    for (int step = 1; step <= 101; ++step)
    {
        later.push_back(std::make_unique<LoggingWidget>(&log, "later"));
        // Each new widget goes in front of the held one, so the mover has to bring that one
        // forward again in every step.
        manager.AddWidget(later.back().get());
        Steps(1);
        if (step <= 100)
            ASSERT_EQ(manager.mWidgets.back(), &held) << "step " << step;
        else
            EXPECT_EQ(manager.mWidgets.back(), later.back().get()) << "the hold is over";
    }
}

TEST_F(Mover, ASecondRequestReusesTheRecord)
{
    LoggingWidget w(&log, "w", 0, 0, 70, 70);
    manager.AddWidget(&w);
    mover.ScrollOn(&w, 2);
    Steps(3); // x = -70 * 4 / 7 = -40
    EXPECT_EQ(w.mX, -40);
    // ScrollOn takes the present place as the end, here -40 instead of 0, and keeps the one record
    // with its count. A caller that wants the old end must put the widget back there first.
    mover.ScrollOn(&w, 2);
    EXPECT_EQ(mover.mMovingWidgets.size(), 1u);
    EXPECT_EQ(mover.GetWidgetData(&w, false)->mStepCount, 3) << "the step count goes on";
    Steps(7);
    EXPECT_EQ(w.mX, -40) << "the partway place became the end";
}

TEST_F(Mover, ClearDeletesWhatWasLeavingForGood)
{
    bool gone = false, kept = false;
    auto* leaving = new Counted(&log, &gone, 0, 0, 10, 10);
    Counted staying(&log, &kept, 20, 0, 10, 10);
    manager.AddWidget(leaving);
    manager.AddWidget(&staying);
    mover.ScrollOff(leaving, 3, true);
    mover.ScrollOff(&staying, 3, false);
    // Nothing has moved yet, so Clear does not wait for arrival. It deletes the widget marked for
    // removal, which also leaves the manager, and just forgets the other one.
    mover.Clear();
    EXPECT_TRUE(gone);
    EXPECT_FALSE(kept);
    EXPECT_TRUE(mover.mMovingWidgets.empty());
    EXPECT_EQ(manager.mWidgets.size(), 1u);
    manager.RemoveWidget(&staying);
}

TEST_F(Mover, APieceSlidesAsOneAndEntersOrLeavesWhole)
{
    // Three controls of a dialog at (32, 64): their outer rectangle on the screen spans x 42..242
    // and y 84..184.
    LoggingWidget dialog(&log, "dialog", 32, 64, 400, 200);
    LoggingWidget a(&log, "a", 10, 20, 100, 40), b(&log, "b", 150, 20, 60, 40), c(&log, "c", 10, 80, 100, 40);
    manager.AddWidget(&dialog);
    std::vector<Widget*> piece = {&a, &b, &c};
    for (Widget* w : piece)
        dialog.AddWidget(w);
    const auto place = [&] { return std::vector<int>{a.mX, a.mY, b.mX, b.mY, c.mX, c.mY}; };
    // Every step keeps the layout to a pixel (each place is truncated on its own).
    const auto layoutHolds = [&](const std::string& what)
    {
        EXPECT_NEAR(b.mX - a.mX, 140, 1) << what;
        EXPECT_EQ(b.mY, a.mY) << what;
        EXPECT_EQ(c.mX, a.mX) << what;
        EXPECT_NEAR(c.mY - a.mY, 60, 1) << what;
    };
    const struct
    {
        WidgetScroll kind;
        std::vector<int> off; // the controls' places once the piece has left
    } kinds[] = {
        {1, {-232, 20, -92, 20, -232, 80}},   // b's right edge on the screen's left edge
        {2, {448, 20, 588, 20, 448, 80}},     // a's left edge on the screen's right edge
        {3, {10, 256, 150, 256, 10, 316}},    // a's top on the screen's bottom
        {4, {10, -164, 150, -164, 10, -104}}, // c's bottom on the screen's top
    };
    for (const auto& k : kinds)
    {
        const std::string what = "kind " + std::to_string(k.kind);
        mover.ScrollOffTogether(piece, k.kind, false);
        for (int step = 1; step <= 7; ++step)
        {
            Steps(1);
            layoutHolds(what + " leaving, step " + std::to_string(step));
        }
        EXPECT_EQ(place(), k.off) << what;
        // Back from the same side it left by.
        a.Move(10, 20);
        b.Move(150, 20);
        c.Move(10, 80);
        // The kind is a direction of travel, so what left to the left comes back with the kind
        // that moves right.
        const WidgetScroll from = k.kind == 1 ? 2 : k.kind == 2 ? 1 : k.kind == 3 ? 4 : 3;
        mover.ScrollOnTogether(piece, from);
        // Read before the first step, while the record still exists; after the seventh it is gone.
        const MovingWidget* first = mover.GetWidgetData(&a, false);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ((std::vector<float>{first->mFrom.x, first->mFrom.y}),
                  (std::vector<float>{float(k.off[0]), float(k.off[1])}))
            << what << ": it enters from where it left";
        for (int step = 1; step <= 7; ++step)
        {
            Steps(1);
            layoutHolds(what + " entering, step " + std::to_string(step));
        }
        EXPECT_EQ(place(), (std::vector<int>{10, 20, 150, 20, 10, 80})) << what;
        EXPECT_TRUE(mover.mMovingWidgets.empty());
    }
    for (Widget* w : piece)
        dialog.RemoveWidget(w);
    manager.RemoveWidget(&dialog);
}

TEST_F(Mover, ASlidingControlTellsTheTextCheckItsBandOfTheScreen)
{
    struct Views : TextDrawObserver
    {
        void TextDrawn(Font&, const std::wstring&, int, int, const TRect<int>&) override {}
        void ScrollingViewDrawn(const TRect<int>& view, bool horizontal, bool vertical) override
        {
            // The two flags are stored as ints, so one vector comparison covers the band and its
            // directions.
            seen.push_back({view.mX, view.mY, view.mWidth, view.mHeight, int(horizontal), int(vertical)});
        }
        std::vector<std::vector<int>> seen;
    } views;
    SetTextDrawObserver(&views);
    LoggingWidget dialog(&log, "dialog", 32, 64, 400, 200);
    LoggingWidget across(&log, "across", 10, 20, 100, 40), down(&log, "down", 150, 20, 60, 40);
    manager.AddWidget(&dialog);
    dialog.AddWidget(&across);
    dialog.AddWidget(&down);
    manager.DrawScreen();
    EXPECT_TRUE(views.seen.empty()) << "nothing slides";

    // A control sliding sideways carries its rows across the screen, one sliding up its columns
    // down the screen; the dialog sliding carries the whole screen.
    mover.ScrollOff(&across, 1, false);
    mover.ScrollOff(&down, 4, false);
    Steps(3);
    const int acrossX = 32 + across.mX;
    EXPECT_LT(acrossX, 42) << "on its way";
    manager.DrawScreen();
    // The bands follow from the places at rest: y = 64 + 20 = 84 with height 40 for one control, x
    // = 32 + 150 = 182 with width 60 for the other.
    EXPECT_EQ(views.seen, (std::vector<std::vector<int>>{{0, 84, 480, 40, 1, 0}, {182, 0, 60, 320, 0, 1}}));
    Steps(4);
    views.seen.clear();
    mover.ScrollOff(&dialog, 3, false);
    Steps(1);
    manager.DrawScreen();
    // One report in all: the two controls have finished their slides and add none of their own.
    EXPECT_EQ(views.seen, (std::vector<std::vector<int>>{{0, 0, 480, 320, 0, 1}}));
    Steps(6);
    views.seen.clear();
    manager.DrawScreen();
    EXPECT_TRUE(views.seen.empty()) << "the slides are over";
    // The observer is a local and must be unset before it goes.
    SetTextDrawObserver(nullptr);
    dialog.RemoveWidget(&across);
    dialog.RemoveWidget(&down);
    manager.RemoveWidget(&dialog);
}
