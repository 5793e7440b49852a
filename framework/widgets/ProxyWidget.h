#pragma once

#include "framework/widgets/Widget.h"

namespace Vask
{

class ProxyWidgetListener;

// A widget whose drawing is its listener's.
class ProxyWidget : public Widget
{
  public:
    explicit ProxyWidget(ProxyWidgetListener* listener) : mListener(listener) {}

    void Draw(Graphics* g) override;

    ProxyWidgetListener* mListener;
};

} // namespace Vask
