#pragma once

#include "framework/graphics/TRect.h"
#include "game/play/FloatingTextView.h"

#include <optional>
#include <vector>

namespace Vask
{

class Board;
class Graphics;
class Image;
class PhysObj;
class VaskTransform2D;

// Draws a board: the frame's plates, the field's layers through the zoom, the masters, the
// heads-up display and the overlay pass, and keeps what the drawing learns from frame to frame
// (the layers, the shake's offset, the camera's window, the shadow's and the backdrop's
// read-back). The board owns one; tests may make another over the same board. Main thread only.
class BoardRenderer
{
  public:
    // wholePlates draws the plates whole and the board under the rails, covered or not, so tests
    // can compare the pictures.
    explicit BoardRenderer(Board& board, bool wholePlates = false);
    BoardRenderer(const BoardRenderer&) = delete;
    BoardRenderer& operator=(const BoardRenderer&) = delete;

    // The board's pass; whether the field was drawn, so the overlay pass follows.
    bool Draw(Graphics* g);
    // The overlay pass: the top effect and text layers, the zoom frame, the pause dimming, the
    // fast-forward button and the zoom hint.
    void DrawOverlay(Graphics* g);
    // Over the lucky-spin wheel sliding off past the field's foot, the free-ball bucket again:
    // the wheel goes behind it.
    void DrawBucketOverWheel(Graphics* g);
    // Sorts the visible objects into the background, middle, foreground and top layers and the
    // lit pegs into the light layer.
    void CreateLayers();
    const std::vector<PhysObj*>& Layer(int index) const { return mLayers[index]; }
    // Pushes the zoom transform when the zoom applies; whether it did.
    bool DoZoom(Graphics* g);
    // The rectangles of g's pixels that this frame paints over opaquely after the board's plates:
    // the column the dial's overlay plates, and under the zoom the backdrop (objects is the
    // field's drawing context, before the zoom).
    std::vector<TRect<int>> PlatesCovered(const Graphics& g, const Graphics& objects);
    // The screen's part inside the camera frame's opaque rails, within the board's reach, when
    // this frame's overlay draws them where they stand over all the board's drawing would reach
    // (for the board's graphics g); the board's drawing before them is limited to it.
    std::optional<TRect<int>> RailsWindow(const Graphics& g) const;
    // While the last of the zoom runs out after the camera's frame has left, the field's window
    // on the screen (for the board's graphics g): the field alone shows the zoom, inside it, and
    // the board's frame stands at rest. Else empty.
    std::optional<TRect<int>> ZoomTailWindow(const Graphics& g) const;
    // While the fever camera shows the zoomed field, the screen's part it shows it through (as
    // last drawn); else empty.
    const TRect<int>& ShownCameraWindow() const { return mCameraWindow; }
    // Fills the area with the frame's slate plate (its shading runs down the area's height).
    static void DrawPlate(Graphics* g, const TRect<int>& area);

  private:
    // The zoom's transform of the screen (into zoom, when given), when the zoom applies.
    bool ZoomTransform(VaskTransform2D* zoom) const;
    // Whether the image's every pixel is opaque (read back once for an image and its texture).
    bool OpaqueBackdrop(const Image* image);
    void DrawShadow(Graphics* g);
    // Only the frame and the masters' backdrop, under a dialog.
    // levelBehind: the level's still picture dimmed under the field, else the dialogs' fill.
    void DrawFrameOnly(Graphics* g, Graphics* field, bool levelBehind = false);
    void DrawDimmedLevel(Graphics* g, const TRect<int>& clip);
    void DrawRibbons(Graphics* g);
    void DrawZoomFrame(Graphics* g);
    // The screen's part the camera shows the zoomed field through (inside its frame), for the
    // board's graphics g.
    TRect<int> CameraWindow(const Graphics& g) const;
    // Under the camera each fever bin's value fades out as it nears the camera window's edge and
    // is gone before the edge would cut it; unzoomed the values show whole. objects draws them.
    void FadeBinValues(const Graphics& objects, const Graphics& g, bool zoomed);
    void DrawPauseDimming(Graphics* g);
    // Only the frame under the level's results or a card over a level not begun; whether it drew.
    bool DrawUnderDialog(Graphics* g, Graphics* field);
    // The background, black for the first steps of a level and fading in after them.
    void DrawBackdrop(Graphics* g, Graphics* objects, const TRect<int>& clip, int objectsTop);
    // The veil over the field under the lucky spin, the powers' corner labels over it.
    void DrawSpinVeil(Graphics* g, Graphics* objects, const TRect<int>& clip);
    // The fever score's texts turned with their panel by angle about its pivot.
    TextCarrier FeverPanelTexts(const Graphics& field, float angle) const;
    // The top layer, allowed a little below the field.
    void DrawTopLayer(Graphics* objects);
    // A new shake offset for the frame, g moved by it.
    void Shake(Graphics* g);
    // The balls by the launcher again over the frame, and the yin-yang over every ball.
    void DrawBallsOverFrame(Graphics* field);
    // The aim guide shows: the board takes input or the computer plays the turn.
    bool GuideInputShown() const;

    Board& mBoard;
    const bool mDrawCoveredPlates;
    std::vector<PhysObj*> mLayers[5];
    int mShakeX = 0, mShakeY = 0; // this frame's shake
    TRect<int> mCameraWindow{0, 0, 0, 0};
    // The parts of the shadow image that are not wholly transparent, found once for the image
    // (mShadowImage with its texture); empty: draw it whole.
    std::vector<TRect<int>> mShadowRects;
    const Image* mShadowImage = nullptr;
    unsigned mShadowTexture = 0;
    // Whether the backdrop image (with its texture) is opaque throughout.
    const Image* mBackdropImage = nullptr;
    unsigned mBackdropTexture = 0;
    bool mBackdropOpaque = false;
};

} // namespace Vask
