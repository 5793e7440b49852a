#pragma once

#include "framework/graphics/TRect.h"

#include <array>

namespace Vask
{

class Graphics;
class Image;

// One cell of a nine-slice box: a source rectangle of the image and where it goes.
struct NineSliceCell
{
    TRect<int> mSrc;
    TRect<int> mDest;
    bool mStretched;
};

// Where src is cut: the widths of its left and right columns, the heights of its top and bottom rows.
struct NineSliceInsets
{
    int mLeft;
    int mTop;
    int mRight;
    int mBottom;
};
// Columns and rows of a third of src each; the middle ones take the remainder.
NineSliceInsets NineSliceThirds(const TRect<int>& src);

// The nine cells of src over dest in drawing order: four corners, left, right, top and bottom
// edges, centre. Corner cells keep their size; the others stretch to fill dest.
std::array<NineSliceCell, 9> NineSliceCells(const TRect<int>& src, const TRect<int>& dest,
                                            const NineSliceInsets& insets);
void DrawNineSlice(Graphics* g, const TRect<int>& dest, const TRect<int>& src, Image* image,
                   const NineSliceInsets& insets);

} // namespace Vask
