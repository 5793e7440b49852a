/*
 * Produces pseudo-random numbers from a block of 624 words. SRand fills the block and sets the
 * index to its end, so the first draw renews the whole block before using it. Each draw then
 * scrambles one word, and the next renewal comes after 624 draws; equal seeds give equal
 * sequences.
 */
#include "framework/core/MTRand.h"

namespace Vask
{

namespace
{

const unsigned long kDefaultSeed = 4357;
const int kMiddle = 397;
const unsigned int kUpperMask = 0x80000000u;
const unsigned int kLowerMask = 0x7FFFFFFFu;
const unsigned int kMatrixA = 0x9908B0DFu;

} // namespace

MTRand gCommonMTRand;

MTRand::MTRand()
{
    SRand(kDefaultSeed);
}

void MTRand::SRand(unsigned long seed)
{
    if (seed == 0)
        seed = kDefaultSeed;
    mState[0] = static_cast<unsigned int>(seed);
    for (int i = 1; i < kStateSize; ++i)
        mState[i] = 1812433253u * (mState[i - 1] ^ (mState[i - 1] >> 30)) + unsigned(i);
    mIndex = kStateSize;
    mDrawCount = 0;
}

int MTRand::Next()
{
    return NextNoAssert();
}

int MTRand::NextNoAssert()
{
    if (mIndex >= kStateSize)
    {
        for (int i = 0; i < kStateSize; ++i)
        {
            // The block is renewed in place and in ascending order: from i = 227 on, (i + 397) %
            // 624 wraps round to words this pass has already renewed.
            unsigned int y = (mState[i] & kUpperMask) | (mState[(i + 1) % kStateSize] & kLowerMask);
            mState[i] = mState[(i + kMiddle) % kStateSize] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
        }
        mIndex = 0;
    }
    ++mDrawCount;
    unsigned int y = mState[mIndex++];
    // The scrambling works on a copy; the stored word stays raw for the next renewal.
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return int(y & kLowerMask);
}

int Rand()
{
    return gCommonMTRand.Next();
}

} // namespace Vask
