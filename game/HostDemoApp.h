#pragma once

#include "framework/app/VaskAppBase.h"
#include "game/HostDemoGraphics.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vask
{

class Font;
class HostDemoScreen;

// A placeholder application until the game's own exists: it lets the host run end to end. The
// screen is cleared to a colour that changes with every touch; a marker follows the finger; a
// small texture made on the loading thread's context is drawn in the top-left corner. The loading
// thread also reads the game's first bundle files, the property file and one font of the
// display's resolution folder; when either fails to load, the load fails. Like the game, it
// installs staged downloadable content last on the loading thread and starts the update check
// once loading has finished.
class HostDemoApp : public VaskAppBase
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
    // The bundle font the loading thread loads, from "fonts/<resolution folder>".
    static constexpr const char* kFontName = "FONT_BUTTON.txt";

    HostDemoApp();
    ~HostDemoApp() override;

    void InitHook() override;
    void Start() override;
    // Loads the bundle files and the texture, then installs staged downloadable content.
    void LoadingThreadProc() override;
    // Starts the downloadable-content check named by the bundle's "properties/content.xml".
    void LoadingThreadCompleted() override;
    void TouchBegan(_Touch* touch) override;
    void TouchMoved(_Touch* touch) override;
    void TouchEnded(_Touch* touch) override;

    const std::vector<TouchRecord>& Touches() const { return mTouches; }
    // The texture made by the loading thread (0 until it has finished).
    unsigned LoadedTexture() const { return mLoadedTexture; }
    int Frames() const { return mFramesDrawn; }
    // The font the loading thread loaded (null until then, or when it did not load).
    Font* BundleFont() const { return mFont.get(); }

  private:
    friend class HostDemoScreen;

    void Record(int phase, const _Touch* touch);
    // Loads the property file and the bundle font; false (with a message) when one fails.
    bool LoadBundleFiles();
    // The loading thread's texture, on its context.
    void MakeLoadedTexture();

    HostDemoGraphics mDemoGraphics;
    HostDemoScreen* mScreen = nullptr;
    std::vector<TouchRecord> mTouches;
    std::atomic<unsigned> mLoadedTexture{0};
    int mFramesDrawn = 0;
    // Its glyph sheets are in the application's image cache, which outlives this member.
    std::shared_ptr<Font> mFont;
};

// The game's global application object (null when there is none).
extern HostDemoApp* gHostDemoApp;

} // namespace Vask
