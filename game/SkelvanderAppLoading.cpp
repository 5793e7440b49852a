// The loading thread, its completion, the music tracks and the resource groups by screen.
#include "content/ContentUpdateDriver.h"
#include "framework/app/VaskPlatform.h"
#include "framework/audio/MusicInterface.h"
#include "framework/core/MTRand.h"
#include "framework/core/VaskCommon.h"
#include "framework/resources/PropertiesParser.h"
#include "framework/resources/ResourceManager.h"
#include "game/Catalogue/Resources.h"
#include "game/SkelvanderApp.h"
#include "game/model/DialogId.h"
#include "game/play/Board.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MainMenu.h"
#include "platform/PlatformEnvironment.h"

#include <cstdio>

namespace Vask
{

std::array<std::string, SkelvanderApp::kNumLoadingGroups> SkelvanderApp::LoadingGroups() const
{
    return {"Game",       "LevelSelect",   "CharSelect",
            "CharInGame", "Dialog",        mEveningStart ? "MainMenuDusklen" : "MainMenuBorrin",
            "Interface",  "Fever",         "MainMenuCommon",
            "LuckySpin",  "LoadingThread", "Character"};
}

void SkelvanderApp::LoadingThreadProc()
{
    const bool loaded = LoadThreadGroups();
    // Loads asked on the main thread meanwhile waited for this pass.
    mResourceManager->EndLoadResources();
    if (!loaded)
        return;
    MakeFeverStars();
    GetResourceData();
    if (mContentUpdateDriver != nullptr)
        mContentUpdateDriver->ApplyUpdates();
}

bool SkelvanderApp::LoadThreadGroups()
{
    const std::array<std::string, kNumLoadingGroups> groups = LoadingGroups();
    const int first = mLoadGroupsOnDemand ? kFirstThreadGroup : 0;
    // Only what LoadNextResource steps through counts: atlas entries come with their atlas, so
    // counting them too would hold the progress below 1 for good.
    int total = 0;
    for (int i = first; i < kNumLoadingGroups; ++i)
        total += mResourceManager->GetNumImages(groups[i]) + mResourceManager->GetNumSounds(groups[i]) +
                 mResourceManager->GetNumFonts(groups[i]) + mResourceManager->GetNumAtlas(groups[i]);
    mNumLoadingThreadTasks = total;
    for (int i = first; i < kNumLoadingGroups; ++i)
    {
        mResourceManager->StartLoadResources(groups[i]);
        while (!mShutdown && mResourceManager->LoadNextResource())
            ++mCompletedLoadingThreadTasks;
        if (mShutdown)
            return false;
        if (mResourceManager->HadError())
        {
            ShowResourceError(true);
            mLoadingFailed = true;
            return false;
        }
        mResourceManager->SetGroupAsLoaded(groups[i]);
        if (!ExtractResourcesByName(mResourceManager, groups[i].c_str(), false))
        {
            ShowResourceError(true);
            mLoadingFailed = true;
            return false;
        }
    }
    return true;
}

void SkelvanderApp::MakeFeverStars()
{
    for (int i = 0; i < int(mFeverStars.size()); ++i)
        mFeverStars[size_t(i)] = GetImageById(216 + i);
}

void SkelvanderApp::LoadingThreadCompleted()
{
    PropertiesParser parser(this);
    if (!parser.ParsePropertiesFile(GetResourceDir() + "properties/content.xml"))
    {
        std::printf("Content Update: Failed to parse properties file: %s\n",
                    VaskCommon::WStringToUTF8String(parser.GetErrorText()).c_str());
        return;
    }
    // The host's --content-server, else the bundle's; a bundle that names no server asks none.
    std::string prefix = PlatformEnvironment::ContentServer();
    if (prefix.empty())
        prefix = VaskCommon::WStringToUTF8String(GetString("ContentUpdateSitePrefix", L""));
    if (prefix.empty())
    {
        std::printf("Content Update: no content server configured\n");
        return;
    }
    if (prefix.back() != '/')
        prefix += '/';
    std::printf("Content Update: URL=%s\n", prefix.c_str());
    const std::string version = VaskCommon::WStringToUTF8String(GetString("ContentCurrentVersion", L""));
    if (mContentUpdateDriver == nullptr)
        return;
    if (!version.empty())
        mContentUpdateDriver->SetContentVersion(version);
    mContentUpdateDriver->CheckForUpdates(prefix, mProductName, "en-us");
}

// Music ------------------------------------------------------------------------------------

void SkelvanderApp::LoadMusic(int track, const std::string& path)
{
    std::printf("Loading music %s\n", path.c_str());
    const bool loaded =
        mMusicInterface != nullptr && mMusicInterface->LoadMusic(track, GetResourceDir() + path);
    std::printf("Loaded music %s -- %s\n", path.c_str(), loaded ? "ok" : "failed");
}

void SkelvanderApp::PlayMusic(int track, bool loop)
{
    const int previous = mCurMusicTrack;
    mCurMusicTrack = track;
    if (mMusicInterface == nullptr)
        return;
    if (track != previous)
        mMusicInterface->StopMusic();
    mMusicInterface->PlayMusic(track, loop);
}

void SkelvanderApp::PlayMenuMusic()
{
    if (mMenuMusicPlaying)
        return;
    PlayMusic(13, true);
    mMenuMusicPlaying = true;
}

void SkelvanderApp::StopMusic()
{
    mMenuMusicPlaying = false;
    if (mMusicInterface != nullptr)
        mMusicInterface->StopMusic(0.0f);
}

void SkelvanderApp::PlayLevelMusicTrack()
{
    mMenuMusicPlaying = false;
    if (mCurStage % 2 == 0)
    {
        std::printf("Playing Level Music:  Bank A Track %d\n", mCurLevel);
        PlayMusic(mCurLevel + 3, true);
    }
    else
    {
        std::printf("Playing Level Music:  Bank B Track %d\n", mCurLevel);
        PlayMusic(mCurLevel + 8, true);
    }
}

void SkelvanderApp::PlayVictoryTrack()
{
    mMenuMusicPlaying = false;
    std::printf("Playing Victory Track!\n");
    PlayMusic(14, true);
}

void SkelvanderApp::PlayChallengeTrack()
{
    mMenuMusicPlaying = false;
    std::printf("Playing challenge track!\n");
    PlayMusic(3 + Rand() % 10, true);
}

void SkelvanderApp::SetMusicIntensityIncreasePending(int level)
{
    // No track has an order to raise: nothing is recorded.
    if (level < 7)
        GetMusicOrder(1);
}

// Resource groups by screen -----------------------------------------------------------------

void SkelvanderApp::LoadGroup(const std::string& group)
{
    if (mResourceManager->IsGroupLoaded(group))
        return;
    bool loaded = mResourceManager->LoadResources(group);
    if (!loaded)
        ShowResourceError(true);
    if (!ExtractResourcesByName(mResourceManager, group.c_str(), true))
    {
        ShowResourceError(true);
        loaded = false;
    }
    if (!loaded && mResourceErrorToReport.empty())
        mResourceErrorToReport = mResourceManager->GetErrorText();
}

void SkelvanderApp::ReportResourceError()
{
    constexpr DialogId kLoadErrorDialog = DialogId::LoadError;
    if (mResourceErrorToReport.empty() || mLoadingScreen != nullptr || GetDialog(kLoadErrorDialog) != nullptr)
        return;
    const std::wstring text = L"Loading failed: " + VaskCommon::UTF8StringToWString(mResourceErrorToReport);
    mResourceErrorToReport.clear();
    // A board without its art draws nothing to play with.
    if (mBoard != nullptr)
        ShowMainMenu();
    DoDialogScroll(kLoadErrorDialog, true, mLoc.GetString(25, L"Load Error"), text, mLoc.GetString(26, L"Ok"),
                   3);
}

void SkelvanderApp::UnloadGroups(std::initializer_list<const char*> groups)
{
    for (const char* group : groups)
        mResourceManager->DeleteResources(group);
    CleanSharedImages();
}

void SkelvanderApp::LoadGameResources()
{
    if (!mLoadGroupsOnDemand)
        return;
    LoadGroup("Game");
    LoadGroup("CharInGame");
}

void SkelvanderApp::UnloadGameResources()
{
    // A board sliding off under the next screen still draws the game art.
    if (!mLoadGroupsOnDemand || Board::LiveCount() > 0)
        return;
    if (mStoryScreen == nullptr)
        UnloadGroups({"Game", "CharInGame"});
    else
        UnloadGroups({"Game"});
}

void SkelvanderApp::LoadMainMenuResources()
{
    if (!mLoadGroupsOnDemand)
        return;
    LoadGroup("MainMenuCommon");
    if (!mEveningStart)
    {
        LoadGroup("MainMenuBorrin");
        LoadGroup("Sunglow");
    }
    else
    {
        LoadGroup("MainMenuDusklen");
        LoadGroup("DusklenForeground");
    }
    LoadGroup("CharSelect");
}

void SkelvanderApp::UnloadMainMenuResources()
{
    // A menu sliding off under the next screen still draws its art: its destructor calls here
    // again once it is gone.
    if (!mLoadGroupsOnDemand || MainMenu::LiveCount() > 0)
        return;
    // The board keeps the masters' art while one of its own dialogs holds its play.
    const bool boardHolds = mBoard != nullptr && GetDialog(DialogId::MasterSelection) != nullptr;
    if (mStoryScreen == nullptr && !boardHolds)
        mResourceManager->DeleteResources("CharSelect");
    if (!mEveningStart)
        UnloadGroups({"MainMenuCommon", "MainMenuBorrin"});
    else
        UnloadGroups({"MainMenuCommon", "MainMenuDusklen"});
    // The sun's glow and the evening foreground are the loading screen's art too: they stay while
    // one exists (it may be sliding off under the new screen).
    if (LoadingScreen::LiveCount() == 0)
        UnloadGroups({mEveningStart ? "DusklenForeground" : "Sunglow"});
}

void SkelvanderApp::LoadQuickplayResources()
{
    if (mLoadGroupsOnDemand)
        LoadGroup("LevelSelect");
}

void SkelvanderApp::UnloadQuickplayResources()
{
    if (mLoadGroupsOnDemand && mTrophyScreen == nullptr)
        UnloadGroups({"LevelSelect"});
}

void SkelvanderApp::LoadCharSelectResources()
{
    if (mLoadGroupsOnDemand)
        LoadGroup("CharSelect");
}

void SkelvanderApp::UnloadCharSelectResources()
{
    if (mLoadGroupsOnDemand)
        UnloadGroups({"CharSelect"});
}

void SkelvanderApp::UnloadLoadingBarResources()
{
    // A loading screen that still exists (it may be sliding off under a new screen) draws this
    // art; its destructor calls here again once it is gone.
    if (LoadingScreen::LiveCount() > 0)
        return;
    if (!mEveningStart)
        UnloadGroups({"Load"});
    else
        UnloadGroups({"Load", "LoadDusklen"});
}

} // namespace Vask
