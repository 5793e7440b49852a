/*
 * Creates spark objects through a replaceable factory function, where setting null brings back the
 * built-in one.
 */
#include "game/RirSparks.h"

#include "game/SparkTimeline.h"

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
