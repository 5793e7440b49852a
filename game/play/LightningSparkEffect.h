#pragma once

#include "game/Field/SparkTimeline.h"

namespace Vask
{

class Graphics;

// A handful of short electric sparks around a point, drawn as cels of IMAGE_LIGHTNING_BALLSPARK
// turned by each spark's angle, additively. Owned by an electrified ball or rir and by the
// lightning orb, which update it every step and draw it at their own position.
class LightningSparkEffect : public SparkTimeline
{
  public:
    // Sparks at (x, y) board units; nothing without the spark image.
    void Draw(Graphics* g, int x, int y) override;
    // The sparks of any timeline drawn as lightning sparks.
    static void DrawSparks(Graphics* g, const SparkTimeline& sparks, int x, int y);

    // The cel of the strip a spark with life updates left shows: the last cel when new, counting
    // down; a negative angle plays the cels the other way. Always within 0..columns - 1.
    static int SparkCel(int life, float angle, int sparkLife, int columns);

    // A new effect for a rir record (the RirSparks factory).
    static RirSparks* Create();
};

} // namespace Vask
