#pragma once

namespace Vask
{

class Hole;

// What the lightning orb asks of the board it hovers over. The board installs itself while it
// shows a game; with nothing installed there is no board and the orb stands still.
class LightningOrbBoard
{
  public:
    virtual ~LightningOrbBoard() = default;

    // The world is held back by slow motion.
    virtual bool IsSlowMo() = 0;
    // The free-ball bucket, or null.
    virtual Hole* GetBucket() = 0;
    // A lightning ball is in play.
    virtual bool IsLightningBallActive() = 0;
    // The fever finale is running.
    virtual bool IsFeverActive() = 0;
    // The board shows effects: the orb's crackles go somewhere.
    virtual bool ShowsEffects() = 0;
    // A crackle of colour at (x, y); its life, 60 to 99 steps, is drawn from random() once it
    // is made.
    virtual void Crackle(float x, float y, int color) = 0;

    // The installed board, or null.
    static LightningOrbBoard* Get() { return sCurrent; }
    static void Set(LightningOrbBoard* board) { sCurrent = board; }

  private:
    static inline LightningOrbBoard* sCurrent = nullptr;
};

} // namespace Vask
