/*
 * Moves a particle by plain addition and picks random lifetimes; one starting at rest first drops
 * on its second update.
 */
#include "game/ui/Particle.h"

#include <cstdlib>

namespace Vask
{

namespace
{

constexpr float kGravity = 0.01f;
constexpr int kShortestLife = 70;
constexpr int kLifeSpread = 30;

} // namespace

void Particle::Update()
{
    ++mFrame;
    mX += mVX;
    mY += mVY;
    mVY += kGravity;
}

int GetParticleDuration()
{
    return kShortestLife + int(random() % kLifeSpread);
}

} // namespace Vask
