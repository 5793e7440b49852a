#pragma once

#include "framework/widgets/Widget.h"

namespace Vask
{

class Image;
class SliderListener;

// A horizontal slider: a value from 0 to 1 shown as a thumb on a track (or between two stretched
// bars), set by dragging the thumb or touching beside it, reported to its listener.
class Slider : public Widget
{
  public:
    Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener);

    // Limits the value to 0..1; the listener is not told.
    virtual void SetValue(double value);
    virtual bool HasTransparencies() { return true; }

    void Draw(Graphics* g) override;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseUp(int x, int y, int clickCount) override;
    void MouseDrag(int x, int y) override;
    void MouseLeave() override {}

    SliderListener* mListener;
    double mValue;
    int mId;
    Image* mFilledBarImage; // left of the thumb, with mEmptyBarImage the stretched-bar look
    Image* mEmptyBarImage;
    Image* mTrackImage; // three equal columns: left end, middle, right end
    Image* mThumbImage; // needed for touches
    bool mDragging;
    int mGrabOffset; // finger x minus the thumb's x at the grab

  private:
    int ThumbWidth() const;
};

} // namespace Vask
