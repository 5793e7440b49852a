#pragma once

#include "framework/graphics/TRect.h"

#include <string>

namespace Vask
{

class Graphics;
class MemoryImage;
class AppRoles;
class Widget;

// Helpers shared by the level and challenge pickers.

// The localised text of an id, or the fallback without an application.
std::wstring PickerText(int id, const wchar_t* fallback);
// The narrowest width at most width that wraps text (in the current font) into no more lines
// than width does: its lines come out about even, with no lone word on the last.
int BalancedWrapWidth(Graphics* g, const std::wstring& text, int width, int lineSpacing);
// Text wrapped evenly and centred in rect, the block's middle at rect's middle; returns the
// block's height.
int WriteBalancedCentred(Graphics* g, const TRect<int>& rect, const std::wstring& text, int lineSpacing);
// Whether the widget is in the application's widget manager.
bool IsShownByApp(AppRoles* app, Widget* widget);
// The dark panel behind a picker's pane: the pane's rectangle grown by extra on every side, and
// by below more at its foot, black at alpha over what lies behind.
constexpr int kPaneBackdropAlpha = 127;
void DrawPaneBackdrop(Graphics* g, const Widget* pane, int extra, int below = 0,
                      int alpha = kPaneBackdropAlpha);
// The off-screen image of a selected thumbnail (RGB 565, one level thumbnail's size), made on
// first use; null while the thumbnail sheet is not loaded.
MemoryImage* EnsureThumbnailImage(MemoryImage*& image);

} // namespace Vask
