/*
 * Tests the cache that lets several handles share one loaded image. A request goes through the
 * cache to the installed image service, which here notes each path, so the tests can tell a fresh
 * load from a record found again. Handles count references on the record. Releasing the last one
 * only sets a flag, and the image goes at the next Clean, so the tests release first and clean
 * afterwards. Further tests cover handles to images outside the cache, requests from several
 * threads and the loader that fonts use.
 */
#include "ImageFileTest.h"

#include "framework/core/VaskString.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/FontImageLoader.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/ImageService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

using namespace Vask;
namespace fs = std::filesystem;
namespace fx = ImageFixtures;

namespace
{

// The real loader, counting its loads.
class CountingService : public ImageService
{
  public:
    DDImage* LoadImage(const std::string& path, PixelFormat format) override
    {
        // Noted before the real load, so failed loads are counted too.
        mPaths.push_back(path);
        return ImageService::LoadImage(path, format);
    }
    std::vector<std::string> mPaths;
};

// An image that reports its deletion.
class TrackedImage : public DDImage
{
  public:
    explicit TrackedImage(bool* deleted) : mDeleted(deleted) {}
    ~TrackedImage() override { *mDeleted = true; }
    // Written by the destructor, so the bool must outlive the image.
    bool* mDeleted;
};

class SharedImageTest : public VaskTest::ImageFileTest
{
  protected:
    void SetUp() override
    {
        ImageFileTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // set-up would go on with a half-prepared fixture.
        if (HasFatalFailure())
            return;
        mCache.SetImageService(&mCounting);
        fs::create_directories(mDir / "images");
        WritePng(mDir / "images" / "Ball.png", 4, 2, fx::Rgba(200, 200, 200, 200));
    }

    CountingService mCounting;
};

TEST_F(SharedImageTest, LoadsOncePerKeyIgnoringCase)
{
    bool isNew = false;
    SharedImageRef first = mCache.GetSharedImage(Path("images/Ball.png"), PixelFormat(0), "", &isNew);
    EXPECT_TRUE(isNew);
    ASSERT_TRUE(static_cast<DDImage*>(first));
    // Both the case of the path and the format differ from the first request, yet the record found
    // is the same.
    SharedImageRef second = mCache.GetSharedImage(Path("IMAGES/BALL.PNG"), PixelFormat_RGBA4444, "", &isNew);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(static_cast<Image*>(first), static_cast<Image*>(second));
    // The format of a later request is ignored.
    EXPECT_EQ(PixelFormat_RGBA8888, second->mPixelFormat);
    // One reference each for first and second.
    EXPECT_EQ(2, first.mSharedImage->mRefCount.load());
    // Loaded once, with the path text of the first request.
    ASSERT_EQ(1u, mCounting.mPaths.size());
    EXPECT_EQ(Path("images/Ball.png"), mCounting.mPaths[0]);
    // The image keeps its path in upper case, while the service was given the path as requested.
    EXPECT_STREQ(StringToUpper(Path("images/Ball.png")).c_str(), first->mFilePath);

    // Another variant is another record and another load.
    SharedImageRef variant = mCache.GetSharedImage(Path("images/Ball.png"), PixelFormat(0), "hd", &isNew);
    EXPECT_TRUE(isNew);
    EXPECT_NE(static_cast<Image*>(first), static_cast<Image*>(variant));
    EXPECT_EQ(2u, mCounting.mPaths.size());
    EXPECT_EQ(2u, mCache.mSharedImageMap.size());
}

TEST_F(SharedImageTest, FreedAtTheCleanupAfterTheLastReference)
{
    SharedImageRef ref = mCache.GetSharedImage(Path("images/Ball.png"), PixelFormat(0), "", nullptr);
    // A plain pointer adds no reference. It is kept to compare with the image handed out after the
    // release.
    DDImage* image = ref;
    ASSERT_TRUE(image);
    {
        // The copy raises the count to 2 and its destructor lowers it again. As ref still holds
        // the image, the cleanup flag must stay clear.
        SharedImageRef copy(ref);
        EXPECT_EQ(2, ref.mSharedImage->mRefCount.load());
    }
    EXPECT_FALSE(mCache.mCleanSharedImages.load());
    ref.Release();
    EXPECT_TRUE(mCache.mCleanSharedImages.load());
    // The release leaves the record in the map, which is what makes the next request cheap.
    ASSERT_EQ(1u, mCache.mSharedImageMap.size());

    // Taken up again before the cleanup: the same image, no load.
    bool isNew = true;
    ref = mCache.GetSharedImage(Path("images/Ball.png"), PixelFormat(0), "", &isNew);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(image, static_cast<DDImage*>(ref));
    EXPECT_EQ(1u, mCounting.mPaths.size());
    // The record is referenced again, so this cleanup must pass it over.
    mCache.Clean();
    EXPECT_EQ(1u, mCache.mSharedImageMap.size());

    ref.Release();
    mCache.Clean();
    EXPECT_TRUE(mCache.mSharedImageMap.empty());
    EXPECT_FALSE(mCache.mCleanSharedImages.load());
    // With the record gone, the same key needs a second load.
    ref = mCache.GetSharedImage(Path("images/Ball.png"), PixelFormat(0), "", &isNew);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(2u, mCounting.mPaths.size());
}

TEST_F(SharedImageTest, CleanupDeletesOnlyUnreferencedRootImages)
{
    bool rootDeleted = false;
    bool subDeleted = false;
    bool keptDeleted = false;
    TrackedImage* sub = new TrackedImage(&subDeleted);
    // A sub-image's record is dropped by the cleanup like the others, but the image itself is not
    // deleted.
    sub->mIsSubImage = true;
    SharedImageRef root = mCache.SetSharedImage("root", "", new TrackedImage(&rootDeleted), nullptr);
    SharedImageRef atlas = mCache.SetSharedImage("sub", "", sub, nullptr);
    SharedImageRef kept = mCache.SetSharedImage("kept", "", new TrackedImage(&keptDeleted), nullptr);

    // A key already present keeps its image; the given one stays the caller's.
    bool isNew = true;
    TrackedImage spare(&keptDeleted);
    SharedImageRef again = mCache.SetSharedImage("KEPT", "", &spare, &isNew);
    EXPECT_FALSE(isNew);
    EXPECT_NE(static_cast<DDImage*>(&spare), static_cast<DDImage*>(again));
    again.Release();

    root.Release();
    atlas.Release();
    // Nothing happens while the flag is clear.
    mCache.mCleanSharedImages = false;
    mCache.Clean();
    EXPECT_EQ(3u, mCache.mSharedImageMap.size());
    mCache.mCleanSharedImages = true;
    mCache.Clean();
    EXPECT_TRUE(rootDeleted);
    EXPECT_FALSE(subDeleted);
    EXPECT_FALSE(keptDeleted);
    // Only the record of kept is left, as its handle is still alive.
    EXPECT_EQ(1u, mCache.mSharedImageMap.size());
    // The cleanup left this image alone, so the test frees it. This sets subDeleted, so it has to
    // follow the checks above.
    delete sub;
}

TEST_F(SharedImageTest, FailedLoadsAndPlaceholderPaths)
{
    bool isNew = false;
    testing::internal::CaptureStdout();
    // A failed load still leaves a record, with a null image. The second request finds it, so
    // isNew ends as false, the service is called once and the error is printed once.
    SharedImageRef missing = mCache.GetSharedImage(Path("images/none.png"), PixelFormat(0), "", &isNew);
    SharedImageRef again = mCache.GetSharedImage(Path("images/none.png"), PixelFormat(0), "", &isNew);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(isNew);
    EXPECT_EQ(nullptr, static_cast<Image*>(missing));
    EXPECT_EQ(missing.mSharedImage, again.mSharedImage);
    EXPECT_EQ(1u, mCounting.mPaths.size());
    EXPECT_EQ("ERROR Image not loaded: " + Path("images/none.png") + "\n", output);

    // This path gets an empty image of width 0 without a call to the service: the load count stays
    // at 1 from the missing file.
    SharedImageRef placeholder = mCache.GetSharedImage("!render target", PixelFormat(0), "", &isNew);
    EXPECT_TRUE(isNew);
    ASSERT_TRUE(static_cast<DDImage*>(placeholder));
    EXPECT_EQ(0, placeholder->mWidth);
    EXPECT_EQ(1u, mCounting.mPaths.size());
}

TEST_F(SharedImageTest, UnsharedImagesInHandles)
{
    bool deleted = false;
    TrackedImage image(&deleted);
    SharedImageRef holder;
    // Assigning a MemoryImage pointer puts the image in the handle without a cache record, and
    // without ownership unless mOwnsUnshared is set.
    holder = static_cast<MemoryImage*>(&image);
    EXPECT_EQ(static_cast<Image*>(&image), static_cast<Image*>(holder));
    // The conversion to DDImage gives null for an unshared image, even though this object is one.
    EXPECT_EQ(nullptr, static_cast<DDImage*>(holder));
    SharedImageRef copy(holder);
    EXPECT_EQ(static_cast<MemoryImage*>(&image), static_cast<MemoryImage*>(copy));
    SharedImageRef assigned;
    // Unlike the copy constructor above, assignment from another handle does not carry an unshared
    // image over.
    assigned = holder;
    EXPECT_EQ(nullptr, static_cast<Image*>(assigned));

    // An owning handle deletes its image when released.
    bool ownedDeleted = false;
    SharedImageRef owner;
    owner = static_cast<MemoryImage*>(new TrackedImage(&ownedDeleted));
    owner.mOwnsUnshared = true;
    owner.Release();
    EXPECT_TRUE(ownedDeleted);
    // The first image was never owned by a handle, so it is still alive here.
    EXPECT_FALSE(deleted);
}

// A second request for an image still loading on another thread waits for it.
class SlowService : public ImageService
{
  public:
    DDImage* LoadImage(const std::string&, PixelFormat) override
    {
        // A promise can be set only once, so a second load would throw here, and the exception
        // would come out of the future's get().
        mStarted.set_value();
        mRelease.get_future().wait();
        ++mLoads;
        return new DDImage();
    }
    std::promise<void> mStarted;
    std::promise<void> mRelease;
    std::atomic<int> mLoads{0};
};

TEST_F(SharedImageTest, SecondRequestWaitsForTheLoad)
{
    SlowService slow;
    mCache.SetImageService(&slow);
    std::future<void> started = slow.mStarted.get_future();
    auto first = std::async(std::launch::async,
                            [&] { return mCache.GetSharedImage("slow.png", PixelFormat(0), "", nullptr); });
    // Wait until the first load is under way. Otherwise the second request could arrive first and
    // become the loading one.
    started.wait();
    std::atomic<bool> secondDone{false};
    auto second = std::async(std::launch::async,
                             [&]
                             {
                                 SharedImageRef ref =
                                     mCache.GetSharedImage("SLOW.PNG", PixelFormat(0), "", nullptr);
                                 secondDone = true;
                                 return ref;
                             });
    // Gives the second thread time to reach the cache. If it starts late the next check still
    // passes, so a slow machine cannot make the test fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(secondDone.load());
    // Lets the load finish. Both get() calls below would block for ever without it.
    slow.mRelease.set_value();
    SharedImageRef a = first.get();
    SharedImageRef b = second.get();
    ASSERT_TRUE(static_cast<DDImage*>(b));
    EXPECT_EQ(static_cast<DDImage*>(a), static_cast<DDImage*>(b));
    EXPECT_EQ(1, slow.mLoads.load());
    // slow is a local, so the cache must be given a service that outlives this test body.
    mCache.SetImageService(&mCounting);
}

// Counts stay exact when handles are copied and released on several threads.
TEST_F(SharedImageTest, CountsAreExactAcrossThreads)
{
    SharedImageRef ref = mCache.GetSharedImage(Path("images/Ball.png"), PixelFormat(0), "", nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 5000; ++i)
                {
                    // Each round takes two references, one by copying and one by lookup, and drops
                    // both at the end of the block. The count never falls to 0, because ref holds
                    // one throughout.
                    SharedImageRef copy(ref);
                    SharedImageRef other =
                        mCache.GetSharedImage(Path("images/BALL.png"), PixelFormat(0), "", nullptr);
                }
            });
    for (std::thread& t : threads)
        t.join();
    // After 4 times 5000 rounds only ref's own reference may remain. A lost or doubled update
    // would show as another number.
    EXPECT_EQ(1, ref.mSharedImage->mRefCount.load());
    EXPECT_EQ(1u, mCounting.mPaths.size());
}

TEST_F(SharedImageTest, FontLoaderSharesGlyphSheetsAs4444)
{
    FontImageLoader* loader = GetFontImageLoader();
    ASSERT_NE(nullptr, loader);
    FontImageRef sheet = loader->GetSharedImage(Path("images/Ball.png"));
    ASSERT_TRUE(sheet.HasImage());
    EXPECT_EQ(4, sheet.GetWidth());
    EXPECT_EQ(2, sheet.GetHeight());
    // The loader asks for 4444 itself. The same file requested with PixelFormat(0) in the first
    // test comes out as 8888.
    EXPECT_EQ(PixelFormat_RGBA4444, sheet.GetImage()->mPixelFormat);
    FontImageRef same = loader->GetSharedImage(Path("IMAGES/Ball.png"));
    EXPECT_EQ(sheet.GetImage(), same.GetImage());
    EXPECT_EQ(1u, mCounting.mPaths.size());
    EXPECT_FALSE(loader->GetSharedImage(Path("images/none.png")).HasImage());

    // Assigning empty references drops the last holds on the sheet. The map then empties
    // completely, so the record of the missing path goes as well.
    sheet = FontImageRef();
    same = FontImageRef();
    mCache.Clean();
    EXPECT_TRUE(mCache.mSharedImageMap.empty());
}

} // namespace
