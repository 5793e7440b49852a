// Frames of 2,000 textured quads drawn by the renderer alone (no application object) on the
// headless display, at the game's 960x640 landscape screen and at 480x320, with the quads split
// into runs of 1, 10 or 100 textures, and the allocator setting of the shell's start-up on and off.
// Each frame is timed from its start to glFinish; reported per frame: the median time, the minor
// page faults (getrusage) and the draw calls.
#include "framework/app/AppServices.h"
#include "framework/core/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/VertexBatch.h"
#include "platform/host/GLContextFunctions.h"
#include "platform/host/GlApi.h"
#include "platform/host/HeadlessDisplay.h"
#include "platform/host/ScreenTarget.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kQuadsPerFrame = 2000;
// Frames drawn before measuring, so first-use costs (texture uploads, first faults) stay out.
constexpr int kWarmUpFrames = 5;

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Arguments: landscape width (the height is two thirds of it), textures per frame, and whether the
// allocator keeps the driver's memory (1) or has its defaults (0).
void BM_TexturedQuadFrame(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = width * 2 / 3;
    const int textures = int(state.range(1));
    const bool keep = state.range(2) != 0;
    // As at a program's start, before the display opens.
    Vask::AppServices::KeepDriverMemory(keep);

    std::string error;
    auto display = Vask::HeadlessDisplay::Open(&error);
    if (!display || !display->MainContext().MakeCurrent())
    {
        state.SkipWithError(("no headless display: " + error).c_str());
        return;
    }
    {
        // The screen is portrait (short x long side); the world turns by +90 degrees onto it.
        auto screen = Vask::ScreenTarget::Create(height, width, &error);
        if (!screen)
        {
            state.SkipWithError(error.c_str());
            return;
        }
        Vask::SetMainFrameBuffer(screen->Framebuffer());
        screen->Bind();
        Vask::ForgetGLState();
        Vask::SetScreenSize(width, height);
        Vask::SetWorldRotation(90.0f);
        Vask::InitGraphics();

        std::vector<std::unique_ptr<Vask::Image>> images;
        for (int i = 0; i < textures; ++i)
        {
            std::vector<uint32_t> pixels(32 * 32, 0xFF000000u | uint32_t(i * 2654435761u));
            images.push_back(
                std::make_unique<Vask::Image>(Vask::PixelFormat_RGBA8888, 32, 32, pixels.data()));
        }

        const int run = kQuadsPerFrame / textures;
        auto drawFrame = [&]
        {
            Vask::BeginFrame();
            Vask::Graphics g;
            g.SetColorizeImages(true);
            for (int q = 0; q < kQuadsPerFrame; ++q)
            {
                Vask::Image* image = images[size_t(q / run) % images.size()].get();
                g.SetColor(Vask::Color(255, 255, 255, 128 + (q & 127)));
                g.DrawImage(image, (q * 7) % (width - 30), (q * 13) % (height - 30));
            }
            Vask::EndFrame();
            glFinish();
        };
        for (int i = 0; i < kWarmUpFrames; ++i)
            drawFrame();

        std::vector<double> frameMs;
        long drawCalls = 0;
        const long faultsBefore = MinorFaults();
        for (auto _ : state)
        {
            Vask::ResetRenderStats();
            const auto start = std::chrono::steady_clock::now();
            drawFrame();
            frameMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            drawCalls += Vask::GetRenderStats().drawCalls;
        }
        const long faults = MinorFaults() - faultsBefore;
        const double frames = double(frameMs.size());
        if (!frameMs.empty())
        {
            std::nth_element(frameMs.begin(), frameMs.begin() + frameMs.size() / 2, frameMs.end());
            state.counters["frame_ms_median"] = frameMs[frameMs.size() / 2];
            state.counters["faults_per_frame"] = double(faults) / frames;
            state.counters["draw_calls_per_frame"] = double(drawCalls) / frames;
        }
        images.clear();
        Vask::SetMainFrameBuffer(0);
    }
    display->MainContext().Release();
}

BENCHMARK(BM_TexturedQuadFrame)
    ->ArgNames({"width", "textures", "keep"})
    ->ArgsProduct({{960, 480}, {1, 10, 100}, {0, 1}})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
