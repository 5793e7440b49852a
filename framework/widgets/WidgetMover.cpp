/*
 * Slides widgets in from and out past the screen edges, or holds one in front for a number of
 * steps. The scroll calls write one record per widget with its start, goal and steps left; Update
 * then advances each record once and erases the finished ones, deleting the widget where that was
 * asked for. While the manager draws, the same records tell the text draw observer which widgets
 * are sliding. Records hold plain pointers, so a widget deleted elsewhere must first be taken out
 * with RemoveWidget.
 */
#include "framework/widgets/WidgetMover.h"

#include "framework/graphics/TextDrawObserver.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Vask
{

namespace
{

// Drawing is not in the set, so a leaving widget stays visible while it no longer updates or takes
// input.
constexpr int kLeavingFlags = WIDGET_UPDATE | WIDGET_ALLOW_MOUSE | WIDGET_ALLOW_FOCUS;

// A widget leaves past the edge opposite the one it would enter from.
constexpr WidgetScroll kOpposite[] = {0, 2, 1, 4, 3};

// The widgets' outer rectangle on the screen.
TRect<int> ScreenBounds(const std::vector<Widget*>& widgets)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    // Starting from the zeros instead would stretch the rectangle to the screen's origin. Widgets
    // at (10, 20) sized 30x40 and (50, 20) sized 30x60 give (10, 20) sized 70x60.
    bool first = true;
    for (Widget* widget : widgets)
    {
        const TPoint<int> at = widget->GetAbsPos();
        left = first ? at.mX : std::min(left, at.mX);
        top = first ? at.mY : std::min(top, at.mY);
        right = first ? at.mX + widget->mWidth : std::max(right, at.mX + widget->mWidth);
        bottom = first ? at.mY + widget->mHeight : std::max(bottom, at.mY + widget->mHeight);
        first = false;
    }
    return TRect<int>(left, top, right - left, bottom - top);
}

} // namespace

WidgetMover::WidgetMover(WidgetManager* manager) : mManager(manager)
{
    if (mManager != nullptr)
        mManager->mMover = this;
}

WidgetMover::~WidgetMover()
{
    // A mover created later for the same manager has replaced this one and must stay registered.
    if (mManager != nullptr && mManager->mMover == this)
        mManager->mMover = nullptr;
}

void WidgetMover::ReportSlide(const Widget* widget) const
{
    ReportSlideOver(widget, nullptr);
}

void WidgetMover::ReportSlide(const Widget* widget, const TRect<int>& place) const
{
    ReportSlideOver(widget, &place);
}

void WidgetMover::ReportSlideOver(const Widget* widget, const TRect<int>* place) const
{
    TextDrawObserver* observer = GetTextDrawObserver();
    if (observer == nullptr || mManager == nullptr)
        return;
    for (const MovingWidget& record : mMovingWidgets)
    {
        // Only running edge slides count; a hold (kind 5) does not move the widget.
        if (record.mWidget != widget || record.mStepsLeft <= 0 || record.mKind < 1 || record.mKind > 4)
            continue;
        const bool across = record.mKind == 1 || record.mKind == 2;
        // The view is the strip the slide passes through. On a screen 800 wide, a sideways slide
        // of a place at (40, 100) sized 200x50 reports (0, 100) sized 800x50.
        TRect<int> view(0, 0, mManager->mWidth, mManager->mHeight);
        if (place != nullptr && across)
            view = TRect<int>(0, place->mY, mManager->mWidth, place->mHeight);
        else if (place != nullptr)
            view = TRect<int>(place->mX, 0, place->mWidth, mManager->mHeight);
        observer->ScrollingViewDrawn(view, across, !across);
    }
}

// Keeps one record per widget, so a new scroll overwrites the old one. The list keeps the returned
// pointer valid while other records come and go.
MovingWidget* WidgetMover::GetWidgetData(Widget* widget, bool create)
{
    for (MovingWidget& record : mMovingWidgets)
        if (record.mWidget == widget)
            return &record;
    if (!create)
        return nullptr;
    mMovingWidgets.emplace_back();
    mMovingWidgets.back().mWidget = widget;
    return &mMovingWidgets.back();
}

// The distance that puts the bounds just out of sight. On a screen 800 wide, bounds at x 100 with
// width 200 move by 700 for side 1 and by -300 for side 2.
VaskVector2 WidgetMover::EdgeShift(const TRect<int>& bounds, WidgetScroll side) const
{
    switch (side)
    {
    case 1:
        return VaskVector2(float(mManager->mWidth - bounds.mX), 0.0f); // beyond the right edge
    case 2:
        return VaskVector2(float(-bounds.mX - bounds.mWidth), 0.0f); // beyond the left edge
    case 3:
        return VaskVector2(0.0f, float(-bounds.mY - bounds.mHeight)); // above the top
    case 4:
        return VaskVector2(0.0f, float(mManager->mHeight - bounds.mY)); // below the bottom
    default:
        return VaskVector2();
    }
}

// The result is in the parent's coordinates, as Move expects. With mX 10 in a container at 50 and
// a screen 800 wide, side 1 gives 10 + 740 = 750, which is 800 on the screen.
VaskVector2 WidgetMover::EdgePoint(Widget* widget, WidgetScroll side) const
{
    // The screen's edges are measured from the widget's place on the screen: its container may be
    // offset.
    const TPoint<int> at = widget->GetAbsPos();
    return VaskVector2(float(widget->mX), float(widget->mY)) +
           EdgeShift(TRect<int>(at.mX, at.mY, widget->mWidth, widget->mHeight), side);
}

// The widget's current position becomes the goal, so it must stand at its resting place before the
// call. It first moves at the next Update.
void WidgetMover::ScrollOn(Widget* widget, WidgetScroll kind)
{
    MovingWidget* record = GetWidgetData(widget, true);
    record->mStepsLeft = kSlideSteps;
    record->mTo = VaskVector2(float(widget->mX), float(widget->mY));
    record->mRemoveWhenDone = false;
    record->mKind = kind;
    record->mFrom = EdgePoint(widget, kind);
    // Clears every removed flag, not just those ScrollOff adds.
    widget->mFlagsMod.mRemoveFlags = 0;
    widget->mMouseVisible = true;
}

// The kind names the edge of entry, so kind 1 leaves past the left edge. A kind outside 1 to 5
// gets its own place as the goal and just waits out the steps.
void WidgetMover::ScrollOff(Widget* widget, WidgetScroll kind, bool removeWhenDone)
{
    MovingWidget* record = GetWidgetData(widget, true);
    record->mStepsLeft = kSlideSteps;
    record->mFrom = VaskVector2(float(widget->mX), float(widget->mY));
    record->mRemoveWhenDone = removeWhenDone;
    record->mKind = kind;
    if (kind != 5)
        record->mTo = EdgePoint(widget, kind >= 1 && kind <= 4 ? kOpposite[kind] : 0);
    widget->mFlagsMod.mRemoveFlags |= kLeavingFlags;
    widget->mMouseVisible = false;
}

// Moves the group by one shared shift so its layout holds. On a screen 800 wide, widgets at x 100
// and 300 start a kind 1 slide at 800 and 1000; separately, both would start at 800.
void WidgetMover::ScrollOnTogether(const std::vector<Widget*>& widgets, WidgetScroll kind)
{
    for (Widget* widget : widgets)
        ScrollOn(widget, kind);
    if (widgets.empty() || kind < 1 || kind > 4)
        return;
    const VaskVector2 shift = EdgeShift(ScreenBounds(widgets), kind);
    // The record exists because ScrollOn has just made it, so the result is not null.
    for (Widget* widget : widgets)
        GetWidgetData(widget, false)->mFrom = VaskVector2(float(widget->mX), float(widget->mY)) + shift;
}

void WidgetMover::ScrollOffTogether(const std::vector<Widget*>& widgets, WidgetScroll kind,
                                    bool removeWhenDone)
{
    for (Widget* widget : widgets)
        ScrollOff(widget, kind, removeWhenDone);
    // Also keeps the kOpposite index below within the table.
    if (widgets.empty() || kind < 1 || kind > 4)
        return;
    const VaskVector2 shift = EdgeShift(ScreenBounds(widgets), kOpposite[kind]);
    for (Widget* widget : widgets)
        GetWidgetData(widget, false)->mTo = VaskVector2(float(widget->mX), float(widget->mY)) + shift;
}

// Leaves the mover's record in place; the caller must drop it, as it now points to a deleted
// widget.
void WidgetMover::RemoveAndDelete(Widget* widget)
{
    // A widget inside a screen leaves its own container; a top-level one the manager.
    WidgetContainer* parent = widget->mParent != nullptr ? widget->mParent : mManager;
    parent->RemoveWidget(widget);
    delete widget;
}

// Returns true when the record is finished. The widget may be deleted by then, so the caller must
// not touch it.
bool WidgetMover::Advance(MovingWidget& record)
{
    ++record.mStepCount;
    --record.mStepsLeft;
    Widget* widget = record.mWidget;
    if (record.mKind == 5)
    {
        // Repeated at each step, so the widget stays in front of others added during the hold.
        mManager->BringToFront(widget);
        widget->MarkDirty();
        if (record.mStepCount < kHoldSteps)
            return false;
        if (record.mRemoveWhenDone)
            RemoveAndDelete(widget);
        return true;
    }
    // Falls to 0 on the last step, which lands exactly on mTo. At 0.5, a slide from 800 to 100
    // stands at 450.
    const float t = float(record.mStepsLeft) / float(kSlideSteps);
    const VaskVector2 position = record.mFrom * t + record.mTo * (1.0f - t);
    widget->Move(int(position.x), int(position.y));
    if (record.mStepsLeft > 0)
        return false;
    if (record.mRemoveWhenDone)
        RemoveAndDelete(widget);
    return true;
}

void WidgetMover::Update()
{
    for (auto it = mMovingWidgets.begin(); it != mMovingWidgets.end();)
    {
        if (Advance(*it))
            it = mMovingWidgets.erase(it);
        else
            ++it;
    }
}

// The records are moved out first, so a widget's destructor that calls back into the mover finds
// an empty list and cannot disturb this loop. Widgets not due for removal stay where the slide had
// brought them.
void WidgetMover::Clear()
{
    std::list<MovingWidget> records;
    records.swap(mMovingWidgets);
    for (MovingWidget& record : records)
        if (record.mRemoveWhenDone)
            RemoveAndDelete(record.mWidget);
}

// Asks without creating a record; a widget the mover does not know gives false.
bool WidgetMover::WillRemove(Widget* widget)
{
    MovingWidget* record = GetWidgetData(widget, false);
    return record != nullptr && record->mRemoveWhenDone;
}

// Ends the slide without moving or deleting the widget, and leaves the flags ScrollOff took away
// as they are.
void WidgetMover::RemoveWidget(Widget* widget)
{
    for (auto it = mMovingWidgets.begin(); it != mMovingWidgets.end(); ++it)
    {
        if (it->mWidget == widget)
        {
            mMovingWidgets.erase(it);
            return;
        }
    }
}

} // namespace Vask
