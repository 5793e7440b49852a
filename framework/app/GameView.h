#pragma once

#include "framework/app/EAGLView.h"
#include "framework/app/HostTouch.h"

#include <memory>
#include <vector>

namespace Vask
{

class AppController;

// The game's GL view: its geometry stays as made (rotation is the renderer's world rotation), and
// it hands touches and motions to its event delegate, the AppController.
class GameView : public EAGLView
{
  public:
    // A view of the frame (view points) drawing with the display's main context, which becomes
    // current on the calling thread. Null when that context cannot be made current.
    static std::unique_ptr<GameView> Create(HostDisplay& display, const TRect<float>& frame,
                                            int format = kEAGLColorFormatRGB565);

    // Ignored while the bounds are locked; otherwise prints the new size and takes it.
    void SetBounds(const TRect<float>& bounds) override;
    // Keeps the view centred on half its bounds, whatever is asked.
    void SetCenter(const TPoint<float>& center) override;

    void SetLockBounds(bool lock) { mLockBounds = lock; }
    bool LockBounds() const { return mLockBounds; }
    void SetEventDelegate(AppController* delegate) { mEventDelegate = delegate; }
    AppController* EventDelegate() const { return mEventDelegate; }

    // Forwarded unchanged to the event delegate. Cancelled touches are not the view's business.
    void TouchesBegan(const std::vector<HostTouch*>& touches, HostTouchEvent* event);
    void TouchesMoved(const std::vector<HostTouch*>& touches, HostTouchEvent* event);
    void TouchesEnded(const std::vector<HostTouch*>& touches, HostTouchEvent* event);
    void MotionBegan(int motion, HostTouchEvent* event);
    void MotionEnded(int motion, HostTouchEvent* event);
    void MotionCancelled(int motion, HostTouchEvent* event);

  private:
    GameView(HostDisplay& display, const TRect<float>& frame, int format);

    AppController* mEventDelegate = nullptr;
    bool mLockBounds = false;
};

} // namespace Vask
