#pragma once

namespace Vask
{

// Receives the events of buttons; every operation does nothing unless overridden.
class ButtonListener
{
  public:
    virtual ~ButtonListener() = default;

    virtual void ButtonPress(int) {}
    virtual void ButtonPress(int id, int) { ButtonPress(id); }
    virtual void ButtonDepress(int) {}
    virtual void ButtonDownTick(int) {}
    virtual void ButtonMouseEnter(int) {}
    virtual void ButtonMouseLeave(int) {}
    virtual void ButtonMouseMove(int, int, int) {}
};

} // namespace Vask
