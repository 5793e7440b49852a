/*
 * Checks how a display size selects a layout class and how that choice scales the global layout
 * constants. ClassifyScreenWidth only maps a width to its class, while SelectDisplayClass also
 * applies the factor to the globals, which can happen once until they are reset. The fixture
 * therefore resets them around each test, and its helpers compare the table of scaled constants
 * with the base values stored beside them. The last test fixes the table's size and names.
 */
#include "game/Field/LayoutConstants.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace Vask
{

namespace
{

// One row gives a landscape width and the class, factor, resource prefix and side gutter expected
// for it.
struct WidthCase
{
    int screenWidth;
    int resolutionType;
    int factor;
    const char* prefix;
    int gutter;
};

TEST(DisplayClass, ScreenWidthPicksClassFactorPrefixAndGutter)
{
    // Only the exact widths 960, 1136 and 1024 leave the base class; even the larger 2048 falls
    // back to factor 1. The gutter at 1136 is half of what a 960 layout leaves over: (1136 - 960)
    // / 2 = 88.
    const WidthCase cases[] = {
        {480, 0, 1, "480x320/", 0},   {320, 0, 1, "480x320/", 0}, {2048, 0, 1, "480x320/", 0},
        {0, 0, 1, "480x320/", 0},     {960, 2, 2, "960x640/", 0}, {1136, 2, 2, "960x640/", 88},
        {1024, 1, 2, "1024x768/", 0},
    };
    for (const WidthCase& c : cases)
    {
        // Adds the width to failure messages, since all rows share the same expectations.
        SCOPED_TRACE(c.screenWidth);
        const DisplayClass d = ClassifyScreenWidth(c.screenWidth);
        EXPECT_EQ(d.resolutionType, c.resolutionType);
        EXPECT_EQ(d.layoutScaleFactor, c.factor);
        EXPECT_EQ(d.resPathPrefix, c.prefix);
        EXPECT_EQ(d.layout.gutterWidth, c.gutter);
    }
}

// Selection and scaling change globals; every test starts and ends from the base layout.
class LayoutScaling : public ::testing::Test
{
  protected:
    void SetUp() override { ResetLayoutConstantsForTesting(); }
    void TearDown() override { ResetLayoutConstantsForTesting(); }

    static const ScaledLayoutConstant& Find(const std::string& name)
    {
        for (const ScaledLayoutConstant& c : ScaledLayoutConstants())
            if (name == c.name)
                return c;
        // Throwing makes a misspelt or removed name fail the test with that name in the message,
        // and no caller has to check for a null result.
        throw std::runtime_error("no layout constant " + name);
    }

    // Every scaled value is its base value times factor.
    static void ExpectAllScaledBy(int factor)
    {
        // The base values stay unscaled, so the same comparison works before scaling, after it and
        // after a reset. A failed ASSERT leaves only this helper; the calling test goes on.
        for (const ScaledLayoutConstant& c : ScaledLayoutConstants())
            for (int i = 0; i < c.count; ++i)
                ASSERT_EQ(c.values[i], c.baseValues[i] * factor) << c.name << "[" << i << "]";
    }

    static void ExpectFixedUntouched()
    {
        // Literal values are needed here, because these constants are not in the scaled table and
        // have no base value to compare with.
        EXPECT_EQ(BOARD_FLOATING_TEXT_POS_X, 330);
        EXPECT_EQ(BOARD_CLIP_EXTRA_H, 2);
        EXPECT_EQ(INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG1_Y, 10);
        EXPECT_EQ(INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG4_Y, 22);
        EXPECT_EQ(LOGICMGR_STYLESHOT_SCORE_OFFSET_Y, 30);
        EXPECT_EQ(LOGICMGR_RIR_HIT_TEXT_OFFSET_Y, 10);
        EXPECT_FLOAT_EQ(CHARACTER_IMAGE_STORY_SCREEN_SCALE[5], 1.25f);
        EXPECT_FLOAT_EQ(CHARACTER_IMAGE_STORY_SCREEN_SCALE[4], 1.0f);
    }
};

TEST_F(LayoutScaling, WideDisplayGivesClassTwoWithGutterAndScalesOnce)
{
    // A 640 x 1136 portrait display runs as a 1136 x 640 landscape screen.
    const DisplayClass d = SelectDisplayClass(640, 1136);
    // The longer side, passed second, becomes the screen width and decides the class.
    EXPECT_EQ(d.resolutionType, 2);
    EXPECT_EQ(d.layoutScaleFactor, 2);
    EXPECT_EQ(d.resPathPrefix, "960x640/");
    EXPECT_EQ(d.screenWidth, 1136);
    EXPECT_EQ(d.screenHeight, 640);
    // The gutter alone centres the layout: no letterbox.
    EXPECT_EQ(d.layout, (DisplayLayout{640, 640, 88, 0, 0}));

    // The layout stays 960 wide although the screen has 1136; the 88 units on each side make up
    // the difference.
    EXPECT_EQ(SCREEN_WIDTH, 960);
    EXPECT_EQ(SCREEN_HEIGHT, 640);
    EXPECT_EQ(CHARACTER_IMAGE_STORY_SCREEN_OFFSET_X[5], -104);
    // The base value is 427, so factor 2 gives 854.
    EXPECT_EQ(BOARD_W, 854);
    EXPECT_EQ(BOARD_END_LEVEL_DIALOG_Y, 0);
    ExpectAllScaledBy(2);
    ExpectFixedUntouched();
}

TEST_F(LayoutScaling, ClassesOneAndTwoScaleAlikeAndDifferInPrefix)
{
    const DisplayClass d = SelectDisplayClass(768, 1024);
    EXPECT_EQ(d.resolutionType, 1);
    EXPECT_EQ(d.resPathPrefix, "1024x768/");
    ExpectAllScaledBy(2);
    // The taller display letterboxes the 960 x 640 layout in its centre; the board's units
    // follow the layout's height, not the display's.
    EXPECT_EQ(d.layout, (DisplayLayout{768, 640, 0, 32, 64}));

    // Without this reset the second selection would find the constants already scaled, and the
    // check after it would prove nothing about class 2.
    ResetLayoutConstantsForTesting();
    const DisplayClass retina = SelectDisplayClass(640, 960);
    EXPECT_EQ(retina.resolutionType, 2);
    EXPECT_EQ(retina.resPathPrefix, "960x640/");
    EXPECT_EQ(retina.layout, (DisplayLayout{640, 640, 0, 0, 0}));
    ExpectAllScaledBy(2);
}

TEST_F(LayoutScaling, BaseAndUnknownDisplaysKeepTheBaseLayout)
{
    // A base display, a large one and one with an unlisted width must all end in class 0.
    for (const auto& [w, h] : {std::pair{320, 480}, std::pair{1536, 2048}, std::pair{600, 800}})
    {
        SCOPED_TRACE(h);
        ResetLayoutConstantsForTesting();
        const DisplayClass d = SelectDisplayClass(w, h);
        EXPECT_EQ(d.resolutionType, 0);
        EXPECT_EQ(d.resPathPrefix, "480x320/");
        EXPECT_EQ(d.layout.gutterWidth, 0);
        // Even when the layout is not scaled, this field follows the display's shorter side, so it
        // differs from pass to pass.
        EXPECT_EQ(d.layout.physicalHeight, w);
        EXPECT_EQ(SCREEN_WIDTH, 480);
        ExpectAllScaledBy(1);
        ExpectFixedUntouched();
    }
}

TEST_F(LayoutScaling, SecondScalingIsRefused)
{
    EXPECT_TRUE(scaleLayoutConstants(2));
    // The refusal is reported by the return value and leaves the constants at twice their base; a
    // second pass would have made them four times as large.
    EXPECT_FALSE(scaleLayoutConstants(2));
    ExpectAllScaledBy(2);

    // A second selection (a second application object) does not scale again either.
    const DisplayClass d = SelectDisplayClass(640, 960);
    // The selection still reports factor 2 although it changes nothing this time, so the factor
    // describes the display and not the work done by the call.
    EXPECT_EQ(d.layoutScaleFactor, 2);
    EXPECT_EQ(SCREEN_WIDTH, 960);
    ExpectAllScaledBy(2);
    ExpectFixedUntouched();
}

TEST_F(LayoutScaling, ResetRestoresBaseValuesAndAllowsScalingAgain)
{
    ASSERT_TRUE(scaleLayoutConstants(2));
    ResetLayoutConstantsForTesting();
    ExpectAllScaledBy(1);
    EXPECT_EQ(SCREEN_WIDTH, 480);
    // An array's last element shows that the reset covers whole arrays and not just their first
    // value: 221 here, and 442 after scaling again.
    EXPECT_EQ(END_LEVEL_MASTER_STAGE_PROGRESS_BAR_SEG_OFFSET_W[5], 221);
    EXPECT_TRUE(scaleLayoutConstants(2));
    EXPECT_EQ(END_LEVEL_MASTER_STAGE_PROGRESS_BAR_SEG_OFFSET_W[5], 442);
}

TEST_F(LayoutScaling, TableEntriesAreTheGlobalsWithTheirBaseValues)
{
    // Comparing addresses proves that the table refers to the globals themselves; scaling copies
    // would leave the screens with the old values.
    EXPECT_EQ(Find("SCREEN_WIDTH").values, &SCREEN_WIDTH);
    EXPECT_EQ(Find("CHARACTER_IMAGE_DUEL_OFFSET_X").values, CHARACTER_IMAGE_DUEL_OFFSET_X);
    EXPECT_EQ(Find("BOARD_W").baseValues[0], 427);
    EXPECT_EQ(Find("DIALOG_DEFAULT_WIDTH").baseValues[0], 350);
    const ScaledLayoutConstant& duelY = Find("CHARACTER_IMAGE_DUEL_OFFSET_Y");
    EXPECT_EQ(duelY.baseValues[11], 45);
    EXPECT_EQ(Find("CHARACTER_IMAGE_DUEL_OFFSET_X").baseValues[9], -30);
}

// The list's shape is part of its contract with the screens: 558 scaled ints, five scaled arrays
// and ten constants that never scale, every name once, spelt as the screens use them.
TEST(LayoutConstantList, HasTheExpectedShapeAndNames)
{
    const auto scaled = ScaledLayoutConstants();
    const auto fixed = FixedLayoutConstantNames();
    // 558 single values and 5 arrays make 563 entries, as an array counts once however many
    // elements it has.
    EXPECT_EQ(scaled.size(), 563u);
    EXPECT_EQ(fixed.size(), 10u);

    std::map<std::string, int> arrays;
    std::set<std::string> names;
    for (const ScaledLayoutConstant& c : scaled)
    {
        // insert reports false for a name already present. The set is shared with the fixed names
        // below, so a constant listed as both scaled and fixed fails too.
        EXPECT_TRUE(names.insert(c.name).second) << c.name;
        if (c.count != 1)
            arrays[c.name] = c.count;
    }
    for (const char* name : fixed)
        EXPECT_TRUE(names.insert(name).second) << name;

    const std::map<std::string, int> expectedArrays = {
        {"CHARACTER_IMAGE_STORY_SCREEN_OFFSET_X", 11},
        {"CHARACTER_IMAGE_STORY_SCREEN_OFFSET_Y", 11},
        {"CHARACTER_IMAGE_DUEL_OFFSET_X", 12},
        {"CHARACTER_IMAGE_DUEL_OFFSET_Y", 12},
        {"END_LEVEL_MASTER_STAGE_PROGRESS_BAR_SEG_OFFSET_W", 6},
    };
    // Comparing the whole map catches a missing array, an extra one and a wrong length together.
    EXPECT_EQ(arrays, expectedArrays);

    // The odd spellings are deliberate test data: names are matched as strings, so correcting one
    // only in the table would break this check.
    for (const char* spelt : {"DIALOG_SAPCE_AFTER_HEADER", "ADVERNTURE_SCREEN_MENU_BUTTON_X",
                              "EDIT_DIALOG_PROMT_TEXT_Y", "CHAR_MGR_SHOOTER_TRANS_OFFEST_Y"})
        EXPECT_TRUE(names.count(spelt)) << spelt;
    EXPECT_TRUE(names.count("BOARD_FLOATING_TEXT_POS_X"));
    EXPECT_TRUE(names.count("CHARACTER_IMAGE_STORY_SCREEN_SCALE"));
}

} // namespace

} // namespace Vask
