#pragma once

#include "framework/graphics/VaskVector2.h"
#include "framework/widgets/CurvedVal.h"

namespace Vask
{

class Graphics;

// The progress screen's spotlight: the screen in black except for a round hole that wanders,
// slows, glides onto a target, stops there and at last fades away. Not a widget: the owner calls
// Update once per update step and Draw at its place in the draw order. Screen pixels.
class SpotlightEffect
{
  public:
    enum EState
    {
        STATE_OFF = 0,
        STATE_WANDERING = 1,
        STATE_SLOWING = 2,
        STATE_SEEKING = 3,
        STATE_PAUSED = 4,
        STATE_FINISHING = 5,
    };

    SpotlightEffect();

    // Off, in the middle of the screen, curves set again, no extra size.
    void Reset();
    // Reset, then wander until it is time to seek the target.
    void Start(const VaskVector2& target, float scale);
    // Glides from wherever the hole is onto the target, growing or shrinking to scale.
    void Seek(const VaskVector2& target, float scale);
    // Fades the darkness out.
    void Finish();
    bool IsPaused() const { return mState == STATE_PAUSED; }
    // While seeking: the part of the 100-update glide done (1 at its end); else 0.
    double GetSpotlightSeekPct();
    void setState(EState state);

    void Update();
    // large: the hole image half as large again before the scale is applied.
    void Draw(Graphics* g, bool large);
    // The size the hole image of imageW x imageH is drawn at.
    void GetHoleSize(int imageW, int imageH, bool large, int* w, int* h) const;
    // The darkness's alpha, 0 to 255; -1 when nothing is drawn.
    int GetAlpha();

    EState mState = STATE_OFF;
    int mTotalUpdates = 0; // since Reset
    int mFadeUpdates = 0;  // since the darkness began to fade in
    int mStateUpdates = 0; // since the last state change
    int mMinWander = 0;    // total updates the wander lasts at least
    float mScale = 0;      // extra size of the hole; 0 draws the image at its own size
    float mTargetScale = 0;
    float mStartScale = 0; // at the start of the current seek
    float mPhase = 0;      // along the wander path, in updates
    VaskVector2 mPos;      // centre of the hole
    VaskVector2 mSeekStart;
    VaskVector2 mTarget;
    CurvedVal mFadeCurve;
    CurvedVal mWanderXCurve;
    CurvedVal mWanderYCurve;
    CurvedVal mSeekCurve;

  private:
    // The position on the wander path at the current phase.
    void FollowWanderPath();
};

} // namespace Vask
