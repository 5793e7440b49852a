#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Vask
{

// The game's only way into the services SDK: switches analytics tracking on and reports each
// finished adventure or quick-play board as six custom analytics events. Static only; holds no
// state and never reports failure to the game.
class TesselMgr
{
  public:
    using Param = std::pair<std::string, std::string>; // key type, value

    enum EEvents
    {
        EVENT_BOARD_REPLAYS = 2410,
        EVENT_BOARD_DEVICE = 2411,
        EVENT_BOARD_RESULT = 2412,
        EVENT_BOARD_MODE = 2413,
        EVENT_BOARD_SCORE = 2414,
        EVENT_BOARD_ZOOM = 2437
    };

    // What a finished board reports, read as the rules engine leaves it.
    struct BoardStats
    {
        unsigned long long gameId = 0; // Board::GameID()
        bool hasLevel = false;         // the application's current level record exists
        int stage = 0;                 // its stage and level indexes, from 0
        int level = 0;
        int selectedMaster = 0; // the master selected for player one in the current profile
        int gameMode = 0;       // the board's GameMode
        int score = 0;          // the first player's score
        int scoreAtClear = 0;   // that score when the rules engine was cleared for this level
        int shots = 0;          // the first player's shots of this level
        int levelPlays = 0;     // wins plus losses of the level record
        int replaysOpened = 0;  // instant replays opened on this board
        int zooms = 0;          // double-tap zooms on this board
        bool muted = false;     // the application is muted
        bool connected = false; // the device is connected to a network
    };

    static Param MakeParam(std::string keyType, std::string value);
    static Param MakeParam(std::string keyType, int value);
    static Param MakeParam(std::string keyType, unsigned long long value);

    // Sends one custom event ("OMBRANTTRACKING::CUSTOM") to the tracking component.
    static void LogEvent(EEvents event, const std::vector<Param>& params);
    // Switches tracking and shows the device and back-end user ids (to nobody).
    static void EnableTracking(bool enable);
    // Receives a text for display; nothing is shown.
    static void displayAlertViewWithMessage(const std::string& message);
    // Reports a finished board, `result` 1 cleared or 2 lost; always true.
    static bool BoardEndLogStats(const BoardStats& stats, int result);
    // (stage + 1) * 256 + (level + 1); 0 without a level record.
    static unsigned long long LevelKey(const BoardStats& stats);
    // The label of a game mode ("Adventure", "Quick Play", ...); empty for unknown modes.
    static std::string ModeLabel(int gameMode);
};

} // namespace Vask
