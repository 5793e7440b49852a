#pragma once

#include "framework/widgets/Widget.h"

#include <string>

namespace Vask
{

class AppRoles;

// The update notice's text, centred on the height of the scrolling box it sits in.
class UpdateAvailibleWidget : public Widget
{
  public:
    // Copies the current profile's notice text (empty without a profile).
    explicit UpdateAvailibleWidget(AppRoles* app);

    void Draw(Graphics* g) override;
    int GetPreferredHeight();
    // The height of the text wrapped to a width (0 without its font).
    int GetTextHeight(int width) const;

    AppRoles* mApp;
    std::wstring mText;
};

} // namespace Vask
