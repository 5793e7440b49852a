/*
 * Connects an application object to the renderer, the image service, the font image loader and the
 * sound output, which live here as process-wide objects. It also sets up the memory allocator,
 * partly by restarting the program with a changed environment. A program calls
 * RestartWithHugePages first, then PrepareProcess, then Install, and Uninstall before the
 * application is destroyed.
 */
#include "framework/app/AppServices.h"

#include "framework/app/RendererGraphics.h"
#include "framework/app/VaskAppBase.h"
#include "framework/audio/CoreAudioMusicInterface.h"
#include "framework/audio/CoreAudioSoundManager.h"
#include "framework/audio/NullSoundManager.h"
#include "framework/graphics/FontImageLoader.h"
#include "framework/graphics/ImageService.h"
#include "framework/graphics/SharedFontImageLoader.h"
#include "platform/ChildEnvironment.h"
#include "platform/audio/SdlAudioDevice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <strings.h>
#include <unistd.h>

namespace Vask
{

namespace
{

RendererGraphics gRenderer;
ImageService gImageService;
// The installed font image loader and the application whose cache it loads through.
std::unique_ptr<SharedFontImageLoader> gFontLoader;
// Uninstall compares against this pointer, so a call for another application leaves the loader in
// place.
VaskAppBase* gFontLoaderApp = nullptr;
// The process's audio output; it outlives the application's sound manager.
std::unique_ptr<SdlAudioDevice> gAudioDevice;

// The SDL output, opened and started once; null when none opens.
AudioDevice* OpenAudioDevice()
{
    // The device is stored only after both Open and Start succeed. A failed attempt leaves the
    // pointer null, and the next call tries again.
    if (gAudioDevice == nullptr)
    {
        auto device = std::make_unique<SdlAudioDevice>();
        if (!device->Open() || !device->Start())
        {
            std::fprintf(stderr, "No sound device (%s): the game plays without sound\n",
                         device->GetError().c_str());
            return nullptr;
        }
        gAudioDevice = std::move(device);
    }
    return gAudioDevice.get();
}

} // namespace

void AppServices::Install(VaskAppBase* app, const Options& options)
{
    if (app == nullptr)
        return;
    if (options.renderer)
        app->SetGraphics(&gRenderer);
    app->SetImageService(&gImageService);
    gFontLoader = std::make_unique<SharedFontImageLoader>(&app->mImageCache);
    gFontLoaderApp = app;
    SetFontImageLoader(gFontLoader.get());
    // An application that brings its own sound manager keeps it, and no output is opened and no
    // music player made for it here.
    if (app->mSoundManager == nullptr)
    {
        AudioDevice* device = options.audioDevice ? OpenAudioDevice() : nullptr;
        if (device != nullptr)
        {
            app->mSoundManager = new CoreAudioSoundManager(device);
            if (app->mMusicInterface == nullptr)
                app->mMusicInterface = new CoreAudioMusicInterface(device);
        }
        else
            app->mSoundManager = new NullSoundManager();
    }
}

void AppServices::Uninstall(VaskAppBase* app)
{
    if (app == nullptr || app != gFontLoaderApp)
        return;
    // Another loader may have been installed since, and that one must stay. Ours is unregistered
    // before it is destroyed, or the registered pointer would dangle.
    if (GetFontImageLoader() == gFontLoader.get())
        SetFontImageLoader(nullptr);
    gFontLoader.reset();
    gFontLoaderApp = nullptr;
}

bool AppServices::KeepDriverMemoryWanted()
{
    const char* value = std::getenv("VASK_KEEP_DRIVER_MEMORY");
    if (value == nullptr)
        return false;
    // "YES" and "On" count too, since these two ignore case; "true" does not.
    return std::strcmp(value, "1") == 0 || strcasecmp(value, "yes") == 0 || strcasecmp(value, "on") == 0;
}

bool AppServices::KeepDriverMemory(bool keep)
{
    // Both calls are made before the results are combined. Joined directly with &&, a refused
    // first setting would skip the second.
    const bool trim = mallopt(M_TRIM_THRESHOLD, keep ? kKeptTrimThreshold : kDefaultTrimThreshold) == 1;
    const bool mmap = mallopt(M_MMAP_THRESHOLD, keep ? kKeptMmapThreshold : kDefaultMmapThreshold) == 1;
    return trim && mmap;
}

std::string AppServices::HugePageTunables(const char* tunables)
{
    static const char kSetting[] = "glibc.malloc.hugetlb";
    const std::string existing = tunables == nullptr ? "" : tunables;
    if (existing.find(kSetting) != std::string::npos)
        return "";
    // Tunables are separated by colons: "glibc.malloc.check=3" becomes
    // "glibc.malloc.check=3:glibc.malloc.hugetlb=1".
    return existing + (existing.empty() ? "" : ":") + kSetting + "=1";
}

void AppServices::RestartWithHugePages(char** argv)
{
    // Programs this one starts get the environment the user gave it, not the variable set here.
    ChildEnvironment::Capture();
    // The C library reads this variable only when a program starts, hence the restart. The
    // restarted program finds the setting already there, gets an empty string and goes on, which
    // prevents an endless loop.
    const std::string tunables = HugePageTunables(std::getenv("GLIBC_TUNABLES"));
    if (tunables.empty() || argv == nullptr || argv[0] == nullptr)
        return;
    // The kernel puts the active mode in brackets, as in "always [madvise] never". A file that
    // cannot be read leaves the text empty, which counts as off.
    char mode[64] = {};
    if (FILE* file = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "re"))
    {
        const size_t got = std::fread(mode, 1, sizeof mode - 1, file);
        std::fclose(file);
        mode[got] = '\0';
    }
    if (std::strstr(mode, "[never]") != nullptr || mode[0] == '\0')
        return;
    // Set even when the exec fails, so this process does not try again.
    ChildEnvironment::SetOwn("GLIBC_TUNABLES", tunables);
    // A successful call replaces the process and does not return; after a failure the caller
    // simply continues.
    execv("/proc/self/exe", argv);
}

bool AppServices::PrepareProcess()
{
    // Not asked: the allocator is left as it is, adapting its thresholds itself.
    return KeepDriverMemoryWanted() && KeepDriverMemory(true);
}

} // namespace Vask
