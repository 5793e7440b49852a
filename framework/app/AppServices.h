#pragma once

namespace Vask
{

class VaskAppBase;

// The composition root: the one place that wires the layers below the application object into a
// process. The game binary, the tools, the benchmark and the test fixtures call it; no library
// below the shell installs anything by itself.
class AppServices
{
  public:
    struct Options
    {
        // Frames begin and end through the OpenGL ES renderer; off for an application that keeps
        // graphics of its own (or none, headless).
        bool renderer = true;
        // Sound plays through the SDL audio output (the mixer's sound manager on it); off, or when
        // no output opens, the application gets a manager without output (tools, tests).
        bool audioDevice = false;
    };

    // Installs on app: the renderer as its graphics hook, the image service of its image cache,
    // the font image loader that loads glyph sheets through that cache, and the sound back end
    // (the mixer's sound manager on the SDL output, or a manager without output). Call before app's Init.
    // Property files and text font descriptions need nothing installed: the application and its resource
    // loader call their readers directly.
    static void Install(VaskAppBase* app, const Options& options);
    static void Install(VaskAppBase* app) { Install(app, Options()); }
    // Undoes the process-wide parts that refer to app (the font image loader), before app goes.
    static void Uninstall(VaskAppBase* app);
};

} // namespace Vask
