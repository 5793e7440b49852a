/*
 * Multiplies a group's volume up its parent chain: 0.5 under a master at 0.8 is heard at 0.4.
 */
#include "platform/audio/AudioEngineChannelGroup.h"

namespace Vask
{

int AudioEngineChannelGroup::SetVolume(float volume)
{
    mVolume.store(volume);
    return 0;
}

float AudioEngineChannelGroup::GetAudibleVolume() const
{
    return mParent != nullptr ? GetVolume() * mParent->GetAudibleVolume() : GetVolume();
}

} // namespace Vask
