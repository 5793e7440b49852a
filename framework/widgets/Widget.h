#pragma once

#include "framework/core/Color.h"
#include "framework/core/TouchTypes.h"
#include "framework/graphics/TRect.h"
#include "framework/widgets/Insets.h"
#include "framework/widgets/KeyCode.h"
#include "framework/widgets/WidgetContainer.h"

#include <string>
#include <vector>

namespace Vask
{

class Image;

// Positioning bits of Widget::Layout, applied in increasing order.
enum LayoutFlags
{
    LAYOUT_SAME_WIDTH = 0x1,
    LAYOUT_SAME_HEIGHT = 0x2,
    LAYOUT_SET_LEFT = 0x10,
    LAYOUT_SET_TOP = 0x20,
    LAYOUT_SET_WIDTH = 0x40,
    LAYOUT_SET_HEIGHT = 0x80,
    LAYOUT_ABOVE = 0x100,
    LAYOUT_BELOW = 0x200,
    LAYOUT_RIGHT_OF = 0x400,
    LAYOUT_LEFT_OF = 0x800,
    LAYOUT_SAME_LEFT = 0x1000,
    LAYOUT_SAME_RIGHT = 0x2000,
    LAYOUT_SAME_TOP = 0x4000,
    LAYOUT_SAME_BOTTOM = 0x8000,
    LAYOUT_GROW_TO_RIGHT = 0x10000,
    LAYOUT_GROW_TO_LEFT = 0x20000,
    LAYOUT_GROW_TO_TOP = 0x40000,
    LAYOUT_GROW_TO_BOTTOM = 0x80000,
    LAYOUT_CENTER_H = 0x100000,
    LAYOUT_CENTER_V = 0x200000,
};

// Every screen, dialog and control: a container with visibility, input state, colours, the
// mouse-style operations that touches become, and text helpers.
class Widget : public WidgetContainer
{
  public:
    Widget();
    ~Widget() override;

    void Update() override;
    void UpdateF(float) override {}
    void Draw(Graphics*) override {}

    virtual void OrderInManagerChanged() {}
    virtual void SetVisible(bool visible);
    virtual void SetColors(int (*colors)[3], int count);
    virtual void SetColors(int (*colors)[4], int count);
    virtual void SetColor(int slot, const Color& color);
    // Opaque black for a slot not in the table.
    virtual const Color& GetColor(int slot);
    virtual Color GetColor(int slot, const Color& fallback);
    virtual void SetDisabled(bool disabled);
    virtual void ShowFinger(bool) {}
    virtual void Resize(int x, int y, int width, int height);
    virtual void Resize(const TRect<int>& rect);
    virtual void Move(int x, int y);
    virtual bool WantsFocus();
    virtual void DrawOverlay(Graphics*) {}
    virtual void DrawOverlay(Graphics* g, int priority);
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void KeyChar(wchar_t) {}
    virtual void KeyDown(KeyCode key);
    virtual void KeyUp(KeyCode) {}
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    virtual void MouseMove(int, int) {}
    // clickCount 3 is the middle button, a negative count the right button, else the left.
    virtual void MouseDown(int x, int y, int clickCount);
    virtual void MouseDown(int, int, int, int) {}
    virtual void MouseUp(int x, int y, int clickCount);
    virtual void MouseUp(int, int, int, int) {}
    virtual void MouseDrag(int, int) {}
    virtual void MouseWheel(int) {}
    // Touches become the left button: down, drag and up at the (local) location.
    virtual void TouchBegan(_Touch* touch);
    virtual void TouchMoved(_Touch* touch);
    virtual void TouchEnded(_Touch* touch);
    virtual void TouchesCanceled() {}
    // False where the widget is transparent, so touches fall through to what lies behind.
    virtual bool IsPointVisible(int, int) { return true; }

    // Text in g's font; y is the baseline. Both return the rectangle covered.
    virtual TRect<int> WriteCenteredLine(Graphics* g, int y, const std::wstring& text);
    virtual TRect<int> WriteCenteredLine(Graphics* g, int y, const std::wstring& text, const Color& color,
                                         const Color& shadowColor, const TPoint<int>& shadowOffset);
    // The context's text operations with its coloured-text flag set to mWriteColoredString.
    virtual int WriteString(Graphics* g, const std::wstring& text, int x, int y, int width = -1,
                            int justification = -1, bool drawIt = true, int offset = 0, int length = -1);
    virtual int WriteWordWrapped(Graphics* g, const TRect<int>& rect, const std::wstring& text,
                                 int lineSpacing, int justification);
    virtual int GetWordWrappedHeight(Graphics* g, int width, const std::wstring& text, int lineSpacing);
    virtual int GetNumDigits(int number);
    // Digits cut from a strip image holding 0 to 9 side by side.
    virtual void WriteNumberFromStrip(Graphics* g, int number, int x, int y, Image* strip, int spacing);
    // In parent coordinates.
    virtual bool Contains(int x, int y);
    virtual TRect<int> GetInsetRect();

    int Left() const { return mX; }
    int Top() const { return mY; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    // Places and sizes this widget against rel's rectangle ((0, 0)-based when rel is the parent).
    void Layout(int flags, Widget* rel, int left = 0, int top = 0, int width = 0, int height = 0);
    // Asks the manager to call DrawOverlay(g, priority) after the frame's widgets.
    void DeferOverlay(int priority = 0);
    // Makes the manager forget the widget and its subtree as it leaves its container.
    void WidgetRemovedHelper();

    bool mVisible;              // drawn and hit-tested
    bool mMouseVisible;         // can itself be the target of a touch
    bool mDisabled;             // a touch on it reaches no widget
    bool mHasFocus;             // holds the keyboard focus
    bool mIsDown;               // a finger went down on it and is not lifted
    bool mIsOver;               // the finger is over it
    std::vector<Color> mColors; // colour table by slot
    Insets mMouseInsets;        // shrink the touch-sensitive rectangle
    bool mWantsFinger;          // told by ShowFinger when the finger enters or leaves
    bool mWantsFocus;           // takes the focus when touched
    Widget* mTabPrev;
    Widget* mTabNext;

    // Whether the text helpers interpret inline colour codes.
    static bool mWriteColoredString;
};

} // namespace Vask
