#pragma once

namespace Vask
{

class Graphics;
class LightningOrb;

// The lightning orb as the board shows it: the rod by its state, the rings behind and before it
// and its sparks, over the bucket; nothing below the field or without a bucket.
class LightningOrbView
{
  public:
    static void Draw(Graphics* g, const LightningOrb& orb);
};

} // namespace Vask
