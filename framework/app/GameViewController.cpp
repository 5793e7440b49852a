/*
 * Owns the game view and carries an interface rotation from request to animation.
 * RotateInterfaceTo checks the request against the application's answers, then runs the
 * will-rotate step, the switch of the view and the did-rotate step in that order. The two steps
 * share mToOrientation, since the second is told only where the turn began.
 */
#include "framework/app/GameViewController.h"

#include "framework/app/AppController.h"
#include "framework/app/VaskAppBridge.h"

namespace Vask
{

GameViewController::GameViewController(HostDisplay& display, const TRect<float>& screenBounds,
                                       int startOrientation)
    : mDisplay(display), mScreenBounds(screenBounds), mToOrientation(startOrientation),
      mInterfaceOrientation(startOrientation)
{
}

bool GameViewController::LoadView()
{
    mView = GameView::Create(mDisplay, mScreenBounds, kEAGLColorFormatRGB565);
    if (!mView)
        return false;
    mView->SetAutoresizesEAGLSurface(true);
    mView->SetLockBounds(true);
    // Takes the current orientation, not the starting one, so a view loaded again after a turn
    // comes up the right way.
    mView->SetPresentOrientation(mInterfaceOrientation);
    return true;
}

bool GameViewController::ShouldAutorotate() const
{
    return VaskAppBridge_ShouldAutorotate();
}

int GameViewController::SupportedInterfaceOrientations() const
{
    return VaskAppBridge_SupportedInterfaceOrientations();
}

bool GameViewController::ShouldAutorotateToInterfaceOrientation(int orientation) const
{
    return VaskAppBridge_ShouldAutorotateToInterfaceOrientation(orientation);
}

void GameViewController::WillRotateToInterfaceOrientation(int orientation, double)
{
    mToOrientation = orientation;
}

void GameViewController::DidRotateFromInterfaceOrientation(int fromOrientation)
{
    if (AppController* controller = AppController::SharedAppController())
        controller->RotateOrientationFrom(fromOrientation, mToOrientation);
}

bool GameViewController::RotateInterfaceTo(int orientation)
{
    if (orientation < 1 || orientation > 4 || orientation == mInterfaceOrientation)
        return false;
    // The supported orientations are a bit mask indexed by orientation: 3 tests the value 8, 4
    // tests 16.
    if (!ShouldAutorotate() || (SupportedInterfaceOrientations() & (1 << orientation)) == 0 ||
        !ShouldAutorotateToInterfaceOrientation(orientation))
        return false;
    // The device has turned: the window shows the portrait view the new way at once, and the
    // world rotation animates the picture upright.
    WillRotateToInterfaceOrientation(orientation, 0.3);
    // Kept before the overwrite, because the did-rotate step needs the old value: a turn from 3 to
    // 4 ends in RotateOrientationFrom(3, 4).
    const int from = mInterfaceOrientation;
    mInterfaceOrientation = orientation;
    if (mView)
        mView->SetPresentOrientation(orientation);
    DidRotateFromInterfaceOrientation(from);
    return true;
}

} // namespace Vask
