#pragma once

namespace Vask
{

// A 3-D float vector; homogeneous 2-D points carry z = 1.
class VaskVector3
{
  public:
    VaskVector3() : x(0), y(0), z(0) {}
    VaskVector3(float x, float y, float z) : x(x), y(y), z(z) {}

    float x;
    float y;
    float z;
};

} // namespace Vask
