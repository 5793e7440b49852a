/*
 * Builds the effects around a shot and its outcome: ribbon, badge, coin, bubble, muzzle blast and
 * bumper flash. The builders append to a layer and fill in the fields, with a start frame of
 * -delay where the effect must wait. AddCannonBlast layers a flash, sparks, smoke and flecks
 * through the helpers Jittered and Spread, whose random draws have a fixed order. AddLevelBumper
 * differs in that it first looks for a running flash and restarts it.
 */
#include "framework/core/MTRand.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/PhysObj.h"
#include "game/play/Board.h"
#include "game/play/EffectMgr.h"
#include "game/play/EffectSupport.h"

#include <cmath>

namespace Vask
{

namespace
{

// A position around (x, y) at distance r along a, jittered by two more draws (x first).
void Jittered(float x, float y, float r, float a, float& outX, float& outY)
{
    // The jitter is -5 to 4 on either axis. Sine goes with x and cosine with y, so angle 0 points
    // down the screen and pi / 2 to the right.
    outX = x + r * std::sin(a) + float(Rand() % 10) - 5.0f;
    outY = y + r * std::cos(a) + float(Rand() % 10) - 5.0f;
}

// 1 - (0..999) / 500: -1 to 1.
float Spread()
{
    return 1.0f - float(Rand() % 1000) / 500.0f;
}

} // namespace

Effect* EffectMgr::AddRibbon(float x, float y, int count, int delay)
{
    Effect* e = AddEffect(EffectType::Ribbon, x, y, 0, false);
    // A duration of 0 means the ribbon has no end of its own.
    e->mDuration = 0;
    e->mFrame = -delay;
    e->mParam2 = count;
    e->mParam3 = 0;
    return e;
}

Effect* EffectMgr::AddMasterBadge(float x, float y, int delay)
{
    Effect* e = AddEffect(EffectType::MasterBadge, x, y, 0, false);
    e->mDuration = 0;
    e->mFrame = -delay;
    return e;
}

Effect* EffectMgr::AddCoinFlip(float x, float y, bool heads)
{
    Effect* e = AddEffect(EffectType::CoinFlip, x, y, 0, false);
    e->mDuration = 250;
    e->mParam1 = Rand() % 360;
    // Holds the face to land on, not a colour.
    e->mColor = heads ? 1 : 0;
    return e;
}

Effect* EffectMgr::AddBubble(float x, float y)
{
    static const float kRiseSpeeds[6] = {0.67f, 0.83f, 1.0f, 1.07f, 0.76f, 0.93f};
    Effect* e = AddEffect(EffectType::Bubble, x, y, 0, false);
    e->mVelY = -kRiseSpeeds[Rand() % 6];
    e->mParam1 = Rand() % 4;
    // Redrawing a 3 once makes it rare: 1 in 16, against 5 in 16 for 0, 1 and 2. The extra random
    // number is taken only in that case.
    if (e->mParam1 == 3)
        e->mParam1 = Rand() % 4;
    e->mDuration = 0;
    return e;
}

void EffectMgr::AddCannonBlast(float x, float y, float angle)
{
    if (!EffectSupport::CurBoard())
        return;
    // Added to the launcher's angle to suit sine for x and cosine for y: angle 0 then gives (1,
    // 0), to the right, and pi / 2 gives (0, -1), straight up.
    const float kHalfPi = EffectSupport::kPi / 2.0f;
    const float gravity = PhysObj::mGravity * 0.1f;
    const float y0 = y + 4.0f;
    float px, py;

    // The flash at the launcher's mouth, under the sparks.
    Effect* flash = AddEffect(EffectType::MuzzleFlash, x, y0, 2, false);
    flash->mDuration = 16;
    flash->mAngle = angle + kHalfPi;

    for (int i = 0; i < 20; ++i)
    {
        // The speed also sets the fan below: 0.3 spreads up to 0.94 rad to either side, nearly 1.8
        // only 0.64, so fast sparks stay closer to the aim.
        const float v = float(Rand() % 1000) * 1.5f / 1000.0f + 0.3f;
        // Fanned wide, so the sparks burst from the mouth rather than trail after the ball.
        const float a = angle + kHalfPi + (1.0f - 0.2f * v) * 1.0f * Spread();
        const float r = float(Rand() % 10);
        Jittered(x, y0, r, a, px, py);
        // Sparks in the launcher's own orange, drawn over the sky (bit 4), long-lived.
        Effect* e = AddEffect(EffectType::Streak, px, py, 2, false);
        e->mColor = 0xF07818;
        e->mParam2 = 3 | 4;
        e->mVelX = v * std::sin(a);
        e->mVelY = v * std::cos(a);
        e->mDuration = Rand() % 30 + 5;
        e->mGravity = gravity;
    }
    for (int i = 0; i < 17; ++i)
    {
        const float a = angle + kHalfPi + Spread() * 0.7f;
        // Runs from -10 to 9; a negative distance starts the puff behind the mouth.
        const float r = float(Rand() % 20 - 10);
        const float v = float(Rand() % 1000) / 1000.0f * 1.5f + 0.3f;
        Jittered(x, y0, r, a, px, py);
        Effect* e = AddEffect(EffectType::Smoke, px, py, 2, false);
        e->mParam2 = 1;
        e->mColor = 0xAAAAAA;
        e->mVelX = v * std::sin(a);
        e->mVelY = v * std::cos(a) - 0.2f;
        // Faster smoke dies sooner: at speed 0.3 it lasts 27 to 36 updates, near 1.8 only 15 to
        // 24.
        e->mDuration = int(float(Rand() % 10) + 30.0f - 8.0f * v);
        e->mGravity = gravity;
    }
    for (int i = 0; i < 17; ++i)
    {
        static const int kFleckColors[3] = {0xC04010, 0xF09030, 0xFFE080};
        const float a = angle + kHalfPi + Spread() * 0.4f;
        const float r = float(Rand() % 20 - 10);
        const float v = float(Rand() % 1000) / 1000.0f * 2.0f + 0.1f;
        Jittered(x, y0, r, a, px, py);
        Effect* e = AddEffect(EffectType::Fleck, px, py, 3, false);
        e->mParam2 = Rand() % 2;
        e->mParam3 = Rand() % 16;
        e->mColor = kFleckColors[Rand() % 3];
        e->mVelX = v * std::sin(a);
        e->mVelY = v * std::cos(a) - 0.2f;
        e->mDuration = int(float(Rand() % 10) + 30.0f - 4.0f * v);
        e->mGravity = gravity;
    }
}

Effect* EffectMgr::AddLevelBumper(PhysObj* bumper)
{
    if (!EffectSupport::CurBoard() || !bumper)
        return nullptr;
    Board* board = EffectSupport::CurBoard();
    Effect* flash = nullptr;
    // Searches layer 0 alone, where the flash is added below; one moved to another layer would not
    // be found and a second would start.
    for (Effect& e : mEffects[PriorityToList(0)])
        if (e.mType == EffectType::LevelBumper && e.mObj1.get() == bumper)
        {
            flash = &e;
            break;
        }

    bool sound = false;
    if (!flash)
    {
        PhysObj* lit = nullptr;   // the flash image of value 0
        PhysObj* other = nullptr; // the last one of another value
        for (PhysObj* obj : board->Field().mObjects)
            if (obj->mId == "lbump" && !obj->mImageName.empty())
                (obj->mSubId == 0 ? lit : other) = obj;
        const VaskVector2 centre = bumper->GetCenter();
        flash = AddEffect(EffectType::LevelBumper, centre.x, centre.y, 0, false);
        flash->mDuration = 40;
        flash->mObj1 = bumper;
        flash->mObj2 = lit;
        flash->mObj3 = other;
        flash->mParam2 = bumper->mSubId;
        sound = true;
    }
    else if (flash->mFrame > 35)
        sound = true;
    // A hit while the flash is at frame 35 or earlier is silent yet still restarts it. A bumper
    // hit every 30 updates therefore sounds once, until it gets a longer pause.
    if (sound)
        EffectSupport::PlaySound(SOUND_SCORECOUNTER, 1);
    flash->mFrame = 0;
    return flash;
}

} // namespace Vask
