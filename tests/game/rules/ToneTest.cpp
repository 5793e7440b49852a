/*
 * Fills a ToneStore with values unlike its defaults and checks what Reset puts back, then checks
 * that a new TonePlayer starts empty, with its indices at -1.
 */
#include "game/rules/TonePlayer.h"
#include "game/rules/ToneStore.h"

#include <gtest/gtest.h>

TEST(ToneRecords, StartAndResetToTheirValues)
{
    Vask::ToneStore store;
    store.mNamedTexts["Key"] = "value";
    store.mToneLists[1].push_back(Vask::Tone{2.0f, 3});
    store.mListGains[2] = 0.5f;
    store.mCounters[0] = 4;
    store.mScale = 1.0f;
    store.mCount = 9;
    store.Reset();
    for (int i = 0; i < Vask::ToneStore::kListCount; ++i)
    {
        EXPECT_TRUE(store.mToneLists[i].empty());
        EXPECT_EQ(store.mListGains[i], 1.0f);
        EXPECT_EQ(store.mCounters[i], 0);
    }
    EXPECT_EQ(store.mScale, 3.0f);
    EXPECT_EQ(store.mCount, 0);
    // Reset leaves the named texts alone, and a text stored under "Key" is found as "KEY": case
    // doesn't matter in the lookup.
    EXPECT_EQ(store.mNamedTexts.at("KEY"), "value");

    Vask::TonePlayer player;
    EXPECT_TRUE(player.mToneManagers.empty());
    for (int index : player.mIndices)
        EXPECT_EQ(index, -1);
    EXPECT_EQ(player.mValues[0], 0);
    EXPECT_TRUE(Vask::Tone::mParseError.empty());
}
