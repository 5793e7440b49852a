#pragma once

#include "framework/widgets/Widget.h"

namespace Vask
{

class EndLevelDialog;

// The content of the end-of-level dialog inside its scrolling pane: drawing it is the dialog's
// DrawContents.
class EndLevelWidget : public Widget
{
  public:
    explicit EndLevelWidget(EndLevelDialog* dialog);

    void Draw(Graphics* g) override;

    EndLevelDialog* mDialog; // not owned
};

} // namespace Vask
