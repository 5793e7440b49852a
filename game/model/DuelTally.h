#pragma once

#include "game/model/GameStats.h"

namespace Vask
{

// The duels played since the tally was last reset, by player: wins, fevers, points and game
// statistics, and the current winner's streak (a tie is nobody's win and counts as winner -1).
struct DuelTally
{
    int mWins[2] = {0, 0};
    int mFevers[2] = {0, 0};
    int mPoints[2] = {0, 0};
    int mWinner = -1;
    int mWinStreak = 0;
    GameStats mStats[2];
};

} // namespace Vask
