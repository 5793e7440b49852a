#pragma once

#include "framework/app/GameView.h"
#include "framework/graphics/TRect.h"

#include <memory>

namespace Vask
{

class HostDisplay;

// The root view controller: makes the GameView and reports interface rotations to the
// AppController. The host's window is fixed landscape, so a rotation turns the interface between
// the two landscape orientations; the controller asks the application whether it may.
class GameViewController
{
  public:
    // screenBounds: the screen in view points (portrait); startOrientation: 3 or 4.
    GameViewController(HostDisplay& display, const TRect<float>& screenBounds, int startOrientation);

    // Makes the full-screen view (RGB565, surface autoresize on, bounds locked); its context is
    // current on the calling thread afterwards. False when the view cannot be made.
    bool LoadView();
    GameView* View() const { return mView.get(); }
    // Destroys the view (and its surface).
    void UnloadView() { mView.reset(); }

    // The status bar is not shown on this host; nothing to hide.
    void ViewDidAppear() {}
    void DidReceiveMemoryWarning() {}

    bool ShouldAutorotate() const;
    int SupportedInterfaceOrientations() const;
    bool ShouldAutorotateToInterfaceOrientation(int orientation) const;
    void WillRotateToInterfaceOrientation(int orientation, double duration);
    // Asks the AppController to animate from the previous orientation to the new one.
    void DidRotateFromInterfaceOrientation(int fromOrientation);

    // The platform's side of a rotation: when the orientation differs, is supported and allowed,
    // the interface turns to it (the view presents in it from now on) and the rotation callbacks
    // run. True when it turned.
    bool RotateInterfaceTo(int orientation);
    int InterfaceOrientation() const { return mInterfaceOrientation; }

  private:
    HostDisplay& mDisplay;
    TRect<float> mScreenBounds;
    std::unique_ptr<GameView> mView;
    int mToOrientation;
    int mInterfaceOrientation;
};

} // namespace Vask
