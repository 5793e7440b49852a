#pragma once

#include "framework/core/TouchTypes.h"
#include "framework/widgets/FlagsMod.h"
#include "framework/widgets/ModalFlags.h"
#include "framework/widgets/PreModalInfo.h"
#include "framework/widgets/WidgetContainer.h"

#include <array>
#include <list>
#include <utility>
#include <vector>

namespace Vask
{

class Graphics;
class Widget;
class WidgetHost;
class WidgetMover;

// The root of the widget tree: takes the application's touches, update steps and frames, keeps
// the touch capture, hover and focus, the stack of base modal widgets that block input behind
// them, and the deferred overlays drawn after all widgets. Owns no widget.
class WidgetManager : public WidgetContainer
{
  public:
    static constexpr int NO_PRIORITY = 0x7FFFFFFF;
    // The finger position meaning that no finger is down.
    static constexpr int NO_TOUCH_MOUSE_POS = -1;
    static constexpr int kKeyCount = 255;

    explicit WidgetManager(WidgetHost* app);
    ~WidgetManager() override;

    void FreeResources() {}
    void Resize(int width, int height);
    // One update step of the tree.
    bool UpdateFrame();
    // Draws the frame on the screen, overlays last.
    bool DrawScreen();
    // Draws the top-level widgets into g, without overlays and without the modal switch.
    void DrawWidgetsTo(Graphics* g);

    // The touch's two points arrive in game pixels and leave in the receiving widget's coordinates.
    void TouchBegan(_Touch* touch);
    void TouchMoved(_Touch* touch);
    void TouchEnded(_Touch* touch);
    // Ends the touch: the captured widget is told, loses its capture and its down state.
    void TouchesCanceled();

    void AddBaseModal(Widget* widget);
    void AddBaseModal(Widget* widget, const FlagsMod& belowFlagsMod);
    // Only the newest modal widget can be removed; anything else is ignored.
    void RemoveBaseModal(Widget* widget);
    Widget* GetBaseModal() const { return mBaseModalWidget; }
    size_t GetModalDepth() const { return mPreModalStack.size(); }

    void SetFocus(Widget* widget) override;
    // Forgets the widget as hovered, captured (with a mouse-up), focus and base modal widget.
    void DisableWidget(Widget* widget) override;
    int GetWidgetFlags();
    void InitModalFlags(ModalFlags* flags);

    // Hit tests in screen coordinates; GetWidgetAt answers null for a disabled widget.
    Widget* GetAnyWidgetAt(int x, int y, int* localX, int* localY);
    Widget* GetWidgetAt(int x, int y, int* localX, int* localY);

    void MousePosition(int x, int y);
    // Re-checks which widget is under the finger after the tree changed.
    void RehupMouse();
    void MouseEnter(Widget* widget);
    void MouseLeave(Widget* widget);
    void DoMouseUps(Widget* widget, unsigned long buttons);
    bool IsLeftButtonDown() const { return (mHeldButtons & 1) != 0; }
    bool IsRightButtonDown() const { return (mHeldButtons & 2) != 0; }

    void DeferOverlay(Widget* widget, int priority);
    // Draws the queued overlays level by level while their priority is below maxPriority.
    void FlushDeferredOverlayWidgets(int maxPriority);

    WidgetHost* mApp;
    Graphics* mCurrentGraphics;                             // the base context of a draw pass
    std::vector<std::pair<Widget*, int>> mDeferredOverlays; // drawn entries hold null
    int mMinDeferredPriority;                               // lowest still queued
    bool mHasFocus;                                         // the application has the focus
    Widget* mFocusWidget;
    Widget* mCaptureWidget; // receives the rest of the touch
    Widget* mOverWidget;    // the finger is over it
    Widget* mBaseModalWidget;
    FlagsMod mLostFocusFlagsMod;            // while mHasFocus is false
    FlagsMod mBelowModalFlagsMod;           // behind the base modal widget
    FlagsMod mDefaultBelowModalFlagsMod;    // of AddBaseModal(widget)
    std::list<PreModalInfo> mPreModalStack; // newest last
    bool mMouseIn;
    int mLastMouseX, mLastMouseY; // screen; -1, -1 with no finger
    int mDownButtons;             // pressed on the captured widget
    int mHeldButtons;             // physically held
    int mLastInputUpdate;
    std::array<bool, kKeyCount> mKeyDown;
    int mWidgetFlags;

    // The mover sliding this manager's screens (set by the mover): a screen it is sliding is told
    // to the text draw observer as it draws.
    WidgetMover* mMover = nullptr;

  private:
    void SetBaseModal(Widget* widget, const FlagsMod& belowFlagsMod);
    // Converts both points of the touch into the widget's coordinates.
    static void ToLocal(Widget* widget, _Touch* touch);
    // The place from the back, from 1, of the top-level widget holding widget; 0 when none does.
    int LayerOf(const Widget* widget) const;
    // Tells the text draw observer, if any, that the layer draws from now on.
    void EnterLayer(int layer);

    int mDrawingLayer = 0; // the layer drawing, told to the text draw observer

    bool mDrawingWidgetsTo = false; // overlays are not queued while DrawWidgetsTo runs
};

} // namespace Vask
