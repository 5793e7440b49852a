#pragma once

namespace Vask
{

// The MT19937 Mersenne twister (32-bit), giving its outputs with the top bit cleared.
class MTRand
{
  public:
    MTRand();

    // A seed of 0 is replaced by 4357. Zeroes the draw count.
    void SRand(unsigned long seed);
    // The next value, 0 to 2,147,483,647.
    int Next();
    int NextNoAssert();
    // Values drawn since the last SRand.
    unsigned long GetDrawCount() const { return mDrawCount; }

  private:
    static const int kStateSize = 624;

    unsigned int mState[kStateSize];
    int mIndex;
    unsigned long mDrawCount = 0;
};

// The process-wide generator behind Rand, seeded with 4357.
extern MTRand gCommonMTRand;

// The next value of gCommonMTRand.
int Rand();

} // namespace Vask
