#pragma once

#include <string>

namespace Vask
{

class PlayerInfo;

// Saved quick-play games of the first pack's level 1-1, played on a live board over the
// generated bundle (480x320 art) and written by the board's own SaveGame. Each throws
// std::runtime_error when the bundle cannot be read or the game cannot be written.

// A shot whose green peg started the lucky spin (40 waiting steps, 30 at full speed, then
// braking), saved while the wheel's pointer brakes.
void SaveLuckySpinGame(PlayerInfo& player);
// The last ball gone: the level has ended and its results are shown.
void SaveLevelEndGame(PlayerInfo& player);
// Played by the computer opponent's shots (for the player) down to one orange peg, saved as the
// next turn waits for the player's shot; with aceScoreMade its score is raised to the level's ace
// score when below it. lastOrange: where that peg is and a tap (480x320 pixels, at 960x640) whose
// shot hits it, found by playing the shot on from the saved board.
// With a challenge's id the game is that challenge's first level instead.
void SaveLastOrangeGame(PlayerInfo& player, std::string& lastOrange, bool aceScoreMade = false,
                        int challenge = 0);

} // namespace Vask
