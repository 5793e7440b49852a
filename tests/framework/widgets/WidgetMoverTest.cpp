#include "framework/widgets/WidgetMover.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace Vask;
using namespace VaskTest;

namespace
{

// Notes its deletion.
struct Counted : LoggingWidget
{
    Counted(std::vector<std::string>* log, bool* deleted, int x, int y, int w, int h)
        : LoggingWidget(log, "slider", x, y, w, h), mDeleted(deleted)
    {
    }
    ~Counted() override { *mDeleted = true; }
    bool* mDeleted;
};

struct Mover : ::testing::Test
{
    Mover() { manager.Resize(480, 320); }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
        {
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
        int x, y; // after the first step, for a 100 x 50 widget at (40, 30)
    } kinds[] = {{0, 40, 30}, {1, 417, 30}, {2, -80, 30}, {4, 40, 278}, {5, 40, 30}};
    for (const auto& k : kinds)
    {
        LoggingWidget v(&log, "v", 40, 30, 100, 50);
        manager.AddWidget(&v);
        mover.ScrollOn(&v, k.kind);
        Steps(1);
        EXPECT_EQ((std::vector<int>{v.mX, v.mY}), (std::vector<int>{k.x, k.y})) << "kind " << k.kind;
        mover.RemoveWidget(&v);
        manager.RemoveWidget(&v);
    }
}

TEST_F(Mover, SlideOffWithRemovalDeletesTheWidgetOnArrival)
{
    bool deleted = false;
    auto* w = new Counted(&log, &deleted, 100, 40, 200, 100);
    manager.AddWidget(w);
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
    EXPECT_TRUE(manager.mWidgets.empty());
    EXPECT_TRUE(mover.mMovingWidgets.empty());

    // Sliding it back on gives it its updates and touches again.
    LoggingWidget back(&log, "back", 0, 0, 100, 100);
    manager.AddWidget(&back);
    mover.ScrollOff(&back, 4, false);
    mover.ScrollOn(&back, 0);
    EXPECT_FALSE(mover.WillRemove(&back));
    EXPECT_EQ(back.mFlagsMod.mRemoveFlags, 0);
    EXPECT_TRUE(back.mMouseVisible);
}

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
    mover.Clear();
    EXPECT_TRUE(gone);
    EXPECT_FALSE(kept);
    EXPECT_TRUE(mover.mMovingWidgets.empty());
    EXPECT_EQ(manager.mWidgets.size(), 1u);
    manager.RemoveWidget(&staying);
}
