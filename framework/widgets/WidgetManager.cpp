/*
 * Routes touches, update steps and draw passes from the application into the widget tree. A touch
 * is hit-tested once at its start; the widget found becomes the capture and receives the moves and
 * the end in its own coordinates, while mOverWidget follows the hover. Update and draw passes
 * start from flags computed by InitModalFlags, which separate what lies behind the base modal
 * widget from the rest. Modal widgets stack: adding one saves the modal, focus and flags before
 * it, and removing it brings them back. Overlays queued during a frame are drawn by priority, the
 * last of them after the top-level widgets.
 */
#include "framework/widgets/WidgetManager.h"

#include "framework/widgets/WidgetMover.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/TextDrawObserver.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetHost.h"

namespace Vask
{

// The default below-modal change touches only mouse and focus, so widgets behind a modal widget go
// on updating and drawing.
WidgetManager::WidgetManager(WidgetHost* app)
    : mApp(app), mCurrentGraphics(nullptr), mMinDeferredPriority(NO_PRIORITY), mHasFocus(true),
      mFocusWidget(nullptr), mCaptureWidget(nullptr), mOverWidget(nullptr), mBaseModalWidget(nullptr),
      mDefaultBelowModalFlagsMod(0, WIDGET_ALLOW_MOUSE | WIDGET_ALLOW_FOCUS), mMouseIn(false),
      mLastMouseX(NO_TOUCH_MOUSE_POS), mLastMouseY(NO_TOUCH_MOUSE_POS), mDownButtons(0), mHeldButtons(0),
      mLastInputUpdate(0),
      mWidgetFlags(WIDGET_UPDATE | WIDGET_DRAW | WIDGET_CLIP | WIDGET_ALLOW_MOUSE | WIDGET_ALLOW_FOCUS)
{
    // The root belongs to its own tree; SetFocus compares a widget's mWidgetManager with this
    // pointer before accepting it.
    mWidgetManager = this;
    mKeyDown.fill(false);
}

WidgetManager::~WidgetManager() = default;

// Stores the size without moving or resizing a child. WidgetMover measures the right and bottom
// edges from these values, so they must be current before a slide is set up.
void WidgetManager::Resize(int width, int height)
{
    mWidth = width;
    mHeight = height;
}

// Hit tests, updates and drawing all start from this value, so losing the application's focus
// affects all three through mLostFocusFlagsMod.
int WidgetManager::GetWidgetFlags()
{
    return mHasFocus ? mWidgetFlags : GetModFlags(mWidgetFlags, mLostFocusFlagsMod);
}

// With no modal widget the walk counts as "over" from the first child; otherwise it starts "under"
// and switches on reaching the modal widget. The under flags derive from the over flags, so a lost
// focus limits both.
void WidgetManager::InitModalFlags(ModalFlags* flags)
{
    flags->mIsOver = mBaseModalWidget == nullptr;
    flags->mOverFlags = GetWidgetFlags();
    flags->mUnderFlags = GetModFlags(flags->mOverFlags, mBelowModalFlagsMod);
}

bool WidgetManager::UpdateFrame()
{
    ModalFlags flags;
    InitModalFlags(&flags);
    // Counted before the walk, so that widgets updated in this step already see its number.
    ++mUpdateCount;
    mLastManagerUpdate = mUpdateCount;
    UpdateAll(&flags);
    return true;
}

// mCurrentGraphics is set only while a draw pass runs; outside one, FlushDeferredOverlayWidgets
// returns at once.
bool WidgetManager::DrawScreen()
{
    ModalFlags flags;
    InitModalFlags(&flags);
    mMinDeferredPriority = NO_PRIORITY;
    mDeferredOverlays.clear();
    Graphics screen;
    mCurrentGraphics = &screen;
    Graphics working(screen);
    const bool accelerated = mApp == nullptr || mApp->Is3DAccelerated();
    int layer = 0;
    for (Widget* widget : mWidgets)
    {
        // Hidden widgets are counted too, which keeps the number equal to LayerOf: with the second
        // of three widgets hidden, the third still draws as layer 3.
        ++layer;
        // Tested before visibility, so a hidden modal widget still switches the widgets in front
        // of it to the over flags.
        if (widget == mBaseModalWidget)
            flags.mIsOver = true;
        if (!widget->mVisible)
            continue;
        EnterLayer(layer);
        // Reported before the widget draws, so the observer knows of the slide when the text
        // arrives.
        if (mMover != nullptr)
            mMover->ReportSlide(widget);
        // A fresh copy for each widget keeps one widget's translation and drawing state from
        // reaching the next.
        Graphics copy(working);
        copy.SetFastStretch(!accelerated);
        copy.SetLinearBlend(accelerated);
        copy.Translate(widget->mX, widget->mY);
        widget->DrawAll(&flags, &copy);
    }
    // NO_PRIORITY as the limit empties the whole queue.
    FlushDeferredOverlayWidgets(NO_PRIORITY);
    EnterLayer(0);
    mCurrentGraphics = nullptr;
    return true;
}

// Must not run inside DrawScreen: it leaves mCurrentGraphics null, and the final overlay flush
// would then draw nothing.
void WidgetManager::DrawWidgetsTo(Graphics* g)
{
    mCurrentGraphics = g;
    mDrawingWidgetsTo = true;
    ModalFlags flags;
    InitModalFlags(&flags);
    for (Widget* widget : mWidgets)
    {
        if (!widget->mVisible)
            continue;
        Graphics copy(*g);
        copy.SetFastStretch(true);
        copy.Translate(widget->mX, widget->mY);
        widget->DrawAll(&flags, &copy);
    }
    mDrawingWidgetsTo = false;
    mCurrentGraphics = nullptr;
}

void WidgetManager::DeferOverlay(Widget* widget, int priority)
{
    // A capture into another context draws no overlays.
    if (mDrawingWidgetsTo)
        return;
    mDeferredOverlays.emplace_back(widget, priority);
    if (priority < mMinDeferredPriority)
        mMinDeferredPriority = priority;
}

// Each round draws the lowest queued level and finds the next one. With priorities 2, 0, 2 the
// first round draws the 0 and notes 2; the second draws both 2s in queue order and clears the
// list. A limit of 2 would stop after the first round, leaving the 2s queued.
void WidgetManager::FlushDeferredOverlayWidgets(int maxPriority)
{
    if (mCurrentGraphics == nullptr)
        return;
    for (;;)
    {
        int nextPriority = NO_PRIORITY;
        // An overlay may queue another while it draws: index, never hold an iterator.
        for (size_t i = 0; i < mDeferredOverlays.size(); ++i)
        {
            // Copied out of the vector, because an overlay queued during the draw may reallocate
            // it.
            Widget* widget = mDeferredOverlays[i].first;
            const int priority = mDeferredOverlays[i].second;
            if (widget == nullptr)
                continue;
            if (priority == mMinDeferredPriority)
            {
                Graphics copy(*mCurrentGraphics);
                copy.Translate(widget->mX, widget->mY);
                // Drawing always goes through the accelerated path.
                copy.SetFastStretch(false);
                copy.SetLinearBlend(true);
                // Emptied before drawing so the entry cannot be drawn twice; erasing it would
                // shift the indices this loop relies on.
                mDeferredOverlays[i].first = nullptr;
                // A flush can come in the middle of another widget's drawing, so the layer is
                // switched to the overlay's owner and then put back.
                const int drawing = mDrawingLayer;
                EnterLayer(LayerOf(widget));
                widget->DrawOverlay(&copy, priority);
                EnterLayer(drawing);
            }
            else if (priority < nextPriority)
            {
                nextPriority = priority;
            }
        }
        mMinDeferredPriority = nextPriority;
        if (nextPriority == NO_PRIORITY)
        {
            mDeferredOverlays.clear();
            return;
        }
        if (nextPriority >= maxPriority)
            return;
    }
}

// Climbs to the ancestor directly under the manager, then counts from the back. For a widget
// outside this tree the climb ends at null, which matches no child and gives 0.
int WidgetManager::LayerOf(const Widget* widget) const
{
    while (widget != nullptr && widget->mParent != this)
        widget = dynamic_cast<const Widget*>(widget->mParent);
    int layer = 1;
    for (const Widget* top : mWidgets)
    {
        if (top == widget)
            return layer;
        ++layer;
    }
    return 0;
}

void WidgetManager::EnterLayer(int layer)
{
    mDrawingLayer = layer;
    if (TextDrawObserver* observer = GetTextDrawObserver())
        observer->LayerDrawn(layer);
}

// Changes the touch in place, so screen coordinates must be read first and the call made once per
// event. For a widget at (100, 40), a touch at (130, 50) becomes (30, 10).
void WidgetManager::ToLocal(Widget* widget, _Touch* touch)
{
    const TPoint<int> pos = widget->GetAbsPos();
    touch->location.x -= float(pos.mX);
    touch->location.y -= float(pos.mY);
    touch->previousLocation.x -= float(pos.mX);
    touch->previousLocation.y -= float(pos.mY);
}

void WidgetManager::TouchBegan(_Touch* touch)
{
    mLastInputUpdate = mUpdateCount;
    mHeldButtons |= 1;
    const int x = int(touch->location.x);
    const int y = int(touch->location.y);
    // Hover is brought up to date first, so the widget gets MouseEnter before TouchBegan.
    MousePosition(x, y);
    // A touch that begins while another is captured goes to the same widget, wherever it lands.
    Widget* target = mCaptureWidget != nullptr ? mCaptureWidget : GetWidgetAt(x, y, nullptr, nullptr);
    if (target != nullptr)
        ToLocal(target, touch);
    mDownButtons |= 1;
    mCaptureWidget = target;
    if (target == nullptr)
        return;
    if (target->WantsFocus())
        SetFocus(target);
    target->mIsDown = true;
    target->TouchBegan(touch);
}

void WidgetManager::TouchMoved(_Touch* touch)
{
    mLastInputUpdate = mUpdateCount;
    mMouseIn = true;
    mLastMouseX = int(touch->location.x);
    mLastMouseY = int(touch->location.y);
    Widget* captured = mCaptureWidget;
    if (captured == nullptr)
        return;
    // While a touch is captured, only the captured widget can gain hover here. Dragging off it
    // sends MouseLeave and dragging back sends MouseEnter; other widgets under the finger are not
    // entered.
    Widget* under = GetWidgetAt(mLastMouseX, mLastMouseY, nullptr, nullptr);
    ToLocal(captured, touch);
    captured->TouchMoved(touch);
    // The move may have released the capture or removed the widget.
    if (mCaptureWidget != captured)
        return;
    if (under == captured && mOverWidget == nullptr)
    {
        mOverWidget = captured;
        MouseEnter(captured);
    }
    else if (under != captured && mOverWidget != nullptr)
    {
        Widget* over = mOverWidget;
        mOverWidget = nullptr;
        MouseLeave(over);
    }
}

void WidgetManager::TouchEnded(_Touch* touch)
{
    mLastInputUpdate = mUpdateCount;
    mHeldButtons &= ~1;
    Widget* captured = mCaptureWidget;
    if (captured != nullptr && (mDownButtons & 1))
    {
        mDownButtons &= ~1;
        // Released before the widget is told, so a modal widget opened from its TouchEnded does
        // not send it a further mouse-up through SetBaseModal.
        if (mDownButtons == 0)
            mCaptureWidget = nullptr;
        ToLocal(captured, touch);
        captured->mIsDown = false;
        captured->TouchEnded(touch);
    }
    else
    {
        mDownButtons &= ~1;
    }
    // Comes after TouchEnded, so the widget can still read mIsOver there to tell whether the
    // finger was lifted over it.
    MousePosition(NO_TOUCH_MOUSE_POS, NO_TOUCH_MOUSE_POS);
}

void WidgetManager::TouchesCanceled()
{
    // The touch is over: nothing of it may steer the next one.
    mLastInputUpdate = mUpdateCount;
    mHeldButtons &= ~1;
    mDownButtons &= ~1;
    Widget* captured = mCaptureWidget;
    if (mDownButtons == 0)
        mCaptureWidget = nullptr;
    if (captured != nullptr)
    {
        captured->mIsDown = false;
        captured->TouchesCanceled();
    }
    MousePosition(NO_TOUCH_MOUSE_POS, NO_TOUCH_MOUSE_POS);
}

Widget* WidgetManager::GetAnyWidgetAt(int x, int y, int* localX, int* localY)
{
    return GetWidgetAtHelper(x, y, GetWidgetFlags(), localX, localY);
}

// A disabled widget still covers what is behind it: the answer is null, not the next widget back.
Widget* WidgetManager::GetWidgetAt(int x, int y, int* localX, int* localY)
{
    Widget* widget = GetAnyWidgetAt(x, y, localX, localY);
    return widget != nullptr && widget->mDisabled ? nullptr : widget;
}

// At most one widget is hovered, so the old one is left before the new one is entered. A repeated
// position over the same widget sends no MouseMove.
void WidgetManager::MousePosition(int x, int y)
{
    const int lastX = mLastMouseX;
    const int lastY = mLastMouseY;
    mLastMouseX = x;
    mLastMouseY = y;
    int localX = 0, localY = 0;
    Widget* under = GetWidgetAt(x, y, &localX, &localY);
    if (under != nullptr && under == mOverWidget)
    {
        if (x != lastX || y != lastY)
            under->MouseMove(localX, localY);
        return;
    }
    if (mOverWidget != nullptr)
    {
        Widget* over = mOverWidget;
        // Cleared before the callback, so a DisableWidget call from inside it does not send a
        // second MouseLeave.
        mOverWidget = nullptr;
        MouseLeave(over);
    }
    if (under != nullptr)
    {
        mOverWidget = under;
        MouseEnter(under);
        under->MouseMove(localX, localY);
    }
}

// Without a capture the last position is simply replayed. With one, hover can only be withdrawn
// here; the next TouchMoved gives it back.
void WidgetManager::RehupMouse()
{
    if (mCaptureWidget == nullptr)
    {
        if (mMouseIn)
            MousePosition(mLastMouseX, mLastMouseY);
        return;
    }
    if (mOverWidget != nullptr && GetWidgetAt(mLastMouseX, mLastMouseY, nullptr, nullptr) != mCaptureWidget)
    {
        Widget* over = mOverWidget;
        mOverWidget = nullptr;
        MouseLeave(over);
    }
}

void WidgetManager::MouseEnter(Widget* widget)
{
    widget->mIsOver = true;
    widget->MouseEnter();
    if (widget->mWantsFinger)
        widget->ShowFinger(true);
}

void WidgetManager::MouseLeave(Widget* widget)
{
    widget->mIsOver = false;
    widget->MouseLeave();
    if (widget->mWantsFinger)
        widget->ShowFinger(false);
}

// Sends one MouseUp per set bit, lowest first: buttons 5 gives calls with 1 and then 3.
void WidgetManager::DoMouseUps(Widget* widget, unsigned long buttons)
{
    static const int kClickCounts[3] = {1, -1, 3};
    for (int button = 0; button < 3; ++button)
    {
        if (!(buttons & (1ul << button)))
            continue;
        widget->mIsDown = false;
        widget->MouseUp(mLastMouseX - widget->mX, mLastMouseY - widget->mY, kClickCounts[button]);
    }
}

// Each pointer is cleared before its callback runs, so the callback sees the widget already
// forgotten. The modal stack keeps its record, which lets RemoveBaseModal for this widget still
// restore the earlier state.
void WidgetManager::DisableWidget(Widget* widget)
{
    if (widget == nullptr)
        return;
    if (mOverWidget == widget)
    {
        mOverWidget = nullptr;
        MouseLeave(widget);
    }
    if (mCaptureWidget == widget)
    {
        mCaptureWidget = nullptr;
        const int buttons = mDownButtons;
        mDownButtons = 0;
        DoMouseUps(widget, (unsigned long)buttons);
    }
    if (mFocusWidget == widget)
    {
        mFocusWidget = nullptr;
        widget->LostFocus();
    }
    if (mBaseModalWidget == widget)
        mBaseModalWidget = nullptr;
}

// No widget has the focus while LostFocus runs. Null or a widget of another manager just clears
// the focus. While the application lacks focus, the widget is recorded but gets no GotFocus.
void WidgetManager::SetFocus(Widget* widget)
{
    if (widget == mFocusWidget)
        return;
    Widget* old = mFocusWidget;
    mFocusWidget = nullptr;
    if (old != nullptr)
        old->LostFocus();
    if (widget == nullptr || widget->mWidgetManager != this)
        return;
    mFocusWidget = widget;
    if (mHasFocus)
        widget->GotFocus();
}

void WidgetManager::AddBaseModal(Widget* widget)
{
    AddBaseModal(widget, mDefaultBelowModalFlagsMod);
}

void WidgetManager::AddBaseModal(Widget* widget, const FlagsMod& belowFlagsMod)
{
    // Saved before SetBaseModal, which may take the focus away; saving later would record null.
    PreModalInfo info;
    info.mBaseModalWidget = widget;
    info.mPrevBaseModalWidget = mBaseModalWidget;
    info.mPrevFocusWidget = mFocusWidget;
    info.mPrevBelowModalFlagsMod = mBelowModalFlagsMod;
    mPreModalStack.push_back(info);
    SetBaseModal(widget, belowFlagsMod);
}

// Takes hover, capture and focus from widgets below the modal one, as far as the flags forbid
// them. The modal widget's own children come after it in the IsBelow walk and keep theirs.
void WidgetManager::SetBaseModal(Widget* widget, const FlagsMod& belowFlagsMod)
{
    mBaseModalWidget = widget;
    mBelowModalFlagsMod = belowFlagsMod;
    if (belowFlagsMod.mRemoveFlags & WIDGET_ALLOW_MOUSE)
    {
        if (mOverWidget != nullptr && IsBelow(mOverWidget, widget))
        {
            Widget* over = mOverWidget;
            mOverWidget = nullptr;
            MouseLeave(over);
        }
        if (mCaptureWidget != nullptr && IsBelow(mCaptureWidget, widget))
        {
            Widget* captured = mCaptureWidget;
            mCaptureWidget = nullptr;
            const int buttons = mDownButtons;
            mDownButtons = 0;
            DoMouseUps(captured, (unsigned long)buttons);
        }
    }
    if ((belowFlagsMod.mRemoveFlags & WIDGET_ALLOW_FOCUS) && mFocusWidget != nullptr &&
        IsBelow(mFocusWidget, widget))
    {
        Widget* focus = mFocusWidget;
        mFocusWidget = nullptr;
        focus->LostFocus();
    }
}

void WidgetManager::RemoveBaseModal(Widget* widget)
{
    if (mPreModalStack.empty() || mPreModalStack.back().mBaseModalWidget != widget)
        return;
    for (;;)
    {
        const PreModalInfo info = mPreModalStack.back();
        SetBaseModal(info.mPrevBaseModalWidget, info.mPrevBelowModalFlagsMod);
        // A focus gained in the meantime is kept; the saved one returns only when nothing holds
        // it.
        if (mFocusWidget == nullptr && info.mPrevFocusWidget != nullptr)
            SetFocus(info.mPrevFocusWidget);
        mPreModalStack.pop_back();
        // A null previous modal with records left means an earlier modal was dropped by
        // DisableWidget. Say A was added and disabled, then B added: removing B unwinds A's record
        // too, bringing back the flags from before A.
        if (info.mPrevBaseModalWidget != nullptr || mPreModalStack.empty())
            break;
    }
}

} // namespace Vask
