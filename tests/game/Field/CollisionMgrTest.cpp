/*
 * Checks a manager that keeps the set of object pairs whose rectangles overlap, and that moves
 * balls through the contacts found among them. Adding an object finds its pairs at once, while a
 * later change of its bounds shows only after the end point lists of both axes are sorted again.
 * Most tests drive those sorts directly and look in mPairs; one compares the set with a plain
 * check of every two objects over many random scenes. The others run a full pass through Update,
 * or a single ball's path through BeginUpdateOneBall followed by UpdateOneBall.
 */
#include "game/Field/CollisionMgr.h"

#include "game/Field/Ball.h"
#include "game/Field/Hole.h"
#include "game/Field/Line.h"
#include "tests/game/Field/RecordTestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

using namespace Vask;

namespace
{

class CollisionMgrTest : public VaskTest::FieldObjectTest
{
  protected:
    void TearDown() override
    {
        mMgr.Clear();
        FieldObjectTest::TearDown();
    }

    // The position is set before AddObj because pairs are found from the bounds as the object is
    // added.
    SmartPtr<Ball> AddBall(float x, float y, bool real = true)
    {
        SmartPtr<Ball> ball = new Ball(false);
        ball->mRealBall = real;
        ball->SetAbsPos(x, y);
        mMgr.AddObj(ball.get());
        return ball;
    }
    SmartPtr<Ball> AddRir(float x, float y)
    {
        SmartPtr<Ball> rir = new Ball(true);
        rir->SetIsRir(true);
        rir->SetPos(x, y);
        mMgr.AddObj(rir.get());
        return rir;
    }
    // CollisionPair puts its two objects into its own order, so two balls may be given either way
    // round.
    bool Paired(PhysObj* a, PhysObj* b) const { return mMgr.mPairs.count(CollisionPair(a, b)) != 0; }
    // Sorts both axes, as a pass does before its walk.
    void Sort()
    {
        // Sorting does more than order the lists: pairs are added and dropped as end points pass
        // each other. An overlap needs both axes, so neither sort can be left out.
        mMgr.SortEndPoints(mMgr.mEndPointsX);
        mMgr.SortEndPoints(mMgr.mEndPointsY);
    }

    CollisionMgr mMgr;
};

TEST_F(CollisionMgrTest, PairRules)
{
    SmartPtr<Ball> peg1 = AddRir(100, 100);
    // Each rectangle reaches 6 out from its centre, so pegs 5 apart do overlap and only the
    // pairing rule keeps them out of the set.
    SmartPtr<Ball> peg2 = AddRir(105, 100);
    EXPECT_TRUE(mMgr.mPairs.empty()); // pegs never pair

    // A ball whose rectangle only touches a rir's pairs with it, at once and for good.
    SmartPtr<Ball> ball = AddBall(88, 100); // right edge 94 = the rir's left edge
    EXPECT_TRUE(Paired(ball.get(), peg1.get()));
    // The two touching bounds are both 94. Repeated passes over unchanged lists would show a pair
    // that came and went with the order of equal keys.
    for (int pass = 0; pass < 3; ++pass)
    {
        Sort();
        EXPECT_TRUE(Paired(ball.get(), peg1.get())) << pass;
        EXPECT_FALSE(Paired(ball.get(), peg2.get())) << pass;
    }

    // The ghost overlaps the ball by far, but a ball that is not real forms no pair with a real
    // one.
    SmartPtr<Ball> ghost = AddBall(90, 100, false);
    SmartPtr<Ball> other = AddBall(86, 100);
    EXPECT_FALSE(Paired(ball.get(), ghost.get()));
    EXPECT_TRUE(Paired(ball.get(), other.get()));
    EXPECT_EQ(CollisionPair(other.get(), ball.get()).mBall, ball.get()); // the older ball first

    ball->SetAbsPos(300, 300);
    Sort();
    EXPECT_FALSE(Paired(ball.get(), peg1.get()));
    mMgr.RemoveObj(other.get());
    EXPECT_FALSE(Paired(ball.get(), other.get()));
    // Two pegs, the ball and the ghost are left, each with a low and a high end point on the axis:
    // 4 * 2 = 8.
    EXPECT_EQ(mMgr.mEndPointsX.size(), 8u);
}

// Bounds moved onto both sides of zero, negative zero included: the list's keys order them as
// the floats compare, and touching edges still count as overlapping.
TEST_F(CollisionMgrTest, MovedBoundsAcrossZeroPairAsTheFloatsCompare)
{
    struct Rect
    {
        float left, top, right, bottom;
    };
    // Both axes must overlap. In the fifth case the bounds meet at -15 in y but stop 0.5 short in
    // x, so there is no pair.
    const struct
    {
        Rect ball, line;
        bool paired;
    } cases[] = {
        {{-10, -10, -0.0f, -0.0f}, {0, 0, 10, 10}, true}, // -0 touches +0
        {{0, 0, 10, 10}, {-10, -10, -0.0f, -0.0f}, true},
        {{-10, -10, -0.5f, -0.5f}, {-0.0f, -0.0f, 10, 10}, false},
        {{-20, -20, -15, -15}, {-15, -15, -5, -5}, true},
        {{-20, -20, -15.5f, -15}, {-15, -15, -5, -5}, false},
        {{-3e38f, -1, -1e-38f, 1}, {1e-38f, -1, 3e38f, 1}, false},
        {{-1e-45f, -1, 0, 1}, {0, -1, 5, 1}, true}, // the smallest denormal below zero
    };
    SmartPtr<Ball> ball = AddBall(500, 500);
    SmartPtr<Line> line = new Line(600, 600, 610, 610);
    mMgr.AddObj(line.get());
    // The bounds are written directly, since going through a position would not give exact values
    // such as negative zero.
    auto place = [](PhysObj* obj, const Rect& r)
    {
        obj->mLeft = r.left;
        obj->mTop = r.top;
        obj->mRight = r.right;
        obj->mBottom = r.bottom;
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        place(ball.get(), cases[i].ball);
        place(line.get(), cases[i].line);
        Sort();
        EXPECT_EQ(Paired(ball.get(), line.get()), cases[i].paired) << "case " << i;
        // Moving the two apart between cases makes each one start unpaired, so a pair left from
        // the case before cannot pass for a new one.
        place(ball.get(), {500, 500, 510, 510});
        place(line.get(), {600, 600, 610, 610});
        Sort();
        EXPECT_FALSE(Paired(ball.get(), line.get())) << "case " << i << " moved apart";
    }
    mMgr.RemoveObj(line.get());
}

TEST_F(CollisionMgrTest, PairsListHolesFirstThenBallsThenRirsThenLines)
{
    // The objects are added as ball, line, rir, hole and second ball, so the order expected below
    // cannot come from the order of adding.
    SmartPtr<Line> line = new Line(0, 104, 200, 104);
    SmartPtr<Hole> hole = new Hole();
    hole->SetPos(100, 100);
    SmartPtr<Ball> ball = AddBall(100, 100);
    mMgr.AddObj(line.get());
    SmartPtr<Ball> rir = AddRir(100, 107);
    mMgr.AddObj(hole.get());
    SmartPtr<Ball> other = AddBall(104, 100);
    std::vector<PhysObj*> order;
    // The first ball is older than the second, so it is also mBall in the pair the two form, and
    // that pair is counted here.
    for (const CollisionPair& pair : mMgr.mPairs)
        if (pair.mBall == ball.get())
            order.push_back(pair.mOther);
    EXPECT_EQ(order, (std::vector<PhysObj*>{hole.get(), other.get(), rir.get(), line.get()}));
    mMgr.RemoveObj(line.get());
    mMgr.RemoveObj(hole.get());
}

TEST_F(CollisionMgrTest, APassQueuesHoleContactsBeforeThePathsContacts)
{
    SmartPtr<Hole> hole = new Hole();
    hole->SetPos(100, 100);
    hole->SetSize(200, 200);
    mMgr.AddObj(hole.get());
    SmartPtr<Ball> rir = AddRir(100, 110);
    // The ball's lower edge is at 103 and the rir's upper edge at 104, so a step of 2 reaches the
    // rir before it ends. The hole is large enough to overlap the ball from the start.
    SmartPtr<Ball> ball = AddBall(100, 97);
    ball->SetVelocity(0, 2);
    ball->Update();
    mMgr.Update(true);
    ASSERT_EQ(mMgr.mCollisions.size(), 2u);
    EXPECT_EQ(mMgr.mCollisions[0].mObj.get(), hole.get());
    EXPECT_EQ(mMgr.mCollisions[1].mObj.get(), rir.get());
    EXPECT_EQ(mMgr.mCollisions[1].mBall.get(), ball.get());
    // The callback is static and shared by all objects, so a pass must not leave it set for
    // whatever runs next.
    EXPECT_EQ(PhysObj::mNotifyCollisionFunc, nullptr);
    EXPECT_LT(ball->mVelY, 0);

    // Without notify the contact list keeps the last pass's contacts and gains none.
    ball->SetAbsPos(100, 97);
    ball->SetVelocity(0, 2);
    ball->Update();
    mMgr.Update(false);
    EXPECT_EQ(mMgr.mCollisions.size(), 2u);
    mMgr.RemoveObj(hole.get());
}

// Every pair the rule allows whose rectangles overlap (touching counts).
std::set<std::pair<int, int>> BruteForce(const std::vector<SmartPtr<PhysObj>>& objects)
{
    std::set<std::pair<int, int>> pairs;
    for (size_t i = 0; i < objects.size(); ++i)
        for (size_t j = i + 1; j < objects.size(); ++j)
            if (CollisionMgr::PairRule(objects[i], objects[j]) && objects[i]->CheckRectCollision(objects[j]))
            {
                CollisionPair pair(objects[i], objects[j]);
                // Pairs are written as sort ids, ball first, in the same form that Kept uses, so
                // the two sets can be compared directly.
                pairs.emplace(pair.mBall->mSortId, pair.mOther->mSortId);
            }
    return pairs;
}

std::set<std::pair<int, int>> Kept(const CollisionMgr& mgr)
{
    std::set<std::pair<int, int>> pairs;
    for (const CollisionPair& pair : mgr.mPairs)
        pairs.emplace(pair.mBall->mSortId, pair.mOther->mSortId);
    return pairs;
}

// Every key made from its bound as it is now, in order.
bool SortedOnLiveBounds(const std::vector<CollisionMgr::EndPoint>& list)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].mKey != CollisionMgr::EndPoint::MakeKey(*list[i].mValue, list[i].IsLow()) ||
            (i > 0 && list[i] < list[i - 1]))
            return false;
    return true;
}

// Only the bounds change here, so a manager that already holds the object learns of the move at
// its next sort. A size of 0 is possible and gives a rectangle whose opposite edges coincide.
void Place(std::mt19937& rng, PhysObj* obj)
{
    std::uniform_real_distribution<float> pos(0, 200);
    std::uniform_int_distribution<int> size(0, 30);
    obj->mLeft = std::floor(pos(rng)); // whole numbers make touching edges common
    obj->mTop = std::floor(pos(rng));
    obj->mRight = obj->mLeft + static_cast<float>(size(rng));
    obj->mBottom = obj->mTop + static_cast<float>(size(rng));
}

TEST_F(CollisionMgrTest, SweepAndPruneMatchesBruteForce)
{
    // The seed is fixed, so a scene number in a failure message can be found again by running the
    // test once more.
    std::mt19937 rng(4357);
    for (int scene = 0; scene < 1000; ++scene)
    {
        CollisionMgr mgr;
        std::vector<SmartPtr<PhysObj>> objects;
        // This gives 2 to 15 objects. About half are balls, of which one in four is not real, and
        // the rest are split evenly between pegs and lines.
        const int count = 2 + static_cast<int>(rng() % 14);
        for (int i = 0; i < count; ++i)
        {
            PhysObj* obj = nullptr;
            switch (rng() % 4)
            {
            case 0:
            case 1:
            {
                Ball* ball = new Ball(false);
                ball->mRealBall = rng() % 4 != 0;
                obj = ball;
                break;
            }
            case 2:
                obj = new Ball(true);
                break;
            default:
                obj = new Line(0, 0, 1, 1);
                break;
            }
            Place(rng, obj);
            objects.emplace_back(obj);
            mgr.AddObj(obj);
        }
        ASSERT_EQ(Kept(mgr), BruteForce(objects)) << "scene " << scene << " after adding";
        for (int move = 0; move < 5; ++move)
        {
            for (auto& obj : objects)
                if (rng() % 2 == 0)
                    Place(rng, obj.get());
            // Removal comes after the moves but before the sort, so RemoveObj has to work while
            // the lists are still ordered by the old bounds. At least two objects are kept, so
            // that a pair stays possible.
            if (objects.size() > 2 && rng() % 3 == 0)
            {
                mgr.RemoveObj(objects.back().get());
                objects.pop_back();
            }
            mgr.SortEndPoints(mgr.mEndPointsX);
            mgr.SortEndPoints(mgr.mEndPointsY);
            ASSERT_EQ(Kept(mgr), BruteForce(objects)) << "scene " << scene << " move " << move;
            ASSERT_TRUE(SortedOnLiveBounds(mgr.mEndPointsX) && SortedOnLiveBounds(mgr.mEndPointsY))
                << "scene " << scene << " move " << move;
        }
        // The objects are declared after the manager and so are destroyed before it. Clearing here
        // makes it let go of them first.
        mgr.Clear();
    }
}

TEST_F(CollisionMgrTest, OneBallPathThroughLinkedHoles)
{
    SmartPtr<Hole> exit = new Hole();
    exit->SetPos(400, 100);
    SmartPtr<Hole> entry = new Hole();
    entry->SetPos(100, 100);
    entry->mExitHole = exit.get();
    mMgr.AddObj(entry.get());
    mMgr.AddObj(exit.get());

    SmartPtr<Ball> ghost = new Ball(false);
    ghost->mRealBall = false;
    ghost->SetAbsPos(100, 90);
    ghost->SetVelocity(0, 1);
    ghost->Update();
    // The ghost is never added to the manager. BeginUpdateOneBall prepares the region around it,
    // and UpdateOneBall then moves it along its path.
    mMgr.BeginUpdateOneBall(ghost.get());
    // The start value lies outside the scene, so the 400 checked below must have been written by
    // the call.
    VaskVector2 hit(-1, -1);
    // Passing through a pair of holes is not a hit in itself: the call returns false although the
    // ball has jumped from x 100 to 400.
    EXPECT_FALSE(mMgr.UpdateOneBall(ghost.get(), &hit));
    EXPECT_TRUE(mMgr.mOneBallHoleUsed);
    EXPECT_NEAR(ghost->GetX(), 400, 1e-4); // out of the exit in the same step

    // A moving exit makes the step count as a hit, at the exit.
    exit->mMover = new Mover();
    ghost->SetAbsPos(100, 90);
    ghost->Update();
    mMgr.BeginUpdateOneBall(ghost.get());
    EXPECT_TRUE(mMgr.UpdateOneBall(ghost.get(), &hit));
    EXPECT_EQ(hit.x, 400);

    mMgr.RemoveObj(entry.get());
    mMgr.RemoveObj(exit.get());
}

TEST_F(CollisionMgrTest, OneBallPathBouncesAndCanIgnorePegs)
{
    SmartPtr<Ball> rir = AddRir(100, 110);
    SmartPtr<Ball> ghost = new Ball(false);
    ghost->mRealBall = false;
    // The same fall is run twice: first the rir stops it and turns the velocity upwards, then the
    // ball passes as if no rir were there.
    for (bool ignore : {false, true})
    {
        mMgr.mOneBallIgnorePegs = ignore;
        ghost->SetAbsPos(100, 97);
        ghost->SetVelocity(0, 2);
        ghost->Update();
        mMgr.BeginUpdateOneBall(ghost.get());
        VaskVector2 hit;
        EXPECT_EQ(mMgr.UpdateOneBall(ghost.get(), &hit), !ignore);
        EXPECT_EQ(ghost->mVelY < 0, !ignore);
        // The moved mark is required only of the run that bounces; with pegs ignored the check
        // passes either way.
        EXPECT_TRUE(ghost->mMoved || ignore);
    }

    // A ball leaving its prepared region gets a new one around it first.
    mMgr.mOneBallIgnorePegs = false;
    ghost->SetAbsPos(100, 97);
    mMgr.BeginUpdateOneBall(ghost.get());
    ghost->SetAbsPos(500, 500);
    ghost->SetVelocity(0, 0);
    ghost->Update();
    // The hit position may be null when the caller does not need it.
    mMgr.UpdateOneBall(ghost.get(), nullptr);
    EXPECT_LE(mMgr.mOneBallLeft, ghost->mLeft);
    EXPECT_GE(mMgr.mOneBallRight, ghost->mRight);
}

} // namespace
