// One update of a field of 120 round pegs, 4 walls and 3 balls: the game's collision world
// against Box2D stepping the same circles (10 field units to the metre, 100 steps a second).
// Run by hand: build/bench/bench_physics. BM_Ratio reports both times and their ratio.
// BM_AimGuide rebuilds the launcher's bouncing zen guide over the same pegs, as every update
// step does while the player aims.

#include "bench/ThreadClock.h"
#include "game/Field/Ball.h"
#include "game/Field/CollisionMgr.h"
#include "game/Field/FieldView.h"
#include "game/Field/Gun.h"
#include "game/Field/Line.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace Vask;

namespace
{

// 8 rows of 15 make the 120 pegs.
constexpr int kPegRows = 8;
constexpr int kPegCols = 15;
constexpr float kUnitsPerMetre = 10;
// Seconds per update. With kUnitsPerMetre it turns the game's per-update speeds into the metres
// per second that Box2D expects.
constexpr float kStep = 0.01f;

// Odd rows shift by 20, half a column, so pegs sit over the gaps of the row above. Row 0 spans 110
// to 670 and row 1 spans 130 to 690, both inside the side walls at 75 and 725.
float PegX(int row, int col)
{
    return 110 + static_cast<float>(col) * 40 + static_cast<float>(row % 2) * 20;
}

// Rows run from 150 down to 465 (150 + 7 * 45), which leaves room below the balls' start at 60 and
// above the floor at 600.
float PegY(int row)
{
    return 150 + static_cast<float>(row) * 45;
}

float BallStartX(int i)
{
    return 300 + static_cast<float>(i) * 100;
}

// The game's world: pegs, walls and balls registered with one collision manager.
class GameField
{
  public:
    GameField()
    {
        // Joined end to end the segments form one loop: down the left side, right along the floor,
        // up the right side and back along the top. The interior therefore lies on the same side
        // of all four; keep the direction when changing a wall.
        mWalls = {new Line(75, 40, 75, 600), new Line(725, 600, 725, 40), new Line(725, 40, 75, 40),
                  new Line(75, 600, 725, 600)};
        for (auto& wall : mWalls)
            mWorld.AddObj(wall.get());
        for (int row = 0; row < kPegRows; ++row)
            for (int col = 0; col < kPegCols; ++col)
            {
                SmartPtr<Ball> peg = new Ball(true);
                peg->SetPos(PegX(row, col), PegY(row));
                mWorld.AddObj(peg.get());
                mPegs.push_back(peg);
            }
        for (int i = 0; i < 3; ++i)
        {
            SmartPtr<Ball> ball = new Ball(false);
            Reset(ball.get(), i);
            mWorld.AddObj(ball.get());
            mBalls.push_back(ball);
        }
    }
    // Members are destroyed in reverse order, so the balls, pegs and walls would be released
    // before mWorld. Clearing here empties the world while the vectors still hold them.
    ~GameField() { mWorld.Clear(); }

    // The order matters: the balls update themselves first, then the world handles collisions, and
    // only then does mMoved tell which balls still need their plain move.
    void Update()
    {
        for (size_t i = 0; i < mBalls.size(); ++i)
        {
            Ball* ball = mBalls[i].get();
            // A ball within 10 units of the floor, or stuck for over 300 counts, goes back to its
            // start, so three balls stay in play however long the benchmark runs.
            if (ball->GetY() > 590 || ball->mStuckCount > 300)
                Reset(ball, static_cast<int>(i));
            ball->Update();
        }
        mWorld.Update(true);
        for (auto& ball : mBalls)
            if (!ball->mMoved)
                ball->DoNonCollideUpdate();
        // Nothing here reads the recorded collisions, so they are dropped rather than carried into
        // the next update.
        mWorld.mCollisions.clear();
    }

  private:
    static void Reset(Ball* ball, int i)
    {
        ball->SetAbsPos(BallStartX(i), 60);
        // Field units per update: the three balls drift by -1, 0 and 1 sideways, and all fall at
        // 3.
        ball->SetVelocity(static_cast<float>(i - 1), 3);
        ball->mStuckCount = 0;
    }

    CollisionMgr mWorld;
    std::vector<SmartPtr<Line>> mWalls;
    std::vector<SmartPtr<Ball>> mPegs;
    std::vector<SmartPtr<Ball>> mBalls;
};

// The same circles in Box2D.
class Box2DField
{
  public:
    // Gravity is in field units per update squared. Dividing by 10 gives metres, and dividing by
    // the step squared gives seconds: a value of 0.05 would become 0.05 / 10 / 0.0001 = 50 metres
    // per second squared.
    Box2DField() : mWorld(b2Vec2(0, PhysObj::mDefaultGravity / kUnitsPerMetre / (kStep * kStep)))
    {
        // A body definition is static unless its type is set, which is why neither the ground nor
        // the pegs set one.
        b2BodyDef staticDef;
        b2Body* ground = mWorld.CreateBody(&staticDef);
        const b2Vec2 corners[4] = {Metres(75, 40), Metres(725, 40), Metres(725, 600), Metres(75, 600)};
        for (int i = 0; i < 4; ++i)
        {
            b2EdgeShape edge;
            // The modulo closes the box: the last edge runs from corner 3 back to corner 0.
            // Two-sided edges collide from both sides, so the corner order has no effect here.
            edge.SetTwoSided(corners[i], corners[(i + 1) % 4]);
            ground->CreateFixture(&edge, 0);
        }
        for (int row = 0; row < kPegRows; ++row)
            for (int col = 0; col < kPegCols; ++col)
            {
                b2BodyDef def;
                def.position = Metres(PegX(row, col), PegY(row));
                b2Body* peg = mWorld.CreateBody(&def);
                b2CircleShape circle;
                circle.m_radius = Ball::mDefRadius / kUnitsPerMetre;
                b2FixtureDef fixture;
                fixture.shape = &circle;
                fixture.restitution = 0.8f;
                // Box2D clones the shape, so the local circle may go out of scope afterwards.
                peg->CreateFixture(&fixture);
            }
        for (int i = 0; i < 3; ++i)
        {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            // Adds continuous collision against other moving bodies, so fast balls cannot pass
            // through one another within a step.
            def.bullet = true;
            b2Body* ball = mWorld.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = Ball::mDefRadius / kUnitsPerMetre;
            b2FixtureDef fixture;
            fixture.shape = &circle;
            fixture.density = 1;
            fixture.restitution = 0.8f;
            ball->CreateFixture(&fixture);
            Reset(ball, i);
            mBalls.push_back(ball);
        }
    }

    void Update()
    {
        for (size_t i = 0; i < mBalls.size(); ++i)
            if (mBalls[i]->GetPosition().y * kUnitsPerMetre > 590)
                Reset(mBalls[i], static_cast<int>(i));
        // 8 velocity and 3 position iterations, the counts Box2D suggests.
        mWorld.Step(kStep, 8, 3);
    }

  private:
    static b2Vec2 Metres(float x, float y) { return b2Vec2(x / kUnitsPerMetre, y / kUnitsPerMetre); }
    // Gives the same start as the game's field. The speeds are converted from units per update: 3
    // / 10 / 0.01 is 30 metres per second down, and the sideways speeds are -10, 0 and 10.
    static void Reset(b2Body* ball, int i)
    {
        ball->SetTransform(Metres(BallStartX(i), 60), 0);
        ball->SetLinearVelocity(
            b2Vec2(static_cast<float>(i - 1) / kUnitsPerMetre / kStep, 3 / kUnitsPerMetre / kStep));
    }

    b2World mWorld;
    // The bodies belong to mWorld, which frees them; these pointers must not be deleted.
    std::vector<b2Body*> mBalls;
};

void BM_CollisionWorldUpdate(benchmark::State& state)
{
    GameField field;
    for (auto _ : state)
        field.Update();
}
BENCHMARK(BM_CollisionWorldUpdate);

void BM_Box2DStep(benchmark::State& state)
{
    Box2DField field;
    for (auto _ : state)
        field.Update();
}
BENCHMARK(BM_Box2DStep);

// Both fields, timed side by side over the same number of updates, by the wall clock and by the
// thread's processor time (the steadier figure on a loaded machine).
void BM_Ratio(benchmark::State& state)
{
    using VaskBench::ThreadCpuSeconds;
    GameField game;
    Box2DField box2d;
    double gameSeconds = 0, box2dSeconds = 0, gameCpu = 0, box2dCpu = 0;
    long updates = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state)
    {
        auto start = Clock::now();
        const double startCpu = ThreadCpuSeconds();
        // 100 updates between clock readings make the cost of reading the clocks small, and
        // alternating the two fields exposes both to similar machine load.
        for (int i = 0; i < 100; ++i)
            game.Update();
        auto middle = Clock::now();
        const double middleCpu = ThreadCpuSeconds();
        for (int i = 0; i < 100; ++i)
            box2d.Update();
        auto end = Clock::now();
        const double endCpu = ThreadCpuSeconds();
        gameSeconds += std::chrono::duration<double>(middle - start).count();
        box2dSeconds += std::chrono::duration<double>(end - middle).count();
        gameCpu += middleCpu - startCpu;
        box2dCpu += endCpu - middleCpu;
        updates += 100;
    }
    // Seconds over updates, in nanoseconds: 0.002 s for 100 updates gives 20,000. In the ratios
    // below, a value under 1 means the game's world is the faster one.
    state.counters["game_ns_per_update"] = gameSeconds / static_cast<double>(updates) * 1e9;
    state.counters["box2d_ns_per_update"] = box2dSeconds / static_cast<double>(updates) * 1e9;
    state.counters["game_over_box2d"] = box2dSeconds > 0 ? gameSeconds / box2dSeconds : 0;
    state.counters["cpu_game_over_box2d"] = box2dCpu > 0 ? gameCpu / box2dCpu : 0;
}
BENCHMARK(BM_Ratio);

// The pegs as the launcher's guide sees them through the board's view.
class GuideField : public FieldView
{
  public:
    GuideField()
    {
        for (int row = 0; row < kPegRows; ++row)
            for (int col = 0; col < kPegCols; ++col)
            {
                SmartPtr<Ball> peg = new Ball(true);
                peg->SetIsRir(true);
                // Here the origin is the top left corner of the walled area, so the wall offsets
                // 75 and 40 come off: the first peg moves from (110, 150) to (35, 110).
                peg->SetPos(PegX(row, col) - 75, PegY(row) - 40);
                mWorld.AddObj(peg.get());
                mPegs.push_back(peg);
            }
        // Set only once the pegs are in place; the destructor withdraws the view before it empties
        // the world.
        Set(this);
    }
    ~GuideField() override
    {
        Set(nullptr);
        mWorld.Clear();
    }

    // Apart from the world, the answers are constants, so between rebuilds only the gun's angle
    // changes. The height of 560 is the distance between the walls at 40 and 600.
    CollisionMgr* GetCollisionMgr() override { return &mWorld; }
    int GetFieldHeight() override { return 560; }
    int GetUpdateCount() override { return 0; }
    int GetLogicState() override { return STATE_PRESHOT; }
    int GetLogicStateCount() override { return 0; }
    int GetGuideReveal() override { return 0; }
    bool IsZenTurn() override { return true; }
    bool IsLightningBallActive() override { return false; }
    bool IsZoomedView() override { return false; }

  private:
    CollisionMgr mWorld;
    std::vector<SmartPtr<Ball>> mPegs;
};

void BM_AimGuide(benchmark::State& state)
{
    // Declared before the gun, so the gun is released first, while the view is still set.
    GuideField field;
    SmartPtr<Gun> gun = new Gun();
    // 325 is the middle of the 650 units between the side walls.
    gun->SetPos(325, 30);
    gun->mZenGuide = true;
    gun->SetDoBouncyGuide(true);
    // The sweep climbs by 0.01 to just past 5.1 and starts again, about 80 angles, so the time is
    // an average over different paths.
    float angle = 4.3f;
    for (auto _ : state)
    {
        // A slowly sweeping aim, so the path meets different pegs.
        angle = angle > 5.1f ? 4.3f : angle + 0.01f;
        gun->SetAngle(angle, true);
        gun->UpdateBouncyGuide();
        benchmark::DoNotOptimize(gun->mGuidePoints.data());
    }
    // Counts the points of the last angle only, not an average.
    state.counters["path_points"] = static_cast<double>(gun->mGuidePoints.size());
}
BENCHMARK(BM_AimGuide);

} // namespace

BENCHMARK_MAIN();
