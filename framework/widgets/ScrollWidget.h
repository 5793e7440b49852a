#pragma once

#include "framework/widgets/Insets.h"
#include "framework/widgets/ProxyWidgetListener.h"
#include "framework/widgets/Widget.h"
#include "platform/CGPoint.h"

#include <vector>

namespace Vask
{

class Image;
class PageControl;
class ProxyWidget;
class ScrollWidgetListener;

// A duration in update steps (100 a second), truncated toward zero.
int ticksForSeconds(float seconds);

// A viewport on one larger client widget that the finger drags, with momentum, rubber-band edges,
// paging, animated scrolling and fading scroll indicators. It takes every touch over its client
// and decides whether the finger drags (scrolls) or taps (goes to the control under it).
// It owns its client and indicator proxy.
class ScrollWidget : public Widget, public ProxyWidgetListener
{
  public:
    enum ScrollMode
    {
        SCROLL_NONE = 0,
        SCROLL_HORIZONTAL = 1,
        SCROLL_VERTICAL = 2,
        SCROLL_BOTH = 3,
    };
    struct Overlay
    {
        Image* mImage = nullptr;
        int mX = 0;
        int mY = 0;
    };
    static constexpr int kIndicatorFlashTicks = 100;
    static constexpr float kDragThreshold = 4.0f; // pixels on a scrolling axis that keep a tap

    ScrollWidget();
    ~ScrollWidget() override;

    void Init(ScrollWidgetListener* listener);
    // The first widget added becomes the client; later ones are ignored while it exists.
    void AddWidget(Widget* widget) override;
    void RemoveWidget(Widget* widget) override;
    void Resize(int x, int y, int width, int height) override;
    void Resize(const TRect<int>& rect) override { Widget::Resize(rect); }
    void SetScrollMode(ScrollMode mode);
    void ClientSizeChanged();
    void EnablePaging(bool enable) { mPagingEnabled = enable; }
    // Shows indicators drawn with this stretchable image; null hides them.
    void EnableIndicators(Image* image);
    void SetScrollOffset(const CGPoint& offset, bool animated);
    void ScrollToMin(bool animated);
    // Moves the least that shows the rectangle (client coordinates); not while a finger is down.
    void ScrollRectIntoView(const TRect<int>& rect, bool animated);
    void SetPage(int pageX, int pageY, bool animated);
    void SnapToPage();
    void CacheDerivedValues();

    void TouchBegan(_Touch* touch) override;
    void TouchMoved(_Touch* touch) override;
    void TouchEnded(_Touch* touch) override;
    void TouchesCanceled() override;
    void Update() override;
    void Draw(Graphics* g) override;
    void DrawProxyWidget(Graphics* g, ProxyWidget* proxy) override;
    // Where the vertical indicator bar stands in the widget at the current offset, whatever its
    // opacity; empty when there is none (no image, no client or no vertical scrolling).
    TRect<int> GetVerticalIndicatorRect() const;

    ScrollWidgetListener* mListener;
    Widget* mClient;        // its position is the scroll offset
    Widget* mTouchedWidget; // inside the client, holding the current tap
    PageControl* mPageControl;
    ProxyWidget* mIndicatorProxy;
    Image* mIndicatorImage;
    Image* mBackgroundImage;
    bool mFillBackground;
    std::vector<Overlay> mOverlays;
    bool mDrawOverlays;
    ScrollMode mScrollMode;
    Insets mClientInsets;
    CGPoint mScrollTarget;
    CGPoint mScrollOffset;
    CGPoint mVelocity; // pixels a second
    CGPoint mTouchStart;
    CGPoint mStartOffset;
    bool mBounce;
    bool mPagingEnabled;
    bool mIndicatorsEnabled;
    Insets mIndicatorInsets;
    int mIndicatorTicks;
    float mIndicatorAlpha;
    int mPageX;
    int mPageY;
    bool mAnimating;
    bool mDragging;
    double mLastTouchTime;
    CGPoint mMinOffset;
    CGPoint mMaxOffset;
    CGPoint mPageSize;
    int mScrollAxes; // axes that really scroll
    int mPagesAcross;
    int mPagesDown;

  private:
    // The widget inside the client under the touch (or the held one, or the client), the touch
    // rewritten into its coordinates.
    Widget* GetClientWidgetAt(_Touch* touch);
    void TouchMotion(_Touch* touch);
    void MoveClient();
    void ReleaseTouchedWidget(bool cancel);
    TPoint<int> HeldOffset();
};

} // namespace Vask
