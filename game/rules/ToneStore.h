#pragma once

#include "framework/core/StringLessNoCase.h"
#include "game/rules/Tone.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vask
{

// Three lists of rir-hit tones with a gain and a counter each, and named texts. The rules engine
// keeps one; nothing fills or plays it, so its construction and reset are all it does.
class ToneStore
{
  public:
    static constexpr int kListCount = 3;

    ToneStore() { Reset(); }

    // Empties the lists, gains 1, counters 0, scale 3, count 0; the named texts stay.
    void Reset();

    std::vector<Tone> mToneLists[kListCount];
    float mListGains[kListCount] = {};
    float mScale = 0.0f;
    int mCount = 0;
    int mCounters[kListCount] = {};
    uint32_t mWords[2] = {}; // not set by Reset
    std::map<std::string, std::string, StringLessNoCase> mNamedTexts;
};

} // namespace Vask
