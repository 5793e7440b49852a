#pragma once

#include <deque>
#include <memory>

namespace Vask
{

class DataWriter;

// The board's instant replays: the snapshots of the last shot and the live game while one plays.
struct ReplayState
{
    bool mMode = false;                              // the board shows replays only (a replay file played)
    int mStartDelay = 0;                             // updates a replay shown holds still before it plays
    int mButtonPresses = 0;                          // the instant-replay button's presses this game
    std::deque<std::unique_ptr<DataWriter>> mPoints; // snapshots of the last shot
    std::unique_ptr<DataWriter> mLivePoint;          // the live game while a replay plays
};

} // namespace Vask
