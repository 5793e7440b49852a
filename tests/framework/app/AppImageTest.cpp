/*
 * Loads one small PNG through the application's image cache by way of the application itself, the
 * glyph-sheet loader and AppResourceLoader. The tests follow the cache entry's life: handles count
 * references, and an entry with none left stays in the map until a cleaning step removes it. The
 * last test ends the application early to see the font loader go with it.
 */
#include "tests/framework/app/AppImageFileTest.h"

#include "framework/app/AppResourceLoader.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/SharedImageRef.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace Vask;
namespace fs = std::filesystem;
namespace fx = ImageFixtures;

namespace
{

// One image file in the fixture's folder.
class AppImageTest : public VaskTest::AppImageFileTest
{
  protected:
    void SetUp() override
    {
        AppImageFileTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so the failure has to be
        // asked for here.
        if (HasFatalFailure())
            return;
        fs::create_directories(mDir / "images");
        WritePng(mDir / "images" / "Ball.png", 4, 2, fx::Rgba(200, 200, 200, 200));
    }
};

TEST_F(AppImageTest, TheUpdateStepCleansTheImageCache)
{
    SharedImageRef ref = mApp->GetSharedImage(Path("images/Ball.png"), "", nullptr);
    ASSERT_NE(static_cast<DDImage*>(ref), nullptr);
    EXPECT_NE(mApp->GetImageService(), nullptr);
    ref.Release();
    EXPECT_EQ(1u, mApp->mImageCache.mSharedImageMap.size());
    mApp->UpdateFrames();
    EXPECT_TRUE(mApp->mImageCache.mSharedImageMap.empty());

    // Glyph sheets go through the same cache once the shell has wired the application.
    FontImageRef sheet = GetFontImageLoader()->GetSharedImage(Path("images/Ball.png"));
    ASSERT_TRUE(sheet.HasImage());
    EXPECT_EQ(1u, mApp->mImageCache.mSharedImageMap.size());
}

// The resource manager's loader hands out table images as shared handles.
TEST_F(AppImageTest, ResourceLoaderHoldsTableReferences)
{
    AppResourceLoader loader(mApp.get());
    std::shared_ptr<Image> image = loader.GetSharedImage(Path("images/Ball.png"), PixelFormat_RGBA4444, "");
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelFormat_RGBA4444, image->mPixelFormat);
    // The name differs only in case and still finds the same entry, hence the count of 2 below.
    std::shared_ptr<Image> same = loader.GetSharedImage(Path("images/ball.png"), PixelFormat(0), "");
    EXPECT_EQ(image.get(), same.get());
    // The reference points into the map and must not be used once Clean has erased the entry.
    SharedImage& record = mApp->mImageCache.mSharedImageMap.begin()->second;
    EXPECT_EQ(2, record.mRefCount.load());
    same.reset();
    image.reset();
    EXPECT_EQ(0, record.mRefCount.load());
    mApp->mImageCache.Clean();
    EXPECT_TRUE(mApp->mImageCache.mSharedImageMap.empty());
    EXPECT_FALSE(loader.GetSharedImage(Path("images/none.png"), PixelFormat(0), ""));

    // An unshared image is the caller's alone.
    std::shared_ptr<Image> own = loader.GetImage(Path("images/Ball.png"));
    ASSERT_TRUE(own);
    EXPECT_EQ(4, own->mWidth);

    // Resource colours are 0xRRGGBB; pixels keep red in the low byte.
    loader.SetAlphaComposeColor(0xFF2010);
    // Red FF, green 20 and blue 10 come out reversed as 0x1020FF.
    EXPECT_EQ(0x1020FFu, ImageLib::gAlphaComposeColor.load());
    // The colour is a global that outlasts the test, so white is left behind for the next one.
    loader.SetAlphaComposeColor(0xFFFFFF);
    EXPECT_EQ(0xFFFFFFu, ImageLib::gAlphaComposeColor.load());
}

TEST_F(AppImageTest, TheFontLoaderGoesWithItsApplication)
{
    ASSERT_NE(GetFontImageLoader(), nullptr);
    mApp.reset();
    EXPECT_EQ(GetFontImageLoader(), nullptr) << "the loader would reach into a freed cache";
}

} // namespace
