/*
 * Gives menu tests an app that turns screen changes into log entries instead of opening screens.
 * The overrides append text to mLog, which a test compares after driving the app with Steps.
 * MenuFixture prepares the app once the base class has set a documents folder, and shuts it down
 * before that folder is taken away.
 */
#pragma once

// An application whose screen flow is recorded, with a documents folder, a base-size widget
// manager and the dialog fonts and button images the menu and its dialogs need.
#include "AppTestSteps.h"
#include "BoardFixture.h"
#include "GameWidgetsFixture.h"
#include "game/records/PlayerDataFixture.h"

#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetMover.h"
#include "game/Catalogue/Resources.h"
#include "game/SkelvanderApp.h"
#include "game/records/GameLevelPack.h"
#include "game/records/PlayerInfo.h"
#include "game/records/ProfileMgr.h"
#include "game/records/StageMgr.h"
#include "game/screens/MainMenu.h"
#include "platform/PlatformEnvironment.h"

#include <algorithm>
#include <string>

namespace VaskTest
{

struct MenuTestApp : BoardTestApp
{
    void PlayMenuMusic() override { mLog.push_back("menu music"); }
    void LoadMainMenuResources() override {}
    void ShowMainMenu() override { mLog.push_back("main menu"); }
    void StartGame(int mode) override { mLog.push_back("start game " + std::to_string(mode)); }
    void StartAdventureGame(Vask::GameMode mode) override
    {
        mLog.push_back("adventure " + std::to_string(int(mode)));
    }
    // The answer comes from mHasSave, whatever the two arguments are, so a test chooses the path
    // with or without a saved game by setting that field first.
    bool CheckSaveGame(bool, bool) override
    {
        mLog.push_back("check save");
        return mHasSave;
    }
    void ShowAdventureScreen(bool second) override { Note("adventure screen", second); }
    void ShowTrophyScreen(bool a) override { Note("challenge picker", a); }
    // Only the middle flag reaches the log; a change in the other two leaves the recorded entry
    // the same.
    void ShowLevelScreen(bool, bool fresh, bool) override { Note("level picker", fresh); }
    void ShowStoryScreen(bool a, bool b) override { mLog.push_back(Flags("story", a, b)); }
    void ShowGameSelectDialog(int type) override { mLog.push_back("pack choice " + std::to_string(type)); }
    void DoConfirmRestartAdventureDialog() override { mLog.push_back("restart adventure?"); }
    void ViewReplaysWithTip() override { mLog.push_back("replays"); }
    void DoOptionsDialog() override { mLog.push_back("options"); }
    void DoUserDialog() override { mLog.push_back("profiles"); }
    void ShowMoreGamesScreen() override { mLog.push_back("more games"); }
    void ShowUpdateAvailibleScreen() override { mLog.push_back("update screen"); }
    void ShowRateView() override { mLog.push_back("rate view"); }
    void SyncGameCenterAchievements() override { mLog.push_back("sync achievements"); }

    // A flag becomes a trailing digit: Note("level picker", true) logs "level picker 1".
    void Note(const std::string& what, bool flag) { mLog.push_back(what + (flag ? " 1" : " 0")); }
    static std::string Flags(const std::string& what, bool a, bool b)
    {
        return what + (a ? " 1" : " 0") + (b ? " 1" : " 0");
    }

    bool mHasSave = false;
};

class MenuFixture : public PlayerDataFixture
{
  protected:
    void SetUp() override
    {
        // The base class comes first because it points the documents folder at this test's own
        // directory, which must be in place before the app is prepared.
        PlayerDataFixture::SetUp();
        PrepareApp(mApp, 480, 320);
        mGlobals.Set(&Vask::FONT_BUTTON, &mFont);
        mGlobals.Set(&Vask::IMAGE_DLG_BUTTON3, &mButtons);
    }
    void TearDown() override
    {
        // Shutdown runs while the documents folder is still set; the base TearDown at the end
        // clears it.
        mApp.Shutdown();
        Vask::PlatformEnvironment::SetBundleDir("");
        Vask::SkelvanderApp::mGameLevelPack = 0;
        PlayerDataFixture::TearDown();
    }

    // The new profile also becomes the app's current player, replacing the one set before.
    Vask::PlayerInfo* AddProfile(const std::string& name = "Ann")
    {
        mApp.mPlayerInfo = mApp.mProfileMgr->AddProfile(name);
        return mApp.mPlayerInfo;
    }

    void Steps(int count) { RunAppSteps(mApp, count); }

    bool InTree(const Vask::Widget* widget) const { return InWidgetTree(mApp, widget); }

    MenuTestApp mApp;
    GlobalSwap mGlobals;
    TenPixelFont mFont;
    SizedImage mButtons{60, 120, 1, 3};
};

} // namespace VaskTest
