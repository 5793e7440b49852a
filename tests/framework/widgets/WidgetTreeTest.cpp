/*
 * Exercises the widget tree through a real WidgetManager: sibling order, updates while the tree
 * changes, hit tests, modal blocking, click translation, layout and flag helpers. The fixture owns
 * the log and the manager, while the widgets are locals of each test, attached by plain pointer.
 * Events come back as log lines; order, geometry and flags are read straight from public members.
 * A test that nests widgets empties the parents before it ends.
 */
#include "framework/widgets/AutoModalFlags.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

using namespace Vask;
using namespace VaskTest;

namespace
{

std::vector<Widget*> Children(WidgetContainer& container)
{
    return {container.mWidgets.begin(), container.mWidgets.end()};
}

struct Tree : ::testing::Test
{
    Tree() { manager.Resize(480, 320); }

    std::vector<std::string> log;
    WidgetManager manager{nullptr};
};

} // namespace

TEST_F(Tree, ChildrenStayInZOrder)
{
    LoggingWidget a(&log, "a"), b(&log, "b"), c(&log, "c"), d(&log, "d");
    // Set before the add, as insertion goes by it: c is added after b but has a lower z-order, so
    // the list becomes a, c, b.
    b.mZOrder = 5;
    manager.AddWidget(&a);
    manager.AddWidget(&b);
    manager.AddWidget(&c);
    manager.AddWidget(&c); // twice: ignored
    EXPECT_EQ(Children(manager), (std::vector<Widget*>{&a, &c, &b}));

    manager.BringToBack(&b);
    EXPECT_EQ(Children(manager), (std::vector<Widget*>{&a, &c, &b})) << "the highest z-order stays last";
    manager.BringToBack(&c);
    EXPECT_EQ(Children(manager), (std::vector<Widget*>{&c, &a, &b}));
    manager.BringToFront(&c);
    EXPECT_EQ(Children(manager), (std::vector<Widget*>{&a, &c, &b}));
    manager.PutBehind(&c, &a);
    EXPECT_EQ(Children(manager), (std::vector<Widget*>{&c, &a, &b}));
    // c would have to follow b, but its lower z-order keeps it before b. It still leaves its place
    // behind a, which gives a, c, b.
    manager.PutInfront(&c, &b);
    EXPECT_EQ(Children(manager), (std::vector<Widget*>{&a, &c, &b})) << "in front of b would break the order";
    manager.PutInfront(&d, &a); // not a child: nothing
    EXPECT_EQ(Children(manager).size(), 3u);
    EXPECT_EQ(a.mParent, &manager);
    EXPECT_EQ(a.mWidgetManager, &manager);
}

TEST_F(Tree, UpdatesSurviveChangesMadeByTheUpdates)
{
    // Four siblings a, b, c, d; b's update makes the change. Expected update counts of the step.
    struct Case
    {
        const char* name;
        // Runs inside b's Update, while the manager is walking the very list that is being
        // changed.
        std::function<void(WidgetManager&, std::map<std::string, Widget*>&)> change;
        std::map<std::string, int> updates;
    };
    const Case cases[] = {
        {"remove itself",
         [](WidgetManager& m, auto& w) { m.RemoveWidget(w["b"]); },
         {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}}},
        {"remove the next",
         [](WidgetManager& m, auto& w) { m.RemoveWidget(w["c"]); },
         {{"a", 1}, {"b", 1}, {"c", 0}, {"d", 1}}},
        {"remove the previous",
         [](WidgetManager& m, auto& w) { m.RemoveWidget(w["a"]); },
         {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}}},
        {"remove itself and the next",
         [](WidgetManager& m, auto& w)
         {
             // The walk loses the widget it stands on and the one after it. It must resume at d: c
             // is gone before its turn and counts 0, d counts 1.
             m.RemoveWidget(w["b"]);
             m.RemoveWidget(w["c"]);
         },
         {{"a", 1}, {"b", 1}, {"c", 0}, {"d", 1}}},
        {"bring itself to the front",
         [](WidgetManager& m, auto& w) { m.BringToFront(w["b"]); },
         {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}}},
        {"send itself to the back",
         [](WidgetManager& m, auto& w) { m.BringToBack(w["b"]); },
         {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}}},
        {"bring the next to the front",
         [](WidgetManager& m, auto& w) { m.BringToFront(w["c"]); },
         {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}}},
        {"send the previous to the front",
         [](WidgetManager& m, auto& w) { m.BringToFront(w["a"]); },
         {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}}},
        // d is moved behind the cursor: it may wait for the next step, but not run twice.
        {"send the last to the back",
         [](WidgetManager& m, auto& w) { m.BringToBack(w["d"]); },
         {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 0}}},
        {"add a sibling",
         [](WidgetManager& m, auto& w) { m.AddWidget(w["e"]); },
         {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}}},
        {"add a child",
         [](WidgetManager&, auto& w) { w["b"]->AddWidget(w["e"]); },
         {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}}},
    };
    struct Changer : LoggingWidget
    {
        using LoggingWidget::LoggingWidget;
        void Update() override
        {
            LoggingWidget::Update();
            if (mChange && !mDone)
            {
                // Set before the call, so that an update reached from within the change could not
                // start it again.
                mDone = true;
                mChange();
            }
        }
        std::function<void()> mChange;
        bool mDone = false;
    };
    for (const Case& c : cases)
    {
        log.clear();
        LoggingWidget a(&log, "a"), d(&log, "d"), cw(&log, "c"), e(&log, "e");
        Changer b(&log, "b");
        // e starts unattached, for the rows that add it. All five names must be present, since
        // operator[] on a map would quietly insert a null pointer for a missing one.
        std::map<std::string, Widget*> widgets{{"a", &a}, {"b", &b}, {"c", &cw}, {"d", &d}, {"e", &e}};
        for (Widget* w : {static_cast<Widget*>(&a), static_cast<Widget*>(&b), static_cast<Widget*>(&cw),
                          static_cast<Widget*>(&d)})
            manager.AddWidget(w);
        b.mChange = [&] { c.change(manager, widgets); };
        manager.UpdateFrame();
        for (const auto& [name, expected] : c.updates)
            EXPECT_EQ(std::count(log.begin(), log.end(), name + " update"), expected)
                << c.name << ": " << name;
        // After "add a child" e hangs under b and not under the manager, so both lists have to be
        // emptied.
        b.RemoveAllWidgets();
        manager.RemoveAllWidgets();

        // The next step reaches every widget still attached exactly once.
        manager.AddWidget(&a);
        manager.UpdateFrame();
        // The log still holds the first step, in which a ran once in each case: 1 + 1 = 2.
        EXPECT_EQ(std::count(log.begin(), log.end(), "a update"), 2) << c.name;
        manager.RemoveAllWidgets();
    }
}

TEST_F(Tree, HitTestsFindTheFrontMostWidgetThatTakesTheTouch)
{
    struct HalfVisible : LoggingWidget
    {
        using LoggingWidget::LoggingWidget;
        // x is local to the widget, which sits at 300: point 310 gives 10 and is see-through,
        // point 360 gives 60 and is solid.
        bool IsPointVisible(int x, int) override { return x >= 50; }
    };
    LoggingWidget back(&log, "back", 0, 0, 400, 300);
    LoggingWidget parent(&log, "parent", 100, 100, 100, 100);
    // Positions are relative to the parent: this covers 110 to 140 by 120 to 150 on the manager,
    // so the point 115,125 becomes 5,5.
    LoggingWidget child(&log, "child", 10, 20, 30, 30);
    HalfVisible glass(&log, "glass", 300, 0, 100, 100);
    LoggingWidget hiddenParent(&log, "hidden", 0, 200, 100, 100);
    LoggingWidget hiddenChild(&log, "hiddenChild", 0, 0, 50, 50);
    LoggingWidget inset(&log, "inset", 200, 200, 50, 50);
    // Ten units off each side leave 210 to 240 as the target: 205 is in the widget but outside
    // that, 215 is inside.
    inset.mMouseInsets = Insets(10, 10, 10, 10);
    parent.AddWidget(&child);
    hiddenParent.AddWidget(&hiddenChild);
    hiddenParent.SetVisible(false);
    for (Widget* w : std::initializer_list<Widget*>{&back, &parent, &glass, &hiddenParent, &inset})
        manager.AddWidget(w);

    const struct
    {
        int x, y;
        Widget* expected;
        int localX, localY;
    } cases[] = {
        {115, 125, &child, 5, 5},    // child before parent
        {150, 180, &parent, 50, 80}, // the parent around it
        {5, 5, &back, 5, 5},         // only the back widget
        {310, 10, &back, 310, 10},   // transparent part of the glass: falls through
        {360, 10, &glass, 60, 10},   // opaque part
        {10, 210, &back, 10, 210},   // a hidden subtree is never hit
        {205, 205, &back, 205, 205}, // inside the inset margin
        {215, 215, &inset, 15, 15},  // inside the insets
        {450, 310, nullptr, -1, -1}, // nothing there
    };
    for (const auto& c : cases)
    {
        int lx = -1, ly = -1;
        EXPECT_EQ(manager.GetWidgetAt(c.x, c.y, &lx, &ly), c.expected) << c.x << "," << c.y;
        EXPECT_EQ(lx, c.localX) << c.x << "," << c.y;
        EXPECT_EQ(ly, c.localY) << c.x << "," << c.y;
    }

    // A parent that is not itself a target still lets its children be hit.
    parent.mMouseVisible = false;
    EXPECT_EQ(manager.GetWidgetAt(150, 180, nullptr, nullptr), &back);
    EXPECT_EQ(manager.GetWidgetAt(115, 125, nullptr, nullptr), &child);
    // A disabled widget stops the search without being returned.
    child.SetDisabled(true);
    // GetAnyWidgetAt still reports the disabled child, while GetWidgetAt gives null instead of
    // going on to the parent or to back.
    EXPECT_EQ(manager.GetAnyWidgetAt(115, 125, nullptr, nullptr), &child);
    EXPECT_EQ(manager.GetWidgetAt(115, 125, nullptr, nullptr), nullptr);
    // A subtree without the touch flag is skipped.
    child.SetDisabled(false);
    // The flag is removed on the parent alone, yet its child can't be hit either, and the search
    // goes on to back.
    parent.mFlagsMod.mRemoveFlags = WIDGET_ALLOW_MOUSE;
    EXPECT_EQ(manager.GetWidgetAt(115, 125, nullptr, nullptr), &back);
    parent.RemoveAllWidgets();
    hiddenParent.RemoveAllWidgets();
}

TEST_F(Tree, NothingBehindTheBaseModalWidgetIsHit)
{
    LoggingWidget back(&log, "back", 0, 0, 480, 320);
    LoggingWidget modal(&log, "modal", 100, 100, 100, 100);
    LoggingWidget inside(&log, "inside", 0, 0, 20, 20);
    LoggingWidget front(&log, "front", 300, 0, 100, 100);
    modal.AddWidget(&inside);
    manager.AddWidget(&back);
    manager.AddWidget(&modal);
    manager.AddWidget(&front);
    // A base modal cuts off what lies behind it even where it doesn't cover it: 10,10 is outside
    // modal's area, but back is no longer found. Its children and the widgets in front stay
    // reachable.
    manager.AddBaseModal(&modal);
    EXPECT_EQ(manager.GetWidgetAt(10, 10, nullptr, nullptr), nullptr);
    EXPECT_EQ(manager.GetWidgetAt(150, 150, nullptr, nullptr), &modal);
    EXPECT_EQ(manager.GetWidgetAt(105, 105, nullptr, nullptr), &inside);
    EXPECT_EQ(manager.GetWidgetAt(310, 10, nullptr, nullptr), &front);
    EXPECT_TRUE(manager.IsBelow(&back, &modal));
    EXPECT_TRUE(manager.IsBelow(&modal, &inside)) << "children are in front of their parent";
    EXPECT_FALSE(manager.IsBelow(&inside, &modal));
    EXPECT_TRUE(manager.IsBelow(&inside, &front));
    manager.RemoveBaseModal(&modal);
    EXPECT_EQ(manager.GetWidgetAt(10, 10, nullptr, nullptr), &back);
    modal.RemoveAllWidgets();
}

TEST_F(Tree, ClickCountsBecomeButtons)
{
    LoggingWidget w(&log, "w");
    // The sign selects the button and the size gives the clicks: -2 is button 1 with two clicks, 2
    // is button 0 with two. 3 is a case of its own, button 2 with one click.
    w.MouseDown(1, 2, -2);
    w.MouseDown(1, 2, 3);
    w.MouseDown(1, 2, 2);
    w.MouseUp(1, 2, -1);
    // Coordinates are truncated towards zero, not rounded down: 7.9 becomes 7 and -3.9 becomes -3.
    // A touch arrives as button 0 with one click.
    _Touch touch = MakeTouch(7.9f, -3.9f);
    w.TouchBegan(&touch);
    w.TouchMoved(&touch);
    w.TouchEnded(&touch);
    EXPECT_EQ(log, (std::vector<std::string>{"w down 1,2 b1 c2", "w down 1,2 b2 c1", "w down 1,2 b0 c2",
                                             "w up 1,2 b1 c1", "w down 7,-3 b0 c1", "w drag 7,-3",
                                             "w up 7,-3 b0 c1"}));
}

TEST_F(Tree, LayoutAgainstASiblingOrTheParent)
{
    LoggingWidget parent(&log, "parent", 50, 60, 200, 100);
    LoggingWidget rel(&log, "rel", 10, 20, 80, 30);
    LoggingWidget w(&log, "w", 0, 0, 40, 10);
    parent.AddWidget(&rel);
    parent.AddWidget(&w);
    const struct
    {
        int flags;
        // A sibling is measured by its position, but the parent by its inside, starting at 0: same
        // left is 10 against rel and 0 against the parent, although the parent sits at 50.
        Widget* rel;
        int left, top, width, height;
        // Worked from rel at 10,20 sized 80x30 and w sized 40x10. Below rel with offset 5: 20 + 30
        // + 5 = 55. Centred in the 200x100 parent: (200 - 40) / 2 = 80 and (100 - 10) / 2 = 45.
        // Same width plus 4 is 84, so same right with -2 gives 10 + 80 - 84 - 2 = 4: the new width
        // has to be known before the right edge is aligned. Growing to rel's bottom from y 20,
        // with 2 more, gives 50 - 20 + 2 = 32.
        TRect<int> expected;
    } cases[] = {
        {LAYOUT_SAME_LEFT | LAYOUT_BELOW, &rel, 0, 5, 0, 0, {10, 55, 40, 10}},
        {LAYOUT_SAME_LEFT | LAYOUT_BELOW, &parent, 0, 5, 0, 0, {0, 105, 40, 10}},
        {LAYOUT_CENTER_H | LAYOUT_CENTER_V, &parent, 0, 0, 0, 0, {80, 45, 40, 10}},
        {LAYOUT_SAME_WIDTH | LAYOUT_SAME_RIGHT | LAYOUT_ABOVE, &rel, -2, -1, 4, 0, {4, 9, 84, 10}},
        {LAYOUT_RIGHT_OF | LAYOUT_GROW_TO_BOTTOM | LAYOUT_SAME_TOP, &rel, 3, 0, 0, 2, {93, 20, 40, 32}},
        {LAYOUT_SET_LEFT | LAYOUT_SET_TOP | LAYOUT_SET_WIDTH | LAYOUT_SET_HEIGHT | 0x4 | 0x400000,
         &rel,
         1,
         2,
         3,
         4,
         {1, 2, 3, 4}},
    };
    for (const auto& c : cases)
    {
        // Several rows keep the width or height that w already has, so each starts from 40x10
        // again.
        w.Resize(0, 0, 40, 10);
        w.Layout(c.flags, c.rel, c.left, c.top, c.width, c.height);
        EXPECT_EQ((std::vector<int>{w.mX, w.mY, w.mWidth, w.mHeight}),
                  (std::vector<int>{c.expected.mX, c.expected.mY, c.expected.mWidth, c.expected.mHeight}))
            << std::hex << c.flags;
    }
    parent.RemoveAllWidgets();
}

TEST_F(Tree, SmallHelpers)
{
    LoggingWidget w(&log, "w");
    // A minus sign isn't counted, and zero counts as one digit.
    for (auto [n, digits] :
         std::vector<std::pair<int, int>>{{0, 1}, {9, 1}, {10, 2}, {-5, 1}, {2147483647, 10}})
        EXPECT_EQ(w.GetNumDigits(n), digits) << n;
    EXPECT_EQ(w.GetColor(3), Color(0, 0, 0, 255));
    // Setting index 2 on an empty list makes it three long, and the gap is filled with default
    // colours.
    w.SetColor(2, Color(1, 2, 3, 4));
    EXPECT_EQ(w.mColors.size(), 3u);
    EXPECT_EQ(w.GetColor(0), Color());
    EXPECT_EQ(w.GetColor(2), Color(1, 2, 3, 4));
    EXPECT_EQ(w.GetColor(7, Color::White), Color::White);
    int rows[2][3] = {{10, 20, 30}, {40, 50, 60}};
    w.SetColors(rows, 2);
    EXPECT_EQ(w.mColors, (std::vector<Color>{Color(10, 20, 30), Color(40, 50, 60)}));

    FlagsMod mod(WIDGET_CLIP | WIDGET_DRAW, WIDGET_DRAW);
    EXPECT_EQ(GetModFlags(WIDGET_UPDATE, mod), WIDGET_UPDATE | WIDGET_CLIP) << "removal wins";
    ModalFlags flags;
    // 0x3D has bit 0x1 set and bit 0x2 clear. Within the guard's scope the removal clears 0x1 and
    // the addition sets 0x2, giving 0x3E; its destructor brings back 0x3D.
    flags.mOverFlags = 0x3D;
    flags.mUnderFlags = 0x0D;
    {
        AutoModalFlags guard(&flags, FlagsMod(WIDGET_MARK_DIRTY, WIDGET_UPDATE));
        EXPECT_EQ(flags.mOverFlags, 0x3E);
        flags.mIsOver = true;
    }
    EXPECT_EQ(flags.mOverFlags, 0x3D);
    EXPECT_EQ(flags.mUnderFlags, 0x0D);
    EXPECT_TRUE(flags.mIsOver) << "the switch to the over flags outlives the scope";
}
