#pragma once

#include "framework/widgets/Slider.h"

#include <optional>
#include <string>

namespace Vask
{

// The options dialog's volume slider: a plate with a label, a filled bar up to the orb, and the
// orb. Draws outside its own rectangle, so it is not clipped.
class SkelvSlider : public Slider
{
  public:
    SkelvSlider(const std::wstring& label, int id, SliderListener* listener);

    // The width of the filled bar: from half the orb at 0 to the bar's width less half the orb at 1.
    int FilledWidth() const;

    void Draw(Graphics* g) override;

    std::wstring mLabel;
    // Where the label's middle stands, from the widget's left; left of the bar by default.
    std::optional<int> mLabelCentreX;
};

} // namespace Vask
