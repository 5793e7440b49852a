#pragma once

#include "HostTestGraphics.h"
#include "framework/app/VaskAppBase.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vask
{

class HostTestScreen;

// The host shell's test application: the screen is cleared to a colour that changes with every
// touch; a marker follows the finger; a small texture made on the loading thread's context is
// drawn in the top-left corner. Start waits for the loading thread, so every run's frames are the
// same.
class HostTestApp : public VaskAppBase
{
  public:
    // One touch as the application object received it, in logical pixels.
    struct TouchRecord
    {
        int phase = 0;
        float x = 0.0f;
        float y = 0.0f;
        int tapCount = 0;
        double timestamp = 0.0;
        int orientation = 0;
    };

    // The clear colours, in turn per touch.
    static constexpr int kPaletteSize = 4;
    static const std::array<std::array<uint8_t, 3>, kPaletteSize> kPalette;
    // The colour of the loading thread's texture, and where it is drawn (game pixels).
    static constexpr std::array<uint8_t, 3> kTextureColour{250, 200, 40};
    static constexpr int kTextureX = 16;
    static constexpr int kTextureY = 16;
    static constexpr int kTextureSize = 48;

    HostTestApp();
    ~HostTestApp() override;

    void InitHook() override;
    void Start() override;
    // Makes the texture on the loading thread's context.
    void LoadingThreadProc() override;
    void TouchBegan(_Touch* touch) override;
    void TouchMoved(_Touch* touch) override;
    void TouchEnded(_Touch* touch) override;

    const std::vector<TouchRecord>& Touches() const { return mTouches; }
    // The texture made by the loading thread (0 until it has finished).
    unsigned LoadedTexture() const { return mLoadedTexture; }
    int Frames() const { return mFramesDrawn; }

  private:
    friend class HostTestScreen;

    void Record(int phase, const _Touch* touch);
    // The loading thread's texture, on its context.
    void MakeLoadedTexture();

    HostTestGraphics mDemoGraphics;
    HostTestScreen* mScreen = nullptr;
    std::vector<TouchRecord> mTouches;
    std::atomic<unsigned> mLoadedTexture{0};
    int mFramesDrawn = 0;
};

// The test application while one exists.
extern HostTestApp* gHostTestApp;

// Entry points that make and end a HostTestApp, for AppController.
void HostTestAppMain();
void HostTestAppExit();

} // namespace Vask
