#pragma once

namespace Vask
{

class Emitter;
class Graphics;
class Image;

// One pooled particle of an emitter. The emitter makes every particle with its pool and reuses
// them; the emitter's curves, evaluated at the particle's age over its life, drive it.
// Positions are board units, or offsets from the emitter when it carries its particles along.
class GameParticle
{
  public:
    explicit GameParticle(Emitter* emitter);

    // One update; false when the particle has lived its life.
    bool Update();
    // Draws at the position plus (offsetX, offsetY), board units.
    void Draw(Graphics* g, int offsetX, int offsetY);
    // Age over life: 0 at birth, 1 at the end.
    float GetLifeFraction() const;

    float mX, mY;         // position
    float mAccX, mAccY;   // added to the velocity each update
    Image* mImage;        // the emitter's image when the particle was made; not owned
    int mAge;             // updates lived
    int mLife;            // updates to live, at least 1
    Emitter* mEmitter;    // owner
    float mVelX, mVelY;   // per update
    int mAlphaFadeAt;     // age at which fading out starts; -1 before first use
    int mAlphaInto;       // fade-in length in updates
    float mRotation;      // radians
    float mScale;         // added to the scale curve
    bool mOrientRotToVel; // the image faces the direction of motion
    float mSpiralCount;   // spiral turns over the life; 0 none
    int mSpiralRadius;    // at birth
    float mSpiralPhase;   // 0..1
};

} // namespace Vask
