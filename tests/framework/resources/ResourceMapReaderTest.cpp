/*
 * Builds map files byte by byte, has a ResourceManager read them, and checks the records, group
 * lists, atlas links and printed messages that result. A test composes bytes with MapBytes, and
 * the fixture writes them to a temporary file and passes its path to ReadRes while stdout is
 * captured. The maps and groups of one manager gather the results of successive reads, so order
 * matters: an atlas has to be read before the entries that name it. Later tests damage the bytes
 * on purpose and check where reading stops, and the last one goes through a bundle loader and
 * ReadAllMaps instead of single files.
 */
#include "ResourceTestSupport.h"
#include "TempFiles.h"

#include "framework/resources/BundleResourceLoader.h"
#include "framework/resources/ResourceManager.h"
#include "platform/PlatformEnvironment.h"

#include <gtest/gtest.h>

using ResTest::MapBytes;
using Vask::ResourceManager;

namespace
{

// Gives a test its own directory and manager, so ids and groups registered by one test cannot show
// up as duplicates in another.
class MapReader : public ::testing::Test
{
  protected:
    // Reads the bytes as one map file into the map; answers what was printed.
    std::string Read(const std::string& bytes, ResourceManager::ResMap& map, bool* complete = nullptr)
    {
        // The counter gives every call a new file name, so a test can read several files in turn
        // without overwriting an earlier one.
        std::string path = mDir.Write("map" + std::to_string(mFiles++) + ".dat", bytes);
        // GoogleTest allows one stdout capture at a time, so a test must not call Read while it
        // holds a capture itself. The capture starts after the file is written and covers ReadRes
        // alone.
        testing::internal::CaptureStdout();
        bool ok = mManager.ReadRes(map, path);
        if (complete != nullptr)
            *complete = ok;
        // Ends the capture. Skipping this call on some path would make the next CaptureStdout
        // abort the test program.
        return testing::internal::GetCapturedStdout();
    }
    std::vector<std::string> GroupIds(const std::string& group)
    {
        std::vector<std::string> ids;
        // The ids come out in list order, so comparing the result checks the order of registration
        // as well as membership.
        for (auto* res : mManager.mResGroupMap[group])
            ids.push_back(res->mId);
        return ids;
    }

    TempDir mDir;
    // Number of files written so far; it only serves to make the next name.
    int mFiles = 0;
    ResourceManager mManager{nullptr};
};

// Uses distinct values in neighbouring number fields, so that reading two of them in the wrong
// order fails a check.
TEST_F(MapReader, ReadsEveryRecordTypeFieldByField)
{
    MapBytes image;
    // The leading 1 is the record count. Then come type 0, id, group, path and the program byte,
    // followed by the three strings that end up in mAlphaImage, mAlphaGrid and mVariant.
    image.I32(1).Header(0, "IMG", "Game", "images/a.png", 1).Str("alpha.png").Str("grid.png").Str("v2");
    // Nine single bytes in the order of the flag checks below, from mFindAlpha (0) to
    // mMinSubdivide (1).
    for (uint8_t flag : {0, 1, 1, 0, 1, 0, 1, 0, 1})
        image.Byte(flag);
    // Rows 2, columns 3, alpha colour, animation type 2, frame delay 4 and 4 cels. The six zero
    // words are the 24 reserved bytes, and the 24 after them is the total animation time.
    image.I32(2)
        .I32(3)
        .U32(0x123456)
        .I32(2)
        .I32(4)
        .I32(4)
        .U32(0)
        .U32(0)
        .U32(0)
        .U32(0)
        .U32(0)
        .U32(0)
        .I32(24)
        .Trailer();
    Read(image.mBytes, mManager.mImageMap);

    // The map hands out base pointers and static_cast checks nothing, so the cast is valid only
    // because record type 0 creates an ImageRes. A missing id makes at() throw, which fails the
    // test before the cast.
    auto* img = static_cast<ResourceManager::ImageRes*>(mManager.mImageMap.at("IMG"));
    EXPECT_EQ(img->mType, 0);
    EXPECT_EQ(img->mGroup, "Game");
    EXPECT_EQ(img->mPath, "images/a.png");
    EXPECT_TRUE(img->mFromProgram);
    EXPECT_EQ(img->mAlphaImage, "alpha.png");
    EXPECT_EQ(img->mAlphaGrid, "grid.png");
    EXPECT_EQ(img->mVariant, "v2");
    EXPECT_FALSE(img->mFindAlpha);
    EXPECT_TRUE(img->mPalettize);
    EXPECT_TRUE(img->mA4R4G4B4);
    EXPECT_FALSE(img->mA8R8G8B8);
    EXPECT_TRUE(img->mR5G6B5);
    EXPECT_FALSE(img->mA1R5G5B5);
    EXPECT_TRUE(img->mDDSurface);
    EXPECT_FALSE(img->mNoBits);
    EXPECT_TRUE(img->mMinSubdivide);
    EXPECT_EQ(img->mRows, 2);
    EXPECT_EQ(img->mCols, 3);
    EXPECT_EQ(img->mAlphaColor, 0x123456u);
    EXPECT_EQ(img->mAnimInfo.mAnimType, 2);
    EXPECT_EQ(img->mAnimInfo.mFrameDelay, 4);
    EXPECT_EQ(img->mAnimInfo.mNumCels, 4);
    EXPECT_EQ(img->mAnimInfo.mTotalAnimTime, 24);
    EXPECT_EQ(img->mImage, nullptr);

    MapBytes sound;
    // A sound body is a 32-bit id, a 64-bit floating-point volume and a 32-bit pan. The negative
    // numbers check that the sign survives, and 0.25 has an exact binary form, so plain equality
    // works.
    sound.I32(1).Header(1, "SND", "Game", "s.wav").I32(-1).F64(0.25).I32(-3).Trailer();
    Read(sound.mBytes, mManager.mSoundMap);
    auto* snd = static_cast<ResourceManager::SoundRes*>(mManager.mSoundMap.at("SND"));
    EXPECT_EQ(snd->mSoundId, -1);
    EXPECT_EQ(snd->mVolume, 0.25);
    EXPECT_EQ(snd->mPan, -3);

    MapBytes font;
    // A font body is two strings, five flag bytes and the size. The flags alternate 1, 0, 1, 0, 1,
    // so a shift by one byte would turn every flag check around.
    font.I32(1)
        .Header(2, "FNT", "Game", "f.txt")
        .Str("f.png")
        .Str("a,b")
        .Byte(1)
        .Byte(0)
        .Byte(1)
        .Byte(0)
        .Byte(1)
        .I32(12)
        .Trailer();
    Read(font.mBytes, mManager.mFontMap);
    auto* fnt = static_cast<ResourceManager::FontRes*>(mManager.mFontMap.at("FNT"));
    EXPECT_EQ(fnt->mImagePath, "f.png");
    EXPECT_EQ(fnt->mTags, "a,b");
    EXPECT_TRUE(fnt->mSysFont);
    EXPECT_FALSE(fnt->mBold);
    EXPECT_TRUE(fnt->mItalic);
    EXPECT_FALSE(fnt->mUnderline);
    EXPECT_TRUE(fnt->mShadow);
    EXPECT_EQ(fnt->mSize, 12);
    EXPECT_EQ(fnt->mFont, nullptr);

    MapBytes atlas;
    atlas.I32(1).Header(3, "ATL", "Game", "atlas.png").ImageBody().Trailer();
    // The atlas goes first because an entry looks up its parent by id while it is being read.
    Read(atlas.mBytes, mManager.mAtlasMap);
    MapBytes entry;
    entry.I32(1)
        .Header(4, "SUB", "Game", "")
        .I32(1)
        .I32(2)
        .I32(3)
        .I32(4)
        .I32(5)
        .I32(6)
        .I32(3)
        .I32(7)
        .I32(8)
        .I32(9);
    // Two counted lists follow the ten numbers: per-frame delays, then the frame map. Their
    // different lengths, 2 and 3, show a swap. The parent's id is the last field before the
    // trailer.
    entry.List({1, 2}).List({0, 1, 0}).Str("ATL").Trailer();
    Read(entry.mBytes, mManager.mAtlasImageMap);
    auto* sub = static_cast<ResourceManager::AtlasImageRes*>(mManager.mAtlasImageMap.at("SUB"));
    auto* parent = static_cast<ResourceManager::AtlasRes*>(mManager.mAtlasMap.at("ATL"));
    // Comparing the ten numbers as one vector prints them together on failure, which makes a
    // shifted field easy to spot.
    EXPECT_EQ(std::vector<int>({sub->mX, sub->mY, sub->mWidth, sub->mHeight, sub->mRows, sub->mCols,
                                sub->mAnimType, sub->mFrameDelay, sub->mBeginDelay, sub->mEndDelay}),
              std::vector<int>({1, 2, 3, 4, 5, 6, 3, 7, 8, 9}));
    EXPECT_EQ(sub->mPerFrameDelay, std::vector<int>({1, 2}));
    EXPECT_EQ(sub->mFrameMap, std::vector<int>({0, 1, 0}));
    EXPECT_EQ(sub->mAtlas, parent);
    // An assertion, not an expectation, because the next line indexes element 0 and must not run
    // on an empty list.
    ASSERT_EQ(parent->mAtlasImages.size(), 1u);
    EXPECT_EQ(parent->mAtlasImages[0], sub);

    // The group list holds the records in the order of the files.
    EXPECT_EQ(GroupIds("Game"), std::vector<std::string>({"IMG", "SND", "FNT", "ATL", "SUB"}));
}

// A count of zero, a negative count and a file that does not exist all add no records.
TEST_F(MapReader, EmptyAndMissingFilesLeaveTheMapEmpty)
{
    // The builder is a temporary, but it lives until the end of the full statement, so its bytes
    // are still there when Read writes them out.
    Read(MapBytes().I32(0).mBytes, mManager.mImageMap);
    Read(MapBytes().I32(-5).mBytes, mManager.mImageMap);
    testing::internal::CaptureStdout();
    // A missing file counts as a complete read: the answer is true and nothing is printed. ReadRes
    // is called directly, since Read would create the file.
    EXPECT_TRUE(mManager.ReadRes(mManager.mImageMap, mDir.Path() + "/none.dat"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(mManager.mImageMap.empty());
}

TEST_F(MapReader, DuplicateIdIsReportedAndTheFirstWins)
{
    MapBytes bytes;
    // The two records differ only in their path, which is how the checks below tell which of them
    // was kept.
    bytes.I32(2).Header(0, "A", "Game", "first.png").ImageBody().Trailer();
    bytes.Header(0, "A", "Game", "second.png").ImageBody().Trailer();
    EXPECT_EQ(Read(bytes.mBytes, mManager.mImageMap), "___________ERROR: resource already defined A: \n");
    EXPECT_EQ(mManager.mImageMap.at("A")->mPath, "first.png");
    // The rejected record must stay out of the group list too, or "A" would appear twice here.
    EXPECT_EQ(GroupIds("Game"), std::vector<std::string>({"A"}));

    // The same id in another file fills that file's map.
    Read(MapBytes().I32(1).Header(1, "A", "Game", "a.wav").I32(-1).F64(-1).I32(0).Trailer().mBytes,
         mManager.mSoundMap);
    // Duplicates are judged within one map, so the image "A" does not block the sound "A".
    EXPECT_EQ(mManager.mSoundMap.count("A"), 1u);
}

TEST_F(MapReader, GroupNamesIgnoreLetterCase)
{
    MapBytes bytes;
    bytes.I32(2).Header(0, "A", "Game", "a.png").ImageBody().Trailer();
    bytes.Header(0, "B", "game", "b.png").ImageBody().Trailer();
    Read(bytes.mBytes, mManager.mImageMap);
    // "Game" and "game" must share one group. The lookup below uses a third spelling, so it passes
    // only if the comparison itself ignores case.
    EXPECT_EQ(mManager.mResGroupMap.size(), 1u);
    EXPECT_EQ(GroupIds("GAME"), std::vector<std::string>({"A", "B"}));
}

// The entry stays registered with a null mAtlas, so code that uses a sub-image has to be ready for
// a missing parent.
TEST_F(MapReader, MissingParentAtlasIsReportedAndTheEntryKept)
{
    MapBytes bytes;
    bytes.I32(1).Header(4, "SUB", "Game", "").EntryBody(0, 0, 8, 8, "NOATLAS").Trailer();
    EXPECT_EQ(Read(bytes.mBytes, mManager.mAtlasImageMap), "ERROR: no parent Atlas for res SUB: \n");
    auto* sub = static_cast<ResourceManager::AtlasImageRes*>(mManager.mAtlasImageMap.at("SUB"));
    EXPECT_EQ(sub->mAtlas, nullptr);
}

// A file may carry records of another type than its map's; nothing treats them as that map's class.
TEST_F(MapReader, ForeignRecordTypesAreNeitherParentsNorLookupResults)
{
    // An image record (type 0) is filed in the atlas map under "ATL". The id lookup for the parent
    // will find it, so only a check of the record's type can turn it down.
    Read(MapBytes().I32(1).Header(0, "ATL", "G", "a.png").ImageBody().Trailer().mBytes, mManager.mAtlasMap);
    Read(MapBytes().I32(1).Header(1, "SND", "G", "s.wav").I32(-1).F64(-1).I32(0).Trailer().mBytes,
         mManager.mImageMap);
    MapBytes entry;
    entry.I32(1).Header(4, "SUB", "G", "").EntryBody(0, 0, 8, 8, "ATL").Trailer();
    // The message is the same as for an id that does not exist at all.
    EXPECT_EQ(Read(entry.mBytes, mManager.mAtlasImageMap), "ERROR: no parent Atlas for res SUB: \n");
    EXPECT_EQ(static_cast<ResourceManager::AtlasImageRes*>(mManager.mAtlasImageMap.at("SUB"))->mAtlas,
              nullptr);

    auto* sound = static_cast<ResourceManager::SoundRes*>(mManager.mImageMap.at("SND"));
    sound->mSoundId = 3; // as if it had loaded
    // The id is present in the image map, but its record is a sound, so the lookup has to fail as
    // if nothing were there.
    EXPECT_THROW(mManager.GetImageThrow("SND"), Vask::ResourceManagerException);
    EXPECT_EQ(mManager.GetErrorText(), "Image resource not found: SND");
    Read(MapBytes().I32(1).Header(0, "IMG", "G", "i.png").ImageBody().Trailer().mBytes, mManager.mSoundMap);
    EXPECT_THROW(mManager.GetSoundThrow("IMG"), Vask::ResourceManagerException);
    EXPECT_EQ(mManager.GetFont("IMG"), nullptr);
}

TEST_F(MapReader, DuplicateSubImageIsNeverLinkedIntoItsAtlas)
{
    Read(MapBytes().I32(1).Header(3, "ATL", "Game", "atlas.png").ImageBody().Trailer().mBytes,
         mManager.mAtlasMap);
    MapBytes bytes;
    // The two entries share an id and a parent but start at x 0 and x 8, so mX tells which of them
    // the atlas holds.
    bytes.I32(2).Header(4, "SUB", "Game", "").EntryBody(0, 0, 8, 8, "ATL").Trailer();
    bytes.Header(4, "SUB", "Game", "").EntryBody(8, 0, 8, 8, "ATL").Trailer();
    EXPECT_EQ(Read(bytes.mBytes, mManager.mAtlasImageMap),
              "___________ERROR: resource already defined SUB: \n");
    auto* atlas = static_cast<ResourceManager::AtlasRes*>(mManager.mAtlasMap.at("ATL"));
    // A size of 2 would mean the rejected entry had been linked before the duplicate check.
    ASSERT_EQ(atlas->mAtlasImages.size(), 1u);
    EXPECT_EQ(atlas->mAtlasImages[0], mManager.mAtlasImageMap.at("SUB"));
    EXPECT_EQ(atlas->mAtlasImages[0]->mX, 0);
    // Visiting the atlas's entries touches only live records.
    atlas->DeleteResource();
}

TEST_F(MapReader, StringsEndAtAZeroByteAndMayBeEmpty)
{
    MapBytes bytes;
    // The explicit length 5 keeps the zero byte in the std::string; without it the constructor
    // would stop at "AB". The reader must cut the id to "AB" yet consume all five bytes, otherwise
    // "CD" would be taken as the length of the next string.
    bytes.I32(1).I32(0).Str(std::string("AB\0CD", 5)).Str("").Str("p.png").Byte(0).ImageBody().Trailer();
    Read(bytes.mBytes, mManager.mImageMap);
    ASSERT_EQ(mManager.mImageMap.count("AB"), 1u);
    EXPECT_EQ(mManager.mImageMap.at("AB")->mGroup, "");
}

TEST_F(MapReader, ReservedAnimationBytesAreIgnored)
{
    // One row, four columns, animation type 3, delay 2, 4 cels and total 8, with the 24 reserved
    // bytes set to 0x7F instead of zero.
    Read(MapBytes().I32(1).Header(0, "A", "G", "a.png").ImageBody(1, 4, 3, 2, 4, 8, 0x7F).Trailer().mBytes,
         mManager.mImageMap);
    auto* img = static_cast<ResourceManager::ImageRes*>(mManager.mImageMap.at("A"));
    EXPECT_TRUE(img->mAnimInfo.mPerFrameDelay.empty());
    EXPECT_TRUE(img->mAnimInfo.mFrameMap.empty());
    // The total comes right after the reserved bytes, so reading 8 shows that exactly 24 bytes
    // were skipped.
    EXPECT_EQ(img->mAnimInfo.mTotalAnimTime, 8);
}

// Each damaged file stops the reading and keeps the records read before the damage.
TEST_F(MapReader, DamageStopsReadingAndKeepsEarlierRecords)
{
    MapBytes good;
    good.Header(0, "GOOD", "G", "good.png").ImageBody().Trailer();
    MapBytes after;
    after.Header(0, "AFTER", "G", "after.png").ImageBody().Trailer();

    MapBytes longString;
    // The id claims 256 bytes, one more than the limit of 255, and the bytes really are there. The
    // length itself is thus the reason to stop, not the end of the file.
    longString.I32(0).U16(256).mBytes.append(256, 'x');
    MapBytes shortRecord;
    // Stops after the first of the three body strings.
    shortRecord.Header(0, "CUT", "G", "cut.png").Str("");
    MapBytes unknownType;
    // A header is enough here. Records carry no length, so after an unknown type there is no way
    // to find where the next one begins.
    unknownType.Header(9, "ODD", "G", "odd.png");
    MapBytes hugeList;
    // The ten numbers are valid; the damage is the count of the first list. 0x40000000 elements of
    // 4 bytes make 2^32 bytes, which wraps to 0 in 32-bit arithmetic, so a size check done that
    // way would let it pass.
    hugeList.Header(4, "SUB", "G", "")
        .I32(0)
        .I32(0)
        .I32(1)
        .I32(1)
        .I32(1)
        .I32(1)
        .I32(0)
        .I32(1)
        .I32(0)
        .I32(0)
        .U32(0x40000000);

    // One row of the table. The map is a pointer to member because each case gets a new manager,
    // which does not exist yet when the table is built.
    struct Case
    {
        const char* mName;
        std::string mDamage;
        ResourceManager::ResMap ResourceManager::*mMap;
        const char* mMessage;
        bool mLast = false; // the damage is the end of the file
    } cases[] = {
        {"string longer than 255", longString.mBytes, &ResourceManager::mImageMap,
         "ERROR: resource map ends early or is damaged"},
        {"short record", shortRecord.mBytes, &ResourceManager::mImageMap,
         "ERROR: resource map ends early or is damaged", true},
        {"unknown type", unknownType.mBytes, &ResourceManager::mImageMap,
         "ERROR: unknown resource type 9 for res ODD"},
        {"list count beyond the file", hugeList.mBytes, &ResourceManager::mAtlasImageMap,
         "ERROR: resource map ends early or is damaged"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // A new manager per case, so the "GOOD" record of one case is not a duplicate in the next.
        ResourceManager manager(nullptr);
        MapBytes bytes;
        bytes.I32(3);
        // The count promises three records: good, damaged, after. With mLast the third is left
        // out, since its bytes would otherwise be read as the rest of the cut record.
        bytes.mBytes += good.mBytes + c.mDamage + (c.mLast ? std::string() : after.mBytes);
        std::string path = mDir.Write(std::string(c.mName) + ".dat", bytes.mBytes);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(manager.ReadRes(manager.*c.mMap, path));
        std::string printed = testing::internal::GetCapturedStdout();
        // Searches for the message instead of comparing the whole output, so text around it does
        // not matter.
        EXPECT_NE(printed.find(c.mMessage), std::string::npos) << printed;
        // A size of 1 shows that neither the damaged record nor "AFTER" was registered.
        EXPECT_EQ((manager.*c.mMap).size(), 1u);
        EXPECT_EQ((manager.*c.mMap).count("GOOD"), 1u);
    }
}

TEST_F(MapReader, BadTrailerIsReportedRegisteredAndEndsTheFile)
{
    MapBytes bytes;
    // The trailer is checked after the body, when the fields of "A" are already read. That is why
    // "A" is kept, while "B", though intact, is not reached.
    bytes.I32(2).Header(0, "A", "G", "a.png").ImageBody().Trailer(0x12345678);
    bytes.Header(0, "B", "G", "b.png").ImageBody().Trailer();
    bool complete = true;
    EXPECT_EQ(Read(bytes.mBytes, mManager.mImageMap, &complete),
              "___________ERROR: magic not read correctly A: \n");
    EXPECT_FALSE(complete);
    EXPECT_EQ(mManager.mImageMap.count("A"), 1u);
    EXPECT_EQ(mManager.mImageMap.count("B"), 0u);
}

TEST(ResourceMaps, ReadAllMapsTakesTheResolutionFolderOfTheBundle)
{
    TempDir dir;
    // Only three maps are written here. The sound map has no file, which must leave mSoundMap
    // empty without disturbing the others.
    std::filesystem::create_directories(dir.Path() + "/data_res/960x640");
    dir.Write("data_res/960x640/atlasMap.dat",
              MapBytes().I32(1).Header(3, "ATL", "G", "a.png").ImageBody().Trailer().mBytes);
    dir.Write("data_res/960x640/atlasImageMap.dat",
              MapBytes().I32(1).Header(4, "SUB", "G", "").EntryBody(1, 2, 3, 4, "ATL").Trailer().mBytes);
    dir.Write("data_res/960x640/imageMap.dat",
              MapBytes().I32(1).Header(0, "IMG", "G", "i.png").ImageBody().Trailer().mBytes);

    // The prefix is static and shared by every manager in the process, so it is saved here and put
    // back once the maps are read; otherwise later tests would look in this folder.
    std::string saved = Vask::ResourceManager::mResPathPrefix;
    Vask::ResourceManager::mResPathPrefix = "960x640/";
    // Declared before the manager, so it is destroyed after it; the manager is given only a
    // pointer to the loader.
    Vask::BundleResourceLoader loader(dir.Path());
    ResourceManager manager(nullptr);
    manager.SetLoader(&loader);
    manager.ReadAllMaps();
    Vask::ResourceManager::mResPathPrefix = saved;

    EXPECT_EQ(manager.mImageMap.size(), 1u);
    EXPECT_TRUE(manager.mSoundMap.empty());
    ASSERT_EQ(manager.mAtlasImageMap.count("SUB"), 1u);
    // The link can be set only if ReadAllMaps reads the atlas map before the atlas image map.
    EXPECT_EQ(static_cast<ResourceManager::AtlasImageRes*>(manager.mAtlasImageMap.at("SUB"))->mAtlas,
              manager.mAtlasMap.at("ATL"));
}

// Without a loader of its own the manager finds the maps in the application's bundle.

} // namespace
