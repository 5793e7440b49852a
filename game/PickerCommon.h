#pragma once

#include <string>

namespace Vask
{

class Graphics;
class MemoryImage;
class SkelvanderApp;
class Widget;

// Helpers shared by the level and challenge pickers.

// The localised text of an id, or the fallback without an application.
std::wstring PickerText(int id, const wchar_t* fallback);
// Whether the widget is in the application's widget manager.
bool IsShownByApp(SkelvanderApp* app, Widget* widget);
// The dark panel behind a picker's pane: the pane's rectangle grown by extra on every side.
void DrawPaneBackdrop(Graphics* g, const Widget* pane, int extra);
// The off-screen image of a selected thumbnail (RGB 565, one level thumbnail's size), made on
// first use; null while the thumbnail sheet is not loaded.
MemoryImage* EnsureThumbnailImage(MemoryImage*& image);

} // namespace Vask
