#pragma once

#include "framework/core/TouchTypes.h"
#include "framework/graphics/TPoint.h"
#include "framework/graphics/TRect.h"
#include "framework/widgets/FlagsMod.h"

#include <list>

namespace Vask
{

class Graphics;
class Widget;
class WidgetManager;
struct ModalFlags;

// An ordered list of child widgets kept in z-order (back to front), with the update, draw and
// hit-test traversals. Containers do not own their children.
class WidgetContainer
{
  public:
    using WidgetList = std::list<Widget*>;

    WidgetContainer();
    virtual ~WidgetContainer();
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;

    virtual TRect<int> GetRect();
    virtual bool Intersects(WidgetContainer* other);
    // Places the widget by its z-order, in front of every child of equal z-order.
    virtual void AddWidget(Widget* widget);
    virtual void RemoveWidget(Widget* widget);
    virtual bool HasWidget(Widget* widget);
    virtual void DisableWidget(Widget*) {}
    // Removes every child; deletes them when doDelete (the one place a container deletes).
    virtual void RemoveAllWidgets(bool doDelete = false, bool recursive = false);
    virtual void SetFocus(Widget*) {}
    // True when a is met before b in a back-to-front, parent-before-children walk of the subtree.
    virtual bool IsBelow(Widget* a, Widget* b);
    virtual void MarkAllDirty() {}
    virtual void BringToFront(Widget* widget);
    virtual void BringToBack(Widget* widget);
    virtual void PutBehind(Widget* widget, Widget* ref);
    virtual void PutInfront(Widget* widget, Widget* ref);
    // The screen position.
    virtual TPoint<int> GetAbsPos();
    virtual void MarkDirty() {}
    virtual void MarkDirtyFull() {}
    virtual void MarkDirtyFull(WidgetContainer*) {}
    virtual void MarkDirty(WidgetContainer*) {}
    virtual void AddedToManager(WidgetManager* manager);
    virtual void RemovedFromManager(WidgetManager* manager);
    virtual void Update();
    virtual void UpdateAll(ModalFlags* flags);
    virtual void UpdateF(float) {}
    virtual void UpdateFAll(ModalFlags* flags, float fraction);
    virtual void Draw(Graphics*) {}
    virtual void DrawAll(ModalFlags* flags, Graphics* g);
    virtual void SysColorChangedAll();
    virtual void SysColorChanged() {}
    virtual void InterfaceOrientationChanged(UI_ORIENTATION orientation);
    virtual void KeyboardWillShow(TRect<int>& rect);
    virtual void KeyboardDidShow(TRect<int>& rect);
    virtual void KeyboardWillHide(TRect<int>& rect);
    virtual void KeyboardDidHide(TRect<int>& rect);

    // The front-most widget of the subtree that takes a touch at (x, y) (this container's
    // coordinates) under flags; its local point goes to localX, localY. Disabled widgets count.
    Widget* GetWidgetAtHelper(int x, int y, int flags, int* localX, int* localY);

    WidgetList mWidgets;                // back to front
    WidgetManager* mWidgetManager;      // the manager of the tree this container is in
    WidgetContainer* mParent;           // the container holding this one
    bool mUpdateCursorMoved;            // the child under the cursor moved or went
    WidgetList::iterator mUpdateCursor; // the child the running update traversal visits
    int mLastManagerUpdate;             // the manager's update count at the last Update
    int mUpdateCount;                   // Update calls
    int mX, mY, mWidth, mHeight;        // position in the parent, size
    bool mClip;                         // clip drawing to the own rectangle
    FlagsMod mFlagsMod;                 // applied to this container and its subtree
    int mPriority;                      // overlays below it are drawn before it
    int mZOrder;                        // higher is further in front

  protected:
    // Puts the widget into the list at the nearest place to `at` that keeps the z-order.
    void InsertWidgetHelper(WidgetList::iterator at, Widget* widget);
    // Takes the widget out of the list, moving the update cursor on when it stood on it.
    void EraseWidget(WidgetList::iterator it);
    // Visits the children back to front with the update cursor, switching to the over flags at
    // the base modal widget.
    template <typename Visit> void VisitChildrenForUpdate(ModalFlags* flags, Visit visit);
    // -1 when a is met first, 1 when b is, 0 when neither.
    int IsBelowHelper(Widget* a, Widget* b);
};

} // namespace Vask
