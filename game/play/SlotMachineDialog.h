#pragma once

#include "framework/core/SmartPtr.h"
#include "game/Field/Ball.h"
#include "game/model/DialogId.h"
#include "game/model/PowerupType.h"
#include "game/ui/SkelvDialog.h"

namespace Vask
{

class Board;
class DataSync;
class AppRoles;

// The lucky-spin wheel (DialogId::LuckySpin, not modal), owned by the board and shown in the widget
// tree while a spin runs. A pointer turns over a fixed face of four prize segments ringed by 40
// rim lights: it waits, turns at full speed, brakes and stops on a segment, hands the segment's
// result to the rules, blinks the segment and slides off, and then lets the rules finish the
// power. A touch runs the rest of the spin at once. Timings count update steps.
class SlotMachineDialog : public SkelvDialog
{
  public:
    static constexpr DialogId kDialogId = DialogId::LuckySpin;
    static constexpr int kPriority = 1; // its widget priority while shown
    static constexpr int kNumLights = 40;
    static constexpr int kLightMax = 30;    // a rim light's full brightness
    static constexpr int kStartDelay = 40;  // waiting steps before the pointer moves
    static constexpr int kSlideOffAt = 120; // result step at which the wheel slides off
    static constexpr int kRemoveAfter = 140;
    static constexpr float kFullSpeed = 0.15f; // radians a step
    static constexpr float kTwoPi = 6.2831855f;

    explicit SlotMachineDialog(Board* board);
    ~SlotMachineDialog() override;

    // Resets the wheel for a new spin of the triggering ball and rir.
    virtual void Init(Ball* ball, PhysObj* rir);
    // The segment and the rim lights for the current angle and result timer.
    void CalcCurLight();
    // One step of the pointer: wait, turn, brake, and hand over the result when it stops.
    void UpdatePointer(bool);
    // The record inside the board's saved game; reading checks every stored index.
    void SyncState(DataSync& sync);

    void Update() override;
    void Draw(Graphics* g) override;
    void Resize(int x, int y, int width, int height) override;
    void Resize(const TRect<int>& rect) override { SkelvDialog::Resize(rect); }
    using SkelvDialog::MouseDown;
    void MouseDown(int x, int y, int clickCount) override;
    // The height of the wheel's picture.
    int GetPreferredHeight(int) override;

    // The segment (0..3) under a pointer angle in radians.
    static int SegmentOfAngle(float angle);
    // The rim light (0..39) under a pointer angle in radians.
    static int LightOfAngle(float angle);
    // The result the rules get for a segment: the tripler 2, the hat 1, a random power 0, 3.
    static int ResultOfSegment(int segment);
    // The cel of the random-power icon showing a power.
    static int CelOfPowerup(PowerupType power);
    // Whether a light lies across a segment border (5, 15, 25, 35).
    static bool IsBorderLight(int light) { return (light - 5) % 10 == 0; }

    AppRoles* mApp; // not owned
    Board* mBoard;  // not owned
    int mCurSlot = 0;
    int mResultTimer = 0; // 0 while turning; from 1 the steps since the stop
    SmartPtr<Ball> mBall;
    SmartPtr<PhysObj> mRir;
    float mAngle = 0.0f; // pointer angle, 0..2 pi, growing from the top towards the left
    float mSpeed = 0.0f; // radians the angle decreases a step
    int mCurLight = 0;
    int mLights[kNumLights] = {}; // brightness counters, 0..kLightMax
    int mDingCount = 0;           // dings modulo 4
    int mPowerupCel = 0;
    int mFullSpeedCount = 0; // steps left before braking
    int mStartDelay = 0;     // steps left before the pointer moves
};

} // namespace Vask
