/*
 * Sets up the effects of the special powers: space blast, flower, lightning, pyramid ray, cameo
 * and spooky ball. Each builder adds effects to chosen layers and stores start frame, length,
 * velocity and objects in them, which the update and draw routines of Effect read later. A
 * negative mFrame is a delay, since drawing skips an effect until its frame reaches 0. The meaning
 * of mParam2, mParam3 and mColor differs by effect type, so a value set here must agree with the
 * routine that reads it.
 */
#include "framework/core/MTRand.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/VaskVector2.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/PhysObj.h"
#include "game/play/Board.h"
#include "game/play/EffectMgr.h"
#include "game/play/EffectSupport.h"
#include "game/rules/LightningOrb.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/GameHelpers.h"

#include <cmath>
#include <cstdlib>

namespace Vask
{

namespace
{

// The range is in degrees but the result is in radians.
float RandDegrees(int range)
{
    return EffectSupport::DegToRad(float(Rand() % range));
}

} // namespace

void EffectMgr::AddSpaceBlast(float x, float y, int delay)
{
    // Layer -1 and the front of its list put the cracks beneath the other parts of the blast.
    Effect* cracks = AddEffect(EffectType::SpaceCracks, x, y, -1, true);
    cracks->mFrame = -delay;
    cracks->mDuration = 40;
    Effect* burst = AddEffect(EffectType::SpaceBurst, x, y, 0, false);
    burst->mFrame = -delay;
    burst->mDuration = 30;
    Effect* bubble = AddEffect(EffectType::SpaceBubble, x, y, 0, false);
    // Bubble and halo trail the burst by five updates: with delay 10 they start at -15, the burst
    // at -10.
    bubble->mFrame = -5 - delay;
    bubble->mDuration = 40;
    Effect* halo = AddEffect(EffectType::SpaceHalo, x, y, 0, false);
    halo->mFrame = -5 - delay;
    halo->mDuration = 40;

    static int numStars = 25;
    for (int i = 0; i < numStars; ++i)
    {
        const float a = RandDegrees(360);
        const float r = float(Rand() % 60);
        const float v = float(Rand() % 1000) / 1000.0f * 2.5f + 0.75f;
        Effect* star = AddEffect(EffectType::SpaceStar, x + r * std::cos(a), y + r * std::sin(a), 0, false);
        star->mFrame = -delay;
        star->mDuration = 60;
        star->mVelX = v * std::cos(a);
        // The small upward push and the weak gravity let the stars hang before they sink.
        star->mVelY = v * std::sin(a) - 0.25f;
        star->mGravity = PhysObj::mGravity * 0.15f;
    }
}

void EffectMgr::AddFlowerSparkles(float x, float y)
{
    for (int i = 0; i < 50; ++i)
    {
        const float a = RandDegrees(360);
        const float r = float(Rand() % 20);
        const float v = 0.25f + float(Rand() % 1000) / 1000.0f * 0.5f;
        Effect* e = AddEffect(EffectType::FlowerSparkle, x + r * std::cos(a), y + r * std::sin(a), 1, false);
        e->mDuration = 50 + Rand() % 30;
        e->mVelX = v * std::cos(a);
        e->mVelY = v * std::sin(a) - 0.15f;
        e->mGravity = PhysObj::mGravity * 0.15f;
    }
}

Effect* EffectMgr::AddLightningBolt(PhysObj* ball, PhysObj* from, PhysObj* to, int delay, bool fire,
                                    bool crackles)
{
    if (!from)
        return nullptr;
    const VaskVector2 source(from->GetXPos(), from->GetYPos());
    // Without a target object or an orb the target stays at the source; the bolt then has no
    // length and DrawLightningBolt draws nothing.
    VaskVector2 target = source;
    if (to)
        target = VaskVector2(to->GetXPos(), to->GetYPos());
    else if (Board* board = EffectSupport::CurBoard(); board && board->Logic() && board->Logic()->Orb())
        target = VaskVector2(float(board->Logic()->Orb()->mX), board->Logic()->Orb()->mY);

    if (crackles)
        for (int i = 0; i < 10; ++i)
        {
            const float t = std::fabs(GetRandFloat());
            // t weighs the source: 0 lies on the target, 1 on the source. The crackle then starts
            // on a circle of 20 units around that point.
            const VaskVector2 p = source * t + target * (1.0f - t);
            const float a = RandDegrees(360);
            const float v = 0.4f + float(Rand() % 1000) / 1000.0f * 1.5f;
            Effect* e = AddEffect(EffectType::LightningCrackle, p.x + 20.0f * std::cos(a),
                                  p.y + 20.0f * std::sin(a), 0, false);
            e->mFrame = fire ? 0 : -delay;
            e->mColor = fire ? 0xFF6622 : 0x8888FF;
            e->mVelX = v * std::cos(a);
            e->mVelY = v * std::sin(a) - 0.1f;
            e->mDuration = 130;
            e->mGravity = 0.001f;
        }

    Effect* bolt = AddEffect(EffectType::LightningBolt, source.x, source.y, 0, false);
    bolt->mFrame = 0;
    bolt->mColor = fire ? 0xFF6622 : int(0xFF6666FFu);
    bolt->mDuration = fire ? 30 : 45;
    bolt->mParam2 = 1;
    // Records that there was no target object from the start. DrawLightningBolt then aims at the
    // orb; with 0 here, a null mObj2 means no bolt is drawn.
    bolt->mParam3 = to ? 0 : 1;
    bolt->mObj1 = from;
    bolt->mObj2 = to;
    bolt->mObj3 = ball;

    if (fire)
        for (int i = 0; i < 20; ++i)
        {
            const float a = RandDegrees(360);
            const float r = 0.001f * float(Rand() % 10000);
            Effect* e = AddEffect(EffectType::Ember, target.x + r * std::cos(a), target.y + r * std::sin(a),
                                  0, false);
            e->mVelY = -float(Rand() % 1000) / 1000.0f;
            e->mDuration = 35;
            // Staggers the embers over 0 to 34 updates, so they rise one after another and not in
            // a single puff.
            e->mFrame = -(Rand() % 35);
        }
    return bolt;
}

void EffectMgr::SetCrackPoint(VaskVector2* out, int i, int ring, int seed)
{
    // Drawing calls this, so the jitter uses random() and leaves the Rand sequence of play alone.
    // One step of i is pi / 40, making 80 steps a full turn. Odd rings sit half a step back,
    // between the points of even rings, and one step of seed turns the figure by 9 degrees.
    const float base = float(seed) * EffectSupport::kPi / 20.0f + float(random() % 4) / 100.0f;
    const float r = 0.065f * float(ring);
    const float h = (ring % 2 != 0) ? -0.5f : 0.0f;
    const float angle = base + (float(i) + h) * EffectSupport::kPi * 0.025f;
    *out = VaskVector2(r * std::sin(angle), r * std::cos(angle));
}

void EffectMgr::AddPyramid(float x, float y, bool)
{
    Board* board = EffectSupport::CurBoard();
    if (!board)
        return;
    for (PhysObj* obj : board->Field().mObjects)
        if (obj->mImageName == "bumperc")
        {
            Effect* e = AddEffect(EffectType::Pyramid2, x, y, 2, false);
            e->mDuration = 120;
            e->mObj1 = obj;
            return;
        }
}

void EffectMgr::AddDavor(bool right, int delay, int seed)
{
    Board* board = EffectSupport::CurBoard();
    if (!board)
        return;
    const int width = IMAGE_DAVOR ? IMAGE_DAVOR->GetWidth() : 0;
    const float x = right ? float(board->FieldRect().mWidth - 40) : float(40 - width);
    const float y = float(board->FieldRect().mHeight - 3);
    // Rand is called only for a negative seed; a given seed takes nothing from the shared
    // sequence.
    if (seed < 0)
        seed = Rand();
    const int colour = seed % 255;
    // Two copies with the same colour, hence the same phrase. DrawDavor trims the one in layer 2,
    // and the one in layer -1 shows in full behind it.
    for (int layer : {-1, 2})
    {
        Effect* e = AddEffect(EffectType::Davor, x, y, layer, false);
        e->mParam2 = right ? 1 : 0;
        e->mDuration = 150;
        e->mColor = colour;
        e->mFrame = -delay;
        e->mIgnoreSlowMo = true;
    }
}

void EffectMgr::AddSpookyBall(float x, float y, bool eyes)
{
    static const float kPoofVel[4][2] = {{0, -0.3f}, {0, 0.3f}, {0.3f, 0}, {-0.3f, 0}};
    for (int i = 0; i < 4; ++i)
    {
        Effect* poof = AddEffect(EffectType::SpookyPoof, x, y, 0, false);
        // The index selects the picture in SpookyPoofImage, so the order up, down, right, left
        // must match there.
        poof->mParam2 = i;
        poof->mDuration = 40;
        poof->mVelX = kPoofVel[i][0];
        poof->mVelY = kPoofVel[i][1];
    }
    const float a0 = RandDegrees(360);
    for (int i = 0; i < 3; ++i)
    {
        Effect* ghost = AddEffect(EffectType::SpookyGhost, x, y, 2, false);
        ghost->mDuration = 100;
        ghost->mAngle = a0 + float(i) * 2.0f * EffectSupport::kPi / 3.0f;
        ghost->mFrame = -5;
        // Not a colour: DrawSpookyGhost reads it as the first visible frame. Starting at -5, the
        // ghost begins to show after ten updates.
        ghost->mColor = 5;
    }
    // UpdateSpookyTrail compares with exactly 10000 before it ends an effect, so both numbers must
    // change together.
    if (eyes)
        AddEffect(EffectType::SpookyEyes, x, y, 2, false)->mDuration = 10000;
}

void EffectMgr::AddSpookyBallWrap(float x, float y, float, float)
{
    Effect* ghost = AddEffect(EffectType::SpookyGhost, x, y, 2, false);
    ghost->mDuration = 80;
    ghost->mAngle = EffectSupport::kPi / 2.0f;
    // Selects the turning direction: the ghost sets off downward and curls right when x is below
    // 325, otherwise left.
    ghost->mParam2 = x < 325.0f ? 1 : 0;
}

} // namespace Vask
