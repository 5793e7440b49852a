#pragma once

#include "framework/app/VaskAppBase.h"
#include "game/FloatingTextPatMgr.h"
#include "game/GameMode.h"
#include "game/GameStats.h"

namespace Vask
{

class Board;
class CharacterMgr;
class HighScoreMgr;
class ImageMgr;
class LevelInfo;
class PlayerInfo;
class ProfileMgr;
class SkelvDialog;
class StageMgr;
class StatsMgr;
class TrophyMgr;

// The game's application object. So far it holds what the play screen reads of it (the
// masters, the image cache, the profiles and the current one, the mode, stage, level and music
// track) and the resource-group and dialog operations the board calls; start-up, loading,
// screens and settings fill it in later. The operations are virtual so a test can watch them.
class SkelvanderApp : public VaskAppBase
{
  public:
    SkelvanderApp();
    ~SkelvanderApp() override;

    virtual void UnloadLoadingBarResources() {}
    virtual void UnloadMainMenuResources() {}
    virtual void UnloadQuickplayResources() {}
    virtual void LoadGameResources() {}
    virtual void UnloadGameResources() {}
    // The in-game options dialog.
    virtual void DoOptionsDialog() {}
    // Start the level, challenge and menu music.
    virtual void PlayLevelMusicTrack() {}
    virtual void PlayChallengeTrack() {}
    virtual void PlayMenuMusic() {}
    // Opens a game dialog through the registry (replacing one under the same id) and slides it
    // in from above; null when the registry made no game dialog.
    virtual SkelvDialog* DoDialogScroll(int id, bool isModal, const std::wstring& header,
                                        const std::wstring& lines, const std::wstring& footer,
                                        int buttonMode);
    // The level of the current stage and level, or null when the catalogue lacks either.
    virtual LevelInfo* GetCurLevelInfo();
    // The highest master the player may meet.
    int GetMaxUnlockedCharacter() const { return 20; }
    // Moves the adventure on by count levels.
    virtual void IncLevel(int) {}

    GameMode mGameMode = GAMEMODE_NONE; // mode of the current or last game
    int mCurStage = 0;
    int mCurLevel = 0;
    int mCurTrophyId = 0;
    int mCurMusicTrack = -1;           // the playing music track, -1 none
    Board* mBoard = nullptr;           // the play screen of the current game
    CharacterMgr* mCharacterMgr;       // owned
    ImageMgr* mImageMgr;               // owned
    ProfileMgr* mProfileMgr;           // owned
    PlayerInfo* mPlayerInfo = nullptr; // the current profile, owned by mProfileMgr
    StageMgr* mStageMgr;               // owned: the stage and level catalogue
    TrophyMgr* mTrophyMgr;             // owned: the challenge catalogue
    int mMaxStage = 0;                 // furthest stage and level reached (the screensaver's
    int mMaxLevel = 0;                 // bounds without a profile)
    // Localises floating texts; installed for them while the application lives.
    FloatingTextPatMgr mFloatingTextPatMgr;
    HighScoreMgr* mHighScoreMgr; // owned: the levels' top-ten lists
    StatsMgr* mStatsMgr;         // owned: the play statistics
    // The duel tally of this run: wins, the last winner (-1 a tie) and its streak, statistics and
    // point totals per player.
    int mTwoPlayerWins[2] = {0, 0};
    int mTwoPlayerWinner = -1;
    int mTwoPlayerWinStreak = 0;
    GameStats mTwoPlayerStats[2];
    int mTwoPlayerPoints[2] = {0, 0};
};

} // namespace Vask
