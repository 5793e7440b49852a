/*
 * Checks how the rules turn a field of plain pegs into a playable level: which pegs become orange,
 * purple or green, who starts and with how many balls, and how the pegs pop in. Tests put pegs on
 * the field, set a profile or challenge, call InitLevel and read the rules' inner fields through
 * LogicMgrTestAccess. Draws come from the shared generator gCommonMTRand, so some tests seed it
 * before the set-up and others compare its draw count around a call. Pegs from AddFieldPeg reach
 * the rules through InitLevel; those from AddPeg work with MakeScoreRir straight away.
 */
#include "framework/core/MTRand.h"
#include "game/Field/Gun.h"
#include "game/Field/Hole.h"
#include "game/model/GameMode.h"
#include "game/model/TrophyInfo.h"
#include "game/rules/LogicMgr.h"
#include "tests/game/rules/LogicMgrTestAccess.h"
#include "tests/game/rules/RulesFieldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{

using Vask::Ball;
using Vask::LogicMgr;
using Vask::PhysObj;
using Vask::RirType;
using Vask::RirType_Blue;
using Vask::RirType_Green;
using Vask::RirType_Orange;
using Vask::RirType_Purple;

// Starts each test with a running level and one ball, and puts back the two values about the last
// starting player that outlive a LogicMgr.
class SetupFixture : public VaskTest::RulesFieldFixture
{
  protected:
    void SetUp() override { mBall = StartWithBall(false); }
    void TearDown() override
    {
        // The last player is kept outside the rules object, so without this a duel start in one
        // test would decide who starts in the next. Player numbers are 0 and 1, which leaves -1
        // free for "nobody yet".
        Vask::LogicMgrFields::mLastCurPlayer = -1;
        Vask::LogicMgrFields::mLastCurPlayerCount = 0;
        RulesFieldFixture::TearDown();
    }
    void Hit(PhysObj* peg)
    {
        // The listener's update count moves on first, so hits made one after the other do not
        // share an update number.
        ++mListener.mUpdates;
        // The hit is charged to mBall, so a test whose set-up ball is gone has to assign a new one
        // before calling Hit, as the duel test does.
        Rules().RirHit(mBall, peg, false);
    }
    // A peg on the field only: the level set-up collects it.
    PhysObj* AddFieldPeg(float x, float y, bool variable = true, RirType type = RirType_Blue)
    {
        auto* peg = new Ball(true);
        peg->SetPos(x, y);
        peg->SetIsRir(true);
        peg->SetRirType(type);
        // Pegs with this flag are open to the set-up's colour choice. Tests pass false for colours
        // placed by the level itself, such as the fixed oranges, which must still be orange
        // afterwards.
        peg->mRirInfo->mVariable = variable;
        Field().AddObj(peg);
        return peg;
    }
    // count pegs in rows of ten, 60 units apart, from y = 80 down.
    std::vector<PhysObj*> AddGrid(int count)
    {
        std::vector<PhysObj*> pegs;
        // Peg 13 stands in column 3 of row 1, at x = 40 + 180 = 220 and y = 80 + 60 = 140. The row
        // comes from integer division, so i / 10 has to be taken before the cast. A full row ends
        // at x = 580.
        for (int i = 0; i < count; ++i)
            pegs.push_back(AddFieldPeg(40.0f + 60.0f * static_cast<float>(i % 10),
                                       80.0f + 60.0f * static_cast<float>(i / 10)));
        return pegs;
    }
    // The level's pegs by colour.
    std::map<RirType, std::vector<PhysObj*>> ByType()
    {
        // Reads the rules' own list, not the field, so pegs from AddFieldPeg show up only after
        // InitLevel. The result is a snapshot of the colours at the call; take a new one after
        // anything that recolours pegs.
        std::map<RirType, std::vector<PhysObj*>> found;
        for (const auto& peg : Vask::LogicMgrTestAccess::Of(Rules()).mPegs)
            found[peg->mRirInfo->mType].push_back(peg.get());
        return found;
    }
    // Counts within a list the test holds, so pegs outside that list do not disturb the result.
    static int CountOf(const std::vector<PhysObj*>& pegs, RirType type)
    {
        int count = 0;
        for (const PhysObj* peg : pegs)
            count += peg->mRirInfo->mType == type ? 1 : 0;
        return count;
    }
    // Left squared so that callers compare with 150 * 150 = 22500. On the grid, two columns apart
    // is too close (120 * 120 = 14400), while three columns (32400) or two columns and two rows
    // (28800) are far enough.
    static float DistSq(PhysObj* a, PhysObj* b)
    {
        const float dx = a->GetXPos() - b->GetXPos(), dy = a->GetYPos() - b->GetYPos();
        return dx * dx + dy * dy;
    }
    // Updates until the rules reach state; the updates taken, -1 when 1000 did not do it.
    int StepsUntil(Vask::LogicState state)
    {
        // The state is looked at before the step, so a state already reached gives 0, and the last
        // look comes after 999 steps.
        for (int step = 0; step < 1000; ++step)
        {
            if (Vask::LogicMgrTestAccess::Of(Rules()).mState == state)
                return step;
            Step();
        }
        return -1;
    }
    // A profile past the tutorial gates of the first pack.
    void PlayWithSeasonedProfile()
    {
        // One stage past a pack's first is enough to release both purple and green, as the
        // first-levels test shows, so stage 2 keeps those gates out of the way. Stage 2 and level
        // 2 also mark the frontier that the placed-colours test compares with.
        Vask::RulesProgress& profile = mListener.mProgress;
        profile.mHasProfile = true;
        profile.mMaxStage = profile.mPackMaxStage[0] = 2;
        profile.mMaxLevel = 2;
    }

    // The ball Hit uses; set by SetUp and replaced by the duel test.
    Ball* mBall = nullptr;
    // The context stores the address of this object, so it lives in the fixture and not in a loop
    // body.
    Vask::TrophyInfo mTrophy;
};

// --- Colour choices ---

TEST_F(SetupFixture, ShufflePegsDrawsTwoThousandNumbersAndKeepsEveryPeg)
{
    std::vector<PhysObj*> pegs = AddGrid(7);
    const std::vector<PhysObj*> before = pegs;
    unsigned long drawn = Vask::gCommonMTRand.GetDrawCount();
    Vask::ShufflePegs(pegs);
    // The number of draws matters as much as the order: a shuffle that drew more or fewer numbers
    // would shift whatever is drawn after it from the same seed.
    EXPECT_EQ(Vask::gCommonMTRand.GetDrawCount() - drawn, 2000u);
    // Seven pegs have 5040 orders, so an unchanged one points to a shuffle that did nothing.
    EXPECT_NE(pegs, before);
    // Sorting both lists by address removes the order, so the comparison fails if a peg was lost
    // or entered twice.
    std::vector<PhysObj*> sorted = pegs, sortedBefore = before;
    std::sort(sorted.begin(), sorted.end());
    std::sort(sortedBefore.begin(), sortedBefore.end());
    EXPECT_EQ(sorted, sortedBefore);

    std::vector<PhysObj*> one = {pegs[0]};
    drawn = Vask::gCommonMTRand.GetDrawCount();
    Vask::ShufflePegs(one);
    EXPECT_EQ(Vask::gCommonMTRand.GetDrawCount(), drawn) << "nothing to shuffle";
}

// Over many seeds: the counts of each colour, where the purple and green pegs go, and the
// purple peg's move at each turn.
TEST_F(SetupFixture, ColourChoicesOverAThousandSeeds)
{
    struct Case
    {
        // The peg count includes the fixed oranges: in the second case 77 grid pegs join the 3
        // fixed ones, and 22 more oranges are drawn to reach 25. A goal number of 0 asks for the
        // default.
        int pegs, fixedOranges, numGoalPegs;
        int orange, purple, green;
    } const cases[] = {
        {80, 0, 0, 25, 1, 2}, // the default 25
        {80, 3, 0, 25, 1, 2}, // fixed oranges count toward the 25
        {80, 0, 10, 10, 1, 2},
        {20, 0, 0, 20, 0, 0}, // every peg orange, nothing left to colour
    };
    for (const Case& c : cases)
    {
        Start("set level none\n");
        PlayWithSeasonedProfile();
        std::vector<PhysObj*> fixedOranges;
        // Placed right of the grid, whose last column is at x = 580, so they never overlap a grid
        // peg.
        for (int i = 0; i < c.fixedOranges; ++i)
            fixedOranges.push_back(
                AddFieldPeg(700.0f + 10.0f * static_cast<float>(i), 500, false, RirType_Orange));
        AddGrid(c.pegs - c.fixedOranges);
        LogicMgr& rules = Rules();
        // The same field is set up again for each seed, so the run also covers a set-up that
        // begins with the colours left by the one before and by the purple's three moves.
        for (unsigned long seed = 1; seed <= 1000; ++seed)
        {
            // Seeded directly before the set-up, so the number printed by a failing check names
            // the draws behind it.
            Vask::gCommonMTRand.SRand(seed);
            Vask::LogicMgrTestAccess::Of(rules).mNumGoalPegs = c.numGoalPegs;
            rules.InitLevel(true, false, false);
            auto types = ByType();
            // Fatal checks are used in this loop so that a broken rule stops at its first seed and
            // does not report thousands of times.
            ASSERT_EQ(static_cast<int>(Vask::LogicMgrTestAccess::Of(rules).mPegs.size()), c.pegs);
            ASSERT_EQ(static_cast<int>(types[RirType_Orange].size()), c.orange) << seed;
            ASSERT_EQ(static_cast<int>(types[RirType_Purple].size()), c.purple) << seed;
            ASSERT_EQ(static_cast<int>(types[RirType_Green].size()), c.green) << seed;
            ASSERT_EQ(Vask::LogicMgrTestAccess::Of(rules).mGoalPegs.size(), types[RirType_Orange].size());
            for (PhysObj* peg : fixedOranges)
                ASSERT_EQ(peg->mRirInfo->mType, RirType_Orange);
            if (c.green == 2)
            {
                // Smaller y is higher on the board. Five grid rows, y = 80 to 320, lie above the
                // line at 350, so there are enough candidates to keep two greens at least 150
                // apart.
                const std::vector<PhysObj*>& greens = types[RirType_Green];
                ASSERT_LT(greens[0]->GetYPos(), 350.0f) << seed;
                ASSERT_LT(greens[1]->GetYPos(), 350.0f) << seed;
                ASSERT_GE(DistSq(greens[0], greens[1]), 150.0f * 150.0f) << seed;
            }
            // With every peg orange there is no purple to move and no blue peg to move it to.
            if (c.purple == 0)
                continue;
            // The purple moves at a turn after a hit, never onto an orange or green peg.
            for (int turn = 0; turn < 3; ++turn)
            {
                // The old peg is remembered before the call because MakeScoreRir replaces
                // mScoreRir. Calling it directly skips the test for a hit that BeginTurn makes, so
                // the purple has to move each time.
                PhysObj* before = Vask::LogicMgrTestAccess::Of(rules).mScoreRir.get();
                rules.MakeScoreRir();
                PhysObj* after = Vask::LogicMgrTestAccess::Of(rules).mScoreRir.get();
                ASSERT_NE(after, before) << seed;
                ASSERT_EQ(after->mRirInfo->mType, RirType_Purple);
                ASSERT_EQ(before->mRirInfo->mType, RirType_Blue);
                ASSERT_EQ(ByType()[RirType_Purple].size(), 1u);
            }
        }
    }
}

// Same colour counts as on the grid, but on a level that brings its own pegs and positions.
TEST_F(SetupFixture, GeneratedLevelGetsItsColoursFromTheSetUp)
{
    Start("set level 0/2\n");
    PlayWithSeasonedProfile();
    LogicMgr& rules = Rules();
    for (unsigned long seed = 1; seed <= 50; ++seed)
    {
        Vask::gCommonMTRand.SRand(seed);
        rules.InitLevel(true, false, false);
        auto types = ByType();
        const size_t pegs = Vask::LogicMgrTestAccess::Of(rules).mPegs.size();
        // 25 oranges, one purple and two greens take 28 pegs; more than 30 makes sure blue ones
        // are left over.
        ASSERT_GT(pegs, 30u);
        EXPECT_EQ(types[RirType_Orange].size(), 25u);
        EXPECT_EQ(types[RirType_Purple].size(), 1u);
        EXPECT_EQ(types[RirType_Green].size(), 2u);
        // The purple and green pegs are not goals, so they have to be among mOtherPegs for the two
        // sizes to add up.
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mGoalPegs.size() +
                      Vask::LogicMgrTestAccess::Of(rules).mOtherPegs.size(),
                  pegs);
    }
}

// A green placed by the level stays green only where the player's stage and level equal the
// furthest reached. On an earlier level it turns blue and both greens are drawn, so the board
// holds two either way.
TEST_F(SetupFixture, LevelPlacedColoursShowOnlyAtThePlayersFrontier)
{
    struct Case
    {
        bool frontier;
        int placedGreens; // greens the level's own green leaves still to draw
    } const cases[] = {{false, 2}, {true, 1}};
    for (const Case& c : cases)
    {
        Start("set level none\n");
        PlayWithSeasonedProfile();
        // Set after the profile, whose furthest point is stage 2, level 2: level 2 is then the
        // frontier and level 1 one already passed.
        mListener.mProgress.mStage = 2;
        mListener.mProgress.mLevel = c.frontier ? 2 : 1;
        // The grid's first peg stands on this same point, so a draw that ignored the placed green
        // could land at distance 0 and fail the spacing check.
        PhysObj* green = AddFieldPeg(40, 80, false, RirType_Green);
        AddGrid(60);
        Rules().InitLevel(true, false, false);
        EXPECT_EQ(green->mRirInfo->mType, c.frontier ? RirType_Green : RirType_Blue) << c.frontier;
        const auto greens = ByType()[RirType_Green];
        EXPECT_EQ(greens.size(), 2u);
        if (c.frontier)
            for (PhysObj* peg : greens)
                if (peg != green)
                {
                    // The spacing rule counts the placed green too, not just the drawn ones among
                    // themselves.
                    EXPECT_GE(DistSq(peg, green), 150.0f * 150.0f);
                }
    }
}

TEST_F(SetupFixture, GreensComeFromLowerPegsWhenNoneStandAboveTheLine)
{
    PlayWithSeasonedProfile();
    // One row at y = 400, below the line at 350 that greens otherwise stay above. After 25 oranges
    // and one purple, 14 of the 40 pegs remain to choose from.
    for (int i = 0; i < 40; ++i)
        AddFieldPeg(40.0f + 15.0f * static_cast<float>(i), 400);
    Rules().InitLevel(true, false, false);
    EXPECT_EQ(ByType()[RirType_Green].size(), 2u);
}

TEST_F(SetupFixture, PurplePegMovesToAnotherBluePegAfterAShotThatHitAPeg)
{
    LogicMgr& rules = Rules();
    // Kept out of the blues list, so CountOf looks only at the pegs the purple can move among.
    AddPeg(RirType_Orange, 20, 500);
    std::vector<PhysObj*> blues;
    for (int i = 0; i < 4; ++i)
        blues.push_back(AddPeg(RirType_Blue, 100 + 50 * i, 200));
    // MakeScoreRir flashes the new purple peg only during play; this state stands for the set-up,
    // where it must not.
    rules.SetState(Vask::LOGIC_NONE);
    rules.MakeScoreRir();
    ASSERT_NE(Vask::LogicMgrTestAccess::Of(rules).mScoreRir.get(), nullptr);
    EXPECT_EQ(CountOf(blues, RirType_Purple), 1);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mScoreRir->mRirInfo->mFlashCnt, 0)
        << "no flash during the level set-up";

    // Seven purple positions in four pegs force at least one peg to be purple twice, so a peg
    // turned back to blue has to be eligible again.
    for (int turn = 0; turn < 6; ++turn)
    {
        PhysObj* before = Vask::LogicMgrTestAccess::Of(rules).mScoreRir.get();
        rules.BeginTurn(false); // no peg hit: it stays
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mScoreRir.get(), before);
        // Stands for a shot that hit a peg. The next round's first BeginTurn expects the purple to
        // stay, so the count must be cleared when a turn begins.
        Vask::LogicMgrTestAccess::Of(rules).mShotPegsHit = 1;
        rules.BeginTurn(false);
        EXPECT_NE(Vask::LogicMgrTestAccess::Of(rules).mScoreRir.get(), before) << turn;
        EXPECT_EQ(before->mRirInfo->mType, RirType_Blue) << turn;
        EXPECT_EQ(CountOf(blues, RirType_Purple), 1) << turn;
        EXPECT_GT(Vask::LogicMgrTestAccess::Of(rules).mScoreRir->mRirInfo->mFlashCnt, 0) << turn;
    }

    // A lit purple peg keeps its colour; the next purple is another peg.
    rules.SetState(Vask::LOGIC_SHOT);
    // Saved before the hit, because MakeScoreRir then points mScoreRir at another peg and two pegs
    // are purple: this lit one and the new one.
    PhysObj* lit = Vask::LogicMgrTestAccess::Of(rules).mScoreRir.get();
    Hit(lit);
    rules.MakeScoreRir();
    EXPECT_EQ(lit->mRirInfo->mType, RirType_Purple);
    EXPECT_NE(Vask::LogicMgrTestAccess::Of(rules).mScoreRir.get(), lit);

    // With no blue peg left the purple peg stays where it is.
    for (PhysObj* peg : blues)
        if (peg->mRirInfo->mType == RirType_Blue)
            Hit(peg);
    // Of the four pegs two are purple and the other two have just been hit, which leaves no
    // candidate.
    PhysObj* last = Vask::LogicMgrTestAccess::Of(rules).mScoreRir.get();
    rules.MakeScoreRir();
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mScoreRir.get(), last);
}

TEST_F(SetupFixture, ALevelsOwnPurplePegIsTakenWithoutADraw)
{
    PhysObj* placed = AddPeg(RirType_Purple, 100, 100);
    AddPeg(RirType_Blue, 200, 100);
    // A blue peg is there to be chosen, so an unchanged draw count shows that the placed purple
    // settles the matter before the generator is asked.
    const unsigned long drawn = Vask::gCommonMTRand.GetDrawCount();
    Rules().MakeScoreRir();
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mScoreRir.get(), placed);
    EXPECT_EQ(Vask::gCommonMTRand.GetDrawCount(), drawn);
}

// In pack 0 green returns at furthest level 2 and purple at 3; in pack 1 both come one level
// earlier. A single stage past the pack's first releases both, whatever the level.
TEST_F(SetupFixture, NewPlayersFirstLevelsOfAPackHoldPurpleAndGreenBack)
{
    struct Case
    {
        int pack, stagesPlayed, maxLevel;
        bool purple, green;
    } const cases[] = {
        {0, 0, 0, false, false}, {0, 0, 1, false, false}, {0, 0, 2, false, true}, {0, 0, 3, true, true},
        {0, 1, 0, true, true},   {1, 0, 0, false, false}, {1, 0, 1, false, true}, {1, 0, 2, true, true},
    };
    for (const Case& c : cases)
    {
        Start("set level none\n");
        Vask::RulesProgress& profile = mListener.mProgress;
        profile.mHasProfile = true;
        profile.mPack = c.pack;
        profile.mPackFirstStage = c.pack == 1 ? 11 : 0;
        // Stages are numbered across packs, so the count of stages played is added to the pack's
        // first stage: 11 + 0 for a player new to pack 1.
        profile.mMaxStage = profile.mPackMaxStage[c.pack] = profile.mPackFirstStage + c.stagesPlayed;
        profile.mMaxLevel = c.maxLevel;
        AddGrid(40);
        Rules().InitLevel(true, false, false);
        auto types = ByType();
        const std::string where =
            std::to_string(c.pack) + "/" + std::to_string(c.stagesPlayed) + "/" + std::to_string(c.maxLevel);
        EXPECT_EQ(types[RirType_Purple].size(), c.purple ? 1u : 0u) << where;
        EXPECT_EQ(types[RirType_Green].size(), c.green ? 2u : 0u) << where;
        Stop();
    }
    // Without a profile nothing is held back.
    Start("set level none\n");
    AddGrid(40);
    Rules().InitLevel(true, false, false);
    EXPECT_EQ(ByType()[RirType_Purple].size(), 1u);
    EXPECT_EQ(ByType()[RirType_Green].size(), 2u);
}

// --- The level's start state ---

TEST_F(SetupFixture, DuelStartsWithSixBallsOneGreenHalfFeverBucketsAndAlternatingPlayers)
{
    Start("set level 0/2\n");
    PlayWithSeasonedProfile();
    LogicMgr& rules = Rules();
    // Hole values are noted before the set-up halves them. The later comparison pairs them by
    // index, so it relies on Objects listing the holes in the same order both times.
    std::vector<int> values;
    for (PhysObj* hole : Objects("fever"))
        values.push_back(static_cast<Vask::Hole*>(hole)->mScore);
    // Without any hole the comparison loop would check nothing and still pass.
    ASSERT_FALSE(values.empty());
    Vask::LogicMgrTestAccess::Of(rules).mTwoPlayer = true;
    rules.InitLevel(true, true, false);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mNumBalls[0], 6);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mNumBalls[1], 6);
    // A duel puts one green peg on the board and owes a second, which BeginTurn pays out once the
    // first has been hit.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mPowerupPegsToMake, 1);
    EXPECT_EQ(ByType()[RirType_Green].size(), 1u);
    const std::vector<PhysObj*> holes = Objects("fever");
    for (size_t i = 0; i < holes.size(); ++i)
        EXPECT_EQ(static_cast<Vask::Hole*>(holes[i])->mScore, values[i] / 2);

    // Once hit, the green peg is followed by one more at the next turn, and no more.
    PhysObj* green = ByType()[RirType_Green][0];
    mBall = AddBall(300, 100); // the set-up's ball went with the first simulation
    rules.SetState(Vask::LOGIC_SHOT);
    Hit(green);
    rules.BeginTurn(false);
    EXPECT_EQ(ByType()[RirType_Green].size(), 2u) << "the lit one and the new one";
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mPowerupPegsToMake, 0);

    // Each drawn start goes to the other player than the last; an undrawn one keeps the player.
    int last = Vask::LogicMgrTestAccess::Of(rules).mCurPlayer;
    // If the last start was player 0, the drawn start gives 1, the undrawn one stays at 1, and the
    // next drawn one returns to 0.
    for (int level = 0; level < 6; ++level)
    {
        rules.InitLevel(true, true, false);
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mCurPlayer, 1 - last) << level;
        last = Vask::LogicMgrTestAccess::Of(rules).mCurPlayer;
        rules.InitLevel(false, false, false);
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mCurPlayer, last);
    }
}

// A challenge scales gravity and fire speed and hands out powerup turns at each set-up, while a
// replay leaves all of them at their plain values.
TEST_F(SetupFixture, ChallengeModifiersApplyOnceAndNeverInAReplay)
{
    Start("set level 0/2\n");
    PlayWithSeasonedProfile();
    LogicMgr& rules = Rules();
    const float gravity = Vask::PhysObj::mDefaultGravity;
    struct Case
    {
        float gravityMod, speedMod;
        bool replay;
        float wantGravity, wantSpeed;
    } const cases[] = {
        {1.0f, 1.0f, false, gravity, 4.0f},
        {2.0f, 0.5f, false, 2.0f * gravity, 2.0f},
        {2.0f, 0.5f, true, gravity, 4.0f},
    };
    for (const Case& c : cases)
    {
        // The previous case's set-up may have scaled the speed to 2, so each case starts again
        // from 4.
        Field().mGun->mFireSpeed = 4.0f;
        mTrophy = Vask::TrophyInfo();
        mTrophy.mGravityMod = c.gravityMod;
        mTrophy.mProjSpeedMod = c.speedMod;
        mTrophy.mPowerups[Vask::POWERUP_FIREBALL] = 3;
        mTrophy.mMagicHats = 2;
        mTrophy.mTripleScores = 1;
        mTrophy.mNoGreens = true;
        Context().mChallenge = &mTrophy;
        Context().mGameMode = Vask::GAMEMODE_CHALLENGE;
        // Compounding would show at the second level as four times the gravity and a speed of 1.
        for (int level = 0; level < 2; ++level) // a second level does not compound them
        {
            Vask::LogicMgrTestAccess::Of(rules).mReplay = c.replay;
            rules.InitLevel(level == 0, true, false);
            EXPECT_FLOAT_EQ(Vask::PhysObj::mGravity, c.wantGravity) << c.gravityMod << " " << c.replay;
            EXPECT_FLOAT_EQ(Field().mGun->mFireSpeed, c.wantSpeed) << c.speedMod << " " << c.replay;
            EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mReplay, c.replay)
                << "the set-up keeps the replay mark";
            const bool applied = !c.replay;
            EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_FIREBALL][0],
                      applied ? 3 : 0);
            // The trophy names one number, and both players' slots receive it.
            EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_FIREBALL][1],
                      applied ? 3 : 0);
            EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mMagicHatTurns[0], applied ? 2 : 0);
            EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mScoreTriplerTurns[0], applied ? 1 : 0);
            // The trophy asks for no greens, so they are missing when it applies and drawn as
            // usual in a replay.
            EXPECT_EQ(ByType()[RirType_Green].empty(), applied);
        }
    }
}

TEST_F(SetupFixture, KeptPegsSkipTheColourChoiceAndResetTheirCounters)
{
    PlayWithSeasonedProfile();
    AddGrid(40);
    LogicMgr& rules = Rules();
    rules.InitLevel(true, false, false);
    const auto types = ByType();
    PhysObj* peg = types.at(RirType_Orange)[0];
    // Gives the counter something to clear; the peg itself stays, so the same pointer can be
    // checked after ReInitLevel.
    peg->mRirInfo->DoFlash(1);
    const unsigned long drawn = Vask::gCommonMTRand.GetDrawCount();
    rules.ReInitLevel();
    EXPECT_EQ(Vask::gCommonMTRand.GetDrawCount(), drawn);
    // Compares the pegs themselves, colour by colour and in list order, not just their numbers.
    EXPECT_EQ(ByType(), types);
    EXPECT_EQ(peg->mRirInfo->mFlashCnt, 0);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mGoalPegs.size(), 25u);
}

// Ordinary pegs carry the flipper id here, because the id is what the reordering goes by. From A,
// plain, B, plain the two flippers end up last, still with A before B.
TEST_F(SetupFixture, FlippersMoveBehindEveryOtherObject)
{
    PhysObj* flipperA = AddFieldPeg(100, 100);
    flipperA->mId = "flipper";
    AddFieldPeg(200, 100);
    PhysObj* flipperB = AddFieldPeg(300, 100);
    flipperB->mId = "flipper";
    PhysObj* last = AddFieldPeg(400, 100);
    Rules().InitLevel(true, false, false);
    std::vector<PhysObj*> order;
    for (PhysObj* obj : Field().mObjects)
        order.push_back(obj);
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[order.size() - 2], flipperA);
    EXPECT_EQ(order.back(), flipperB);
    // The peg that was last is overtaken, not dropped.
    EXPECT_NE(std::find(order.begin(), order.end(), last), order.end());
}

// --- The introduction ---

TEST_F(SetupFixture, PegsPopInOnePerUpdateThenTheFirstTurnBegins)
{
    PlayWithSeasonedProfile();
    std::vector<PhysObj*> pegs = AddGrid(12);
    LogicMgr& rules = Rules();
    rules.InitLevel(true, false, false);
    ASSERT_EQ(Vask::LogicMgrTestAccess::Of(rules).mState, Vask::LOGIC_INITLEVEL);
    const auto shown = [&]
    {
        int count = 0;
        for (PhysObj* peg : pegs)
            count += peg->IsVisible() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(shown(), 0);
    for (int step = 1; step <= 12; ++step)
    {
        Step();
        ASSERT_EQ(shown(), step);
        ASSERT_TRUE(pegs[step - 1]->IsVisible()) << "in board order";
        // Twelve pegs are fewer than the default 25 oranges, so they all come out orange and each
        // flashes as it appears.
        const bool flashes = pegs[step - 1]->mRirInfo->mType != RirType_Blue;
        EXPECT_EQ(pegs[step - 1]->mRirInfo->mFlashCnt > 0, flashes) << step;
    }
    Step(); // every peg shows: the master dialog's turn (none outside the game modes)
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mState, Vask::LOGIC_CHARACTERDIALOG);
    // Once the frame's tube has settled its balls.
    mListener.mBallsSettled = false;
    Step(5);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mState, Vask::LOGIC_CHARACTERDIALOG);
    mListener.mBallsSettled = true;
    // Fails for 0, a turn that had already begun, and for -1, one that never did.
    EXPECT_GE(StepsUntil(Vask::LOGIC_PRESHOT), 1);

    // A level without pegs has no introduction.
    Start("set level none\n");
    Rules().InitLevel(true, false, false);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mState, Vask::LOGIC_NONE);
}

TEST_F(SetupFixture, CuttingTheIntroductionTextsEndsOrDropsThem)
{
    LogicMgr& rules = Rules();
    Vask::LogicMgrTestAccess::Of(rules).mTurnTextId = AddStandardTextId("Turn");
    Vask::LogicMgrTestAccess::Of(rules).mShotScoreTextId = AddStandardTextId("Waiting");
    // Both ids are copied first, since the rules set their own to 0 when the texts are cut.
    const int turn = Vask::LogicMgrTestAccess::Of(rules).mTurnTextId,
              waiting = Vask::LogicMgrTestAccess::Of(rules).mShotScoreTextId;
    // A negative frame marks a text that has not begun to show. Such a text is removed, while the
    // running one stays in the list and jumps to frame 1000.
    Texts().GetTextById(waiting)->mFrame = -5;
    rules.FinishInitLevelText();
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mTurnTextId, 0);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mShotScoreTextId, 0);
    EXPECT_EQ(Texts().GetTextById(turn)->mFrame, 1000);
    EXPECT_EQ(Texts().GetTextById(waiting), nullptr);
}

} // namespace
