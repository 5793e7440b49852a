#pragma once

namespace Vask
{

class Graphics;

// The sparks an electrified rir shows. The rir record drives them through this interface; the
// effects code supplies the drawn effect by installing a factory. Until one is installed the
// rir gets SparkTimeline, which keeps the sparks' lifetimes and draws nothing.
class RirSparks
{
  public:
    virtual ~RirSparks() = default;

    // Factor by which each spark image is scaled when drawn.
    virtual void SetScale(float scale) = 0;
    // Ages every spark by a step (removing spent ones), then with spawn may start a new one.
    virtual void Update(bool spawn) = 0;
    virtual int GetSparkCount() const = 0;
    // (x, y) in level coordinates.
    virtual void Draw(Graphics* g, int x, int y) = 0;

    using Factory = RirSparks* (*)();
    // Null puts back the default.
    static void SetFactory(Factory factory);
    // A new effect with no sparks and scale 1, owned by the caller.
    static RirSparks* Create();
};

} // namespace Vask
