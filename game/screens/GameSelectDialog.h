#pragma once

#include "game/model/DialogId.h"
#include "game/ui/SkelvDialog.h"

#include <string>

namespace Vask
{

class SkelvButton;
class AppRoles;
class WidgetManager;

// Why the level-pack choice was opened.
enum GameSelectDialogType
{
    GAME_SELECT_ADVENTURE = 0,
    GAME_SELECT_CHALLENGE = 1,
    GAME_SELECT_STATS = 2,
};

// The level-pack choice (DialogId::LevelPackChoice): one big picture button per pack side by side, a "Main
// Menu" button under them. What a pick does depends on the type. The pack buttons live in the widget manager
// beside the dialog, in screen coordinates, and follow it when it moves.
class GameSelectDialog : public SkelvDialog
{
  public:
    static constexpr DialogId kDialogId = DialogId::LevelPackChoice;
    static constexpr int kFirstPackButton = 0;
    static constexpr int kSecondPackButton = 1;

    GameSelectDialog(AppRoles* app, const std::wstring& text, int type);
    ~GameSelectDialog() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    using SkelvDialog::Resize;
    void Resize(int x, int y, int w, int h) override;
    int GetPreferredHeight(int width) override;
    void ButtonDepress(int id) override;

    AppRoles* mApp;            // not owned
    SkelvButton* mPackButton0; // owned; null without its picture
    SkelvButton* mPackButton1; // owned; null without its picture
    GameSelectDialogType mType;

  private:
    // Closes the dialog and makes the pack current for a challenge or the statistics.
    void ChoosePack(int pack);
    // Takes the dialog out of the registry and the modal chain, leaving it on the screen.
    void Close();
};

} // namespace Vask
