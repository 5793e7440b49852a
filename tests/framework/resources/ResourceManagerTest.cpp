/*
 * Drives ResourceManager through group loading, lookups, error texts and release, with a fake
 * loader and a fake sound manager behind it. Tests register records straight into the manager's
 * maps, list in mLoader.mFiles which files exist, and then load a group, either in one go with
 * LoadResources or step by step with StartLoadResources and LoadNextResource. Results are read
 * back from the lookups, the error text and the logs and counters the fakes keep. The manager
 * holds on to its first error until a new pass starts, so a test that expects a second text must
 * open another pass or use a fresh Fixture. The last test swaps the fakes for a
 * BundleResourceLoader over a temporary folder and a NullSoundManager.
 */
#include "ResourceTestSupport.h"
#include "TempFiles.h"

#include "framework/audio/NullSoundManager.h"
#include "framework/core/AutoCrit.h"
#include "framework/core/CritSect.h"
#include "framework/resources/BundleResourceLoader.h"
#include "framework/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using ResTest::AsFake;
using ResTest::FakeImage;
using Vask::ResourceManager;

namespace
{

// A manager over the fake loader and sound manager, with helpers that register records.
struct Fixture
{
    // The two fakes need each other's address, so they are linked before the manager is given the
    // loader. FailureTexts later cuts mSounds from the loader again to play a loader without a
    // sound manager.
    Fixture()
    {
        mLoader.mSounds = &mSounds;
        mSounds.mLoader = &mLoader;
        mManager.SetLoader(&mLoader);
    }

    // Registers the record without resolving its path, so a test has to give the full file name
    // with its extension. The record is handed to the map as a raw pointer and also returned,
    // which lets a test set further fields before loading; no test deletes it.
    ResourceManager::ImageRes* AddImage(const std::string& id, const std::string& group,
                                        const std::string& path)
    {
        auto* res = new ResourceManager::ImageRes();
        Fill(res, id, group, path);
        // A one by one grid and white as alpha colour are also what the manifest reader gives an
        // image without such attributes, so records made here load like plain manifest images.
        res->mRows = res->mCols = 1;
        res->mAlphaColor = 0xFFFFFF;
        mManager.InsertToMap(mManager.mImageMap, res);
        return res;
    }
    ResourceManager::AtlasRes* AddAtlas(const std::string& id, const std::string& group,
                                        const std::string& path)
    {
        auto* res = new ResourceManager::AtlasRes();
        Fill(res, id, group, path);
        res->mAlphaColor = 0xFFFFFF;
        mManager.InsertToMap(mManager.mAtlasMap, res);
        return res;
    }
    // The link between entry and atlas goes both ways. A null atlas leaves the entry without a
    // parent, which loading the group accepts and only the lookup refuses.
    ResourceManager::AtlasImageRes* AddEntry(const std::string& id, const std::string& group,
                                             ResourceManager::AtlasRes* atlas)
    {
        auto* res = new ResourceManager::AtlasImageRes();
        Fill(res, id, group, "");
        // The six numbers all differ, so a mix-up of x with y, width with height or rows with
        // columns shows in the atlas test.
        res->mX = 4;
        res->mY = 8;
        res->mWidth = 16;
        res->mHeight = 32;
        res->mRows = 2;
        res->mCols = 3;
        res->mAtlas = atlas;
        if (atlas != nullptr)
            atlas->mAtlasImages.push_back(res);
        mManager.InsertToMap(mManager.mAtlasImageMap, res);
        return res;
    }
    ResourceManager::SoundRes* AddSound(const std::string& id, const std::string& group,
                                        const std::string& path)
    {
        auto* res = new ResourceManager::SoundRes();
        Fill(res, id, group, path);
        // A volume of -1.0 stands for "not given"; loading turns it into a base volume of 1.0, as
        // SoundVolumeAndPanDefaults checks.
        res->mVolume = -1.0;
        mManager.InsertToMap(mManager.mSoundMap, res);
        return res;
    }
    ResourceManager::FontRes* AddFont(const std::string& id, const std::string& group,
                                      const std::string& path)
    {
        auto* res = new ResourceManager::FontRes();
        Fill(res, id, group, path);
        mManager.InsertToMap(mManager.mFontMap, res);
        return res;
    }
    // Sets the fields that all record kinds share. Atlas entries pass an empty path because they
    // have no file of their own.
    static void Fill(ResourceManager::BaseRes* res, const std::string& id, const std::string& group,
                     const std::string& path)
    {
        res->mId = id;
        res->mGroup = group;
        res->mPath = path;
    }

    // The order of these members matters: the manager is declared last and so destroyed first,
    // while the loader and sounds it points to still exist.
    ResTest::FakeLoader mLoader;
    ResTest::FakeSounds mSounds;
    ResourceManager mManager{nullptr};
};

// Inheriting Fixture gives each test one ready set to work on, while table tests can still create
// a separate Fixture for each case.
class Manager : public ::testing::Test, public Fixture
{
};

// Covers the step by step interface. LoadNextResource loads one resource per call and skips
// records that have nothing to load, so the number of true results is smaller than the number of
// records.
TEST_F(Manager, LoadsAGroupOneResourcePerCall)
{
    mLoader.mFiles = {"a.png", "atlas.png", "s.wav", "f.txt"};
    AddImage("A", "Game", "a.png");
    AddImage("P", "Game", "!program")->mFromProgram = true;
    auto* atlas = AddAtlas("ATL", "Game", "atlas.png");
    AddEntry("SUB", "Game", atlas);
    AddSound("S", "Game", "s.wav");
    AddFont("F", "Game", "f.txt");
    AddImage("OTHER", "Menu", "a.png");

    EXPECT_EQ(mManager.GetNumResources("Game"), 5); // the program image is not counted
    // The empty name spans all groups and here gives all seven records, the program image
    // included.
    EXPECT_EQ(mManager.GetNumResources(""), 7);

    mManager.StartLoadResources("Game");
    int loaded = 0;
    while (mManager.LoadNextResource())
        ++loaded;
    // Four of the six Game records need a load: A, ATL, S and F. The program image has no file,
    // and SUB is cut from its atlas only when it is looked up.
    EXPECT_EQ(loaded, 4);
    EXPECT_FALSE(mManager.HadError());
    EXPECT_FALSE(mManager.IsGroupLoaded("Game")); // the driver marks the group
    EXPECT_NE(mManager.GetImageThrow("A"), nullptr);
    // The first sound takes the first free slot, so its id is 0, which is a valid id; an unloaded
    // sound has -1.
    EXPECT_EQ(mManager.GetSoundThrow("S"), 0);
    EXPECT_NE(mManager.GetFontThrow("F"), nullptr);
    EXPECT_TRUE(mSounds.mSlots[0].mLoaded);
    // The loader's folder has been put in front of the record's path by the time the file is
    // requested.
    EXPECT_EQ(mSounds.mSlots[0].mPath, "/res/s.wav");

    // A second pass finds everything loaded.
    mManager.StartLoadResources("Game");
    // The same thread may open a new pass without closing the old one. The request count stays at
    // two, one for a.png and one for atlas.png, which shows that loaded records are not asked for
    // again.
    EXPECT_FALSE(mManager.LoadNextResource());
    EXPECT_EQ(mLoader.mImageRequests.size(), 2u);
}

TEST_F(Manager, LoadResourcesMarksTheGroupAndAllowsInputRenewal)
{
    mLoader.mFiles = {"a.png"};
    AddImage("A", "Game", "a.png");
    // This flag is static and shared by all managers, so it is cleared first in case an earlier
    // test left it set. The exchange below reads it and clears it again for the tests that follow.
    ResourceManager::mUpdateAllowInputTimeStamp = false;
    EXPECT_TRUE(mManager.LoadResources("Game"));
    EXPECT_TRUE(ResourceManager::mUpdateAllowInputTimeStamp.exchange(false));
    // Group marks are compared without regard to case, unlike the group names on the records,
    // which have to match exactly.
    EXPECT_TRUE(mManager.IsGroupLoaded("game"));

    // A group no record names loads and is marked.
    EXPECT_TRUE(mManager.LoadResources("Nothing"));
    EXPECT_TRUE(mManager.IsGroupLoaded("Nothing"));
}

// A group loaded on a second thread (the main thread showing a menu) while the loading thread's
// pass runs waits for the pass to end: the pass keeps its position and its error, and the
// second thread, which holds the graphics lock as a frame's drawing does, lets go of it while
// it waits, so the pass can still make its textures under that lock.
TEST_F(Manager, ASecondThreadsLoadWaitsForTheOpenPass)
{
    // x.png is left out of the list so that the pass on Game ends with an error, which the load of
    // Menu must not clear while that pass is open.
    mLoader.mFiles = {"a.png", "b.png", "c.png", "m.png"};
    AddImage("A", "Game", "a.png");
    AddImage("B", "Game", "b.png");
    AddImage("C", "Game", "c.png");
    AddImage("X", "Game", "x.png");
    AddImage("M", "Menu", "m.png");

    std::thread main;
    std::atomic<bool> mainLoaded{false};
    // The loader calls this hook on whichever thread is requesting an image, so it also runs on
    // the second thread for m.png. There the path test ends the condition before main is read, so
    // the second thread does not touch its own thread object.
    mLoader.mOnImage = [&](const std::string& path)
    {
        // Texture creation takes the graphics lock.
        Vask::AutoCrit texture(Vask::GraphicsCritSect);
        if (path != "/res/b.png" || main.joinable())
            return;
        // Started while b.png is being loaded, so the pass is certainly open by then. The joinable
        // test above keeps a thread that is already running from being assigned over, which would
        // end the program.
        main = std::thread(
            [&]
            {
                Vask::AutoCrit frame(Vask::GraphicsCritSect);
                mainLoaded = mManager.LoadResources("Menu");
                // The wait inside LoadResources gives up the graphics lock and has to take it back
                // before returning; otherwise the frame guard would release a lock this thread
                // does not hold.
                EXPECT_TRUE(Vask::GraphicsCritSect.HeldByCurrentThread());
            });
        // Time for the other thread to get in the way, were it let.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    };

    mManager.StartLoadResources("Game");
    int loaded = 0;
    while (mManager.LoadNextResource())
        ++loaded;
    // A, B and C load and X fails, so the count is three. The error is still X's, which shows that
    // the second thread has not started a pass of its own and wiped it.
    EXPECT_EQ(loaded, 3);
    EXPECT_EQ(mManager.GetErrorText(), "Failed to load image: x.png");
    // A false result from LoadNextResource does not close the pass. The second thread stays
    // blocked until EndLoadResources.
    EXPECT_FALSE(mainLoaded);
    // This lets the waiting thread go on, so it must come before the join; the other way round the
    // two threads would wait for each other.
    mManager.EndLoadResources();
    ASSERT_TRUE(main.joinable());
    main.join();
    EXPECT_TRUE(mainLoaded);
    EXPECT_TRUE(mManager.IsGroupLoaded("Menu"));
    EXPECT_NE(mManager.GetImageThrow("M"), nullptr);
    // Requests are logged in order, failed ones included. m.png stands last, after x.png, so
    // nothing of Menu was loaded in the middle of the pass on Game.
    EXPECT_EQ(mLoader.mImageRequests, (std::vector<std::string>{"/res/a.png", "/res/b.png", "/res/c.png",
                                                                "/res/x.png", "/res/m.png"}));
}

// Records are tried in the order they were registered. A loads, B fails, and S and C are not
// reached although C's file exists.
TEST_F(Manager, FirstErrorStopsTheGroupAndStays)
{
    mLoader.mFiles = {"a.png"};
    AddImage("A", "Game", "a.png");
    AddImage("B", "Game", "missing.png");
    AddSound("S", "Game", "missing.wav");
    AddImage("C", "Game", "a.png");

    EXPECT_FALSE(mManager.LoadResources("Game"));
    EXPECT_EQ(mManager.GetErrorText(), "Failed to load image: missing.png");
    EXPECT_FALSE(mManager.IsGroupLoaded("Game"));
    // The records are read straight from the map because GetImageThrow would throw for C, which is
    // not loaded.
    EXPECT_NE(static_cast<ResourceManager::ImageRes*>(mManager.mImageMap.at("A"))->mImage, nullptr);
    EXPECT_EQ(static_cast<ResourceManager::ImageRes*>(mManager.mImageMap.at("C"))->mImage, nullptr);

    // One-at-a-time: the failed record is passed, and nothing loads while the error stands.
    mManager.StartLoadResources("Game");
    // Opening the pass cleared the error. This call skips A, which is loaded, and fails on B
    // again; the next one returns false at once because that new error stands, so C stays
    // unloaded.
    EXPECT_FALSE(mManager.LoadNextResource());
    EXPECT_FALSE(mManager.LoadNextResource());
    EXPECT_EQ(mManager.GetErrorText(), "Failed to load image: missing.png");
    EXPECT_EQ(static_cast<ResourceManager::ImageRes*>(mManager.mImageMap.at("C"))->mImage, nullptr);

    // A failed lookup keeps the earlier error as its message.
    try
    {
        // C is registered but not loaded, so the lookup fails. It does not replace the stored
        // error, and the exception carries the stored text instead of one about C.
        mManager.GetImageThrow("C");
        FAIL() << "no exception";
    }
    catch (const Vask::ResourceManagerException& e)
    {
        EXPECT_EQ(e.mMessage, "Failed to load image: missing.png");
    }
}

// Before each load the loader hears of the image and font files of the next six resources to
// load, each once; at the group's end, or its first failure, that nothing more is coming.
TEST_F(Manager, HintsAtTheFilesOfTheNextResources)
{
    mLoader.mFiles = {"0.png", "1.png", "2.png", "3.png", "4.png",
                      "5.png", "6.png", "f.txt", "s.wav", "d.png"};
    // The Game group mixes records that name an image or font file with some that do not: a
    // program image, a sound and a font that refers to another. The last three kinds give no hint
    // and take up none of the six places.
    AddImage("P", "Game", "!program")->mFromProgram = true;
    AddImage("I0", "Game", "0.png")->mA4R4G4B4 = true;
    AddSound("S", "Game", "s.wav");
    AddFont("F", "Game", "f.txt");
    AddFont("R", "Game", "!ref:F");
    AddImage("I1", "Game", "1.png")->mVariant = "v";
    AddImage("I2", "Game", "2.png");
    AddAtlas("I3", "Game", "3.png");
    AddImage("I4", "Game", "4.png");
    AddImage("I5", "Game", "5.png");
    AddImage("I6", "Game", "6.png");
    AddImage("D", "Menu", "d.png");
    ASSERT_TRUE(mManager.LoadResources("Menu"));
    AddImage("D2", "Game", "d.png");
    // Giving D2 the image that D already holds makes it count as loaded, so d.png must appear
    // neither as a hint nor as a load in the pass on Game.
    static_cast<ResourceManager::ImageRes*>(mManager.mImageMap.at("D2"))->mImage =
        static_cast<ResourceManager::ImageRes*>(mManager.mImageMap.at("D"))->mImage;
    // Drops what loading Menu has logged, so the comparison below covers the pass on Game alone.
    mLoader.mComing.clear();

    ASSERT_TRUE(mManager.LoadResources("Game"));
    const std::string white = std::to_string(0xFFFFFF);
    // An image hint is logged as path, pixel format, variant and alpha colour in decimal, here
    // 16777215; an empty variant leaves two spaces. Before the first load the six places go to
    // 0.png, f.txt and 1.png to 4.png. Once 0.png is loaded, the window moves on past it and takes
    // in 5.png, and after the font 6.png, both before 1.png is loaded.
    const std::vector<std::string> expected = {"image /res/0.png 2  " + white,
                                               "font /res/f.txt",
                                               "image /res/1.png 0 v " + white,
                                               "image /res/2.png 0  " + white,
                                               "image /res/3.png 0  " + white,
                                               "image /res/4.png 0  " + white,
                                               "load /res/0.png",
                                               "image /res/5.png 0  " + white,
                                               "image /res/6.png 0  " + white,
                                               "load /res/1.png",
                                               "load /res/2.png",
                                               "load /res/3.png",
                                               "load /res/4.png",
                                               "load /res/5.png",
                                               "load /res/6.png",
                                               "none"};
    EXPECT_EQ(expected, mLoader.mComing);

    mLoader.mComing.clear();
    mLoader.mFiles.erase("2.png");
    // Releasing the group makes its images count as unloaded again, so the next call really
    // requests them and runs into the file removed above.
    mManager.DeleteResources("Game");
    EXPECT_FALSE(mManager.LoadResources("Game"));
    ASSERT_FALSE(mLoader.mComing.empty());
    // The failed request is the last but one entry, with only the closing "none" after it, so no
    // later file is requested once 2.png has failed.
    EXPECT_EQ("load /res/2.png", mLoader.mComing[mLoader.mComing.size() - 2]);
    EXPECT_EQ("none", mLoader.mComing.back());
}

// Each row sets up one reason for a load to fail and gives the exact text. The texts name the path
// as registered, without the loader's folder, except for a missing path, where the id is used.
TEST_F(Manager, FailureTexts)
{
    struct Case
    {
        const char* mName;
        std::function<void(Fixture&)> mSetup;
        const char* mText;
    } cases[] = {
        {"image without path", [](Fixture& t) { t.AddImage("NOPATH", "G", ""); },
         "Image has no path: NOPATH"},
        {"image not loaded", [](Fixture& t) { t.AddImage("I", "G", "gone.png"); },
         "Failed to load image: gone.png"},
        {"font image not loaded",
         [](Fixture& t)
         {
             // The description exists and the strip image does not, so the font gets as far as
             // being created before it fails. The error then names the image, not the font.
             t.mLoader.mFiles = {"f.txt"};
             t.AddFont("F", "G", "f.txt")->mImagePath = "fimg.png";
         },
         "Failed to load image: fimg.png"},
        {"no sound manager",
         [](Fixture& t)
         {
             // s.wav is not in the file list either, yet the text is about sound ids, so a free id
             // is asked for before the file is opened.
             t.mLoader.mSounds = nullptr;
             t.AddSound("S", "G", "s.wav");
         },
         "Out of free sound ids"},
        {"sound not loaded", [](Fixture& t) { t.AddSound("S", "G", "gone.wav"); },
         "Failed to load sound: gone.wav"},
        {"system font", [](Fixture& t) { t.AddFont("F", "G", "Arial")->mSysFont = true; },
         "SysFont not supported"},
        {"missing ref font", [](Fixture& t) { t.AddFont("F", "G", "!ref:BASE"); },
         "Ref font not found: BASE"},
        {"font description not loaded", [](Fixture& t) { t.AddFont("F", "G", "gone.txt"); },
         "Failed to load font: gone.txt"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // A new fixture for each row keeps an error or record of one case out of the next.
        Fixture t;
        c.mSetup(t);
        EXPECT_FALSE(t.mManager.LoadResources("G"));
        EXPECT_EQ(t.mManager.GetErrorText(), c.mText);
        // A font that was created before its load failed must be released again, or it would still
        // be counted here.
        EXPECT_EQ(t.mLoader.mLiveFonts, 0);
    }
}

// A record that is registered but not loaded and an id that was not registered give the same text,
// so a caller cannot tell them apart by the message. Atlas entries use the wording for images.
TEST_F(Manager, LookupsThrowForUnknownOrUnloadedIds)
{
    AddImage("I", "G", "i.png");
    AddSound("S", "G", "s.wav");
    AddFont("F", "G", "f.txt");
    AddAtlas("A", "G", "a.png");
    struct Case
    {
        std::function<void()> mLookup;
        const char* mText;
    } cases[] = {
        {[&] { mManager.GetImageThrow("I"); }, "Image resource not found: I"},
        {[&] { mManager.GetImageThrow("nope"); }, "Image resource not found: nope"},
        {[&] { mManager.GetSoundThrow("S"); }, "Sound resource not found: S"},
        {[&] { mManager.GetFontThrow("F"); }, "Font resource not found: F"},
        {[&] { mManager.GetAtlasThrow("A"); }, "Atlas resource not found: A"},
        {[&] { mManager.GetAtlasImageThrow("nope"); }, "Image resource not found: nope"},
    };
    for (const Case& c : cases)
    {
        mManager.StartLoadResources("none"); // clears the error
        try
        {
            c.mLookup();
            ADD_FAILURE() << "no exception for " << c.mText;
        }
        catch (const Vask::ResourceManagerException& e)
        {
            EXPECT_EQ(e.mMessage, c.mText);
            EXPECT_TRUE(mManager.HadError());
        }
    }
    // GetFont reports the same two conditions by returning null instead of throwing.
    EXPECT_EQ(mManager.GetFont("F"), nullptr);
    EXPECT_EQ(mManager.GetFont("nope"), nullptr);
}

// When several format flags are set, one wins: 4444 goes before 565, then 8888, then 5551. The
// second row has all four set and gives RGBA4444; without a flag the format is 0.
TEST_F(Manager, PixelFormatPrecedence)
{
    struct Case
    {
        bool m4444, m565, m8888, m5551;
        int mFormat;
    } cases[] = {
        {true, false, true, false, Vask::PixelFormat_RGBA4444},
        {true, true, true, true, Vask::PixelFormat_RGBA4444},
        {false, true, true, true, Vask::PixelFormat_RGB565},
        {false, false, true, true, Vask::PixelFormat_RGBA8888},
        {false, false, false, true, Vask::PixelFormat_RGBA5551},
        {false, false, false, false, 0},
    };
    mLoader.mFiles = {"a.png"};
    int n = 0;
    for (const Case& c : cases)
    {
        auto* res = AddImage("I" + std::to_string(n), "G", "a.png");
        // Images are shared by path and variant. With one variant for all, the six records would
        // end up on a single image and could not show six formats.
        res->mVariant = "v" + std::to_string(n++); // a fresh shared image each time
        res->mA4R4G4B4 = c.m4444;
        res->mR5G6B5 = c.m565;
        res->mA8R8G8B8 = c.m8888;
        res->mA1R5G5B5 = c.m5551;
    }
    ASSERT_TRUE(mManager.LoadResources("G"));
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(AsFake(mManager.GetImageThrow("I" + std::to_string(i)).get())->mFormat, cases[i].mFormat)
            << i;
}

TEST_F(Manager, ImageLoadAppliesComposeColourGridAndAnimationAndSharesByPathAndVariant)
{
    mLoader.mFiles = {"a.png"};
    auto* a = AddImage("A", "G", "a.png");
    a->mAlphaColor = 0xFF0000;
    a->mRows = 2;
    a->mCols = 4;
    a->mAnimInfo.mAnimType = 3;
    a->mAnimInfo.mFrameDelay = 5;
    AddImage("B", "G", "a.png");
    AddImage("C", "G", "a.png")->mVariant = "blue";
    AddImage("D", "G", "gone.png")->mAlphaColor = 0x00FF00;

    // D has no file and is registered last, so the call fails only after A, B and C have been
    // loaded and can be inspected.
    EXPECT_FALSE(mManager.LoadResources("G"));
    // The colour is set for each load and put back after it, failed or not.
    EXPECT_EQ(mLoader.mComposeLog, std::vector<uint32_t>({0xFF0000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                                          0xFFFFFF, 0x00FF00, 0xFFFFFF}));
    FakeImage* image = AsFake(mManager.GetImageThrow("A").get());
    EXPECT_EQ(image->mPath, "/res/a.png");
    EXPECT_EQ(image->mNumRows, 1); // B shares the image and set its own grid last
    // B brings no animation, so the one A put on the shared image stays, although the grid was
    // replaced.
    ASSERT_NE(image->mAnimInfo, nullptr);
    EXPECT_EQ(image->mAnimInfo->mFrameDelay, 5);
    EXPECT_EQ(mManager.GetImageThrow("A"), mManager.GetImageThrow("B"));
    EXPECT_NE(mManager.GetImageThrow("A"), mManager.GetImageThrow("C"));
}

// Sound A keeps the marker for "not given" and plays at full base volume in the centre, while B's
// values are passed on unchanged. Slots are handed out in registration order, so A has slot 0 and
// B slot 1.
TEST_F(Manager, SoundVolumeAndPanDefaults)
{
    mLoader.mFiles = {"a.wav", "b.wav"};
    AddSound("A", "G", "a.wav");
    auto* b = AddSound("B", "G", "b.wav");
    b->mVolume = 0.5;
    b->mPan = -20;
    ASSERT_TRUE(mManager.LoadResources("G"));
    EXPECT_EQ(mSounds.mSlots[0].mBaseVolume, 1.0);
    EXPECT_EQ(mSounds.mSlots[0].mBasePan, 0);
    EXPECT_EQ(mSounds.mSlots[1].mBaseVolume, 0.5);
    EXPECT_EQ(mSounds.mSlots[1].mBasePan, -20);
}

TEST_F(Manager, FontTagsRefsAndImages)
{
    mLoader.mFiles = {"f.txt", "f.png"};
    // Tags are split at commas, blanks, tabs and line ends. The comma followed by a blank and the
    // two line end characters at the end produce no empty tags, so three remain.
    AddFont("BASE", "G", "f.txt")->mTags = "a, b\tc\r\n";
    AddFont("PLAIN", "G", "f.txt");
    AddFont("COPY", "G", "!ref:BASE");
    auto* withImage = AddFont("IMG", "G", "f.txt");
    withImage->mImagePath = "f.png";
    // The string comes to 1990 characters, 300 tags with a comma after each. All of them must
    // arrive, and the last comma must not add an empty one.
    std::string longTags;
    for (int i = 0; i < 300; ++i)
        longTags += "tag" + std::to_string(i) + ",";
    AddFont("LONG", "G", "f.txt")->mTags = longTags;
    ASSERT_TRUE(mManager.LoadResources("G")) << mManager.GetErrorText();

    auto* base = ResTest::AsFake(mManager.GetFontThrow("BASE"));
    EXPECT_EQ(base->mTags, std::vector<std::string>({"a", "b", "c"}));
    // A font with tags is prepared once, after they are added; PLAIN, which has none, is not
    // prepared at load.
    EXPECT_EQ(base->mPrepared, 1);
    EXPECT_EQ(base->mDescription, "/res/f.txt");
    EXPECT_EQ(ResTest::AsFake(mManager.GetFontThrow("PLAIN"))->mPrepared, 0);
    // COPY is made by duplicating BASE, which is registered earlier and therefore loaded by the
    // time the reference is followed.
    EXPECT_EQ(ResTest::AsFake(mManager.GetFontThrow("COPY"))->mDuplicateOf, base);
    auto* image = AsFake(ResTest::AsFake(mManager.GetFontThrow("IMG"))->mImage);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mPath, "f.png"); // given as is, without the resource folder
    auto* longFont = ResTest::AsFake(mManager.GetFontThrow("LONG"));
    ASSERT_EQ(longFont->mTags.size(), 300u);
    EXPECT_EQ(longFont->mTags.back(), "tag299");

    mManager.DeleteResources("G");
    // Counts the duplicate as well as the four fonts made from the description, and the next line
    // covers the strip image that belongs to IMG.
    EXPECT_EQ(mLoader.mLiveFonts, 0);
    EXPECT_EQ(mLoader.mLiveImages, 0);
}

// A font that references a strip font over an image keeps that image while it lives, even when the
// original's group is released first.
TEST_F(Manager, ReferencedStripFontImageOutlivesTheOriginal)
{
    mLoader.mFiles = {"f.txt", "f.png"};
    AddFont("BASE", "G", "f.txt")->mImagePath = "f.png";
    // COPY sits in a group of its own, so the original can be released while the copy stays
    // loaded. G must be loaded first, because the reference needs BASE.
    AddFont("COPY", "H", "!ref:BASE");
    ASSERT_TRUE(mManager.LoadResources("G")) << mManager.GetErrorText();
    ASSERT_TRUE(mManager.LoadResources("H")) << mManager.GetErrorText();
    Vask::Image* image = ResTest::AsFake(mManager.GetFontThrow("BASE"))->mImage;

    mManager.DeleteResources("G");
    // The fonts of G are gone, but COPY still holds the strip image. It goes only when H is
    // released as well.
    EXPECT_EQ(mLoader.mLiveImages, 1);
    EXPECT_EQ(ResTest::AsFake(mManager.GetFontThrow("COPY"))->mImage, image);
    mManager.DeleteResources("H");
    EXPECT_EQ(mLoader.mLiveImages, 0);
    EXPECT_EQ(mLoader.mLiveFonts, 0);
}

TEST_F(Manager, AtlasSubImagesAreCutFromALoadedParentOnly)
{
    mLoader.mFiles = {"atlas.png"};
    auto* atlas = AddAtlas("ATL", "G", "atlas.png");
    auto* sub = AddEntry("SUB", "G", atlas);
    sub->mAnimType = 2;
    sub->mFrameDelay = 3;
    // Loading the group succeeds with this entry in it, since entries load no file; the missing
    // parent shows up at the lookup.
    AddEntry("ORPHAN", "G", nullptr);

    EXPECT_THROW(mManager.GetAtlasImageThrow("SUB"), Vask::ResourceManagerException); // not loaded yet
    EXPECT_EQ(mManager.GetErrorText(), "Image resource not found: SUB");
    ASSERT_TRUE(mManager.LoadResources("G"));

    // Each lookup cuts a new image that the caller owns, hence the unique_ptr. Both are destroyed
    // at the end of the test body, before the fixture releases the atlas image they point to.
    std::unique_ptr<Vask::Image> first(mManager.GetAtlasImageThrow("SUB"));
    std::unique_ptr<Vask::Image> second(mManager.GetAtlasImageThrow("SUB"));
    EXPECT_NE(first.get(), second.get());
    EXPECT_TRUE(first->mIsSubImage);
    EXPECT_EQ(first->mParentImage, mManager.GetAtlasThrow("ATL").get());
    EXPECT_EQ(std::vector<int>({first->mTexOffsetX, first->mTexOffsetY, first->mWidth, first->mHeight}),
              std::vector<int>({4, 8, 16, 32}));
    EXPECT_EQ(first->mNumRows, 2);
    EXPECT_EQ(first->mNumCols, 3);
    ASSERT_NE(first->mAnimInfo, nullptr);
    // Type 2 runs forward and back. With 2 rows and 3 columns there are 3 cels, so the map is 0,
    // 1, 2 and then 1 again; four steps of delay 3 make the total of 12.
    EXPECT_EQ(first->mAnimInfo->mFrameMap,
              std::vector<int>({0, 1, 2, 1})); // ping-pong over max(rows, cols) cels
    EXPECT_EQ(first->mAnimInfo->mTotalAnimTime, 12);
    // Sub-images of one entry do not share animation data, so deleting the first leaves the
    // second's intact.
    EXPECT_NE(first->mAnimInfo, second->mAnimInfo);

    mManager.StartLoadResources("none");
    EXPECT_THROW(mManager.GetAtlasImageThrow("ORPHAN"), Vask::ResourceManagerException);
    EXPECT_EQ(mManager.GetErrorText(), "Image resource not found: ORPHAN");
}

TEST_F(Manager, DeleteResourcesReleasesTheExactGroupAndUnmarksIt)
{
    mLoader.mFiles = {"a.png", "s.wav"};
    AddImage("A", "Game", "a.png");
    AddSound("S", "Game", "s.wav");
    ASSERT_TRUE(mManager.LoadResources("Game"));

    mManager.DeleteResources("game"); // marked under any case, released by exact name
    EXPECT_FALSE(mManager.IsGroupLoaded("Game"));
    EXPECT_EQ(mLoader.mLiveImages, 1);
    EXPECT_TRUE(mSounds.mSlots[0].mLoaded);

    // The wrong-case call removed the mark but left image and sound loaded, so this call has
    // nothing to request and just marks the group again.
    ASSERT_TRUE(mManager.LoadResources("Game"));
    ResourceManager::mUpdateAllowInputTimeStamp = false;
    mManager.DeleteResources("Game");
    EXPECT_TRUE(ResourceManager::mUpdateAllowInputTimeStamp.exchange(false));
    EXPECT_EQ(mLoader.mLiveImages, 0);
    EXPECT_FALSE(mSounds.mSlots[0].mLoaded);
    // The id goes back to -1, which makes the sound count as unloaded, so a later pass takes a
    // slot for it again.
    EXPECT_EQ(static_cast<ResourceManager::SoundRes*>(mManager.mSoundMap.at("S"))->mSoundId, -1);

    // The records stay registered and load again.
    EXPECT_TRUE(mManager.LoadResources("Game"));
    EXPECT_EQ(mLoader.mLiveImages, 1);
}

// The type picks the extension list: 0 and 3 search images, 1 sounds, 2 fonts, and 4 has no list,
// so "sub" fails although sub.png exists. A dot in a folder name does not count as an extension,
// and a path that has one is tried only as written. A "!ref:" path succeeds without a file.
TEST_F(Manager, ResolveResPathSearchesTheExtensionLists)
{
    struct Case
    {
        int mType;
        std::string mPath;
        std::set<std::string> mFiles;
        bool mResult;
        std::string mAfter;
    } cases[] = {
        {0, "images/foo", {"images/foo.png"}, true, "images/foo.png"},
        {0, "images/foo", {"_images/foo.tex", "images/foo.png"}, true, "_images/foo.tex"},
        {3, "dir.old/ball", {"dir.old/ball_.jpg"}, true, "dir.old/ball_.jpg"},
        {0, "images/foo.png", {"images/foo.png.txz"}, false, "images/foo.png"},
        {1, "sounds/hit", {"sounds/hit.wav", "sounds/hit.ogg"}, true, "sounds/hit.wav"},
        {2, "fonts/big", {"fonts/big.txt"}, true, "fonts/big.txt"},
        {4, "sub", {"sub.png"}, false, "sub"},
        {2, "!ref:BASE", {}, true, "!ref:BASE"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mPath);
        Fixture t;
        t.mLoader.mFiles = c.mFiles;
        ResourceManager::BaseRes res;
        res.mType = c.mType;
        res.mPath = c.mPath;
        EXPECT_EQ(t.mManager.ResolveResPath(&res), c.mResult);
        EXPECT_EQ(res.mPath, c.mAfter);
        if (!c.mResult)
        {
            EXPECT_EQ(t.mManager.GetErrorText(), "File not found: " + c.mPath);
        }
    }

    // The search order for an image without extension.
    ResourceManager::BaseRes res;
    res.mPath = "images/foo";
    mManager.ResolveResPath(&res);
    // Checked with ASSERT because the next statement builds iterators six entries into the log.
    ASSERT_GE(mLoader.mLookups.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(mLoader.mLookups.begin(), mLoader.mLookups.begin() + 6),
              std::vector<std::string>({"images/foo.txz", "images/foo_.txz", "_images/foo.txz",
                                        "images/foo.tex", "images/foo_.tex", "_images/foo.tex"}));
    // Three names are tried for each extension: the plain one, one with an underscore at the end
    // of the name and one with an underscore before the folder. Seven extensions give 21 lookups
    // when nothing is found.
    EXPECT_EQ(mLoader.mLookups.size(), 21u);

    // Empty and system paths fail without an error.
    for (const char* path : {"", "!sys:Arial"})
    {
        Fixture t;
        ResourceManager::BaseRes r;
        r.mType = 2;
        r.mPath = path;
        EXPECT_FALSE(t.mManager.ResolveResPath(&r));
        // HadError is what separates these paths from a missing file, since ResolveResPath returns
        // false for both.
        EXPECT_FALSE(t.mManager.HadError());
    }
}

// Runs the manager over real files. The loader looks in the folder of the chosen language first
// and falls back to the root, and a name it cannot find gives an empty string.
TEST(BundleLoader, FindsFilesInTheFolderAndLoadsSoundsIntoTheNullManager)
{
    TempDir dir;
    std::filesystem::create_directories(dir.Path() + "/fr.lproj");
    dir.Write("s.wav", "RIFF");
    dir.Write("fr.lproj/s.wav", "RIFF");
    Vask::NullSoundManager sounds;
    ResTest::WithSounds<Vask::BundleResourceLoader> loader(dir.Path());
    loader.mSounds = &sounds;
    EXPECT_EQ(loader.GetResourceDir(), dir.Path() + "/");
    EXPECT_EQ(loader.GetResourceDir("s.wav"), dir.Path() + "/s.wav");
    EXPECT_EQ(loader.GetResourceDir("none.wav"), "");
    loader.SetLanguage("fr");
    EXPECT_EQ(loader.GetResourceDir("s.wav"), dir.Path() + "/fr.lproj/s.wav");

    ResourceManager manager(nullptr);
    manager.SetLoader(&loader);
    for (const char* path : {"s", "gone"})
    {
        auto* res = new ResourceManager::SoundRes();
        res->mId = path;
        res->mGroup = "G";
        res->mPath = path;
        res->mVolume = -1.0;
        manager.InsertToMap(manager.mSoundMap, res);
        // The result is ignored on purpose, as "gone" must fail here. Its error is checked after
        // the loop, before loading replaces it.
        manager.ResolveResPath(res);
    }
    // The localised copy is found and its folder kept in the path.
    EXPECT_EQ(manager.mSoundMap.at("s")->mPath, "fr.lproj/s.wav");
    EXPECT_EQ(manager.GetErrorText(), "File not found: gone");
    // Loading starts a pass that clears the error from resolving. "s" loads and "gone" then fails,
    // so the text changes from the missing file to the failed sound.
    EXPECT_FALSE(manager.LoadResources("G"));
    EXPECT_EQ(manager.GetErrorText(), "Failed to load sound: gone");
    EXPECT_TRUE(sounds.mSlots[0].mLoaded);
    // Slot 0 is taken by "s", and the failed load of "gone" has not used up slot 1.
    EXPECT_EQ(sounds.GetFreeSoundId(), 1);
}

} // namespace
