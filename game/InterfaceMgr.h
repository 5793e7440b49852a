#pragma once

namespace Vask
{

class Board;
class DataSync;
class Graphics;
class SkelvanderApp;

// The in-game frame around the field (ball tube, score pods, meters, the master's skin), owned
// by the board. So far it holds what the board reads and the operations the board calls; the
// frame's state, record and drawing fill it in later. The operations are virtual so a test can
// watch the board drive them.
class InterfaceMgr
{
  public:
    explicit InterfaceMgr(Board* board);
    virtual ~InterfaceMgr() = default;
    InterfaceMgr(const InterfaceMgr&) = delete;
    InterfaceMgr& operator=(const InterfaceMgr&) = delete;

    virtual void Clear();
    virtual void InitLevel() {}
    virtual void SyncStageNum() {}
    // The frame's part of a saved game; it stores nothing yet.
    virtual void SyncState(DataSync&) {}
    // One update step.
    virtual void Update() {}
    // One step of the idle animation while the board is paused.
    virtual void UpdatePaused() {}
    virtual void UpdateHighScore(bool) {}
    virtual void DrawBack(Graphics*) {}
    virtual void DrawFront(Graphics*) {}
    virtual void DrawSidebars(Graphics*) {}

    SkelvanderApp* mApp;            // the board's application, not owned
    Board* mBoard;                  // not owned
    int mStageNum = 0;              // 1-based stage of the level
    int mScoreUpdateDelay = 0;      // steps the score roll-up still waits
    int mReplayCover = 10;          // 0..10: how far the cover over the replay button is closed
    bool mRefreshCharacter = false; // the masters changed: the frame redraws their display
    int mWheelFrameImageId = -1;    // the skin's wheel frame, -1 none
    int mBallFrameImageId = -1;     // the skin's ball-counter frame, -1 none
    int mShooterBackImageId = -1;   // the skin's launcher back plate, -1 none
};

} // namespace Vask
