#include "SavedBoards.h"

#include "framework/app/VaskAppBase.h"
#include "framework/core/VaskString.h"
#include "framework/graphics/ImageService.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Ball.h"
#include "game/Board.h"
#include "game/GameLevelPack.h"
#include "game/GameMode.h"
#include "game/LoadCatalogues.h"
#include "game/LogicMgr.h"
#include "game/PlayerInfo.h"
#include "game/SkelvanderApp.h"
#include "game/SlotMachineDialog.h"
#include "game/StageMgr.h"
#include "game/TrophyMgr.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace Vask
{

namespace
{

// The application as a board needs it off screen: its resource groups are never loaded.
struct OffscreenApp : SkelvanderApp
{
    void UnloadLoadingBarResources() override {}
    void UnloadMainMenuResources() override {}
    void UnloadQuickplayResources() override {}
    void LoadGameResources() override {}
    void UnloadGameResources() override {}
};

constexpr int kMaxStartSteps = 2000;

// A quick-play board of level 1-1 for a profile, started, with a ball in the air.
class LiveBoard
{
  public:
    explicit LiveBoard(PlayerInfo& player)
    {
        mSavedPrefix = VaskAppBase::mResPathPrefix;
        VaskAppBase::mResPathPrefix = "480x320/";
        const std::wstring error = LoadCatalogues(*mApp.mStageMgr, *mApp.mTrophyMgr);
        if (!error.empty())
            throw std::runtime_error("the bundle's catalogues: " + WStringToString(error));
        SetGameLevelPack(0);
        mApp.mPlayerInfo = &player;
        mApp.SetImageService(&mImages);
        mApp.mGameMode = GAMEMODE_QUICKPLAY;
        mApp.mCurStage = 0;
        mApp.mCurLevel = 0;
        mBoard = std::make_unique<Board>(&mApp);
        mBoard->mCharactersFixed = true; // the first master plays, chosen without the selection
        if (!mBoard->Reset())
            throw std::runtime_error("the level of the saved game does not load");
        LogicMgr& rules = *mBoard->mLogicMgr;
        mApp.mWidgetManager->AddWidget(mBoard.get());
        // The level's start shows the pegs; then the turn waits for a shot.
        for (int i = 0; i < kMaxStartSteps && rules.mState != LOGIC_PRESHOT; ++i)
            mBoard->Update();
        if (rules.mState != LOGIC_PRESHOT)
            throw std::runtime_error("the level of the saved game does not start");
        rules.mScore[0] = 12345;
        rules.mShotStats[0].mNumShots = 2;
        rules.SetState(LOGIC_SHOT);
        mBall = new Ball(false);
        mBall->SetPos(300, 120);
        mBall->SetVelocity(1.5f, 2.0f);
        mBoard->AddObj(mBall);
        for (int i = 0; i < 20; ++i)
            mBoard->UpdateObjects(false);
    }
    ~LiveBoard()
    {
        mApp.mWidgetManager->RemoveWidget(mBoard.get());
        mBoard.reset();
        mApp.mPlayerInfo = nullptr;
        VaskAppBase::mResPathPrefix = mSavedPrefix;
    }

    void Save()
    {
        if (!mBoard->SaveGame())
            throw std::runtime_error("the saved game cannot be written");
    }

    ImageService mImages;
    OffscreenApp mApp;
    std::unique_ptr<Board> mBoard;
    Ball* mBall = nullptr; // owned by the board
    std::string mSavedPrefix;
};

} // namespace

void SaveLuckySpinGame(PlayerInfo& player)
{
    LiveBoard live(player);
    Board& board = *live.mBoard;
    LogicMgr& rules = *board.mLogicMgr;
    if (rules.mPegs.empty())
        throw std::runtime_error("the level of the saved game has no pegs");
    // The green peg the ball hit (any peg where the level has none).
    PhysObj* peg = rules.mPegs.front().get();
    for (const SmartPtr<PhysObj>& candidate : rules.mPegs)
        if (candidate->mRirInfo.get() != nullptr)
        {
            peg = candidate.get();
            break;
        }
    rules.mShotPowerupPegsHit = 1;
    rules.DoSlotMachine(live.mBall, peg);
    SlotMachineDialog& wheel = *board.mSlotMachineDialog;
    wheel.mAngle = 0.5f;
    wheel.mFullSpeedCount = 30;
    wheel.CalcCurLight();
    constexpr int kBrakingStep = 80;
    for (int i = 0; i < kBrakingStep; ++i)
        wheel.Update();
    if (wheel.mResultTimer != 0 || !(wheel.mSpeed < SlotMachineDialog::kFullSpeed))
        throw std::runtime_error("the lucky spin is not braking at the step to save");
    live.Save();
}

void SaveLevelEndGame(PlayerInfo& player)
{
    LiveBoard live(player);
    Board& board = *live.mBoard;
    LogicMgr& rules = *board.mLogicMgr;
    // The ball drained and none is left: the turn that would begin ends the level.
    board.RemoveObj(live.mBall);
    rules.mNumBalls[0] = 0;
    rules.BeginTurn(false);
    if (rules.mState != LOGIC_LEVELDONE)
        throw std::runtime_error("the level did not end");
    board.ShowEndLevelDialog();
    live.Save();
}

} // namespace Vask
