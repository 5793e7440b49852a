#pragma once

namespace Vask
{

// The id under which each of the game's dialogs is registered with the application's dialog
// registry (at most one open dialog per id). The numbers are fixed: the application's button
// ids for a dialog's answers are made from them (id + 2000 for the first button, + 3000 for the
// second).
enum class DialogId : int
{
    MasterSelection = 1, // CharacterDialog
    DeleteProfile = 2,   // "Delete User?"
    LeaveGame = 4,       // back to the main menu during a game
    Quit = 5,            // leave the program
    RestartLevel = 6,    // restart the level or challenge, or a new level
    NewChallenge = 7,
    RestartAdventure = 8, // an adventure the profile has completed
    CreateProfile = 10,   // NewUserDialog for a new profile
    CreateNameError = 11, // the name of a new profile is refused
    EndLevel = 12,        // EndLevelDialog
    DuelRules = 13,       // the notice at the start of a duel
    Tip = 14,
    Picker = 15, // LevelScreen or TrophyScreen
    HighScoreEntry = 16,
    LoadError = 17,       // a level or saved game cannot be read
    Options = 19,         // OptionsDialog
    RenameProfile = 20,   // NewUserDialog renaming a profile
    RenameNameError = 21, // the new name is taken
    ReplayControls = 22,  // ReplayDialog
    LuckySpin = 23,       // SlotMachineDialog
    ProfilePicker = 24,   // UserDialog
    Continue = 25,        // ContinueDialog
    SaveGameError = 26,
    ReplayBrowser = 28, // ReplayFileDialog
    DeleteReplay = 29,  // the replay browser's question
    ReplayCaption = 30, // EditDialog of the replay controls
    RenameReplay = 31,  // EditDialog of the replay browser
    ReplayFileError = 32,
    PlayerFileError = 33,
    ReplayLoadError = 34,
    StoryPages = 35,       // StageDialog
    Locked = 38,           // a mode not yet unlocked
    LevelDetails = 39,     // LevelDetailsDialog
    ChallengeDetails = 40, // TrophyDetailsDialog
    TrophyRoom = 41,       // TrophyRoom
    Help = 42,             // HelpScreen
    InfoScreen = 44,       // CreditsScreen, MoreGamesScreen, UpdateAvailibleScreen
    LevelPackChoice = 45,  // GameSelectDialog
    RatePrompt = 57,       // RateViewController
};

} // namespace Vask
