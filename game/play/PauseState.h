#pragma once

namespace Vask
{

// The board's pause: how deep it is, its dimming's fade and the end of the last one.
struct PauseState
{
    int mCount = 0; // pauses entered and not yet left
    int mFade = 0;  // the dimming, 0..10
    // The update in which the pause last ended: its touches are dropped.
    int mResumeUpdate = 0;
    bool mResumePending = false; // the side buttons take touches again at the next update
};

} // namespace Vask
