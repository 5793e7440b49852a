#pragma once

#include <string>
#include <vector>

namespace Vask
{

class Board;
class DataSync;
class Graphics;
class Image;
class AppRoles;

// The in-game frame around the field, owned by the board: the ball tube on the left, the two
// score pods with their marquees, the high score, the free-ball shot meter, the fever meter with
// its 25 lights and four multiplier bars, the frame buttons and the current master's skin. The
// rules engine tells it about balls, shots, scores and fever; the frame writes the rules
// engine's mPreShotCounter when a ball reaches the launcher. The frame's own geometry is in
// board units (600 to the screen height). Main thread only.
//
// The operations the board drives each step are virtual so that a test can watch them.
class InterfaceMgr
{
  public:
    // One ball of the tube, in board units; y grows downward, negative speed is upward.
    struct BallInfo
    {
        float mY = 0;
        float mVY = 0;
        void SyncState(DataSync& sync);
    };

    static constexpr int kNumFeverLights = 25;

    explicit InterfaceMgr(Board* board);
    // Unloads the skin group the frame loaded.
    virtual ~InterfaceMgr();
    InterfaceMgr(const InterfaceMgr&) = delete;
    InterfaceMgr& operator=(const InterfaceMgr&) = delete;

    // Per-game reset; keeps the level numbers, replay cover, skin and fever lights.
    virtual void Clear();
    virtual void SyncState(DataSync& sync);
    // High score and level numbers of the level being set up.
    virtual void InitLevel();
    // Stage index, skin and launcher colour of the level.
    virtual void SyncStageNum();
    // Reads the level's high score and the adventure total; the argument is not used.
    virtual void UpdateHighScore(bool unused);
    // One update step.
    virtual void Update();
    // Steps on which the board does not run its managers (paused, lucky spin): nothing moves, but
    // the pods take texts left pending, e.g. by a restored game.
    virtual void UpdatePaused();

    // Ball tube.
    void SetNumBalls(int n);
    void AddTopBalls(int n);
    void AddBottomBall(int delay);
    void LoadGun();
    int GetNumBalls() const { return static_cast<int>(mTubeBalls.size()); }
    int GetNumVisibleBalls() const;
    int GetTopBallY() const;
    int GetBallX() const { return 30; }
    int GetBallBottom() const;
    // Board units between two resting balls of the tube.
    static constexpr int kBallSpacing = 20;

    // Scores and meters.
    void SettleDown();
    bool IsScoreAccurate() const;
    void AddScoreUpdateDelay(int n);
    void BeginShot();
    void EndShot();
    void DoShotMeterBlink();
    void DoFeverBlink();
    void DoFeverMultBlink();
    void DoFever();

    // Skin and drawing.
    void UpdateInterfaceColor();
    // The image of a catalogue id a skin gave, or null for an id that names no image.
    static Image* GetSkinImage(int id);
    virtual void DrawBack(Graphics* g);
    virtual void DrawFront(Graphics* g);
    // The side bars in the gutters of a wide display, or the bands around the letterboxed layout
    // of a taller one.
    virtual void DrawSidebars(Graphics* g);
    // The ball tube column's frame, at the board's left edge.
    void DrawTubeFrame(Graphics* g);
    // Rows the bottom rail covers at the screen's foot (0 when the skin has none).
    int BottomRailRows() const;
    void DrawBalls(Graphics* g);
    void DrawShotMeter(Graphics* g);
    void DrawFeverLights(Graphics* g);
    void DrawOnePlayer(Graphics* g);
    void DrawStageMode(Graphics* g);
    void DrawTrophyMode(Graphics* g);
    void DrawTwoPlayer(Graphics* g);
    void DrawScoreBlink(Graphics* g);

    // Rebuilds the two score-pod texts when flagged; run by Update.
    void UpdateMarquees();

    // Steps of Update, public for the board's tests.
    void UpdateBalls();
    void UpdateScoreDisp();
    void UpdateShotMeter();
    void CheckHighScoreSync();

    AppRoles* mApp;              // the board's application, not owned
    Board* mBoard;               // not owned
    int mShotStartGoalHits = -1; // orange pegs hit when the shot began; -1 no shot in flight
    int mFeverBlinkTimer = 0;    // blink of the lights the last shot earned; 0 off
    int mChaseLight = -1;        // fever light of the chase during a shot; -1 none
    int mChaseTimer = 0;         // steps toward the next chase move; negative while paused
    int mFeverBlinkBase = -1;    // lights lit before the shot whose new lights blink; -1 none
    int mFeverTimer = 0;         // steps since the fever began; 0 no fever
    int mShotMeterValue = 0;     // shot meter as shown
    int mShotMeterTarget = 0;    // value the meter rolls toward
    int mShotMeterPeak = 0;      // highest shot score the meter saw; colours the banner
    int mShotMeterBlink = 0;     // steps of the free-ball/points banner; 0 off
    int mLoadTimer = 0;          // steps of the launcher loading; 0 not loading
    int mTubeDrop = 0;           // extra depth of the tube bottom after a ball came in below
    int mBottomBallDelay = 0;    // steps until a pending bottom ball enters; 0 none
    int mHighScore = 0;          // the level's top high score shown; 0 none
    int mAdventureScore = 0;     // the profile's adventure total shown
    std::string mHighScoreName;
    int mStageNum = 0; // 1-based stage of the level
    int mLevelNum = 0; // 1-based level within the stage
    int mDispScore[2] = {};
    int mScoreUpdateDelay = 0; // steps the score roll-up still waits
    std::string mNoticeText[2];
    int mNoticeTimer[2] = {};
    int mPodBlinkTimer[2] = {};             // score-pod highlight blink
    int mSpringTarget = 0;                  // ball count (0..15) the tube spring moves toward
    int mSpringLoad = 0;                    // spring compression, in balls
    int mReplayCover = 10;                  // 0..10: how far the cover over the replay button is closed
    int mSkinStage = -1;                    // stage index that tints the launcher
    int mFeverMultBlink = 0;                // blink of the highest multiplier bar; 0 off
    int mFeverLights[kNumFeverLights] = {}; // glow (0..20) of each light during fever
    bool mBallsSettled = true;
    bool mShotMeterFreeBall = false; // the meter stands at a free-ball threshold
    bool mMarqueeDirty = true;       // rebuild the marquee texts on the next update
    std::string mSkinGroup;          // the loaded skin resource group; empty none
    // The skin's ten frame images (resource ids, -1 none).
    int mFrameBImageId = -1;
    int mBallFrameImageId = -1;
    int mFeverFrameImageId = -1;
    int mLeftWindowImageId = -1;
    int mRightWindowImageId = -1;
    int mShooterBackImageId = -1;
    int mWheelFrameImageId = -1;
    int mLeftBarImageId = -1;
    int mRightBarImageId = -1;
    int mLeftHandedBarImageId = -1;
    std::vector<BallInfo> mTubeBalls; // index 0 at the bottom

    bool mRefreshCharacter = false; // the masters changed: the frame redraws their display

  private:
    void SetPreShotReady();
    // The file name of the board's level without its extension; empty for none.
    std::string GetLevelKey() const;

    // Shot-meter x positions, read from the layout at the first draw.
    int mShotMeterLeftX = -1;
    int mShotMeterRightX = -1;
};

} // namespace Vask
