#include "framework/audio/NullSoundManager.h"
#include "framework/core/MTRand.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/Gun.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/RirInfo.h"
#include "game/SkelvanderApp.h"
#include "game/play/Board.h"
#include "game/play/BoardCoords.h"
#include "game/play/Effect.h"
#include "game/play/EffectMgr.h"
#include "game/play/InterfaceMgr.h"
#include "game/records/PlayerInfo.h"
#include "game/rules/FloatingText.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"
#include "tests/game/boardsim/BoardRuleSim.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Vask::LogicMgr;

// Writes down every sound the board starts.
class RecordingSounds : public Vask::NullSoundManager
{
  public:
    Vask::SoundInstance* GetSoundInstance(unsigned int id) override
    {
        mStarted.push_back(static_cast<int>(id));
        return nullptr;
    }
    bool Played(int id) const { return std::find(mStarted.begin(), mStarted.end(), id) != mStarted.end(); }
    std::vector<int> mStarted;
};

// A real board of the rules harness (layout, shared generator, generated level, launcher and
// physics), driven one board update at a time, with the launcher's sounds numbered.
class TurnFixture : public ::testing::Test
{
  protected:
    void Start(const std::string& options)
    {
        Vask::RuleScript script;
        std::string error;
        ASSERT_TRUE(script.Parse(options, &error)) << error;
        mSim = std::make_unique<Vask::BoardRuleSim>(script);
        mOldSounds = App().mSoundManager;
        App().mSoundManager = &mSounds;
        Vask::SOUND_CANNONCOCK = Vask::ResId::SOUND_CANNONCOCK;
        Vask::SOUND_CANNONSHOT = Vask::ResId::SOUND_CANNONSHOT;
        Vask::LogicMgrTestAccess::Of(Rules()).mNumBalls[0] = 10;
        // Snapshots name their level.
        Vask::BoardTestAccess::Of(GetBoard()).mLevelName = "levels/rulesim.dat";
    }
    void TearDown() override
    {
        if (mSim)
        {
            App().mSoundManager = mOldSounds;
            App().mPlayerInfo = nullptr;
            mSim.reset();
        }
        Vask::SOUND_CANNONCOCK = Vask::SOUND_CANNONSHOT = 0;
    }

    Vask::Board& GetBoard() { return mSim->GetBoard(); }
    Vask::AppRoles& App() { return *Vask::BoardTestAccess::Of(GetBoard()).mApp; }
    LogicMgr& Rules() { return *Vask::BoardTestAccess::Of(GetBoard()).mLogicMgr; }
    Vask::Gun& Launcher() { return *Vask::BoardTestAccess::Of(GetBoard()).mField.mGun.get(); }

    void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            ++App().mUpdateCount;
            GetBoard().Update();
        }
    }

    // Starts a turn and lets the loaded ball arrive and settle, so that a press requests a shot.
    void ReadyToFire()
    {
        Vask::BoardTestAccess::Of(GetBoard())
            .mInterfaceMgr->SetNumBalls(Vask::LogicMgrTestAccess::Of(Rules()).mNumBalls[0]);
        Rules().BeginTurn(false);
        // The frame's tube hands the ball over by setting 2; the rules count on to 30 and 0.
        for (int i = 0; i < 200 && Vask::LogicMgrTestAccess::Of(Rules()).mPreShotCounter != 0; ++i)
            Step();
        ASSERT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mPreShotCounter, 0);
    }

    // The launcher pivot as a tap position in screen pixels, moved by (dx, dy) board units.
    std::pair<int, int> TapNearPivot(float dx, float dy)
    {
        const float scale = static_cast<float>(GetBoard().Display().boardHeight) / 600.0f;
        const float x = Launcher().mCenterX +
                        static_cast<float>(Vask::BoardTestAccess::Of(GetBoard()).mFieldRect.mX) + dx;
        const float y = Launcher().mCenterY +
                        static_cast<float>(Vask::BoardTestAccess::Of(GetBoard()).mFieldRect.mY) + dy;
        // Round up so the truncation back to board units lands on the intended unit.
        return {static_cast<int>(std::ceil(x * scale)), static_cast<int>(std::ceil(y * scale))};
    }

    std::unique_ptr<Vask::BoardRuleSim> mSim;
    RecordingSounds mSounds;
    Vask::SoundManager* mOldSounds = nullptr;
};

// --- A whole turn on the real board: the frame's tube, the launcher's sounds, the replay ---

TEST_F(TurnFixture, PressFiresOnTheEighthUpdateAfterTheRequestIsTaken)
{
    Start("set level 0/2\n");
    Vask::BoardTestAccess::Of(GetBoard()).mInterfaceMgr->SetNumBalls(10);
    Rules().BeginTurn(false);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mState, Vask::LOGIC_PRESHOT);
    EXPECT_TRUE(Launcher().CanFire());

    // The ball still travels through the frame's tube to the launcher: a press does nothing.
    int updates = 0;
    while (Vask::LogicMgrTestAccess::Of(Rules()).mPreShotCounter == 1 && updates < 200)
    {
        Rules().MouseDown(0, 0, 1, false, false);
        ASSERT_FALSE(Vask::LogicMgrTestAccess::Of(Rules()).mFireRequested) << updates;
        Step();
        ++updates;
    }
    EXPECT_GT(updates, 10) << "the tube takes its time";
    ASSERT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mPreShotCounter, 2);
    Step();
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mPreShotCounter, 3);
    Rules().MouseDown(0, 0, 1, false, false);
    EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(Rules()).mFireRequested)
        << "the counter runs to 30 before a press counts";
    Step(27);
    ASSERT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mPreShotCounter, 0);

    Rules().MouseDown(0, 0, 1, false, false);
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(Rules()).mFireRequested);
    Step(); // takes the request
    EXPECT_TRUE(mSounds.Played(Vask::ResId::SOUND_CANNONCOCK));
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(Rules()).mFirePending);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mFireDelay, 8);

    // A second press during the delay is dropped.
    Rules().MouseDown(0, 0, 1, false, false);
    Step(7);
    EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(Rules()).mFireRequested);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mState, Vask::LOGIC_PRESHOT);
    EXPECT_TRUE(Launcher().CanFire());

    mSounds.mStarted.clear();
    // The shot's two random numbers are the next two draws; the muzzle blast draws after them.
    Vask::MTRand ahead = Vask::gCommonMTRand;
    const int rand1 = ahead.Next(), rand2 = ahead.Next();
    Step();
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mShotRand1, rand1);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mShotRand2, rand2);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mState, Vask::LOGIC_SHOT);
    EXPECT_FALSE(Launcher().CanFire());
    ASSERT_EQ(Vask::BoardTestAccess::Of(GetBoard()).mField.mBalls.size(), 1u);
    EXPECT_EQ(Vask::BoardTestAccess::Of(GetBoard()).mField.mBalls.front()->mBallId, 0);
    EXPECT_TRUE(mSounds.Played(Vask::ResId::SOUND_CANNONSHOT));
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mShotStats[0].mNumShots, 1);
    EXPECT_EQ(Vask::BoardTestAccess::Of(GetBoard()).mReplay.mPoints.size(), 1u);
    EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(Rules()).mFirePending ||
                 Vask::LogicMgrTestAccess::Of(Rules()).mFireRequested);

    // The ball-position log follows the ball from the first shot update.
    Step(20);
    ASSERT_FALSE(Vask::LogicMgrTestAccess::Of(Rules()).mBallPosInfos.empty());
    const LogicMgr::BallPosInfo& last = Vask::LogicMgrTestAccess::Of(Rules()).mBallPosInfos.back();
    EXPECT_EQ(last.mFrame, Vask::LogicMgrTestAccess::Of(Rules()).mStateFrame);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mBallPosInfos.size(),
              static_cast<size_t>(Vask::LogicMgrTestAccess::Of(Rules()).mStateFrame));
}

// --- Aiming ---

TEST_F(TurnFixture, TapAimsTheBallisticPathThroughTheTappedPoint)
{
    Start("set level none\nset height 640\n");
    LogicMgr& rules = Rules();
    rules.BeginTurn(false);

    // A far tap: the fired ball passes the tapped point under the real physics.
    for (const auto& offset : {std::pair<float, float>(150, 250), {-220, 180}, {40, 350}})
    {
        const auto [tapX, tapY] = TapNearPivot(offset.first, offset.second);
        rules.MouseMove(tapX, tapY);
        rules.CalcGunAngle(false);
        Vask::Gun& gun = Launcher();
        gun.SetAngle(Vask::LogicMgrTestAccess::Of(rules).mGunAngle, true);
        Vask::SmartPtr<Vask::Ball> ball = gun.Fire(false);
        ASSERT_TRUE(ball.get());
        const float tx =
            static_cast<float>(GetBoard().ScreenToBoardX(Vask::LogicMgrTestAccess::Of(rules).mMouseX));
        const float ty =
            static_cast<float>(GetBoard().ScreenToBoardY(Vask::LogicMgrTestAccess::Of(rules).mMouseY));
        Vask::BoardTestAccess::Of(GetBoard()).mField.AddObj(ball.get());
        float nearest = 1e9f;
        for (int step = 0; step < 600 && !Vask::BoardTestAccess::Of(GetBoard()).mField.mBalls.empty(); ++step)
        {
            Step();
            nearest = std::min(nearest, std::hypot(ball->mX - tx, ball->mY - ty));
        }
        EXPECT_LT(nearest, 4.0f) << offset.first << "," << offset.second;
        Vask::BoardTestAccess::Of(GetBoard()).mField.KillAllBalls();
        Vask::BoardTestAccess::Of(GetBoard()).mLogicMgr->LoadBall();
    }

    // A tap by the muzzle keeps the direct angle, lifted against gravity.
    const auto [nearX, nearY] = TapNearPivot(40, 40);
    rules.MouseMove(nearX, nearY);
    rules.CalcGunAngle(false);
    const float vx =
        static_cast<float>(GetBoard().ScreenToBoardX(Vask::LogicMgrTestAccess::Of(rules).mMouseX)) -
        Launcher().mCenterX;
    const float vy =
        static_cast<float>(GetBoard().ScreenToBoardY(Vask::LogicMgrTestAccess::Of(rules).mMouseY)) -
        Launcher().mCenterY;
    const float lift = std::fabs(std::atan2(vx, vy)) * (vx * vx + vy * vy) * 0.0000013f;
    EXPECT_NEAR(Vask::LogicMgrTestAccess::Of(rules).mGunAngle,
                std::atan2(-vy, vx) + lift + 2 * static_cast<float>(M_PI), 1e-5);
}

// --- Playback ---

TEST_F(TurnFixture, ReplayPutsEveryBallWhereTheShotHadIt)
{
    Start("set level 0/2\n");
    ReadyToFire();
    const auto [tapX, tapY] = TapNearPivot(-60, 300);
    Rules().MouseMove(tapX, tapY);
    Step(5);
    Rules().MouseDown(0, 0, 1, false, false);
    while (Vask::LogicMgrTestAccess::Of(Rules()).mState != Vask::LOGIC_SHOT)
        Step();

    // The live shot: where each ball stands after every update, by state frame.
    std::map<std::pair<int, int>, std::pair<float, float>> live;
    for (int i = 0; i < 300 && !Vask::BoardTestAccess::Of(GetBoard()).mField.mBalls.empty(); ++i)
    {
        Step();
        for (Vask::Ball* ball : Vask::BoardTestAccess::Of(GetBoard()).mField.mBalls)
            live[{Vask::LogicMgrTestAccess::Of(Rules()).mStateFrame, ball->mBallId}] = {ball->mX, ball->mY};
    }
    ASSERT_GT(live.size(), 200u);
    const int liveScore = Vask::LogicMgrTestAccess::Of(Rules()).mScore[0];

    GetBoard().Record().ShowReplay(-1);
    ASSERT_TRUE(Vask::LogicMgrTestAccess::Of(Rules()).mReplay);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mState, Vask::LOGIC_SHOT);
    size_t compared = 0;
    for (int i = 0; i < 400 && !Vask::BoardTestAccess::Of(GetBoard()).mField.mBalls.empty(); ++i)
    {
        Step();
        for (Vask::Ball* ball : Vask::BoardTestAccess::Of(GetBoard()).mField.mBalls)
        {
            // The rules placed the ball before its physics step of this update, which starts
            // from there: where the live ball stood after the previous update.
            const auto it = live.find({Vask::LogicMgrTestAccess::Of(Rules()).mStateFrame - 1, ball->mBallId});
            if (it == live.end())
                continue;
            EXPECT_EQ(ball->mPrevX, it->second.first)
                << "frame " << Vask::LogicMgrTestAccess::Of(Rules()).mStateFrame;
            EXPECT_EQ(ball->mPrevY, it->second.second)
                << "frame " << Vask::LogicMgrTestAccess::Of(Rules()).mStateFrame;
            ++compared;
        }
    }
    EXPECT_GE(compared + 1, live.size()) << "every frame but the last";
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mScore[0], liveScore);

    // Back to the present: the live game resumes where it was.
    GetBoard().Record().EndReplay();
    EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(Rules()).mReplay);
}

TEST_F(TurnFixture, EndingAReplayWithoutALiveGameBeginsATurn)
{
    Start("set level none\n");
    Vask::LogicMgrTestAccess::Of(Rules()).mNumBalls[0] = 3;
    Vask::LogicMgrTestAccess::Of(Rules()).mShowingReplay = Vask::LogicMgrTestAccess::Of(Rules()).mReplay =
        true;
    GetBoard().Record().EndReplay();
    EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(Rules()).mShowingReplay ||
                 Vask::LogicMgrTestAccess::Of(Rules()).mReplay);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mState, Vask::LOGIC_PRESHOT);
}

// --- Level end ---

TEST_F(TurnFixture, EndOfLevelTapHurriesTheRewardsOff)
{
    Start("set level none\n");
    LogicMgr& rules = Rules();
    Vask::EffectMgr& effects = *Vask::BoardTestAccess::Of(GetBoard()).mEffectMgr;
    for (int pack : {0, 1})
    {
        effects.Clear();
        Vask::SkelvanderApp::mGameLevelPack = pack;
        for (int rewards : {2, 1})
        {
            Vask::Effect* ribbon = effects.AddEffect(Vask::EffectType::Ribbon, 325, 320, 0, false);
            ribbon->mDuration = 0;
            ribbon->mFrame = 40;
            ribbon->mParam2 = rewards;
        }
        Vask::Effect* badge = effects.AddEffect(Vask::EffectType::MasterBadge, 325, 275, 0, false);
        badge->mFrame = 10;
        rules.SetState(Vask::LOGIC_LEVELDONE);
        Vask::LogicMgrTestAccess::Of(rules).mTapToContinue = true;
        Vask::LogicMgrTestAccess::Of(rules).mStateFrame = 60;
        EXPECT_TRUE(rules.MouseDown(0, 0, 1, false, false));
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mStateFrame, 100);

        std::vector<Vask::Effect*> ribbons;
        effects.GetEffectsByType(ribbons, Vask::EffectType::Ribbon);
        ASSERT_EQ(ribbons.size(), 2u);
        // The first pack sends its first ribbon off; the second pack sends both, the one with a
        // reward left to its parking spot.
        int moved = 0;
        for (const Vask::Effect* r : ribbons)
            if (r->mPriority == 2)
            {
                ++moved;
                EXPECT_EQ(r->mDuration, 60);
                EXPECT_EQ(r->mParam3, pack == 1 && r->mParam2 == 1 ? -1 : 0);
            }
        EXPECT_EQ(moved, pack == 1 ? 2 : 1) << pack;
        EXPECT_EQ(effects.GetEffectByType(Vask::EffectType::MasterBadge)->mDuration, 30);
        // The badge leads to the challenge picker.
        EXPECT_EQ(mSim->Screens().size(), size_t(pack + 1));
        EXPECT_EQ(mSim->Screens().back(), "challenge picker 0");

        // Later taps change nothing.
        EXPECT_TRUE(rules.MouseDown(0, 0, 1, false, false));
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mStateFrame, 100);
        EXPECT_EQ(mSim->Screens().size(), size_t(pack + 1));
    }
    Vask::SkelvanderApp::mGameLevelPack = 0;
}

} // namespace
