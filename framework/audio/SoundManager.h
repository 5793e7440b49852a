#pragma once

#include <string>

namespace Vask
{

class SoundInstance;

// Sound effects addressed by number (0 to 255), and the voices that play them. A voice's level
// is the manager's sound volume times the sound's base volume times the voice's own volume; a
// voice's pan is added to its sound's base pan. The manager owns its voices.
class SoundManager
{
  public:
    static constexpr unsigned int MAX_SOUNDS = 256;

    // Releases everything the manager holds.
    virtual ~SoundManager() = default;

    // true: open the audio output if it is not open; false: close it, ending every voice.
    virtual void Enable(bool enable) = 0;
    // The audio output is open.
    virtual bool Initialized() = 0;
    // Loads the file into slot id, replacing what was there; false on a bad id or a bad file.
    virtual bool LoadSound(unsigned int id, const std::string& path) = 0;
    // Loads the file into a slot of the manager's choice; its id, or -1 on failure.
    virtual int LoadSound(const std::string& path) = 0;
    // Empties slot id; voices playing it end first.
    virtual void ReleaseSound(unsigned int id) = 0;
    // The sound volume applied to every voice, those already playing included.
    virtual void SetVolume(double volume) = 0;
    // The base volume and pan of slot id, copied into voices made later; false for a bad id.
    virtual bool SetBaseVolume(unsigned int id, double volume) = 0;
    virtual bool SetBasePan(unsigned int id, int pan) = 0;
    // A new, stopped voice of sound id, or null (bad id, empty slot, output closed, no free voice).
    virtual SoundInstance* GetSoundInstance(unsigned int id) = 0;
    // ReleaseSound for every id.
    virtual void ReleaseSounds() = 0;
    // Ends and reclaims every voice.
    virtual void ReleaseChannels() = 0;
    virtual double GetMasterVolume() = 0;
    virtual void SetMasterVolume(double volume) = 0;
    virtual void Flush() = 0;
    virtual void StopAllSounds() = 0;
    // The lowest empty slot id, -1 when none.
    virtual int GetFreeSoundId() = 0;
    // The number of loaded slots.
    virtual int GetNumSounds() = 0;
};

} // namespace Vask
