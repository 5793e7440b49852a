#pragma once

namespace Vask
{

// The outcome of a finished level.
enum EndLevelMode
{
    ENDLEVEL_ADVENTURE_WON = 0,
    ENDLEVEL_OTHER = 1, // a game that is neither adventure nor challenge
    ENDLEVEL_LOST = 2,
    ENDLEVEL_CHALLENGE_RETRY = 3,
    ENDLEVEL_CHALLENGE_CONTINUES = 4, // a multi-level challenge goes on
    ENDLEVEL_CHALLENGE_LEVEL_WON = 5, // more levels to come
    ENDLEVEL_CHALLENGE_COMPLETE = 6,
};

} // namespace Vask
