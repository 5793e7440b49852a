#pragma once

#include "framework/app/VaskAppBase.h"
#include "game/GameMode.h"

namespace Vask
{

class Board;
class CharacterMgr;
class ImageMgr;
class PlayerInfo;
class ProfileMgr;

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
};

} // namespace Vask
