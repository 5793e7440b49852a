#include "framework/widgets/Widget.h"

namespace Vask
{

void Widget::Resize(int x, int y, int width, int height)
{
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    MarkDirty();
}

} // namespace Vask
