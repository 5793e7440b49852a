/*
 * Tracks which sound numbers are taken without decoding or playing anything. Loading by number
 * empties the slot and then tests whether the file opens; loading by path first looks for a slot
 * that already holds that path and otherwise picks an empty one and goes through the numbered
 * form. The base volume and pan are stored per slot and go back to their defaults when a loaded
 * slot is released.
 */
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

int NullSoundManager::GetNumSounds()
{
    int count = 0;
    for (const Slot& slot : mSlots)
        count += slot.mLoaded;
    return count;
}

bool NullSoundManager::LoadSound(unsigned int id, const std::string& path)
{
    if (id >= MAX_SOUNDS)
        return false;
    // The old sound goes before the new file is tried, so a failed load leaves the slot empty.
    ReleaseSound(id);
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    mSlots[id].mLoaded = true;
    mSlots[id].mPath = path;
    return true;
}

int NullSoundManager::LoadSound(const std::string& path)
{
    for (unsigned int id = 0; id < MAX_SOUNDS; ++id)
        if (mSlots[id].mLoaded && mSlots[id].mPath == path)
            return int(id);
    // Searches from 255 down, while GetFreeSoundId searches up from 0, so numbers picked here keep
    // clear of the low ones: in an empty table the first path gets 255.
    for (int id = int(MAX_SOUNDS) - 1; id >= 0; --id)
        if (!mSlots[id].mLoaded)
            return LoadSound(unsigned(id), path) ? id : -1;
    return -1;
}

bool NullSoundManager::SetBaseVolume(unsigned int id, double volume)
{
    if (id >= MAX_SOUNDS)
        return false;
    mSlots[id].mBaseVolume = volume;
    return true;
}

bool NullSoundManager::SetBasePan(unsigned int id, int pan)
{
    if (id >= MAX_SOUNDS)
        return false;
    mSlots[id].mBasePan = pan;
    return true;
}

void NullSoundManager::ReleaseSound(unsigned int id)
{
    // An empty slot is left as it is, so a base volume or pan set before the first load survives
    // that load.
    if (id < MAX_SOUNDS && mSlots[id].mLoaded)
        mSlots[id] = Slot();
}

void NullSoundManager::ReleaseSounds()
{
    for (unsigned int id = 0; id < MAX_SOUNDS; ++id)
        ReleaseSound(id);
}

} // namespace Vask
