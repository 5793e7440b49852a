/*
 * Checks an image cache that hands out one image for each path, ignoring letter case, and that
 * owns both what it loaded and what callers hand over for deletion. One group of tests reads real
 * PNG files and looks at live GL textures; the other replaces the application's loader with one
 * that logs requests and makes images that count their destruction. In both, a request goes from
 * the cache to the application's GetImage, and the result stays in mNamedImages until Clear or the
 * cache's destruction. Images handed over wait in mDeleteImages for the same moment. The cache has
 * to go before the context or application behind it.
 */
#include "game/ui/ImageMgr.h"

#include "tests/framework/app/AppImageFileTest.h"

#include "framework/app/VaskAppBase.h"
#include "framework/graphics/DDImage.h"
#include "platform/host/GlApi.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Vask;
namespace fs = std::filesystem;

namespace
{

// --- Real image files through the application's image service on a headless GL context. ---

class ImageMgrFiles : public VaskTest::AppImageFileTest
{
  protected:
    void SetUp() override
    {
        AppImageFileTest::SetUp();
        // A fatal failure in the base SetUp leaves just that function, so it has to be asked for
        // here before mDir is used.
        if (HasFatalFailure())
            return;
        fs::create_directories(mDir / "Images");
    }
    void TearDown() override
    {
        mCache.reset(); // its images go while the context is still current
        AppImageFileTest::TearDown();
    }

    // The name is relative to mDir. The qualified call is needed because this three-argument
    // version hides the base's WritePng.
    void WritePng(const std::string& name, int w, int h) { ImageFileTest::WritePng(mDir / name, w, h, ~0u); }

    // Held by pointer so that TearDown can destroy it early; a plain member would live on until
    // after the base TearDown.
    std::unique_ptr<ImageMgr> mCache = std::make_unique<ImageMgr>();
};

TEST_F(ImageMgrFiles, PathsDifferingInLetterCaseShareOneImage)
{
    WritePng("Images/Peg.png", 6, 3);
    // Preset to the opposite of the expected answer, so a call that fails to write the flag is
    // noticed. The other tests do the same.
    bool found = true;
    MemoryImage* first = mCache->GetImage(Path("Images/Peg.png"), &found, true);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(found);
    EXPECT_EQ(first->GetWidth(), 6);
    EXPECT_EQ(first->GetHeight(), 3);

    // The file system would not find these spellings: only the cache can answer them.
    for (const char* other : {"IMAGES/PEG.PNG", "images/peg.png", "Images/Peg.png"})
    {
        SCOPED_TRACE(other);
        // A hit gives the same image whether or not loading is allowed.
        for (bool load : {true, false})
        {
            found = false;
            EXPECT_EQ(mCache->GetImage(Path(other), &found, load), first);
            EXPECT_TRUE(found);
        }
    }
    // Seven requests in four spellings-by-turn have gone in by now, one first and six in the loop,
    // and they share one entry.
    ASSERT_EQ(mCache->mNamedImages.size(), 1u);
    EXPECT_EQ(mCache->mNamedImages.begin()->first, Path("Images/Peg.png"));
}

TEST_F(ImageMgrFiles, RequestWithoutLoadLeavesAnEntryThatALaterLoadFills)
{
    // The file exists, so the null result below comes from load being false and not from a missing
    // file.
    WritePng("Images/Brick.png", 4, 4);
    bool found = true;
    EXPECT_EQ(mCache->GetImage(Path("Images/Brick.png"), &found, false), nullptr);
    EXPECT_FALSE(found);
    // Asserted before at() is used, which throws for an absent key.
    ASSERT_EQ(mCache->mNamedImages.count(Path("Images/Brick.png")), 1u);
    EXPECT_EQ(mCache->mNamedImages.at(Path("Images/Brick.png")), nullptr);

    found = true;
    MemoryImage* image = mCache->GetImage(Path("Images/Brick.png"), &found, true);
    ASSERT_NE(image, nullptr);
    // The entry was there already, but a null image in it still counts as not found.
    EXPECT_FALSE(found);
    EXPECT_EQ(mCache->mNamedImages.size(), 1u);
    EXPECT_EQ(mCache->mNamedImages.at(Path("Images/Brick.png")), image);
}

TEST_F(ImageMgrFiles, FailedLoadIsTriedAgain)
{
    bool found = true;
    EXPECT_EQ(mCache->GetImage(Path("Images/Late.png"), &found, true), nullptr);
    EXPECT_FALSE(found);
    // The found pointer is optional.
    EXPECT_EQ(mCache->GetImage(Path("Images/Late.png"), nullptr, true), nullptr);

    // The file appears after two failed requests. The null they left behind must not be taken as a
    // lasting answer, or this third request would fail too.
    WritePng("Images/Late.png", 2, 5);
    found = true;
    MemoryImage* image = mCache->GetImage(Path("Images/Late.png"), &found, true);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(found);
    EXPECT_EQ(image->GetHeight(), 5);
    EXPECT_EQ(mCache->mNamedImages.size(), 1u);
}

// Clear frees the textures of cached and handed-over images, and a later request reloads.
TEST_F(ImageMgrFiles, ClearDeletesEverythingAndLaterRequestsReload)
{
    WritePng("Images/Peg.png", 6, 3);
    WritePng("Images/Glow.png", 8, 8);
    MemoryImage* peg = mCache->GetImage(Path("Images/Peg.png"), nullptr, true);
    ASSERT_NE(peg, nullptr);
    // Loaded straight from the application, so the cache does not know this image until
    // AddDeleteImage passes it the ownership.
    DDImage* built = mApp->GetImage(Path("Images/Glow.png"), false);
    ASSERT_NE(built, nullptr);
    mCache->AddDeleteImage(built);
    // Also handed over while cached: deleted once (ASan builds catch a second deletion).
    mCache->AddDeleteImage(peg);
    // The texture names are copied now because Clear deletes the images that hold them.
    const GLuint textures[] = {peg->mTexture, built->mTexture};
    // GL reports a name as a texture once it has been bound and until it is deleted, so this also
    // shows that both loads really made one.
    for (GLuint texture : textures)
        EXPECT_TRUE(glIsTexture(texture));

    mCache->Clear();
    EXPECT_TRUE(mCache->mNamedImages.empty());
    EXPECT_TRUE(mCache->mDeleteImages.empty());
    for (GLuint texture : textures)
        EXPECT_FALSE(glIsTexture(texture));

    bool found = true;
    // Not compared with peg, which now dangles: the allocator may give the new image the same
    // address. The false flag is what proves the reload.
    MemoryImage* again = mCache->GetImage(Path("Images/Peg.png"), &found, true);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(found);
    EXPECT_EQ(again->GetWidth(), 6);
    EXPECT_EQ(mCache->mNamedImages.size(), 1u);
}

// --- Deletion counting: an application whose loader makes images that count their deletions. ---

// Counts its destructions by serial number. A second deletion of one image is caught by the
// allocator (and by the address sanitizer in sanitized builds), not by the count.
struct CountedImage : DDImage
{
    // Serials start at 1 and run on from test to test, so no two images share a number even after
    // the counts are cleared.
    CountedImage() : mSerial(++Serials()) {}
    ~CountedImage() override { ++Deletions()[mSerial]; }

    static int& Serials()
    {
        static int serials = 0;
        return serials;
    }
    static std::map<int, int>& Deletions()
    {
        static std::map<int, int> deletions;
        return deletions;
    }
    // The cast is unchecked: pass it nothing but images created as CountedImage.
    static int Serial(Image* image) { return static_cast<CountedImage*>(image)->mSerial; }

    int mSerial;
};

// Loads succeed for the listed paths (exact letter case, like the file system) and are logged.
class CountingApp : public VaskAppBase
{
  public:
    using VaskAppBase::GetImage;
    // The using declaration above keeps the base's other GetImage overloads visible, which this
    // override would otherwise hide.
    DDImage* GetImage(const std::string& path, bool) override
    {
        // Logged before the lookup, so failed loads appear as well.
        loads.push_back(path);
        return files.count(path) ? new CountedImage() : nullptr;
    }

    std::set<std::string> files;
    std::vector<std::string> loads;
};

// The cache is given no pointer to the application, yet its loads must land in CountingApp; the
// log in the first test below confirms that they do.
class ImageMgrOwnership : public ::testing::Test
{
  protected:
    void TearDown() override
    {
        mCache.reset();
        mApp.reset();
        // Cleared last, because destroying the cache above still adds counts.
        CountedImage::Deletions().clear();
    }

    std::unique_ptr<CountingApp> mApp = std::make_unique<CountingApp>();
    std::unique_ptr<ImageMgr> mCache = std::make_unique<ImageMgr>();
};

TEST_F(ImageMgrOwnership, OnlyTheFirstRequestOfAPathLoads)
{
    mApp->files = {"/res/Images/Peg.png"};
    bool found = true;
    MemoryImage* peg = mCache->GetImage("/res/Images/Peg.png", &found, true);
    ASSERT_NE(peg, nullptr);
    EXPECT_FALSE(found);
    // Another spelling is a hit, so the log below keeps its single entry.
    EXPECT_EQ(mCache->GetImage("/RES/images/PEG.png", &found, true), peg);
    EXPECT_TRUE(found);
    EXPECT_EQ(mApp->loads, std::vector<std::string>{"/res/Images/Peg.png"});

    // Misses load every time they are asked to, and never without being asked.
    EXPECT_EQ(mCache->GetImage("/res/none.png", &found, false), nullptr);
    // Of the three misses, the first may not load and leaves no log entry. The other two each
    // reach the loader with the spelling they were asked with, although they differ only in case.
    EXPECT_EQ(mCache->GetImage("/res/none.png", &found, true), nullptr);
    EXPECT_EQ(mCache->GetImage("/res/NONE.png", &found, true), nullptr);
    EXPECT_FALSE(found);
    EXPECT_EQ(mApp->loads,
              (std::vector<std::string>{"/res/Images/Peg.png", "/res/none.png", "/res/NONE.png"}));
}

TEST_F(ImageMgrOwnership, EveryImageIsDeletedExactlyOnce)
{
    mApp->files = {"/res/a.png", "/res/b.png"};
    MemoryImage* a = mCache->GetImage("/res/a.png", nullptr, true);
    MemoryImage* b = mCache->GetImage("/res/b.png", nullptr, true);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    auto* built = new CountedImage();
    // A control that the cache never gets: its count must still be 0 after Clear.
    auto unused = std::make_unique<CountedImage>();
    const int serialA = CountedImage::Serial(a);

    // Null is ignored and not queued.
    mCache->AddDeleteImage(nullptr);
    EXPECT_TRUE(mCache->mDeleteImages.empty());
    // The three images cover the ways of being held: built is handed over twice, a is cached and
    // handed over twice, b is just cached. Each must be destroyed once.
    mCache->AddDeleteImage(built);
    mCache->AddDeleteImage(built);
    mCache->AddDeleteImage(a); // cached and handed over
    mCache->AddDeleteImage(a);

    // Serials are read while the images are alive; after Clear the pointers dangle.
    const std::vector<int> serials = {serialA, CountedImage::Serial(b), CountedImage::Serial(built)};
    mCache->Clear();
    for (int serial : serials)
        EXPECT_EQ(CountedImage::Deletions()[serial], 1) << serial;
    EXPECT_EQ(CountedImage::Deletions()[unused->mSerial], 0);

    // A second Clear has nothing left to delete.
    mCache->Clear();
    EXPECT_EQ(CountedImage::Deletions()[serialA], 1);
}

TEST_F(ImageMgrOwnership, DestructionDeletesWhatIsHeld)
{
    mApp->files = {"/res/a.png"};
    MemoryImage* a = mCache->GetImage("/res/a.png", nullptr, true);
    ASSERT_NE(a, nullptr);
    auto* built = new CountedImage();
    // Taken before the reset for the same reason. No Clear is called here, so the cache's
    // destructor alone has to delete a and built, again once each although a is held twice.
    const std::vector<int> serials = {CountedImage::Serial(a), built->mSerial};
    mCache->AddDeleteImage(built);
    mCache->AddDeleteImage(a);
    mCache.reset();
    for (int serial : serials)
        EXPECT_EQ(CountedImage::Deletions()[serial], 1) << serial;
}

} // namespace
