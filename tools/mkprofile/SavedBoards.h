#pragma once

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

} // namespace Vask
