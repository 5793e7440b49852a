#pragma once

namespace Vask
{

// Key codes as the widgets receive them.
using KeyCode = int;

constexpr KeyCode KEYCODE_TAB = 9;
constexpr KeyCode KEYCODE_SHIFT = 16;

} // namespace Vask
