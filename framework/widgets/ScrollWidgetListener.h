#pragma once

namespace Vask
{

class ScrollWidget;

// Told when an animated scroll reaches its target or a touch interrupts it.
class ScrollWidgetListener
{
  public:
    virtual ~ScrollWidgetListener() = default;

    virtual void ScrollTargetReached(ScrollWidget*) {}
    virtual void ScrollTargetInterrupted(ScrollWidget*) {}
};

} // namespace Vask
