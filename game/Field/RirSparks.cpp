/*
 * Holds the one factory that Create calls, so installing another affects only sparks made
 * afterwards, not those already living.
 */
#include "game/Field/RirSparks.h"

#include "game/Field/SparkTimeline.h"

namespace Vask
{

namespace
{

RirSparks* MakeTimeline()
{
    return new SparkTimeline();
}

RirSparks::Factory gSparkFactory = &MakeTimeline;

} // namespace

void RirSparks::SetFactory(Factory factory)
{
    gSparkFactory = factory ? factory : &MakeTimeline;
}

RirSparks* RirSparks::Create()
{
    return gSparkFactory();
}

} // namespace Vask
