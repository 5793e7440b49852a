/*
 * Fills in the effects of the fever finish, plus the free-ball bucket's glow, after AddEffect has
 * put each at the back of a layer. The two blasts run AddBlast with different numbers, while
 * AddFeverHoleEffect builds on AddRay, Launch and Spin with one table row per rank. Random values
 * come from the shared Rand sequence, so adding, dropping or reordering a draw changes every later
 * value. FinishFeverRainbow later resets the durations that the rainbow and score panel were
 * started with.
 */
#include "framework/core/MTRand.h"
#include "framework/resources/AppProperties.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/PhysObj.h"
#include "game/play/Board.h"
#include "game/play/EffectMgr.h"
#include "game/play/EffectSupport.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

namespace
{

using ES = EffectSupport;

// The score panel's length until the rules let it run out.
constexpr int kFeverPanelOpenEnded = 100000;

// r(n): the next shared random number mod n.
int R(int n)
{
    // n must be above 0, because a remainder by 0 is undefined.
    return Rand() % n;
}

// The streaks and crackles of a fever burst; speeds are base + spread x (0..1).
struct BlastShape
{
    int streaks;
    // With spread 2.5 and base 1.5, streak speeds run from 1.5 to just under 4.
    float streakSpread, streakBase;
    int crackles;
    float crackleSpread;
};

void AddBlast(EffectMgr& mgr, float x, float y, const BlastShape& shape)
{
    const float gravity = PhysObj::mGravity;
    for (int i = 0; i < shape.streaks; ++i)
    {
        // The draw counts thousandths of a turn: 250 gives pi / 2, so the streak goes right.
        // Offset and velocity share the angle, hence streaks fly away from the centre.
        const float a = float(R(1000)) * ES::kPi / 500.0f;
        const float v = float(R(1000)) * shape.streakSpread / 1000.0f + shape.streakBase;
        const float d = float(R(10));
        Effect* e = mgr.AddEffect(EffectType::Streak, x + d * std::sin(a), y + d * std::cos(a), 0, false);
        e->mColor = AppProperties::HSLToRGB(R(255), 255, 64);
        e->mParam2 = 3;
        e->mVelX = v * std::sin(a);
        // y grows downward, so the extra -1 lifts the whole burst before gravity pulls it back.
        e->mVelY = v * std::cos(a) - 1.0f;
        e->mDuration = 45;
        e->mGravity = gravity;
    }
    for (int i = 0; i < shape.crackles; ++i)
    {
        const float a = ES::DegToRad(float(R(360)));
        const float d = float(R(20));
        const float v = float(R(1000)) / 1000.0f * shape.crackleSpread + 0.1f;
        Effect* e =
            mgr.AddEffect(EffectType::FeverCrackle, x + d * std::cos(a), y + d * std::sin(a), 0, false);
        e->mFrame = 0;
        e->mVelX = v * std::cos(a);
        e->mVelY = v * std::sin(a) - 1.0f;
        e->mParam2 = R(255);
        e->mParam3 = R(45) + 3;
        // mParam3 is 3 to 47, which makes the length 33 to 77, always 30 more than mParam3.
        e->mDuration = e->mParam3 + 30;
        e->mGravity = gravity;
    }
}

// The fireworks of one bucket rank.
struct HoleRank
{
    int rays;
    int life;
    double starFactor;
    int rayLength;
    float speedFactor;
    int longest;
};
constexpr HoleRank kHoleRanks[3] = {
    {4, 100, 0.5, 160, 0.7f, 50},
    {8, 120, 0.8, 240, 0.8f, 60},
    {12, 140, 1.1, 300, 1.0f, 70},
};
// Three colours per rank, picked with R(3) + rank * 3: rank 1 uses entries 3 to 5. A new rank
// needs three more entries in both colour tables.
constexpr int kStarColors[9] = {0x0066FF, 0x4444FF, 0x8888FF, 0x00FF00, 0xBBFF00,
                                0x0044FF, 0xFF2200, 0xCC5515, 0x88AA30};
constexpr int kStreakColors[9] = {0x0066FF, 0x4444FF, 0x8888FF, 0x00FF00, 0xBBFF00,
                                  0x0044FF, 0xFF2200, 0xBB4415, 0x999930};

// A firework's rising direction (75 to 105 degrees) and speed.
void Launch(const HoleRank& rank, float& a, float& v)
{
    // The draw maps to -15 to just under 15 degrees around straight up. The angle must be drawn
    // before the speed to keep the random order.
    a = ES::DegToRad((float(R(1000)) / 500.0f - 1.0f) * 15.0f + 90.0f);
    v = rank.speedFactor * 7.0f + (float(R(1000)) / 500.0f - 1.0f);
}

// Angle, spin (turning against its sideways motion) and velocity of a firework.
void Spin(Effect* e, float a, float v)
{
    e->mAngle = ES::DegToRad(float(R(360)));
    e->mAngleSpeed = float(R(1000)) / 1000.0f * 0.1f + 0.02f;
    e->mVelX = v * std::cos(a);
    e->mVelY = -v * std::sin(a);
    // cos(a) is positive below 90 degrees, so a firework leaning right gets a negative spin and
    // one leaning left keeps the positive one.
    if (e->mVelX > 0.0f)
        e->mAngleSpeed = -e->mAngleSpeed;
    e->mParam1 = R(30) + 20;
}

} // namespace

void EffectMgr::AddFeverBlast(float x, float y)
{
    Board* board = ES::CurBoard();
    if (!board)
        return;
    board->SetShakeTimer(20);
    AddBlast(*this, x, y, {80, 2.5f, 1.5f, 150, 4.0f});
}

void EffectMgr::AddFeverPointsBlast(float x, float y)
{
    Board* board = ES::CurBoard();
    if (!board)
        return;
    // Passes 0 where AddFeverBlast passes 20, and the speeds below are half of that burst's.
    board->SetShakeTimer(0);
    AddBlast(*this, x, y, {EFFECT_MGR_NUM_STREAKS, 1.25f, 0.75f, EFFECT_MGR_NUM_CRACKLES, 2.0f});
}

Effect* EffectMgr::AddRay(float x, float y)
{
    Effect* e = AddEffect(EffectType::FeverRay, x, y, 1, false);
    e->mDuration = 200;
    e->mParam1 = R(100) + 362;
    e->mAngle = ES::DegToRad(float(R(21) - 10));
    // The turn has the sign of the lean, so a ray leans further the way it started, and one at 0
    // degrees stays upright.
    e->mAngleSpeed = e->mAngle * 0.01f;
    return e;
}

void EffectMgr::AddFeverHoleEffect(float x, float y, int rank)
{
    rank = std::clamp(rank, 0, 2);
    const HoleRank& r = kHoleRanks[rank];
    for (int i = 0; i < r.rays; ++i)
    {
        Effect* ray = AddRay(x, y + 20.0f);
        ray->mFrame = -R(5);
        ray->mDuration = r.life;
        // Replaces the length AddRay has already drawn; that draw still counts in the random
        // sequence.
        ray->mParam1 = R(100) + r.rayLength;
        ray->mParam2 = rank;
        // The limit is passed from a lean of 6 degrees (0.105 rad, turn 0.00105). Halving these
        // keeps the widest rays from sweeping faster than those at 5 degrees.
        if (std::fabs(ray->mAngleSpeed) > 0.001f)
            ray->mAngleSpeed *= 0.5f;
    }

    // Gives 50, 96 and 154 tries for ranks 0, 1 and 2; a try may still yield nothing.
    const int tries = int(double(r.life) * r.starFactor);
    for (int i = 0; i < tries; ++i)
    {
        const int wait = R(r.life - 30);
        // Length comes from the time left after the delay, so a star ends within the rank's life.
        // Rank 0 with wait 0: (100 - 30) / 1.2 gives 58. With wait 57 it gives 10 and the star is
        // skipped, having used one random number.
        int life = int(double(r.life - (wait + 30)) / 1.2);
        if (life <= 10)
            continue;
        life = std::min(life, int(double(r.longest) * 1.5));
        float a, v;
        Launch(r, a, v);
        Effect* e = AddEffect(EffectType::FeverStar, x + std::cos(a) * 60.0f, y, 1, false);
        e->mFrame = -(wait + 30);
        e->mGravity = PhysObj::mGravity * 1.5f;
        Spin(e, a, v);
        e->mDuration = life;
        e->mParam2 = 3 - rank;
        e->mColor = kStarColors[R(3) + rank * 3];
        // One star in four turns white and keeps 3 - rank in mParam2; the others get 0. The colour
        // is drawn before this test in both cases.
        if (R(4) == 0)
            e->mColor = 0xFFFFFF;
        else
            e->mParam2 = 0;
    }

    for (int i = 0; i < tries; ++i)
    {
        const int wait = R(r.life - 30);
        int life = (r.life - (wait + 30)) / 2;
        if (life <= 10)
            continue;
        life = std::min(life, r.longest);
        float a, v;
        Launch(r, a, v);
        Effect* e = AddEffect(EffectType::Streak, x + std::cos(a) * 60.0f, y, 1, false);
        e->mFrame = -(wait + 30);
        e->mGravity = PhysObj::mGravity;
        Spin(e, a, v);
        e->mDuration = life;
        e->mParam2 = 3;
        e->mColor = kStreakColors[R(3) + rank * 3];
    }
}

void EffectMgr::AddZenPowerup(float x, float y)
{
    if (!ES::CurBoard())
        return;
    static int numSparks = 50;
    for (int i = 0; i < numSparks; ++i)
    {
        const float a = ES::DegToRad(float(R(360)));
        const float d = float(R(20) + 150);
        const float v = 8.5f + float(R(1000)) / 1000.0f;
        Effect* e = AddEffect(EffectType::FeverSpark, x + d * std::cos(a), y + d * std::sin(a), 3, false);
        // The velocity points back along the angle used for the offset, so sparks starting 150 to
        // 169 units out head for the centre.
        e->mVelX = -v * std::cos(a);
        e->mVelY = -v * std::sin(a);
        e->mGravity = 0.0f;
        e->mDuration = 125;
        e->mParam3 = R(2) + 1;
        e->mColor = 0xFFFF88;
        e->mFrame = -1;
        e->mParam1 = 1;
    }
}

Effect* EffectMgr::AddFeverScoreText()
{
    Effect* e = AddEffect(EffectType::FeverScoreText, 400, 300, 0, false);
    e->mDuration = kFeverPanelOpenEnded;
    e->mParam2 = 3;
    return e;
}

bool EffectMgr::FeverPanelTurn(float& angle) const
{
    for (const std::list<Effect>& list : mEffects)
        for (const Effect& e : list)
            if (e.mType == EffectType::FeverScoreText)
            {
                // The angle depends on the duration too, so it responds when FinishFeverRainbow
                // shortens the panel. Without a panel, angle is left untouched.
                angle = Effect::FeverPanelAngle(e.mFrame, e.mDuration);
                return true;
            }
    return false;
}

Effect* EffectMgr::AddFeverRainbow(int duration)
{
    Effect* e = AddEffect(EffectType::FeverRainbow, 325, 500, 0, false);
    e->mDuration = duration;
    return e;
}

// New ends count from the current frame: a rainbow at frame 400 gets duration 500. Calling this
// again pushes the ends back, and a spark with 5 frames left gets 80.
void EffectMgr::FinishFeverRainbow()
{
    for (std::list<Effect>& list : mEffects)
        for (Effect& e : list)
        {
            if (e.mType == EffectType::FeverRainbow)
                e.mDuration = e.mFrame + 100;
            else if (e.mType == EffectType::RainbowSpark)
                e.mDuration = e.mFrame + 80;
            else if (e.mType == EffectType::FeverScoreText)
                e.mDuration = e.mFrame + 60;
        }
}

void EffectMgr::AddCatcherGlow(int delay, bool pyramid)
{
    Board* board = ES::CurBoard();
    if (!board)
        return;
    PhysObj* bucket = nullptr;
    for (PhysObj* obj : board->Field().mObjects)
        if (obj->mShapeType == PhysObj::SHAPE_HOLE && obj->mId == "freeball")
        {
            bucket = obj;
            break;
        }
    if (!bucket)
        return;
    Effect* glow = AddEffect(EffectType::CatcherGlow, bucket->GetXPos(), bucket->GetYPos(), 0, false);
    glow->mFrame = -delay;
    glow->mDuration = 90;
    glow->mObj1 = bucket;
    glow->mParam2 = pyramid ? 1 : 0;
    for (int i = 0; i < 20; ++i)
    {
        // A mote's position is an offset from the bucket, not a place on the board: dx is -29 to
        // 30, dy -19 to 20. The sideways speed follows dx, so motes drift apart.
        const int dx = int((0.5f - float(R(1000)) / 1000.0f) * 60.0f);
        const int dy = 20 - R(40);
        Effect* mote = AddEffect(EffectType::CatcherMote, float(dx), float(dy), 0, false);
        mote->mVelX = float(dx) * 0.01f;
        mote->mVelY = float(R(50) + 50) * 0.01f;
        mote->mFrame = -delay;
        mote->mDuration = R(50) + 70;
        mote->mObj1 = bucket;
        mote->mParam2 = R(3) + 1;
        mote->mParam3 = R(100);
    }
}

} // namespace Vask
