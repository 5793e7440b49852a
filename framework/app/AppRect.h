#pragma once

namespace Vask
{

// The rectangle type of the keyboard notices: x, y, width and height.
template <class T> class TRect
{
public:
    TRect() = default;
    TRect(T x, T y, T width, T height) : mX(x), mY(y), mWidth(width), mHeight(height) {}

    bool operator==(const TRect&) const = default;

    T mX{};
    T mY{};
    T mWidth{};
    T mHeight{};
};

} // namespace Vask
