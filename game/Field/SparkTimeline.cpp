#include "game/Field/SparkTimeline.h"

#include <algorithm>
#include <cstdlib>

namespace Vask
{

void SparkTimeline::Update(bool spawn)
{
    for (Spark& spark : mSparks)
        --spark.mLife;
    mSparks.erase(std::remove_if(mSparks.begin(), mSparks.end(), [](const Spark& s) { return s.mLife <= 0; }),
                  mSparks.end());
    if (!spawn)
        return;
    // The platform's generator, not the game's: sparks are decoration and never touch replays.
    if (random() % 10 == 0 && GetSparkCount() < kMaxSparks)
    {
        float angle = static_cast<float>(random()) / 2147483647.0f * 3.1415927f * 2;
        if (random() % 2 == 0)
            angle = -angle;
        mSparks.push_back({angle, kSparkLife});
    }
}

} // namespace Vask
