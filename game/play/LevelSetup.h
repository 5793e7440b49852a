#pragma once

#include "game/Field/PlayField.h"

#include <string>

namespace Vask
{

class Board;

// Loading a board's level and setting its game up: the level files, the level's start state, the
// choice of level and masters for the game mode, restarts, the level's emitters and background
// picture, and the mode's music. The board owns one over itself. Main thread only.
class LevelSetup
{
  public:
    using ObjectList = PlayField::ObjectList;

    explicit LevelSetup(Board& board) : mBoard(board) {}
    LevelSetup(const LevelSetup&) = delete;
    LevelSetup& operator=(const LevelSetup&) = delete;

    // Loads the level file at path over the shared base file and sets the level up; false (the
    // board cleared) when the file is missing or damaged, a damaged one with the load error
    // shown.
    bool LoadLevel(const std::string& path);
    bool LoadLevel2(const std::string& path);
    // Reads one level file into objects. A missing file gives isBase; a damaged one clears the
    // board, shows the load error and gives false.
    bool LoadLevelBase(const std::string& path, ObjectList& objects, bool isBase);
    // The start state of the loaded level: challenge values, rules, frame, launcher, masters
    // and the level's ribbons.
    void SetupLevel();
    // Restarts the game for the application's mode: chooses level and masters, loads and sets
    // the level up and starts the music. False when the level would not load; the board is then
    // empty and nothing plays.
    bool Reset();
    // Reads the profile's place, the display's height and the language into the rules' context.
    void UpdateRulesContext();
    // Switches a quick-play or duel game to the hidden level "levels/<name>.dat"; false (the
    // game as it was) in another mode or when the level is missing.
    bool LoadEasterEggLevel(const std::string& name, int index);
    // Rebuilds the emitter list from the objects, in list order.
    void RefreshEmitters();
    // Triggers every emitter whose trigger name is id (a hit object's id string; empty: none).
    void TriggerEmitters(const std::string& id);
    // Rescans the objects for large background pictures.
    void CheckForBackground();
    // Tells the player, once a run for each picture, that a level's background picture (a name
    // under the resource folder) is missing or cannot be read and the level plays without it.
    void TellMissingBackground(const std::string& picture);
    // Chooses the level for the game mode, then the masters.
    void SyncModeOptions();
    // Chooses and applies both players' masters, names and the opponent.
    void SyncCharacterOptions(bool = false);
    // Starts the music of the game mode; other modes leave the music playing.
    void PlayMusic();
    // The computer opponent's skill for a difficulty code: -1, 1, 2 give -1, 1, 10, else 0.
    static int OpponentSkill(int code);
    // Forgets the masters last drawn at random, so the next draw for each slot may give any.
    static void ForgetRandomCharacters();

  private:
    // The level's background picture as a base object, when the picture exists.
    void AddBackgroundObj(const std::string& levelPath);

    Board& mBoard;
};

} // namespace Vask
