#pragma once

#include "game/SkelvDialog.h"

namespace Vask
{

class Board;

// The story dialog shown over the board when an adventure level starts (dialog id 35, not
// modal, one button). So far it shows the level's story text with its title; the master's
// picture and the tutorial page come with the in-level story screens. Closing it lets the level
// begin.
class StageDialog : public SkelvDialog
{
  public:
    static constexpr int kDialogId = 35;

    explicit StageDialog(Board* board);

    int GetPreferredHeight(int) override;
    void ButtonDepress(int id) override;

    Board* mBoard; // not owned
};

} // namespace Vask
