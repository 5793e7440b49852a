#include "framework/widgets/WidgetMover.h"

#include "framework/graphics/TextDrawObserver.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

namespace Vask
{

namespace
{

constexpr int kLeavingFlags = WIDGET_UPDATE | WIDGET_ALLOW_MOUSE | WIDGET_ALLOW_FOCUS;

} // namespace

WidgetMover::WidgetMover(WidgetManager* manager) : mManager(manager)
{
    if (mManager != nullptr)
        mManager->mMover = this;
}

WidgetMover::~WidgetMover()
{
    if (mManager != nullptr && mManager->mMover == this)
        mManager->mMover = nullptr;
}

void WidgetMover::ReportSlide(const Widget* widget) const
{
    TextDrawObserver* observer = GetTextDrawObserver();
    if (observer == nullptr || mManager == nullptr)
        return;
    for (const MovingWidget& record : mMovingWidgets)
    {
        if (record.mWidget != widget || record.mStepsLeft <= 0 || record.mKind < 1 || record.mKind > 4)
            continue;
        const bool across = record.mKind == 1 || record.mKind == 2;
        observer->ScrollingViewDrawn(TRect<int>(0, 0, mManager->mWidth, mManager->mHeight), across, !across);
    }
}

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

VaskVector2 WidgetMover::EdgePoint(Widget* widget, WidgetScroll side) const
{
    const float x = float(widget->mX);
    const float y = float(widget->mY);
    // The screen's edges in the coordinates of the widget's container, which may be offset.
    const TPoint<int> origin = widget->mParent != nullptr ? widget->mParent->GetAbsPos() : TPoint<int>();
    switch (side)
    {
    case 1:
        return VaskVector2(float(mManager->mWidth - origin.mX), y); // beyond the right edge
    case 2:
        return VaskVector2(float(-widget->mWidth - origin.mX), y); // beyond the left edge
    case 3:
        return VaskVector2(x, float(-widget->mHeight - origin.mY)); // above the top
    case 4:
        return VaskVector2(x, float(mManager->mHeight - origin.mY)); // below the bottom
    default:
        return VaskVector2(x, y);
    }
}

void WidgetMover::ScrollOn(Widget* widget, WidgetScroll kind)
{
    MovingWidget* record = GetWidgetData(widget, true);
    record->mStepsLeft = kSlideSteps;
    record->mTo = VaskVector2(float(widget->mX), float(widget->mY));
    record->mRemoveWhenDone = false;
    record->mKind = kind;
    record->mFrom = EdgePoint(widget, kind);
    widget->mFlagsMod.mRemoveFlags = 0;
    widget->mMouseVisible = true;
}

void WidgetMover::ScrollOff(Widget* widget, WidgetScroll kind, bool removeWhenDone)
{
    // A widget leaves past the edge opposite the one it would enter from.
    static const WidgetScroll kOpposite[] = {0, 2, 1, 4, 3};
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

void WidgetMover::RemoveAndDelete(Widget* widget)
{
    // A widget inside a screen leaves its own container; a top-level one the manager.
    WidgetContainer* parent = widget->mParent != nullptr ? widget->mParent : mManager;
    parent->RemoveWidget(widget);
    delete widget;
}

bool WidgetMover::Advance(MovingWidget& record)
{
    ++record.mStepCount;
    --record.mStepsLeft;
    Widget* widget = record.mWidget;
    if (record.mKind == 5)
    {
        mManager->BringToFront(widget);
        widget->MarkDirty();
        if (record.mStepCount < kHoldSteps)
            return false;
        if (record.mRemoveWhenDone)
            RemoveAndDelete(widget);
        return true;
    }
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

void WidgetMover::Clear()
{
    std::list<MovingWidget> records;
    records.swap(mMovingWidgets);
    for (MovingWidget& record : records)
        if (record.mRemoveWhenDone)
            RemoveAndDelete(record.mWidget);
}

bool WidgetMover::WillRemove(Widget* widget)
{
    MovingWidget* record = GetWidgetData(widget, false);
    return record != nullptr && record->mRemoveWhenDone;
}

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
