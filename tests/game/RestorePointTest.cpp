// Entering the background (restore point, profile, game in progress, a replay going back to its
// browser) and going back into the saved game at the next start.

#include "LiveBoardFixture.h"

#include "framework/app/VaskPlatform.h"
#include "game/records/StageMgr.h"
#include "game/screens/ReplayFileDialog.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Vask;
namespace fs = std::filesystem;

namespace
{

// The saved-game check is the continue question's; here it notes its call and answers as told.
struct RestoreApp : VaskTest::SaveApp
{
    // Each entry reads mode, stage/level and the at-once mark, taken from the app's fields at the
    // moment of the call. Mode 8 at stage 11, level 2 gives "8 11/2 at once", so a place set only
    // after the check would show up as a mismatch.
    bool CheckSaveGame(bool resumeAtOnce, bool) override
    {
        mChecks.push_back(std::to_string(mGameMode) + " " + std::to_string(mCurStage) + "/" +
                          std::to_string(mCurLevel) + (resumeAtOnce ? " at once" : ""));
        return mSaveFound;
    }
    std::vector<std::string> mChecks;
    bool mSaveFound = false;
};

class RestorePointTest : public VaskTest::LiveBoardFixture
{
  protected:
    int Stored(const char* key)
    {
        // Starts at a value no test expects, so a read that leaves it untouched cannot pass for a
        // stored 0.
        int32_t value = -99;
        mApp.RegistryReadInteger(key, &value);
        return value;
    }
};

} // namespace

TEST_F(RestorePointTest, TheBackgroundWritesWhereThePlayerWas)
{
    // On the menu: location 0, the mode as it was.
    mApp.RegistryWriteInteger("RestoreGameMode", 7);
    mApp.mDuelTally.mWins[1] = 3;
    mApp.mDuelTally.mWinner = 1;
    mApp.AppEnteredBackground();
    EXPECT_EQ(Stored("RestoreLocation"), 0);
    EXPECT_EQ(Stored("RestoreGameMode"), 7);
    EXPECT_EQ(Stored("mTwoPlayerWins1"), 3);
    EXPECT_EQ(Stored("mTwoPlayerWinner"), 1);

    // In a quick-play game with a shot fired: location 1, mode 2, the game saved.
    StartShot();
    // The app only borrows the board. The fixture keeps ownership, so the pointer is taken back
    // right after the call.
    mApp.mBoard = mBoard.get();
    mBoard->mIsDown = true;
    mApp.AppEnteredBackground();
    mApp.mBoard = nullptr;
    EXPECT_EQ(Stored("RestoreLocation"), 1);
    EXPECT_EQ(Stored("RestoreGameMode"), GAMEMODE_QUICKPLAY);
    EXPECT_FALSE(mBoard->mIsDown) << "a touch under way is over";
    EXPECT_TRUE(fs::exists(mProfile.GetSavedGameName(GAMEMODE_QUICKPLAY, 0)));

    // The next start reads it back.
    mApp.mRestoreLocation = 0;
    // Wiped in memory along with the location, so the 1 and the 3 expected below can only come
    // from the stored values.
    mApp.mDuelTally.mWins[1] = 0;
    mApp.ReadRestoreInfo();
    EXPECT_EQ(mApp.mRestoreLocation, 1);
    EXPECT_EQ(mApp.mRestoreGameMode, GAMEMODE_QUICKPLAY);
    EXPECT_EQ(mApp.mDuelTally.mWins[1], 3);
}

TEST_F(RestorePointTest, AReplayFromTheBrowserGoesBackToTheBrowser)
{
    StartShot();
    mBoard->Record().GetReplayPoint();
    ASSERT_TRUE(mBoard->Record().SaveReplayFile(1, L"one"));
    // The recorded board goes once its replay is on disk; the board checked after HandleYes is the
    // app's own.
    mBoard.reset();

    mApp.mGameMode = GAMEMODE_REPLAY;
    mApp.DoReplayFileDialog(true, true);
    auto* browser = dynamic_cast<ReplayFileDialog*>(mApp.GetDialog(ReplayFileDialog::kDialogId));
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(browser->HandleYes());
    // With this browser closed, the one found after entering the background has to be newly
    // opened.
    browser->KillDialog();
    mApp.ProcessSafeDeleteList();
    ASSERT_NE(mApp.mBoard, nullptr);

    mApp.AppEnteredBackground();
    EXPECT_NE(mApp.GetDialog(ReplayFileDialog::kDialogId), nullptr);
    EXPECT_EQ(mApp.mBoard, nullptr);
    EXPECT_EQ(Stored("RestoreLocation"), 0);
    mApp.KillDialog(ReplayFileDialog::kDialogId);
    mApp.ProcessSafeDeleteList();
}

TEST(RestoreGameTest, AnAdventureRestoresTheProfilesPlaceClampedToItsPack)
{
    VaskTest::TempDir docs;
    PlatformEnvironment::SetBundleDir(VaskTest::kBundle);
    PlatformEnvironment::SetDocumentsDir(docs.Path());
    RestoreApp app;
    ASSERT_EQ(LoadCatalogues(*app.mStageMgr, *app.mTrophyMgr), L"");
    PlayerInfo profile;
    app.mPlayerInfo = &profile;
    struct Case
    {
        int mode, pack, lastStage, lastLevel;
        std::string check;
    };
    // In pack 1, stage 3 is raised to 11 with level 2 kept, and level 7 at stage 15 is lowered to
    // 4. Mode 1 takes 6/1 unchanged from pack 0. Mode 2 is no adventure, so it ignores the stored
    // 6/1 and keeps the 0/0 set at the top of the loop.
    for (const Case& c : {Case{8, 1, 3, 2, "8 11/2 at once"}, Case{8, 1, 15, 7, "8 15/4 at once"},
                          Case{1, 0, 6, 1, "1 6/1 at once"}, Case{2, 0, 6, 1, "2 0/0 at once"}})
    {
        app.mChecks.clear();
        app.mCurStage = 0;
        app.mCurLevel = 0;
        profile.mLastStageStage[c.pack] = c.lastStage;
        profile.mLastStageLevel[c.pack] = c.lastLevel;
        app.mRestoreGameMode = c.mode;
        app.mRestoreGameLevelPack = 0;
        // False is the answer of CheckSaveGame, where mSaveFound stays unset; mode and place are
        // filled in all the same.
        EXPECT_FALSE(app.RestoreGame()) << "no saved game";
        EXPECT_EQ(app.mChecks, std::vector<std::string>{c.check});
        EXPECT_EQ(app.mGameMode, c.mode);
    }
    // The profile is declared after the app and so is destroyed before it; the app must not keep
    // its address.
    app.mPlayerInfo = nullptr;
    // The folders and the level pack outlive this test, so they are reset for whatever runs next
    // in the process.
    PlatformEnvironment::SetBundleDir("");
    PlatformEnvironment::SetDocumentsDir("");
    SetGameLevelPack(0);
}
