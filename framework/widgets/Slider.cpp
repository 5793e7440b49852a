/*
 * Turns finger positions into a value from 0 to 1 and draws that value as a thumb position.
 * MouseDown either grabs the thumb or jumps the value, MouseDrag acts only after a grab, and
 * MouseUp ends the drag and reports. Touching and drawing share one formula, mValue times the
 * width the thumb leaves over, so the thumb is grabbed where it is seen.
 */
#include "framework/widgets/Slider.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/DrawStretchableImage.h"
#include "framework/widgets/SliderListener.h"

#include <algorithm>

namespace Vask
{

Slider::Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener)
    : mListener(listener), mValue(0.0), mId(id), mFilledBarImage(nullptr), mEmptyBarImage(nullptr),
      mTrackImage(trackImage), mThumbImage(thumbImage), mDragging(false), mGrabOffset(0)
{
}

int Slider::ThumbWidth() const
{
    return mThumbImage != nullptr ? mThumbImage->GetWidth() : 0;
}

void Slider::SetValue(double value)
{
    mValue = std::clamp(value, 0.0, 1.0);
    MarkDirtyFull();
}

// With width 200, thumb 40 and value 0.5 the thumb starts at 80, so a touch at 90 grabs it with
// offset 10. A touch beside it sets the value without starting a drag, and the listener hears of
// it at MouseUp.
void Slider::MouseDown(int x, int, int)
{
    const int thumbWidth = ThumbWidth();
    const int tx = int(mValue * (mWidth - thumbWidth));
    if (x >= tx && x < tx + thumbWidth)
    {
        mDragging = true;
        mGrabOffset = x - tx;
        return;
    }
    if (mWidth > 0)
        SetValue(double(x) / double(mWidth));
}

void Slider::MouseDrag(int x, int)
{
    if (!mDragging)
        return;
    const int track = mWidth - ThumbWidth();
    if (track <= 0)
        return;
    // Grab offset 10 and the finger at 130 on a track of 160 give 120 / 160 = 0.75.
    const double value = std::clamp(double(x - mGrabOffset) / double(track), 0.0, 1.0);
    if (value == mValue)
        return;
    mValue = value;
    if (mListener != nullptr)
        mListener->SliderVal(mId, mValue);
    MarkDirtyFull();
}

void Slider::MouseUp(int, int, int)
{
    mDragging = false;
    if (mListener != nullptr)
        mListener->SliderVal(mId, mValue);
}

void Slider::Draw(Graphics* g)
{
    const int w = mWidth;
    const int h = mHeight;
    if (mFilledBarImage != nullptr && mEmptyBarImage != nullptr)
    {
        const int tw = ThumbWidth();
        const int th = mThumbImage != nullptr ? mThumbImage->GetHeight() : 0;
        const int cx = int(tw / 2 + mValue * (w - tw));
        const int cy = h / 2;
        DrawStretchableImage(g, mFilledBarImage, TRect<int>(0, 0, cx, h));
        DrawStretchableImage(g, mEmptyBarImage, TRect<int>(cx, 0, w - cx, h));
        if (mThumbImage != nullptr)
            g->DrawImage(mThumbImage, cx - tw / 2, cy - th / 2);
        return;
    }
    if (mTrackImage != nullptr)
    {
        const int cw = mTrackImage->GetWidth() / 3;
        const int th = mTrackImage->GetHeight();
        const int ty = (h - th) / 2;
        g->DrawImage(mTrackImage, 0, ty, TRect<int>(0, 0, cw, th));
        if (cw > 0)
        {
            Graphics middle(*g);
            middle.ClipRect(cw, ty, w - 2 * cw, th);
            // The count rounds up: width 100 with columns of 30 leaves 40 to fill, so 69 / 30 = 2
            // tiles are drawn and the clip cuts the second.
            for (int i = 0; i < (w - cw - 1) / cw; ++i)
                middle.DrawImage(mTrackImage, cw + i * cw, ty, TRect<int>(cw, 0, cw, th));
        }
        g->DrawImage(mTrackImage, w - cw, ty, TRect<int>(2 * cw, 0, cw, th));
    }
    if (mThumbImage != nullptr)
        g->DrawImage(mThumbImage, int(mValue * (w - ThumbWidth())), (h - mThumbImage->GetHeight()) / 2);
}

} // namespace Vask
