#include "framework/audio/NullSoundManager.h"

#include <cstdio>

namespace Vask
{

int NullSoundManager::GetFreeSoundId()
{
    for (unsigned int id = 0; id < MAX_SOUNDS; ++id)
        if (!mSlots[id].mLoaded)
            return int(id);
    return -1;
}

bool NullSoundManager::LoadSound(unsigned int id, const std::string& path)
{
    if (id >= MAX_SOUNDS)
        return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    mSlots[id] = Slot();
    mSlots[id].mLoaded = true;
    mSlots[id].mPath = path;
    return true;
}

void NullSoundManager::SetBaseVolume(unsigned int id, double volume)
{
    if (id < MAX_SOUNDS)
        mSlots[id].mBaseVolume = volume;
}

void NullSoundManager::SetBasePan(unsigned int id, int pan)
{
    if (id < MAX_SOUNDS)
        mSlots[id].mBasePan = pan;
}

void NullSoundManager::ReleaseSound(unsigned int id)
{
    if (id < MAX_SOUNDS && mSlots[id].mLoaded)
        mSlots[id] = Slot();
}

} // namespace Vask
