#pragma once

#include "framework/widgets/CheckboxListener.h"
#include "game/SkelvDialog.h"

namespace Vask
{

class SkelvCheckbox;
class SkelvanderApp;

// The options dialog (dialog id 19), opened over the menu or, in its in-game form, over the
// board. So far its frame, the colour-blind and left-handed check boxes (taken over by the
// application when the dialog is applied) and its close button; the other controls come with
// the options screen's own work.
class OptionsDialog : public SkelvDialog, public CheckboxListener
{
  public:
    static constexpr int kDialogId = 19;

    OptionsDialog(SkelvanderApp* app, bool inGame);
    ~OptionsDialog() override;

    // The check boxes' states; without a box (its art not loaded) the profile's setting, or off.
    bool ColorblindChecked();
    bool LeftHandedChecked();

    void Resize(int x, int y, int w, int h) override;
    void Resize(const TRect<int>& rect) override { SkelvDialog::Resize(rect); }

    SkelvCheckbox* mColorblindCheckbox; // id 5, child
    SkelvCheckbox* mLeftHandedCheckbox; // id 7, child
    bool mInGame;
    SkelvanderApp* mApp;
};

} // namespace Vask
