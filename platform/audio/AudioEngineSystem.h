#pragma once

#include "platform/audio/AudioEngineChannel.h"
#include "platform/audio/AudioEngineChannelGroup.h"

#include <memory>
#include <string>
#include <vector>

namespace Vask
{

class AudioDevice;
class AudioEngineSound;
class AudioMixer;

// A small audio engine of system, sounds, channels and channel groups on one mixer: the shape of
// a vendor kit that a sound back end can be written against. Calls answer 0 or an error code.
// Main thread only, except for the render callbacks of its channels.
class AudioEngineSystem
{
  public:
    static constexpr int kOk = 0;
    static constexpr int kErrorUninitialized = 1;
    static constexpr int kErrorFile = 2;
    static constexpr int kErrorNoChannel = 3;
    static constexpr int kErrorInvalid = 4;

    // Without a device Init fails.
    explicit AudioEngineSystem(AudioDevice* device);
    ~AudioEngineSystem();
    AudioEngineSystem(const AudioEngineSystem&) = delete;
    AudioEngineSystem& operator=(const AudioEngineSystem&) = delete;

    // Opens up to 32 channels on a mixer attached to the device.
    int Init(int maxChannels, unsigned int flags, void* driverData);
    int Close();
    bool IsInitialized() const { return mMixer != nullptr; }

    int GetMasterChannelGroup(AudioEngineChannelGroup** group);
    // The group belongs to the system until ReleaseChannelGroup.
    int CreateChannelGroup(const char* name, AudioEngineChannelGroup** group);
    int ReleaseChannelGroup(AudioEngineChannelGroup* group);
    int Update();

    // Decodes the file whole (sounds and streams alike); the sound belongs to the caller until
    // ReleaseSound.
    int CreateSound(const std::string& name, unsigned int mode, void* info, AudioEngineSound** sound);
    int CreateStream(const std::string& name, unsigned int mode, void* info, AudioEngineSound** sound);
    // Stops the channels playing it, then deletes it.
    int ReleaseSound(AudioEngineSound* sound);
    // index -1: the lowest free channel.
    int PlaySound(int index, AudioEngineSound* sound, bool paused, AudioEngineChannel** channel);
    int GetChannel(int index, AudioEngineChannel** channel);

    AudioMixer* GetMixer() const { return mMixer.get(); }

  private:
    AudioDevice* mDevice;
    std::unique_ptr<AudioMixer> mMixer;
    AudioEngineChannelGroup mMaster;
    std::vector<std::unique_ptr<AudioEngineChannelGroup>> mGroups;
    std::vector<std::unique_ptr<AudioEngineChannel>> mChannels;
};

} // namespace Vask
