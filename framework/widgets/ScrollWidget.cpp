/*
 * Scrolls a single client widget inside a viewport by dragging, coasting, springing back and
 * easing to a target or page. The scroll offset is the client's position, so it falls from
 * mMaxOffset at the content's start to mMinOffset at its end. A touch first goes to the widget
 * under the finger; once it moves past the drag threshold, that widget is cancelled and the client
 * moves instead. Update carries the motion on after release, and a proxy widget draws the bars and
 * overlays. Limits and page counts are cached, so CacheDerivedValues must run after a change of
 * size, insets or mode.
 */
#include "framework/widgets/ScrollWidget.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/TextDrawObserver.h"
#include "framework/widgets/CGPointOps.h"
#include "framework/widgets/DrawStretchableImage.h"
#include "framework/widgets/PageControl.h"
#include "framework/widgets/ProxyWidget.h"
#include "framework/widgets/ScrollWidgetListener.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Vask
{

namespace
{

constexpr float kStopSpeed = 0.0001f;  // squared speed below which coasting stops
constexpr float kStep = 0.01f;         // one update step in seconds
constexpr float kDecayInside = 0.975f; // per step, inside the limits
constexpr float kDecayOutside = 0.85f; // per step, beyond them
constexpr float kSpring = 0.1f;        // part of the overshoot taken back per step
constexpr float kFlickSpeed = 40.0f;   // pixels a second

// Returns a reference, so the per-axis loops can write to x (axis 0) or y through the same code.
float& Axis(CGPoint& p, int axis)
{
    return axis == 0 ? p.x : p.y;
}

// Where a bar lies along its track: its length is the visible part of the content, it never gets
// shorter than the image's cap length and stays inside the track.
std::pair<int, int> IndicatorSpan(int track, int viewport, int content, float offset, float low, float high,
                                  int capLength)
{
    // With a track of 200, a viewport of 100 and content of 400 the bar is 50 long. With offsets
    // from -300 to 0, an offset of -150 gives f = 0.5, so the bar covers 75 to 125. Callers test
    // mScrollAxes and the content size first, which keeps both divisors above zero.
    const int bar = int(float(track) * (float(viewport) / float(content)));
    const float f = 1.0f - (offset - low) / (high - low);
    int start = int(float(track - bar) * f);
    int end = start + bar;
    // Beyond a limit one end stops at the track's edge while the other moves on, so the bar
    // shrinks. In the example above, an offset of 75 gives -37 to 13, which becomes 0 to 13 with a
    // cap length of 10.
    start = std::min(std::max(start, 0), track - capLength);
    end = std::min(std::max(end, capLength), track);
    return {start, end};
}

} // namespace

// An update step lasts 0.01 seconds, so 1.5 seconds gives 150 ticks; a fraction of a tick is cut
// off.
int ticksForSeconds(float seconds)
{
    return int(100.0f * seconds);
}

ScrollWidget::ScrollWidget()
{
    Init(nullptr);
}

ScrollWidget::~ScrollWidget()
{
    RemoveAllWidgets(true, true);
}

// The client and proxy pointers are cleared without removing those widgets from the child list, so
// this belongs before they are added.
void ScrollWidget::Init(ScrollWidgetListener* listener)
{
    mListener = listener;
    mClient = nullptr;
    mTouchedWidget = nullptr;
    mPageControl = nullptr;
    mIndicatorProxy = nullptr;
    mIndicatorImage = nullptr;
    mBackgroundImage = nullptr;
    mFillBackground = false;
    mOverlays.clear();
    mDrawOverlays = false;
    mScrollMode = SCROLL_VERTICAL;
    mClientInsets = Insets();
    mScrollTarget = CGPoint();
    mScrollOffset = CGPoint();
    mVelocity = CGPoint();
    mTouchStart = CGPoint();
    mStartOffset = CGPoint();
    mBounce = true;
    mPagingEnabled = false;
    mIndicatorsEnabled = false;
    mIndicatorInsets = Insets();
    mIndicatorTicks = 0;
    mIndicatorAlpha = 0.0f;
    mPageX = 0;
    mPageY = 0;
    mAnimating = false;
    mDragging = false;
    mLastTouchTime = 0.0;
    mMinOffset = CGPoint();
    mMaxOffset = CGPoint();
    mPageSize = CGPoint();
    mScrollAxes = 0;
    mPagesAcross = 0;
    mPagesDown = 0;
    mClip = true;
}

// Takes one client only: a null widget, or a second one while a client is set, is ignored and not
// added.
void ScrollWidget::AddWidget(Widget* widget)
{
    if (widget == nullptr || mClient != nullptr)
        return;
    mClient = widget;
    // Keeps the ordinary hit test away from the client's subtree, so touches arrive here and can
    // be either forwarded or turned into a drag.
    widget->mFlagsMod.mRemoveFlags |= WIDGET_ALLOW_MOUSE;
    widget->Move(int(mScrollOffset.x), int(mScrollOffset.y));
    Widget::AddWidget(widget);
    CacheDerivedValues();
}

// The members are cleared before the base class removes the widget, so none of them still points
// to it if the caller then deletes it.
void ScrollWidget::RemoveWidget(Widget* widget)
{
    if (widget == mClient)
        mClient = nullptr;
    if (widget == mTouchedWidget)
        mTouchedWidget = nullptr;
    if (widget == mIndicatorProxy)
        mIndicatorProxy = nullptr;
    Widget::RemoveWidget(widget);
}

void ScrollWidget::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    if (mIndicatorProxy != nullptr)
        mIndicatorProxy->Resize(0, 0, width, height);
    CacheDerivedValues();
}

void ScrollWidget::SetScrollMode(ScrollMode mode)
{
    mScrollMode = mode;
    CacheDerivedValues();
}

// The limits depend on the client's size, so this must be called whenever that size changes.
void ScrollWidget::ClientSizeChanged()
{
    if (mClient != nullptr)
        CacheDerivedValues();
}

void ScrollWidget::CacheDerivedValues()
{
    if (mClient == nullptr)
    {
        mMinOffset = CGPoint();
        mMaxOffset = CGPoint();
        mScrollAxes = 0;
        if (mPagingEnabled)
            mPagesAcross = mPagesDown = 0;
        return;
    }
    const Insets& in = mClientInsets;
    // The minimum puts the client's far edge at the right or bottom inset, the maximum puts its
    // near edge at the left or top one. A view of 100 and a client of 400 without insets give -300
    // and 0. A client of 60 gives 40 and 0; the minimum is then not below the maximum, and that
    // axis does not scroll.
    mMinOffset = CGPointMake(float(mWidth - mClient->mWidth - in.mRight),
                             float(mHeight - mClient->mHeight - in.mBottom));
    mMaxOffset = CGPointMake(float(in.mLeft), float(in.mTop));
    const int fits = (mMinOffset.x < mMaxOffset.x ? SCROLL_HORIZONTAL : 0) |
                     (mMinOffset.y < mMaxOffset.y ? SCROLL_VERTICAL : 0);
    mScrollAxes = int(mScrollMode) & fits;
    if (mPagingEnabled)
    {
        mPageSize = CGPointMake(float(mWidth - in.mLeft - in.mRight), float(mHeight - in.mTop - in.mBottom));
        // Only whole pages count: a client 350 wide with pages of 100 has 3.
        mPagesAcross = mPageSize.x > 0.0f ? int(std::floor(float(mClient->mWidth) / mPageSize.x)) : 0;
        mPagesDown = mPageSize.y > 0.0f ? int(std::floor(float(mClient->mHeight) / mPageSize.y)) : 0;
    }
}

void ScrollWidget::EnableIndicators(Image* image)
{
    // A null image turns the indicators off and deletes the proxy; a new image while they are on
    // reuses the existing one.
    mIndicatorImage = image;
    mIndicatorsEnabled = image != nullptr;
    if (mIndicatorsEnabled && mIndicatorProxy == nullptr)
    {
        mIndicatorProxy = new ProxyWidget(this);
        mIndicatorProxy->mMouseVisible = false;
        // The largest int, so no sibling can have a higher z order.
        mIndicatorProxy->mZOrder = 0x7FFFFFFF;
        mIndicatorProxy->Resize(0, 0, mWidth, mHeight);
        // The base method is called directly because this class's own AddWidget would take the
        // proxy as the client or refuse it.
        Widget::AddWidget(mIndicatorProxy);
    }
    else if (!mIndicatorsEnabled && mIndicatorProxy != nullptr)
    {
        // RemoveWidget sets mIndicatorProxy to null, so the pointer is kept here for the delete.
        ProxyWidget* proxy = mIndicatorProxy;
        RemoveWidget(proxy);
        delete proxy;
    }
}

void ScrollWidget::MoveClient()
{
    // The client sits on whole pixels while mScrollOffset keeps the fraction, so slow motion still
    // adds up over several steps.
    if (mClient != nullptr)
        mClient->Move(int(mScrollOffset.x), int(mScrollOffset.y));
}

// An animated call only records the target, and Update moves there step by step. The velocity is
// kept in that case, so a flick flows into the animation. The offset is not limited here; Update
// brings one outside the limits back.
void ScrollWidget::SetScrollOffset(const CGPoint& offset, bool animated)
{
    if (animated)
    {
        mScrollTarget = offset;
        mAnimating = true;
        return;
    }
    mScrollOffset = offset;
    mVelocity = CGPoint();
    MoveClient();
}

// The content's start, which is the same position as mMaxOffset when there is a client.
void ScrollWidget::ScrollToMin(bool animated)
{
    SetScrollOffset(CGPointMake(float(mClientInsets.mLeft), float(mClientInsets.mTop)), animated);
}

void ScrollWidget::ScrollRectIntoView(const TRect<int>& rect, bool animated)
{
    // A finger on the view has priority over a requested scroll.
    if (mIsDown)
        return;
    CGPoint offset = mScrollOffset;
    // The rectangle is in client coordinates. With a view of 100, a client of 400 and a rectangle
    // at 250 that is 50 wide, offsets from -250 to -200 show all of it. Starting at 0 the view
    // moves to -200, the nearest of these, and an offset already in the range stays.
    const float lowX = std::max(std::min(0.0f, mMinOffset.x), float(-rect.mX));
    const float highX = std::min(mMaxOffset.x, float(mWidth - (rect.mX + rect.mWidth)));
    const float lowY = std::max(std::min(0.0f, mMinOffset.y), float(-rect.mY));
    const float highY = std::min(mMaxOffset.y, float(mHeight - (rect.mY + rect.mHeight)));
    // The high bound is applied last, so for a rectangle larger than the view the right or bottom
    // edge is the one shown.
    offset.x = std::min(std::max(offset.x, lowX), highX);
    offset.y = std::min(std::max(offset.y, lowY), highY);
    SetScrollOffset(offset, animated);
}

void ScrollWidget::SetPage(int pageX, int pageY, bool animated)
{
    if (!mPagingEnabled)
        return;
    // The inner max keeps the clamp's range valid when there are no pages; the page is then 0.
    mPageX = std::clamp(pageX, 0, std::max(0, mPagesAcross - 1));
    mPageY = std::clamp(pageY, 0, std::max(0, mPagesDown - 1));
    SetScrollOffset(CGPointMake(float(mClientInsets.mLeft) - float(mPageX) * mPageSize.x,
                                float(mClientInsets.mTop) - float(mPageY) * mPageSize.y),
                    animated);
}

void ScrollWidget::SnapToPage()
{
    // The page size stays zero until it has been cached with paging on, and it is a divisor below.
    if (mPageSize.x <= 0.0f || mPageSize.y <= 0.0f)
        return;
    const CGPoint centre = CGPointMake(float(mClientInsets.mLeft) + mPageSize.x / 2,
                                       float(mClientInsets.mTop) + mPageSize.y / 2);
    // Picks the page that lies under the middle of the view. With pages of 100, no insets and an
    // offset of -130, the distance is 180, so page 1 is chosen.
    const CGPoint distance = CGPointSubtract(centre, mScrollOffset);
    int pageX = std::clamp(int(std::floor(distance.x / mPageSize.x)), 0, std::max(0, mPagesAcross - 1));
    int pageY = std::clamp(int(std::floor(distance.y / mPageSize.y)), 0, std::max(0, mPagesDown - 1));
    const float pageOffsetX = float(mClientInsets.mLeft) - float(pageX) * mPageSize.x;
    const float pageOffsetY = float(mClientInsets.mTop) - float(pageY) * mPageSize.y;
    // A flick turns one page further only if the chosen page lies behind the motion. In the
    // example page 1 rests at -100: a velocity below -40 goes on to page 2, while one above 40
    // already leads to page 1 and changes nothing.
    if (mVelocity.x > kFlickSpeed && pageOffsetX < mScrollOffset.x)
        --pageX;
    else if (mVelocity.x < -kFlickSpeed && pageOffsetX > mScrollOffset.x)
        ++pageX;
    if (mVelocity.y > kFlickSpeed && pageOffsetY < mScrollOffset.y)
        --pageY;
    else if (mVelocity.y < -kFlickSpeed && pageOffsetY > mScrollOffset.y)
        ++pageY;
    // The flick may have moved the page one past either end; SetPage clamps it.
    SetPage(pageX, pageY, true);
}

// Added to a position in this view, it gives the position in the held widget: a view at 10 and a
// widget at 30 give -20, so 50 becomes 30. A touched widget must be set.
TPoint<int> ScrollWidget::HeldOffset()
{
    return GetAbsPos() - mTouchedWidget->GetAbsPos();
}

Widget* ScrollWidget::GetClientWidgetAt(_Touch* touch)
{
    const int lx = int(touch->location.x) - mClient->mX;
    const int ly = int(touch->location.y) - mClient->mY;
    Widget* found = nullptr;
    int fx = lx, fy = ly;
    if (mTouchedWidget == nullptr)
    {
        const int saved = mClient->mFlagsMod.mRemoveFlags;
        // Lifts the block set in AddWidget for this one search; the saved flags are put back right
        // after it.
        mClient->mFlagsMod.mRemoveFlags &= ~WIDGET_ALLOW_MOUSE;
        // Without a manager, 0x3D stands in: each of the widget flags except WIDGET_MARK_DIRTY.
        const int flags =
            (mWidgetManager != nullptr ? mWidgetManager->GetWidgetFlags() : 0x3D) | WIDGET_ALLOW_MOUSE;
        found = mClient->GetWidgetAtHelper(lx, ly, flags, &fx, &fy);
        mClient->mFlagsMod.mRemoveFlags = saved;
    }
    else
    {
        found = mTouchedWidget;
        const TPoint<int> offset = HeldOffset();
        fx = int(touch->location.x) + offset.mX;
        fy = int(touch->location.y) + offset.mY;
    }
    // The client itself takes the touch when nothing is hit or the widget is disabled, so the
    // result is not null while there is a client.
    if (found == nullptr || found->mDisabled)
    {
        found = mClient;
        fx = lx;
        fy = ly;
    }
    // The shift is taken before location is overwritten and is applied to the previous location
    // too, so the movement between the two stays the same.
    const float dx = float(fx) - touch->location.x;
    const float dy = float(fy) - touch->location.y;
    touch->previousLocation.x += dx;
    touch->previousLocation.y += dy;
    touch->location.x = float(fx);
    touch->location.y = float(fy);
    return found;
}

void ScrollWidget::TouchBegan(_Touch* touch)
{
    if (mClient == nullptr)
        return;
    // A finger stops a running animation. The page control is told the target page here, because
    // Update will no longer report its arrival.
    if (mAnimating)
    {
        if (mListener != nullptr)
            mListener->ScrollTargetInterrupted(this);
        if (mPagingEnabled && mPageControl != nullptr)
            mPageControl->SetCurrentPage(mPageX);
    }
    // Must be saved before GetClientWidgetAt, which rewrites the touch into the target's
    // coordinates.
    mTouchStart = CGPointMake(touch->location.x, touch->location.y);
    mStartOffset = CGPointMake(float(mClient->mX), float(mClient->mY));
    mScrollOffset = mStartOffset;
    mLastTouchTime = touch->timestamp;
    mDragging = false;
    mAnimating = false;
    Widget* target = GetClientWidgetAt(touch);
    // Set only after the search, because GetClientWidgetAt runs its hit test only while no widget
    // is held.
    mTouchedWidget = target;
    target->mIsDown = true;
    target->mIsOver = true;
    target->TouchBegan(touch);
}

void ScrollWidget::ReleaseTouchedWidget(bool cancel)
{
    Widget* held = mTouchedWidget;
    // Cleared before the callback, so code run by TouchesCanceled finds no held widget.
    mTouchedWidget = nullptr;
    if (held == nullptr)
        return;
    held->mIsDown = false;
    if (cancel)
        held->TouchesCanceled();
}

void ScrollWidget::TouchMoved(_Touch* touch)
{
    if (mClient != nullptr && !mDragging)
    {
        const float dx = touch->location.x - mTouchStart.x;
        const float dy = touch->location.y - mTouchStart.y;
        // Only movement along an axis that can scroll starts a drag; other movement still goes to
        // the held widget.
        if (((mScrollAxes & SCROLL_HORIZONTAL) && std::fabs(dx) > kDragThreshold) ||
            ((mScrollAxes & SCROLL_VERTICAL) && std::fabs(dy) > kDragThreshold))
        {
            mDragging = true;
            ReleaseTouchedWidget(true);
        }
    }
    // Tested again rather than as an else, so the move that starts the drag also scrolls.
    if (mDragging)
    {
        TouchMotion(touch);
        return;
    }
    Widget* held = mTouchedWidget;
    if (held == nullptr)
        return;
    const TPoint<int> offset = HeldOffset();
    const int fx = int(touch->location.x) + offset.mX;
    const int fy = int(touch->location.y) + offset.mY;
    // fx and fy are in the held widget's own coordinates; adding its position brings them into its
    // parent's, where its rectangle lies.
    const bool inside = held->GetInsetRect().Contains(fx + held->mX, fy + held->mY);
    // Each crossing of the edge is reported once. Both callbacks run while mIsOver is true, as it
    // is set before entering and cleared after leaving.
    if (inside && !held->mIsOver)
    {
        held->mIsOver = true;
        held->MouseEnter();
    }
    else if (!inside && held->mIsOver)
    {
        held->MouseLeave();
        held->mIsOver = false;
    }
    touch->location.x += float(offset.mX);
    touch->location.y += float(offset.mY);
    touch->previousLocation.x += float(offset.mX);
    touch->previousLocation.y += float(offset.mY);
    held->TouchMoved(touch);
}

void ScrollWidget::TouchMotion(_Touch* touch)
{
    const CGPoint d = CGPointMake(touch->location.x - mTouchStart.x, touch->location.y - mTouchStart.y);
    CGPoint offset = mScrollOffset;
    const double dt = touch->timestamp - mLastTouchTime;
    for (int axis = 0; axis < 2; ++axis)
    {
        if (!(mScrollAxes & (axis == 0 ? SCROLL_HORIZONTAL : SCROLL_VERTICAL)))
            continue;
        const float low = Axis(mMinOffset, axis);
        const float high = Axis(mMaxOffset, axis);
        // Measured from the start of the touch and not from the last move, so rounding does not
        // build up.
        float p = Axis(mStartOffset, axis) + (axis == 0 ? d.x : d.y);
        if (p < low)
        {
            // Past a limit the client follows at half the distance: with a low limit of -300, -340
            // becomes -320. Without bounce it stops at the limit. The velocity is dropped, so a
            // release there leaves only the spring.
            p = mBounce ? p + (low - p) * 0.5f : low;
            Axis(mVelocity, axis) = 0.0f;
        }
        else if (p > high)
        {
            p = mBounce ? p + (high - p) * 0.5f : high;
            Axis(mVelocity, axis) = 0.0f;
        }
        else if (dt > 0.0)
        {
            // mScrollOffset still holds the previous position here. The new speed is blended in by
            // its share of 0.1 seconds: after 0.02 seconds, a speed of 500 over an old one of 100
            // gives 180. After 0.1 seconds or more the new speed replaces the old.
            const double v = (p - Axis(mScrollOffset, axis)) / dt;
            const double w = std::min(1.0, dt / double(0.1f));
            Axis(mVelocity, axis) = float(w * v + (1.0 - w) * Axis(mVelocity, axis));
        }
        Axis(offset, axis) = p;
    }
    mScrollOffset = offset;
    mLastTouchTime = touch->timestamp;
    MoveClient();
}

void ScrollWidget::TouchEnded(_Touch* touch)
{
    if (!mDragging)
    {
        Widget* held = mTouchedWidget;
        if (held == nullptr)
            return;
        // Must come before mTouchedWidget is cleared, because HeldOffset reads it.
        const TPoint<int> offset = HeldOffset();
        touch->location.x += float(offset.mX);
        touch->location.y += float(offset.mY);
        touch->previousLocation.x += float(offset.mX);
        touch->previousLocation.y += float(offset.mY);
        mTouchedWidget = nullptr;
        held->TouchEnded(touch);
        held->mIsDown = false;
        return;
    }
    // Applies the last movement first, since SnapToPage reads the resulting offset and velocity.
    TouchMotion(touch);
    mDragging = false;
    if (mPagingEnabled)
        SnapToPage();
}

void ScrollWidget::TouchesCanceled()
{
    // During a drag the held widget has already been cancelled, when the drag began.
    if (!mDragging)
        ReleaseTouchedWidget(true);
    mDragging = false;
}

void ScrollWidget::Update()
{
    Widget::Update();
    if (!mVisible || mDisabled)
        return;
    if (mIsDown)
    {
        // Holding a finger down keeps the flash time full, so the bars begin to fade only some
        // time after release. Nothing coasts or springs meanwhile.
        mIndicatorTicks = kIndicatorFlashTicks;
    }
    else if (mClient != nullptr)
    {
        // A client smaller than the view has a positive minimum; capping it at 0 lets the client
        // rest at its start instead of being pulled to the far edge.
        CGPoint low = CGPointMake(std::min(0.0f, mMinOffset.x), std::min(0.0f, mMinOffset.y));
        CGPoint high = mMaxOffset;
        if (mAnimating)
        {
            if (CGVectorNorm(CGPointSubtract(mScrollTarget, mScrollOffset)) < 0.01f)
            {
                mScrollOffset = mScrollTarget;
                // Cleared before the listener is told, so a new animated scroll started from there
                // stays in force.
                mAnimating = false;
                if (mListener != nullptr)
                    mListener->ScrollTargetReached(this);
                if (mPagingEnabled && mPageControl != nullptr)
                    mPageControl->SetCurrentPage(mPageX);
            }
            else
            {
                // Both limits become the target, so the spring below does the easing: a distance
                // of 100 shrinks to 90, then 81.
                low = high = mScrollTarget;
            }
        }
        if (CGVectorNorm(mVelocity) < kStopSpeed)
        {
            mVelocity = CGPoint();
        }
        else
        {
            for (int axis = 0; axis < 2; ++axis)
            {
                float& offset = Axis(mScrollOffset, axis);
                // Chosen by the position before the step. A velocity of 400 moves 4 pixels, then
                // falls to 390 inside the limits or 340 outside. During an animation low equals
                // high, so the stronger decay applies and a leftover flick dies out quickly.
                const float decay =
                    offset < Axis(low, axis) || offset >= Axis(high, axis) ? kDecayOutside : kDecayInside;
                offset += Axis(mVelocity, axis) * kStep;
                Axis(mVelocity, axis) *= decay;
            }
        }
        for (int axis = 0; axis < 2; ++axis)
        {
            float& offset = Axis(mScrollOffset, axis);
            const float lowLimit = Axis(low, axis);
            const float highLimit = Axis(high, axis);
            if (offset >= lowLimit && offset <= highLimit)
                continue;
            const float limit = offset < lowLimit ? lowLimit : highLimit;
            // An animation is eased even without bounce; otherwise it would jump to its target in
            // one step.
            if (!mBounce && !mAnimating)
            {
                offset = limit;
                Axis(mVelocity, axis) = 0.0f;
            }
            else
            {
                offset += (limit - offset) * kSpring;
            }
        }
        MoveClient();
        if (mIndicatorTicks > 0)
            --mIndicatorTicks;
    }
    // Fading in takes about 20 steps and fading out about 50.
    if (mIndicatorTicks > 0 && mIndicatorAlpha < 1.0f)
        mIndicatorAlpha = std::min(1.0f, mIndicatorAlpha + 0.05f);
    else if (mIndicatorTicks == 0 && mIndicatorAlpha > 0.0f)
        mIndicatorAlpha = std::max(0.0f, mIndicatorAlpha - 0.02f);
}

// Draws only what lies behind the client; an image takes precedence over the fill. The bars come
// from DrawProxyWidget.
void ScrollWidget::Draw(Graphics* g)
{
    // A view resting where it starts shows its first look: a line its edge cuts there is cut for
    // as long as nobody scrolls, so only a view moved or moving cuts its lines on purpose.
    const bool atStart = mScrollOffset.x == float(mClientInsets.mLeft) &&
                         mScrollOffset.y == float(mClientInsets.mTop) && mVelocity.x == 0.0f &&
                         mVelocity.y == 0.0f && !mDragging && !mAnimating && !mIsDown;
    if (TextDrawObserver* observer = GetTextDrawObserver(); observer != nullptr && !atStart)
        observer->ScrollingViewDrawn(g->mClipRect, (mScrollMode & SCROLL_HORIZONTAL) != 0,
                                     (mScrollMode & SCROLL_VERTICAL) != 0);
    if (mBackgroundImage != nullptr)
    {
        g->DrawImage(mBackgroundImage, 0, 0);
    }
    else if (mFillBackground)
    {
        g->SetColor(GetColor(0));
        g->FillRect(0, 0, mWidth, mHeight);
    }
}

TRect<int> ScrollWidget::GetVerticalIndicatorRect() const
{
    // An empty rectangle means no bar, which DrawProxyWidget detects by its height.
    if (mIndicatorImage == nullptr || mClient == nullptr || (mScrollAxes & SCROLL_VERTICAL) == 0 ||
        mClient->mHeight <= 0)
        return {};
    const int iw = mIndicatorImage->GetWidth();
    const int ih = mIndicatorImage->GetHeight();
    const Insets& in = mIndicatorInsets;
    int track = mHeight - in.mTop - in.mBottom;
    // Leaves the corner free when both directions are enabled, even if the content only scrolls
    // vertically at present.
    if (mScrollMode & SCROLL_HORIZONTAL)
        track -= ih;
    const auto [start, end] = IndicatorSpan(track, mHeight, mClient->mHeight, mScrollOffset.y,
                                            std::min(0.0f, mMinOffset.y), mMaxOffset.y, ih);
    return TRect<int>(mWidth - in.mRight - iw, in.mTop + start, iw, end - start);
}

// The proxy covers the whole view from 0, 0, so this view's coordinates can be used unchanged.
void ScrollWidget::DrawProxyWidget(Graphics* g, ProxyWidget*)
{
    // The alpha is cut to a whole number, so 0.5 gives 127; at 0 the bars are skipped.
    const Color colour(255, 255, 255, int(mIndicatorAlpha * 255));
    if (colour.mAlpha != 0 && mIndicatorImage != nullptr && mClient != nullptr)
    {
        g->SetColor(colour);
        g->SetColorizeImages(true);
        const int iw = mIndicatorImage->GetWidth();
        const int ih = mIndicatorImage->GetHeight();
        const Insets& in = mIndicatorInsets;
        if ((mScrollAxes & SCROLL_HORIZONTAL) && mClient->mWidth > 0)
        {
            int track = mWidth - in.mLeft - in.mRight;
            if (mScrollMode & SCROLL_VERTICAL)
                track -= iw;
            const auto [start, end] = IndicatorSpan(track, mWidth, mClient->mWidth, mScrollOffset.x,
                                                    std::min(0.0f, mMinOffset.x), mMaxOffset.x, iw);
            DrawHorizontalStretchableImage(
                g, mIndicatorImage, TRect<int>(in.mLeft + start, mHeight - in.mBottom - ih, end - start, ih));
        }
        const TRect<int> bar = GetVerticalIndicatorRect();
        if (bar.mHeight > 0)
            DrawVerticalStretchableImage(g, mIndicatorImage, bar);
    }
    // Overlays do not depend on the bars' alpha, so they stay when the bars have faded. Colorizing
    // is turned off so that the fade does not affect them.
    if (mDrawOverlays)
    {
        g->SetColorizeImages(false);
        for (const Overlay& overlay : mOverlays)
            if (overlay.mImage != nullptr)
                g->DrawImage(overlay.mImage, overlay.mX, overlay.mY);
    }
}

} // namespace Vask
