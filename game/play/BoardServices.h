#pragma once

#include "game/Field/FieldEffects.h"
#include "game/Field/FieldView.h"
#include "game/rules/LightningOrbBoard.h"

namespace Vask
{

class Board;
class Effect;

// What field objects and the lightning orb ask of the play screen, answered by a board: its
// sound scheduler, effects, object list, collision manager, update count, zoom, slow motion,
// bucket and the rules' state, and the application's sound manager. The board installs it while it exists.
class BoardServices : public FieldEffects, public FieldView, public LightningOrbBoard
{
  public:
    explicit BoardServices(Board* board) : mBoard(board) {}

    void AddSound(int soundId, int repeatGap) override;
    void AddBubble(float x, float y) override;
    void SetBubbleFrame(int frameCounter) override;
    SoundInstance* GetSoundInstance(int soundId) override;
    void AddFadeSound(SoundInstance* voice) override;
    bool IsSavingForBackground() override;
    void AddObj(PhysObj* obj) override;
    void RemoveObj(PhysObj* obj) override;

    CollisionMgr* GetCollisionMgr() override;
    int GetFieldHeight() override;
    int GetUpdateCount() override;
    int GetLogicState() override;
    int GetLogicStateCount() override;
    int GetGuideReveal() override;
    bool IsZenTurn() override;
    bool IsZoomedView() override;

    bool IsSlowMo() override;
    Hole* GetBucket() override;
    bool IsLightningBallActive() override;
    bool IsFeverActive() override;
    bool ShowsEffects() override;
    void Crackle(float x, float y, int color) override;

    // Installs this board as the current board (GetBoard), its answers, the drawn rir sparks and
    // (when none is set) the application's image cache for the field objects, or takes them away
    // when they are the installed ones (the field's board height then back to the base layout's).
    void Install();
    void Uninstall();

  private:
    Board* mBoard;
    Effect* mLastBubble = nullptr; // valid until the effects change
    bool mInstalledImageCache = false;
};

} // namespace Vask
