/*
 * Passes what field objects ask for on to the managers of one board, which must outlive this
 * object. AddBubble and SetBubbleFrame work as a pair: the first remembers the effect it made, the
 * second sets that effect's frame and does nothing if there is none.
 */
#include "game/BoardFieldEffects.h"

#include "framework/audio/SoundManager.h"
#include "game/Board.h"
#include "game/EffectMgr.h"
#include "game/SkelvanderApp.h"
#include "game/SoundMgr.h"

namespace Vask
{

void BoardFieldEffects::AddSound(int soundId, int repeatGap)
{
    mBoard->mSoundMgr->AddSound(soundId, repeatGap);
}

void BoardFieldEffects::AddBubble(float x, float y)
{
    mLastBubble = mBoard->mEffectMgr->AddEffect(EffectType::Bubble, x, y, 0, false);
}

void BoardFieldEffects::SetBubbleFrame(int frameCounter)
{
    if (mLastBubble)
        mLastBubble->mFrame = frameCounter;
}

// Gives null when the application has no sound manager, so callers must check.
SoundInstance* BoardFieldEffects::GetSoundInstance(int soundId)
{
    SoundManager* sounds = mBoard->mApp->mSoundManager;
    return sounds ? sounds->GetSoundInstance(static_cast<unsigned>(soundId)) : nullptr;
}

void BoardFieldEffects::AddFadeSound(SoundInstance* voice)
{
    mBoard->mSoundMgr->AddFadeSound(voice);
}

bool BoardFieldEffects::IsSavingForBackground()
{
    return mBoard->mSavingInBackground;
}

void BoardFieldEffects::AddObj(PhysObj* obj)
{
    mBoard->AddObj(obj);
}

void BoardFieldEffects::RemoveObj(PhysObj* obj)
{
    mBoard->RemoveObj(obj);
}

} // namespace Vask
