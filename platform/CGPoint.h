#pragma once

namespace Vask
{

// The platform's point type: a pair of floats.
struct CGPoint
{
    float x = 0.0f;
    float y = 0.0f;
};

} // namespace Vask
