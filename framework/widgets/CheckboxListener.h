#pragma once

namespace Vask
{

// Receives the changes of check boxes; does nothing unless overridden.
class CheckboxListener
{
  public:
    virtual ~CheckboxListener() = default;

    virtual void CheckboxChecked(int, bool) {}
};

} // namespace Vask
