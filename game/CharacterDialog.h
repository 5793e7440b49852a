#pragma once

#include "game/SkelvDialog.h"

namespace Vask
{

class Board;

// The master selection before a level (dialog id 1, modal), over the whole screen. So far it
// confirms the profile's selected master with one button and hands the choice to the board; the
// gallery of masters comes with the master-selection screens.
class CharacterDialog : public SkelvDialog
{
  public:
    static constexpr int kDialogId = 1;

    explicit CharacterDialog(Board* board);

    int GetPreferredHeight(int) override;
    void ButtonDepress(int id) override;

    Board* mBoard; // not owned
};

} // namespace Vask
