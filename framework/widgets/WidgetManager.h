#pragma once

#include "framework/core/TouchTypes.h"
#include "framework/graphics/TRect.h"

#include <cstddef>
#include <vector>

namespace Vask
{

class VaskAppBase;
class Widget;

// The root of the widget tree, with what the application object drives: sizing, one update
// per step, drawing in z-order, touches, orientation and keyboard notices, and the stack of
// base-modal widgets that blocks input below them.
class WidgetManager
{
  public:
    explicit WidgetManager(VaskAppBase* app);
    virtual ~WidgetManager();
    WidgetManager(const WidgetManager&) = delete;
    WidgetManager& operator=(const WidgetManager&) = delete;

    virtual void Resize(int width, int height);
    virtual void UpdateFrame();
    virtual bool DrawScreen();
    virtual void MarkAllDirty();
    virtual void InterfaceOrientationChanged(UI_ORIENTATION orientation);
    virtual void KeyboardWillShow(TRect<int>&) {}
    virtual void KeyboardDidShow(TRect<int>&) {}
    virtual void KeyboardWillHide(TRect<int>&) {}
    virtual void KeyboardDidHide(TRect<int>&) {}

    // The touch goes to the topmost widget that takes input; the rest of it follows it there.
    virtual void TouchBegan(_Touch* touch);
    virtual void TouchMoved(_Touch* touch);
    virtual void TouchEnded(_Touch* touch);
    virtual void TouchesCanceled() {}

    // The manager does not own its widgets.
    virtual void AddWidget(Widget* widget);
    virtual void RemoveWidget(Widget* widget);
    bool HasWidget(const Widget* widget) const;

    void AddBaseModal(Widget* widget);
    void RemoveBaseModal(Widget* widget);
    Widget* GetBaseModal() const { return mBaseModal; }
    size_t GetModalDepth() const { return mModalStack.size(); }

    int mWidth = 0;
    int mHeight = 0;
    UI_ORIENTATION mOrientation = 0;

  private:
    Widget* FindTouchTarget() const;

    [[maybe_unused]] VaskAppBase* mApp; // the widget tree reaches the application through it
    std::vector<Widget*> mWidgets;      // z-order: the last one is on top
    Widget* mBaseModal = nullptr;
    struct ModalEntry
    {
        Widget* widget;   // the widget made base-modal
        Widget* previous; // the base-modal widget it replaced
    };
    std::vector<ModalEntry> mModalStack;
    Widget* mTouchWidget = nullptr;
};

} // namespace Vask
