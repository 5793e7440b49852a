#pragma once

#include "framework/graphics/TRect.h"
#include "game/model/GameMode.h"

#include <string>

namespace Vask
{

class QuelLoc;
class TrophyInfo;

// What the rules and the computer opponent read of the game around them: the kind of game, the
// challenge, where the profile stands, the field's place on the board and the display's size.
// The board owns one and keeps it current; the rules hold it by reference and never write it.
struct RulesContext
{
    GameMode mGameMode = GAMEMODE_NONE; // the kind of game played
    TrophyInfo* mChallenge = nullptr;   // the challenge played, not owned; null outside one
    bool mHasProfile = false;           // a profile plays
    int mFirstPackStage = -1;           // the stage the profile last played in the first pack, -1 none
    int mFirstPackLevel = 0;            // the level it last played there
    TRect<int> mFieldRect;              // the field within the board, board units
    int mDisplayHeight = 320;           // the board's height on the display, pixels
    const QuelLoc* mStrings = nullptr;  // the player's language; null keeps the English texts
    std::string mLevelName;             // the level file played; empty for none
    bool mHasBackdrop = false;          // the level has a background object to wait for
    bool mMastersFixed = false;         // the masters were set by the game and may not be changed
    int mAutoPlay = 0;                  // above 0 the board plays by itself
    int mLevelAttempt = 0;              // how often this level was started in a row, 1 the first time
    bool mReplayViewer = false;         // a replay file is viewed on its own, outside a game
    bool mEditingLevel = false;         // the level is edited, not played

    // The string table's text for id; english without a table or such a text.
    std::wstring GetString(int id, const wchar_t* english) const;
    // A profile plays whose first-pack adventure stands before the first stage's fifth level.
    bool IsFirstPackBeginner() const;
};

} // namespace Vask
