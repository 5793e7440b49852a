#pragma once

namespace Vask
{

// One particle of the win screen's fireworks, in screen pixels with y growing downwards.
struct Particle
{
    enum Kind
    {
        KIND_BIG_SPARKLE = 0,
        KIND_SMOKE = 1, // of a rocket's trail
        KIND_DOT = 2,
        KIND_STREAK = 3,     // a flame streak along its flight
        KIND_FIGURE_DOT = 4, // a dot of a burst's figure, drawn like a dot
    };

    float mX = 0, mY = 0;
    float mVX = 0, mVY = 0; // per update step
    int mFrame = 0;         // age in update steps
    int mLife = 0;          // the age at which it is removed
    int mKind = KIND_BIG_SPARKLE;
    int mColor = 0; // 0xRRGGBB; 0 for smoke

    // One step: older, moved, then pulled down by gravity.
    void Update();
};

// A firework particle's life: 70 to 99 update steps, from random().
int GetParticleDuration();

} // namespace Vask
