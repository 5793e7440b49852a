#pragma once

namespace Vask
{

// Receives the button presses and releases of dialogs; does nothing unless overridden.
class DialogListener
{
  public:
    virtual ~DialogListener() = default;

    virtual void DialogButtonPress(int, int) {}
    virtual void DialogButtonDepress(int, int) {}
};

} // namespace Vask
