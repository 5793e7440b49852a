/*
 * Checks a value that can be read as text or as a number, and the objects whose fields are set and
 * read through it by key. EditGetSetVal opens an exchange and calls the hook, which picks a field
 * and hands it to the helper for its kind. The helper finds the value and the direction in the
 * open exchange, so it has nothing to work on once the call has returned.
 */
#include "game/Field/EditVal.h"
#include "game/Field/EditValObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace Vask;

namespace
{

// One field of each kind the helpers handle.
class Fields : public EditValObj
{
  public:
    // The same branch serves setting and getting, since the helpers know the direction. Returning
    // false reports an unknown key and leaves the value as it was.
    bool EditGetSetValHook(const std::string& key, bool) override
    {
        if (key == "i")
            return EditValSyncNum(mInt);
        if (key == "clamped")
            return EditValSyncNum(mInt, 1, 100000);
        if (key == "u")
            return EditValSyncNum(mUnsigned);
        if (key == "f")
            return EditValSyncNum(mFloat);
        if (key == "fclamped")
            return EditValSyncNum(mFloat, -1.0f, 1.0f);
        if (key == "b")
            return EditValSyncBool(mBool);
        if (key == "s")
            return EditValSyncString(mString);
        if (key == "deg")
            return EditValSyncDegrees(mAngle);
        // The prefix is cut off before passing the key on, so "sub_i" reaches the inner object as
        // "i". With no target set the delegate returns false.
        if (EditKeyPrefix(key, "sub_"))
            return EditGetSetValDelegate(mSub, key.substr(4));
        return false;
    }

    int mInt = 0;
    unsigned long mUnsigned = 0;
    float mFloat = 0;
    bool mBool = false;
    std::string mString;
    float mAngle = 0;
    Fields* mSub = nullptr;
};

TEST(EditVal, TextAndNumberConvertOnceAndKeepBothForms)
{
    EditVal number(1234567.0);
    // The text form has six significant digits, so parsing it back would give 1234570. The number
    // has to be kept beside it.
    EXPECT_EQ(number.ToString(), "1.23457e+06");
    EXPECT_EQ(number.ToNum(), 1234567.0); // the formatted text does not replace the number
    EXPECT_TRUE(number.HasText() && number.HasNum());

    EditVal text(std::string(" 12abc"));
    // Parsing skips leading spaces and stops at the first character that cannot belong to a
    // number. Text with no number in front counts as 0.
    EXPECT_EQ(static_cast<double>(text), 12.0);
    EXPECT_EQ(text.ToString(), " 12abc");
    EXPECT_EQ(EditVal(std::string("letters")).ToNum(), 0.0);
    EXPECT_EQ(EditVal(2.5).ToString(), "2.5");
}

TEST(EditValObj, SetsConvertTheValueForEachFieldKind)
{
    struct Case
    {
        const char* key;
        const char* text;
        double expected; // the field afterwards
    };
    // Whole-number fields drop the fraction towards zero, so -3.9 becomes -3. Values too large
    // stop at the field's limit, and nan becomes 0. A bool is true for any number but 0, so
    // "0.0001" sets it, while "false" holds no number and clears it.
    const Case cases[] = {
        {"i", "3.9", 3},
        {"i", "-3.9", -3},
        {"i", "letters", 0},
        {"i", " 12xy", 12},
        {"i", "1e300", 2147483647},
        {"i", "nan", 0},
        {"clamped", "0", 1},
        {"clamped", "200000", 100000},
        {"clamped", "100000", 100000},
        {"u", "-5", 0},
        {"u", "4294967295", 4294967295.0},
        {"u", "1e20", 4294967295.0},
        {"f", "2.25", 2.25},
        {"fclamped", "7", 1},
        {"fclamped", "-7", -1},
        {"b", "0.0001", 1},
        {"b", "0", 0},
        {"b", "false", 0},
        {"deg", "180", 3.1415927f},
    };
    for (const Case& c : cases)
    {
        Fields fields;
        // The cases that expect 0 would pass on an untouched field if it started out false.
        fields.mBool = true; // so a false result shows
        EditVal value{std::string(c.text)};
        ASSERT_TRUE(fields.EditGetSetVal(c.key, value, true, false)) << c.key;
        const std::string key = c.key;
        double got = key == "u"                        ? static_cast<double>(fields.mUnsigned)
                     : key == "f" || key == "fclamped" ? fields.mFloat
                     : key == "b"                      ? (fields.mBool ? 1 : 0)
                     : key == "deg"                    ? fields.mAngle
                                                       : fields.mInt;
        // The tolerance grows with the expected value but does not shrink below 1e-6, so both
        // 4294967295 and 0 can be checked.
        EXPECT_NEAR(got, c.expected, 1e-6 * std::max(1.0, std::abs(c.expected)))
            << c.key << " = \"" << c.text << "\"";
    }
}

TEST(EditValObj, GetsFillTheValueAndTheExchangeEnds)
{
    Fields fields;
    fields.mInt = 1234567;
    fields.mAngle = 1.5707964f;
    fields.mString = "abc";

    EditVal value(0.0);
    // The third argument chooses the direction: false fills the value from the field, true writes
    // the field from the value.
    ASSERT_TRUE(fields.EditGetSetVal("i", value, false, false));
    EXPECT_EQ(value.ToNum(), 1234567.0);
    EXPECT_EQ(value.ToString(), "1.23457e+06");
    ASSERT_TRUE(fields.EditGetSetVal("deg", value, false, false));
    EXPECT_NEAR(value.ToNum(), 90.0, 1e-4);
    ASSERT_TRUE(fields.EditGetSetVal("s", value, false, false));
    EXPECT_EQ(value.ToString(), "abc");

    // The exchange ends with the call, so afterwards there is no value to find: reading gives 0
    // and setting fails.
    EXPECT_EQ(fields.GetEditVal(), nullptr);
    EXPECT_EQ(fields.GetEditValNum(), 0.0);
    EXPECT_FALSE(fields.SetEditValNum(5));

    EditVal untouched(7.0);
    EXPECT_FALSE(fields.EditGetSetVal("unknown", untouched, true, false));
    EXPECT_EQ(untouched.ToNum(), 7.0);

    // A number-only value arrives in a string field formatted with %g.
    EditVal number(2.5);
    ASSERT_TRUE(fields.EditGetSetVal("s", number, true, false));
    EXPECT_EQ(fields.mString, "2.5");
}

TEST(EditValObj, DelegationRunsOnTheSameValueAndNeedsATargetAndAnExchange)
{
    Fields outer;
    Fields inner;
    EditVal value(std::string("42"));
    EXPECT_FALSE(outer.EditGetSetVal("sub_i", value, true, false)); // no target
    outer.mSub = &inner;
    EXPECT_TRUE(outer.EditGetSetVal("sub_i", value, true, false));
    EXPECT_EQ(inner.mInt, 42);
    // The delegated exchange on the inner object has to end as well, or its helpers would go on
    // using a value that belongs to the caller.
    EXPECT_EQ(inner.GetEditVal(), nullptr);

    // Outside an exchange there is nothing to pass on, and the helpers change nothing.
    EXPECT_FALSE(outer.EditGetSetValDelegate(&inner, "i"));
    // The helper still returns true here, so its result tells that the key was handled and not
    // that a field changed.
    EXPECT_TRUE(inner.EditValSyncNum(inner.mInt));
    EXPECT_EQ(inner.mInt, 42);

    EXPECT_TRUE(EditValObj::EditKeyPrefix("mover_type", "mover_"));
    // An empty prefix matches every key, while a key shorter than the prefix never matches.
    EXPECT_TRUE(EditValObj::EditKeyPrefix("x", ""));
    EXPECT_FALSE(EditValObj::EditKeyPrefix("mov", "mover_"));
}

} // namespace
