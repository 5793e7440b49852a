/*
 * Checks how a WidgetManager routes touches, focus, modal widgets, overlays and updates among
 * widgets that write what happens to them into one shared log. Began, Moved and Ended send a touch
 * at a screen position; the manager finds the widget, keeps it captured until the lift, and the
 * widget logs the event in its own coordinates. The tests compare the whole log, so the order of
 * events counts as much as their presence. Widgets added later lie in front and are drawn later,
 * and a modal widget shuts out those behind it until its entry is taken off the stack.
 */
#include "WidgetTestSupport.h"

#include "framework/graphics/Graphics.h"

#include <gtest/gtest.h>

using namespace Vask;
using namespace VaskTest;

namespace
{

// The log is declared before the manager and so outlives it.
struct Manager : ::testing::Test
{
    // Widgets are the tests' locals; containers never touch their children when they go.
    Manager() { manager.Resize(480, 320); }

    void Began(float x, float y)
    {
        _Touch t = MakeTouch(x, y);
        manager.TouchBegan(&t);
    }
    void Moved(float x, float y)
    {
        _Touch t = MakeTouch(x, y);
        manager.TouchMoved(&t);
    }
    void Ended(float x, float y)
    {
        _Touch t = MakeTouch(x, y);
        manager.TouchEnded(&t);
    }

    std::vector<std::string> log;
    WidgetManager manager{nullptr};
};

// Queues an overlay at a priority from its Draw and logs both.
struct OverlayWidget : LoggingWidget
{
    OverlayWidget(std::vector<std::string>* log, std::string name, int overlayPriority)
        : LoggingWidget(log, std::move(name), 0, 0, 10, 10), mOverlayPriority(overlayPriority)
    {
    }
    void Draw(Graphics*) override
    {
        Add("draw");
        // A negative priority queues nothing. DrawOverlay is called back later, once the manager
        // reaches that priority.
        if (mOverlayPriority >= 0)
            DeferOverlay(mOverlayPriority);
    }
    void DrawOverlay(Graphics*, int priority) override { Add("overlay " + std::to_string(priority)); }
    int mOverlayPriority;
};

} // namespace

// The button lies in front of a full-screen widget that hears nothing, even while the finger is
// over it. Positions stay relative to the button when the finger is outside: (300, 200) becomes
// 200,150. The drag is logged before the leave or enter that the same move causes.
TEST_F(Manager, ATouchStaysWithTheWidgetItBeganOn)
{
    LoggingWidget back(&log, "back", 0, 0, 480, 320);
    LoggingWidget button(&log, "button", 100, 50, 80, 40);
    manager.AddWidget(&back);
    manager.AddWidget(&button);

    Began(110, 60);
    EXPECT_TRUE(button.mIsDown);
    EXPECT_TRUE(manager.IsLeftButtonDown());
    Moved(300, 200); // off the button: still its touch, in its coordinates
    Moved(120, 60);  // back on it
    Ended(120, 60);
    EXPECT_FALSE(button.mIsDown);
    EXPECT_FALSE(manager.IsLeftButtonDown());
    EXPECT_EQ(manager.mOverWidget, nullptr);
    // The lift resets the last position to -1, so nothing counts as under a finger between
    // touches.
    EXPECT_EQ(manager.mLastMouseX, -1);
    EXPECT_EQ(log, (std::vector<std::string>{"button enter", "button down 10,10 b0 c1", "button drag 200,150",
                                             "button leave", "button drag 20,10", "button enter",
                                             "button up 20,10 b0 c1", "button leave"}));

    // A finger that goes down on no widget moves nothing.
    log.clear();
    // With the full-screen widget gone, (400, 300) hits nothing. The move then passes over the
    // button, which stays silent because capture is decided at the down.
    manager.RemoveWidget(&back);
    Began(400, 300);
    Moved(110, 60);
    Ended(110, 60);
    EXPECT_EQ(log, std::vector<std::string>{});
}

TEST_F(Manager, SecondFingerGoesToTheCapturedWidget)
{
    LoggingWidget first(&log, "first", 100, 50, 80, 40);
    LoggingWidget other(&log, "other", 300, 200, 50, 50);
    manager.AddWidget(&first);
    manager.AddWidget(&other);
    Began(110, 60);
    // This finger lands on the other widget but is handed to the captured one, in its coordinates:
    // 310 - 100 = 210 and 210 - 50 = 160.
    Began(310, 210);
    Ended(110, 60); // the first lift releases the capture
    log.clear();
    // The second finger is still down here, yet with the capture released its moves and lift have
    // no receiver; they do not fall to the widget beneath it.
    Moved(320, 220);
    Ended(320, 220);
    EXPECT_EQ(log, std::vector<std::string>{}) << "the second finger's rest reaches nothing";
    EXPECT_EQ(manager.mCaptureWidget, nullptr);

    log.clear();
    Began(110, 60);
    Began(310, 210);
    EXPECT_EQ(log.back(), "first down 210,160 b0 c1");
    Ended(110, 60);
}

TEST_F(Manager, RemovingTheCapturedWidgetEndsTheTouchAtOnce)
{
    LoggingWidget button(&log, "button", 100, 50, 80, 40);
    manager.AddWidget(&button);
    Began(110, 60);
    Moved(130, 70);
    // The widget gets its leave and up inside this call, at the last known position (130 - 100, 70
    // - 50), so it is not left pressed. The finger's later moves find no capture.
    manager.RemoveWidget(&button);
    EXPECT_EQ(log, (std::vector<std::string>{"button enter", "button down 10,10 b0 c1", "button drag 30,20",
                                             "button leave", "button up 30,20 b0 c1"}));
    EXPECT_FALSE(button.mIsDown);
    log.clear();
    Moved(140, 70);
    Ended(140, 70);
    EXPECT_EQ(log, std::vector<std::string>{});
    EXPECT_EQ(manager.mCaptureWidget, nullptr);
    EXPECT_EQ(button.mWidgetManager, nullptr);
}

TEST_F(Manager, CancelledTouchLeavesNothingBehind)
{
    LoggingWidget stale(&log, "stale", 0, 0, 100, 100);
    LoggingWidget other(&log, "other", 200, 0, 100, 100);
    manager.AddWidget(&stale);
    manager.AddWidget(&other);
    Began(10, 10);
    // A cancel takes the place of the up, so the widget can tell an aborted touch from a finished
    // one. Capture, button state and hover are all reset, or the next touch would still go to the
    // old widget.
    manager.TouchesCanceled();
    EXPECT_EQ(log, (std::vector<std::string>{"stale enter", "stale down 10,10 b0 c1", "stale cancelled",
                                             "stale leave"}));
    EXPECT_FALSE(stale.mIsDown);
    EXPECT_FALSE(stale.mIsOver);
    EXPECT_EQ(manager.mCaptureWidget, nullptr);
    EXPECT_EQ(manager.mDownButtons, 0);
    EXPECT_FALSE(manager.IsLeftButtonDown());

    log.clear();
    Began(210, 10);
    Ended(210, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"other enter", "other down 10,10 b0 c1", "other up 10,10 b0 c1",
                                             "other leave"}));
    // The log still holds the four lines of the touch before, so this call added none.
    manager.TouchesCanceled(); // with nothing captured: nothing happens
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(Manager, FocusFollowsTouchesAndDisabling)
{
    LoggingWidget field(&log, "field", 0, 0, 100, 100);
    LoggingWidget plain(&log, "plain", 200, 0, 100, 100);
    field.mWantsFocus = true;
    manager.AddWidget(&field);
    manager.AddWidget(&plain);
    Began(10, 10);
    Ended(10, 10);
    EXPECT_EQ(manager.mFocusWidget, &field);
    EXPECT_TRUE(field.mHasFocus);
    Began(210, 10); // a widget that does not want the focus leaves it
    Ended(210, 10);
    EXPECT_EQ(manager.mFocusWidget, &field);
    // Disabling takes the focus away at once. Enabling the widget again below does not count on
    // getting it back, so the test sets it by hand.
    field.SetDisabled(true);
    EXPECT_EQ(manager.mFocusWidget, nullptr);
    EXPECT_FALSE(field.mHasFocus);

    // Tab moves the focus to the next widget, Shift+Tab to the previous one.
    field.SetDisabled(false);
    field.mTabNext = &plain;
    plain.mTabPrev = &field;
    manager.SetFocus(&field);
    // The key goes straight to the widget, which finds its neighbour through the tab links set
    // above. The neighbour gets the focus although it does not want it from touches.
    field.KeyDown(KEYCODE_TAB);
    EXPECT_EQ(manager.mFocusWidget, &plain);
    // The widget reads Shift from the manager's key table, so the test marks the key as held
    // there.
    manager.mKeyDown[KEYCODE_SHIFT] = true;
    plain.KeyDown(KEYCODE_TAB);
    EXPECT_EQ(manager.mFocusWidget, &field);
}

// Each entry on the stack remembers the focus that was in place when it was added. Point (65, 65)
// lies inside the field in A, whose screen origin is (50 + 10, 50 + 10), and outside B; (10, 10)
// lies on the screen widget alone. Together they show which layer can be hit.
TEST_F(Manager, ModalStackRestoresTheStateBehindEachWidget)
{
    LoggingWidget screen(&log, "screen", 0, 0, 480, 320);
    LoggingWidget a(&log, "A", 50, 50, 200, 200);
    LoggingWidget b(&log, "B", 100, 100, 200, 200);
    LoggingWidget fieldInA(&log, "fieldInA", 10, 10, 20, 20);
    a.AddWidget(&fieldInA);
    manager.AddWidget(&screen);
    manager.SetFocus(&screen);
    manager.AddWidget(&a);
    manager.AddBaseModal(&a);
    EXPECT_FALSE(screen.mHasFocus) << "the focus behind a modal widget goes";
    manager.SetFocus(&fieldInA);
    manager.AddWidget(&b);
    manager.AddBaseModal(&b);
    EXPECT_FALSE(fieldInA.mHasFocus);
    EXPECT_EQ(manager.GetWidgetAt(65, 65, nullptr, nullptr), nullptr) << "A is behind B now";

    // A is not on top of the stack, so this call changes nothing; B must go first.
    manager.RemoveBaseModal(&a);
    EXPECT_EQ(manager.GetBaseModal(), &b) << "only the newest can go";
    EXPECT_EQ(manager.GetModalDepth(), 2u);

    manager.RemoveBaseModal(&b);
    EXPECT_EQ(manager.GetBaseModal(), &a);
    EXPECT_EQ(manager.mFocusWidget, &fieldInA) << "the focus saved behind B comes back";
    EXPECT_EQ(manager.GetWidgetAt(65, 65, nullptr, nullptr), &fieldInA);
    EXPECT_EQ(manager.GetWidgetAt(10, 10, nullptr, nullptr), nullptr);

    // The focus saved behind A was the screen widget. It is restored only if nothing has the
    // focus, and the field still does.
    manager.RemoveBaseModal(&a);
    EXPECT_EQ(manager.GetBaseModal(), nullptr);
    EXPECT_EQ(manager.mFocusWidget, &fieldInA) << "a focus that exists is kept";
    EXPECT_EQ(manager.GetWidgetAt(10, 10, nullptr, nullptr), &screen);
    a.RemoveAllWidgets();
}

// A modal entry and its widget's place in the tree are separate. Entries whose widget has left are
// skipped when the one above them goes, so removing B here takes two entries off the stack.
TEST_F(Manager, RemovedModalWidgetIsNeverRestored)
{
    LoggingWidget a(&log, "A"), b(&log, "B");
    manager.AddWidget(&a);
    manager.AddBaseModal(&a);
    manager.AddWidget(&b);
    manager.AddBaseModal(&b);
    manager.RemoveWidget(&a);
    manager.RemoveBaseModal(&b);
    EXPECT_EQ(manager.GetBaseModal(), nullptr);
    EXPECT_EQ(manager.GetModalDepth(), 0u) << "the removed widget's entry unwinds too";

    // A modal widget that leaves the tree stops blocking at once; its entry stays until removed.
    manager.AddWidget(&a);
    manager.AddBaseModal(&a);
    manager.RemoveWidget(&a);
    EXPECT_EQ(manager.GetBaseModal(), nullptr);
    // The depth still counts the entry although no modal widget is in force; RemoveBaseModal must
    // be called for it all the same.
    EXPECT_EQ(manager.GetModalDepth(), 1u);
    manager.RemoveBaseModal(&a);
    EXPECT_EQ(manager.GetModalDepth(), 0u);
}

TEST_F(Manager, ModalWidgetTakesTheTouchFromWidgetsBehindIt)
{
    LoggingWidget screen(&log, "screen", 0, 0, 480, 320);
    LoggingWidget dialog(&log, "dialog", 100, 100, 100, 100);
    manager.AddWidget(&screen);
    Began(10, 10);
    manager.AddWidget(&dialog);
    // The touch at (10, 10) is ended by this call, without waiting for a further event and
    // although the finger is not over the dialog. The widget behind gets a leave and an up, so it
    // does not stay pressed.
    manager.AddBaseModal(&dialog);
    EXPECT_EQ(log, (std::vector<std::string>{"screen enter", "screen down 10,10 b0 c1", "screen leave",
                                             "screen up 10,10 b0 c1"}));
    EXPECT_EQ(manager.mCaptureWidget, nullptr);
}

// Overlays come out in rising priority, and those of equal priority in the order they were queued:
// 0 first, then the two at 5.
TEST_F(Manager, OverlaysDrawByPriorityAfterTheWidgets)
{
    OverlayWidget first(&log, "first", 5), second(&log, "second", 0), third(&log, "third", 5);
    OverlayWidget dialog(&log, "dialog", 0);
    dialog.mPriority = 1;
    for (Widget* w : std::initializer_list<Widget*>{&first, &second, &third})
        manager.AddWidget(w);
    manager.DrawScreen();
    EXPECT_EQ(log, (std::vector<std::string>{"first draw", "second draw", "third draw", "second overlay 0",
                                             "first overlay 5", "third overlay 5"}));

    // A priority-1 widget has the overlays below its priority drawn first, so it covers them.
    log.clear();
    manager.AddWidget(&dialog);
    // Before the dialog is drawn, the queue is emptied of priorities below 1, which is the second
    // widget's 0. The dialog's own overlay is queued during its draw and so follows it, ahead of
    // the fives.
    manager.DrawScreen();
    EXPECT_EQ(log, (std::vector<std::string>{"first draw", "second draw", "third draw", "second overlay 0",
                                             "dialog draw", "dialog overlay 0", "first overlay 5",
                                             "third overlay 5"}));

    // Drawing into another context draws no overlay at all.
    log.clear();
    Graphics g;
    manager.DrawWidgetsTo(&g);
    EXPECT_EQ(log, (std::vector<std::string>{"first draw", "second draw", "third draw", "dialog draw"}));
    // The requests made during this draw are dropped; left in the queue they would turn up on the
    // next screen.
    EXPECT_TRUE(manager.mDeferredOverlays.empty());
}

// NO_PRIORITY is the largest int and also a valid queue entry. Alone it is drawn; beside an
// overlay at 0 it is left out of that frame.
TEST_F(Manager, OverlayAtTheHighestPriorityNeedsAnOtherwiseEmptyQueue)
{
    OverlayWidget low(&log, "low", 0), top(&log, "top", WidgetManager::NO_PRIORITY);
    manager.AddWidget(&top);
    manager.DrawScreen();
    EXPECT_EQ(log.back(), "top overlay 2147483647");
    manager.AddWidget(&low);
    log.clear();
    manager.DrawScreen();
    EXPECT_EQ(log, (std::vector<std::string>{"top draw", "low draw", "low overlay 0"}));
}

// Visibility and modality limit drawing and touches, not updates. Updates run in the order of
// adding, and a widget stops getting them once WIDGET_UPDATE is among its removed flags.
TEST_F(Manager, HiddenAndBehindModalWidgetsStillUpdate)
{
    LoggingWidget screen(&log, "screen"), hidden(&log, "hidden"), dialog(&log, "dialog");
    hidden.SetVisible(false);
    manager.AddWidget(&screen);
    manager.AddWidget(&hidden);
    manager.AddWidget(&dialog);
    manager.AddBaseModal(&dialog);
    manager.UpdateFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"screen update", "hidden update", "dialog update"}));
    EXPECT_EQ(manager.mUpdateCount, 1);
    screen.mFlagsMod.mRemoveFlags = WIDGET_UPDATE;
    log.clear();
    manager.UpdateFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"hidden update", "dialog update"}));
}
