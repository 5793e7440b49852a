#pragma once

#include "game/Field/LayoutConstants.h"

namespace Vask
{

class VaskAppBase;

// Stores a chosen display class's class, layout scale factor and resolution folder prefix in the
// application base's statics.
void ApplyDisplayClass(const DisplayClass& displayClass);

// The display-class step of the game's application constructor: picks the class from the
// physical display (scaling the layout constants once when its factor is not 1), sets app's
// landscape screen size and applies the class. Runs before the resource maps are read and before
// any screen exists.
DisplayClass SetUpDisplayClass(VaskAppBase* app);

} // namespace Vask
