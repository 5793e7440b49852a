// The profile's awards reported as achievements, and the sign-in offer with its notice file.
#include "BoardFixture.h"
#include "game/records/PlayerDataFixture.h"

#include "framework/app/VaskDevice.h"
#include "framework/app/VaskGameCenter.h"
#include "framework/app/VaskTracker.h"
#include "game/SkelvanderApp.h"
#include "game/records/PlayerInfo.h"
#include "platform/LocalGameCenter.h"
#include "platform/PlatformEnvironment.h"
#include "platform/Preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{

// Runs the app against a temporary settings folder and a pretended device: system 6.1, a fixed
// machine identifier and a local player who is signed in. These settings are process-wide rather
// than members of the app, so SetUp puts them in place before each test.
class Achievements : public VaskTest::PlayerDataFixture
{
  protected:
    void SetUp() override
    {
        PlayerDataFixture::SetUp();
        Vask::Preferences::SetSharedDirectory(mSettings.Path());
        Vask::PlatformEnvironment::SetSystemVersion("6.1");
        Vask::PlatformEnvironment::SetMachineIdentifier("linux-x86_64");
        Vask::PlatformEnvironment::SetLocalPlayerSignedIn(true);
        // The device model is cached, so one worked out under an earlier identifier has to be
        // dropped after the identifier changes.
        Vask::VaskDevice::ResetDeviceModelCache();
    }
    void TearDown() override
    {
        // Moves the preferences off the temporary folder while mSettings still exists; the member
        // is destroyed only after TearDown.
        Vask::Preferences::SetSharedDirectory(Vask::Preferences::DefaultDirectory());
        Vask::VaskDevice::ResetDeviceModelCache();
        PlayerDataFixture::TearDown();
    }

    // The rows reported so far.
    std::set<int> Reported()
    {
        // Works backwards from the stored achievements: each row's identifier is looked up among
        // them, and the rows found are collected. The expectation on the load does not stop the
        // function, so the loop tests stored again and a failed load gives an empty set.
        std::set<int> rows;
        const auto stored = Vask::LocalGameCenter::LoadAchievements();
        EXPECT_TRUE(stored.has_value());
        for (int row = 0; row < Vask::SkelvanderApp::kNumAchievements; ++row)
            if (stored && stored->count(Vask::SkelvanderApp::GetAchievementGameCenterID(row)) != 0)
                rows.insert(row);
        return rows;
    }

    VaskTest::BoardTestApp mApp;
    VaskTest::TempDir mSettings;
};

TEST_F(Achievements, EveryEarnedAwardIsReportedOnEachSync)
{
    Vask::VaskGameCenter::sharedInstance()->authenticateLocalPlayer();
    struct Case
    {
        // Shown when the rows differ, to tell which case failed.
        const char* name;
        std::function<void(Vask::PlayerInfo&)> earn;
        std::set<int> rows;
    };
    // Second-pack progress s earns rows 14 to s + 2: stage 12 gives row 14 alone, stage 22 gives
    // 14 to 24, and stage 30 still ends at 24.
    const std::vector<Case> cases = {
        {"nothing yet", [](Vask::PlayerInfo&) {}, {}},
        {"badges 3, rank 2, second pack at stage 11",
         [](Vask::PlayerInfo& p)
         {
             // Three badges give rows 0 to 2 and rank 2 gives rows 10 and 11; stage 11 adds
             // nothing.
             p.mBadgeCount = 3;
             p.mMenuRank = 2;
             p.mMaxStage[1] = 11;
         },
         {0, 1, 2, 10, 11}},
        {"second pack stage 12", [](Vask::PlayerInfo& p) { p.mMaxStage[1] = 12; }, {14}},
        {"second pack finished",
         [](Vask::PlayerInfo& p) { p.mMaxStage[1] = 22; },
         {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
        {"a stage past the last names no trophy row",
         [](Vask::PlayerInfo& p) { p.mMaxStage[1] = 30; },
         {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
        {"all aced, rank 3, ten badges",
         [](Vask::PlayerInfo& p)
         {
             // Ten badges fill rows 0 to 9, rank 3 fills 10 to 12, and the aced trophy is row 13.
             p.mBadgeCount = 10;
             p.mMenuRank = 3;
             p.mShowedAcedTrophy = true;
         },
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {"room trophies won but only two shown",
         [](Vask::PlayerInfo& p)
         {
             // Room trophy i is row 25 + i and counts once shown, not once won, so indices 1 and 3
             // give 26 and 28.
             p.mRoomTrophiesWon = {1, 1, 1, 1};
             p.mRoomTrophiesShown = {0, 1, 0, 1};
         },
         {26, 28}},
    };
    for (const Case& c : cases)
    {
        // Clears the rows of the previous case, which would otherwise be mixed into this one's
        // result.
        ASSERT_TRUE(Vask::LocalGameCenter::ResetAchievements());
        Vask::PlayerInfo profile;
        // The base value for cases that leave the second pack alone; it is one stage short of row
        // 14.
        profile.mMaxStage[1] = 11;
        c.earn(profile);
        mApp.mPlayerInfo = &profile;
        // Raises the loaded flag that the sync below is expected to lower again.
        Vask::VaskTracker::appDidLoadGameCenterAchievements();
        mApp.SyncGameCenterAchievements();
        EXPECT_EQ(Reported(), c.rows) << c.name;
        EXPECT_FALSE(Vask::IsGameCenterAchievementsLoaded()) << "the menu waits for the next load";
    }

    // Without a profile nothing is reported and the sync does not count as done.
    ASSERT_TRUE(Vask::LocalGameCenter::ResetAchievements());
    // Also replaces the pointer to the last case's profile, which ended with its loop pass.
    mApp.mPlayerInfo = nullptr;
    Vask::VaskTracker::appDidLoadGameCenterAchievements();
    mApp.SyncGameCenterAchievements();
    EXPECT_TRUE(Reported().empty());
    // The flag staying up is what shows that the sync did not complete.
    EXPECT_TRUE(Vask::IsGameCenterAchievementsLoaded());
    // Row 28 is the highest the cases reach; the numbers on either side of the table give an empty
    // identifier instead of failing.
    EXPECT_EQ(Vask::SkelvanderApp::GetAchievementGameCenterID(29), "");
    EXPECT_EQ(Vask::SkelvanderApp::GetAchievementGameCenterID(-1), "");
}

TEST_F(Achievements, FirstSignInOfferOnlyLeavesTheNoticeFile)
{
    const std::string notice = Docs("game_center.dat");
    // Loading the achievements marks them loaded: the sign of an authentication.
    const auto offer = [&](bool force)
    {
        // Lowers the loaded flag first, so a true result can only come from the offer just made.
        Vask::AppDidSyncWithGameCenterAchievements();
        mApp.ShowGameCenterLogin(force);
        return Vask::IsGameCenterAchievementsLoaded();
    };
    EXPECT_FALSE(offer(true)) << "the first offer on a device does not ask";
    EXPECT_TRUE(std::filesystem::exists(notice));
    EXPECT_TRUE(mApp.mGameCenterLoginOffered);
    EXPECT_FALSE(offer(false)) << "considered once in this run";
    EXPECT_TRUE(offer(true)) << "a forced offer asks";

    // A new run on the same device asks at the first offer.
    VaskTest::BoardTestApp next;
    // The flag is shared between applications and the forced offer above left it raised, so it is
    // lowered before the new run is tried.
    Vask::AppDidSyncWithGameCenterAchievements();
    // Needs no force: the notice file is already there and this application has not offered yet.
    next.ShowGameCenterLogin(false);
    EXPECT_TRUE(Vask::IsGameCenterAchievementsLoaded());

    // Where the service is unavailable nothing happens at all.
    std::filesystem::remove(notice);
    Vask::PlatformEnvironment::SetSystemVersion("4.0");
    VaskTest::BoardTestApp old;
    // Forced, so that the old system version is the only thing left to hold the offer back.
    old.ShowGameCenterLogin(true);
    EXPECT_FALSE(old.mGameCenterLoginOffered);
    EXPECT_FALSE(std::filesystem::exists(notice));
}

} // namespace
