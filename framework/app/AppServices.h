#pragma once

#include <string>

namespace Vask
{

class VaskAppBase;

// The composition root: the one place that wires the layers below the application object into a
// process. The game binary, the tools, the benchmark and the test fixtures call it; no library
// below the shell installs anything by itself.
class AppServices
{
  public:
    // The allocator thresholds that keep the GL driver's per-frame memory in the process.
    static constexpr int kKeptTrimThreshold = 256 * 1024 * 1024;
    // glibc's ceiling for the mmap threshold on 64-bit systems.
    static constexpr int kKeptMmapThreshold = 32 * 1024 * 1024;
    // glibc's defaults, for the setting turned off.
    static constexpr int kDefaultTrimThreshold = 128 * 1024;
    static constexpr int kDefaultMmapThreshold = 128 * 1024;

    struct Options
    {
        // Frames begin and end through the OpenGL ES renderer; off for an application that keeps
        // graphics of its own (or none, headless).
        bool renderer = true;
        // Sound and music play through the SDL audio output (the mixer's sound manager and the
        // streamed music player on it); off, or when no output opens, the application gets a
        // sound manager without output and the silent music player (tools, tests).
        bool audioDevice = false;
    };

    // Installs on app: the renderer as its graphics hook, the image service of its image cache,
    // the font image loader that loads glyph sheets through that cache, and the sound back end
    // (the mixer's sound manager and the streamed music on the SDL output, or a manager without
    // output). Call before app's Init.
    // Property files and text font descriptions need nothing installed: the application and its resource
    // loader call their readers directly.
    static void Install(VaskAppBase* app, const Options& options);
    static void Install(VaskAppBase* app) { Install(app, Options()); }
    // Undoes the process-wide parts that refer to app (the font image loader), before app goes.
    static void Uninstall(VaskAppBase* app);

    // Process start-up of every program that draws (the game, the drawing tools, the benchmarks),
    // before the GL display opens. The GL driver allocates its scene memory every frame (and a
    // large state block at every texture switch) and frees it at the frame's end. By default the
    // allocator keeps its own adaptive thresholds: the game's frames measure no faster with that
    // memory kept, and it costs resident memory. VASK_KEEP_DRIVER_MEMORY=1 in the environment
    // raises both thresholds so the memory is kept, for comparison. Returns whether it is kept.
    static bool PrepareProcess();
    // The first thing a drawing program's main does: unless the allocator already has a word on
    // huge pages (GLIBC_TUNABLES names glibc.malloc.hugetlb) or transparent huge pages are off,
    // the program starts itself again (same arguments) with the allocator asking for transparent
    // huge pages for the large blocks it maps. The GL driver zero-fills the storage of every new
    // texture; page by page, those first touches cost a start-up more than decoding the images.
    // Programs it starts later get the environment without that setting (ChildEnvironment).
    // Returns only when the program goes on as it is.
    static void RestartWithHugePages(char** argv);
    // GLIBC_TUNABLES (null: unset) with the huge page setting added; empty when it has one.
    static std::string HugePageTunables(const char* tunables);
    // Whether the environment asks to keep the driver's memory: VASK_KEEP_DRIVER_MEMORY is "1",
    // "yes" or "on".
    static bool KeepDriverMemoryWanted();
    // Sets the thresholds: kept, or the allocator's default values (which also ends its own
    // adjusting of them). False when the allocator refused.
    static bool KeepDriverMemory(bool keep);
};

} // namespace Vask
