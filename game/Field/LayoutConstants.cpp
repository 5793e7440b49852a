/*
 * Expands one list of constants several times under different macro definitions, which yields the
 * writable globals, a constexpr copy of their base values, a table pairing the two and a list of
 * the fixed names. Selecting a display class looks up the factor and art folder by screen width,
 * multiplies the globals in place through that table, then works out where the layout sits on the
 * screen. The globals are shared state, so code that reads them before the selection sees 480 x
 * 320 values. An atomic flag keeps the multiplication from being applied twice.
 */
#include "game/Field/LayoutConstants.h"

#include <algorithm>
#include <atomic>

// Array values travel as one parenthesised macro argument, so that their commas don't split it.
// Putting this name in front of (1, 2) leaves 1, 2 for the braces.
#define VASK_LAYOUT_UNPAREN(...) __VA_ARGS__

namespace Vask
{

// ---- Definitions, holding the base values ----
#define VASK_LAYOUT_INT(name, value) int name = value;
#define VASK_LAYOUT_ARRAY(name, count, values) int name[count] = {VASK_LAYOUT_UNPAREN values};
#define VASK_LAYOUT_FIXED_INT(name, value) const int name = value;
#define VASK_LAYOUT_FIXED_FLOAT_ARRAY(name, count, values)                                                   \
    const float name[count] = {VASK_LAYOUT_UNPAREN values};
#include "game/Field/LayoutConstantsList.h"

const std::string PATH_RESOLUTION_PREFIX[NUM_DISPLAY_CLASSES] = {"480x320/", "1024x768/", "960x640/"};
const int RESOLUTION_SCALE_FACTOR[NUM_DISPLAY_CLASSES] = {1, 2, 2};

namespace
{

constexpr int kBaseDisplayWidth = 480;
constexpr int kBaseDisplayHeight = 320;
constexpr int kWideDisplayGutter = 88;

// ---- Base values, kept apart from the globals so they survive scaling ----
namespace base
{
// A scalar becomes an array of one, so base::name decays to a pointer and fits the same table
// column as a real array.
#define VASK_LAYOUT_INT(name, value) constexpr int name[1] = {value};
#define VASK_LAYOUT_ARRAY(name, count, values) constexpr int name[count] = {VASK_LAYOUT_UNPAREN values};
#define VASK_LAYOUT_FIXED_INT(name, value)
#define VASK_LAYOUT_FIXED_FLOAT_ARRAY(name, count, values)
#include "game/Field/LayoutConstantsList.h"
} // namespace base

// The unqualified name is the live global and base::name its untouched copy. A scalar passes its
// address with count 1, so one loop handles both kinds.
const ScaledLayoutConstant kScaled[] = {
#define VASK_LAYOUT_INT(name, value) {#name, &name, base::name, 1},
#define VASK_LAYOUT_ARRAY(name, count, values) {#name, name, base::name, count},
#define VASK_LAYOUT_FIXED_INT(name, value)
#define VASK_LAYOUT_FIXED_FLOAT_ARRAY(name, count, values)
#include "game/Field/LayoutConstantsList.h"
};

const char* const kFixedNames[] = {
#define VASK_LAYOUT_INT(name, value)
#define VASK_LAYOUT_ARRAY(name, count, values)
#define VASK_LAYOUT_FIXED_INT(name, value) #name,
#define VASK_LAYOUT_FIXED_FLOAT_ARRAY(name, count, values) #name,
#include "game/Field/LayoutConstantsList.h"
};

std::atomic<bool> gScaled{false};

} // namespace

bool scaleLayoutConstants(int factor)
{
    // Setting the flag and reading its old value is one step, so two callers can't both multiply.
    // Factor 2 applied twice would give 4.
    if (gScaled.exchange(true))
        return false;
    for (const ScaledLayoutConstant& c : kScaled)
        for (int i = 0; i < c.count; ++i)
            c.values[i] *= factor;
    return true;
}

DisplayClass ClassifyScreenWidth(int screenWidth)
{
    DisplayClass result;
    switch (screenWidth)
    {
    case 960:
        result.resolutionType = 2;
        break;
    case 1136:
        result.resolutionType = 2;
        // (1136 - 960) / 2 = 88 pixels on each side.
        result.layout.gutterWidth = kWideDisplayGutter;
        break;
    case 1024:
        result.resolutionType = 1;
        break;
    default: // 480 and any width we have no art for
        result.resolutionType = 0;
        break;
    }
    result.layoutScaleFactor = RESOLUTION_SCALE_FACTOR[result.resolutionType];
    result.resPathPrefix = PATH_RESOLUTION_PREFIX[result.resolutionType];
    return result;
}

DisplayClass SelectDisplayClass(int physicalDisplayWidth, int physicalDisplayHeight)
{
    // The game runs in landscape: the display's long side is the screen's width.
    DisplayClass result = ClassifyScreenWidth(physicalDisplayHeight);
    result.screenWidth = physicalDisplayHeight;
    result.screenHeight = physicalDisplayWidth;

    // Factor 1 skips the call, which also leaves the once-only flag clear.
    if (result.layoutScaleFactor != 1)
        scaleLayoutConstants(result.layoutScaleFactor);

    // A display taller than the layout (1024x768 shows the 960x640 layout) letterboxes the layout's
    // picture in its centre, at one scale; the board is drawn at the layout's height there.
    DisplayLayout& layout = result.layout;
    const int layoutWidth = kBaseDisplayWidth * result.layoutScaleFactor;
    const int layoutHeight = kBaseDisplayHeight * result.layoutScaleFactor;
    layout.physicalHeight = physicalDisplayWidth;
    layout.boardHeight = physicalDisplayWidth;
    if (physicalDisplayWidth > layoutHeight)
    {
        layout.boardHeight = layoutHeight;
        // The gutters come off first, so that margin isn't counted twice. At 1024 the sum is (1024
        // - 0 - 960) / 2 = 32; a 400-pixel screen would give -40, which max turns into 0.
        layout.letterboxX = std::max(0, (result.screenWidth - 2 * layout.gutterWidth - layoutWidth) / 2);
        layout.letterboxY = (physicalDisplayWidth - layoutHeight) / 2;
    }
    return result;
}

std::span<const ScaledLayoutConstant> ScaledLayoutConstants()
{
    return kScaled;
}

std::span<const char* const> FixedLayoutConstantNames()
{
    return kFixedNames;
}

void ResetLayoutConstantsForTesting()
{
    // Copying the base values works whatever factor was applied. The flag is cleared last, so a
    // new scaling starts from restored values.
    for (const ScaledLayoutConstant& c : kScaled)
        std::copy(c.baseValues, c.baseValues + c.count, c.values);
    gScaled.store(false);
}

} // namespace Vask
