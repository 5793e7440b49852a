#include "services/Base/TesselValue.h"
#include "services/Base/TesselFormat.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vask;

namespace
{

TEST(TesselValueTest, BoolValueOfStrings)
{
    struct Case
    {
        const char* text;
        bool expected;
    };
    const Case cases[] = {{"1", true}, {"true", true},    {" +007", true},  {"Yes", true},
                          {"t", true}, {"0", false},      {"false", false}, {"no", false},
                          {"", false}, {"  -000", false}, {"-5", true},     {"00x", false}};
    for (const Case& c : cases)
        EXPECT_EQ(TesselValue(c.text).boolValue(), c.expected) << '"' << c.text << '"';
}

TEST(TesselValueTest, NumbersFromStringsAndOtherTypes)
{
    EXPECT_EQ(TesselValue("  42abc").intValue(), 42);
    EXPECT_EQ(TesselValue("-17").intValue(), -17);
    EXPECT_EQ(TesselValue("x1").intValue(), 0);
    EXPECT_EQ(TesselValue("99999999999").intValue(), 2147483647);
    EXPECT_EQ(TesselValue("-99999999999999999999999").longLongValue(), LLONG_MIN);
    EXPECT_DOUBLE_EQ(TesselValue(" +2.5e1z").doubleValue(), 25.0);
    EXPECT_EQ(TesselValue(3.9).intValue(), 3);
    EXPECT_EQ(TesselValue(1e300).intValue(), 2147483647);
    EXPECT_EQ(TesselValue(true).intValue(), 1);
    EXPECT_EQ(TesselValue().intValue(), 0);
    EXPECT_FALSE(TesselValue(TesselValue::Array{1}).boolValue());
}

TEST(TesselValueTest, TextForms)
{
    EXPECT_EQ(TesselValue().description(), "<null>");
    EXPECT_EQ(TesselValue(12).description(), "12");
    EXPECT_EQ(TesselValue(0.1).description(), "0.1");
    EXPECT_EQ(TesselValue(false).description(), "0");
    EXPECT_EQ(TesselValue::date(1419847200.0).description(), "2014-12-29 10:00:00 +0000");
    for (double outOfCalendar : {1e94, -1e300, std::nan(""), HUGE_VAL})
        EXPECT_EQ(TesselValue::date(outOfCalendar).description(), "<invalid date>");
    EXPECT_EQ(TesselValue(TesselValue::Data{1, 2, 3, 4, 255}).description(), "<01020304 ff>");
    TesselValue::Dictionary dict{{"a", 1}, {"b", TesselValue::Array{"x", 2.5}}};
    EXPECT_EQ(TesselValue(dict).description(), "{a = 1; b = (x, 2.5); }");
}

TEST(TesselValueTest, EqualityAcrossNumberKinds)
{
    EXPECT_EQ(TesselValue(1), TesselValue(1.0));
    EXPECT_EQ(TesselValue(1), TesselValue(true));
    EXPECT_NE(TesselValue("1"), TesselValue(1));
    EXPECT_EQ(TesselValue(TesselValue::Dictionary{{"k", "v"}}),
              TesselValue(TesselValue::Dictionary{{"k", "v"}}));
    EXPECT_NE(TesselValue::date(5), TesselValue(5));
}

TEST(TesselFormatTest, ConversionsTakeTypedArguments)
{
    struct Case
    {
        std::string expected;
        std::string actual;
    };
    const Case cases[] = {
        {"a 5 b", TesselFormat::string("a %@ b", 5)},
        {"id[x] n=-3 u=7", TesselFormat::string("id[%@] n=%d u=%lu", std::string("x"), -3, size_t(7))},
        {"0A-ff", TesselFormat::string("%02X-%02x", 10, 255)},
        {"1.50|  ab|ab  ", TesselFormat::string("%.2f|%4s|%-4@", 1.5, "ab", "ab")},
        {"100%", TesselFormat::string("%d%%", 100)},
        {"v=(null) w=0", TesselFormat::string("v=%@ w=%d")},
        {"<null> {k = v; }",
         TesselFormat::string("%@ %@", TesselValue(), TesselValue::Dictionary{{"k", "v"}})},
        {"%s %n stays", TesselFormat::string("%@ stays", "%s %n")},
        {"12", TesselFormat::string("%d", "12")},
        {"%y", TesselFormat::string("%y")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

} // namespace
