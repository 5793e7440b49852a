#pragma once

#include "game/Field/EditValObj.h"
#include "game/Field/RirType.h"

#include <string>

namespace Vask
{

class DataSync;
class Graphics;
class Image;
class Ball;
class Brick;
class PhysObj;
class RirSparks;

// What makes a field object a rir: its kind, hit state, crumble stage, flash and blink, glow and
// the sparks of an electrified rir. The object's update step calls Update once per step.
class RirInfo : public EditValObj
{
  public:
    RirInfo() = default;
    ~RirInfo() override;
    RirInfo(const RirInfo&) = delete;
    RirInfo& operator=(const RirInfo&) = delete;

    bool EditGetSetValHook(const std::string& key, bool set) override;
    virtual void SyncState(DataSync& sync);

    // Counters, glow and glow target back to 0; kind, hit flag and the other flags stay.
    void Reset();
    void SetHit(bool hit);
    // Counts hits up to 3.
    void IncCrumble();
    // A pulse counted up from 1 to 100; style 1 normal, 2 reversed.
    void DoFlash(int style);
    // blinks blinks, counted down from blinks * 50 - 1.
    void DoFlashBlink(int blinks);
    void Update(PhysObj* obj);

    // Unhit images of kinds 1 to 4 at index 0 to 3, hit images at 4 to 7; null outside 0 to 7.
    static Image* GetRirImage(int index, bool large);
    // The blink overlay's strength, 0 to 1, for a counter.
    static float BlinkPulse(int counter);

    // A round rir's image for its kind and hit state, then the blink or glow overlay and the sparks.
    void DrawBall(Ball* ball, Graphics* g, bool glowPass);
    // A brick rir: its strip for the kind and hit state, the overlays, an outline, the sparks.
    void DrawBrick(Brick* brick, Graphics* g, bool glowPass);
    // Flower and big pulse over the rir.
    void DrawLight(PhysObj* obj, Graphics* g);
    // One frame of the pulse animation: pulse images 0 to 4 from IMAGE_01_PULSE_NORMAL on.
    static void DrawBigPulse(Graphics* g, int pulseIndex, float x, float y, int counter, int style);
    void DrawColorblind(Graphics*, PhysObj*) {}

    RirSparks* GetSparks() const { return mSparks; }

    RirType mType = RirType_Blue;
    bool mHit = false;
    bool mVariable = true;
    bool mCrumble = false;
    bool mFlower = false;
    int mHitCnt = 0;
    int mCrumbleCnt = 0;
    int mFlashCnt = 0;
    int mFlashType = 0;
    float mGlow = 0;
    float mGlowTarget = 0;

    static constexpr int kFlashBlink = 10;
    static constexpr int kCrumbleGone = 100;
    static constexpr float kGlowStep = 0.04f;

    static bool mColorblind;
    static bool mFullSized;

  private:
    // The blink overlay, or else (outside a glow pass) the glow overlay: redraw(glowPass) again
    // in white, additively.
    template <class Redraw> void DrawOverlays(Graphics* g, bool glowPass, Redraw redraw);

    RirSparks* mSparks = nullptr; // owned
};

} // namespace Vask
