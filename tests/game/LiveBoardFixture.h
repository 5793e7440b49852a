#pragma once

// A board with the real managers over the generated bundle (480x320), a profile and its own
// documents folder, for tests of saved games and replays.

#include "BoardFixture.h"
#include "support/TempDir.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "TarnLib/DataWriter.h"
#include "framework/app/VaskAppBase.h"
#include "framework/core/VaskString.h"
#include "framework/graphics/ImageService.h"
#include "game/records/GameLevelPack.h"
#include "game/records/LoadCatalogues.h"
#include "game/records/PlayerInfo.h"
#include "game/ui/SkelvDialog.h"
#include "platform/PlatformEnvironment.h"
#include "platform/Preferences.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VaskTest
{

using namespace Vask;

inline const std::string kBundle = std::string(VASK_BINARY_DIR) + "/bundle/";

// Notes the dialogs it is asked to open; opens them too when mOpenDialogs is set.
struct SaveApp : VaskTest::BoardTestApp
{
    SkelvDialog* DoDialogScroll(DialogId id, bool isModal, const std::wstring& header,
                                const std::wstring& lines, const std::wstring& footer,
                                int buttonMode) override
    {
        mDialogs.push_back(std::to_string(int(id)) + " " + WStringToString(header));
        if (!mOpenDialogs)
            return nullptr;
        return BoardTestApp::DoDialogScroll(id, isModal, header, lines, footer, buttonMode);
    }
    std::vector<std::string> mDialogs;
    bool mOpenDialogs = false;
};

// Where two records first differ, as text; "same" when they do not.
inline std::string Diff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return "differ at byte " + std::to_string(i) + " of " + std::to_string(a.size());
    return a.size() == b.size() ? "same"
                                : "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

inline std::vector<uint8_t> Bytes(const DataWriter& point)
{
    const auto* data = static_cast<const uint8_t*>(point.GetDataPtr());
    return std::vector<uint8_t>(data, data + point.GetDataLen());
}

// App: the application the board runs on, a SaveApp or one derived from it.
template <class App> class LiveBoardFixtureOn : public ::testing::Test
{
  protected:
    LiveBoardFixtureOn()
    {
        PlatformEnvironment::SetBundleDir(kBundle);
        PlatformEnvironment::SetDocumentsDir(mDocs.Path());
        Preferences::SetSharedDirectory(mDocs / "config");
        mSavedPrefix = VaskAppBase::mResPathPrefix;
        VaskAppBase::mResPathPrefix = "480x320/";
        EXPECT_EQ(LoadCatalogues(*mApp.mStageMgr, *mApp.mTrophyMgr), L"");
        mProfile.mName = "Ann";
        mApp.mPlayerInfo = &mProfile;
        mApp.SetImageService(&mImages);
        mBoard = std::make_unique<Board>(&mApp);
    }
    ~LiveBoardFixtureOn() override
    {
        mBoard.reset();
        mApp.mPlayerInfo = nullptr;
        VaskAppBase::mResPathPrefix = mSavedPrefix;
        PlatformEnvironment::SetBundleDir("");
        PlatformEnvironment::SetDocumentsDir("");
        Preferences::SetSharedDirectory(Preferences::DefaultDirectory());
        SetGameLevelPack(0);
    }

    // A quick-play game of a generated level with a ball in the air.
    void StartShot(GameMode mode = GAMEMODE_QUICKPLAY)
    {
        mApp.mGameMode = mode;
        mApp.mCurStage = 3;
        mApp.mCurLevel = 2;
        ASSERT_TRUE(mBoard->Levels().Reset());
        Vask::LogicMgrTestAccess::Of(Rules()).mScore[0] = 12345;
        Vask::LogicMgrTestAccess::Of(Rules()).mShotStats[0].mNumShots = 2;
        Rules().SetState(LOGIC_SHOT);
        auto* ball = new Ball(false);
        ball->SetPos(300, 120);
        ball->SetVelocity(1.5f, 2.0f);
        Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(ball);
        for (int i = 0; i < 20; ++i)
            mBoard->UpdateObjects(false);
    }

    // A shot with its replay point, then the board's replay button once the turn is back.
    void PressReplayAfterShot()
    {
        StartShot();
        mBoard->Record().GetReplayPoint();
        for (int i = 0; i < 15; ++i)
            mBoard->UpdateObjects(false);
        Vask::LogicMgrTestAccess::Of(Rules()).mState = LOGIC_PRESHOT;
        Vask::BoardTestAccess::Of(mBoard)->mZoom.mFade = 0;
        mBoard->ButtonDepress(1);
    }

    std::vector<uint8_t> Snapshot() { return Bytes(*mBoard->Record().GetSyncPoint()); }

    LogicMgr& Rules() { return *Vask::BoardTestAccess::Of(mBoard)->mLogicMgr; }

    VaskTest::TempDir mDocs;
    ImageService mImages;
    App mApp;
    PlayerInfo mProfile;
    std::unique_ptr<Board> mBoard;
    std::string mSavedPrefix;
};

using LiveBoardFixture = LiveBoardFixtureOn<SaveApp>;

} // namespace VaskTest
