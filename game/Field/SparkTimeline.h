#pragma once

#include "game/Field/RirSparks.h"

#include <vector>

namespace Vask
{

// Sparks without pictures: each lives 40 update steps; a spawning update starts one with a
// chance of 1 in 10 while fewer than three live. Angles are kept for a drawing effect to use.
class SparkTimeline : public RirSparks
{
  public:
    static constexpr int kSparkLife = 40;
    static constexpr int kMaxSparks = 3;

    struct Spark
    {
        float mAngle; // radians; negative plays the spark's cels backwards
        int mLife;    // update steps left
    };

    void SetScale(float scale) override { mScale = scale; }
    void Update(bool spawn) override;
    int GetSparkCount() const override { return static_cast<int>(mSparks.size()); }
    void Draw(Graphics*, int, int) override {}

    float GetScale() const { return mScale; }
    const std::vector<Spark>& GetSparks() const { return mSparks; }

  private:
    float mScale = 1;
    std::vector<Spark> mSparks;
};

} // namespace Vask
