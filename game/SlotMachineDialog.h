#pragma once

#include "framework/core/SmartPtr.h"
#include "game/Ball.h"
#include "game/SkelvDialog.h"

namespace Vask
{

class Board;

// The lucky-spin wheel (dialog id 23, not modal), owned by the board and shown in the widget
// tree while a spin runs, sized to the wheel's picture. So far it keeps the ball and peg that started it; the
// wheel itself comes with the lucky-spin screens.
class SlotMachineDialog : public SkelvDialog
{
  public:
    static constexpr int kDialogId = 23;

    explicit SlotMachineDialog(Board* board);

    // Starts a spin for the triggering ball and peg.
    virtual void Init(Ball* ball, PhysObj* rir);
    // The height of the wheel's picture.
    int GetPreferredHeight(int) override;

    Board* mBoard; // not owned
    SmartPtr<Ball> mBall;
    SmartPtr<PhysObj> mRir;
};

} // namespace Vask
