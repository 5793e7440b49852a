#pragma once

namespace Vask
{

// Distances in from the four edges of a rectangle.
struct Insets
{
    Insets() = default;
    Insets(int left, int top, int right, int bottom) : mLeft(left), mTop(top), mRight(right), mBottom(bottom)
    {
    }

    int mLeft = 0;
    int mTop = 0;
    int mRight = 0;
    int mBottom = 0;
};

} // namespace Vask
