/*
 * Keeps the audio session as plain values in one process-wide record, where a failure status other
 * than 0 makes the three status-answering calls return it before they touch anything.
 */
#include "platform/AudioSession.h"

namespace Vask
{

namespace
{

struct SessionState
{
    uint32_t category = AudioSession::kCategorySoloAmbientSound;
    bool active = false;
    bool otherAudioPlaying = false;
    long failureStatus = 0;
    int categoryChanges = 0;
};

SessionState& State()
{
    static SessionState state;
    return state;
}

} // namespace

long AudioSession::GetOtherAudioIsPlaying(uint32_t* playing)
{
    // On failure the caller's variable is not written.
    if (State().failureStatus != 0)
        return State().failureStatus;
    *playing = State().otherAudioPlaying ? 1 : 0;
    return 0;
}

long AudioSession::SetCategory(uint32_t category)
{
    if (State().failureStatus != 0)
        return State().failureStatus;
    State().category = category;
    // Setting the category it already has counts too; a refused call does not.
    ++State().categoryChanges;
    return 0;
}

long AudioSession::SetActive(bool active)
{
    if (State().failureStatus != 0)
        return State().failureStatus;
    State().active = active;
    return 0;
}

uint32_t AudioSession::GetCategory()
{
    return State().category;
}

bool AudioSession::IsActive()
{
    return State().active;
}

int AudioSession::GetCategoryChanges()
{
    return State().categoryChanges;
}

void AudioSession::SetOtherAudioPlaying(bool playing)
{
    State().otherAudioPlaying = playing;
}

void AudioSession::SetFailureStatus(long status)
{
    State().failureStatus = status;
}

void AudioSession::Reset()
{
    // A fresh record also clears the failure status, so calls succeed again and the category
    // returns to solo ambient.
    State() = SessionState();
}

} // namespace Vask
