#pragma once

#include "game/Field/SparkTimeline.h"

#include <vector>

namespace Vask
{

class DataSync;
class Hole;
class LogicMgr;

// The lightning rod over the free-ball bucket: it rises while a lightning ball is in play,
// hovers pulsing with rings and sparks, lingers when the lightning ends and sinks back below
// the field. Chain lightning strikes it (state 4): it crackles, then sinks, or in the fever
// waits and resets. The rules engine owns it and updates it every step; the board draws it while
// it is not idle. It asks the board through LightningOrbBoard. Positions are board units.
class LightningOrb
{
  public:
    enum State
    {
        kIdle = 0,
        kRising = 1,
        kHovering = 2,
        kStruck = 4,
        kLingering = 7,
        kSinking = 8,
    };
    static constexpr float kTopY = 512;
    static constexpr float kRestY = 586;
    // Struck: crackle this long, then sink; in the fever wait this long, then reset.
    static constexpr int kStruckCrackleSteps = 50;
    static constexpr int kStruckFeverSteps = 100;

    explicit LightningOrb(LogicMgr* logicMgr);
    ~LightningOrb() = default;
    LightningOrb(const LightningOrb&) = delete;
    LightningOrb& operator=(const LightningOrb&) = delete;

    // Idle at rest; the rings, the sparks and the pulse count stay.
    void Reset();
    // One step of the state machine; nothing without a board, in slow motion or without a
    // bucket.
    void Update();
    // mX from the bucket's swing.
    void syncPosWithBucket();
    // The x the orb takes over the bucket (the board's when null): the bucket's x plus a swing of
    // up to extra + 32 units either way with the bucket's phase along its path; 0 without a
    // bucket. The first argument is not used.
    static int GetPosX(int, int extra, Hole* bucket);
    // The saved fields in order, for the rules engine's record; a reader holds the rings to the
    // bytes left and resets an orb whose state is not one of its own.
    void SyncState(DataSync& sync);

    int mState;
    int mDrawX;              // x of the rings
    float mBaseY;            // y about which the orb pulses
    int mX;                  // follows the bucket
    float mY;                //
    float mVelY;             // per update
    float mTopY;             // hover height
    float mRestY;            // below the field
    int mRingLife;           // updates a new ring lives
    LogicMgr* mLogicMgr;     // the owner
    SparkTimeline mSparks;   // drawn as lightning sparks by the board
    int mStateTimer;         // updates in the current state
    int mPulseCount;         // updates hovering
    int mRingCount;          // updates since the rings started
    int mPulsePeriod;        //
    int mRingInterval;       //
    std::vector<int> mRings; // updates left of each ring
};

} // namespace Vask
