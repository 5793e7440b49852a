// Groups loaded from real files with the application's loaders: a small bundle (PNG image, atlas
// with entries, text font with its glyph sheet, WAV sound) written into a temporary folder and read
// through a manifest, in a headless GL context.

#include "tests/framework/app/AppImageFileTest.h"
#include "tests/framework/graphics/ImageFixtures.h"

#include "framework/app/AppResourceLoader.h"
#include "framework/app/AppServices.h"
#include "framework/app/VaskAppBase.h"
#include "framework/audio/NullSoundManager.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/FontImageLoader.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "framework/resources/ResourceManager.h"
#include "platform/PlatformEnvironment.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using Vask::ResourceManager;
namespace fs = std::filesystem;

namespace
{

// An 8-bit RGBA PNG of one colour per column band: columns [0, split) take left, the rest right.
void WriteBandedPng(const fs::path& path, int width, int height, uint32_t left, uint32_t right, int split)
{
    ImageFixtures::Png png{width, height, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}};
    png.data.reserve(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint32_t c = x < split ? left : right; // 0xRRGGBBAA
            for (int shift : {24, 16, 8, 0})
                png.data.push_back(uint8_t(c >> shift));
        }
    ImageFixtures::WritePng(path, png);
}

// A mono 16-bit PCM WAV of a few silent samples.
void WriteWav(const fs::path& path)
{
    const uint32_t samples = 64;
    const uint32_t dataBytes = samples * 2;
    std::string bytes;
    auto u32 = [&](uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(char(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v)
    {
        bytes.push_back(char(v));
        bytes.push_back(char(v >> 8));
    };
    bytes += "RIFF";
    u32(36 + dataBytes);
    bytes += "WAVEfmt ";
    u32(16);
    u16(1);     // PCM
    u16(1);     // mono
    u32(22050); // sample rate
    u32(22050 * 2);
    u16(2);
    u16(16);
    bytes += "data";
    u32(dataBytes);
    bytes.append(dataBytes, '\0');
    std::ofstream(path, std::ios::binary) << bytes;
}

// Glyphs 'A' and 'B', 5 and 7 pixels wide, on a 16 x 8 white sheet; a second layer only with the
// tag BIG, so a tagged font measures differently.
const char kFontDescription[] = "SetDefaultPointSize 8;\n"
                                "CreateLayer Main;\n"
                                "LayerSetImage Main 'small_sheet.png';\n"
                                "LayerSetAscent Main 6;\n"
                                "LayerSetHeight Main 8;\n"
                                "LayerSetCharWidths Main ('A', 'B') (5, 7);\n"
                                "LayerSetImageMap Main ('A', 'B') ((0, 0, 5, 8), (5, 0, 7, 8));\n"
                                "CreateLayerFrom Big Main;\n"
                                "LayerRequireTags Big ('BIG');\n"
                                "LayerSetSpacing Big 3;\n";

const char kManifest[] = R"(<?xml version="1.0" encoding="utf-8"?>
<ResourceManifest>
  <Resources id="Art">
    <image id="IMAGE_BALL" path="images/ball" rows="1" cols="2"/>
    <atlas id="ATLAS_MAIN" path="images/atlas.png">
      <atlas-entry id="IMAGE_LEFT" x="0" y="0" width="8" height="16"/>
      <atlas-entry id="IMAGE_RIGHT" x="8" y="0" width="8" height="16" rows="2" cols="1"/>
    </atlas>
    <font id="FONT_SMALL" path="fonts/small"/>
    <font id="FONT_SMALL_BIG" path="fonts/small.txt" tags="big, extra"/>
    <font id="FONT_SMALL_REF" path="!ref:FONT_SMALL"/>
    <sound id="SOUND_DING" path="sounds/ding" volume="0.5" pan="3"/>
  </Resources>
  <Resources id="Spare">
    <image id="IMAGE_SPARE" path="images/spare.png"/>
    <font id="FONT_SPARE" path="fonts/spare.txt"/>
    <sound id="SOUND_SPARE" path="sounds/spare.wav"/>
  </Resources>
</ResourceManifest>
)";

class ResourceFileLoad : public VaskTest::AppImageFileTest
{
  protected:
    void SetUp() override
    {
        AppImageFileTest::SetUp();
        if (HasFatalFailure())
            return;
        delete mApp->mSoundManager;
        mApp->mSoundManager = mSounds = new Vask::NullSoundManager();
        mApp->mLanguage = "en";

        for (const char* sub : {"images", "fonts", "sounds"})
            fs::create_directories(mDir / sub);
        WriteBandedPng(mDir / "images/ball.png", 8, 4, 0xFF0000FF, 0xFF0000FF, 8);
        WriteBandedPng(mDir / "images/atlas.png", 16, 16, 0x00FF00FF, 0x0000FFFF, 8);
        WriteBandedPng(mDir / "images/spare.png", 4, 4, 0xFFFFFFFF, 0xFFFFFFFF, 4);
        WriteBandedPng(mDir / "fonts/small_sheet.png", 16, 8, 0xFFFFFFFF, 0xFFFFFFFF, 16);
        std::ofstream(mDir / "fonts/small.txt") << kFontDescription;
        std::ofstream(mDir / "fonts/spare.txt") << kFontDescription;
        WriteWav(mDir / "sounds/ding.wav");
        WriteWav(mDir / "sounds/spare.wav");
        Vask::PlatformEnvironment::SetBundleDir(mDir.string());

        mLoader = std::make_unique<Vask::AppResourceLoader>(mApp.get());
        mManager = std::make_unique<ResourceManager>(mLoader.get());
        ASSERT_TRUE(mManager->ReadManifestText(kManifest)) << mManager->GetErrorText();
    }

    void TearDown() override
    {
        mManager.reset();
        Vask::PlatformEnvironment::SetBundleDir("");
        AppImageFileTest::TearDown();
    }

    // Checks every resource of the group "Art" as loaded from the files.
    void ExpectArtLoaded()
    {
        std::shared_ptr<Vask::Image> ball = mManager->GetImageThrow("IMAGE_BALL");
        EXPECT_EQ(ball->GetWidth(), 8);
        EXPECT_EQ(ball->GetHeight(), 4);
        EXPECT_EQ(ball->mNumCols, 2);
        EXPECT_EQ(mManager->mImageMap.at("IMAGE_BALL")->mPath, "images/ball.png");

        std::shared_ptr<Vask::Image> atlas = mManager->GetAtlasThrow("ATLAS_MAIN");
        EXPECT_EQ(atlas->GetWidth(), 16);
        std::unique_ptr<Vask::Image> right(mManager->GetAtlasImageThrow("IMAGE_RIGHT"));
        EXPECT_EQ(right->mParentImage, atlas.get());
        EXPECT_EQ(right->GetWidth(), 8);
        EXPECT_EQ(right->GetHeight(), 16);
        EXPECT_EQ(right->mNumRows, 2);

        auto* font = dynamic_cast<Vask::ImageFont*>(mManager->GetFontThrow("FONT_SMALL"));
        ASSERT_NE(font, nullptr);
        ASSERT_TRUE(font->mFontData->mInitialized);
        EXPECT_EQ(font->StringWidth(L"AB"), 12);
        EXPECT_EQ(font->GetHeight(), 8);
        auto* big = dynamic_cast<Vask::ImageFont*>(mManager->GetFontThrow("FONT_SMALL_BIG"));
        ASSERT_NE(big, nullptr);
        EXPECT_TRUE(big->HasTag("BIG"));
        EXPECT_TRUE(big->HasTag("EXTRA"));
        EXPECT_GT(big->StringWidth(L"AB"), 12);
        auto* copy = dynamic_cast<Vask::ImageFont*>(mManager->GetFontThrow("FONT_SMALL_REF"));
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, font);
        EXPECT_EQ(copy->mFontData, font->mFontData);
        EXPECT_EQ(copy->StringWidth(L"AB"), 12);

        const int sound = mManager->GetSoundThrow("SOUND_DING");
        ASSERT_GE(sound, 0);
        EXPECT_TRUE(mSounds->mSlots[sound].mLoaded);
        EXPECT_EQ(mSounds->mSlots[sound].mPath, (mDir / "sounds/ding.wav").string());
        EXPECT_DOUBLE_EQ(mSounds->mSlots[sound].mBaseVolume, 0.5);
        EXPECT_EQ(mSounds->mSlots[sound].mBasePan, 3);
        EXPECT_FALSE(mManager->HadError()) << mManager->GetErrorText();
    }

    Vask::NullSoundManager* mSounds = nullptr; // owned by the application
    std::unique_ptr<Vask::AppResourceLoader> mLoader;
    std::unique_ptr<ResourceManager> mManager;
};

TEST_F(ResourceFileLoad, GroupLoadsAtOnce)
{
    ASSERT_TRUE(mManager->LoadResources("Art")) << mManager->GetErrorText();
    EXPECT_TRUE(mManager->IsGroupLoaded("art"));
    ExpectArtLoaded();

    // The drawn image is the file's: the ball is opaque red.
    Vask::Graphics g;
    g.DrawImage(mManager->GetImageThrow("IMAGE_BALL").get(), 10, 10);
    FinishFrame();
    EXPECT_TRUE(VaskTest::Near(Probe(12, 11), {255, 0, 0, 255}, 2));

    // Released and loaded again from the files.
    mManager->DeleteResources("Art");
    EXPECT_EQ(mManager->GetFont("FONT_SMALL"), nullptr);
    ASSERT_TRUE(mManager->LoadResources("Art")) << mManager->GetErrorText();
    ExpectArtLoaded();
}

TEST_F(ResourceFileLoad, GroupLoadsOneResourcePerCall)
{
    mManager->StartLoadResources("Art");
    int loads = 0;
    while (mManager->LoadNextResource())
        ++loads;
    // One image, one atlas, three fonts and one sound; the atlas entries are not loads.
    EXPECT_EQ(loads, 6);
    EXPECT_FALSE(mManager->IsGroupLoaded("Art"));
    mManager->SetGroupAsLoaded("Art");
    ExpectArtLoaded();
}

// A file that vanished after the manifest was read fails its record's load with the record's text;
// the records before it stay loaded, the group stays unmarked, and the first error stands until
// the next load start.
TEST_F(ResourceFileLoad, MissingFilesFailWithTheFirstError)
{
    struct Case
    {
        const char* removed;
        const char* error;
        int loadsBefore;
    };
    const Case cases[] = {
        {"images/spare.png", "Failed to load image: images/spare.png", 0},
        {"fonts/spare.txt", "Failed to load font: fonts/spare.txt", 1},
        {"sounds/spare.wav", "Failed to load sound: sounds/spare.wav", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.removed);
        mManager->SetGroupAsLoaded("Spare");
        mManager->DeleteResources("Spare");
        const fs::path file = mDir / c.removed;
        const fs::path kept = mDir / (std::string(c.removed) + ".kept");
        fs::rename(file, kept);

        EXPECT_FALSE(mManager->LoadResources("Spare"));
        EXPECT_EQ(mManager->GetErrorText(), c.error);
        EXPECT_FALSE(mManager->IsGroupLoaded("Spare"));
        // The lookup of a resource that did not load keeps the first error.
        EXPECT_THROW(mManager->GetSoundThrow("SOUND_SPARE"), Vask::ResourceManagerException);
        EXPECT_EQ(mManager->GetErrorText(), c.error);

        // One at a time: the loads before the failing one succeed, then nothing loads.
        mManager->SetGroupAsLoaded("Spare");
        mManager->DeleteResources("Spare");
        mManager->StartLoadResources("Spare");
        int loads = 0;
        while (mManager->LoadNextResource())
            ++loads;
        EXPECT_EQ(loads, c.loadsBefore);
        EXPECT_FALSE(mManager->LoadNextResource());
        EXPECT_EQ(mManager->GetErrorText(), c.error);

        // A failed shared image stays in the table until the update step's cleanup drops it.
        fs::rename(kept, file);
        mApp->CleanSharedImages();
        ASSERT_TRUE(mManager->LoadResources("Spare")) << mManager->GetErrorText();
    }
}

// A description whose glyph sheet is missing, or whose text is broken, gives an unusable font.
TEST_F(ResourceFileLoad, BrokenFontDescriptionsFail)
{
    const std::pair<const char*, const char*> damages[] = {
        {"small_sheet.png", ""},
        {"", "CreateLayer Main;\nLayerSetAscent Nowhere 3;\n"},
    };
    for (const auto& [sheet, text] : damages)
    {
        if (*sheet != '\0')
            fs::remove(mDir / "fonts" / sheet);
        else
            std::ofstream(mDir / "fonts/spare.txt") << text;
        mManager->SetGroupAsLoaded("Spare");
        mManager->DeleteResources("Spare");
        EXPECT_FALSE(mManager->LoadResources("Spare"));
        EXPECT_EQ(mManager->GetErrorText(), "Failed to load font: fonts/spare.txt");
        EXPECT_EQ(mManager->GetFont("FONT_SPARE"), nullptr);
    }
}

// Fonts reached by reference need the original loaded first, in the same or an earlier group.
TEST_F(ResourceFileLoad, ReferenceToUnloadedFontFails)
{
    ResourceManager manager(mLoader.get());
    ASSERT_TRUE(manager.ReadManifestText("<ResourceManifest><Resources id=\"Ref\">"
                                         "<font id=\"FONT_COPY\" path=\"!ref:FONT_NONE\"/>"
                                         "</Resources></ResourceManifest>"))
        << manager.GetErrorText();
    EXPECT_FALSE(manager.LoadResources("Ref"));
    EXPECT_EQ(manager.GetErrorText(), "Ref font not found: FONT_NONE");
}

} // namespace
