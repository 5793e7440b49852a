#pragma once

#include <string>

namespace Vask
{

class Buffer;

// The start of a saved game as the continue question reads it.
struct SavedGameHeader
{
    int mVersion = 0;
    bool mValid = false;
    int mLevelIndex = 0; // within a challenge, from 0
    int mShots = 0;      // shots fired so far
    int mScore[2] = {0, 0};
    int mBallsLeft = 0;
    int mTrophyId = 0;            // 0 outside challenges
    std::string mLevelName;       // the level file's name without folder and extension
    bool mTwoPlayer = false;      // stored from version 52 on
    std::wstring mPlayerNames[2]; // two players only
};

// Reads the header from the start of a saved game; false when the data runs out first.
bool ReadSavedGameHeader(const Buffer& buffer, SavedGameHeader& header);

} // namespace Vask
