/*
 * Checks the master catalogue from its text form to its pictures. The first tests write a config
 * text, read it and compare the masters or the error printed to the console, then pass the
 * manager's state through a saved record. The next call the static pixel helpers on 4 x 4 images.
 * The last write real PNG files, or use the built bundle, and follow a strip through frames, eye
 * positions and the cut eye cover. The resource prefix and the bundle directory are shared by the
 * whole program, so tests that change them put them back.
 */
#include "game/play/CharacterMgr.h"

#include "tests/framework/app/AppImageFileTest.h"

#include "TarnLib/DataSync.h"
#include "framework/app/VaskAppBase.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "game/records/CatalogueTestSupport.h"
#include "game/records/MasterNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

// ---------------------------------------------------------------------------------------------
// The reader, on texts without pictures.

class CharacterMgrReading : public VaskTest::CatalogueFixture
{
  protected:
    // Reads the text; answers what the debug console got.
    std::string Read(const std::wstring& text)
    {
        // The file stays in the fixture's directory, so a test can read the same characters.cfg
        // into a second manager.
        const std::string path = WriteCfg("characters.cfg", text);
        ::testing::internal::CaptureStdout();
        mMgr.ReadConfig(path);
        return ::testing::internal::GetCapturedStdout();
    }

    // The catalogue holds only the default master.
    void ExpectDefault()
    {
        // A failed ASSERT leaves only this helper, but it does so before the pointer below is
        // used; the calling test runs on.
        ASSERT_EQ(mMgr.GetNumCharacters(), 1);
        const CharacterInfo* info = mMgr.GetCharacterInfo(0);
        EXPECT_EQ(info->mPos.x, 320.0f);
        EXPECT_EQ(info->mPos.y, 40.0f);
        EXPECT_EQ(info->mPowerup, POWERUP_GUIDE);
        EXPECT_TRUE(info->mImages.empty());
    }

    CharacterMgr mMgr;
};

TEST_F(CharacterMgrReading, GroupsTakeTheTemplateAndTheBasePoint)
{
    EXPECT_EQ(Read(L"Character Bare\n{\n}\n"
                   L"Character Placed\n{\n  pos: 10, 20\n  Powerup: multiball\n  tweenspeed: 9\n"
                   L"  desc: \"Kind, and wise\"\n  tip: one\n  tip: two\n  tip: three\n"
                   L"  TrophyIdle: a\n  TrophyIdle: b\n  TrophyWinAce: aced\n}\n"
                   L"pos: 10, 20\nturnline: 70\n"
                   L"Character Later\n{\n  deleteframe: 5\n}\n"),
              "");
    ASSERT_EQ(mMgr.GetNumCharacters(), 3);
    const CharacterInfo* bare = mMgr.GetCharacterInfo(0);
    EXPECT_EQ(bare->mName, L"Bare");
    // Without a pos key the master stands on the base point (400, 70). Placed adds its own (10,
    // 20) to it and gets (410, 90).
    EXPECT_EQ(bare->mPos.x, 400.0f);
    EXPECT_EQ(bare->mPos.y, 70.0f);
    EXPECT_EQ(bare->mPowerup, POWERUP_GUIDE);
    EXPECT_EQ(bare->mTweenSpeed, 6);
    EXPECT_EQ(bare->mTurnLine, 50);
    EXPECT_TRUE(bare->mImages.empty());
    const CharacterInfo* placed = mMgr.GetCharacterInfo(1);
    EXPECT_EQ(placed->mPos.x, 410.0f);
    EXPECT_EQ(placed->mPos.y, 90.0f);
    EXPECT_EQ(placed->mPowerup, POWERUP_MULTIBALL);
    EXPECT_EQ(placed->mTweenSpeed, 9);
    EXPECT_EQ(placed->mDesc, L"Kind, and wise");
    EXPECT_EQ(placed->mTrophyIdle.size(), 2u);
    EXPECT_EQ(placed->mTrophyWinAce, L"aced");
    // Keys outside a group are defaults for the masters that follow.
    const CharacterInfo* later = mMgr.GetCharacterInfo(2);
    // For a pos given outside the groups the base point counts twice: 10 + 400 + 400 = 810 and 20
    // + 70 + 70 = 160.
    EXPECT_EQ(later->mPos.x, 810.0f);
    EXPECT_EQ(later->mPos.y, 160.0f);
    EXPECT_EQ(later->mTurnLine, 70);

    // The tip number wraps within the master's own list: 7 mod 3 = 1, the second of three. Bare
    // has no tips, so there is nothing to wrap in and the text is empty. The master's index does
    // not wrap here: 3 gives an empty text.
    EXPECT_EQ(mMgr.GetCharacterTip(1, 7), L"two");
    EXPECT_EQ(mMgr.GetCharacterTip(0, 7), L"");
    EXPECT_EQ(mMgr.GetCharacterTip(3, 0), L"");
    EXPECT_EQ(mMgr.GetCharacterName(-1), L"");
    EXPECT_EQ(mMgr.GetCharacterDesc(1), L"Kind, and wise");
    EXPECT_EQ(mMgr.GetCharacterIdByName(L"PLACED"), 1);
    EXPECT_EQ(mMgr.GetCharacterIdByName(L"Nobody"), -1);
    EXPECT_EQ(mMgr.GetCharacterInfo(-1), nullptr);
    // The safe getter folds an index into the catalogue of three: -1 becomes 2, -3 becomes 0 and 7
    // becomes 1. The plain getter answers null for -1.
    EXPECT_EQ(mMgr.GetCharacterInfoSafe(-1), mMgr.GetCharacterInfo(2));
    EXPECT_EQ(mMgr.GetCharacterInfoSafe(-3), mMgr.GetCharacterInfo(0));
    EXPECT_EQ(mMgr.GetCharacterInfoSafe(7), mMgr.GetCharacterInfo(1));
    // 3 + 1 = 4 folds to 1 in the same way, so the current index stays within the catalogue.
    mMgr.SetCurCharacter(mMgr.GetNumCharacters() + 1);
    EXPECT_EQ(mMgr.GetCurCharacter(), 1);
    mMgr.SetCurCharacter(-1);
    EXPECT_EQ(mMgr.GetCurCharacter(), 2);
}

TEST_F(CharacterMgrReading, ErrorsLeaveTheDefaultMaster)
{
    struct Case
    {
        std::wstring text;
        std::string message;
    };
    // The number in a message equals the line ends passed so far, not the line counted from one. A
    // key on the third line gives 2; a bad group header gives 1, as it is reported once its own
    // line is over; a text of one line without a group gives 1, and the empty text further down
    // gives 0.
    const Case cases[] = {
        {L"Character A\n{\n  Powerup: Lasers\n}\n", "Unknown powerup type (characters.cfg:2)"},
        {L"Character A\n{\n  charoff: 1, 2\n}\n", "You need to specify an image first. (characters.cfg:2)"},
        {L"Character A\n{\n  eyes: 1, 2, 3, 4\n}\n",
         "You need to specify an image first. (characters.cfg:2)"},
        {L"Character\n{\n}\n", "Need name for character (characters.cfg:1)"},
        {L"Master A\n{\n}\n", "Unexpected Group - Master (characters.cfg:1)"},
        {L"Character A\n{\n  colour: red\n}\n", "Unexpected Key - colour (characters.cfg:2)"},
        {L"Character A\n{\n  image: nothing\n}\n",
         "Image not found: characters/480x320/nothing (characters.cfg:2)"},
        // No Character group at all: the default master rather than an empty catalogue.
        {L"tweenspeed: 4\n", "No Character groups (characters.cfg:1)"},
    };
    // The prefix becomes part of the image path in the "Image not found" message, so it is fixed
    // for the cases and restored for later tests.
    const std::string savedPrefix = VaskAppBase::mResPathPrefix;
    VaskAppBase::mResPathPrefix = "480x320/";
    for (const Case& c : cases)
    {
        mMgr.SetCurCharacter(0);
        EXPECT_EQ(Read(c.text), "Character error: " + c.message + "\n")
            << std::string(c.text.begin(), c.text.end());
        ExpectDefault();
    }
    VaskAppBase::mResPathPrefix = savedPrefix;
    EXPECT_EQ(Read(L""), "Character error: No Character groups (characters.cfg:0)\n");
    ExpectDefault();

    // A missing file, after a catalogue of three with the last one current.
    Read(L"Character A\n{\n}\nCharacter B\n{\n}\nCharacter C\n{\n}\n");
    mMgr.SetCurCharacter(2);
    ::testing::internal::CaptureStdout();
    // Captured by hand, because Read would first write the file that has to be missing.
    mMgr.ReadConfig(mDir.Path("missing.cfg"));
    // rfind from position 0 matches only at the very start. The rest of the message is not
    // compared.
    EXPECT_EQ(::testing::internal::GetCapturedStdout().rfind("Character error: Unable to open file: ", 0),
              0u);
    ExpectDefault();
    // Index 2 has no master in a catalogue of one, so the current index must have gone back to 0.
    EXPECT_EQ(mMgr.GetCurCharacter(), 0);
}

TEST_F(CharacterMgrReading, SavedRecord)
{
    Read(L"Character A\n{\n}\nCharacter B\n{\n}\nCharacter C\n{\n}\n");
    mMgr.SetCurCharacter(2);
    mMgr.mPowerupBlink = 5;
    mMgr.mCountBlink = 6;
    mMgr.mYinYangEye = true;
    mMgr.mShooterOrientation = 4;
    DataSync writer;
    writer.StartWriteMemory(16);
    writer.SetVersion(87);
    mMgr.SyncState(writer);
    const DataWriter* out = writer.GetWriter();
    // 17 bytes: four numbers of 4 bytes and one flag of 1 byte. The fade and the shown counts
    // checked below are not among them.
    EXPECT_EQ(out->GetDataLen(), 4u + 4u + 4u + 1u + 4u);

    CharacterMgr copy;
    // The record holds the master's index, not the master, so the catalogue has to be read before
    // it. With fewer masters, index 2 would fold into another one.
    copy.ReadConfig(mDir.Path("characters.cfg"));
    DataSync reader;
    reader.StartReadMemory(out->GetDataPtr(), out->GetDataLen(), false);
    reader.SetVersion(87);
    copy.SyncState(reader);
    EXPECT_EQ(copy.GetCurCharacter(), 2);
    EXPECT_EQ(copy.mPowerupBlink, 5);
    EXPECT_EQ(copy.mCountBlink, 6);
    EXPECT_TRUE(copy.mYinYangEye);
    EXPECT_EQ(copy.mYinYangFade, 1.0f);
    EXPECT_EQ(copy.mShooterOrientation, 4);
    EXPECT_EQ(copy.mShownCount[0], -2);

    // Version 38: only the master; the blinks are reset, the yin-yang flag and the orientation
    // stay. An index past the catalogue folds into it.
    const int master = 7;
    // The stream is just the four bytes of the index, so an old version must not try to read the
    // later fields. 7 folds into the three masters as 7 mod 3 = 1.
    DataSync old;
    old.StartReadMemory(&master, 4, false);
    old.SetVersion(38);
    copy.SyncState(old);
    EXPECT_EQ(copy.GetCurCharacter(), 1);
    EXPECT_EQ(copy.mPowerupBlink, 0);
    EXPECT_EQ(copy.mCountBlink, 0);
    EXPECT_TRUE(copy.mYinYangEye);
    EXPECT_EQ(copy.mShooterOrientation, 4);
}

// ---------------------------------------------------------------------------------------------
// Cutting on synthetic 4 x 4 images.

// A 4 x 4 decoded image from alpha values (row by row), colour 0x102030.
std::unique_ptr<ImageLib::Image> AlphaImage(const std::vector<uint32_t>& alphas)
{
    // Red sits in the lowest byte, so colour 0x102030 is stored as 0x302010 below the alpha. The
    // list must hold 16 values, as the loop does not check its size.
    auto* bits = new uint32_t[16];
    for (size_t i = 0; i < 16; ++i)
        bits[i] = (alphas[i] << 24) | 0x302010u;
    return std::make_unique<ImageLib::Image>(4, 4, bits);
}

TEST(CharacterMgrCutting, AlphaBorderStopsAtTheFirstClearRowAfterTheTop)
{
    const auto image = AlphaImage({255, 0, 0, 255,     //
                                   255, 0, 9, 0,       //
                                   255, 255, 255, 255, //
                                   0, 0, 0, 0});
    // Rows 0 and 1 have clear pixels and row 2 has none, which ends the search. The left edge 1 is
    // found in both rows, the right edge 3 only in row 1, giving a width of 3 - 1 + 1 = 3. Row 3
    // is clear from column 0 on, yet it moves neither the left edge nor the bottom.
    const TRect<int> border = CharacterMgr::GetAlphaBorder(image.get(), TRect<int>(0, 0, 4, 4));
    EXPECT_EQ(border.mX, 1);
    EXPECT_EQ(border.mY, 0);
    EXPECT_EQ(border.mWidth, 3);
    EXPECT_EQ(border.mHeight, 2);
    // Inside a rectangle the result is in image coordinates.
    const TRect<int> lower = CharacterMgr::GetAlphaBorder(image.get(), TRect<int>(0, 2, 4, 2));
    EXPECT_EQ(lower.mX, 0);
    // Only the second row of the rectangle is clear, so the top is 1 inside it and 2 + 1 = 3 in
    // the image. With the bottom left at 0 the height is 0 - 1 + 1 = 0.
    EXPECT_EQ(lower.mY, 3);
    EXPECT_EQ(lower.mWidth, 4);
    EXPECT_EQ(lower.mHeight, 0); // a single row: the bottom stays 0, so the border is refused
    // Nothing qualifies: width and height below 1.
    const auto opaque = AlphaImage(std::vector<uint32_t>(16, 255));
    const TRect<int> none = CharacterMgr::GetAlphaBorder(opaque.get(), TRect<int>(0, 0, 4, 4));
    EXPECT_LT(none.mWidth, 1);
    EXPECT_LT(none.mHeight, 1);
}

TEST(CharacterMgrCutting, CutRule)
{
    // Each column of the first row tries one rule: strip alphas 255, 200, 0, 255 meet mask alphas
    // 128, 128, 128, 0. The destination starts at 77, a value no rule produces here, so an
    // untouched pixel can be told from a written one.
    const auto strip =
        AlphaImage({255, 200, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255});
    const auto mask =
        AlphaImage({128, 128, 128, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255});
    auto dest = AlphaImage(std::vector<uint32_t>(16, 77));
    CharacterMgr::CutImage(strip.get(), mask.get(), dest.get(), TRect<int>(0, 0, 4, 1), TPoint<int>(0, 2));
    // The cut goes to row 2, which starts at pixel 2 x 4 = 8.
    const uint32_t* d = dest->GetBits() + 8;
    // An opaque strip pixel needs its own case: the product 255 x 128 / 256 would round down to
    // 127 instead of 128.
    EXPECT_EQ(d[0], 0x80302010u);              // opaque strip: the mask's alpha
    EXPECT_EQ(d[1], (100u << 24) | 0x302010u); // 200 x 128 / 256
    EXPECT_EQ(d[2], (77u << 24) | 0x302010u);  // clear strip pixel: unchanged
    EXPECT_EQ(d[3], 0u);                       // clear mask: clear
    // Row 0 of the destination lies outside the target row and keeps its alpha, although row 0 is
    // the source row.
    EXPECT_EQ(dest->GetBits()[0], (77u << 24) | 0x302010u);
}

TEST(CharacterMgrCutting, SafeModulo)
{
    EXPECT_EQ(CharacterMgr::SafeModulo(13, 12), 1);
    EXPECT_EQ(CharacterMgr::SafeModulo(-1, 12), 11);
    EXPECT_EQ(CharacterMgr::SafeModulo(-12, 12), 0);
    // The smallest int, written as a difference because 2147483648 does not fit an int. It has no
    // positive counterpart, so negating it first would overflow. The remainder is -8, and -8 + 12
    // = 4.
    EXPECT_EQ(CharacterMgr::SafeModulo(-2147483647 - 1, 12), 4);
}

// ---------------------------------------------------------------------------------------------
// Pictures: real files through the application's image loader on a headless GL context.

class CharacterMgrPictures : public VaskTest::AppImageFileTest
{
  protected:
    void SetUp() override
    {
        AppImageFileTest::SetUp();
        // A fatal failure in the base SetUp returns only from that method, so it has to be asked
        // for here before going on.
        if (HasFatalFailure())
            return;
        VaskAppBase::mResPathPrefix = "480x320/";
        PlatformEnvironment::SetBundleDir(mDir.string());
        std::filesystem::create_directories(mDir / "characters/480x320");
    }
    void TearDown() override
    {
        mMgr.reset(); // its images go while the context is current
        VaskAppBase::mResPathPrefix = mSavedPrefix;
        PlatformEnvironment::SetBundleDir("");
        AppImageFileTest::TearDown();
    }

    // A w x h picture, its mask clear over columns 3 to 6 of rows 40 and 41 of every 100 rows,
    // and (with mask2) a second mask clear over columns 4 and 5 of rows 40 and 41.
    void WriteFigure(const std::string& name, int w, int h, bool mask2, int maskHeight = -1)
    {
        const std::filesystem::path folder = mDir / "characters/480x320";
        std::vector<uint32_t> strip(size_t(w) * size_t(h));
        // Alpha is 255 throughout, so the strip counts as opaque when it is cut; only the colour
        // varies with the pixel's index.
        for (size_t i = 0; i < strip.size(); ++i)
            strip[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8 & 0xFFFFFFu);
        ImageFixtures::WritePng(folder / (name + ".png"), ImageFixtures::RgbaPng(w, h, strip));
        auto writeMask = [&](const std::string& file, int x0, int x1, int mh)
        {
            std::vector<uint32_t> mask(size_t(w) * size_t(mh), 0xFF000000u);
            // Row numbers are taken modulo 100, so a picture of 300 rows read as three frames has
            // the same hole in each of them.
            for (int y = 0; y < mh; ++y)
                for (int x = 0; x < w; ++x)
                    if (y % 100 >= 40 && y % 100 <= 41 && x >= x0 && x <= x1)
                        mask[size_t(y) * size_t(w) + size_t(x)] = 0;
            ImageFixtures::WritePng(folder / file, ImageFixtures::RgbaPng(w, mh, mask));
        };
        // A negative maskHeight stands for the picture's own height. Another value makes a mask
        // that does not fit its picture, for the error case.
        writeMask(name + "mask.png", 3, 6, maskHeight < 0 ? h : maskHeight);
        if (mask2)
            writeMask(name + "mask2.png", 4, 5, h);
    }

    std::string Read(const std::wstring& text)
    {
        const std::string path = (mDir / "characters/480x320/characters.cfg").string();
        // Binary mode matters: a translated line end would add a single byte and shift all the
        // two-byte characters after it.
        std::ofstream out(path, std::ios::binary);
        // The byte order mark of little-endian UTF-16; the loop then writes the low byte of each
        // character first. Characters above 0xFFFF would lose their upper bits.
        out << "\xFF\xFE";
        for (wchar_t c : text)
            out << char(c & 0xFF) << char((c >> 8) & 0xFF);
        // Closing writes out what is still buffered before ReadConfig opens the same path.
        out.close();
        ::testing::internal::CaptureStdout();
        mMgr->ReadConfig(path);
        return ::testing::internal::GetCapturedStdout();
    }

    std::unique_ptr<CharacterMgr> mMgr = std::make_unique<CharacterMgr>();
    // Taken when the fixture is constructed, before SetUp changes the prefix.
    std::string mSavedPrefix = VaskAppBase::mResPathPrefix;
};

TEST_F(CharacterMgrPictures, FrameCounts)
{
    WriteFigure("fig", 10, 300, false);
    WriteFigure("short", 10, 300, false, 200);
    struct Case
    {
        const wchar_t* line;
        const char* error;
    };
    // 300 rows do not divide by 7 (6 are left over), and "short" has 300 rows but a mask of 200.
    // Zero frames must be refused before any division by the count.
    const Case cases[] = {
        {L"image: fig, 0", "Invalid number of frames"},
        {L"image: fig, 7", "Image height not divisble by number of frames"},
        {L"image: short, 3", "Mask size must be the same as image size"},
        {L"image: none", "Image not found: characters/480x320/none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(std::wstring(L"Character A\n{\n  ") + c.line + L"\n}\n"),
                  std::string("Character error: ") + c.error + " (characters.cfg:2)\n");

    EXPECT_EQ(Read(L"Character A\n{\n  image: fig, 3\n}\n"), "");
    const CharacterInfo* info = mMgr->GetCharacterInfo(0);
    ASSERT_EQ(info->mImages.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        const CharacterImage& frame = info->mImages[size_t(i)];
        EXPECT_EQ(frame.mRect.mY, i * 100);
        EXPECT_EQ(frame.mRect.mHeight, 100);
        // The frames are rectangles in one shared image. No mask2 file was written for this
        // figure, so there is no eye mask.
        EXPECT_EQ(frame.mImage, info->mImages[0].mImage);
        EXPECT_EQ(frame.mEyeMask, nullptr);
    }
}

TEST_F(CharacterMgrPictures, EyesOfAStripAndTheEyeCover)
{
    WriteFigure("fig", 10, 300, true);
    // The image line comes first because eyes and charoff apply to frames that already exist. Each
    // eyes line goes to the next frame, while charoff after them reaches the last frame only.
    ASSERT_EQ(Read(L"Character A\n{\n  image: fig, 3\n"
                   L"  eyes: 10, 100, 20, 100\n  eyes: 10, 300, 20, 300\n  eyes: 10, 500, 20, 500\n"
                   L"  eyes: 1, 2, 3, 4\n  charoff: 5, 6\n}\n"),
              "");
    const CharacterInfo* info = mMgr->GetCharacterInfo(0);
    ASSERT_EQ(info->mImages.size(), 3u);
    const double lowered[] = {0, 100, 200};
    // Eye positions are scaled by 0.63 and then made relative to their frame: for frame 1, 300 x
    // 0.63 = 189, less the frame's top at 100, is 89. The third frame is checked separately, as
    // the fourth line overwrites it.
    for (int i = 0; i < 2; ++i)
    {
        const CharacterImage& frame = info->mImages[size_t(i)];
        EXPECT_FLOAT_EQ(frame.mEye1.x, float(10 * 0.63));
        EXPECT_FLOAT_EQ(frame.mEye1.y, float((100 + 200 * i) * 0.63) - float(lowered[i]));
        EXPECT_FLOAT_EQ(frame.mEye2.x, float(20 * 0.63));
    }
    // The fourth line sets the last frame again, without lowering.
    const CharacterImage& last = info->mImages[2];
    EXPECT_FLOAT_EQ(last.mEye1.y, float(2 * 0.63));
    EXPECT_FLOAT_EQ(last.mEye2.y, float(4 * 0.63));
    EXPECT_EQ(last.mCharOffX, 5);
    EXPECT_EQ(info->mImages[0].mCharOffX, 0);

    for (int i = 0; i < 3; ++i)
    {
        const CharacterImage& frame = info->mImages[size_t(i)];
        EXPECT_EQ(frame.mBorderRect.mX, 3);
        EXPECT_EQ(frame.mBorderRect.mY, i * 100 + 40);
        EXPECT_EQ(frame.mBorderRect.mWidth, 4);
        EXPECT_EQ(frame.mBorderRect.mHeight, 2);
        // The offset is relative to the frame, while the border rectangle is in strip coordinates:
        // for the last frame 40 against 240.
        EXPECT_EQ(frame.mCutOffset.mX, 3);
        EXPECT_EQ(frame.mCutOffset.mY, 40);
        // Grown by one pixel on every side to (2, 39, 6, 4); the composite is 6 wide, 4 a frame.
        EXPECT_EQ(frame.mCutRect.mX, 1);
        EXPECT_EQ(frame.mCutRect.mY, i * 4 + 1);
        EXPECT_EQ(frame.mCutRect.mWidth, 4);
        EXPECT_EQ(frame.mCutRect.mHeight, 2);
        ASSERT_NE(frame.mCutImage, nullptr);
        EXPECT_EQ(frame.mCutImage->GetWidth(), 6);
        EXPECT_EQ(frame.mCutImage->GetHeight(), 12);
        ASSERT_NE(frame.mEyeMask, nullptr);
        // The size and offset come from the second mask, clear in columns 4 and 5, and not from
        // the wider hole of the first.
        EXPECT_EQ(frame.mEyeMask->mWidth, 2);
        EXPECT_EQ(frame.mEyeMaskOffset.mX, 4);
        EXPECT_EQ(frame.mEyeMaskOffset.mY, 40);
    }
    // The composite: clear in the eye holes, the strip's colours premultiplied around them.
    ASSERT_FALSE(gDeleteItems.empty());
    const ImageLib::Image* composite = gDeleteItems.back();
    ASSERT_EQ(composite->mWidth, 6);
    // Pixel (1, 1) is the first one inside the hole, as the cut was grown by one pixel. Pixel (0,
    // 0) lies on that grown edge, where mask and strip are both opaque.
    EXPECT_EQ(composite->mBits[1 * 6 + 1], 0u);
    EXPECT_EQ(composite->mBits[0] >> 24, 255u);
}

// The bundle's masters, in every resolution folder.
TEST_F(CharacterMgrPictures, TheBundlesMastersLoadInEveryFolder)
{
    const std::string bundle = std::string(VASK_BINARY_DIR) + "/bundle/";
    // Replaces the temporary directory from SetUp, so the pictures now come from the built bundle.
    PlatformEnvironment::SetBundleDir(bundle);
    for (const char* res : {"480x320/", "960x640/", "1024x768/"})
    {
        SCOPED_TRACE(res);
        VaskAppBase::mResPathPrefix = res;
        // The eye boxes the generator drew, from the comments after the "eyes" lines.
        std::ifstream in(bundle + "characters/" + res + "characters.cfg", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string text;
        // Starts after the two bytes of the byte order mark and keeps each character's low byte
        // when the high byte is 0. Others become '?', which cannot match the pattern.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += bytes[i + 1] == 0 ? bytes[i] : '?';
        std::vector<TRect<int>> boxes;
        const std::regex boxLine("// eye box: (\\d+), (\\d+), (\\d+), (\\d+)");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), boxLine); it != std::sregex_iterator();
             ++it)
            boxes.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]),
                               std::stoi((*it)[4]));
        // Twelve masters with three frames each. The count is checked first because the boxes are
        // indexed by position below.
        ASSERT_EQ(boxes.size(), 36u);

        ::testing::internal::CaptureStdout();
        mMgr->Load();
        ASSERT_EQ(::testing::internal::GetCapturedStdout(), "");
        ASSERT_EQ(mMgr->GetNumCharacters(), 12);
        for (int id = 0; id < 12; ++id)
        {
            const CharacterInfo* info = mMgr->GetCharacterInfo(id);
            EXPECT_EQ(info->mName, kMasterNames[id]);
            EXPECT_NE(info->mEyeImage1, nullptr);
            ASSERT_EQ(info->mImages.size(), 3u);
            for (int f = 0; f < 3; ++f)
            {
                const CharacterImage& frame = info->mImages[size_t(f)];
                // The boxes stand in file order, three to a master: master 2, frame 1 is box 2 x 3
                // + 1 = 7.
                const TRect<int>& box = boxes[size_t(id * 3 + f)];
                EXPECT_EQ(frame.mBorderRect.mX, box.mX);
                EXPECT_EQ(frame.mBorderRect.mY, box.mY);
                EXPECT_EQ(frame.mBorderRect.mWidth, box.mWidth);
                EXPECT_EQ(frame.mBorderRect.mHeight, box.mHeight);
                ASSERT_NE(frame.mEyeMask, nullptr);
                // Both eyes must start on the white. Their positions are relative to the frame, so
                // the mask's offset is taken off first, and the bounds are asserted before the
                // pixel is read.
                for (const VaskVector2& eye : {frame.mEye1, frame.mEye2})
                {
                    const int x = int(eye.x) - frame.mEyeMaskOffset.mX;
                    const int y = int(eye.y) - frame.mEyeMaskOffset.mY;
                    ASSERT_TRUE(frame.mEyeMaskRect.Contains(x, y)) << id << "/" << f;
                    EXPECT_LT(frame.mEyeMask->mBits[size_t(y * frame.mEyeMask->mWidth + x)] >> 24, 100u);
                }
            }
        }
        EXPECT_EQ(mMgr->GetCharacterInfo(0)->mPowerup, POWERUP_GUIDE);
        std::set<int> powers;
        for (int id = 0; id < 12; ++id)
            powers.insert(mMgr->GetCharacterInfo(id)->mPowerup);
        EXPECT_EQ(powers.size(), 12u); // a different power each
    }
}

} // namespace
