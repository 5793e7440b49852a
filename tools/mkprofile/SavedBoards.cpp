#include "SavedBoards.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "TarnLib/DataWriter.h"
#include "framework/app/VaskAppBase.h"
#include "framework/core/MTRand.h"
#include "framework/core/VaskString.h"
#include "framework/graphics/ImageService.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Field/Ball.h"
#include "game/Field/LayoutConstants.h"
#include "game/OffscreenApp.h"
#include "game/SkelvanderApp.h"
#include "game/model/GameMode.h"
#include "game/play/Board.h"
#include "game/play/SlotMachineDialog.h"
#include "game/records/GameLevelPack.h"
#include "game/records/LevelInfo.h"
#include "game/records/LoadCatalogues.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/TrophyMgr.h"
#include "game/rules/LogicMgr.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace Vask
{

namespace
{

constexpr int kMaxStartSteps = 2000;
// The computer's turns on the way to the last orange peg: 10 balls and the free ones, each shot
// well under 3,000 steps.
constexpr int kMaxPlaySteps = 60000;
constexpr int kComputerSkill = 10;
// Challenges 1 to 40 belong to the first pack, the rest to the second.
constexpr int kFirstPackChallenges = 40;

// A quick-play board of level 1-1 for a profile, or the first level of a challenge, started and
// waiting for the first shot.
class LiveBoard
{
  public:
    explicit LiveBoard(PlayerInfo& player, int challenge = 0)
    {
        // As in a process of its own: the shared generator at its seed and no master drawn yet,
        // so a point plays the same whichever points ran before it in the same call.
        gCommonMTRand.SRand(0);
        LevelSetup::ForgetRandomCharacters();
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
        if (challenge != 0)
        {
            if (mApp.mTrophyMgr->GetTrophyInfoById(challenge) == nullptr)
                throw std::runtime_error("no challenge " + std::to_string(challenge));
            mApp.SetLevelPack(challenge > kFirstPackChallenges ? 1 : 0);
            mApp.mGameMode = GAMEMODE_CHALLENGE;
            mApp.mCurTrophyId = challenge;
        }
        mBoard = std::make_unique<Board>(&mApp);
        mBoard->SetCharactersFixed(true); // the first master plays, chosen without the selection
        if (!mBoard->Levels().Reset())
            throw std::runtime_error("the level of the saved game does not load");
        LogicMgr& rules = *mBoard->Logic();
        mApp.mWidgetManager->AddWidget(mBoard.get());
        // The level's start shows the pegs; then the turn waits for a shot.
        for (int i = 0; i < kMaxStartSteps && LogicMgrTestAccess::Of(rules).mState != LOGIC_PRESHOT; ++i)
            mBoard->Update();
        if (LogicMgrTestAccess::Of(rules).mState != LOGIC_PRESHOT)
            throw std::runtime_error("the level of the saved game does not start");
    }
    ~LiveBoard()
    {
        mApp.mWidgetManager->RemoveWidget(mBoard.get());
        mBoard.reset();
        mApp.mPlayerInfo = nullptr;
        VaskAppBase::mResPathPrefix = mSavedPrefix;
    }

    // Two shots taken, score 12,345, and a ball in the air.
    void BallInFlight()
    {
        LogicMgr& rules = *mBoard->Logic();
        LogicMgrTestAccess::Of(rules).mScore[0] = 12345;
        LogicMgrTestAccess::Of(rules).mShotStats[0].mNumShots = 2;
        rules.SetState(LOGIC_SHOT);
        mBall = new Ball(false);
        mBall->SetPos(300, 120);
        mBall->SetVelocity(1.5f, 2.0f);
        mBoard->Field().AddObj(mBall);
        for (int i = 0; i < 20; ++i)
            mBoard->UpdateObjects(false);
    }

    void Save()
    {
        if (!mBoard->Record().SaveGame())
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
    live.BallInFlight();
    Board& board = *live.mBoard;
    LogicMgr& rules = *board.Logic();
    if (LogicMgrTestAccess::Of(rules).mPegs.empty())
        throw std::runtime_error("the level of the saved game has no pegs");
    // The green peg the ball hit (any peg where the level has none).
    PhysObj* peg = LogicMgrTestAccess::Of(rules).mPegs.front().get();
    for (const SmartPtr<PhysObj>& candidate : LogicMgrTestAccess::Of(rules).mPegs)
        if (candidate->mRirInfo.get() != nullptr)
        {
            peg = candidate.get();
            break;
        }
    LogicMgrTestAccess::Of(rules).mShotPowerupPegsHit = 1;
    rules.DoSlotMachine(live.mBall, peg);
    SlotMachineDialog& wheel = *board.SlotMachine();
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
    live.BallInFlight();
    Board& board = *live.mBoard;
    LogicMgr& rules = *board.Logic();
    // The ball drained and none is left: the turn that would begin ends the level.
    board.Field().RemoveObj(live.mBall);
    LogicMgrTestAccess::Of(rules).mNumBalls[0] = 0;
    rules.BeginTurn(false);
    if (LogicMgrTestAccess::Of(rules).mState != LOGIC_LEVELDONE)
        throw std::runtime_error("the level did not end");
    board.ShowEndLevelDialog();
    live.Save();
}

namespace
{

// The display the aim is searched for: taps reach the board in its pixels, twice the 480x320 ones.
constexpr int kAimDisplayHeight = 640;
constexpr int kAimScale = 2;
constexpr int kMaxShotSteps = 3000;
constexpr int kTurnSteps = 30;
// The search for the aim, in 480x320 pixels: rows kRowStep apart up to kTopRow, kMaxReach to either
// side of the peg within the field, each tap steady within kAimMargin.
constexpr int kTopRow = 90;
constexpr int kRowStep = 20;
constexpr int kMaxReach = 160;
constexpr int kFieldLeft = 45;
constexpr int kFieldRight = 385;
constexpr int kAimMargin = 2;

// Whether a tap at (x, y) in 480x320 pixels, then the fire button, hits the last orange peg on the
// board restored to point: the shot is played until no orange peg is left or the turn is over.
bool TapHits(Board& board, DataWriter& point, int x, int y)
{
    if (!board.Record().SetSyncPoint(&point, false))
        throw std::runtime_error("the saved board cannot be restored");
    LogicMgr& rules = *board.Logic();
    for (int i = 0; i < kMaxStartSteps && LogicMgrTestAccess::Of(rules).mPreShotCounter != 0; ++i)
        board.Update();
    rules.MouseMove(x * kAimScale, y * kAimScale);
    rules.MouseUp(x * kAimScale, y * kAimScale, 1, false);
    for (int i = 0; i < kTurnSteps; ++i) // the launcher turns to the aim
        board.Update();
    rules.MouseDown(0, 0, 1, false, false); // the fire button
    rules.MouseUp(0, 0, 1, false);
    bool fired = false;
    for (int i = 0; i < kMaxShotSteps; ++i)
    {
        board.Update();
        if (LogicMgrTestAccess::Of(rules).mGoalPegs.empty())
            return true;
        fired = fired || LogicMgrTestAccess::Of(rules).mState == LOGIC_SHOT;
        if (fired && LogicMgrTestAccess::Of(rules).mState != LOGIC_SHOT)
            return false;
    }
    return false;
}

} // namespace

void SaveLastOrangeGame(PlayerInfo& player, std::string& lastOrange, bool aceScoreMade, int challenge)
{
    LiveBoard live(player, challenge);
    Board& board = *live.mBoard;
    LogicMgr& rules = *board.Logic();
    // The computer takes the player's turns until one orange peg is left and the next turn waits.
    LogicMgrTestAccess::Of(rules).mIsComputer[0] = true;
    LogicMgrTestAccess::Of(rules).mAISkill[0] = kComputerSkill;
    int steps = 0;
    while (steps < kMaxPlaySteps && !(LogicMgrTestAccess::Of(rules).mGoalPegs.size() == 1 &&
                                      LogicMgrTestAccess::Of(rules).mState == LOGIC_PRESHOT))
    {
        if (LogicMgrTestAccess::Of(rules).mState == LOGIC_LEVELDONE ||
            LogicMgrTestAccess::Of(rules).mGoalPegs.empty())
            throw std::runtime_error("the level ended before one orange peg was left");
        board.Update();
        ++steps;
    }
    if (steps == kMaxPlaySteps)
        throw std::runtime_error("the computer did not bring the level down to one orange peg");
    LogicMgrTestAccess::Of(rules).mIsComputer[0] = false;
    if (aceScoreMade)
    {
        const LevelInfo* level = live.mApp.GetCurLevelInfo();
        if (level == nullptr)
            throw std::runtime_error("the stage catalogue lacks the saved game's level");
        if (LogicMgrTestAccess::Of(rules).mScore[0] < level->mAceScore)
            rules.IncScore(level->mAceScore - LogicMgrTestAccess::Of(rules).mScore[0], true);
    }
    live.Save();
    const int ballsLeft = LogicMgrTestAccess::Of(rules).mNumBalls[0];

    // A tap that sends the ball to the last orange peg at 960x640, searched nearest the peg first
    // on rows from the peg's height up; the board is played on from the saved point for each. The
    // taps two pixels to either side must hit it too, so a ball that takes a slightly other way
    // in the game still finds the peg.
    const SmartPtr<PhysObj> peg = *LogicMgrTestAccess::Of(rules).mGoalPegs.begin();
    const int pegX = int((peg->GetXPos() + float(board.FieldRect().mX)) * 320.0f / 600.0f + 0.5f);
    const int pegY = int((peg->GetYPos() + float(board.FieldRect().mY)) * 320.0f / 600.0f + 0.5f);
    DisplayLayout& display = board.App()->mDisplay;
    const int savedHeight = display.physicalHeight;
    display.physicalHeight = kAimDisplayHeight;
    std::unique_ptr<DataWriter> point = board.Record().GetSyncPoint();
    auto steady = [&](int x, int y)
    {
        for (int dx : {0, -kAimMargin, kAimMargin, -kAimMargin / 2, kAimMargin / 2})
            if (!TapHits(board, *point, x + dx, y))
                return false;
        return true;
    };
    int tapX = -1, tapY = -1;
    for (int y = pegY; y >= kTopRow && tapX < 0; y -= kRowStep)
        for (int dx = 0; dx <= kMaxReach && tapX < 0; ++dx)
            for (int x : {pegX - dx, pegX + dx})
                if (tapX < 0 && x > kFieldLeft && x < kFieldRight && steady(x, y))
                {
                    tapX = x;
                    tapY = y;
                }
    display.physicalHeight = savedHeight;
    if (tapX < 0)
        throw std::runtime_error("no tap sends the ball to the last orange peg");
    lastOrange = "the last orange peg at (" + std::to_string(pegX) + ", " + std::to_string(pegY) +
                 "), hit by a tap at (" + std::to_string(tapX) + ", " + std::to_string(tapY) +
                 ") in 480x320 pixels at 960x640, then the fire button; " + std::to_string(ballsLeft) +
                 " balls left";
}

} // namespace Vask
