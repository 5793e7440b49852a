#pragma once

namespace Vask
{

// The kind of game being played.
enum GameMode
{
    GAMEMODE_NONE = 0,
    GAMEMODE_ADVENTURE = 1,
    GAMEMODE_QUICKPLAY = 2,
    GAMEMODE_DUEL = 3,
    GAMEMODE_CHALLENGE = 4,
    GAMEMODE_REPLAY = 5,
    GAMEMODE_SCREENSAVER = 6,
    GAMEMODE_ADVENTURE_DUSKLEN = 8, // the adventure of the second level pack
};

// The adventure of either level pack.
inline bool IsAdventureMode(GameMode mode)
{
    return mode == GAMEMODE_ADVENTURE || mode == GAMEMODE_ADVENTURE_DUSKLEN;
}

} // namespace Vask
