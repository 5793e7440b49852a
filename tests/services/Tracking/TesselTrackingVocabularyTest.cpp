/*
 * Pins the fixed vocabulary of the tracking module: names of event numbers, which numbers start or
 * end a session, and how event type values compare. The functions are static and get all their
 * input from the test, so no core, server or launch is needed.
 */
#include "services/Tracking/TesselTracking.h"
#include "services/Tracking/TesselTrackingOmbrant.h"

#include <gtest/gtest.h>

using namespace Vask;

namespace
{

TEST(TesselTrackingOmbrantTest, NamesOfEventNumbers)
{
    // Many of these sit right beside a named number: 20008 follows 20007, 40033 follows 40032 and
    // 80031 comes before 80032. A lookup that is off by one would show here.
    for (int unnamed : {10006, 10008, 10011, 30003, 30016, 50000, 60000, 70001, 70002, 70003, 70004, 80031,
                        90002, -2, 0, 20008, 40033})
        EXPECT_EQ(TesselTrackingOmbrant::getStringNameForOmbrantTrackingEventType(unnamed), "UNDEFINED_ENUM")
            << unnamed;
    struct Case
    {
        int number;
        const char* name;
    };
    // -1 has a name of its own, which differs from the answer for unknown numbers.
    const Case cases[] = {{-1, "EVT_UNDEFINED"},
                          {10000, "EVT_APPSTART_NORMALLY"},
                          {10012, "EVT_NEW_SESSION_START_OMBRANTID_CHANGE"},
                          {20007, "EVT_SESSION_END_OMBRANTID_CHANGE"},
                          {30004, "EVT_MOREGAMES_GAMESELECT"},
                          {30024, "EVT_USER_TRACKING_OPTOUT"},
                          {30045, "EVT_MULTITASKING_USER_START_TUTORIAL"},
                          {40032, "EVT_IGE_GAME_START_PAID_CREDIT"},
                          {50001, "EVT_INGAME_EMAIL_OPEN"},
                          {70000, "EVT_EVENTS_PURGED"},
                          {70005, "EVT_GP_LEVEL_PROMOTION_DAYS_TOTAL_QVL"},
                          {80032, "EVT_SUNDALE_EMAIL_PROMPT"},
                          {80060, "EVT_SUNDALE_PROFILE_GAME_ICON_CLICK"},
                          {90001, "EVT_GAME_ERROR_GAMEPLAY"}};
    for (const Case& c : cases)
        EXPECT_EQ(TesselTrackingOmbrant::getStringNameForOmbrantTrackingEventType(c.number), c.name);
    // The table above is only a sample; the total also catches an entry added or lost elsewhere.
    EXPECT_EQ(TesselTrackingOmbrant::eventNameCount(), 161);
}

TEST(TesselTrackingOmbrantTest, SessionStartAndEndNumbers)
{
    for (int number = 9990; number < 20010; ++number)
    {
        // Bit n of the mask stands for 10000 + n: bits 0 to 4, 7, 9, 10 and 12 are set. For 10005,
        // 0x169F >> 5 is 0xB4, whose low bit is 0, so it is no start. The range test comes first
        // because a negative or too large shift is undefined.
        bool start = number >= 10000 && number <= 10012 && ((0x169F >> (number - 10000)) & 1);
        EXPECT_EQ(TesselTrackingOmbrant::isSessionStartEventType(number), start) << number;
        EXPECT_EQ(TesselTrackingOmbrant::isSessionEndEventType(number), number == 20003) << number;
    }
    EXPECT_FALSE(TesselTrackingOmbrant::isSessionStartEventType(10005));
    EXPECT_TRUE(TesselTrackingOmbrant::isSessionStartEventType(10012));
}

TEST(TesselTrackingTest, EventTypeComparisons)
{
    TesselValue standard("TESSELSTANDARD::SESSION_START");
    // The standard prefix counts only at the very start of the text.
    TesselValue inside("X TESSELSTANDARD::SESSION_START");
    TesselValue number(5);
    EXPECT_TRUE(TesselTracking::isTesselStandardEvent(&standard));
    EXPECT_FALSE(TesselTracking::isTesselStandardEvent(&inside));
    EXPECT_FALSE(TesselTracking::isTesselStandardEvent(&number));
    EXPECT_FALSE(TesselTracking::isTesselStandardEvent(nullptr));

    // A separate object with the same text, so equality must come from the content and not the
    // address.
    TesselValue same("TESSELSTANDARD::SESSION_START");
    EXPECT_TRUE(TesselTracking::isEventTypeEqualToEventType(&standard, &same));
    EXPECT_FALSE(TesselTracking::isEventTypeEqualToEventType(&standard, &inside));
    // Equality holds for strings only: two nulls do not match, and a number does not even match
    // itself.
    EXPECT_FALSE(TesselTracking::isEventTypeEqualToEventType(nullptr, nullptr));
    EXPECT_FALSE(TesselTracking::isEventTypeEqualToEventType(&number, &number));

    std::set<std::string> set{"a", "TESSELSTANDARD::SESSION_START"};
    EXPECT_TRUE(TesselTracking::isEventTypeMemberOfSet(&standard, &set));
    EXPECT_FALSE(TesselTracking::isEventTypeMemberOfSet(&inside, &set));
    EXPECT_FALSE(TesselTracking::isEventTypeMemberOfSet(&standard, nullptr));
}

} // namespace
