#pragma once

#include <vector>

namespace Vask
{

class Graphics;

// Small glowing particles that climb in two intertwined strands above the progress screen's
// trophy hole, each trailing a fading tail. The owner calls Update once per update step, with
// spawn true while new particles should appear, and Draw twice per frame: behind the trophies
// (front false) and in front of them (front true).
class HelixEffect
{
  public:
    struct ParticleInfo
    {
        int mAge = 0;
        int mLife = 0;   // 100 to 149 updates
        int mOffset = 0; // phase offset, 0 to 99
        int mPeriod = 100;
        bool mStrand = false; // which of the two strands
    };

    // One image of a particle's trail: where it is drawn stretched, and its alpha.
    struct TrailStep
    {
        int mX, mY, mW, mH;
        int mAlpha;
    };

    static constexpr int kMaxTrailSteps = 55;

    // The steps of the particle's trail drawn in the front (or back) pass, for an image of the
    // given size on a display of the given height; the trail ends at the first step of the other
    // pass.
    static std::vector<TrailStep> Trail(const ParticleInfo& p, bool front, int imageW, int imageH,
                                        int displayHeight);

    void Update(bool spawn);
    // The trails laid out over a picture displayHeight pixels high (the board's height).
    void Draw(Graphics* g, bool front, int displayHeight);

    std::vector<ParticleInfo> mParticles;
    int mSpawnCountdown = 0;
};

} // namespace Vask
