/*
 * Replaces the play screen's effects with a recorder, so a test can compare the requests field
 * objects make as plain lines of text. Creating a RecordingEffects installs it, and the voices it
 * hands out keep only their playing state.
 */
#pragma once

#include "framework/audio/SoundInstance.h"
#include "game/Field/FieldEffects.h"

#include <memory>
#include <string>
#include <vector>

namespace VaskTest
{

// A voice that only remembers whether it plays.
class FakeVoice : public Vask::SoundInstance
{
  public:
    explicit FakeVoice(int id) : mId(id) {}
    void Release() override {}
    void SetBaseVolume(double) override {}
    void SetBasePan(int) override {}
    void AdjustPitch(double) override {}
    void SetVolume(double) override {}
    void SetPan(int) override {}
    bool Play(bool looping) override { return Play(looping, true); }
    bool Play(bool looping, bool) override
    {
        mPlaying = true;
        mLooping = looping;
        return true;
    }
    // The looping mark is left as the last Play set it, so a test can still read it after the
    // voice has stopped.
    void Stop() override { mPlaying = false; }
    bool IsPlaying() override { return mPlaying; }
    bool IsDormant() override { return !mPlaying; }
    double GetVolume() override { return 1; }

    int mId;
    bool mPlaying = false;
    bool mLooping = false;
};

// The play screen as field objects see it, writing down every request. Installed for its life.
class RecordingEffects : public Vask::FieldEffects
{
  public:
    RecordingEffects() { Set(this); }
    // This leaves no effects installed instead of bringing back earlier ones, so two recorders
    // should not overlap in life.
    ~RecordingEffects() override { Set(nullptr); }

    void AddSound(int soundId, int repeatGap) override
    {
        mLog.push_back("sound " + std::to_string(soundId) + " " + std::to_string(repeatGap));
    }
    void AddBubble(float x, float y) override
    {
        // The cast drops the fraction, so a bubble at 12.9 is logged as 12.
        mLog.push_back("bubble " + std::to_string(static_cast<int>(x)) + " " +
                       std::to_string(static_cast<int>(y)));
    }
    void SetBubbleFrame(int frame) override { mLog.push_back("frame " + std::to_string(frame)); }
    Vask::SoundInstance* GetSoundInstance(int soundId) override
    {
        // The recorder owns each voice for its whole life. Holding them by pointer keeps the
        // addresses handed out valid when the vector grows.
        mVoices.push_back(std::make_unique<FakeVoice>(soundId));
        return mVoices.back().get();
    }
    void AddFadeSound(Vask::SoundInstance* voice) override
    {
        // The cast is unchecked, so the voice must be one that GetSoundInstance here returned.
        mLog.push_back("fade " + std::to_string(static_cast<FakeVoice*>(voice)->mId));
    }
    bool IsSavingForBackground() override { return false; }
    void AddObj(Vask::PhysObj*) override { mLog.push_back("add"); }
    void RemoveObj(Vask::PhysObj*) override { mLog.push_back("remove"); }

    std::vector<std::string> mLog;
    std::vector<std::unique_ptr<FakeVoice>> mVoices;
};

} // namespace VaskTest
