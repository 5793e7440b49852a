/*
 * Forwards what field objects and the lightning orb ask to one board, looking the answer up at the
 * time of the call. Install puts this one object into three global slots and sets the current
 * board, the spark factory and, if empty, the image cache. Uninstall empties a slot only while it
 * still holds this object, so a board installed later keeps its own registration. The two share
 * mInstalledImageCache, which records whether Install filled the cache.
 */
#include "game/play/BoardServices.h"

#include "framework/audio/SoundManager.h"
#include "game/Field/Hole.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/PhysObj.h"
#include "game/Field/RirSparks.h"
#include "game/play/Board.h"
#include "game/play/Effect.h"
#include "game/play/EffectMgr.h"
#include "game/play/LightningSparkEffect.h"
#include "game/roles/AppRoles.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/CurrentBoard.h"
#include "game/ui/ImageMgr.h"
#include "game/ui/SoundMgr.h"

#include <cstdlib>

namespace Vask
{

void BoardServices::AddSound(int soundId, int repeatGap)
{
    mBoard->Sounds()->AddSound(soundId, repeatGap);
}

void BoardServices::AddBubble(float x, float y)
{
    // Kept so that a following SetBubbleFrame can reach this bubble; make that call before the
    // effects change.
    mLastBubble = mBoard->Effects()->AddBubble(x, y);
}

void BoardServices::SetBubbleFrame(int frameCounter)
{
    if (mLastBubble)
        mLastBubble->mFrame = frameCounter;
}

SoundInstance* BoardServices::GetSoundInstance(int soundId)
{
    SoundManager* sounds = mBoard->App()->mSoundManager;
    // Without a sound manager the caller gets null and has to cope with having no voice.
    return sounds ? sounds->GetSoundInstance(static_cast<unsigned>(soundId)) : nullptr;
}

void BoardServices::AddFadeSound(SoundInstance* voice)
{
    mBoard->Sounds()->AddFadeSound(voice);
}

bool BoardServices::IsSavingForBackground()
{
    return mBoard->SavingInBackground();
}

void BoardServices::AddObj(PhysObj* obj)
{
    mBoard->Field().AddObj(obj);
}

void BoardServices::RemoveObj(PhysObj* obj)
{
    mBoard->Field().RemoveObj(obj);
}

CollisionMgr* BoardServices::GetCollisionMgr()
{
    return mBoard->Field().mCollisionMgr.get();
}

int BoardServices::GetFieldHeight()
{
    return mBoard->FieldRect().mHeight;
}

int BoardServices::GetUpdateCount()
{
    return mBoard->mUpdateCount;
}

int BoardServices::GetLogicState()
{
    return mBoard->Logic()->Snapshot().mState;
}

int BoardServices::GetLogicStateCount()
{
    return mBoard->Logic()->Snapshot().mStateFrame;
}

int BoardServices::GetGuideReveal()
{
    return mBoard->Logic()->Snapshot().mPreShotCounter;
}

bool BoardServices::IsZenTurn()
{
    return mBoard->Logic()->Snapshot().mZenShot;
}

bool BoardServices::IsZoomedView()
{
    return mBoard->Zoom().mAmount > 0.0f;
}

bool BoardServices::IsSlowMo()
{
    return mBoard->Field().mSlowMo;
}

Hole* BoardServices::GetBucket()
{
    return mBoard->Field().GetBucket();
}

bool BoardServices::IsLightningBallActive()
{
    return mBoard->IsLightningBallActive();
}

bool BoardServices::IsFeverActive()
{
    return mBoard->Logic()->Snapshot().mFever;
}

// Crackle needs an effects manager to add to, so it must not be called while this answers false.
bool BoardServices::ShowsEffects()
{
    return mBoard->Effects() != nullptr;
}

void BoardServices::Crackle(float x, float y, int color)
{
    Effect* crackle = mBoard->Effects()->AddEffect(EffectType::LightningCrackle, x, y, 1, false);
    // Lasts 60 to 99: a random 85 leaves 5 after the remainder, giving 65.
    crackle->mDuration = 60 + int(random() % 40);
    crackle->mColor = color;
}

void BoardServices::Install()
{
    SetBoard(mBoard);
    FieldEffects::Set(this);
    FieldView::Set(this);
    LightningOrbBoard::Set(this);
    RirSparks::SetFactory(&LightningSparkEffect::Create);
    // A cache that is already set is left alone, and the flag lets Uninstall clear only what was
    // set here.
    if (PhysObj::mImageCache == nullptr)
    {
        PhysObj::mImageCache = mBoard->App()->mImageMgr;
        mInstalledImageCache = true;
    }
}

void BoardServices::Uninstall()
{
    if (GetBoard() == mBoard)
        SetBoard(nullptr);
    if (FieldEffects::Get() == this)
        FieldEffects::Set(nullptr);
    if (FieldView::Get() == this)
    {
        FieldView::Set(nullptr);
        FieldView::SetBoardHeight(DisplayLayout().boardHeight);
    }
    // The spark factory goes with the orb slot: once another object has taken that slot, the
    // factory is left as it is.
    if (LightningOrbBoard::Get() == this)
    {
        LightningOrbBoard::Set(nullptr);
        RirSparks::SetFactory(nullptr);
    }
    if (mInstalledImageCache && PhysObj::mImageCache == mBoard->App()->mImageMgr)
        PhysObj::mImageCache = nullptr;
    mInstalledImageCache = false;
}

} // namespace Vask
