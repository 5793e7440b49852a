#pragma once

#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

namespace VaskTest
{

// Holds a widget the test owns in the manager's tree while the guard lives. Deleting a widget
// does not take it out of its container, so declare the guard after the widget: the widget
// leaves the tree before it goes, and the application's shutdown never meets a freed widget.
class WidgetInTree
{
  public:
    WidgetInTree(Vask::WidgetManager* manager, Vask::Widget* widget) : mWidget(widget)
    {
        manager->AddWidget(widget);
    }
    ~WidgetInTree()
    {
        if (mWidget->mParent != nullptr)
            mWidget->mParent->RemoveWidget(mWidget);
    }
    WidgetInTree(const WidgetInTree&) = delete;
    WidgetInTree& operator=(const WidgetInTree&) = delete;

  private:
    Vask::Widget* mWidget;
};

} // namespace VaskTest
