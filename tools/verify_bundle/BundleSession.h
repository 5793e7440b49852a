#pragma once

#include "framework/resources/ResourceManager.h"

#include <memory>
#include <string>
#include <vector>

namespace Vask
{

class AppResourceLoader;
class HeadlessDisplay;
class CoreAudioSoundManager;
class ScreenTarget;
class VaskAppBase;

// The real loading stack over a bundle folder, for the bundle tools: a headless GL display with a
// landscape screen, an application object wired by the shell (renderer, image loader, glyph-sheet
// loader of the fonts) with the mixer's sound manager without an output device (it decodes each
// sound), and a resource manager reading one resolution folder's binary maps through the
// application's loader.
class BundleSession
{
  public:
    // The resource manager of the session: remembers the record it loads last, so a failure can
    // name the resource.
    class Manager : public ResourceManager
    {
      public:
        explicit Manager(ResourceLoader* loader) : ResourceManager(loader) {}
        bool DoLoadImage(ImageRes* res) override;
        bool DoLoadFont(FontRes* res) override;
        bool DoLoadSound(SoundRes* res) override;

        std::string mLastId;
    };

    BundleSession();
    ~BundleSession();
    BundleSession(const BundleSession&) = delete;
    BundleSession& operator=(const BundleSession&) = delete;

    // Opens the display and the application on a width x height landscape screen, points the
    // platform's bundle folder at bundleDir and the resource prefix at resolution ("480x320/").
    bool Open(const std::string& bundleDir, const std::string& resolution, int width, int height,
              std::string* error);
    // Reads the five maps of the resolution folder; false with the map named when one is
    // missing or damaged.
    bool ReadMaps(std::string* error);
    // Replaces the screen by one of the given landscape size and begins a frame on it.
    bool ResizeScreen(int width, int height, std::string* error);
    // Ends the frame and writes the screen as a landscape PNG.
    bool SaveScreen(const std::string& path, std::string* error);
    // Loads the group one resource per call, as the loading thread does, and marks it loaded when
    // every load succeeded. A failed resource is passed over for the rest of the group, so every
    // failure is reported: "<id>: <error text>" each.
    bool LoadGroup(const std::string& group, std::vector<std::string>* errors);

    Manager& GetManager() { return *mManager; }
    VaskAppBase& GetApp() { return *mApp; }
    CoreAudioSoundManager& GetSounds() { return *mSounds; }

  private:
    std::unique_ptr<HeadlessDisplay> mDisplay;
    std::unique_ptr<ScreenTarget> mScreen;
    std::unique_ptr<VaskAppBase> mApp;
    CoreAudioSoundManager* mSounds = nullptr; // owned by the application
    std::unique_ptr<AppResourceLoader> mLoader;
    std::unique_ptr<Manager> mManager;
};

} // namespace Vask
