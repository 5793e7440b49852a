#pragma once

#include "game/model/EndLevelMode.h"
#include "game/model/PowerupType.h"
#include "game/model/RulesProgress.h"

#include <optional>
#include <string>

namespace Vask
{

class DataWriter;

// The coin of a total miss as the screen shows it.
enum class CoinShown
{
    None,      // no coin is shown
    Spinning,  // still in the air
    FreeBall,  // landed on the free ball's face
    NoFreeBall // landed on the other face
};

// The frame's ball tube as the fever tally cashes it: the balls in it, the screen place of its
// top ball and that ball's half width, in pixels.
struct BallTube
{
    int mBalls = 0;
    int mBallX = 0;
    int mTopBallY = 0;
    float mBallHalfWidth = 0;
};

// What the rules ask of the screen that shows them: the things of the screen they wait on and
// the few requests whose answer they use. What the player must see and hear goes by events
// (RulesEvent).
class RulesListener
{
  public:
    virtual ~RulesListener() = default;

    // --- Questions with an effect on the screen ---
    // The bucket glows for a catch (pyramid: through the pyramid); true when a glow was showing.
    virtual bool BucketGlow(bool pyramid) = 0;
    // The master's cameo, entering from the right or the left, after delay updates; false when
    // one is showing.
    virtual bool CameoWanted(bool fromRight, int delay, int seed) = 0;
    // The duel's rules panel before a new player's first duel, scrolling in when scroll; false
    // when no panel could be made.
    virtual bool DuelRulesWanted(bool scroll) = 0;

    // --- What the rules wait on ---
    // A dialog is open over the board.
    virtual bool InDialog() const = 0;
    // The end-of-level dialog is shown.
    virtual bool EndLevelDialogShown() const = 0;
    // Dialogs the application shows.
    virtual int DialogCount() const = 0;
    // The frame's balls have reached their places.
    virtual bool BallsSettled() const = 0;
    // The frame shows every score at its value.
    virtual bool ScoresShown() const = 0;
    // The renderer draws with a graphics accelerator.
    virtual bool Accelerated() const = 0;
    // The camera is zoomed in.
    virtual bool Zoomed() const = 0;
    // The fever's star shows, more than 30 steps before its end.
    virtual bool FeverStarShining() const = 0;
    // The frame's ball tube; no balls when the screen shows none.
    virtual BallTube Tube() const = 0;
    // The coin of the total miss.
    virtual CoinShown Coin() const = 0;
    // A ribbon of the level's end is still appearing (younger than 100 steps).
    virtual bool RibbonAppearing() const = 0;
    // The power of master; none for a master the screen does not know.
    virtual std::optional<PowerupType> MasterPower(int master) const = 0;

    // --- The profile, the statistics and the board's records ---
    // Where the profile stands and the level played, now.
    virtual RulesProgress Progress() const = 0;
    // Marks tip as shown to the profile; false when it was shown before.
    virtual bool TipMarked(int tip) = 0;
    // The game was played with cheats: its statistics are kept apart.
    virtual bool Cheated() const = 0;
    // Statistics take a finished level (cheated: those kept apart for cheated games).
    virtual bool BooksLevelStats(bool cheated) const = 0;
    // The score that aces the level file named; none for a level the stages do not hold.
    virtual std::optional<int> AceScore(const std::string& level) const = 0;
    // The outcome the end-of-level dialog shows.
    virtual EndLevelMode EndResult() const = 0;
    // The challenge played is beaten so far.
    virtual bool ChallengeBeaten() const = 0;
    // The board's update steps so far.
    virtual int UpdateCount() const = 0;
    // The last touch, pixels from the board's corner; false when the screen has none.
    virtual bool LastTouch(int& x, int& y) const = 0;
    // The instant replay's snapshots; the newest, null when there is none, takes the shot's logs.
    virtual int ReplayPointCount() const = 0;
    virtual DataWriter* NewestReplayPoint() = 0;
};

} // namespace Vask
