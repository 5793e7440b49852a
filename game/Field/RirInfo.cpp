/*
 * Keeps the changing state of one rir and steps it once per update. The setters only start
 * counters, where 0 means "not running". Update then advances them, and DrawLight here and the
 * body drawing read them to choose what is shown. The glow moves towards its target in small
 * steps, and a target of 2 also brings the sparks to life. The saved record holds the kind, flags
 * and counters but neither glow nor sparks.
 */
#include "game/Field/RirInfo.h"

#include "TarnLib/DataSync.h"
#include "framework/graphics/AnimInfo.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/BoardUnits.h"
#include "game/Field/PhysObj.h"
#include "game/Field/RecordRanges.h"
#include "game/Field/RirSparks.h"

#include <algorithm>
#include <climits>

namespace Vask
{

bool RirInfo::mColorblind = false;
bool RirInfo::mFullSized = false;

namespace
{

// Resource numbers of the rir images: index 0 to 3 unhit kinds 1 to 4, 4 to 7 hit.
constexpr int kRirImages[2][2][8] = {
    {{ResId::IMAGE_BALLPEG0, ResId::IMAGE_BALLPEG1, ResId::IMAGE_BALLPEG2, ResId::IMAGE_BALLPEG3,
      ResId::IMAGE_BALLPEG4, ResId::IMAGE_BALLPEG5, ResId::IMAGE_BALLPEG6, ResId::IMAGE_BALLPEG7},
     {ResId::IMAGE_BALLPEG0_LARGE, ResId::IMAGE_BALLPEG1_LARGE, ResId::IMAGE_BALLPEG2_LARGE,
      ResId::IMAGE_BALLPEG3_LARGE, ResId::IMAGE_BALLPEG4_LARGE, ResId::IMAGE_BALLPEG5_LARGE,
      ResId::IMAGE_BALLPEG6_LARGE, ResId::IMAGE_BALLPEG7_LARGE}},
    {{ResId::IMAGE_BALLPEGCB0, ResId::IMAGE_BALLPEGCB1, ResId::IMAGE_BALLPEGCB2, ResId::IMAGE_BALLPEGCB3,
      ResId::IMAGE_BALLPEGCB4, ResId::IMAGE_BALLPEGCB5, ResId::IMAGE_BALLPEGCB6, ResId::IMAGE_BALLPEGCB7},
     {ResId::IMAGE_BALLPEGCB0_LARGE, ResId::IMAGE_BALLPEGCB1_LARGE, ResId::IMAGE_BALLPEGCB2_LARGE,
      ResId::IMAGE_BALLPEGCB3_LARGE, ResId::IMAGE_BALLPEGCB4_LARGE, ResId::IMAGE_BALLPEGCB5_LARGE,
      ResId::IMAGE_BALLPEGCB6_LARGE, ResId::IMAGE_BALLPEGCB7_LARGE}},
};

// DrawLight indexes this with mType - 1, so kinds 1 to 4 reach entries 0 to 3; the last entry
// needs a direct call of DrawBigPulse.
constexpr int kPulseImages[5] = {ResId::IMAGE_01_PULSE_NORMAL, ResId::IMAGE_02_PULSE_GOAL,
                                 ResId::IMAGE_03_PULSE_SCORE, ResId::IMAGE_04_PULSE_POWERUP,
                                 ResId::IMAGE_05_PULSE2_POWERUP};

} // namespace

RirInfo::~RirInfo()
{
    delete mSparks;
}

bool RirInfo::EditGetSetValHook(const std::string& key, bool set)
{
    if (EditValObj::EditGetSetValHook(key, set))
        return true;
    if (key == "rir_type")
    {
        int type = mType;
        EditValSyncNum(type);
        mType = static_cast<RirType>(type);
        return true;
    }
    if (key == "rir_variable")
        return EditValSyncBool(mVariable);
    if (key == "rir_crumble")
        return EditValSyncBool(mCrumble);
    return false;
}

// Counters at 0 are left out of the record; a flag bit for each tells whether its value follows.
// The order of fields and bits is the record's format, so reading and writing must go through the
// same steps.
void RirInfo::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    // A counter whose bit is clear is not read at all, so it must already be 0 here.
    if (reading)
        mHitCnt = mFlashType = mFlashCnt = mCrumbleCnt = 0;

    DataSync_SyncEnumImpl(sync, mType, DataSyncFunc_SyncByte());

    bool hasHitCnt = mHitCnt != 0;
    bool hasFlashCnt = mFlashCnt != 0;
    bool hasFlashType = mFlashType != 0;
    bool hasCrumbleCnt = mCrumbleCnt != 0;
    for (bool* bit :
         {&mHit, &mVariable, &hasHitCnt, &mCrumble, &hasFlashCnt, &hasFlashType, &mFlower, &hasCrumbleCnt})
        sync.SyncBoolBit(*bit);
    sync.EndBit();

    if (hasHitCnt)
        sync.SyncLong(mHitCnt, RecordRange::kCount);
    if (hasFlashCnt)
        sync.SyncLong(mFlashCnt, RecordRange::kSteps);
    if (hasFlashType)
        sync.SyncByte(mFlashType);
    if (hasCrumbleCnt)
        sync.SyncByte(mCrumbleCnt);
}

// Sparks are not removed here: with the target at 0, Update lets them burn out and then deletes
// them.
void RirInfo::Reset()
{
    mHitCnt = mFlashCnt = mFlashType = mCrumbleCnt = 0;
    mGlow = mGlowTarget = 0;
}

// Starting at 1 is what sets Update counting; a second call with true starts the count again.
void RirInfo::SetHit(bool hit)
{
    mHit = hit;
    mHitCnt = hit ? 1 : 0;
}

// At 3 Update takes over once the rir is hit and counts on to kCrumbleGone, so later calls change
// nothing.
void RirInfo::IncCrumble()
{
    if (mCrumbleCnt < 3)
        ++mCrumbleCnt;
}

void RirInfo::DoFlash(int style)
{
    mFlashCnt = 1;
    mFlashType = style;
}

// Two blinks start at 99, near the tail of a pulse (strength 0.05), and run down through two
// cycles of 50.
void RirInfo::DoFlashBlink(int blinks)
{
    mFlashCnt = blinks * 50 - 1;
    mFlashType = kFlashBlink;
}

void RirInfo::Update(PhysObj* obj)
{
    if (mHitCnt != 0)
    {
        // Stops at the largest int, as a signed overflow would be undefined.
        if (mHitCnt < INT_MAX)
            ++mHitCnt;
        if (mCrumble && mCrumbleCnt > 2 && mCrumbleCnt < kCrumbleGone)
        {
            // The count passes from 3 to 100 in 97 updates and then stops, so the object is
            // switched off a single time. A null obj only misses that last step.
            if (++mCrumbleCnt == kCrumbleGone && obj != nullptr)
                obj->SetActive(false);
        }
    }

    if (mFlashCnt != 0)
    {
        // A blink counts down to 0, while a pulse counts up and ends on the step after 100.
        if (mFlashType == kFlashBlink)
        {
            if (--mFlashCnt < 1)
                mFlashCnt = mFlashType = 0;
        }
        else if (++mFlashCnt > 100)
            mFlashCnt = 0;
    }

    // The sparks are made on the first step with target 2. After the target changes they age
    // without new ones, and are deleted on the first update that finds none left.
    if (mGlowTarget == 2)
    {
        if (mSparks == nullptr)
        {
            mSparks = RirSparks::Create();
            mSparks->SetScale(0.5f);
        }
        mSparks->Update(true);
    }
    else if (mSparks != nullptr)
    {
        if (mSparks->GetSparkCount() == 0)
        {
            delete mSparks;
            mSparks = nullptr;
        }
        else
            mSparks->Update(false);
    }

    // Clamping to the target keeps the glow from stepping past it and swinging back: from 0.03
    // towards 0 it lands on 0, not -0.01. A target of 2 still stops at a glow of 1.
    if (mGlowTarget < mGlow)
        mGlow = std::max({0.0f, mGlowTarget, mGlow - kGlowStep});
    else if (mGlowTarget > mGlow)
        mGlow = std::min({1.0f, mGlowTarget, mGlow + kGlowStep});
}

Image* RirInfo::GetRirImage(int index, bool large)
{
    if (index < 0 || index > 7)
        return nullptr;
    return GetImageById(kRirImages[mColorblind ? 1 : 0][large ? 1 : 0][index]);
}

// Each cycle of 50 has ten dark counts, then a ramp up and down: 10 gives 0, 20 gives 0.5, 30
// gives 1 and 49 gives 0.05.
float RirInfo::BlinkPulse(int counter)
{
    int m = counter % 50;
    if (m < 10)
        return 0;
    int u = m - 10;
    return static_cast<float>(u <= 20 ? u : 40 - u) / 20.0f;
}

void RirInfo::DrawLight(PhysObj* obj, Graphics* g)
{
    const VaskVector2 centre = obj->GetCenter();
    const float x = static_cast<float>(LevelToPixelsF(centre.x));
    const float y = static_cast<float>(LevelToPixelsF(centre.y));

    if (mHitCnt != 0 && mFlower && mHitCnt < 100 && IMAGE_FLOWER != nullptr)
    {
        // The flower pops open and settles: scale 0.65 at count 1, 1.85 at 9, 2 at 10, 1.1 at 19,
        // and 1 from 20 on.
        float scale = 1;
        if (mHitCnt < 10)
            scale = static_cast<float>(mHitCnt) * 1.5f / 10 + 0.5f;
        else if (mHitCnt < 20)
            scale = static_cast<float>(20 - mHitCnt) / 10 + 1;
        // Alpha falls from 242 at count 81 to 12 at 99.
        const bool fading = mHitCnt > 80;
        if (fading)
        {
            g->SetColorizeImages(true);
            g->SetColor(Color(0xFFFFFF, (100 - mHitCnt) * 255 / 20));
        }
        Transform transform;
        if (scale != 1)
            transform.Scale(scale, scale);
        g->DrawImageTransform(IMAGE_FLOWER, transform, x, y);
        if (fading)
        {
            g->SetColorizeImages(false);
            g->SetColor(Color::White);
        }
    }

    // Blinks are excluded because DrawOverlays shows them on the body itself.
    if (mFlashCnt != 0 && mFlashType < kFlashBlink)
        DrawBigPulse(g, mType - 1, x, y, mFlashCnt, mFlashType);
}

void RirInfo::DrawBigPulse(Graphics* g, int pulseIndex, float x, float y, int counter, int style)
{
    if (pulseIndex < 0 || pulseIndex > 4 || counter < 0)
        return;
    Image* image = GetImageById(kPulseImages[pulseIndex]);
    if (image == nullptr || image->mNumCols < 1)
        return;
    int cel = 0;
    if (image->mAnimInfo == nullptr)
    {
        // Without animation data each cel lasts two counts, and the pulse ends after the last cel.
        cel = counter / 2;
        if (cel >= image->mNumCols)
            return;
    }
    else
    {
        if (counter > image->mAnimInfo->mTotalAnimTime)
            return;
        cel = image->GetAnimCel(counter);
    }
    // Style 2 runs backwards: of 10 cels, cel 0 becomes 9. A cel number past the end turns
    // negative and is dropped below.
    if (style == 2)
        cel = image->mNumCols - cel - 1;
    if (cel < 0)
        return;
    g->SetDrawMode(1);
    g->DrawImageCel(image, static_cast<int>(x - static_cast<float>(image->GetCelWidth() / 2)),
                    static_cast<int>(y - static_cast<float>(image->GetCelHeight() / 2)), cel);
    g->SetDrawMode(0);
}

} // namespace Vask
