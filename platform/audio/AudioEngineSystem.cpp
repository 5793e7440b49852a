/*
 * Ties sounds, channels and groups to one mixer on the device. Init builds the mixer and a channel
 * per bus, then attaches the mixer so the device starts pulling it. PlaySound picks a channel and
 * binds the sound, and from then on the render thread reads both. Whatever that thread may read is
 * therefore unbound or detached before it is deleted, which sets the order of steps in Close,
 * ReleaseSound and ReleaseChannelGroup.
 */
#include "platform/audio/AudioEngineSystem.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioEngineSound.h"
#include "platform/audio/AudioMixer.h"

#include <algorithm>

namespace Vask
{

AudioEngineSystem::AudioEngineSystem(AudioDevice* device) : mDevice(device) {}

AudioEngineSystem::~AudioEngineSystem()
{
    Close();
}

int AudioEngineSystem::Init(int maxChannels, unsigned int, void*)
{
    if (mDevice == nullptr || maxChannels <= 0)
        return kErrorUninitialized;
    // A repeated Init keeps the existing mixer and channels, whatever count it asks for.
    if (mMixer != nullptr)
        return kOk;
    mMixer = std::make_unique<AudioMixer>(mDevice->GetSampleRate(), mDevice->GetMaxFrames());
    const int count = std::min(maxChannels, AudioMixer::kBusCount);
    for (int i = 0; i < count; ++i)
        mChannels.push_back(std::make_unique<AudioEngineChannel>(mMixer.get(), i, &mMaster));
    // Attached last, so the device does not render the mixer while channels are still registering
    // their callbacks.
    mDevice->Attach(mMixer.get());
    return kOk;
}

int AudioEngineSystem::Close()
{
    if (mMixer == nullptr)
        return kOk;
    // Off the device no channel renders, so the channels and groups can go.
    mDevice->Detach(mMixer.get());
    // Each channel's destructor calls into the mixer, so the channels go before it.
    mChannels.clear();
    mGroups.clear();
    mMixer.reset();
    return kOk;
}

int AudioEngineSystem::GetMasterChannelGroup(AudioEngineChannelGroup** group)
{
    *group = IsInitialized() ? &mMaster : nullptr;
    return IsInitialized() ? kOk : kErrorUninitialized;
}

int AudioEngineSystem::CreateChannelGroup(const char*, AudioEngineChannelGroup** group)
{
    *group = nullptr;
    if (!IsInitialized())
        return kErrorUninitialized;
    mGroups.push_back(std::make_unique<AudioEngineChannelGroup>(&mMaster));
    *group = mGroups.back().get();
    return kOk;
}

int AudioEngineSystem::ReleaseChannelGroup(AudioEngineChannelGroup* group)
{
    // The group's channels go back to the master group before the group goes.
    for (auto& channel : mChannels)
        if (channel->IsInGroup(group))
            channel->SetChannelGroup(nullptr);
    // A pointer that is not in the list erases nothing and still answers kOk.
    mGroups.erase(std::remove_if(mGroups.begin(), mGroups.end(),
                                 [group](const std::unique_ptr<AudioEngineChannelGroup>& g)
                                 { return g.get() == group; }),
                  mGroups.end());
    return kOk;
}

int AudioEngineSystem::Update()
{
    return IsInitialized() ? kOk : kErrorUninitialized;
}

int AudioEngineSystem::CreateSound(const std::string& name, unsigned int, void*, AudioEngineSound** sound)
{
    *sound = nullptr;
    if (!IsInitialized())
        return kErrorUninitialized;
    auto loaded = std::make_unique<AudioEngineSound>();
    // On failure the unique_ptr deletes the sound, and its error text goes with it; the caller
    // sees only the code.
    if (!loaded->Load(name))
        return kErrorFile;
    *sound = loaded.release();
    return kOk;
}

int AudioEngineSystem::CreateStream(const std::string& name, unsigned int mode, void* info,
                                    AudioEngineSound** sound)
{
    return CreateSound(name, mode, info, sound);
}

int AudioEngineSystem::ReleaseSound(AudioEngineSound* sound)
{
    if (sound == nullptr)
        return kErrorInvalid;
    // Stop waits for a render in progress, so no channel reads the data when it is deleted. After
    // Close the list is empty and the sound is simply deleted.
    for (auto& channel : mChannels)
        if (channel->Plays(sound))
            channel->Stop();
    delete sound;
    return kOk;
}

int AudioEngineSystem::PlaySound(int index, AudioEngineSound* sound, bool paused,
                                 AudioEngineChannel** channel)
{
    *channel = nullptr;
    if (!IsInitialized())
        return kErrorUninitialized;
    if (sound == nullptr || index >= int(mChannels.size()))
        return kErrorInvalid;
    if (index < 0)
    {
        // The loop ends once index is set, so the lowest free channel wins: with 0 and 1 busy and
        // 2 free, index becomes 2. An index given by the caller skips the search, and Bind then
        // replaces whatever that channel was playing.
        for (size_t i = 0; i < mChannels.size() && index < 0; ++i)
            if (mChannels[i]->IsFree())
                index = int(i);
        if (index < 0)
            return kErrorNoChannel;
    }
    if (!mChannels[index]->Bind(sound, paused))
        return kErrorInvalid;
    *channel = mChannels[index].get();
    return kOk;
}

int AudioEngineSystem::GetChannel(int index, AudioEngineChannel** channel)
{
    *channel = index >= 0 && index < int(mChannels.size()) ? mChannels[index].get() : nullptr;
    return *channel != nullptr ? kOk : kErrorInvalid;
}

} // namespace Vask
