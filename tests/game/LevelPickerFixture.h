/*
 * Stands in for the application around a level or challenge picker, so tests can fill the
 * catalogues, choose how far the player has got and read which screens were asked for. The world
 * builds a full catalogue on construction; a test may then refill it, add challenges and attach a
 * profile, and the picker under test reads all of it through mApp. Screen changes end up as
 * strings in mApp.mLog, in call order.
 */
#pragma once

#include "framework/core/VaskString.h"
#include "game/SkelvanderApp.h"
#include "game/records/GameLevelPack.h"
#include "game/records/LevelInfo.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/TrophyMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VaskTest
{

// The application as a picker sees it: resource groups and screen changes written down.
struct PickerTestApp : Vask::SkelvanderApp
{
    // The resource calls do nothing, so a picker can ask for loads and unloads without any images,
    // and they leave no entry in mLog.
    void LoadQuickplayResources() override {}
    void UnloadQuickplayResources() override {}
    void UnloadMainMenuResources() override {}
    void UnloadGameResources() override {}
    void ShowMainMenu() override { mLog.push_back("main menu"); }
    void ShowBoard(bool a, bool b, bool c) override
    {
        // The three flags become digits in argument order: ShowBoard(true, false, true) logs
        // "board 101".
        mLog.push_back(std::string("board ") + (a ? "1" : "0") + (b ? "1" : "0") + (c ? "1" : "0"));
    }
    void ShowLevelScreen(bool noSlide, bool a, bool b) override
    {
        mLog.push_back(std::string("levels ") + (noSlide ? "1" : "0") + (a ? "1" : "0") + (b ? "1" : "0"));
    }
    std::vector<std::string> mLog;
};

// A catalogue of stages with five levels named "s<stage>l<level>" each (23 stages: both packs
// full) and an optional profile whose furthest positions the test sets.
struct LevelPickerWorld
{
    LevelPickerWorld() { FillCatalogue(23); }
    ~LevelPickerWorld()
    {
        // mProfile is declared after mApp and so is destroyed first; the pointer is dropped here
        // so that the application does not outlive what it points to.
        mApp.mPlayerInfo = nullptr;
        // The level pack is kept in globals that outlast the test, so both go back to 0 for the
        // next one.
        Vask::SetGameLevelPack(0);
        Vask::SkelvanderApp::mGameLevelPack = 0;
    }

    // Replaces the whole catalogue. lastStageLevels shortens or lengthens the last stage alone:
    // FillCatalogue(3, 2) gives stages of 5, 5 and 2 levels.
    void FillCatalogue(int stages, int lastStageLevels = 5)
    {
        Vask::StageMgr& mgr = *mApp.mStageMgr;
        mgr.Clear();
        for (int s = 0; s < stages; ++s)
        {
            Vask::SmartPtr<Vask::StageInfo> stage(new Vask::StageInfo());
            const int levels = s == stages - 1 ? lastStageLevels : 5;
            for (int l = 0; l < levels; ++l)
            {
                Vask::SmartPtr<Vask::LevelInfo> level(new Vask::LevelInfo());
                level->mStageNum = s;
                level->mLevelNum = l;
                level->mName = LevelName(s, l);
                // Numbers and names count from 0 but the displayed name from 1: stage 2, level 3
                // is "s2l3", shown as "Level 3-4".
                level->mDisplayName = Vask::StrFormat(L"Level %d-%d", s + 1, l + 1);
                stage->mLevels.push_back(level);
                // The stage's list and the map by name get the same level, so a lookup by either
                // route must agree.
                mgr.mLevelMap[level->mName] = level;
            }
            mgr.mStages.push_back(stage);
        }
    }

    // Challenge pages of five (challenge ids 100 + index, one level each: "s<page>l<slot>"),
    // page names "Page <n>" and descriptions "About page <n>".
    void FillChallenges(int pages)
    {
        Vask::TrophyMgr& mgr = *mApp.mTrophyMgr;
        mgr.Clear();
        for (int p = 0; p < pages; ++p)
        {
            Vask::TrophyPage page;
            page.mName = Vask::StrFormat(L"Page %d", p);
            page.mDesc = Vask::StrFormat(L"About page %d", p);
            for (int k = 0; k < 5; ++k)
            {
                Vask::SmartPtr<Vask::TrophyInfo> trophy(new Vask::TrophyInfo());
                trophy->mId = 100 + p * 5 + k;
                trophy->mName = Vask::StrFormat(L"Challenge %d", p * 5 + k);
                // The stage wraps at 23 to stay inside the default catalogue: page 23 uses stage 0
                // again.
                trophy->mLevels.push_back(LevelName(p % 23, k));
                page.mTrophies.push_back(trophy);
                mgr.mTrophyMap[trophy->mId] = trophy;
            }
            mgr.mPages.push_back(page);
        }
    }

    // Index 13 is slot 3 of page 2, the challenge with id 113. The index must lie within the pages
    // filled before.
    Vask::TrophyInfo& Challenge(int index)
    {
        return *mApp.mTrophyMgr->mPages[size_t(index / 5)].mTrophies[size_t(index % 5)].get();
    }

    static std::string LevelName(int stage, int level)
    {
        return "s" + std::to_string(stage) + "l" + std::to_string(level);
    }

    // Gives the application a profile with these furthest positions.
    Vask::PlayerInfo& UseProfile(int stage0, int level0, int stage1, int level1)
    {
        mProfile.mMaxStage[0] = stage0;
        mProfile.mMaxLevel[0] = level0;
        mProfile.mMaxStage[1] = stage1;
        mProfile.mMaxLevel[1] = level1;
        mApp.mPlayerInfo = &mProfile;
        // The application points at this same object, so a test can go on changing the profile
        // through the reference.
        return mProfile;
    }

    PickerTestApp mApp;
    Vask::PlayerInfo mProfile;
};

// GoogleTest builds a new fixture for each test, so each starts from the full catalogue, without
// challenges or a profile.
class LevelPickerFixture : public ::testing::Test, public LevelPickerWorld
{
};

} // namespace VaskTest
