#pragma once

namespace Vask
{

class Image;

// One particle of an area burst, in screen pixels of the widget it is drawn in.
struct ParticleData
{
    float mX = 0, mY = 0;       // position
    float mVelX = 0, mVelY = 0; // per update
    int mAge = 0;               // updates lived
    Image* mImage = nullptr;    // not owned
    int mColor = 0;             // packed 0xRRGGBB
    float mGravity = 0;         // added to mVelY each update
};

} // namespace Vask
