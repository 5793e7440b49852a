/*
 * Holds a tree of widgets and carries updates, drawing, hit tests and notifications through it.
 * Each container keeps its children sorted by mZOrder from back to front: drawing and updating
 * follow the list, while the hit test runs through it backwards so the front widget wins. On the
 * way down each container applies its own mFlagsMod, and passing the base modal widget separates
 * what lies behind it from the rest. Children may be added, removed or reordered during an update,
 * which is why removals go through EraseWidget and its update cursor.
 */
#include "framework/widgets/WidgetContainer.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/AutoModalFlags.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetMover.h"

#include <algorithm>

namespace Vask
{

WidgetContainer::WidgetContainer()
    : mWidgetManager(nullptr), mParent(nullptr), mUpdateCursorMoved(false), mUpdateCursor(mWidgets.end()),
      mLastManagerUpdate(0), mUpdateCount(0), mX(0), mY(0), mWidth(0), mHeight(0), mClip(true), mPriority(0),
      mZOrder(0)
{
}

// Leaves the children alone; they are deleted only if someone calls RemoveAllWidgets with doDelete
// or deletes them directly.
WidgetContainer::~WidgetContainer() = default;

TRect<int> WidgetContainer::GetRect()
{
    return TRect<int>(mX, mY, mWidth, mHeight);
}

// Both rectangles are in their own parents' coordinates, so the answer is meaningful for widgets
// that share a parent.
bool WidgetContainer::Intersects(WidgetContainer* other)
{
    return GetRect().Intersects(other->GetRect());
}

// The hint decides only among equal z values; otherwise the order by z wins. In a list with z 0,
// 0, 5 a new 0 goes after both zeros when hinted at the end and before them when hinted at the
// beginning. Since mZOrder is read only here, changing it later does not move the widget until it
// is inserted again.
void WidgetContainer::InsertWidgetHelper(WidgetList::iterator at, Widget* widget)
{
    const int z = widget->mZOrder;
    while (at != mWidgets.end() && (*at)->mZOrder < z)
        ++at;
    if (at == mWidgets.end() || (at != mWidgets.begin() && (*at)->mZOrder > z))
    {
        while (at != mWidgets.begin() && (*std::prev(at))->mZOrder > z)
            --at;
    }
    mWidgets.insert(at, widget);
}

// Erasing the child being updated would leave the cursor dangling, so the cursor takes the next
// child and the flag tells the walk not to step again.
void WidgetContainer::EraseWidget(WidgetList::iterator it)
{
    if (it == mUpdateCursor)
    {
        mUpdateCursor = mWidgets.erase(it);
        mUpdateCursorMoved = true;
    }
    else
    {
        mWidgets.erase(it);
    }
}

// Null and widgets already present are ignored. A widget must have left its former parent first,
// because only mParent is overwritten here. The manager and parent are set before AddedToManager
// so that the callback can use them.
void WidgetContainer::AddWidget(Widget* widget)
{
    if (widget == nullptr || HasWidget(widget))
        return;
    InsertWidgetHelper(mWidgets.end(), widget);
    widget->mWidgetManager = mWidgetManager;
    widget->mParent = this;
    if (mWidgetManager != nullptr)
    {
        widget->AddedToManager(mWidgetManager);
        widget->MarkDirtyFull();
        mWidgetManager->RehupMouse();
    }
    MarkDirty();
}

// Only unlinks the widget; deleting it is up to the caller. The clean-up runs while the widget is
// still linked to its parent and manager.
void WidgetContainer::RemoveWidget(Widget* widget)
{
    auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it == mWidgets.end())
        return;
    widget->WidgetRemovedHelper();
    widget->mParent = nullptr;
    // The helper may have changed the list: find the widget again.
    it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it != mWidgets.end())
        EraseWidget(it);
}

bool WidgetContainer::HasWidget(Widget* widget)
{
    return std::find(mWidgets.begin(), mWidgets.end(), widget) != mWidgets.end();
}

void WidgetContainer::RemoveAllWidgets(bool doDelete, bool recursive)
{
    while (!mWidgets.empty())
    {
        Widget* child = mWidgets.front();
        RemoveWidget(child);
        if (HasWidget(child))
            mWidgets.remove(child); // a child that refuses to go would loop forever
        // Must come before the delete, as it still needs the child's own list.
        if (recursive)
            child->RemoveAllWidgets(doDelete, recursive);
        if (doDelete)
            delete child;
    }
}

// Walks the tree in drawing order and reports which of the two comes first: -1 for a, 1 for b, 0
// when neither is found. A parent is met before its descendants and so counts as below them.
int WidgetContainer::IsBelowHelper(Widget* a, Widget* b)
{
    for (Widget* child : mWidgets)
    {
        if (child == a)
            return -1;
        if (child == b)
            return 1;
        if (int found = child->IsBelowHelper(a, b))
            return found;
    }
    return 0;
}

bool WidgetContainer::IsBelow(Widget* a, Widget* b)
{
    return IsBelowHelper(a, b) < 0;
}

void WidgetContainer::BringToFront(Widget* widget)
{
    // Null is never in the list, so the search ends at end() and the widget lands in front of
    // those with its z value.
    PutInfront(widget, nullptr);
}

void WidgetContainer::BringToBack(Widget* widget)
{
    auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it == mWidgets.end())
        return;
    EraseWidget(it);
    InsertWidgetHelper(mWidgets.begin(), widget);
    widget->OrderInManagerChanged();
}

void WidgetContainer::PutBehind(Widget* widget, Widget* ref)
{
    auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it == mWidgets.end())
        return;
    EraseWidget(it);
    // The search for ref follows the erase so that its iterator is valid. If ref is missing, the
    // hint is the end of the list and the widget goes in front of its equals.
    InsertWidgetHelper(std::find(mWidgets.begin(), mWidgets.end(), ref), widget);
    widget->OrderInManagerChanged();
}

void WidgetContainer::PutInfront(Widget* widget, Widget* ref)
{
    auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it == mWidgets.end())
        return;
    EraseWidget(it);
    auto at = std::find(mWidgets.begin(), mWidgets.end(), ref);
    if (at != mWidgets.end())
        ++at;
    InsertWidgetHelper(at, widget);
    widget->OrderInManagerChanged();
}

// Adds up positions to the root: a child at (10, 20) in a root at (100, 50) gives (110, 70).
TPoint<int> WidgetContainer::GetAbsPos()
{
    if (mParent == nullptr)
        return TPoint<int>(mX, mY);
    return TPoint<int>(mX, mY) + mParent->GetAbsPos();
}

void WidgetContainer::AddedToManager(WidgetManager* manager)
{
    for (Widget* child : mWidgets)
    {
        child->mWidgetManager = manager;
        child->AddedToManager(manager);
    }
}

void WidgetContainer::RemovedFromManager(WidgetManager* manager)
{
    for (Widget* child : mWidgets)
    {
        manager->DisableWidget(child);
        child->RemovedFromManager(manager);
        child->mWidgetManager = nullptr;
    }
}

void WidgetContainer::Update()
{
    ++mUpdateCount;
}

template <typename Visit> void WidgetContainer::VisitChildrenForUpdate(ModalFlags* flags, Visit visit)
{
    // Updates may add, remove or reorder children: a removal moves the cursor on itself.
    for (mUpdateCursor = mWidgets.begin(); mUpdateCursor != mWidgets.end();)
    {
        mUpdateCursorMoved = false;
        Widget* child = *mUpdateCursor;
        // Set for the base modal widget itself and left set for the siblings visited after it,
        // which lie in front.
        if (mWidgetManager != nullptr && child == mWidgetManager->mBaseModalWidget)
            flags->mIsOver = true;
        visit(child);
        if (!mUpdateCursorMoved)
            ++mUpdateCursor;
    }
    // If a visit started another walk over this same container, the cursor is now at the end; the
    // flag keeps the outer loop from stepping past it.
    mUpdateCursorMoved = true;
}

void WidgetContainer::UpdateAll(ModalFlags* flags)
{
    AutoModalFlags guard(flags, mFlagsMod);
    if (flags->GetFlags() & WIDGET_MARK_DIRTY)
        MarkDirty();
    if (mWidgetManager == nullptr)
        return;
    // A child brought to the front during its own update is met again later in the same walk; the
    // stamp keeps Update from running twice in one manager update.
    if ((flags->GetFlags() & WIDGET_UPDATE) && mLastManagerUpdate != mWidgetManager->mUpdateCount)
    {
        mLastManagerUpdate = mWidgetManager->mUpdateCount;
        Update();
    }
    VisitChildrenForUpdate(flags, [flags](Widget* child) { child->UpdateAll(flags); });
}

void WidgetContainer::UpdateFAll(ModalFlags* flags, float fraction)
{
    AutoModalFlags guard(flags, mFlagsMod);
    if (flags->GetFlags() & WIDGET_UPDATE)
        UpdateF(fraction);
    if (mWidgetManager == nullptr)
        return;
    VisitChildrenForUpdate(flags, [flags, fraction](Widget* child) { child->UpdateFAll(flags, fraction); });
}

void WidgetContainer::DrawAll(ModalFlags* flags, Graphics* g)
{
    // Overlays waiting with a lower priority are flushed before this widget draws, so it can cover
    // them.
    if (mWidgetManager != nullptr && mWidgetManager->mMinDeferredPriority < mPriority)
        mWidgetManager->FlushDeferredOverlayWidgets(mPriority);
    AutoModalFlags guard(flags, mFlagsMod);
    if (mClip && (flags->GetFlags() & WIDGET_CLIP))
        g->ClipRect(0, 0, mWidth, mHeight);
    if (mWidgets.empty())
    {
        if (flags->GetFlags() & WIDGET_DRAW)
            Draw(g);
        return;
    }
    if (flags->GetFlags() & WIDGET_DRAW)
    {
        // Saves the state so that what Draw changes in it does not reach the children. The
        // childless case above needs no such step.
        g->PushState();
        Draw(g);
        g->PopState();
    }
    for (Widget* child : mWidgets)
    {
        // Hides the whole subtree from drawing only; the update walks do not look at mVisible.
        if (!child->mVisible)
            continue;
        if (mWidgetManager != nullptr && child == mWidgetManager->mBaseModalWidget)
            flags->mIsOver = true;
        Graphics copy(*g);
        copy.Translate(child->mX, child->mY);
        // Comes after Translate, so mTransX and mTransY already give the child's own origin.
        if (mWidgetManager != nullptr && mWidgetManager->mMover != nullptr)
            mWidgetManager->mMover->ReportSlide(
                child, TRect<int>(int(copy.mTransX), int(copy.mTransY), child->mWidth, child->mHeight));
        child->DrawAll(flags, &copy);
    }
}

void WidgetContainer::SysColorChangedAll()
{
    SysColorChanged();
    for (Widget* child : mWidgets)
        child->SysColorChangedAll();
}

void WidgetContainer::InterfaceOrientationChanged(UI_ORIENTATION orientation)
{
    for (Widget* child : mWidgets)
        child->InterfaceOrientationChanged(orientation);
}

void WidgetContainer::KeyboardWillShow(TRect<int>& rect)
{
    // The children share one rectangle by reference, so a change made by one is seen by the next.
    for (Widget* child : mWidgets)
        child->KeyboardWillShow(rect);
}

void WidgetContainer::KeyboardDidShow(TRect<int>& rect)
{
    for (Widget* child : mWidgets)
        child->KeyboardDidShow(rect);
}

void WidgetContainer::KeyboardWillHide(TRect<int>& rect)
{
    for (Widget* child : mWidgets)
        child->KeyboardWillHide(rect);
}

void WidgetContainer::KeyboardDidHide(TRect<int>& rect)
{
    for (Widget* child : mWidgets)
        child->KeyboardDidHide(rect);
}

// Tries the front child first and its descendants before the child itself, without first checking
// the child's bounds, so a descendant sticking out can still be hit. A child with mMouseVisible
// off is passed over while its descendants remain reachable. mDisabled is not consulted, so a
// disabled widget is still returned. The local coordinates are written only on a hit.
Widget* WidgetContainer::GetWidgetAtHelper(int x, int y, int flags, int* localX, int* localY)
{
    ModFlags(flags, mFlagsMod);
    bool behindModal = false;
    for (auto it = mWidgets.rbegin(); it != mWidgets.rend(); ++it)
    {
        Widget* child = *it;
        int childFlags = GetModFlags(flags, child->mFlagsMod);
        if (behindModal)
            ModFlags(childFlags, mWidgetManager->mBelowModalFlagsMod);
        if ((childFlags & WIDGET_ALLOW_MOUSE) && child->mVisible)
        {
            const int cx = x - child->mX;
            const int cy = y - child->mY;
            if (Widget* found = child->GetWidgetAtHelper(cx, cy, childFlags, localX, localY))
                return found;
            // GetInsetRect is in this container's coordinates and takes x and y, while
            // IsPointVisible takes the child's: point (50, 50) over a child at (40, 30) is (10,
            // 20).
            if (child->mMouseVisible && child->GetInsetRect().Contains(x, y) && child->IsPointVisible(cx, cy))
            {
                if (localX != nullptr)
                    *localX = cx;
                if (localY != nullptr)
                    *localY = cy;
                return child;
            }
        }
        // Set after the modal widget has been tested, so the changed flags apply only to the
        // siblings behind it.
        if (mWidgetManager != nullptr && child == mWidgetManager->mBaseModalWidget)
            behindModal = true;
    }
    return nullptr;
}

} // namespace Vask
