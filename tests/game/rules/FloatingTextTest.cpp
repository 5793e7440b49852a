/*
 * Checks the floating texts of the game and the manager that owns them: ids and lifetime, movement
 * and scaling by timed keys, blinking, fading and spinning, localising and measuring, and the
 * saved record. Most tests add a text to a manager, set its fields, step it frame by frame and
 * compare the result with numbers worked out by hand. The made-up metrics keep widths and heights
 * predictable, at 10 pixels a character and 20 a line unless a test changes the width. The record
 * tests write a manager or a single text to bytes at a given version and read them into a fresh
 * object, which must match or throw.
 */
#include "game/rules/FloatingText.h"

#include "game/Field/PhysObj.h"
#include "game/SyncRoundTrip.h"
#include "game/rules/FakeTextMetrics.h"
#include "game/rules/FloatingTextMgr.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

using namespace Vask;
using VaskTest::FakeTextMetrics;
using VaskTest::ReadStream;
using VaskTest::StreamBytes;
using VaskTest::WriteStream;

namespace
{

static_assert(!std::is_copy_constructible_v<FloatingText>, "a copy would share the owned image");
// Standard containers move their elements when they grow only if the move cannot throw or no copy
// exists; with a nothrow move, such a shift cannot fail halfway.
static_assert(std::is_nothrow_move_constructible_v<FloatingText>);

// A manager whose texts are localised and measured by the made-up metrics.
class FloatingTextTest : public ::testing::Test
{
  protected:
    // The font is set before the text because SetText measures the lines in the font the text has
    // at that moment. The manager keeps ownership of the returned text, so the pointer is good
    // until the text is erased or the manager cleared.
    FloatingText* NewText(const std::string& text, int fontId = 18)
    {
        FloatingText* t = mMgr.AddText();
        t->mFontId = fontId;
        t->SetText(text);
        return t;
    }

    FakeTextMetrics mMetrics;
    // Holds a pointer to mMetrics, so it is declared after it and destroyed before it. Entries a
    // test adds to the metrics later are seen by the next text that is set.
    FloatingTextMgr mMgr{&mMetrics};
};

// Copies the shown lines into a vector, so that a test can compare them with a literal list
// whatever container the text keeps them in.
std::vector<std::wstring> Display(const FloatingText& t)
{
    return std::vector<std::wstring>(t.mDisplayLines.begin(), t.mDisplayLines.end());
}

// Clear drops the texts but not the counter, so an id held from before cannot match a new text
// soon after. The counter runs from INT_MAX on to INT_MIN and up through the negative ids; after
// -1 it skips 0 and gives 1.
TEST_F(FloatingTextTest, IdsGoOnAfterClearAndWrapToOne)
{
    EXPECT_EQ(mMgr.AddText()->mId, 1);
    EXPECT_EQ(mMgr.AddText()->mId, 2);
    mMgr.Clear();
    EXPECT_FALSE(mMgr.AnyActive());
    EXPECT_EQ(mMgr.AddText()->mId, 3);
    mMgr.mLastId = INT_MAX;
    EXPECT_EQ(mMgr.AddText()->mId, INT_MIN);
    mMgr.mLastId = -1;
    EXPECT_EQ(mMgr.AddText()->mId, 1) << "0 is never an id";
}

TEST_F(FloatingTextTest, LookupEraseAndLifetime)
{
    FloatingText* a = mMgr.AddText();
    a->mDuration = 100;
    FloatingText* b = mMgr.AddText();
    b->mDuration = 0;
    // The ids are copied now because a's pointer dangles once the manager erases the text; from
    // then on it can be looked up only by id.
    const int idA = a->mId, idB = b->mId;
    EXPECT_EQ(mMgr.GetTextById(idB), b);
    EXPECT_EQ(mMgr.GetTextById(99), nullptr);
    // Erasing an id that no text has leaves the list as it was.
    mMgr.EraseText(99);
    EXPECT_EQ(mMgr.mTexts.size(), 2u);

    for (int i = 0; i < 100; ++i)
        mMgr.Update();
    EXPECT_EQ(a->mFrame, 100);
    EXPECT_EQ(a->GetDrawAlpha(), 255) << "drawn through frame 100";
    mMgr.Update();
    EXPECT_EQ(mMgr.GetTextById(idA), nullptr) << "erased by the step that makes it 101";
    EXPECT_EQ(mMgr.GetTextById(idB), b) << "duration 0 never ends by time";
    mMgr.EraseText(idB);
    EXPECT_FALSE(mMgr.AnyActive());
}

// A negative frame is a delay. From -80, 79 updates reach -1 with the text hidden and its velocity
// not applied, so mY is still 0 although mVelY is -1. The 80th update makes the frame 0 and the
// text appears.
TEST_F(FloatingTextTest, DelayHidesAndFreezes)
{
    FloatingText* t = mMgr.AddText();
    t->mFrame = -80;
    t->mVelY = -1;
    t->mDuration = 10;
    for (int i = 0; i < 79; ++i)
    {
        mMgr.Update();
        ASSERT_EQ(t->GetDrawAlpha(), 0);
    }
    EXPECT_EQ(t->mY, 0.0f);
    mMgr.Update();
    EXPECT_EQ(t->mFrame, 0);
    EXPECT_EQ(t->GetDrawAlpha(), 255);
}

// Between two keys the scale runs in a straight line. At frame 5 it is halfway from 0.2 to 1.6,
// which is 0.9; at frame 11 halfway from 1.6 to 1.3, which is 1.45. After the last key its scale
// is held. The list index is the frame less one, as the first entry is taken after the first
// update.
TEST_F(FloatingTextTest, ScaleKeys)
{
    FloatingText* t = mMgr.AddText();
    t->AddScale(0.2f, 0);
    t->AddScale(1.6f, 10);
    t->AddScale(1.3f, 12);
    EXPECT_FLOAT_EQ(t->mScale, 0.2f) << "a key at time 0 applies at once";
    std::vector<float> scales;
    for (int frame = 1; frame <= 14; ++frame)
    {
        t->Update();
        scales.push_back(t->mScale);
    }
    EXPECT_FLOAT_EQ(scales[4], 0.9f);   // frame 5
    EXPECT_FLOAT_EQ(scales[9], 1.6f);   // frame 10
    EXPECT_FLOAT_EQ(scales[10], 1.45f); // frame 11
    EXPECT_FLOAT_EQ(scales[11], 1.3f);  // frame 12
    EXPECT_FLOAT_EQ(scales[13], 1.3f);

    // When the first key added has a time above 0, a key of scale 1.0 at time 0 is put before it,
    // so the growth has a start: halfway to 2.0 at frame 5 is 1.5.
    FloatingText* grow = mMgr.AddText();
    grow->AddScale(2.0f, 10);
    EXPECT_FLOAT_EQ(grow->mScale, 1.0f);
    for (int i = 0; i < 5; ++i)
        grow->Update();
    EXPECT_FLOAT_EQ(grow->mScale, 1.5f) << "from the implied key (1.0, 0)";
}

// Times given to HoldPos and MoveTo are lengths counted from the last key, not frames. Holding for
// 15 makes keys at 0 and 15, and the move of 30 ends at 45. While the keys run the velocity is
// ignored, which is why mY stays at 50 for the first 15 frames despite mVelY. Drift starts with
// frame 46, so frame 47 has 200 - 2 * 2 = 196.
TEST_F(FloatingTextTest, PositionKeys)
{
    FloatingText* t = mMgr.AddText();
    t->mX = 100;
    t->mY = 50;
    t->mVelY = -2;
    t->HoldPos(15);
    t->MoveTo(100, 200, 30);
    ASSERT_EQ(t->mPosKeys.size(), 3u);
    EXPECT_EQ(t->mPosKeys.back().mTime, 45);
    for (int frame = 1; frame <= 47; ++frame)
    {
        t->Update();
        if (frame <= 15)
        {
            ASSERT_EQ(t->mY, 50.0f) << frame;
        }
    }
    // frame 47: arrived at 45, then two steps of drift
    EXPECT_FLOAT_EQ(t->mY, 196.0f);

    // The halfway point of the move.
    FloatingText* u = mMgr.AddText();
    // With no key yet, MoveTo first makes one at time 0 from the place the text has now, so mX and
    // mY must be set before the call.
    u->MoveTo(60, 0, 20);
    for (int i = 0; i < 10; ++i)
        u->Update();
    EXPECT_FLOAT_EQ(u->mX, 30.0f);

    // A key at the same time as the one before is never reached.
    FloatingText* v = mMgr.AddText();
    v->mX = 5;
    v->mVelX = 1;
    // A length of 0 puts both keys at time 0. The first update is already past them, so the text
    // never jumps to 50 but drifts from 5 to 6.
    v->MoveTo(50, 50, 0);
    v->Update();
    EXPECT_EQ(v->mX, 6.0f) << "both keys passed: drifts with its velocity";
}

// SetRefObj notes where the object is, and each update adds the distance the object has moved
// since. The text therefore keeps its own offset: the object goes by 3 and -5, and the text from
// (10, 20) to (13, 15).
TEST_F(FloatingTextTest, FollowsItsObjectUnlessKeysRun)
{
    SmartPtr<PhysObj> obj(new PhysObj());
    // Opposite edges are set equal, so the object's place is the same number whether it is taken
    // from an edge or from the centre.
    obj->mLeft = obj->mRight = 100;
    obj->mTop = obj->mBottom = 100;
    FloatingText* t = mMgr.AddText();
    t->mX = 10;
    t->mY = 20;
    t->SetRefObj(obj);
    obj->mLeft = obj->mRight = 103; // moved before the text looks
    obj->mTop = obj->mBottom = 95;
    t->Update();
    EXPECT_EQ(t->mX, 13.0f);
    EXPECT_EQ(t->mY, 15.0f);

    FloatingText* keyed = mMgr.AddText();
    keyed->SetRefObj(obj);
    keyed->MoveTo(0, 100, 10);
    // The object jumps from 95 to 0, which would pull the text up by 95. The key segment wins: one
    // tenth of the way from 0 to 100 is 10.
    obj->mTop = obj->mBottom = 0;
    keyed->Update();
    EXPECT_FLOAT_EQ(keyed->mY, 10.0f) << "a running key segment decides the position";
}

// The blink count falls by one with each update, and the text is shown or hidden in turn for 30
// counts: shown from 119 to 90, hidden to 60, shown to 30, hidden to 1. A count of 0 means no
// blinking, so updates 120 to 125 add six zeros to the list.
TEST_F(FloatingTextTest, BlinkAndFades)
{
    FloatingText* t = mMgr.AddText();
    t->mBlinkFrames = 120;
    std::vector<int> shown;
    for (int i = 0; i < 125; ++i)
    {
        t->Update();
        if (t->GetDrawAlpha() > 0)
            shown.push_back(t->mBlinkFrames);
    }
    std::vector<int> expected;
    for (int b = 119; b >= 90; --b)
        expected.push_back(b);
    for (int b = 59; b >= 30; --b)
        expected.push_back(b);
    for (int i = 120; i <= 125; ++i)
        expected.push_back(0); // from 0 on it stays shown
    EXPECT_EQ(shown, expected);

    // Alpha is a whole number. Halfway through a fade-in of 20 it is 127.5 cut to 127. A fade-out
    // of 30 in a duration of 200 begins at frame 170, still 255; one frame on, 255 / 30 = 8.5 is
    // cut to 8 and leaves 247. In the last case the duration is 0, so the fade-out ends at frame 0
    // and frame 25 is past it: the text is invisible, though time never ends it.
    struct FadeCase
    {
        int fadeIn, fadeOut, duration, frame, alpha;
    };
    for (const FadeCase& c :
         {FadeCase{20, 0, 0, 0, 0}, FadeCase{20, 0, 0, 10, 127}, FadeCase{20, 0, 0, 20, 255},
          FadeCase{0, 30, 200, 171, 247}, FadeCase{0, 30, 200, 170, 255}, FadeCase{0, 30, 200, 200, 0},
          FadeCase{20, 30, 0, 25, 0}})
    {
        FloatingText f;
        f.mFadeInFrames = c.fadeIn;
        f.mFadeOutFrames = c.fadeOut;
        f.mDuration = c.duration;
        f.mFrame = c.frame;
        EXPECT_EQ(f.GetDrawAlpha(), c.alpha) << "fade-in " << c.fadeIn << " fade-out " << c.fadeOut << " of "
                                             << c.duration << " at " << c.frame;
    }
}

// Passing mSpinUntil does not stop the spin at once. At 0.3 a step the text has turned by about 3
// at frame 10, and it goes on until the turn is complete. The rotation is then set to exactly 0,
// which is why it can be compared without a tolerance.
TEST_F(FloatingTextTest, SpinFinishesItsTurnAndStopsUpright)
{
    FloatingText* t = mMgr.AddText();
    t->mRotationSpeed = 0.3f;
    t->mSpinUntil = 10;
    bool turnedAfter10 = false;
    for (int frame = 1; frame <= 40; ++frame)
    {
        t->Update();
        if (frame > 10 && t->mRotation > 0.0f)
            turnedAfter10 = true;
    }
    EXPECT_TRUE(turnedAfter10) << "the turn in progress is finished";
    EXPECT_EQ(t->mRotation, 0.0f);
    t->Update();
    EXPECT_EQ(t->mRotation, 0.0f) << "stays upright";
}

// A line break at the end opens one more line, so "A\n" is two lines and 40 high, and an empty
// text still has one line and is 20 high. The width of a text is that of its widest line: "abcd"
// without its colour code is 40, against 30 for "xyz".
TEST_F(FloatingTextTest, LinesAndMeasures)
{
    FloatingText* t = NewText("A\n");
    EXPECT_EQ(t->GetMetrics(), &mMetrics) << "the manager's";
    EXPECT_EQ(Display(*t), (std::vector<std::wstring>{L"A", L""}));
    EXPECT_EQ(t->mTextHeight, 40);
    EXPECT_EQ(t->mDisplayHeight, 40);
    EXPECT_EQ(t->mTextWidth, 10);

    FloatingText* empty = NewText("");
    EXPECT_EQ(Display(*empty), std::vector<std::wstring>{L""});
    EXPECT_EQ(empty->mDisplayHeight, 20);

    FloatingText* coded = NewText("ab^FF8800^cd\nxyz");
    EXPECT_TRUE(coded->mHasColorCodes);
    EXPECT_EQ(std::vector<int>(coded->mDisplayLineWidths.begin(), coded->mDisplayLineWidths.end()),
              (std::vector<int>{40, 30}))
        << "colour codes take no room";
    EXPECT_EQ(coded->mDisplayWidth, 40);

    mMetrics.mCharWidth[8] = 16;
    EXPECT_EQ(NewText("abc", 8)->mDisplayWidth, 48) << "measured in the text's own font";
    // Font 30 is outside the made-up fonts 0 to 25, so width and height are both 0 rather than an
    // error.
    FloatingText* fontless = NewText("abc", 30);
    EXPECT_EQ(fontless->mDisplayWidth, 0);
    EXPECT_EQ(fontless->mDisplayHeight, 0);
}

// Lines are localised one by one first. Unless one of them counts as rewritten, the whole text is
// then looked up and, if found, replaces the lines. The text as set and the text as shown are
// measured apart: "+2500 Style Points" has 18 characters and gives 180, and the comma added on
// display makes it 190.
TEST_F(FloatingTextTest, LocalisedLineByLineAndAsAWhole)
{
    mMetrics.mLines["Last Ball!"] = L"Letzte Kugel!";
    mMetrics.mPatterns["+2500 Style Points"] = L"+2,500 Style Points";
    mMetrics.mWholes["Last Ball!\n+2500 Style Points"] = L"never asked";
    FloatingText* t = NewText("Last Ball!\n+2500 Style Points");
    EXPECT_EQ(Display(*t), (std::vector<std::wstring>{L"Letzte Kugel!", L"+2,500 Style Points"}))
        << "a rewritten line keeps the text from being looked up as a whole";
    EXPECT_EQ(std::vector<std::string>(t->mLines.begin(), t->mLines.end()),
              (std::vector<std::string>{"Last Ball!", "+2500 Style Points"}))
        << "the untranslated lines are kept";
    EXPECT_EQ(t->mTextWidth, 180) << "the lines as set";
    EXPECT_EQ(t->mDisplayWidth, 190) << "the lines shown";

    // A plain lookup does not count as rewritten, so although "Two" has its own translation the
    // whole text is still asked for and wins. One line is shown, 20 high, while the two lines as
    // set keep their height of 40.
    mMetrics.mLines["Two"] = L"Zwei";
    mMetrics.mWholes["Two\nLines"] = L"Zwei Zeilen";
    FloatingText* whole = NewText("Two\nLines");
    EXPECT_EQ(Display(*whole), std::vector<std::wstring>{L"Zwei Zeilen"});
    EXPECT_EQ(whole->mLines.size(), 2u);
    EXPECT_EQ(whole->mDisplayHeight, 20);
    EXPECT_EQ(whole->mDisplayWidth, 110);
    EXPECT_EQ(whole->mTextHeight, 40);
}

// Without metrics (the rules on their own) a text shows its lines as set and takes no room; a
// record read by a manager with metrics is localised and measured by them.
TEST(FloatingTextWithoutMetricsTest, ShownAsSetUntilReadWithMetrics)
{
    FloatingTextMgr bare;
    FloatingText* t = bare.AddText();
    t->mFontId = 18;
    t->SetText("Last Ball!\nab^FF8800^cd");
    EXPECT_EQ(t->GetMetrics(), nullptr);
    EXPECT_EQ(Display(*t), (std::vector<std::wstring>{L"Last Ball!", L"ab^FF8800^cd"}));
    EXPECT_TRUE(t->mHasColorCodes);
    EXPECT_EQ(std::vector<int>(t->mDisplayLineWidths.begin(), t->mDisplayLineWidths.end()),
              (std::vector<int>{0, 0}));
    EXPECT_EQ(t->mTextWidth, 0);
    EXPECT_EQ(t->mDisplayHeight, 0);
    // Replaces the shown lines but not the lines set by SetText. The record carries the latter, so
    // the read below brings back "Last Ball!" and not x, y and z.
    t->SetVaskText(L"x\ny\nz");
    EXPECT_EQ(t->mDisplayLines.size(), 3u);
    EXPECT_EQ(t->mDisplayWidth, 0);

    const StreamBytes bytes = WriteStream(87, [&](DataSync& s) { bare.SyncState(s); });
    FakeTextMetrics metrics;
    metrics.mLines["Last Ball!"] = L"Letzte Kugel!";
    FloatingTextMgr measured(&metrics);
    ReadStream(87, bytes, [&](DataSync& s) { measured.SyncState(s); });
    ASSERT_EQ(measured.mTexts.size(), 1u);
    const FloatingText& r = measured.mTexts.front();
    EXPECT_EQ(r.GetMetrics(), &metrics);
    EXPECT_EQ(Display(r), (std::vector<std::wstring>{L"Letzte Kugel!", L"ab^FF8800^cd"}));
    // The 13 characters of "Letzte Kugel!" at 10 pixels each, so the widths of 0 in the writing
    // manager have been measured anew.
    EXPECT_EQ(r.mDisplayWidth, 130);
    EXPECT_EQ(r.mTextHeight, 40);
}

// --- Saved record ---

constexpr int kVersion = 87;

// Most fields get a value other than their default, so that one left out of the record or read in
// the wrong order shows up as a mismatch. The counter starts at 41, which gives the two texts the
// ids 42 and 43.
TEST_F(FloatingTextTest, RecordRoundTrip)
{
    SmartPtr<PhysObj> obj(new PhysObj());
    obj->mLeft = obj->mRight = 40;
    obj->mId = "freeball";
    mMetrics.mPatterns["+2500 Style Points"] = L"+2,500 Style Points";
    mMgr.mLastId = 41;
    FloatingText* t = NewText("+2500 Style Points\nsecond", 8);
    t->mJustify = -1;
    t->mVJustify = 1;
    t->mColor = 0x88FF88;
    t->mShadowColor = 0x101010;
    t->mDuration = 300;
    t->mFrame = -12;
    t->mBlinkFrames = 7;
    t->mX = 1.5f;
    t->mY = 2.5f;
    t->mVelX = -0.5f;
    t->mVelY = 0.25f;
    t->AddScale(0.5f, 0);
    t->AddScale(1.2f, 9);
    // Starts from the place set above, (1.5, 2.5), so the record holds two place keys: that one at
    // time 0 and (30, 40) at time 5.
    t->MoveTo(30, 40, 5);
    t->mFadeInFrames = 20;
    t->mFadeOutFrames = 15;
    t->mRotationSpeed = 0.3f;
    t->mRotation = 1.0f;
    t->mSpinUntil = 60;
    t->mBackShade = true;
    t->mTipArrow = 3;
    t->mTipWordStart = 4;
    t->mTipWordEnd = 9;
    t->mTipWordY = -2;
    t->SetRefObj(obj);
    t->mLayer = 2;
    t->mPixelLineOffset = true;
    FloatingText* other = NewText("x");
    // A second text follows the same object, to check that reading gives both texts one object
    // again and not a copy each.
    other->SetRefObj(obj);

    StreamBytes bytes = WriteStream(kVersion, [&](DataSync& s) { mMgr.SyncState(s); });
    FloatingTextMgr in(&mMetrics);
    // Reading replaces what the manager holds: this text must be gone afterwards, leaving two
    // texts and not three.
    in.AddText();
    ReadStream(kVersion, bytes, [&](DataSync& s) { in.SyncState(s); });

    EXPECT_EQ(in.mLastId, 43);
    ASSERT_EQ(in.mTexts.size(), 2u);
    const FloatingText& r = in.mTexts.front();
    EXPECT_EQ(r.mId, 42);
    EXPECT_EQ(r.mFontId, 8);
    EXPECT_EQ(Display(r), (std::vector<std::wstring>{L"+2,500 Style Points", L"second"}))
        << "localised again when read";
    EXPECT_EQ(r.mTextWidth, t->mTextWidth);
    EXPECT_EQ(r.mJustify, -1);
    EXPECT_EQ(r.mVJustify, 1);
    EXPECT_EQ(r.mColor, 0x88FF88);
    EXPECT_EQ(r.mShadowColor, 0x101010);
    EXPECT_EQ(r.mDuration, 300);
    EXPECT_EQ(r.mFrame, -12);
    EXPECT_EQ(r.mBlinkFrames, 7);
    EXPECT_EQ(r.mX, 1.5f);
    EXPECT_EQ(r.mVelY, 0.25f);
    ASSERT_EQ(r.mScaleKeys.size(), 2u);
    EXPECT_EQ(r.mScaleKeys.back().mScale, 1.2f);
    EXPECT_EQ(r.mScaleKeys.back().mTime, 9);
    ASSERT_EQ(r.mPosKeys.size(), 2u);
    EXPECT_EQ(r.mPosKeys.back().mPos.y, 40.0f);
    EXPECT_EQ(r.mPosKeys.back().mTime, 5);
    EXPECT_EQ(r.mScale, 0.5f);
    EXPECT_EQ(r.mFadeInFrames, 20);
    EXPECT_EQ(r.mFadeOutFrames, 15);
    EXPECT_EQ(r.mRotation, 1.0f);
    EXPECT_EQ(r.mRotationSpeed, 0.3f);
    EXPECT_EQ(r.mSpinUntil, 60);
    EXPECT_TRUE(r.mBackShade);
    EXPECT_EQ(r.mTipArrow, 3);
    EXPECT_EQ(r.mTipWordEnd, 9);
    EXPECT_EQ(r.mTipWordY, -2);
    ASSERT_NE(r.mRefObj.get(), nullptr);
    EXPECT_EQ(r.mRefObj->mId, "freeball");
    EXPECT_EQ(r.mRefLastX, 40.0f);
    EXPECT_EQ(in.mTexts.back().mRefObj.get(), r.mRefObj.get()) << "one shared object";
    EXPECT_EQ(r.mLayer, 2);
    EXPECT_TRUE(r.mPixelLineOffset);
    EXPECT_EQ(r.mImage, nullptr);
}

// Writes and reads the same text at several versions. A field newer than the version is left out
// on both sides, so the reader keeps its default, such as scale 1.0 at version 15. Versions 25,
// 31, 34 and 85 each lie one below the next gate, and 86 is on the last one. The font 30 comes
// back as 18 at all of them.
TEST_F(FloatingTextTest, RecordVersionGatesAndFontCorrection)
{
    FloatingText t;
    t.mFontId = 30;
    t.mLayer = 3;
    t.AddScale(2.0f, 0);
    t.mFadeInFrames = 5;
    t.mRotationSpeed = 0.5f;
    t.mRotation = 0.25f;
    t.mPixelLineOffset = true;
    // Set directly, without SetText, as this text has no manager and the test needs just the lines
    // that go into the record.
    t.mLines = {"a", "b"};

    struct Gate
    {
        int version;
        float scale;     // from 20
        int fadeIn;      // from 26
        int layer;       // from 32
        float rotation;  // from 35
        bool lineOffset; // from 86
    };
    for (const Gate& g : {Gate{15, 1.0f, 0, 0, 0.0f, false}, Gate{25, 2.0f, 0, 0, 0.0f, false},
                          Gate{31, 2.0f, 5, 0, 0.0f, false}, Gate{34, 2.0f, 5, 3, 0.0f, false},
                          Gate{85, 2.0f, 5, 3, 0.25f, false}, Gate{86, 2.0f, 5, 3, 0.25f, true}})
    {
        StreamBytes bytes = WriteStream(g.version, [&](DataSync& s) { t.SyncState(s); });
        FloatingText r;
        ReadStream(g.version, bytes, [&](DataSync& s) { r.SyncState(s); });
        EXPECT_EQ(r.mFontId, 18) << g.version;
        EXPECT_EQ(r.mScale, g.scale) << g.version;
        EXPECT_EQ(r.mFadeInFrames, g.fadeIn) << g.version;
        EXPECT_EQ(r.mLayer, g.layer) << g.version;
        EXPECT_EQ(r.mRotation, g.rotation) << g.version;
        EXPECT_EQ(r.mPixelLineOffset, g.lineOffset) << g.version;
        EXPECT_EQ(r.mLines.size(), 2u) << g.version;
    }
}

// A number of a text's record that is not one, is infinite or lies far past every place, speed,
// scale and turn a text takes fails the read, as a cut record does: drawing would turn it into
// pixels it cannot hold. The text as written, flying up past the field's top, reads.
TEST_F(FloatingTextTest, DamagedNumbersFailTheRecord)
{
    SmartPtr<PhysObj> obj(new PhysObj());
    const auto writeText = [&](const std::function<void(FloatingText&)>& spoil)
    {
        FloatingTextMgr mgr(&mMetrics);
        FloatingText* t = mgr.AddText();
        t->SetText("+500");
        t->mVelY = -1.0f;
        t->AddScale(0.2f, 0);
        t->AddScale(1.0f, 10);
        t->MoveTo(330, -60, 20);
        t->SetRefObj(obj);
        t->mRotationSpeed = 0.3f;
        t->mRotation = 1.0f;
        // Spoiling comes last, after the setters have built a valid text, so the damaged value
        // goes into the record as it is and is the one thing wrong with it.
        spoil(*t);
        return WriteStream(kVersion, [&](DataSync& s) { mgr.SyncState(s); });
    };
    // The unspoiled record must read first; otherwise the throws below could come from something
    // other than the damaged number.
    FloatingTextMgr as(&mMetrics);
    ReadStream(kVersion, writeText([](FloatingText&) {}), [&](DataSync& s) { as.SyncState(s); });
    ASSERT_EQ(as.mTexts.size(), 1u);
    EXPECT_EQ(as.mTexts.front().mPosKeys.back().mPos.y, -60.0f);

    struct Field
    {
        const char* name;
        std::function<void(FloatingText&, float)> set;
    } const fields[] = {
        {"place", [](FloatingText& t, float v) { t.mY = v; }},
        {"velocity", [](FloatingText& t, float v) { t.mVelX = v; }},
        {"scale", [](FloatingText& t, float v) { t.mScale = v; }},
        {"scale key", [](FloatingText& t, float v) { t.mScaleKeys.back().mScale = v; }},
        {"place key", [](FloatingText& t, float v) { t.mPosKeys.back().mPos.y = v; }},
        {"followed object's place", [](FloatingText& t, float v) { t.mRefLastX = v; }},
        {"turn", [](FloatingText& t, float v) { t.mRotation = v; }},
        {"spin", [](FloatingText& t, float v) { t.mRotationSpeed = v; }},
    };
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // The values cover not a number, both infinities, a finite number near the end of a float's
    // range, and 1e9, which is an ordinary float but still too far out. A check for finite numbers
    // alone would let the last two pass.
    for (const Field& field : fields)
        for (float damaged : {std::nanf(""), kInfinity, -kInfinity, -3.19e38f, 1e9f})
        {
            const StreamBytes bytes = writeText([&](FloatingText& t) { field.set(t, damaged); });
            FloatingTextMgr in(&mMetrics);
            EXPECT_THROW(ReadStream(kVersion, bytes, [&](DataSync& s) { in.SyncState(s); }),
                         DataReaderException)
                << field.name << " " << damaged;
        }
}

// A count of steps of a text's record (its frame, duration, blink count, fades, spin, the times
// of its keys) far past any a text takes fails the read: updating the text would overflow it
// (a frame at the int's end steps past it, a key time far below zero lies further from the one
// before than an int reaches). The ends of the range read; the text plays on from them.
TEST_F(FloatingTextTest, DamagedCountsOfStepsFailTheRecord)
{
    const auto writeText = [&](const std::function<void(FloatingText&)>& spoil)
    {
        FloatingTextMgr mgr(&mMetrics);
        FloatingText* t = mgr.AddText();
        t->SetText("31,500");
        t->mDuration = 180;
        t->mFadeInFrames = 5;
        t->mFadeOutFrames = 20;
        t->AddScale(0.2f, 0);
        t->AddScale(1.0f, 10);
        // The two moves add up to place keys at times 0, 20 and 60, so there are gaps between keys
        // that a damaged time can stretch.
        t->MoveTo(330, -60, 20);
        t->MoveTo(330, -90, 40);
        t->mRotationSpeed = 0.3f;
        t->mSpinUntil = 30;
        spoil(*t);
        return WriteStream(kVersion, [&](DataSync& s) { mgr.SyncState(s); });
    };
    struct Field
    {
        const char* name;
        std::function<void(FloatingText&, int)> set;
    } const fields[] = {
        {"frame", [](FloatingText& t, int v) { t.mFrame = v; }},
        {"duration", [](FloatingText& t, int v) { t.mDuration = v; }},
        {"blink count", [](FloatingText& t, int v) { t.mBlinkFrames = v; }},
        {"fade in", [](FloatingText& t, int v) { t.mFadeInFrames = v; }},
        {"fade out", [](FloatingText& t, int v) { t.mFadeOutFrames = v; }},
        {"spin's end", [](FloatingText& t, int v) { t.mSpinUntil = v; }},
        {"first scale key's time", [](FloatingText& t, int v) { t.mScaleKeys.front().mTime = v; }},
        {"first place key's time", [](FloatingText& t, int v) { t.mPosKeys.front().mTime = v; }},
        {"second place key's time", [](FloatingText& t, int v) { t.mPosKeys.back().mTime = v; }},
    };
    for (const Field& field : fields)
    {
        // 1 << 30 is 1073741824, far from the int's end but more than ten times the accepted
        // 100000000, so the limit itself is tested and not just overflow.
        for (int damaged : {INT_MIN, INT_MIN + 180, INT_MAX, 1 << 30})
        {
            const StreamBytes bytes = writeText([&](FloatingText& t) { field.set(t, damaged); });
            FloatingTextMgr in(&mMetrics);
            EXPECT_THROW(ReadStream(kVersion, bytes, [&](DataSync& s) { in.SyncState(s); }),
                         DataReaderException)
                << field.name << " " << damaged;
        }
        for (int end : {-100000000, 100000000})
        {
            const StreamBytes bytes = writeText([&](FloatingText& t) { field.set(t, end); });
            FloatingTextMgr in(&mMetrics);
            ReadStream(kVersion, bytes, [&](DataSync& s) { in.SyncState(s); });
            ASSERT_EQ(in.mTexts.size(), 1u) << field.name << " " << end;
            // The text is updated directly and not through the manager, which would erase it once
            // its duration is over: at 180 that is before the 300 steps are done, and front()
            // would then be called on an empty list.
            for (int i = 0; i < 300; ++i)
                in.mTexts.front().Update();
            // The alpha is not compared; the point is that it can be worked out from values at the
            // ends of the range.
            in.mTexts.front().GetDrawAlpha();
        }
    }
}

// The bytes come from a valid record and are passed on with the version they were written at,
// since the layout depends on it. Two lines in the text give the record a list inside the list of
// texts.
TEST_F(FloatingTextTest, DamagedRecordsFailAsAWhole)
{
    NewText("one\ntwo")->mFadeOutFrames = 3;
    StreamBytes bytes = WriteStream(kVersion, [&](DataSync& s) { mMgr.SyncState(s); });
    VaskTest::ExpectEveryCutThrows<FloatingTextMgr>(kVersion, bytes);
}

} // namespace
