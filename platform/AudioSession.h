#pragma once

#include <cstdint>

namespace Vask
{

// The process's audio session: a category, an activation switch and whether another
// application's audio is playing. Calls answer a status, 0 on success. Main thread only.
class AudioSession
{
  public:
    static constexpr uint32_t kCategoryMediaPlayback = 0x6D656469;             // 'medi'
    static constexpr uint32_t kCategorySoloAmbientSound = 0x736F6C6F;          // 'solo'
    static constexpr uint32_t kCategoryUserInterfaceSoundEffects = 0x75696678; // 'uifx'

    static long GetOtherAudioIsPlaying(uint32_t* playing);
    static long SetCategory(uint32_t category);
    static long SetActive(bool active);

    static uint32_t GetCategory();
    static bool IsActive();
    // How many times the category was set since the last Reset.
    static int GetCategoryChanges();

    // The host (or a test) reports other audio; a failing status makes every call fail.
    static void SetOtherAudioPlaying(bool playing);
    static void SetFailureStatus(long status);
    static void Reset();
};

} // namespace Vask
