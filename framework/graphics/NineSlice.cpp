/*
 * Cuts a source rectangle into nine cells and draws them over a destination so that a box can grow
 * without distorting its corners. NineSliceCells only computes rectangles; DrawNineSlice draws
 * them in array order, and draws nothing for a null image.
 */
#include "framework/graphics/NineSlice.h"

#include "framework/graphics/Graphics.h"

namespace Vask
{

NineSliceInsets NineSliceThirds(const TRect<int>& src)
{
    // Integer division rounds down: a width of 32 gives side columns of 10 and leaves 12 for the
    // middle.
    return {src.mWidth / 3, src.mHeight / 3, src.mWidth / 3, src.mHeight / 3};
}

std::array<NineSliceCell, 9> NineSliceCells(const TRect<int>& s, const TRect<int>& d,
                                            const NineSliceInsets& in)
{
    const int l = in.mLeft, t = in.mTop, r = in.mRight, b = in.mBottom;
    const int mw = s.mWidth - l - r;
    const int mh = s.mHeight - t - b;
    const int sRight = s.mX + s.mWidth - r;
    const int sBottom = s.mY + s.mHeight - b;
    // The insets keep their source size in dest. With side insets of 10, a dest at x 100 and 50
    // wide has its right column at 140 and a middle 30 wide.
    const int right = d.mX + d.mWidth - r;
    const int bottom = d.mY + d.mHeight - b;
    const int stretchW = d.mWidth - l - r;
    const int stretchH = d.mHeight - t - b;
    return {{
        {{s.mX, s.mY, l, t}, {d.mX, d.mY, l, t}, false},
        {{sRight, s.mY, r, t}, {right, d.mY, r, t}, false},
        {{s.mX, sBottom, l, b}, {d.mX, bottom, l, b}, false},
        {{sRight, sBottom, r, b}, {right, bottom, r, b}, false},
        {{s.mX, s.mY + t, l, mh}, {d.mX, d.mY + t, l, stretchH}, true},
        {{sRight, s.mY + t, r, mh}, {right, d.mY + t, r, stretchH}, true},
        {{s.mX + l, s.mY, mw, t}, {d.mX + l, d.mY, stretchW, t}, true},
        {{s.mX + l, sBottom, mw, b}, {d.mX + l, bottom, stretchW, b}, true},
        {{s.mX + l, s.mY + t, mw, mh}, {d.mX + l, d.mY + t, stretchW, stretchH}, true},
    }};
}

void DrawNineSlice(Graphics* g, const TRect<int>& dest, const TRect<int>& src, Image* image,
                   const NineSliceInsets& insets)
{
    if (image == nullptr)
        return;
    for (const NineSliceCell& cell : NineSliceCells(src, dest, insets))
    {
        // Unstretched cells are placed by position alone, with no destination size passed.
        if (cell.mStretched)
            g->DrawImage(image, cell.mDest, cell.mSrc);
        else
            g->DrawImage(image, cell.mDest.mX, cell.mDest.mY, cell.mSrc);
    }
}

} // namespace Vask
