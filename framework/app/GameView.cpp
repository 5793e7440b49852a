/*
 * Connects the GL view to its owner and its event receiver: Create builds it and brings up its
 * context, the geometry setters filter what reaches EAGLView, and the touch and motion methods
 * pass events on to the delegate. SetBounds obeys a lock that can be set after creation, while
 * SetCenter ignores its argument.
 */
#include "framework/app/GameView.h"

#include "framework/app/AppController.h"

#include <cstdio>

namespace Vask
{

GameView::GameView(HostDisplay& display, const TRect<float>& frame, int format)
    : EAGLView(display, frame, format, 0, false)
{
}

std::unique_ptr<GameView> GameView::Create(HostDisplay& display, const TRect<float>& frame, int format)
{
    std::unique_ptr<GameView> view(new GameView(display, frame, format));
    view->mLockBounds = false;
    // On failure the half-made view is destroyed with the local pointer, so the caller gets either
    // a view with its context or null.
    if (!view->InitContext())
        return nullptr;
    return view;
}

void GameView::SetBounds(const TRect<float>& bounds)
{
    if (mLockBounds)
        return;
    std::printf("Setting Bounds: %dx%d\n", int(bounds.mWidth), int(bounds.mHeight));
    EAGLView::SetBounds(bounds);
}

void GameView::SetCenter(const TPoint<float>&)
{
    // Bounds of 320x480 give the centre (160, 240).
    EAGLView::SetCenter(TPoint<float>(Bounds().mWidth / 2.0f, Bounds().mHeight / 2.0f));
}

void GameView::TouchesBegan(const std::vector<HostTouch*>& touches, HostTouchEvent* event)
{
    // Events that arrive while no delegate is set are dropped, not queued.
    if (mEventDelegate != nullptr)
        mEventDelegate->TouchesBegan(touches, event);
}

void GameView::TouchesMoved(const std::vector<HostTouch*>& touches, HostTouchEvent* event)
{
    if (mEventDelegate != nullptr)
        mEventDelegate->TouchesMoved(touches, event);
}

void GameView::TouchesEnded(const std::vector<HostTouch*>& touches, HostTouchEvent* event)
{
    if (mEventDelegate != nullptr)
        mEventDelegate->TouchesEnded(touches, event);
}

void GameView::MotionBegan(int motion, HostTouchEvent* event)
{
    if (mEventDelegate != nullptr)
        mEventDelegate->MotionBegan(motion, event);
}

void GameView::MotionEnded(int motion, HostTouchEvent* event)
{
    if (mEventDelegate != nullptr)
        mEventDelegate->MotionEnded(motion, event);
}

void GameView::MotionCancelled(int motion, HostTouchEvent* event)
{
    if (mEventDelegate != nullptr)
        mEventDelegate->MotionCancelled(motion, event);
}

} // namespace Vask
