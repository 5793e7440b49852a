/*
 * Keeps one checked flag, which a finger down flips and SetChecked sets, reports it to an optional
 * listener and draws it. Draw picks between two whole images, two rectangles of the unchecked
 * image and a plain box, by which images and rectangle are present.
 */
#include "framework/widgets/Checkbox.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/CheckboxListener.h"

namespace Vask
{

Checkbox::Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener)
    : mListener(listener), mId(id), mChecked(false), mUncheckedImage(uncheckedImage),
      mCheckedImage(checkedImage), mOutlineColor(Color::White), mFillColor(80, 80, 80),
      mTickColor(255, 255, 0)
{
    mWantsFinger = true;
}

void Checkbox::SetChecked(bool checked, bool notify)
{
    mChecked = checked;
    // The flag is already updated, so a listener asking IsChecked sees the new state.
    if (notify && mListener != nullptr)
        mListener->CheckboxChecked(mId, mChecked);
    MarkDirty();
}

bool Checkbox::IsChecked()
{
    return mChecked;
}

void Checkbox::MouseDown(int x, int y, int button, int clickCount)
{
    Widget::MouseDown(x, y, button, clickCount);
    mChecked = !mChecked;
    if (mListener != nullptr)
        mListener->CheckboxChecked(mId, mChecked);
    MarkDirty();
}

void Checkbox::Draw(Graphics* g)
{
    // The width of mCheckedRect alone switches to rectangles; that of mUncheckedRect is not looked
    // at.
    if (mCheckedRect.mWidth == 0 && mUncheckedImage != nullptr && mCheckedImage != nullptr)
    {
        g->DrawImage(mChecked ? mCheckedImage : mUncheckedImage, 0, 0);
    }
    else if (mCheckedRect.mWidth != 0 && mUncheckedImage != nullptr)
    {
        g->DrawImage(mUncheckedImage, 0, 0, mChecked ? mCheckedRect : mUncheckedRect);
    }
    else if (mUncheckedImage == nullptr && mCheckedImage == nullptr)
    {
        // The second fill is inset by one pixel, which leaves the first showing as a one-pixel
        // outline.
        g->SetColor(mOutlineColor);
        g->FillRect(0, 0, mWidth, mHeight);
        g->SetColor(mFillColor);
        g->FillRect(1, 1, mWidth - 2, mHeight - 2);
        if (mChecked)
        {
            g->SetColor(mTickColor);
            g->DrawLine(1, 1, mWidth - 2, mHeight - 2);
            g->DrawLine(mWidth - 1, 1, 1, mHeight - 2);
        }
    }
}

} // namespace Vask
