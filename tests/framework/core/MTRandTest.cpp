/*
 * Checks MTRand against the standard library's 32-bit Mersenne Twister, seeded alike.
 */
#include "framework/core/MTRand.h"

#include <gtest/gtest.h>

#include <random>

using Vask::MTRand;

TEST(MTRand, MatchesReferenceTwisterWithTopBitCleared)
{
    MTRand rand;
    std::mt19937 reference(4357);
    // 1,300 draws cross two regenerations of the state.
    for (int i = 0; i < 1300; ++i)
    {
        // Clearing the top bit of the reference keeps the value within a non-negative int, as Next
        // does.
        int expected = int(reference() & 0x7FFFFFFFu);
        ASSERT_EQ(rand.Next(), expected) << "draw " << i;
    }
}

TEST(MTRand, SeedZeroIsTheDefaultAndReseedRestarts)
{
    MTRand a;
    MTRand b;
    a.SRand(0);
    b.SRand(4357);
    // 700 draws go past the 624 words of state, so the regenerated state is compared as well.
    for (int i = 0; i < 700; ++i)
        ASSERT_EQ(a.NextNoAssert(), b.NextNoAssert());

    MTRand c;
    c.SRand(12345);
    std::mt19937 reference(12345);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(c.Next(), int(reference() & 0x7FFFFFFFu));
    // Ten draws into the sequence, the same seed must start it over from its first number.
    c.SRand(12345);
    reference.seed(12345);
    EXPECT_EQ(c.Next(), int(reference() & 0x7FFFFFFFu));
}

TEST(MTRand, GlobalRandDrawsFromTheCommonGenerator)
{
    // The generator is global and may have been drawn from before, so it is seeded first.
    Vask::gCommonMTRand.SRand(99);
    std::mt19937 reference(99);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Vask::Rand(), int(reference() & 0x7FFFFFFFu));
    // Every draw is counted, across a regeneration of the state, until the next seed.
    EXPECT_EQ(Vask::gCommonMTRand.GetDrawCount(), 5u);
    for (int i = 0; i < 700; ++i)
        Vask::Rand();
    EXPECT_EQ(Vask::gCommonMTRand.GetDrawCount(), 705u);
    Vask::gCommonMTRand.SRand(4357);
    EXPECT_EQ(Vask::gCommonMTRand.GetDrawCount(), 0u);
}
