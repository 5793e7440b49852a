#pragma once

#include "game/SkelvDialog.h"

namespace Vask
{

class SkelvanderApp;

// The options dialog (dialog id 19), opened over the menu or the board. So far its frame and
// its close button; the option controls come with the options screen's own work.
class OptionsDialog : public SkelvDialog
{
  public:
    static constexpr int kDialogId = 19;

    explicit OptionsDialog(SkelvanderApp* app);

    SkelvanderApp* mApp;
};

} // namespace Vask
