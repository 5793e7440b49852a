#pragma once

#include <span>
#include <string>

namespace Vask
{

// Layout constants: positions and sizes of the 480 x 320 base layout, one global each. The scaled
// ones are multiplied once by the display class's factor while the application object is built;
// the fixed ones keep their value. The list itself is in LayoutConstantsList.h.
#define VASK_LAYOUT_INT(name, value) extern int name;
#define VASK_LAYOUT_ARRAY(name, count, values) extern int name[count];
#define VASK_LAYOUT_FIXED_INT(name, value) extern const int name;
#define VASK_LAYOUT_FIXED_FLOAT_ARRAY(name, count, values) extern const float name[count];
#include "game/Field/LayoutConstantsList.h"

// Display classes: 0 = 480x320 art, 1 = 1024x768 art, 2 = 960x640 art.
constexpr int NUM_DISPLAY_CLASSES = 3;
// Resource folder prefix per display class: "480x320/", "1024x768/", "960x640/".
extern const std::string PATH_RESOLUTION_PREFIX[NUM_DISPLAY_CLASSES];
// Layout scale factor per display class: 1, 2, 2.
extern const int RESOLUTION_SCALE_FACTOR[NUM_DISPLAY_CLASSES];

// Multiplies every scaled constant, and every entry of the scaled arrays, by factor. Runs at most
// once per process: a second call changes nothing and returns false.
bool scaleLayoutConstants(int factor);

// Where the layout stands on the current display. Chosen once with the display class; the
// application keeps it and hands it to the screens and the board.
struct DisplayLayout
{
    // Height in pixels of the landscape screen (the display's short side).
    int physicalHeight = 320;
    // Height in pixels of the board's picture: board units become pixels by x boardHeight / 600.
    // The layout's height, so the field matches its frame (and effects in a letterboxed room match
    // the room): physicalHeight except on a display taller than the layout (640 at 1024x768).
    int boardHeight = 320;
    // Horizontal margin that centres the 960-pixel layout on a 1136-pixel display; 0 elsewhere.
    int gutterWidth = 0;
    // Offset of the layout's picture on a display taller than the layout, which shows it
    // letterboxed and centred: (32, 64) at 1024x768, (0, 0) elsewhere.
    int letterboxX = 0;
    int letterboxY = 0;

    bool operator==(const DisplayLayout&) const = default;
};

// What the display-class selection decided.
struct DisplayClass
{
    int resolutionType = 0;    // the class, 0, 1 or 2
    int layoutScaleFactor = 1; // RESOLUTION_SCALE_FACTOR[resolutionType]
    std::string resPathPrefix; // PATH_RESOLUTION_PREFIX[resolutionType]
    int screenWidth = 0;       // landscape screen width: the display's long side
    int screenHeight = 0;      // landscape screen height: the display's short side
    DisplayLayout layout;
};

// The class for a landscape screen width, with its gutter: 960 and 1136 give class 2 (1136 with
// gutter 88), 1024 gives class 1, 480 and every other width class 0. Changes nothing.
DisplayClass ClassifyScreenWidth(int screenWidth);

// Picks the display class from the display's physical size in its native portrait orientation
// (height = long side), with the layout's place on it, and scales the layout constants when the
// factor is not 1. Called once, while the application object is constructed, before any screen
// exists and before the resource maps are read. The caller stores the result's class, factor and
// prefix, its screen size and its layout in the application object.
DisplayClass SelectDisplayClass(int physicalDisplayWidth, int physicalDisplayHeight);

// One scaled constant (count 1) or scaled array, with its base (480 x 320) values.
struct ScaledLayoutConstant
{
    const char* name;
    int* values;
    const int* baseValues;
    int count;
};

// Every scaled constant, in list order.
std::span<const ScaledLayoutConstant> ScaledLayoutConstants();
// Names of the constants that keep their value in every class, in list order.
std::span<const char* const> FixedLayoutConstantNames();

// Puts back the base values and allows scaling again. For tests only: the running game never undoes its
// display class.
void ResetLayoutConstantsForTesting();

} // namespace Vask
