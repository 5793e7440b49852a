/*
 * Ages, moves, draws and saves one effect, choosing the per-type routine through a switch on
 * mType. A normal step goes through Update, which counts the frame, ends the effect when its
 * duration is passed, runs the type's routine and then applies velocity and gravity. In slow
 * motion that work is split: UpdateSlowMo makes the scaled move, while Update(true) does the
 * ageing and the type's routine. An effect with mIgnoreSlowMo set takes its whole step from
 * UpdateSlowMo instead. SyncState uses one sequence of calls for both loading and saving, so the
 * order of those calls is the stored format.
 */
#include "game/play/Effect.h"

#include "TarnLib/DataSync.h"
#include "game/Field/PhysObj.h"
#include "game/Field/RecordRanges.h"

namespace Vask
{

namespace
{

// Limits mVelY only where gravity is positive; an effect without gravity may fall faster. With
// gravity 0.5, a speed of 9.8 becomes 10.3 and is cut back to 10.
constexpr float kMaxFallSpeed = 10.0f;

// The shared object reference of an effect: with its class id, so that an object which the
// stream has not met before reads back as its own class.
void SyncObject(DataSync& sync, SmartPtr<PhysObj>& object)
{
    DataSync_SyncSmartPtrFactory<PhysObj>(sync, object);
}

} // namespace

Effect::Effect()
{
    // The plain members have no initialisers in the class, so this call is what gives them defined
    // values.
    Reset();
}

Effect::Effect(const Effect& other) : Effect()
{
    CopyFrom(other);
}

Effect& Effect::operator=(const Effect& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

Effect::~Effect() = default;

// Copies field by field, so a new member must be added here by hand, and to Reset, or copies will
// lose it. Both the copy constructor and the assignment rely on this list.
void Effect::CopyFrom(const Effect& other)
{
    mPriority = other.mPriority;
    mType = other.mType;
    mFrame = other.mFrame;
    mDuration = other.mDuration;
    mX = other.mX;
    mY = other.mY;
    mVelX = other.mVelX;
    mVelY = other.mVelY;
    mGravity = other.mGravity;
    mAngle = other.mAngle;
    mAngleSpeed = other.mAngleSpeed;
    mParam1 = other.mParam1;
    mColor = other.mColor;
    mParam2 = other.mParam2;
    mParam3 = other.mParam3;
    mIgnoreSlowMo = other.mIgnoreSlowMo;
    mObj1 = other.mObj1;
    mObj2 = other.mObj2;
    mObj3 = other.mObj3;
}

void Effect::Reset()
{
    mPriority = 0;
    mType = EffectType::None;
    mFrame = 0;
    // Zero means no time limit: Update compares the frame with the duration only when the duration
    // is not 0.
    mDuration = 0;
    mX = mY = 0.0f;
    mVelX = mVelY = 0.0f;
    mGravity = 0.0f;
    mAngle = mAngleSpeed = 0.0f;
    mParam1 = mColor = mParam2 = mParam3 = 0;
    mIgnoreSlowMo = false;
}

bool Effect::Update(bool inSlowMo)
{
    // Returning before the frame count matters: UpdateSlowMo already gives this effect a full
    // step, and counting here too would age it twice.
    if (inSlowMo && mIgnoreSlowMo)
        return true; // UpdateSlowMo runs it at full speed
    ++mFrame;
    // A negative frame is a delay being counted down. From -3, two steps give -2 and -1 and stop
    // here; the third reaches 0 and runs on as the first live step.
    if (mFrame < 0)
    {
        // These letters drift upwards even while they wait. Their routine makes that drift before
        // its own test for a negative frame, so letters with different delays stay level with each
        // other.
        if (mType == EffectType::ExtremeFever)
            UpdateExtremeFever();
        return true;
    }
    // The frame equal to the duration still counts as alive. With duration 10, the step that
    // reaches 10 returns true and the next, reaching 11, returns false before any routine or move.
    if (mDuration != 0 && mFrame > mDuration)
        return false;

    switch (mType)
    {
    case EffectType::SparkleFever:
        UpdateSparkleFever();
        break;
    case EffectType::Ribbon:
        UpdateRibbon();
        break;
    case EffectType::CoinFlip:
        UpdateCoin();
        break;
    case EffectType::Bubble:
        UpdateBubble();
        break;
    case EffectType::SpaceStar:
        UpdateSpaceStar();
        break;
    case EffectType::FlowerSparkle:
        UpdateFlowerSparkle();
        break;
    case EffectType::FeverStar:
        UpdateFeverStar();
        break;
    case EffectType::FeverSpark:
        // In slow motion UpdateSlowMo runs this routine, so running it here as well would do its
        // work twice on a step where both are called.
        if (!inSlowMo)
            UpdateFeverSpark();
        break;
    case EffectType::FeverCrackle:
        UpdateFeverCrackle();
        break;
    case EffectType::FeverScoreText:
        UpdateFeverScoreText();
        break;
    case EffectType::Pyramid:
        UpdatePyramid();
        break;
    case EffectType::CatcherMote:
        UpdateCatcherMote();
        break;
    case EffectType::ExtremeFever:
        UpdateExtremeFever();
        break;
    case EffectType::Hat:
        UpdateHat();
        break;
    case EffectType::Davor:
        UpdateDavor();
        break;
    case EffectType::BallHole:
        UpdateBallHole();
        return true; // swirls into the hole by itself, never by velocity
    case EffectType::SpookyEyes:
        UpdateSpookyTrail();
        break;
    case EffectType::StyleSpin:
        UpdateStyleSpin();
        break;
    case EffectType::NukeStreak:
        UpdateNukeStreak();
        break;
    default:
        break;
    }

    if (!inSlowMo)
    {
        // The position moves by the old speed before gravity changes it. From rest with gravity
        // 0.5, three steps move the effect by 0, 0.5 and 1.0.
        mX += mVelX;
        mY += mVelY;
        if (mGravity > 0.0f)
        {
            mVelY += mGravity;
            if (mVelY > kMaxFallSpeed)
                mVelY = kMaxFallSpeed;
        }
    }
    return true;
}

bool Effect::UpdateSlowMo(float rate)
{
    // Passing false gets past the early return in Update and includes the unscaled move there.
    // This is the one path here that can return false.
    if (mIgnoreSlowMo)
        return Update(false);
    // An effect still in its delay neither moves nor gains speed; the delay itself is counted down
    // by Update.
    if (mFrame >= 0)
    {
        if (mType == EffectType::FeverSpark)
            UpdateFeverSpark();
        mX += mVelX * rate;
        mY += mVelY * rate;
        if (mGravity > 0.0f)
        {
            // Gravity is scaled like the move. At rate 0.25 and gravity 0.4 each step adds 0.1, so
            // four steps add as much speed as one full step.
            mVelY += mGravity * rate;
            if (mVelY > kMaxFallSpeed)
                mVelY = kMaxFallSpeed;
        }
    }
    return true;
}

// The frame is not tested here, so hiding an effect that is still in its delay is left to the
// caller or the type's routine.
void Effect::Draw(Graphics* g)
{
    switch (mType)
    {
    case EffectType::Explosion:
        DrawExplosion(g);
        break;
    case EffectType::Sparkle:
    // Both kinds share one picture and differ in Update, where only SparkleFever has a routine.
    case EffectType::SparkleFever:
        DrawSparkle(g);
        break;
    case EffectType::FireballFire:
        DrawFireballFire(g);
        break;
    case EffectType::Streak:
        DrawStreak(g);
        break;
    case EffectType::MuzzleFlash:
        DrawMuzzleFlash(g);
        break;
    case EffectType::Ribbon:
        DrawRibbon(g);
        break;
    case EffectType::CoinFlip:
        DrawCoinFlip(g);
        break;
    case EffectType::Bubble:
        DrawBubble(g);
        break;
    case EffectType::SpaceCracks:
        DrawSpaceCracks(g);
        break;
    case EffectType::SpaceHalo:
        DrawSpaceHalo(g);
        break;
    case EffectType::SpaceBurst:
        DrawSpaceBurst(g);
        break;
    case EffectType::SpaceBubble:
        DrawSpaceBubble(g);
        break;
    case EffectType::SpaceStar:
        DrawSpaceStar(g);
        break;
    case EffectType::FlowerSparkle:
        DrawFlowerSparkle(g);
        break;
    case EffectType::FeverRay:
        DrawFeverRay(g);
        break;
    case EffectType::FeverStar:
        DrawFeverStar(g);
        break;
    case EffectType::FeverSpark:
        DrawFeverSpark(g);
        break;
    case EffectType::FeverTrail:
        DrawFeverTrail(g);
        break;
    case EffectType::FeverCrackle:
        DrawFeverCrackle(g);
        break;
    case EffectType::FeverScoreText:
        DrawFeverScoreText(g);
        break;
    case EffectType::LightningCrackle:
        DrawLightningCrackle(g);
        break;
    case EffectType::LightningBolt:
        DrawLightningBolt(g);
        break;
    case EffectType::Pyramid:
        DrawPyramid(g);
        break;
    case EffectType::Pyramid2:
        DrawPyramid2(g);
        break;
    case EffectType::FeverRainbow:
        DrawFeverRainbow(g);
        break;
    case EffectType::CatcherGlow:
        DrawCatcherGlow(g);
        break;
    case EffectType::CatcherMote:
        DrawCatcherMote(g);
        break;
    case EffectType::ExtremeFever:
        DrawExtremeFever(g);
        break;
    case EffectType::Hat:
        DrawHat(g);
        break;
    case EffectType::Davor:
        DrawDavor(g);
        break;
    case EffectType::BallHole:
        DrawBallHole(g);
        break;
    case EffectType::MasterBadge:
        DrawMasterBadge(g);
        break;
    case EffectType::SpookyPoof:
        DrawSpookyPoof(g);
        break;
    case EffectType::SpookyGhost:
        DrawSpookyGhost(g);
        break;
    case EffectType::SpookyEyes:
        DrawSpookyEyes(g);
        break;
    case EffectType::SpookySparkle:
        DrawSpookySparkle(g);
        break;
    case EffectType::RainbowSpark:
        DrawRainbowSpark(g);
        break;
    case EffectType::Ember:
        DrawEmber(g);
        break;
    case EffectType::Smoke:
        DrawSmoke(g);
        break;
    case EffectType::Fleck:
        DrawFleck(g);
        break;
    case EffectType::FlameTrail:
        DrawFlameTrail(g);
        break;
    case EffectType::FireballEmber:
        DrawFireballEmber(g);
        break;
    case EffectType::LevelBumper:
        DrawLevelBumper(g);
        break;
    case EffectType::StyleSpin:
        DrawStyleSpin(g);
        break;
    case EffectType::FeverNuke:
        DrawFeverNuke(g);
        break;
    case EffectType::NukeStreak:
        DrawNukeStreak(g);
        break;
    default:
        break; // 3, 27, 30, 45 and values outside 1..50 draw nothing
    }
}

void Effect::SyncState(DataSync& sync)
{
    // Clears old values before loading, because a field whose presence bit is 0, or which an older
    // version lacks, is not read and must come out as 0.
    if (sync.GetReader())
        Reset();
    const int version = sync.GetVersion();

    // The enum passes through a 32-bit integer; when saving, the assignment back leaves mType
    // unchanged.
    int32_t type = static_cast<int32_t>(mType);
    sync.SyncBytes(&type, 4);
    mType = static_cast<EffectType>(type);
    sync.SyncLong(mFrame, RecordRange::kSteps);
    sync.SyncLong(mDuration, RecordRange::kSteps);
    sync.SyncFloat(mX, RecordRange::kPlace);
    sync.SyncFloat(mY, RecordRange::kPlace);

    // The older layout has no presence bits and ends here, so on loading the remaining plain
    // fields, such as gravity and colour, keep their reset values.
    if (version < 17)
    {
        sync.SyncFloat(mVelX, RecordRange::kStep);
        sync.SyncFloat(mVelY, RecordRange::kStep);
        sync.SyncShort(mParam1);
        return;
    }

    // Presence bits: a value that is 0 costs only its bit.
    bool hasVelX = mVelX != 0.0f, hasVelY = mVelY != 0.0f, hasParam1 = mParam1 != 0;
    bool hasGravity = mGravity != 0.0f, hasColor = mColor != 0, hasAngle = mAngle != 0.0f;
    bool hasAngleSpeed = mAngleSpeed != 0.0f, hasParam2 = mParam2 != 0;
    // When saving, the flags computed above are written; when loading, they are replaced by the
    // stored bits and then decide which values are read below.
    sync.SyncBoolBit(hasVelX);
    sync.SyncBoolBit(hasVelY);
    sync.SyncBoolBit(hasParam1);
    sync.SyncBoolBit(hasGravity);
    sync.SyncBoolBit(hasColor);
    sync.SyncBoolBit(hasAngle);
    sync.SyncBoolBit(hasAngleSpeed);
    sync.SyncBoolBit(hasParam2);
    sync.EndBit();

    // For versions below 44 these stay false, so the matching values further down are skipped.
    bool hasObj1 = false, hasObj2 = false, hasObj3 = false, hasParam3 = false;
    if (version >= 44)
    {
        hasObj1 = mObj1.get() != nullptr;
        hasObj2 = mObj2.get() != nullptr;
        hasObj3 = mObj3.get() != nullptr;
        hasParam3 = mParam3 != 0;
        sync.SyncBoolBit(hasObj1);
        // This bit is the value itself, so nothing follows for it later.
        sync.SyncBoolBit(mIgnoreSlowMo);
        sync.SyncBoolBit(hasObj2);
        sync.SyncBoolBit(hasParam3);
        sync.SyncBoolBit(hasObj3);
        sync.EndBit();
    }

    // The values follow in a fixed order that is not quite the order of the bits: mParam3 comes
    // after mObj3 here, but before it in the bit group. Changing either order breaks existing
    // data.
    if (hasVelX)
        sync.SyncFloat(mVelX, RecordRange::kStep);
    if (hasVelY)
        sync.SyncFloat(mVelY, RecordRange::kStep);
    if (hasParam1)
        sync.SyncLong(mParam1, RecordRange::kSteps);
    if (hasGravity)
        sync.SyncFloat(mGravity, RecordRange::kStep);
    if (hasColor)
        sync.SyncLong(mColor);
    if (hasAngle)
        sync.SyncFloat(mAngle, RecordRange::kAngle);
    if (hasAngleSpeed)
        sync.SyncFloat(mAngleSpeed, RecordRange::kAngle);
    if (hasParam2)
        sync.SyncByte(mParam2);
    if (hasObj1)
        SyncObject(sync, mObj1);
    if (hasObj2)
        SyncObject(sync, mObj2);
    if (hasObj3)
        SyncObject(sync, mObj3);
    if (hasParam3)
        sync.SyncByte(mParam3);

    // Signed, since the layer can be -1. Data from versions below 35 loads with layer 0 from
    // Reset.
    if (version >= 35)
        sync.SyncSByte(mPriority);
}

} // namespace Vask
