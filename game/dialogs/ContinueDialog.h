#pragma once

#include "game/model/DialogId.h"
#include "game/ui/SkelvDialog.h"

#include <string>

namespace Vask
{

class SkelvButton;
class AppRoles;

// The continue question (DialogId::Continue): the saved game's summary, a continue button and a
// start-again button ("Restart Level" in an adventure, else "New Game") side by side above the
// centred "Cancel". The two choice buttons are top-level widgets beside the dialog, owned by it.
class ContinueDialog : public SkelvDialog
{
  public:
    static constexpr DialogId kDialogId = DialogId::Continue;

    ContinueDialog(AppRoles* app, const std::wstring& text);
    ~ContinueDialog() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Resize(int x, int y, int width, int height) override;
    void Resize(const TRect<int>& rect) override { SkelvDialog::Resize(rect); }
    int GetPreferredHeight(int width) override;
    // Narrows the text to the least width that keeps its line count, so its lines come out even.
    void EvenOutLines(int width);
    // 0 continues, 1 starts again (each closing the dialog at once); anything else slides it off.
    void ButtonDepress(int id) override;

    // The frame's content insets the buttons keep; the text's insets add a margin to them.
    int mButtonInsetLeft = 0;
    int mButtonInsetRight = 0;
    AppRoles* mApp;               // not owned
    SkelvButton* mContinueButton; // id 0
    SkelvButton* mRestartButton;  // id 1
};

} // namespace Vask
