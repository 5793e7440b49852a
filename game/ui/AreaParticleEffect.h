#pragma once

#include "framework/graphics/VaskVector2.h"
#include "framework/widgets/CurvedVal.h"

#include <vector>

namespace Vask
{

class Graphics;
struct ParticleData;

// A short burst of image particles over a rectangle or an ellipse of a screen: they appear at a
// rate that follows a curve over the burst's run time, drift, grow or shrink and fade by curves
// of their age, and die. Screen pixels of the owning widget, no board scaling. The owner calls
// Reset, sets the area and look, adds image ids, then Update every step and DrawOverlay.
class AreaParticleEffect
{
  public:
    // The particle list's room, so a burst grows without reallocating.
    static constexpr size_t kReserve = 256;

    AreaParticleEffect();
    ~AreaParticleEffect();
    AreaParticleEffect(const AreaParticleEffect&) = delete;
    AreaParticleEffect& operator=(const AreaParticleEffect&) = delete;

    // Drops the particles and image ids and puts back the curves and defaults; the size stays.
    void Reset();
    void AddParticleImageId(int id);
    void ClearParticleImageIds();
    void cleanup();
    // One step; true while the burst runs or particles remain. A burst without run time or
    // without image ids spawns nothing.
    bool Update();
    void Draw(Graphics*) {}
    void DrawOverlay(Graphics* g);

    std::vector<ParticleData*> mParticles; // owned
    VaskVector2 mCenter;                   // of the area
    bool mCircular;                        // elliptical area
    bool mAdditive;                        //
    int mDuration;                         // run time in updates
    int mWidth, mHeight;                   // of the area
    int mEdgeX, mEdgeY;                    // when both >= 0, particles start in edge bands this wide
    int mVelXRange, mVelYRange;            // thousandths of a pixel per update
    double mRatePerArea;                   // particles per update and square pixel
    float mAlphaScale;                     // multiplies the opacity
    CurvedVal mRateCurve;                  // rate over the burst's progress
    CurvedVal mDistribCurve;               // distance from the centre, ellipse
    CurvedVal mScaleCurve;                 // scale over age in seconds; its range ends the life
    CurvedVal mAlphaCurve;                 // opacity over age in seconds
    std::vector<int> mParticleImageIds;    // resource ids to pick from
    double mSpawnAccum;                    // particles owed
    int mFrame;                            // updates since Reset

  private:
    void Spawn();
};

} // namespace Vask
