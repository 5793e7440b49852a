#include "framework/widgets/WidgetManager.h"

#include "framework/widgets/Widget.h"

#include <algorithm>

namespace Vask
{

WidgetManager::WidgetManager(VaskAppBase* app) : mApp(app) {}

WidgetManager::~WidgetManager() = default;

void WidgetManager::Resize(int width, int height)
{
    mWidth = width;
    mHeight = height;
    MarkAllDirty();
}

void WidgetManager::UpdateFrame()
{
    // A widget may remove others while updating: walk a copy.
    std::vector<Widget*> widgets = mWidgets;
    for (Widget* widget : widgets)
        if (HasWidget(widget))
            widget->Update();
}

bool WidgetManager::DrawScreen()
{
    for (Widget* widget : mWidgets)
        if (widget->mVisible)
            widget->Draw();
    return true;
}

void WidgetManager::MarkAllDirty()
{
    for (Widget* widget : mWidgets)
        widget->MarkDirty();
}

void WidgetManager::InterfaceOrientationChanged(UI_ORIENTATION orientation)
{
    mOrientation = orientation;
    MarkAllDirty();
}

Widget* WidgetManager::FindTouchTarget() const
{
    // Widgets below the base-modal widget take no input.
    auto lowest = mWidgets.begin();
    if (mBaseModal != nullptr)
    {
        auto modal = std::find(mWidgets.begin(), mWidgets.end(), mBaseModal);
        if (modal != mWidgets.end())
            lowest = modal;
    }
    for (auto it = mWidgets.end(); it != lowest;)
    {
        --it;
        if ((*it)->WantsTouches())
            return *it;
    }
    return nullptr;
}

void WidgetManager::TouchBegan(_Touch* touch)
{
    mTouchWidget = FindTouchTarget();
    if (mTouchWidget != nullptr)
        mTouchWidget->TouchDown(touch);
}

void WidgetManager::TouchMoved(_Touch* touch)
{
    if (mTouchWidget != nullptr)
        mTouchWidget->TouchDrag(touch);
}

void WidgetManager::TouchEnded(_Touch* touch)
{
    Widget* widget = mTouchWidget;
    mTouchWidget = nullptr;
    if (widget != nullptr)
        widget->TouchUp(touch);
}

void WidgetManager::AddWidget(Widget* widget)
{
    if (widget != nullptr && !HasWidget(widget))
        mWidgets.push_back(widget);
}

void WidgetManager::RemoveWidget(Widget* widget)
{
    auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it != mWidgets.end())
        mWidgets.erase(it);
    if (mTouchWidget == widget)
        mTouchWidget = nullptr;
    // Its modal stack entry stays until RemoveBaseModal, but no state restores it any more:
    // unwinding passes over it to the next modal state that still exists.
    if (mBaseModal == widget)
        mBaseModal = nullptr;
    for (auto& entry : mModalStack)
        if (entry.previous == widget)
            entry.previous = nullptr;
}

bool WidgetManager::HasWidget(const Widget* widget) const
{
    return std::find(mWidgets.begin(), mWidgets.end(), widget) != mWidgets.end();
}

void WidgetManager::AddBaseModal(Widget* widget)
{
    mModalStack.push_back({widget, mBaseModal});
    mBaseModal = widget;
}

void WidgetManager::RemoveBaseModal(Widget* widget)
{
    // Only the newest entry can be removed; a restored empty state unwinds further.
    if (mModalStack.empty() || mModalStack.back().widget != widget)
        return;
    do
    {
        mBaseModal = mModalStack.back().previous;
        mModalStack.pop_back();
    } while (mBaseModal == nullptr && !mModalStack.empty());
}

} // namespace Vask
