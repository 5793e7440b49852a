// A replay file recorded on one display plays its shot the same on every display: the same score
// and the same field at 480x320, 960x640, 1024x768 and 1136x640 (the aim of a tap depends on the
// display; the recorded shot does not).

#include "game/LiveBoardFixture.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "framework/widgets/WidgetManager.h"
#include "game/Field/FieldView.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/RirInfo.h"
#include "game/model/GameMode.h"
#include "game/play/CharacterDialog.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/DisplayClassSetup.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

using namespace Vask;

namespace
{

struct Display
{
    int width;
    int height;
};

constexpr Display kDisplays[] = {{480, 320}, {960, 640}, {1024, 768}, {1136, 640}};
// Enough steps for the level's introduction, and for a whole shot with its tally.
constexpr int kStepLimit = 6000;

std::string Name(const Display& d)
{
    return std::to_string(d.width) + "x" + std::to_string(d.height);
}

// What a shot leaves: the score, the balls, every peg's place and whether it was hit.
std::string Outcome(const LogicMgr& rules)
{
    std::ostringstream out;
    out << "score " << Vask::LogicMgrTestAccess::Of(rules).mScore[0] << " balls "
        << Vask::LogicMgrTestAccess::Of(rules).mNumBalls[0] << " hit "
        << Vask::LogicMgrTestAccess::Of(rules).mHitPegs.size() << " goals "
        << Vask::LogicMgrTestAccess::Of(rules).mGoalPegs.size() << " pegs";
    for (const auto& peg : Vask::LogicMgrTestAccess::Of(rules).mPegs)
    {
        const bool hit = peg->mRirInfo.get() != nullptr && peg->mRirInfo->mHit;
        out << " " << int(peg->GetXPos() * 10) << "," << int(peg->GetYPos() * 10) << (hit ? "*" : "");
    }
    return out.str();
}

// The application and a quick-play board on one display over the generated bundle.
class BoardOnDisplay
{
  public:
    BoardOnDisplay(const Display& display, const std::string& docs)
    {
        ResetLayoutConstantsForTesting();
        PlatformEnvironment::SetBundleDir(VaskTest::kBundle);
        PlatformEnvironment::SetDocumentsDir(docs);
        // The application picks its display class from the platform's display.
        PlatformEnvironment::SetDisplaySize(display.height, display.width);
        mApp = std::make_unique<VaskTest::SaveApp>();
        EXPECT_EQ(LoadCatalogues(*mApp->mStageMgr, *mApp->mTrophyMgr), L"");
        mProfile.mName = "Ann";
        mApp->mPlayerInfo = &mProfile;
        mApp->SetImageService(&mImages);
        mBoard = std::make_unique<Board>(mApp.get());
        // The board reads the display's layout: its picture as high as the display's layout.
        EXPECT_EQ(FieldView::BoardHeight(), mApp->mDisplay.boardHeight);
        EXPECT_EQ(mApp->mDisplay.boardHeight, display.height == 320 ? 320 : 640) << Name(display);
        mBoard->Resize(mApp->mDisplay.gutterWidth, 0, mApp->mWidth, mApp->mHeight);
        mApp->mWidgetManager->AddWidget(mBoard.get());
    }
    ~BoardOnDisplay()
    {
        mApp->mWidgetManager->RemoveWidget(mBoard.get());
        mBoard.reset();
        mApp->mPlayerInfo = nullptr;
        mApp.reset();
        PlatformEnvironment::SetDisplaySize(320, 480);
        ResetLayoutConstantsForTesting();
        PlatformEnvironment::SetBundleDir("");
        PlatformEnvironment::SetDocumentsDir("");
        SetGameLevelPack(0);
    }

    // Steps the board until done says so or the limit; false at the limit.
    template <class Done> bool StepUntil(Done done)
    {
        for (int i = 0; i < kStepLimit; ++i)
        {
            if (done())
                return true;
            ++mApp->mUpdateCount;
            mBoard->Update();
        }
        return done();
    }

    LogicMgr& Rules() { return *Vask::BoardTestAccess::Of(mBoard)->mLogicMgr; }

    ImageService mImages;
    std::unique_ptr<VaskTest::SaveApp> mApp;
    PlayerInfo mProfile;
    std::unique_ptr<Board> mBoard;
};

class ReplaySizesTest : public ::testing::Test
{
  protected:
    ReplaySizesTest() { mSavedPrefix = VaskAppBase::mResPathPrefix; }
    ~ReplaySizesTest() override { VaskAppBase::mResPathPrefix = mSavedPrefix; }

    // Plays one shot of level 1-1 at the display, aimed by a tap at (x, y) in 480x320 pixels,
    // saves it as Replay0.qrl and answers what the shot left.
    std::string RecordShot(const Display& display, int x, int y)
    {
        BoardOnDisplay on(display, mDocs.Path());
        on.mApp->mGameMode = GAMEMODE_QUICKPLAY;
        on.mApp->mCurStage = 0;
        on.mApp->mCurLevel = 0;
        EXPECT_TRUE(on.mBoard->Levels().Reset());
        LogicMgr& rules = on.Rules();
        // The master selection that opens before a quick-play level: the default master taken.
        EXPECT_TRUE(on.StepUntil(
            [&] { return Vask::LogicMgrTestAccess::Of(rules).mState == LOGIC_CHARACTERDIALOG; }));
        on.mApp->KillDialog(CharacterDialog::kDialogId);
        Vask::BoardTestAccess::Of(on.mBoard)->mInDialog = false;
        EXPECT_TRUE(on.StepUntil(
            [&]
            {
                return Vask::LogicMgrTestAccess::Of(rules).mState == LOGIC_PRESHOT &&
                       Vask::LogicMgrTestAccess::Of(rules).mPreShotCounter == 0;
            }))
            << "state " << Vask::LogicMgrTestAccess::Of(rules).mState;
        const int scale = display.height / 320;
        rules.MouseMove(x * scale, y * scale);
        rules.MouseDown(0, 0, 1, false, false);
        rules.MouseUp(0, 0, 1, false);
        EXPECT_TRUE(on.StepUntil([&] { return Vask::LogicMgrTestAccess::Of(rules).mState == LOGIC_SHOT; }))
            << "never fired";
        EXPECT_TRUE(on.StepUntil([&] { return Vask::LogicMgrTestAccess::Of(rules).mState == LOGIC_PRESHOT; }))
            << "the turn never came back";
        EXPECT_TRUE(on.mBoard->Record().SaveReplayFile(0, L"sizes"));
        return Outcome(rules);
    }

    // Plays Replay0.qrl from the replays browser's road at the display; what its shot left.
    std::string PlayReplay(const Display& display)
    {
        BoardOnDisplay on(display, mDocs.Path());
        on.mApp->mGameMode = GAMEMODE_REPLAY;
        EXPECT_TRUE(on.mBoard->Levels().Reset());
        EXPECT_TRUE(on.mBoard->Record().LoadReplayFile(mDocs / "userdata/replays/Replay0.qrl"));
        on.mBoard->Record().ShowReplay(0);
        LogicMgr& rules = on.Rules();
        EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mReplay);
        EXPECT_TRUE(
            on.StepUntil([&] { return Vask::LogicMgrTestAccess::Of(rules).mState == LOGIC_LEVELDONE; }))
            << "the replay never ended";
        return Outcome(rules);
    }

    VaskTest::TempDir mDocs;
    std::string mSavedPrefix;
};

} // namespace

TEST_F(ReplaySizesTest, AShotRecordedOnOneDisplayReplaysTheSameOnEveryDisplay)
{
    // Taps at the same place in 480x320 pixels, recorded on each display in turn.
    for (const Display& recorded : kDisplays)
    {
        const std::string live = RecordShot(recorded, 150, 200);
        ASSERT_NE(live.rfind("score 0 ", 0), 0u)
            << "the shot scored nothing at " << Name(recorded) << ": " << live;
        for (const Display& played : kDisplays)
            EXPECT_EQ(PlayReplay(played), live)
                << "recorded at " << Name(recorded) << ", played at " << Name(played);
    }
}
