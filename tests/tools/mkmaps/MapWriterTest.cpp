/*
 * Checks that resource records survive being written to binary map files and read back, comparing
 * text dumps of the records and the bytes of the files. Records come either from FillManager,
 * which sets fields by hand, or from an XML manifest written into a temporary folder. A writer
 * call puts the maps under MapDir, and ReadBack loads them into a second manager through the
 * fixture's loader. The last test repeats the round trip through the two command-line programs and
 * expects the same dump from them.
 */
#include "support/TempDir.h"

#include "framework/resources/BundleResourceLoader.h"
#include "framework/resources/ResourceManager.h"
#include "tools/mkmaps/ResourceDump.h"
#include "tools/mkmaps/ResourceMapWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using Vask::ResourceManager;
namespace Maps = Vask::ResourceMaps;

namespace
{

// Binary mode keeps the bytes exact for the comparison with encoded maps. A file that can't be
// opened gives an empty string, which then shows up as a mismatch.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every record type with every stored field away from its default, in two groups.
void FillManager(ResourceManager& manager)
{
    // The group is spelled "Game" here and "game" on the sound below, so the round-trip test can
    // see both land in one group.
    auto* image = new ResourceManager::ImageRes();
    image->mId = "IMAGE_A";
    image->mGroup = "Game";
    image->mPath = "images/a.png";
    image->mFromProgram = true;
    image->mAlphaImage = "images/_a.png";
    image->mAlphaGrid = "grid.png";
    image->mVariant = "v";
    image->mFindAlpha = true;
    image->mA4R4G4B4 = true;
    image->mA8R8G8B8 = true;
    image->mNoBits = true;
    image->mRows = 2;
    image->mCols = 5;
    image->mAlphaColor = 0xABCDEF;
    image->mAnimInfo.mAnimType = 2;
    image->mAnimInfo.mFrameDelay = 3;
    // The first argument equals mCols, so the animation data agrees with the five columns set
    // above.
    image->mAnimInfo.Compute(5, 0, 0);
    manager.InsertToMap(manager.mImageMap, image);

    auto* sound = new ResourceManager::SoundRes();
    sound->mId = "SOUND_A";
    sound->mGroup = "game";
    sound->mPath = "sounds/a.wav";
    sound->mVolume = 0.1;
    sound->mPan = -30;
    manager.InsertToMap(manager.mSoundMap, sound);

    auto* font = new ResourceManager::FontRes();
    font->mId = "FONT_A";
    font->mGroup = "Menu";
    font->mPath = "!ref:FONT_B";
    font->mImagePath = "fonts/a.png";
    font->mTags = "outline, shadow";
    font->mSysFont = true;
    font->mItalic = true;
    font->mShadow = true;
    font->mSize = 14;
    manager.InsertToMap(manager.mFontMap, font);

    auto* atlas = new ResourceManager::AtlasRes();
    atlas->mId = "IMAGE_ATLAS";
    atlas->mGroup = "Menu";
    atlas->mPath = "images/atlas.png";
    atlas->mPalettize = true;
    atlas->mMinSubdivide = true;
    atlas->mRows = atlas->mCols = 1;
    manager.InsertToMap(manager.mAtlasMap, atlas);

    // Gives IMAGE_SUB2 at (0, 0), IMAGE_SUB1 at (10, -1) and IMAGE_SUB0 at (20, -2), with zero,
    // one and two per-frame delays. That covers an empty list, lists of different lengths and
    // negative coordinates.
    for (int i = 0; i < 3; ++i)
    {
        auto* entry = new ResourceManager::AtlasImageRes();
        entry->mId = "IMAGE_SUB" + std::to_string(2 - i); // member order differs from id order
        entry->mGroup = "Menu";
        entry->mX = i * 10;
        entry->mY = -i;
        entry->mWidth = 10;
        entry->mHeight = 12;
        entry->mRows = 1;
        entry->mCols = 4;
        entry->mAnimType = i;
        entry->mFrameDelay = 2;
        entry->mBeginDelay = 7;
        entry->mEndDelay = 8;
        entry->mPerFrameDelay.assign(size_t(i), 3);
        entry->mFrameMap = {3, 2, 1};
        // The link is kept in both directions: the entry points at its atlas, and the atlas lists
        // the entry. The same entry also goes into the manager's own map by id, so all three have
        // to be set together.
        entry->mAtlas = atlas;
        atlas->mAtlasImages.push_back(entry);
        manager.InsertToMap(manager.mAtlasImageMap, entry);
    }
}

// The path prefix is static and shared by every manager in the process, so it is changed for one
// test and put back afterwards. Its folder name has to match the one at the end of MapDir, or the
// maps would be written in one place and looked for in another.
class MapWriter : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mSavedPrefix = Vask::ResourceManager::mResPathPrefix;
        Vask::ResourceManager::mResPathPrefix = "960x640/";
    }
    void TearDown() override { Vask::ResourceManager::mResPathPrefix = mSavedPrefix; }

    std::string MapDir() const { return mDir / "data_res/960x640"; }
    // The maps of the folder as the game reads them.
    void ReadBack(ResourceManager& manager)
    {
        // The manager is handed a pointer to the fixture's loader, which outlives the managers the
        // tests create locally.
        manager.SetLoader(&mLoader);
        // Anything ReadAllMaps prints counts as a failure, so a complaint about a map is caught
        // even if the records look right.
        testing::internal::CaptureStdout();
        manager.ReadAllMaps();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }

    // Must stay declared before mLoader, whose initialiser uses its path; members are initialised
    // in order of declaration.
    VaskTest::TempDir mDir;
    Vask::BundleResourceLoader mLoader{mDir.Path()};
    std::string mSavedPrefix;
};

TEST_F(MapWriter, WrittenMapsReadBackToTheSameRecordsAndBytes)
{
    ResourceManager original(nullptr);
    FillManager(original);
    std::string error;
    ASSERT_TRUE(Maps::WriteAllMaps(original, MapDir(), &error)) << error;

    ResourceManager copy(nullptr);
    ReadBack(copy);
    EXPECT_EQ(Maps::DumpRecords(copy), Maps::DumpRecords(original));
    // Atlas entries keep their atlas order, group lists their member order.
    auto* atlas = static_cast<ResourceManager::AtlasRes*>(copy.mAtlasMap.at("IMAGE_ATLAS"));
    // Stops the test before the index below if the list is short. The first entry must be
    // IMAGE_SUB2, as pushed; sorting by id would have put IMAGE_SUB0 there.
    ASSERT_EQ(atlas->mAtlasImages.size(), 3u);
    EXPECT_EQ(atlas->mAtlasImages[0]->mId, "IMAGE_SUB2");
    // The image of "Game" and the sound of "game" share this upper-case key, which makes two.
    EXPECT_EQ(copy.mResGroupMap["GAME"].size(), 2u);

    // Writing the copy gives the same files.
    for (const ResourceManager::MapFile& file : ResourceManager::kMapFiles)
    {
        std::string bytes;
        // Each table row pairs a file name with a pointer to the manager's map member, so the loop
        // encodes the copy's map and compares it with the file written from the original.
        ASSERT_TRUE(Maps::EncodeMap(copy, copy.*file.mMap, &bytes, &error));
        EXPECT_EQ(bytes, ReadFile(MapDir() + "/" + file.mName)) << file.mName;
    }
}

TEST_F(MapWriter, StringsAboveTheFormatLimitAreRefusedAndNothingIsWritten)
{
    ResourceManager manager(nullptr);
    FillManager(manager);
    // 255 bytes is the longest string accepted, so this write must succeed and read back whole.
    manager.mImageMap.at("IMAGE_A")->mPath = std::string(255, 'p');
    std::string error;
    ASSERT_TRUE(Maps::WriteAllMaps(manager, MapDir(), &error)) << error;
    ResourceManager copy(nullptr);
    ReadBack(copy);
    EXPECT_EQ(copy.mImageMap.at("IMAGE_A")->mPath, std::string(255, 'p'));

    // Clears the maps of the successful write, so that finding the folder afterwards could only
    // mean the refused write had created it.
    std::filesystem::remove_all(MapDir());
    // One byte over the limit. The cast is needed because the map holds the base record type,
    // while mVariant belongs to images.
    static_cast<ResourceManager::ImageRes*>(manager.mImageMap.at("IMAGE_A"))->mVariant =
        std::string(256, 'v');
    EXPECT_FALSE(Maps::WriteAllMaps(manager, MapDir(), &error));
    EXPECT_EQ(error, "string longer than 255 bytes in resource IMAGE_A");
    EXPECT_FALSE(std::filesystem::exists(MapDir()));
}

// Error output is merged into the returned text, so messages can be compared too. The status is
// the raw one from pclose, or -1 if the pipe couldn't be opened; on Linux an exit code of 1
// arrives as 256, so callers should only compare it with zero.
std::string RunCommand(const std::string& command, int* status)
{
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    char buffer[4096];
    size_t n;
    while (pipe != nullptr && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    *status = pipe != nullptr ? pclose(pipe) : -1;
    return output;
}

TEST_F(MapWriter, ManifestToMapsToDumpIsIdentical)
{
    // The files the manifest names have to exist, since a missing one is an error, as the end of
    // this test shows. One byte each is enough here.
    std::filesystem::create_directories(mDir / "images");
    std::filesystem::create_directories(mDir / "sounds");
    std::filesystem::create_directories(mDir / "fonts");
    for (const char* file : {"images/ball.png", "images/atlas.png", "sounds/hit.wav", "fonts/big.txt"})
        std::ofstream(mDir / file) << "x";
    // The temporary stream closes at the end of this statement, so the whole manifest is on disk
    // before it is read.
    std::ofstream(mDir / "manifest.xml")
        << "<?xml version=\"1.0\"?>\n<ResourceManifest>\n"
           "  <Resources id=\"Game\">\n"
           "    <SetDefaults path=\"images\" idprefix=\"IMAGE_\"/>\n"
           "    <image path=\"ball\" rows=\"2\" cols=\"3\" anim=\"pingpong\" framedelay=\"4\" "
           "format=\"r5g6b5\"\n"
           "           alphacolor=\"00ff00\" variant=\"blue\" nopal=\"\"/>\n"
           "    <atlas id=\"ATLAS\" path=\"atlas.png\">\n"
           "      <atlas-entry id=\"B\" x=\"0\" y=\"0\" width=\"8\" height=\"8\"/>\n"
           "      <atlas-entry id=\"A\" x=\"8\" y=\"0\" width=\"8\" height=\"8\" cols=\"2\" anim=\"loop\"\n"
           "                   perframedelay=\"1,2\" framemap=\"1,0\"/>\n"
           "    </atlas>\n"
           "    <SetDefaults path=\"sounds\" idprefix=\"SOUND_\"/>\n"
           "    <sound path=\"hit\" volume=\"0.75\" pan=\"5\"/>\n"
           "  </Resources>\n"
           "  <Resources id=\"Menu\">\n"
           "    <SetDefaults path=\"fonts\" idprefix=\"FONT_\"/>\n"
           "    <font path=\"big\" tags=\"a b\"/>\n"
           "    <font id=\"COPY\" path=\"!ref:FONT_big\"/>\n"
           "    <font id=\"SYS\" path=\"!sys:Sans\" size=\"9\" bold=\"\"/>\n"
           "  </Resources>\n"
           "</ResourceManifest>\n";

    ResourceManager fromManifest(nullptr);
    fromManifest.SetLoader(&mLoader);
    ASSERT_TRUE(fromManifest.ReadManifest(mDir / "manifest.xml")) << fromManifest.GetErrorText();
    // The image has no id, so the prefix and path give IMAGE_ball; the default folder and the
    // extension of the file found complete the path.
    EXPECT_EQ(fromManifest.mImageMap.at("IMAGE_ball")->mPath, "images/ball.png");
    std::string error;
    ASSERT_TRUE(Maps::WriteAllMaps(fromManifest, MapDir(), &error)) << error;
    ResourceManager fromMaps(nullptr);
    ReadBack(fromMaps);
    std::string dump = Maps::DumpRecords(fromManifest);
    EXPECT_EQ(Maps::DumpRecords(fromMaps), dump);
    // Pins one record to literal text, because two dumps that were wrong in the same way would
    // still be equal.
    EXPECT_NE(dump.find("\"SOUND_hit\" type=1 group=\"Game\" path=\"sounds/hit.wav\" program=0 soundid=-1 "
                        "volume=0.75 pan=5"),
              std::string::npos)
        << dump;

    // The same through the two programs.
    int status;
    // A folder apart from MapDir, so the programs' output can't be confused with the maps written
    // above.
    std::string out = mDir / "tool";
    RunCommand(std::string(MKMAPS_PATH) + " --resources " + mDir.Path() + " " + (mDir / "manifest.xml") +
                   " " + out,
               &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(RunCommand(std::string(DUMPMAPS_PATH) + " " + out, &status), dump);
    EXPECT_EQ(status, 0);
    // Here the dump is taken straight from the manifest, without any maps in between.
    EXPECT_EQ(RunCommand(std::string(DUMPMAPS_PATH) + " --manifest --resources " + mDir.Path() + " " +
                             (mDir / "manifest.xml"),
                         &status),
              dump);

    // A manifest error fails mkmaps and writes nothing.
    std::ofstream(mDir / "bad.xml") << "<M><Resources id=\"G\"><image path=\"nofile\"/></Resources></M>";
    std::string message = RunCommand(std::string(MKMAPS_PATH) + " --resources " + mDir.Path() + " " +
                                         (mDir / "bad.xml") + " " + (mDir / "bad"),
                                     &status);
    EXPECT_NE(status, 0);
    EXPECT_EQ(message, "mkmaps: File not found: nofile on Line 1 in File '" + (mDir / "bad.xml") + "'\n");
    EXPECT_FALSE(std::filesystem::exists(mDir / "bad"));
}

} // namespace
