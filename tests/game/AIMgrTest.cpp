/*
 * Checks the computer player's shot search: the candidate angles, the copy of the field it
 * simulates on, its timing, and the decision it hands to the rules. Most tests put objects on a
 * fixture board, mirror the pegs into fake rules and call BeginThinking, which builds the balls
 * and the copy; Update then runs frame by frame until the search has decided and, as the opponent,
 * asks to fire. Skill level, sync type and random generator are shared by the whole program, so
 * they are set or seeded before a search depends on them. One test also fires the chosen angle on
 * the real board and compares the frames.
 */
#include "BoardFixture.h"
#include "tests/game/Field/RecordTestUtil.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/AIRulesFake.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "framework/core/MTRand.h"
#include "game/Field/CollisionMgr.h"
#include "game/Field/Gun.h"
#include "game/Field/Hole.h"
#include "game/Field/LevelFile.h"
#include "game/Field/Line.h"
#include "game/Field/Mover.h"
#include "game/Field/PlayField.h"
#include "game/Field/Poly.h"
#include "game/model/RulesContext.h"
#include "game/records/PlayerInfo.h"
#include "game/rules/AIBall.h"
#include "game/rules/AIMgr.h"
#include "game/rules/LogicAIRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

using Vask::AIBall;
using Vask::AIMgr;
using Vask::Ball;
using Vask::PhysObj;
using Vask::SmartPtr;
using VaskTest::FakeRules;

namespace
{

constexpr float kPi = 3.14159265f;

float Radians(float degrees)
{
    return degrees * kPi / 180.0f;
}

// The launcher's range is two pieces: -pi/2 up to 6.5 degrees on the right, and 173.5 degrees up
// to 3 pi / 2 on the left. An angle in the gap above goes to the limit on its own side, with
// straight up counted as right. Straight down has one spelling, -pi/2; a little left of it, -pi/2
// - 0.2 gains a full turn and becomes 3 pi / 2 - 0.2.
TEST(AIMgrAngles, KeepAngleInRangeFoldsIntoTheLaunchersRange)
{
    Vask::PlayField field;
    Vask::RulesContext context;
    AIMgr ai(field, context);
    struct Case
    {
        float in;
        float out;
    };
    const Case cases[] = {
        {3 * kPi / 2, -kPi / 2},               // straight down comes back as -pi/2
        {kPi / 2, Radians(6.5f)},              // straight up: the right limit
        {kPi / 2 + 0.01f, Radians(173.5f)},    // just left of up: the left limit
        {kPi, kPi},                            // left horizontal stays
        {-0.3f, -0.3f},                        // right, below the horizontal stays
        {2 * kPi + 0.05f, 0.05f},              // a whole turn comes off
        {-kPi / 2 - 0.2f, 3 * kPi / 2 - 0.2f}, // left of straight down
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ai.KeepAngleInRange(c.in), c.out, 1e-5f) << c.in;
    // The two boundary cases again, now within a few float steps instead of 1e-5.
    EXPECT_FLOAT_EQ(ai.KeepAngleInRange(3 * kPi / 2), -kPi / 2);
    EXPECT_FLOAT_EQ(ai.KeepAngleInRange(kPi / 2), Radians(6.5f));
}

// A board with a search on fake rules.
class AIMgrTest : public VaskTest::BoardFixture
{
  protected:
    AIMgrTest()
        : mAI(Vask::BoardTestAccess::Of(mBoard)->mField, Vask::BoardTestAccess::Of(mBoard)->mRulesContext)
    {
        mAI.SetRules(&mRules);
        // Skill level and generator live outside the fixture and keep what an earlier test left,
        // so both are put to fixed values here.
        AIMgr::mSkillLevel = 0;
        Vask::gCommonMTRand.SRand(4357);
    }

    // A round peg on the board and in the rules' lists.
    Ball* AddPeg(Vask::RirType type, float x, float y)
    {
        // The field and the rules share this one object through counted pointers; the raw pointer
        // returned is good as long as either keeps it.
        auto* rir = new Ball(true);
        rir->SetIsRir(true);
        rir->SetRirType(type);
        rir->SetPos(x, y);
        Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(rir);
        mRules.AddPeg(rir);
        return rir;
    }

    // The base file and a level of the generated bundle on the board; every rir blue.
    void LoadLevel(const std::string& name)
    {
        const std::string dir = std::string(VASK_BUNDLE_DIR) + "/levels/";
        Vask::LevelFile::ObjectList base, level;
        std::string error;
        // A failed ASSERT leaves only this helper, not the test that called it, which then goes on
        // without the level.
        ASSERT_TRUE(Vask::LevelFile::ReadFile(dir + "_base.dat", base, &error)) << error;
        ASSERT_TRUE(Vask::LevelFile::ReadFile(dir + name + ".dat", level, &error)) << error;
        for (const SmartPtr<PhysObj>& obj : base)
        {
            obj->mBaseObj = true;
            Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(obj.get());
        }
        for (const SmartPtr<PhysObj>& obj : level)
        {
            Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(obj.get());
            // Objects without rir info are on the field only and stay out of the rules' peg lists.
            if (obj->mRirInfo.get())
                mRules.AddPeg(obj.get());
        }
    }

    // Runs the opponent's search to its fire request; the board's objects keep step.
    void RunUntilFire(int maxFrames)
    {
        // Reaching maxFrames ends the loop without a failure, so callers check mFireRequests
        // afterwards.
        for (int i = 0; i < maxFrames && mRules.mFireRequests == 0; ++i)
        {
            mAI.Update();
            // The board itself isn't updated here, so its objects are stepped by hand to stay
            // level with the search.
            for (const SmartPtr<PhysObj>& obj : Vask::BoardTestAccess::Of(mBoard)->mField.mObjects)
                obj->Update();
        }
    }

    // Declared before mAI, so that it is destroyed after it: the search is given a pointer to
    // these rules.
    FakeRules mRules;
    AIMgr mAI;
};

TEST_F(AIMgrTest, OneOrangePegAtSkill0GivesItsAngleSpreadThenTheGreensThenThirtyRandom)
{
    Ball* orange = AddPeg(Vask::RirType_Orange, 300, 300);
    Ball* green = AddPeg(Vask::RirType_Green, 200, 250);
    AddPeg(Vask::RirType_Blue, 100, 200);
    // BeginThinking isn't used here, so the angle limits are set by hand before the candidates are
    // built.
    mAI.SetAngleLimits();
    const float a = mAI.GetAngleForRir(orange);
    const std::vector<float> angles = mAI.BuildCandidates(0);

    // Layout of the 42: 0 to 2 hold the orange peg's own angle, 3 to 10 four pairs at 0.01 to 0.04
    // radians either side of it, 11 the green peg's angle, and 12 to 41 the random ones.
    ASSERT_EQ(angles.size(), 3u + 8u + 1u + 30u);
    EXPECT_EQ(angles[0], a);
    EXPECT_EQ(angles[1], a);
    EXPECT_EQ(angles[2], a);
    for (int j = 1; j <= 4; ++j)
    {
        EXPECT_FLOAT_EQ(angles[1 + 2 * j], a - 0.01f * j) << j;
        EXPECT_FLOAT_EQ(angles[2 + 2 * j], a + 0.01f * j) << j;
    }
    EXPECT_EQ(angles[11], mAI.GetAngleForRir(green));
    // Each random angle lies in its own arc of the clockwise sweep: 6.5 - i w - [0, q - 1] + [0, 1).
    const float width = 193.0f / 30;
    for (int i = 0; i < 30; ++i)
    {
        const float high = mAI.KeepAngleInRange(Radians(6.5f - i * width + 0.999f));
        const float low = mAI.KeepAngleInRange(Radians(6.5f - i * width - std::ceil(width) + 1));
        const float angle = angles[12 + i];
        // An arc that contains straight down has no simple low and high once folded: for i = 15 it
        // runs from -89 to -96 degrees, and the latter comes back as 264. Such an arc isn't
        // compared.
        if (low <= high)
        {
            EXPECT_TRUE(angle >= low - 1e-5f && angle <= high + 1e-5f) << i << ": " << angle;
        }
    }
}

TEST_F(AIMgrTest, CandidateCountsFollowTheOrangePegsLeftAndTheSkill)
{
    for (int i = 0; i < 5; ++i)
        AddPeg(Vask::RirType_Orange, 100.0f + 80 * i, 300);
    AddPeg(Vask::RirType_Green, 200, 250);
    mAI.SetAngleLimits();
    EXPECT_EQ(mAI.BuildCandidates(0).size(), 5u + 1u + 25u) << "five oranges: one angle each, 25 random";

    AIMgr::mSkillLevel = -1;
    Vask::gCommonMTRand.SRand(4357);
    // The first number after seeding serves as a probe: if the same seed still yields it after
    // BuildCandidates, the generator wasn't touched.
    const int first = Vask::Rand();
    Vask::gCommonMTRand.SRand(4357);
    EXPECT_EQ(mAI.BuildCandidates(0).size(), 5u + 1u) << "skill -1: orange and green angles only";
    EXPECT_EQ(Vask::Rand(), first) << "no random angle was drawn";

    AIMgr::mSkillLevel = 0;
    // Ten orange pegs now, and their angles drop out of the list altogether, while the green peg's
    // stays.
    for (int i = 0; i < 5; ++i)
        AddPeg(Vask::RirType_Orange, 100.0f + 80 * i, 400);
    EXPECT_EQ(mAI.BuildCandidates(0).size(), 1u + 30u) << "ten oranges: the greens and 30 random";
}

TEST_F(AIMgrTest, HelperModesSpreadThousandthsAroundThePlayersAim)
{
    mAI.SetAngleLimits();
    mAI.mMode = AIMgr::MODE_ZEN;
    // 120 steps of 0.001 on each side plus the aim itself make 241, starting at the low end, so
    // index 120 is the aim.
    const std::vector<float> zen = mAI.BuildCandidates(4.0f);
    ASSERT_EQ(zen.size(), 241u);
    EXPECT_FLOAT_EQ(zen.front(), 4.0f - 0.12f);
    EXPECT_EQ(zen[120], 4.0f);
    mAI.mMode = AIMgr::MODE_STEALTH;
    EXPECT_EQ(mAI.BuildCandidates(4.0f).size(), 5u) << "no beginner profile: 2 each side";
}

// The stealth helper spreads 3 thousandths each side for a profile early in the first pack's
// adventure, 2 otherwise; the search reads the profile's place from its context alone.
TEST(AIMgrStealth, TheSpreadFollowsTheProfilesPlaceInTheFirstPack)
{
    struct Case
    {
        bool profile;
        int stage, level;
        // Twice the spread plus the aim itself: 3 gives 7 and 2 gives 5.
        size_t candidates;
    };
    const Case cases[] = {
        {true, -1, 0, 7u}, // never played
        {true, 0, 3, 7u},  // the fourth level of the first stage
        {true, 0, 4, 5u},  // the fifth
        {true, 1, 0, 5u},  // a later stage
        {false, -1, 0, 5u},
    };
    for (const Case& c : cases)
    {
        Vask::PlayField field;
        Vask::RulesContext context;
        context.mHasProfile = c.profile;
        context.mFirstPackStage = c.stage;
        context.mFirstPackLevel = c.level;
        // No rules are attached: in this mode the candidates come from the context and the given
        // aim.
        AIMgr ai(field, context);
        ai.mMode = AIMgr::MODE_STEALTH;
        EXPECT_EQ(ai.BuildCandidates(4.0f).size(), c.candidates)
            << c.profile << " " << c.stage << " " << c.level;
    }
}

TEST_F(AIMgrTest, TheBoardReadsTheProfilesPlaceIntoTheRulesContext)
{
    Vask::PlayerInfo profile;
    // Index 0 is the first pack. Levels count from 0, so 2 is the third level, still among the
    // four that count as beginner.
    profile.mLastStageStage[0] = 0;
    profile.mLastStageLevel[0] = 2;
    mApp.mPlayerInfo = &profile;
    // The context holds copied values, so a change to the profile needs this call before the
    // search can see it.
    mBoard->Levels().UpdateRulesContext();
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mRulesContext.IsFirstPackBeginner());
    profile.mLastStageLevel[0] = 4;
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mRulesContext.IsFirstPackBeginner())
        << "a value until the board reads again";
    mBoard->Levels().UpdateRulesContext();
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mRulesContext.IsFirstPackBeginner());
    // The profile is a local, so the app must drop its pointer before the test returns.
    mApp.mPlayerInfo = nullptr;
}

TEST_F(AIMgrTest, TheDefaultAngleAimsAtTheDensestOrangeCluster)
{
    // Orange pegs within 100 units: 1, 2, 3 (the middle one), 2.
    AddPeg(Vask::RirType_Orange, 100, 300);
    AddPeg(Vask::RirType_Orange, 400, 300);
    // Each peg counts itself. From 400,300 to 500,340 is about 108 units, so the outer two don't
    // see each other, while 450,300 to 500,340 is about 64: the middle peg reaches 3.
    Ball* middle = AddPeg(Vask::RirType_Orange, 450, 300);
    AddPeg(Vask::RirType_Orange, 500, 340);
    mAI.SetAngleLimits();
    EXPECT_EQ(mAI.CalcDefAngle(), mAI.GetAngleForRir(middle));
    // Besides returning the angle, the call stores it as the target.
    EXPECT_EQ(mAI.mTargetAngle, mAI.GetAngleForRir(middle));
    mAI.mMode = AIMgr::MODE_ZEN;
    mRules.mGunAngle = 4.5f;
    EXPECT_EQ(mAI.CalcDefAngle(), 4.5f) << "the helpers fall back to the player's aim";
    AIMgr empty(Vask::BoardTestAccess::Of(mBoard)->mField, Vask::BoardTestAccess::Of(mBoard)->mRulesContext);
    FakeRules none;
    empty.SetRules(&none);
    empty.mTargetAngle = 1.25f;
    EXPECT_EQ(empty.CalcDefAngle(), 1.25f) << "no orange rir: the target stays";
}

TEST_F(AIMgrTest, TheCopyOfAGeneratedLevelKeepsSharedMoversShared)
{
    LoadLevel("s06l2");
    // A known value to compare with afterwards, since this static is changed for the time of the
    // copy.
    Vask::PhysObj::mSyncType = 0;
    AIMgr::mSkillLevel = 10;
    mAI.BeginThinking(false, 0, AIMgr::MODE_OPPONENT, -1);
    EXPECT_EQ(Vask::PhysObj::mSyncType, 0) << "the sync type is put back after the copy";
    EXPECT_FALSE(Vask::PhysObj::mFastLoad);

    // Objects with a path keep their order in the copy's moving list.
    std::vector<PhysObj*> originals;
    // Both lists are expected in field order, which lets the loop below match copy and original by
    // index alone.
    for (const SmartPtr<PhysObj>& obj : Vask::BoardTestAccess::Of(mBoard)->mField.mObjects)
        if (obj->mMover.get() && obj->mLogic.empty())
            originals.push_back(obj.get());
    std::vector<PhysObj*> copies;
    for (const SmartPtr<PhysObj>& obj : mAI.mObjects)
        if (obj->mShapeType != PhysObj::SHAPE_BALL)
            copies.push_back(obj.get());
    ASSERT_EQ(copies.size(), originals.size());
    int sharedPairs = 0;
    for (size_t i = 0; i < copies.size(); ++i)
    {
        // A copy has to ride a different path object, or the search's look-ahead would move the
        // board's own parts.
        EXPECT_NE(copies[i]->mMover.get(), originals[i]->mMover.get()) << i;
        for (size_t j = i + 1; j < copies.size(); ++j)
        {
            // Sharing must survive pair by pair: giving each part its own path, or one path to all
            // of them, would fail here.
            const bool shared = originals[i]->mMover.get() == originals[j]->mMover.get();
            EXPECT_EQ(copies[i]->mMover.get() == copies[j]->mMover.get(), shared) << i << ", " << j;
            sharedPairs += shared;
        }
    }
    // Without at least one shared pair in the level, the loop above would prove nothing about
    // sharing.
    EXPECT_GT(sharedPairs, 0) << "the bucket's parts ride one path";
    EXPECT_TRUE(mAI.mFreeBallObjects.size() >= 3u);
    for (const SmartPtr<PhysObj>& obj : mAI.mStaticObjects)
        EXPECT_TRUE(obj->mSpareFlag && !obj->mMover.get());
}

TEST_F(AIMgrTest, EveryRecordOfAGeneratedLevelSurvivesTheCopysRoundTrip)
{
    LoadLevel("s10l4");
    for (const SmartPtr<PhysObj>& obj : Vask::BoardTestAccess::Of(mBoard)->mField.mObjects)
    {
        // One callback serves both directions: the DataSync decides whether o is written or
        // filled. It keeps a reference, so the pointer passed in has to outlive the record call.
        auto syncs = [](SmartPtr<PhysObj>& o)
        { return [&o](Vask::DataSync& s) { Vask::DataSync_SyncSmartPtrFactory<PhysObj>(s, o); }; };
        // syncs takes a changeable reference, which the const loop variable can't give.
        SmartPtr<PhysObj> original = obj;
        const VaskTest::Bytes first = VaskTest::WriteRecord(Vask::LevelFile::kVersion, 3, syncs(original));
        SmartPtr<PhysObj> copy;
        EXPECT_TRUE(VaskTest::ReadRecord(first, Vask::LevelFile::kVersion, 3, syncs(copy)));
        ASSERT_TRUE(copy.get());
        // Comparing the bytes of a second writing with the first covers what the record holds
        // without naming a single field.
        EXPECT_EQ(VaskTest::WriteRecord(Vask::LevelFile::kVersion, 3, syncs(copy)), first)
            << "class " << obj->GetClass() << " id " << obj->mId;
    }
    Vask::PhysObj::mSyncType = 0;
}

TEST_F(AIMgrTest, TheOpponentThinksTurnsTheLauncherAndAsksToFire)
{
    Ball* orange = AddPeg(Vask::RirType_Orange, 325, 300);
    AddPeg(Vask::RirType_Blue, 150, 200);
    AIMgr::mSkillLevel = 10;
    mAI.mAimFrames = 100;
    // A start angle away from the expected target, so that the turn can be seen.
    Vask::BoardTestAccess::Of(mBoard)->mField.mGun->SetAngle(Radians(200), true);
    mAI.BeginThinking(false, 0, AIMgr::MODE_OPPONENT, -1);
    EXPECT_TRUE(mAI.IsThinking());
    EXPECT_EQ(mAI.mThinkFrames, 500);
    // The single orange peg gives 3 + 8 angles and there is no green one; 30 random angles follow.
    EXPECT_EQ(mAI.mBalls.size(), 11u + 30u);
    VaskTest::FakeRules& rules = mRules;
    // Exactly the thinking time: the decision is expected on the last of these updates.
    for (int i = 0; i < 500; ++i)
        mAI.Update();
    ASSERT_TRUE(mAI.GetBestBall());
    EXPECT_EQ(mAI.GetBestBall()->mOrangeHits, 1);
    EXPECT_EQ(mAI.mTargetAngle, mAI.GetBestBall()->mAngle) << "skill 10 aims without error";
    Vask::VaskVector2 eyes;
    EXPECT_FALSE(mAI.GetEyePos(eyes)) << "the eyes follow from the frame after the decision";
    mAI.Update();
    EXPECT_TRUE(mAI.GetEyePos(eyes));
    const float start = Vask::BoardTestAccess::Of(mBoard)->mField.mGun->mAngle;
    for (int i = 0; i < 20; ++i)
        mAI.Update();
    EXPECT_NE(Vask::BoardTestAccess::Of(mBoard)->mField.mGun->mAngle, start)
        << "the launcher turns from the 20th frame on";
    EXPECT_EQ(rules.mGunAngle, Vask::BoardTestAccess::Of(mBoard)->mField.mGun->mAngle);
    // 21 updates have run since the decision, so 100 more are enough to get through the 100 aiming
    // frames.
    RunUntilFire(100);
    EXPECT_EQ(rules.mFireRequests, 1);
    EXPECT_FALSE(mAI.IsThinking());
    // Exact equality: the turn must end on the target itself and not near it, or the shot would
    // differ from the simulated one.
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.mGun->mAngle, mAI.mTargetAngle);
    EXPECT_EQ(rules.mGunAngle, mAI.mTargetAngle);
    (void)orange;
}

TEST_F(AIMgrTest, TheZenHelperDecidesAtItsBudgetAndAsksNoFireInTheZenState)
{
    AddPeg(Vask::RirType_Orange, 325, 300);
    AIMgr::mSkillLevel = 10;
    // No frames for aiming, so the search finishes in the same update that decides.
    mAI.mAimFrames = 0;
    mRules.mZenShotFlag = true;
    mRules.mZenShotState = true;
    mRules.mGunAngle = 4.5f;
    mAI.BeginThinking(false, 4.5f, AIMgr::MODE_ZEN, -1);
    ASSERT_EQ(mAI.mBalls.size(), 241u);
    ASSERT_TRUE(mAI.GetCenterBall());
    EXPECT_EQ(mAI.GetCenterBall()->mAngle, 4.5f);
    // One short of the budget of 500, to show that the flag isn't cleared early.
    for (int i = 0; i < 499; ++i)
        mAI.Update();
    EXPECT_TRUE(mRules.mZenShotFlag);
    mAI.Update();
    EXPECT_FALSE(mAI.IsThinking());
    EXPECT_FALSE(mRules.mZenShotFlag) << "the search's end clears the zen flag";
    EXPECT_EQ(mRules.mFireRequests, 0) << "the zen state fires by itself";
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.mGun->mAngle, mAI.mTargetAngle);
    EXPECT_EQ(mRules.mGunAngle, mAI.mTargetAngle);
}

TEST_F(AIMgrTest, AChainLightningSearchWithoutABucketPathThinks2000FramesLonger)
{
    // Four of the twelve pegs are orange (i = 0, 3, 6, 9). No level is loaded, so the field has no
    // bucket path to copy.
    for (int i = 0; i < 12; ++i)
        AddPeg(i % 3 ? Vask::RirType_Blue : Vask::RirType_Orange, 80.0f + 45 * i, 250.0f + 10 * (i % 4));
    mRules.mTurns[Vask::POWERUP_CHAINLIGHTNING][1] = 1;
    AIMgr::mSkillLevel = 10;
    mAI.mAimFrames = 100;
    mAI.BeginThinking(false, 0, AIMgr::MODE_OPPONENT, -1);
    EXPECT_EQ(mAI.mThinkFrames, 500 + 2000);
    ASSERT_FALSE(mAI.mBalls.empty());
    EXPECT_TRUE(mAI.mBalls.front()->mElectrified);
    // Far short of the 2500 thinking frames: the balls have a limit of their own and have to be
    // done by now.
    for (int i = 0; i < 501; ++i)
        mAI.UpdateOneFrame();
    for (const SmartPtr<AIBall>& ball : mAI.mBalls)
        EXPECT_NE(ball->mDoneState, AIBall::DONE_RUNNING) << "the balls stop after 500 frames";
}

TEST_F(AIMgrTest, InADuelWhereEveryCandidateMissesTheOrangeTheDefaultAngleIsShot)
{
    // Above the launcher: no shot reaches it.
    Ball* orange = AddPeg(Vask::RirType_Orange, 100, -200);
    AddPeg(Vask::RirType_Blue, 325, 200);
    AddPeg(Vask::RirType_Blue, 200, 300);
    mRules.mDuel = true;
    AIMgr::mSkillLevel = 10;
    // With no aiming time, the decision and the fire request both fall within the 500 updates
    // below.
    mAI.mAimFrames = 0;
    mAI.BeginThinking(false, 0, AIMgr::MODE_OPPONENT, -1);
    for (int i = 0; i < 500; ++i)
        mAI.Update();
    // In a duel, balls that all miss orange leave no best ball, even with blue pegs on the field.
    // The target is then the default angle, which points at the only orange peg.
    EXPECT_FALSE(mAI.GetBestBall());
    EXPECT_EQ(mAI.mTargetAngle, mAI.GetAngleForRir(orange));
    EXPECT_EQ(mRules.mFireRequests, 1);
}

TEST_F(AIMgrTest, MovingCopiesStandWhereTheyWillStandAtTheLaunch)
{
    LoadLevel("s08l1");
    std::vector<int> counts;
    // Taken before BeginThinking. An object that isn't moving keeps its count in the copy, so only
    // the moving ones get the 600.
    for (const SmartPtr<PhysObj>& obj : Vask::BoardTestAccess::Of(mBoard)->mField.mObjects)
        if (obj->mMover.get() && obj->mLogic.empty())
            counts.push_back(obj->mMoving ? obj->mMoveUpdateCnt + 600 : obj->mMoveUpdateCnt);
    AIMgr::mSkillLevel = 10;
    mAI.mAimFrames = 100;
    mAI.BeginThinking(false, 0, AIMgr::MODE_OPPONENT, -1);
    std::vector<int> copied;
    for (const SmartPtr<PhysObj>& obj : mAI.mObjects)
        if (obj->mShapeType != PhysObj::SHAPE_BALL)
            copied.push_back(obj->mMoveUpdateCnt);
    EXPECT_EQ(copied, counts) << "the opponent's look-ahead: 500 - 1 + 100, and 1 for the aim";
}

TEST_F(AIMgrTest, TheCopiedBucketPathShrinksOnOddFramesOnly)
{
    LoadLevel("s01l1");
    // Below the path's 260, so the copied bucket path still has shrinking to do.
    mRules.mFreeBallTargetRadius = 130;
    // The look-ahead therefore begins with frame 11 and, at 8 frames, leaves the copy's counter at
    // 11 + 8 = 19.
    Vask::BoardTestAccess::Of(mBoard)->mField.mLevelUpdateCount = 10;
    AIMgr::mSkillLevel = 10;
    mAI.mAimFrames = 0;
    // The last argument sets the look-ahead directly; the -1 in other tests leaves the search to
    // work it out.
    mAI.BeginThinking(false, 0, AIMgr::MODE_STEALTH, 8);
    ASSERT_FALSE(mAI.mFreeBallObjects.empty());
    Vask::Mover* path = mAI.mFreeBallObjects.front()->mMover.get();
    // The look-ahead of 8 frames from the odd frame 11 is 4 + 1 steps; each of the ten parts
    // riding the shared path moves it, as the rules move the board's own.
    EXPECT_EQ(path->mRadius, 260 - 10 * 5);
    EXPECT_EQ(mAI.mFreeBallFrame, 19);
    // A step takes one unit for each of the ten parts: 210 - 10 = 200.
    mAI.UpdateOneFrame();
    EXPECT_EQ(path->mRadius, 200) << "odd frame 19: one step";
    mAI.UpdateOneFrame();
    EXPECT_EQ(path->mRadius, 200) << "even frame 20: none";
    for (const SmartPtr<PhysObj>& obj : Vask::BoardTestAccess::Of(mBoard)->mField.mObjects)
        if (obj->mId == "freeball" && obj->mMover.get())
        {
            EXPECT_EQ(obj->mMover->mRadius, 260) << "the board's own bucket stays";
        }
}

// Rules that write down every contact of the board's collision pass before consuming them.
struct ContactRules : Vask::LogicMgr
{
    using LogicMgr::LogicMgr;
    void CheckCollisions() override
    {
        for (const Vask::CollisionInfo& contact :
             Vask::LogicMgrTestAccess::Of(*this).mField.mCollisionMgr->mCollisions)
            mContacts.emplace_back(contact.mBall.get(), contact.mObj.get());
        LogicMgr::CheckCollisions();
    }
    // Raw pointers, meant for comparing addresses only: an object may have left the field by the
    // time a pair is read.
    std::vector<std::pair<PhysObj*, PhysObj*>> mContacts;
};

TEST_F(AIMgrTest, WithOneOrangePegLeftTheChosenAngleFiredByTheBoardHitsIt)
{
    auto* contacts = new ContactRules(Vask::BoardTestAccess::Of(mBoard)->mField,
                                      Vask::BoardTestAccess::Of(mBoard)->mRulesContext,
                                      *Vask::BoardTestAccess::Of(mBoard)->mRulesListener,
                                      *Vask::BoardTestAccess::Of(mBoard)->mFloatingTextMgr);
    // The listener is switched to the new engine before reset destroys the old one.
    Vask::BoardTestAccess::Of(mBoard)->mRulesListener->Follow(*contacts);
    // The board owns the rules from here on; contacts remains only for reading what they wrote
    // down.
    Vask::BoardTestAccess::Of(mBoard)->mLogicMgr.reset(contacts);
    LoadLevel("s03l2");
    ASSERT_GT(mRules.mPegs.size(), 20u);
    // The orange peg: one in the lower half of the field, away from the launcher's line.
    PhysObj* target = nullptr;
    // Picks the peg whose height is nearest to 380; on a tie the earlier one stays.
    for (const SmartPtr<PhysObj>& peg : mRules.mPegs)
        if (!target || std::fabs(peg->GetYPos() - 380) < std::fabs(target->GetYPos() - 380))
            target = peg.get();
    target->SetRirType(Vask::RirType_Orange);
    // Changing the type doesn't move the peg between the fake rules' lists, so that is done by
    // hand.
    mRules.mOtherPegs.erase(SmartPtr<PhysObj>(target));
    mRules.mGoalPegs.emplace(target);

    AIMgr::mSkillLevel = 10;
    mAI.mAimFrames = 100;
    mAI.BeginThinking(false, 0, AIMgr::MODE_OPPONENT, -1);
    // 500 frames of thinking and 100 of aiming, with 100 to spare.
    RunUntilFire(700);
    ASSERT_EQ(mRules.mFireRequests, 1);
    ASSERT_TRUE(mAI.GetBestBall());
    // Entry 0 is the frame of the first orange hit, counted from the launch.
    const int simulatedHit = mAI.GetBestBall()->mOrangeFrames[0];
    ASSERT_GT(simulatedHit, 0) << "the best candidate hits the orange peg";

    auto* ball = new Ball(false);
    Vask::BoardTestAccess::Of(mBoard)->mField.mGun->Reload(ball);
    // Held through a counted pointer, so that the address compared below stays this ball's even if
    // the field drops it.
    SmartPtr<Ball> shot = Vask::BoardTestAccess::Of(mBoard)->mField.mGun->Fire(false);
    Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(shot.get());
    int hitFrame = -1;
    // Frames count from 1 so that they match the simulated number, and the loop ends at the first
    // contact with the target.
    for (int frame = 1; frame <= 500 && hitFrame < 0; ++frame)
    {
        mBoard->UpdateObjects(false);
        for (const auto& [b, obj] : contacts->mContacts)
            if (b == shot.get() && obj == target)
                hitFrame = frame;
        // Emptied after each frame, so that a contact is credited to the frame in which it
        // happened.
        contacts->mContacts.clear();
    }
    EXPECT_EQ(hitFrame, simulatedHit) << "the real shot meets the peg on the simulated frame";
}

// A small field: walls, pegs in rows, a moving peg, a slanted bar and the bucket.
class AIMgrFixtureLevel : public AIMgrTest
{
  protected:
    AIMgrFixtureLevel()
    {
        // Left, right and top walls; the bottom stays open.
        for (auto [x1, y1, x2, y2] :
             {std::array<float, 4>{0, 560, 0, -40}, {650, -40, 650, 560}, {650, -40, 0, -40}})
            Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(new Vask::Line(x1, y1, x2, y2));
        int n = 0;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 7; ++col, ++n)
            {
                // Of n = 0 to 27, six are orange (2, 7, 12, 17, 22, 27), 11 is green and 20 is
                // purple. With the moving peg added below, the search has seven orange pegs.
                const Vask::RirType type = n % 5 == 2 ? Vask::RirType_Orange
                                           : n == 11  ? Vask::RirType_Green
                                           : n == 20  ? Vask::RirType_Purple
                                                      : Vask::RirType_Blue;
                // Odd rows are shifted by 39, half of the 78 between columns, so that pegs stand
                // below the gaps of the row above.
                AddPeg(type, 90.0f + 78 * col + (row % 2) * 39, 220.0f + 70 * row);
            }
        Ball* moving = AddPeg(Vask::RirType_Orange, 325, 170);
        moving->mMover = new Vask::Mover();
        moving->mMover->mType = 2;
        moving->mMover->mRadius = 120;
        moving->mMover->mTime = 300;
        moving->mMover->SetPos(325, 170);
        moving->SetMoveUpdateCnt(0);
        auto* bar = new Vask::Poly();
        bar->AddPoint(-60, -5);
        bar->AddPoint(60, -5);
        bar->AddPoint(60, 5);
        bar->AddPoint(-60, 5);
        bar->Close();
        bar->SetPos(200, 500);
        Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(bar);
        mRules.mPowerup[1] = Vask::POWERUP_MULTIBALL;
    }
};

// The decision on the fixture field, with the launcher at its start angle and Rand seeded.
TEST_F(AIMgrFixtureLevel, TheDecisionMatchesItsGoldenTrace)
{
    struct Golden
    {
        int skill;
        bool duel;
        // Skill -1 uses the aimed angles only, seven orange and one green; the other rows add 27
        // random ones.
        size_t balls;
        // Compared exactly, so even a changed order of float operations in the simulation can be
        // enough to fail.
        float angle;
        int rating;
        int contacts[2];
        int rirHits[3];
        // Frame numbers, with -1 for a hit that never came: the first row's ball meets a single
        // orange peg at frame 58, which is also its second contact.
        int orange[2];
    };
    const Golden goldens[] = {
        {10, false, 35, -1.40050554f, 55930, {33, 58}, {33, 58, 91}, {58, -1}},
        {0, true, 35, -0.83094871f, 868160, {17, 211}, {17, 211, 258}, {17, 211}},
        {-1, true, 8, 4.29565668f, 4196800, {22, 185}, {22, 185, -1}, {22, 185}},
    };
    for (const Golden& g : goldens)
    {
        // Rows with random angles draw numbers, so the generator is seeded again to keep one row
        // from shifting the next.
        Vask::gCommonMTRand.SRand(4357);
        AIMgr::mSkillLevel = g.skill;
        mRules.mDuel = g.duel;
        mAI.mAimFrames = 100;
        mAI.BeginThinking(false, 0, AIMgr::MODE_OPPONENT, -1);
        // Ends on the deciding update. The aiming frames aren't run, so the launcher doesn't turn
        // before the next row.
        for (int i = 0; i < 500; ++i)
            mAI.Update();
        AIBall* best = mAI.GetBestBall();
        ASSERT_TRUE(best) << g.skill;
        EXPECT_EQ(mAI.mBalls.size(), g.balls);
        EXPECT_EQ(mAI.mTargetAngle, g.angle);
        EXPECT_EQ(best->mRating, g.rating);
        EXPECT_EQ(std::vector<int>(best->mContactFrames, best->mContactFrames + 2),
                  std::vector<int>(g.contacts, g.contacts + 2));
        EXPECT_EQ(std::vector<int>(best->mRirHitFrames, best->mRirHitFrames + 3),
                  std::vector<int>(g.rirHits, g.rirHits + 3));
        EXPECT_EQ(std::vector<int>(best->mOrangeFrames, best->mOrangeFrames + 2),
                  std::vector<int>(g.orange, g.orange + 2));
        mAI.Clear();
    }
}

} // namespace

namespace
{

// The rules engine's view answers from the engine and drives it; the engine hands it to the
// opponent it starts.
TEST_F(AIMgrTest, TheRulesEnginesViewReadsAndDrivesTheEngine)
{
    Vask::LogicMgr& logic = Rules();
    Vask::LogicAIRules view(logic);
    Vask::AIRules* rules = &view;
    // The view was built before these values are set, so correct answers show that it reads the
    // engine when asked and keeps no copy of its own.
    Vask::LogicMgrTestAccess::Of(logic).mTwoPlayer = true;
    Vask::LogicMgrTestAccess::Of(logic).mCurPlayer = 1;
    Vask::LogicMgrTestAccess::Of(logic).mIsComputer[1] = true;
    Vask::LogicMgrTestAccess::Of(logic).mScore[0] = 1200;
    Vask::LogicMgrTestAccess::Of(logic).mPowerupTurns[Vask::POWERUP_FIREBALL][1] = 2;
    Vask::LogicMgrTestAccess::Of(logic).mShotGoalHits = 1;
    Vask::LogicMgrTestAccess::Of(logic).mState = Vask::LOGIC_ZENSHOT;
    EXPECT_TRUE(rules->IsDuel());
    EXPECT_EQ(rules->GetCurPlayer(), 1);
    EXPECT_TRUE(rules->IsComputer(1));
    EXPECT_EQ(rules->GetScore(0), 1200);
    EXPECT_EQ(rules->GetPowerupTurns(Vask::POWERUP_FIREBALL, 1), 2);
    EXPECT_TRUE(rules->TurnHitGoalRir());
    EXPECT_TRUE(rules->IsZenShotState());
    EXPECT_EQ(rules->CalcScoreMult(2), 10);
    EXPECT_EQ(rules->CalcScoreMult(0), 100);
    // The other direction: what is passed to the view must end up in the engine. The fire request
    // shows as a pending flag.
    rules->SetGunAngle(4.25f);
    rules->RequestFire();
    rules->SetAITapFrame(120);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(logic).mGunAngle, 4.25f);
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(logic).mFirePending);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(logic).mAITapFrame, 120);
}

// Holes whose exits loop are copied with each search; the copies, plain or reacting to hits (copied
// again for every ball), are let go of whole when the search is cleared, turn after turn.
TEST_F(AIMgrTest, CopiedHolesWhoseExitsLoopAreFreedAfterEverySearch)
{
    AddPeg(Vask::RirType_Orange, 325, 300);
    AIMgr::mSkillLevel = 0;
    struct Case
    {
        const char* what;
        bool pair;
        const char* logic;
    };
    for (const Case& c :
         {Case{"a hole exiting at itself", false, ""}, Case{"two holes exiting at each other", true, ""},
          Case{"two holes reacting to hits", true, "fade"}})
    {
        SCOPED_TRACE(c.what);
        std::vector<Vask::Hole*> originals;
        for (int i = 0; i < (c.pair ? 2 : 1); ++i)
        {
            auto* hole = new Vask::Hole();
            hole->SetPos(40.0f + 500.0f * float(i), 520.0f);
            hole->mLogic = c.logic;
            Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(hole);
            originals.push_back(hole);
        }
        // With one hole, front and back are the same object, so it exits at itself; with two, each
        // points at the other.
        originals.front()->mExitHole = originals.back();
        originals.back()->mExitHole = originals.front();

        // Repeated, so that a search begun after Clear is covered as well as the first.
        for (int turn = 0; turn < 4; ++turn)
        {
            mAI.BeginThinking(false, 0, AIMgr::MODE_OPPONENT, -1);
            // These counted pointers keep the copies alive past Clear, so that their counts can
            // still be read then.
            std::vector<SmartPtr<PhysObj>> copies;
            auto hold = [&](const auto& list)
            {
                // One copy may sit in several lists. It is taken once, because a second reference
                // held here would spoil the count of 1 expected below.
                for (const auto& obj : list)
                    if (dynamic_cast<Vask::Hole*>(obj.get()) &&
                        std::find(copies.begin(), copies.end(), obj) == copies.end())
                        copies.emplace_back(obj.get());
            };
            hold(mAI.mObjects);
            hold(mAI.mStaticObjects);
            hold(mAI.mLogicObjects);
            // One orange peg gives 11 + 30 = 41 balls, so for the two reacting holes at least 2 *
            // (1 + 41) = 84 copies must turn up.
            for (const SmartPtr<AIBall>& ball : mAI.mBalls)
                hold(ball->mLogicObjects);
            // Holes that react to hits are copied again for every ball.
            ASSERT_GE(copies.size(), originals.size() * (*c.logic ? 1 + mAI.mBalls.size() : 1))
                << "turn " << turn;
            mAI.Clear();
            // The one reference left is the one in copies. More would mean that the exits still
            // hold one another, and then the copies would never be freed.
            for (const SmartPtr<PhysObj>& copy : copies)
                EXPECT_EQ(copy->GetRefCount(), 1) << "turn " << turn << ": a copy held by its exit's loop";
        }
        for (Vask::Hole* hole : originals)
        {
            // The originals form a loop too, and reference counts alone can't free a loop, so it
            // is opened before the field lets go of them.
            hole->mExitHole = nullptr;
            Vask::BoardTestAccess::Of(mBoard)->mField.RemoveObj(hole);
        }
    }
}

} // namespace
