/*
 * Paints a dialog's push button from an image, choosing the face by state and writing the label
 * over it. With no normal rectangle set, the whole image serves every state; otherwise each state
 * has its own part of the image, drawn by DrawFace. Without an image, drawing falls back to
 * ButtonWidget. LabelPosition supplies the label's place, so callers can find it without drawing.
 */
#include "framework/widgets/DialogButton.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/NineSlice.h"

#include <algorithm>

namespace Vask
{

int gDialogButtonColors[6][3] = {
    {255, 255, 255}, {255, 255, 255}, {0, 0, 0}, {255, 255, 255}, {132, 132, 132}, {212, 212, 212},
};

namespace
{

// Where a face drawn out to dest is cut: corners as they are, and only two rows just under src's
// middle stretch: below a face's upper-half gloss, where a pill's round ends run all but straight,
// so the ends keep their whole radius and the gloss its shape.
NineSliceInsets StretchedFaceInsets(const TRect<int>& dest, const TRect<int>& src)
{
    // The minimums keep opposite corners from overlapping in a small box. A 90 by 40 face in a 200
    // by 100 box gives sides of 30, top 22 and bottom 16, so the two rows left over fill 62. In a
    // 40 by 20 box it gives 20, 10 and 10, with no middle left.
    const int cw = std::min(src.mWidth / 3, dest.mWidth / 2);
    const int top = std::min(src.mHeight * 11 / 20, dest.mHeight / 2);
    const int bottom = std::min(src.mHeight - top - 2, dest.mHeight - top);
    return {cw, top, cw, bottom};
}

} // namespace

DialogButton::DialogButton(Image* componentImage, int id, ButtonListener* listener)
    : ButtonWidget(id, listener), mComponentImage(componentImage), mTranslateX(1), mTranslateY(1),
      mTextOffsetX(0), mTextOffsetY(0)
{
    mWantsFinger = true;
    SetColors(gDialogButtonColors, 6);
}

void DialogButton::DrawFace(Graphics* g, const TRect<int>& box, const TRect<int>& src)
{
    if (mStretchFace)
        DrawNineSlice(g, box, src, mComponentImage, StretchedFaceInsets(box, src));
    else
        g->DrawImageBox(box, src, mComponentImage);
}

void DialogButton::Draw(Graphics* g)
{
    if (mNoDraw)
        return;
    if (mComponentImage == nullptr)
    {
        ButtonWidget::Draw(g);
        return;
    }
    // A labelled button without a font draws nothing at all, not even its face.
    if (!mLabel.empty() && mFont == nullptr)
        return;
    const bool down = IsButtonDown();
    const TRect<int> box(0, 0, mWidth, mHeight);
    if (mNormalRect.mWidth == 0)
    {
        // One image serves all states here, so face and label shift together to show the press.
        // With state rectangles the down face shows it, and only the label shifts.
        if (down)
            g->Translate(mTranslateX, mTranslateY);
        g->DrawImageBox(box, mComponentImage);
    }
    else
    {
        if (mDisabled && mDisabledRect.mWidth > 0 && mDisabledRect.mHeight > 0)
        {
            DrawFace(g, box, mDisabledRect);
        }
        else if (down)
        {
            DrawFace(g, box, mDownRect);
        }
        else if (mOverFade > 0.0)
        {
            // While fading, the normal face lies under a partly transparent over face: a fade of
            // 0.5 gives alpha 127. At 1.0 the normal face is left out.
            if (mOverFade < 1.0)
                DrawFace(g, box, mNormalRect);
            g->SetColorizeImages(true);
            g->SetColor(Color(255, 255, 255, int(mOverFade * 255)));
            DrawFace(g, box, mOverRect);
            // Turned off again so that later images on g do not take this colour.
            g->SetColorizeImages(false);
        }
        else if (mIsOver)
        {
            DrawFace(g, box, mOverRect);
        }
        else
        {
            DrawFace(g, box, mNormalRect);
        }
        if (down)
            g->Translate(mTranslateX, mTranslateY);
    }
    if (mFont != nullptr)
    {
        g->SetFont(mFont);
        g->SetColor(GetColor(mIsOver ? 1 : 0));
        const TPoint<int> at = LabelPosition();
        g->DrawString(ShownLabel(), at.mX, at.mY);
    }
    // Undoes the shift made in either branch, leaving g's origin as it was on entry.
    if (down)
        g->Translate(-mTranslateX, -mTranslateY);
}

TPoint<int> DialogButton::LabelPosition() const
{
    if (mFont == nullptr)
        return {0, 0};
    const int ascent = mFont->GetAscent();
    // With width 100, text 40, height 24, ascent 18 and padding 3, and no offsets, the label
    // starts at x 30 with its baseline at (24 + 18 - 3 - 3 - 1) / 2 = 17.
    return {(mWidth - mFont->StringWidth(ShownLabel())) / 2 + mTextOffsetX,
            (mHeight + ascent - mFont->GetAscentPadding() - ascent / 6 - 1) / 2 + mTextOffsetY};
}

} // namespace Vask
