/*
 * Keeps a text on screen for a number of frames: splits and measures it, moves, scales, spins and
 * fades it, and saves it. SetText stores the source lines and the localized lines shown in their
 * place. Update then advances a frame at a time, and GetDrawAlpha reads the same counter. The
 * record holds only the source lines, so SyncState ends a read with SetText, which makes the
 * display lines again.
 */
#include "game/rules/FloatingText.h"

#include "TarnLib/DataSync.h"
#include "framework/core/VaskString.h"
#include "framework/graphics/MemoryImage.h"
#include "game/Field/PhysObj.h"
#include "game/Field/RecordRanges.h"
#include "game/rules/TextMetrics.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace Vask
{

namespace
{

constexpr int kNumFonts = 26;      // font numbers 0..25 (FONT_BONK .. FONT_STAGE)
constexpr int kDefaultFontId = 18; // FONT_PLAIN
constexpr float kTwoPi = 6.2831855f;

// Gives at least one line: an empty text yields one empty line, and a trailing newline adds an
// empty last one.
template <class Text> std::list<Text> SplitLines(const Text& text)
{
    std::list<Text> lines;
    size_t start = 0;
    for (;;)
    {
        size_t end = text.find(typename Text::value_type('\n'), start);
        if (end == Text::npos)
        {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

int Widest(const std::list<int>& widths)
{
    int widest = 0;
    for (int w : widths)
        widest = std::max(widest, w);
    return widest;
}

void SyncKey(DataSync& sync, FloatingText::ScaleInfo& key)
{
    sync.SyncFloat(key.mScale, RecordRange::kFactor);
    sync.SyncLong(key.mTime, RecordRange::kSteps);
}

void SyncKey(DataSync& sync, FloatingText::PosInfo& key)
{
    sync.SyncFloat(key.mPos.x, RecordRange::kPlace);
    sync.SyncFloat(key.mPos.y, RecordRange::kPlace);
    sync.SyncLong(key.mTime, RecordRange::kSteps);
}

struct SyncKeyFunc
{
    template <class Key> void operator()(DataSync& sync, Key& key) const { SyncKey(sync, key); }
};

} // namespace

// mImage is null before Reset runs, because Reset deletes whatever it points to.
FloatingText::FloatingText() : mImage(nullptr)
{
    Reset();
}

FloatingText::FloatingText(FloatingText&& other) noexcept : mImage(nullptr)
{
    Reset();
    MoveFrom(other);
}

FloatingText& FloatingText::operator=(FloatingText&& other) noexcept
{
    if (this != &other)
    {
        Reset();
        MoveFrom(other);
    }
    return *this;
}

FloatingText::~FloatingText()
{
    DeleteImage();
}

// Expects a target that has just been Reset, since mImage is overwritten without a delete. A new
// field has to be added here as well as in Reset, or it is lost when a text moves.
void FloatingText::MoveFrom(FloatingText& other)
{
    // Ownership of the image passes over; if both texts held it, it would be deleted twice.
    mImage = std::exchange(other.mImage, nullptr);
    mLines = std::move(other.mLines);
    mDisplayLines = std::move(other.mDisplayLines);
    mLineWidths = std::move(other.mLineWidths);
    mDisplayLineWidths = std::move(other.mDisplayLineWidths);
    mScaleKeys = std::move(other.mScaleKeys);
    mPosKeys = std::move(other.mPosKeys);
    mTextHeight = other.mTextHeight;
    mDisplayHeight = other.mDisplayHeight;
    mTextWidth = other.mTextWidth;
    mDisplayWidth = other.mDisplayWidth;
    mJustify = other.mJustify;
    mVJustify = other.mVJustify;
    mId = other.mId;
    mFontId = other.mFontId;
    mColor = other.mColor;
    mShadowColor = other.mShadowColor;
    mDuration = other.mDuration;
    mFrame = other.mFrame;
    mBlinkFrames = other.mBlinkFrames;
    mFadeInFrames = other.mFadeInFrames;
    mFadeOutFrames = other.mFadeOutFrames;
    mLayer = other.mLayer;
    mX = other.mX;
    mY = other.mY;
    mVelX = other.mVelX;
    mVelY = other.mVelY;
    mScale = other.mScale;
    mRotation = other.mRotation;
    mRotationSpeed = other.mRotationSpeed;
    mBackShade = other.mBackShade;
    mHasColorCodes = other.mHasColorCodes;
    mSpinUntil = other.mSpinUntil;
    mTipArrow = other.mTipArrow;
    mTipWordStart = other.mTipWordStart;
    mTipWordEnd = other.mTipWordEnd;
    mTipWordY = other.mTipWordY;
    mRefObj = other.mRefObj;
    other.mRefObj = nullptr;
    mRefLastX = other.mRefLastX;
    mRefLastY = other.mRefLastY;
    mRenderingImage = other.mRenderingImage;
    mPixelLineOffset = other.mPixelLineOffset;
    mNudgeX = other.mNudgeX;
    mNudgeY = other.mNudgeY;
    mPlaced = other.mPlaced;
    mDrawnDirect = other.mDrawnDirect;
    mMetrics = other.mMetrics;
}

void FloatingText::DeleteImage()
{
    delete mImage;
    mImage = nullptr;
}

// Takes ownership of the image and deletes the old one, unless both are the same, which would
// leave mImage pointing at freed memory.
void FloatingText::SetImage(MemoryImage* image)
{
    if (image != mImage)
        DeleteImage();
    mImage = image;
}

// Leaves mMetrics as it is, so a text read from a record can still be measured.
void FloatingText::Reset()
{
    DeleteImage();
    mLines.clear();
    mDisplayLines.clear();
    mLineWidths.clear();
    mDisplayLineWidths.clear();
    mScaleKeys.clear();
    mPosKeys.clear();
    mTextHeight = mDisplayHeight = mTextWidth = mDisplayWidth = 0;
    mJustify = mVJustify = 0;
    mId = mFontId = mColor = mShadowColor = 0;
    mDuration = mFrame = mBlinkFrames = mFadeInFrames = mFadeOutFrames = 0;
    mLayer = 0;
    mX = mY = mVelX = mVelY = 0.0f;
    mScale = 1.0f;
    mRotation = mRotationSpeed = 0.0f;
    mBackShade = mHasColorCodes = false;
    mSpinUntil = mTipArrow = 0;
    mTipWordStart = mTipWordEnd = mTipWordY = 0;
    mRefObj = nullptr;
    mRefLastX = mRefLastY = 0.0f;
    mRenderingImage = mPixelLineOffset = false;
    mNudgeX = mNudgeY = 0;
    mPlaced = mDrawnDirect = false;
}

// --- Text ---

int FloatingText::MeasureLine(const std::wstring& line) const
{
    return mMetrics ? mMetrics->LineWidth(mFontId, line, mHasColorCodes) : 0;
}

int FloatingText::FontHeight() const
{
    return mMetrics ? mMetrics->FontHeight(mFontId) : 0;
}

// The sizes come from mFontId as it is now, so the font has to be set before the text. A '^' turns
// color codes on ahead of the measuring that depends on them; a text without one doesn't turn them
// off.
void FloatingText::SetText(const std::string& text)
{
    DeleteImage();
    mDisplayLines.clear();
    mDisplayLineWidths.clear();
    mLines.clear();
    mLineWidths.clear();
    if (text.find('^') != std::string::npos)
        mHasColorCodes = true;

    bool rewritten = false;
    for (std::string& line : SplitLines(text))
    {
        std::wstring display = LocalizeString(line, rewritten);
        mLineWidths.push_back(MeasureLine(StringToWString(line)));
        mDisplayLineWidths.push_back(MeasureLine(display));
        mLines.push_back(std::move(line));
        mDisplayLines.push_back(std::move(display));
    }
    const int height = FontHeight();
    mTextWidth = Widest(mLineWidths);
    mDisplayWidth = Widest(mDisplayLineWidths);
    mTextHeight = int(mLines.size()) * height;
    mDisplayHeight = int(mDisplayLines.size()) * height;

    if (rewritten)
        return;
    // A message of several lines may be known as a whole.
    std::wstring whole;
    if (mMetrics && mMetrics->LocalizeWhole(text, whole))
        SetVaskText(whole);
}

std::wstring FloatingText::LocalizeString(const std::string& line, bool& rewritten)
{
    if (mMetrics)
        return mMetrics->LocalizeLine(line, rewritten);
    return StringToVaskString(line);
}

// Replaces only what is shown. mLines and its sizes keep the source text, which is what the record
// stores.
void FloatingText::SetVaskText(const std::wstring& text)
{
    mDisplayLines.clear();
    mDisplayLineWidths.clear();
    if (text.find(L'^') != std::wstring::npos)
        mHasColorCodes = true;
    SetDisplayLines(text);
}

void FloatingText::SetDisplayLines(const std::wstring& text)
{
    for (std::wstring& line : SplitLines(text))
    {
        mDisplayLineWidths.push_back(MeasureLine(line));
        mDisplayLines.push_back(std::move(line));
    }
    mDisplayWidth = Widest(mDisplayLineWidths);
    mDisplayHeight = int(mDisplayLines.size()) * FontHeight();
}

// --- Key frames and update ---

void FloatingText::AddScale(float scale, int time)
{
    // Keys have to be added in order of time, because UpdateScale stops at the first one still
    // ahead. A key at time 0 also sets the scale at once, before the next Update.
    mScaleKeys.emplace_back(scale, time);
    if (time == 0)
        mScale = scale;
}

// Moves queue up. At frame 10 the first call adds a key for the present place at 10 and, with 20
// steps, one at 30; a second call with 15 steps ends at 45. While mFrame is negative the path
// starts at 0.
void FloatingText::MoveTo(float x, float y, int steps)
{
    if (mPosKeys.empty())
        mPosKeys.emplace_back(VaskVector2(mX, mY), std::max(0, mFrame));
    const int last = std::max(mPosKeys.back().mTime, mFrame);
    mPosKeys.emplace_back(VaskVector2(x, y), last + steps);
}

// Repeats the last place as a new key, so the text rests there before a later MoveTo goes on.
void FloatingText::HoldPos(int steps)
{
    if (mPosKeys.empty())
        mPosKeys.emplace_back(VaskVector2(mX, mY), std::max(0, mFrame));
    const VaskVector2 last = mPosKeys.back().mPos;
    MoveTo(last.x, last.y, steps);
}

// Remembers where the object is now, so that the next Update adds only its movement and the text
// keeps its distance.
void FloatingText::SetRefObj(PhysObj* obj)
{
    mRefObj = obj;
    if (obj)
    {
        mRefLastX = obj->GetXPos();
        mRefLastY = obj->GetYPos();
    }
}

// Returns false once the text is over: with a duration of 60, frame 60 still runs and the next
// call ends it, while 0 means no end. A negative mFrame is a delay, during which only the counter
// advances.
bool FloatingText::Update()
{
    ++mFrame;
    if (mFrame < 0)
        return true;
    if (mDuration != 0 && mFrame > mDuration)
        return false;
    if (PhysObj* obj = mRefObj.get())
    {
        const float ox = obj->GetXPos(), oy = obj->GetYPos();
        mX += ox - mRefLastX;
        mY += oy - mRefLastY;
        mRefLastX = ox;
        mRefLastY = oy;
    }
    if (mBlinkFrames != 0)
        --mBlinkFrames;
    if (!mScaleKeys.empty())
        UpdateScale();
    // A nonzero angle keeps the updates going after mSpinUntil, so that a spin can finish its
    // turn.
    if (mFrame < mSpinUntil || mRotation != 0.0f)
        UpdateRotation();
    if (mPosKeys.size() < 2)
    {
        mX += mVelX;
        mY += mVelY;
    }
    else
        UpdatePos();
    return true;
}

// Blends from the previous key to the next, starting from scale 1 at frame 0: with a single key of
// 2 at time 20, frame 10 gives 0.5 * 2 + 0.5 * 1 = 1.5. After the last key its scale stays.
void FloatingText::UpdateScale()
{
    float prevScale = 1.0f;
    int prevTime = 0;
    for (const ScaleInfo& key : mScaleKeys)
    {
        if (mFrame < key.mTime)
        {
            const int span = key.mTime - prevTime;
            if (span > 0)
            {
                const float f = float(mFrame - prevTime) / float(span);
                mScale = f * key.mScale + (1.0f - f) * prevScale;
            }
            return;
        }
        prevScale = key.mScale;
        prevTime = key.mTime;
    }
    mScale = mScaleKeys.back().mScale;
}

// Finds the first key not yet passed and blends towards it. With x 100 at frame 10 and 200 at
// frame 30, frame 15 gives f = 0.25 and x = 125. Within a path this overwrites the shift taken
// from the followed object; after the last key the velocity applies.
void FloatingText::UpdatePos()
{
    auto prev = mPosKeys.begin();
    for (auto key = std::next(prev); key != mPosKeys.end(); prev = key++)
    {
        if (mFrame > key->mTime)
            continue;
        const int span = key->mTime - prev->mTime;
        if (span > 0)
        {
            // A hold is copied outright, since the blend could round to a slightly different place
            // on some frames.
            if (key->mPos.x == prev->mPos.x && key->mPos.y == prev->mPos.y)
            {
                mX = key->mPos.x;
                mY = key->mPos.y;
            }
            else
            {
                const float f = float(mFrame - prev->mTime) / float(span);
                mX = key->mPos.x * f + prev->mPos.x * (1.0f - f);
                mY = key->mPos.y * f + prev->mPos.y * (1.0f - f);
            }
        }
        return;
    }
    mX += mVelX;
    mY += mVelY;
}

// Before mSpinUntil the angle wraps by a full turn; from then on the first crossing sets it to
// exactly 0, which ends the calls from Update. At 0.1 per frame, 6.25 becomes 6.35 and then either
// 0.067 or 0.
void FloatingText::UpdateRotation()
{
    mRotation += mRotationSpeed;
    if (mRotationSpeed > 0.0f)
    {
        if (mRotation > kTwoPi)
            mRotation = mFrame < mSpinUntil ? mRotation - kTwoPi : 0.0f;
    }
    else if (mRotation < 0.0f)
        mRotation = mFrame < mSpinUntil ? mRotation + kTwoPi : 0.0f;
}

// --- Alpha ---

int FloatingText::GetDrawAlpha() const
{
    if (mFrame < 0)
        return 0;
    // Alternates every 30 frames and ends visible: 89 to 60 hidden, 59 to 30 shown, 29 to 1
    // hidden, and at 0 the blinking is over.
    if (mBlinkFrames != 0 && (mBlinkFrames / 30) % 2 == 0)
        return 0;
    // In 64 bits: a text without an end keeps counting frames.
    if (mFadeInFrames > 0 && mFrame < mFadeInFrames)
        return int(int64_t(mFrame) * 255 / mFadeInFrames);
    // With a duration of 120 and a fade of 30, frame 105 gives 255 - 15 * 255 / 30 = 128. The fade
    // counts back from mDuration, so it needs a duration other than 0.
    if (mFadeOutFrames > 0 && mFrame > mDuration - mFadeOutFrames)
        return int(std::clamp<int64_t>(
            255 - (int64_t(mFrame) - (mDuration - mFadeOutFrames)) * 255 / mFadeOutFrames, 0, 255));
    return 255;
}

// --- Saved record ---

void FloatingText::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    // Fields that an older record lacks keep the defaults set here.
    if (reading)
        Reset();
    const int version = sync.GetVersion();

    DataSync_SyncSTLListImplSimple(sync, mLines, DataSyncFunc_SyncString());
    DataSync_SyncSTLListImplSimple(sync, mLineWidths, DataSyncFunc_SyncLong());
    sync.SyncLong(mTextHeight);
    sync.SyncLong(mTextWidth);
    sync.SyncSByte(mJustify);
    sync.SyncSByte(mVJustify);
    sync.SyncLong(mId);
    sync.SyncLong(mFontId);
    sync.SyncLong(mColor);
    sync.SyncLong(mShadowColor);
    sync.SyncLong(mDuration, RecordRange::kSteps);
    sync.SyncLong(mFrame, RecordRange::kSteps);
    sync.SyncLong(mBlinkFrames, RecordRange::kSteps);
    sync.SyncFloat(mX, RecordRange::kPlace);
    sync.SyncFloat(mY, RecordRange::kPlace);
    sync.SyncFloat(mVelX, RecordRange::kStep);
    sync.SyncFloat(mVelY, RecordRange::kStep);
    // Records of these versions hold one more number, which is passed over to keep the following
    // fields in step.
    if (version >= 16 && version <= 25)
    {
        int unused = 0;
        sync.SyncLong(unused);
    }
    if (version >= 20)
    {
        DataSync_SyncSTLListImplSimple(sync, mScaleKeys, SyncKeyFunc());
        DataSync_SyncSTLListImplSimple(sync, mPosKeys, SyncKeyFunc());
        sync.SyncFloat(mScale, RecordRange::kFactor);
    }

    bool spinning = mRotationSpeed != 0.0f;
    if (version >= 26)
    {
        // When writing, the flags come from the fields; when reading, the stored bits replace
        // them. Either way they decide which of the fields below are in the record, so both
        // directions take the same path.
        bool fadeIn = mFadeInFrames != 0, fadeOut = mFadeOutFrames != 0, tip = mTipArrow != 0;
        bool followed = mRefObj.get() != nullptr, tipWord = mTipArrow == 3;
        sync.SyncBoolBit(fadeIn);
        sync.SyncBoolBit(fadeOut);
        sync.SyncBoolBit(spinning);
        sync.SyncBoolBit(mBackShade);
        sync.SyncBoolBit(mHasColorCodes);
        sync.SyncBoolBit(tip);
        sync.SyncBoolBit(followed);
        sync.SyncBoolBit(tipWord);
        sync.EndBit();
        if (fadeIn)
            sync.SyncLong(mFadeInFrames, RecordRange::kSteps);
        if (fadeOut)
            sync.SyncLong(mFadeOutFrames, RecordRange::kSteps);
        if (tip)
            sync.SyncByte(mTipArrow);
        if (followed)
        {
            DataSync_SyncSmartPtrFactory<PhysObj>(sync, mRefObj);
            sync.SyncFloat(mRefLastX, RecordRange::kPlace);
            sync.SyncFloat(mRefLastY, RecordRange::kPlace);
        }
        if (tipWord)
        {
            sync.SyncLong(mTipWordStart);
            sync.SyncLong(mTipWordEnd);
            sync.SyncLong(mTipWordY);
        }
    }
    if (version >= 32)
        sync.SyncLong(mLayer);
    if (version >= 35 && spinning)
    {
        sync.SyncFloat(mRotation, RecordRange::kAngle);
        sync.SyncFloat(mRotationSpeed, RecordRange::kAngle);
        sync.SyncLong(mSpinUntil, RecordRange::kSteps);
    }
    if (version >= 86)
    {
        sync.SyncBoolBit(mPixelLineOffset);
        sync.EndBit();
    }

    if (reading)
    {
        // Has to come before SetText, which measures with this font.
        if (mFontId < 0 || mFontId >= kNumFonts)
            mFontId = kDefaultFontId;
        std::string text;
        for (const std::string& line : mLines)
        {
            // Compares addresses, not contents, so an empty or repeated line still gets its
            // newline.
            if (&line != &mLines.front())
                text += '\n';
            text += line;
        }
        SetText(text);
    }
}

} // namespace Vask
