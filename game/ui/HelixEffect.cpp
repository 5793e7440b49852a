/*
 * Keeps a list of short-lived particles and draws each as a chain of shrinking, fading images
 * along a winding path. Update adds and ages particles, while Draw asks Trail for the positions
 * afresh each time, so nothing about the tails is stored. Trail returns only the steps that belong
 * to the requested front or back pass.
 */
#include "game/ui/HelixEffect.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Vask
{

namespace
{

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

} // namespace

void HelixEffect::Update(bool spawn)
{
    // The countdown is set again even when spawn is false. It starts at 0, so the first Update can
    // already add a particle; later chances come 5 to 14 updates apart.
    if (--mSpawnCountdown < 1)
    {
        if (spawn)
        {
            ParticleInfo p;
            p.mAge = 0;
            p.mLife = 100 + int(random() % 50);
            p.mOffset = int(random() % 100);
            p.mPeriod = 100;
            p.mStrand = random() % 2 == 0;
            mParticles.push_back(p);
        }
        mSpawnCountdown = 5 + int(random() % 10);
    }
    for (size_t i = 0; i < mParticles.size();)
    {
        // Erasing moves the next particle into slot i, so i advances only when a particle is kept.
        if (mParticles[i].mAge < mParticles[i].mLife)
            ++mParticles[i++].mAge;
        else
            mParticles.erase(mParticles.begin() + long(i));
    }
}

std::vector<HelixEffect::TrailStep> HelixEffect::Trail(const ParticleInfo& p, bool front, int imageW,
                                                       int imageH, int displayHeight)
{
    std::vector<TrailStep> steps;
    float w = float(imageW) * 0.22f;
    float h = float(imageH) * 0.22f;
    float a = float(p.mAge);
    // Full strength until the last 60 updates: with 30 left, fade is 0.5 and the first image's
    // alpha is 100.
    float fade = std::min(1.0f, float(p.mLife - p.mAge) / 60.0f);
    for (int step = 0; step < kMaxTrailSteps; ++step)
    {
        float x = 455;
        float y = 420 - 150 * (a / float(p.mPeriod));
        const float t = 1 - (a + float(p.mOffset)) / (float(p.mPeriod) * 0.66f);
        // Numbers the quarters of a full turn, two units of t. Adding 100 keeps the value positive
        // without shifting the quarter, as 200 divides by 4. Age 0 with offset 0 gives t = 1 and q
        // = 2, a front step.
        const int q = int((t + 100) * 2) % 4;
        if ((q == 1 || q == 2) != front)
            break;
        if (!p.mStrand)
        {
            x += 80 * std::sin(kPi * t);
            y -= 10 * std::cos(kPi * t);
        }
        else
        {
            x -= 80 * std::cos(kPi * t + kHalfPi);
            y += 10 * std::sin(kPi * t + kHalfPi);
        }
        // The path is laid out in a frame 600 units high.
        steps.push_back({int(x * displayHeight / 600 - w / 2), int(y * displayHeight / 600 - h / 2), int(w),
                         int(h), int(fade * 200)});
        fade -= 0.02f;
        w -= 0.15f;
        h -= 0.15f;
        // Each step looks 0.8 updates further back, and the trail stops before age 0, so a young
        // particle has a short tail.
        a -= 0.8f;
        if (a < 0 || fade <= 0 || w <= 0)
            break;
    }
    return steps;
}

void HelixEffect::Draw(Graphics* g, bool front, int displayHeight)
{
    Image* image = IMAGE_TR_DUSKLEN_PARTICLE_WHITE_MED_ROUND;
    if (image == nullptr)
        return;
    g->SetDrawMode(1);
    g->SetColorizeImages(true);
    for (const ParticleInfo& p : mParticles)
        for (const TrailStep& s : Trail(p, front, image->mWidth, image->mHeight, displayHeight))
        {
            g->SetColor(Color(0xAAAA00, s.mAlpha));
            g->DrawImage(image, s.mX, s.mY, s.mW, s.mH);
        }
    g->SetColorizeImages(false);
    g->SetDrawMode(0);
}

} // namespace Vask
