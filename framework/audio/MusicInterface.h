#pragma once

namespace Vask
{

// The silent base music interface: every operation does nothing. Real players derive from it.
class MusicInterface
{
  public:
    virtual ~MusicInterface() = default;

    virtual void Enable(bool) {}
    // Music volume 0..1.
    virtual void SetVolume(float) {}
    // Advances fades; called once per update step.
    virtual void Update() {}
};

} // namespace Vask
