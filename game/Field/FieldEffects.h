#pragma once

namespace Vask
{

class PhysObj;
class SoundInstance;

// What field objects ask of the play screen around them: sounds through its sound scheduler and
// the application's sound manager, bubbles through its effect manager, and objects added to or
// taken from the field. The board installs itself while it shows a game; with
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
    // A voice of the application's sound manager for soundId, or null.
    virtual SoundInstance* GetSoundInstance(int soundId) = 0;
    // The sound scheduler's AddFadeSound: fades the voice out and releases it.
    virtual void AddFadeSound(SoundInstance* voice) = 0;
    // The board is saving the game for the background: loop voices are left alone.
    virtual bool IsSavingForBackground() = 0;
    // The board's AddObj and RemoveObj.
    virtual void AddObj(PhysObj* obj) = 0;
    virtual void RemoveObj(PhysObj* obj) = 0;

    // The installed play screen, or null.
    static FieldEffects* Get() { return sCurrent; }
    static void Set(FieldEffects* effects) { sCurrent = effects; }

  private:
    static inline FieldEffects* sCurrent = nullptr;
};

} // namespace Vask
