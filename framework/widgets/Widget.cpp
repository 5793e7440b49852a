/*
 * Supplies the default behaviour that controls and screens override. Changes of state go through
 * setters that mark the widget dirty and, where touch targets may change, call the manager.
 * Touches become three-argument mouse calls, which in turn become four-argument calls with a
 * button number, so a subclass can override at whichever level suits it. Moving, resizing and
 * Layout end in the four-integer Resize. The widget works without a manager: calls to it are
 * skipped while mWidgetManager is null.
 */
#include "framework/widgets/Widget.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"

namespace Vask
{

bool Widget::mWriteColoredString = true;

Widget::Widget()
    : mVisible(true), mMouseVisible(true), mDisabled(false), mHasFocus(false), mIsDown(false), mIsOver(false),
      mWantsFinger(false), mWantsFocus(false), mTabPrev(nullptr), mTabNext(nullptr)
{
}

Widget::~Widget() = default;

void Widget::Update()
{
    WidgetContainer::Update();
}

void Widget::SetVisible(bool visible)
{
    if (mVisible == visible)
        return;
    mVisible = visible;
    if (visible)
        MarkDirty();
    else
        MarkDirtyFull();
    // Called after the flag has changed, because the hit test skips invisible widgets.
    if (mWidgetManager != nullptr)
        mWidgetManager->RehupMouse();
}

void Widget::SetColors(int (*colors)[3], int count)
{
    mColors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2]));
    MarkDirty();
}

void Widget::SetColors(int (*colors)[4], int count)
{
    mColors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2], colors[i][3]));
    MarkDirty();
}

// Growing the table fills the gap with default colours: setting slot 3 of an empty table also
// creates slots 0 to 2, and GetColor then returns those instead of the caller's fallback. Negative
// slots are ignored.
void Widget::SetColor(int slot, const Color& color)
{
    if (slot < 0)
        return;
    if (size_t(slot) >= mColors.size())
        mColors.resize(size_t(slot) + 1, Color());
    mColors[size_t(slot)] = color;
    MarkDirty();
}

// The reference points into the colour table, so it must not be kept across a SetColor or
// SetColors call that may reallocate or clear it.
const Color& Widget::GetColor(int slot)
{
    static const Color kBlack;
    if (slot < 0 || size_t(slot) >= mColors.size())
        return kBlack;
    return mColors[size_t(slot)];
}

Color Widget::GetColor(int slot, const Color& fallback)
{
    if (slot < 0 || size_t(slot) >= mColors.size())
        return fallback;
    return mColors[size_t(slot)];
}

void Widget::SetDisabled(bool disabled)
{
    if (mDisabled == disabled)
        return;
    mDisabled = disabled;
    if (disabled && mWidgetManager != nullptr)
        mWidgetManager->DisableWidget(this);
    MarkDirty();
    // The flag is already cleared here, so the repeated mouse position meets an enabled widget.
    if (!disabled && mWidgetManager != nullptr &&
        Contains(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY))
        mWidgetManager->MousePosition(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY);
}

void Widget::Resize(int x, int y, int width, int height)
{
    if (mX == x && mY == y && mWidth == width && mHeight == height)
        return;
    // Marks the widget while it still has its old rectangle; the MarkDirty below then works with
    // the new one.
    MarkDirtyFull();
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    MarkDirty();
    if (mWidgetManager != nullptr)
        mWidgetManager->RehupMouse();
}

void Widget::Resize(const TRect<int>& rect)
{
    Resize(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Widget::Move(int x, int y)
{
    Resize(x, y, mWidth, mHeight);
}

bool Widget::WantsFocus()
{
    return mWantsFocus;
}

void Widget::DrawOverlay(Graphics* g, int)
{
    DrawOverlay(g);
}

void Widget::GotFocus()
{
    mHasFocus = true;
}

void Widget::LostFocus()
{
    mHasFocus = false;
}

void Widget::KeyDown(KeyCode key)
{
    if (key != KEYCODE_TAB || mWidgetManager == nullptr)
        return;
    Widget* next = mWidgetManager->mKeyDown[KEYCODE_SHIFT] ? mTabPrev : mTabNext;
    if (next != nullptr)
        mWidgetManager->SetFocus(next);
}

// Splits clickCount into a button and a count: 3 becomes button 2 with one click, -2 becomes
// button 1 with two clicks, and 1 becomes button 0 with one click.
void Widget::MouseDown(int x, int y, int clickCount)
{
    if (clickCount == 3)
        MouseDown(x, y, 2, 1);
    else if (clickCount < 0)
        MouseDown(x, y, 1, -clickCount);
    else
        MouseDown(x, y, 0, clickCount);
}

void Widget::MouseUp(int x, int y, int clickCount)
{
    if (clickCount == 3)
        MouseUp(x, y, 2, 1);
    else if (clickCount < 0)
        MouseUp(x, y, 1, -clickCount);
    else
        MouseUp(x, y, 0, clickCount);
}

void Widget::TouchBegan(_Touch* touch)
{
    MouseDown(int(touch->location.x), int(touch->location.y), 1);
}

void Widget::TouchMoved(_Touch* touch)
{
    MouseDrag(int(touch->location.x), int(touch->location.y));
}

void Widget::TouchEnded(_Touch* touch)
{
    MouseUp(int(touch->location.x), int(touch->location.y), 1);
}

// The right and bottom edges are outside: at x 10 and width 5 it accepts 10 to 14. The mouse
// insets play no part here, unlike in the hit test, which uses GetInsetRect.
bool Widget::Contains(int x, int y)
{
    return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight;
}

TRect<int> Widget::GetInsetRect()
{
    return TRect<int>(mX + mMouseInsets.mLeft, mY + mMouseInsets.mTop,
                      mWidth - mMouseInsets.mLeft - mMouseInsets.mRight,
                      mHeight - mMouseInsets.mTop - mMouseInsets.mBottom);
}

// rel must be the parent or a sibling, since positions are in the parent's coordinates. The
// offsets are shared by the flags: width is the size itself for LAYOUT_SET_WIDTH but an addition
// for the same-width and grow flags.
void Widget::Layout(int flags, Widget* rel, int left, int top, int width, int height)
{
    int rx = rel->mX;
    int ry = rel->mY;
    if (rel == mParent)
    {
        rx = 0;
        ry = 0;
    }
    const int rw = rel->mWidth;
    const int rh = rel->mHeight;
    const int rr = rx + rw;
    const int rb = ry + rh;
    int x = mX, y = mY, w = mWidth, h = mHeight;
    // Low bits run first and later ones see their results, so a size set here is used when
    // aligning or centring. With rel at x 100 and width 200, LAYOUT_SET_WIDTH to 50 and
    // LAYOUT_CENTER_H give 75 + 100 = 175, plus left.
    for (int bit = 1; bit <= LAYOUT_CENTER_V; bit <<= 1)
    {
        if (!(flags & bit))
            continue;
        switch (bit)
        {
        case LAYOUT_SAME_WIDTH:
            w = rw + width;
            break;
        case LAYOUT_SAME_HEIGHT:
            h = rh + height;
            break;
        case LAYOUT_SET_LEFT:
            x = left;
            break;
        case LAYOUT_SET_TOP:
            y = top;
            break;
        case LAYOUT_SET_WIDTH:
            w = width;
            break;
        case LAYOUT_SET_HEIGHT:
            h = height;
            break;
        case LAYOUT_ABOVE:
            y = ry - h + top;
            break;
        case LAYOUT_BELOW:
            y = rb + top;
            break;
        case LAYOUT_RIGHT_OF:
            x = rr + left;
            break;
        case LAYOUT_LEFT_OF:
            x = rx - w + left;
            break;
        case LAYOUT_SAME_LEFT:
            x = rx + left;
            break;
        case LAYOUT_SAME_RIGHT:
            x = rr - w + left;
            break;
        case LAYOUT_SAME_TOP:
            y = ry + top;
            break;
        case LAYOUT_SAME_BOTTOM:
            y = rb - h + top;
            break;
        // The grow cases keep x and y and move only the right or bottom edge, so the position must
        // be settled by an earlier bit or call.
        case LAYOUT_GROW_TO_RIGHT:
            w = rr - x + width;
            break;
        case LAYOUT_GROW_TO_LEFT:
            w = rx - x + width;
            break;
        case LAYOUT_GROW_TO_TOP:
            h = ry - y + height;
            break;
        case LAYOUT_GROW_TO_BOTTOM:
            h = rb - y + height;
            break;
        case LAYOUT_CENTER_H:
            x = (rw - w) / 2 + rx + left;
            break;
        case LAYOUT_CENTER_V:
            y = (rh - h) / 2 + ry + top;
            break;
        default:
            break;
        }
    }
    Resize(x, y, w, h);
}

void Widget::DeferOverlay(int priority)
{
    if (mWidgetManager != nullptr)
        mWidgetManager->DeferOverlay(this, priority);
}

// Works from the deepest widgets up. A widget without a manager returns at once, so a second call
// does nothing.
void Widget::WidgetRemovedHelper()
{
    WidgetManager* manager = mWidgetManager;
    if (manager == nullptr)
        return;
    for (Widget* child : mWidgets)
        child->WidgetRemovedHelper();
    manager->DisableWidget(this);
    for (PreModalInfo& info : manager->mPreModalStack)
    {
        if (info.mPrevBaseModalWidget == this)
            info.mPrevBaseModalWidget = nullptr;
        if (info.mPrevFocusWidget == this)
            info.mPrevFocusWidget = nullptr;
    }
    // This walks the subtree again, so descendants can receive RemovedFromManager more than once,
    // by now with a null mWidgetManager; use the argument there instead of the member.
    RemovedFromManager(manager);
    MarkDirtyFull();
    mWidgetManager = nullptr;
}

} // namespace Vask
