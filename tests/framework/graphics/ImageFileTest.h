#pragma once

#include "ImageFixtures.h"
#include "RenderTestSupport.h"

#include "framework/graphics/FontImageLoader.h"
#include "framework/graphics/ImageCache.h"
#include "framework/graphics/ImageService.h"
#include "framework/graphics/SharedFontImageLoader.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace VaskTest
{

// A renderer test that loads images through the image service and an image cache over it (the
// font image loader too), with an empty folder of its own (mDir, removed afterwards) for the image
// files the test writes.
class ImageFileTest : public RendererTest
{
  protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        if (HasFatalFailure())
            return;
        mCache.SetImageService(&mService);
        Vask::SetFontImageLoader(&mFontLoader);
        mTemp = std::make_unique<VaskTest::TempDir>();
        mDir = mTemp->Path();
    }
    void TearDown() override
    {
        Vask::SetFontImageLoader(nullptr);
        mCache.Clear();
        RendererTest::TearDown();
        mTemp.reset();
    }

    std::string Path(const std::string& name) const { return (mDir / name).string(); }

    // A w x h RGBA PNG filled with pixel (red in the low byte).
    static void WritePng(const std::filesystem::path& path, int w, int h, uint32_t pixel)
    {
        const std::vector<uint32_t> pixels(size_t(w) * size_t(h), pixel);
        ImageFixtures::WritePng(path, ImageFixtures::RgbaPng(w, h, pixels));
    }

    std::unique_ptr<TempDir> mTemp;
    std::filesystem::path mDir;
    Vask::ImageService mService;
    Vask::ImageCache mCache;
    Vask::SharedFontImageLoader mFontLoader{&mCache};
};

} // namespace VaskTest
