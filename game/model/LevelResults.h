#pragma once

#include "game/model/StyleShot.h"

#include <string>

namespace Vask
{

// What the end of a level asks of the rules about the level just played: whether it was won or
// cleared, the players' scores and names, the style shots and the typed power. The board's
// end-of-level bookings read the rules through it; the rules engine answers, a test its own.
class LevelResults
{
  public:
    virtual ~LevelResults() = default;

    // The level counts as won.
    virtual bool BeatLevel() = 0;
    // The level counts as cleared now; strict asks the challenge's forced-win rule too.
    virtual bool ClearedLevel(bool strict) = 0;
    // The last peg of the level was hit in single play.
    virtual bool AllPegsCleared() = 0;
    virtual int GetScore(int player) = 0;
    virtual std::string GetPlayerName(int player) = 0;
    // The player is the computer opponent.
    virtual bool IsComputer(int player) = 0;
    // The player holds a power granted by a typed phrase.
    virtual bool HasTypedPower(int player) = 0;
    // How many of a style shot the challenge still requires.
    virtual int GetStyleShotsLeft(StyleShot shot) = 0;
    // Different style shots made in the level, and the level's style points.
    virtual int GetUniqueStyleShots() = 0;
    virtual int GetStyleScore() = 0;
    // The bonus for winning an adventure level by its try: 100,000, 50,000, 25,000 or 0.
    virtual int GetAdventureLevelReplayBonus() = 0;
};

} // namespace Vask
