#pragma once

#include <string>

namespace Vask
{

// One rir-hit tone of a tone list: a pitch in semitones and a delay in steps.
struct Tone
{
    float mPitch = 0.0f;
    int mDelay = 0;

    // The text of the last parse error of a tone list; empty.
    static std::string mParseError;
};

} // namespace Vask
