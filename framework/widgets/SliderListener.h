#pragma once

namespace Vask
{

// Receives the values of sliders, 0 to 1; does nothing unless overridden.
class SliderListener
{
  public:
    virtual ~SliderListener() = default;

    virtual void SliderVal(int, double) {}
};

} // namespace Vask
