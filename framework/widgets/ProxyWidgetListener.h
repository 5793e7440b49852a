#pragma once

namespace Vask
{

class Graphics;
class ProxyWidget;

// Draws for a proxy widget.
class ProxyWidgetListener
{
  public:
    virtual ~ProxyWidgetListener() = default;

    virtual void DrawProxyWidget(Graphics* g, ProxyWidget* proxy) = 0;
};

} // namespace Vask
