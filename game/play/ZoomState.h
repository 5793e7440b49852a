#pragma once

namespace Vask
{

// The board's zoom: the fever camera's and the double tap's, and their frame's fade.
struct ZoomState
{
    float mAmount = 0.0f;                   // how far the field is zoomed in; 0 not at all
    float mCenterX = 0.0f, mCenterY = 0.0f; // the zoom's centre, board units
    int mHoldTimer = 0;                     // steps the full zoom holds before it recedes
    int mFade = 0;                          // the camera frame's fade
    bool mIn = false;                       // the zoom is growing
    bool mEnabled = true;                   // the zoom and its frame may show
    bool mFever = false;                    // the fever camera runs
    bool mTap = false;                      // the double tap's zoom runs
    int mTapX = 0, mTapY = 0;               // the last double tap, board pixels
    int mTaps = 0;                          // double-tap zooms this game
    bool mShowHint = false;                 // the tap zoom's hint shows

    // Steps the camera frame takes to fade in or out.
    static constexpr int kFadeSteps = 20;
};

} // namespace Vask
