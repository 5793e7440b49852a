#pragma once

namespace Vask
{

// What field objects ask of the play screen around them: sounds through its sound scheduler and
// bubbles through its effect manager. The board installs itself while it shows a game; with
// nothing installed there is no play screen and the requests are dropped.
class FieldEffects
{
  public:
    virtual ~FieldEffects() = default;

    // The sound scheduler's AddSound: plays soundId unless it played within repeatGap updates.
    virtual void AddSound(int soundId, int repeatGap) = 0;
    // The effect manager's AddBubble: a bubble drifting up from (x, y).
    virtual void AddBubble(float x, float y) = 0;
    // Sets the frame counter of the bubble just added; a negative counter delays it by that many
    // updates.
    virtual void SetBubbleFrame(int frameCounter) = 0;

    // The installed play screen, or null.
    static FieldEffects* Get() { return sCurrent; }
    static void Set(FieldEffects* effects) { sCurrent = effects; }

  private:
    static inline FieldEffects* sCurrent = nullptr;
};

} // namespace Vask
