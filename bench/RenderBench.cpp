// Frames of 2,000 textured quads drawn through the vertex batch on the headless display, with the
// quads split into runs of 1, 10 or 100 textures. Reports draw calls and time per frame.
#include "framework/core/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/VertexBatch.h"
#include "platform/host/GLContextFunctions.h"
#include "platform/host/HeadlessDisplay.h"
#include "platform/host/ScreenTarget.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kQuadsPerFrame = 2000;

void BM_TexturedQuadFrame(benchmark::State& state)
{
    const int textures = int(state.range(0));
    std::string error;
    auto display = Vask::HeadlessDisplay::Open(&error);
    if (!display || !display->MainContext().MakeCurrent())
    {
        state.SkipWithError(("no headless display: " + error).c_str());
        return;
    }
    {
        auto screen = Vask::ScreenTarget::Create(320, 480, &error);
        if (!screen)
        {
            state.SkipWithError(error.c_str());
            return;
        }
        Vask::SetMainFrameBuffer(screen->Framebuffer());
        screen->Bind();
        // The renderer alone, handed the landscape screen size: no application object.
        Vask::ForgetGLState();
        Vask::SetScreenSize(480, 320);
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
        long drawCalls = 0;
        long frames = 0;
        double seconds = 0.0;
        for (auto _ : state)
        {
            const auto start = std::chrono::steady_clock::now();
            Vask::ResetRenderStats();
            Vask::BeginFrame();
            Vask::Graphics g;
            g.SetColorizeImages(true);
            for (int q = 0; q < kQuadsPerFrame; ++q)
            {
                Vask::Image* image = images[size_t(q / run) % images.size()].get();
                g.SetColor(Vask::Color(255, 255, 255, 128 + (q & 127)));
                g.DrawImage(image, (q * 7) % 450, (q * 13) % 290);
            }
            Vask::EndFrame();
            glFinish();
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            drawCalls += Vask::GetRenderStats().drawCalls;
            ++frames;
        }
        state.counters["draw_calls_per_frame"] = frames > 0 ? double(drawCalls) / double(frames) : 0.0;
        // Wall time from the frame's start to glFinish.
        state.counters["frame_ms"] = frames > 0 ? seconds * 1000.0 / double(frames) : 0.0;
        images.clear();
        Vask::SetMainFrameBuffer(0);
    }
    display->MainContext().Release();
}

BENCHMARK(BM_TexturedQuadFrame)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
