#pragma once

#include "game/FieldEffects.h"

namespace Vask
{

class Board;
class Effect;

// What field objects ask of the play screen, answered by a board: its sound scheduler, its
// effects, its object list and the application's sound manager. The board installs it while
// it exists.
class BoardFieldEffects : public FieldEffects
{
  public:
    explicit BoardFieldEffects(Board* board) : mBoard(board) {}

    void AddSound(int soundId, int repeatGap) override;
    void AddBubble(float x, float y) override;
    void SetBubbleFrame(int frameCounter) override;
    SoundInstance* GetSoundInstance(int soundId) override;
    void AddFadeSound(SoundInstance* voice) override;
    bool IsSavingForBackground() override;
    void AddObj(PhysObj* obj) override;
    void RemoveObj(PhysObj* obj) override;

  private:
    Board* mBoard;
    Effect* mLastBubble = nullptr; // valid until the effects change
};

} // namespace Vask
