/*
 * Keeps a text shown on the board, animates it and draws it. SetText splits the source into lines
 * and derives a second, localised set, which is the one drawn. Update steps the frame counter,
 * movement, scale and rotation, and its result tells the caller whether the text lives on. Draw
 * writes plain text straight to the target, but a scaled or turned text goes through an image
 * rendered once and kept. The font must be set before the text, because the lines are measured as
 * they are stored.
 */
#include "game/FloatingText.h"

#include "TarnLib/DataSync.h"
#include "framework/app/VaskAppBase.h"
#include "framework/core/VaskString.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelFormat.h"
#include "framework/graphics/Transform.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/PhysObj.h"
#include "game/FloatingTextPatMgr.h"

#include <algorithm>
#include <utility>

namespace Vask
{

namespace
{

constexpr int kNumFonts = 26;      // font numbers 0..25 (FONT_BONK .. FONT_STAGE)
constexpr int kDefaultFontId = 18; // FONT_PLAIN
constexpr float kTwoPi = 6.2831855f;

// Shared by all texts and not owned; while it is null no text is rewritten by patterns.
const FloatingTextPatMgr* gPatternMgr = nullptr;

// A number outside the table gives null, which the measuring code counts as zero width and height.
Font* TextFont(int fontId)
{
    return fontId >= 0 && fontId < kNumFonts ? GetFontById(fontId) : nullptr;
}

// The application's string property of key, when it has one.
const std::wstring* StringProperty(const std::string& key)
{
    if (!gVaskAppBase)
        return nullptr;
    auto it = gVaskAppBase->mStringProperties.find(key);
    return it == gVaskAppBase->mStringProperties.end() ? nullptr : &it->second;
}

// Gives at least one line, even for empty text, and a trailing newline adds an empty last line:
// "a\n" becomes "a" and "".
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
    sync.SyncFloat(key.mScale);
    sync.SyncLong(key.mTime);
}

void SyncKey(DataSync& sync, FloatingText::PosInfo& key)
{
    sync.SyncFloat(key.mPos.x);
    sync.SyncFloat(key.mPos.y);
    sync.SyncLong(key.mTime);
}

// Lets the list synchroniser pick the right SyncKey overload for both kinds of key.
struct SyncKeyFunc
{
    template <class Key> void operator()(DataSync& sync, Key& key) const { SyncKey(sync, key); }
};

} // namespace

void FloatingText::SetPatternMgr(const FloatingTextPatMgr* patterns)
{
    gPatternMgr = patterns;
}

const FloatingTextPatMgr* FloatingText::GetPatternMgr()
{
    return gPatternMgr;
}

// mImage must be null before Reset, which deletes whatever it points to.
FloatingText::FloatingText() : mImage(nullptr)
{
    Reset();
}

FloatingText::FloatingText(FloatingText&& other) noexcept : mImage(nullptr)
{
    Reset();
    MoveFrom(other);
}

// Reset frees this text's own image before the other's is taken over. Without the self check it
// would wipe the very text being assigned.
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

// Overwrites mImage without deleting it, so callers run Reset first. The other text gives up its
// image, leaving each image with one owner.
void FloatingText::MoveFrom(FloatingText& other)
{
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
}

// The null pointer matters to drawing as well: DrawImagePath renders a new image when it finds
// none.
void FloatingText::DeleteImage()
{
    delete mImage;
    mImage = nullptr;
}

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
}

// --- Text ---

int FloatingText::MeasureLine(const std::wstring& line, Font* font)
{
    if (!font)
        return 0;
    if (!mHasColorCodes)
        return font->StringWidth(line);
    // The colour-aware writer, measuring only: the codes take no room.
    Graphics g;
    g.SetFont(font);
    return g.WriteString(line, 0, 0, -1, -1, false);
}

// A caret turns colour codes on, but nothing here turns them off; only Reset does. The flag is set
// before the lines are measured because MeasureLine depends on it.
void FloatingText::SetText(const std::string& text)
{
    DeleteImage();
    mDisplayLines.clear();
    mDisplayLineWidths.clear();
    mLines.clear();
    mLineWidths.clear();
    Font* font = TextFont(mFontId);
    if (text.find('^') != std::string::npos)
        mHasColorCodes = true;

    bool rewritten = false;
    for (std::string& line : SplitLines(text))
    {
        std::wstring display = LocalizeString(line, rewritten);
        mLineWidths.push_back(MeasureLine(StringToWString(line), font));
        mDisplayLineWidths.push_back(MeasureLine(display, font));
        mLines.push_back(std::move(line));
        mDisplayLines.push_back(std::move(display));
    }
    const int height = font ? font->GetHeight() : 0;
    mTextWidth = Widest(mLineWidths);
    mDisplayWidth = Widest(mDisplayLineWidths);
    mTextHeight = int(mLines.size()) * height;
    mDisplayHeight = int(mDisplayLines.size()) * height;

    // Once a pattern has rewritten a single line, the whole message is not looked up, as that
    // could replace the line's result.
    if (rewritten)
        return;
    // A message of several lines may be known as a whole.
    std::wstring whole = StringToWString(text);
    // Either lookup replaces only the display lines; mLines keeps the source text, which is what
    // the record stores.
    if (gPatternMgr && gPatternMgr->HandlePattern(whole))
        SetVaskText(whole);
    else if (const std::wstring* property = StringProperty(text))
        SetVaskText(*property);
}

// A string property named by the line wins over the patterns. The flag rewritten is set but never
// cleared here, so it gathers the outcome over all lines, and a property hit does not set it.
std::wstring FloatingText::LocalizeString(const std::string& line, bool& rewritten)
{
    if (const std::wstring* property = StringProperty(line))
        return *property;
    std::wstring wide = StringToVaskString(line);
    if (gPatternMgr && gPatternMgr->HandlePattern(wide))
        rewritten = true;
    return wide;
}

// The old display lines are cleared here because SetDisplayLines only appends.
void FloatingText::SetVaskText(const std::wstring& text)
{
    mDisplayLines.clear();
    mDisplayLineWidths.clear();
    if (text.find(L'^') != std::wstring::npos)
        mHasColorCodes = true;
    SetDisplayLines(text, TextFont(mFontId));
}

void FloatingText::SetDisplayLines(const std::wstring& text, Font* font)
{
    for (std::wstring& line : SplitLines(text))
    {
        mDisplayLineWidths.push_back(MeasureLine(line, font));
        mDisplayLines.push_back(std::move(line));
    }
    mDisplayWidth = Widest(mDisplayLineWidths);
    mDisplayHeight = int(mDisplayLines.size()) * (font ? font->GetHeight() : 0);
}

// --- Key frames and update ---

void FloatingText::AddScale(float scale, int time)
{
    // Keys must be added in order of time, since UpdateScale walks them as stored. A key at time 0
    // takes effect at once, so a draw before the first Update already has its scale.
    mScaleKeys.emplace_back(scale, time);
    if (time == 0)
        mScale = scale;
}

// The first move also stores the present place as the starting key. At frame 10 a move of 50 steps
// makes keys at 10 and 60, and a further move of 20 steps ends at 80. A text still waiting on a
// negative frame starts its path at 0.
void FloatingText::MoveTo(float x, float y, int steps)
{
    if (mPosKeys.empty())
        mPosKeys.emplace_back(VaskVector2(mX, mY), std::max(0, mFrame));
    const int last = std::max(mPosKeys.back().mTime, mFrame);
    mPosKeys.emplace_back(VaskVector2(x, y), last + steps);
}

void FloatingText::HoldPos(int steps)
{
    if (mPosKeys.empty())
        mPosKeys.emplace_back(VaskVector2(mX, mY), std::max(0, mFrame));
    // Moving to the place of the last key makes a stretch with equal ends, during which the text
    // stands still.
    const VaskVector2 last = mPosKeys.back().mPos;
    MoveTo(last.x, last.y, steps);
}

void FloatingText::SetRefObj(PhysObj* obj)
{
    mRefObj = obj;
    // The object's place is noted now so that Update adds only what it moves from here on, and the
    // text keeps its offset.
    if (obj)
    {
        mRefLastX = obj->GetXPos();
        mRefLastY = obj->GetYPos();
    }
}

// False means the text has run out. With a duration of 100, frame 100 still returns true and 101
// false; a duration of 0 sets no end. A negative frame is a delay during which nothing but the
// counter moves.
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
    // The rotation runs on after mSpinUntil until it is back at 0, so the text does not stop at a
    // slant.
    if (mFrame < mSpinUntil || mRotation != 0.0f)
        UpdateRotation();
    // One key alone gives no stretch to move along, so velocity applies.
    if (mPosKeys.size() < 2)
    {
        mX += mVelX;
        mY += mVelY;
    }
    else
        UpdatePos();
    return true;
}

// Interpolates between the keys around the current frame, starting from an implied scale of 1 at
// time 0. With a single key of scale 2 at time 10, frame 5 gives 1.5. Past the last key its scale
// stays.
void FloatingText::UpdateScale()
{
    float prevScale = 1.0f;
    int prevTime = 0;
    for (const ScaleInfo& key : mScaleKeys)
    {
        if (mFrame < key.mTime)
        {
            const int span = key.mTime - prevTime;
            // Two keys at the same time have no span to divide by; the scale is left as it is.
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

// Looks for the first key not yet passed and blends from the one before it: with keys at 10 and
// 60, frame 35 gives the midpoint. Between keys the place is set outright, not added to.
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
            // Equal ends are copied, since blending them could shift the place by a rounding
            // error.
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
    // Every key has been passed, so the velocity carries the text on from the last place.
    mX += mVelX;
    mY += mVelY;
}

// While spinning the angle wraps by one turn; afterwards the first crossing sets it to exactly 0.
// At speed 0.2 an angle of 6.2 becomes 6.4, then about 0.12 while spinning or 0 once the spin is
// over. A negative speed does the same when it falls below 0.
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

// --- Drawing ---

int FloatingText::GetDrawAlpha() const
{
    if (mFrame < 0)
        return 0;
    // The countdown alternates in blocks of 30: shown from 59 to 30, hidden from 29 to 1, and
    // shown for good at 0.
    if (mBlinkFrames != 0 && (mBlinkFrames / 30) % 2 == 0)
        return 0;
    // A fade of 20 frames gives alpha 63 at frame 5.
    if (mFadeInFrames > 0 && mFrame < mFadeInFrames)
        return mFrame * 255 / mFadeInFrames;
    // With duration 100 and a fade of 20 frames, frame 90 gives 255 - 127 = 128.
    if (mFadeOutFrames > 0 && mFrame > mDuration - mFadeOutFrames)
        return std::clamp(255 - (mFrame - (mDuration - mFadeOutFrames)) * 255 / mFadeOutFrames, 0, 255);
    return 255;
}

void FloatingText::Draw(Graphics* g)
{
    const int alpha = GetDrawAlpha();
    if (alpha < 1)
        return;
    // A text that already has its image keeps using it, even when scale and rotation are back to
    // normal.
    if (mScale != 1.0f || mRotation != 0.0f || mImage)
        DrawImagePath(g, alpha);
    else
        DrawDirect(g, alpha);
}

void FloatingText::DrawImagePath(Graphics* g, int alpha)
{
    if (!mImage)
        CreateTextImage();
    if (!mImage)
        return;
    // The board is 600 units high, so a display 1200 pixels high gives a factor of 2.
    const float toPixels = float(gBoardDisplayHeight) / 600.0f;
    Transform transform;
    if (mScale != 1.0f)
        transform.Scale(mScale, mScale);
    // The renderer here always draws in 3-D, so a scaled text turns as well.
    if (mRotation != 0.0f)
        transform.RotateRad(mRotation);
    float cx = mX * toPixels, cy = mY * toPixels;
    // The image is placed by its centre, so text justified to an edge is shifted by half the
    // image's size.
    const int halfW = mImage->mWidth / 2, halfH = mImage->mHeight / 2;
    if (mJustify == -1)
        cx += halfW;
    else if (mJustify == 1)
        cx -= halfW;
    if (mVJustify == -1)
        cy += halfH;
    else if (mVJustify == 1)
        cy -= halfH;
    if (alpha != 255)
    {
        g->SetColorizeImages(true);
        g->SetColor(Color(0xFFFFFF, alpha));
    }
    g->DrawImageTransform(mImage, transform, cx, cy);
    g->SetColorizeImages(false);
}

void FloatingText::DrawDirect(Graphics* g, int alpha)
{
    // Board units to pixels; inside the text's own image positions are pixels already.
    const float H = float(gBoardDisplayHeight);
    auto px = [&](float v) { return mRenderingImage ? v : v * H / 600.0f; };

    Font* font = TextFont(mFontId);
    g->SetFont(font);
    const int h = font ? font->GetHeight() : 0;
    const float x = mX;
    // With mPixelLineOffset the line height is turned into units first, so that px gives back
    // exactly h pixels; otherwise h counts as units and grows with the display.
    float y = mY + (mPixelLineOffset && !mRenderingImage ? h * 600.0f / H : float(h));
    if (mVJustify == 0)
        y -= mDisplayHeight / 2;
    const int top = int(y);
    int left = 0;
    if (mJustify == 0)
        left = int(px(x) - mDisplayWidth / 2);
    else if (mJustify == 1)
        left = int(px(x) - mDisplayWidth);
    else
        left = int(px(x));

    if (mBackShade && IMAGE_DLG_TEXTRECT)
    {
        const int pad = FLOAT_TEXT_MGR_BACK_SHADE_PAD;
        TRect<int> box(left - pad, int(px(y) - h), mDisplayWidth + 2 * pad, mDisplayHeight + pad);
        box.Inflate(2, 2);
        g->SetColor(Color(0x000000, alpha * 125 / 255));
        g->SetColorizeImages(true);
        g->DrawImageBox(box, IMAGE_DLG_TEXTRECT);
        g->SetColorizeImages(false);
    }

    int color = mColor;
    y = px(y);
    auto width = mDisplayLineWidths.begin();
    for (const std::wstring& line : mDisplayLines)
    {
        const int w = width != mDisplayLineWidths.end() ? *width++ : 0;
        int d = mJustify == 0 ? w / 2 : mJustify == 1 ? w : 0;
        // The shift d is in pixels, so it becomes units here before px scales the sum back.
        const float lineLeft = mRenderingImage ? x - d : x - d * 600.0f / H;
        const int lx = int(px(lineLeft));
        const int ly = int(y);
        // The shadow goes first, two pixels right and down, so that the text covers it.
        if (mShadowColor != 0)
        {
            g->SetColor(Color(mShadowColor, alpha));
            if (mHasColorCodes)
                g->DrawStringColor(line, lx + 2, ly + 2, -1);
            else
                g->DrawString(line, lx + 2, ly + 2);
        }
        g->SetColor(Color(color, alpha));
        if (mHasColorCodes)
        {
            g->DrawStringColor(line, lx, ly, mColor);
            // A colour set by a code inside one line carries over as the starting colour of the
            // next.
            color = g->GetColor().ToInt();
            if (color == -1)
                color = 0xFFFFFF;
        }
        else
            g->DrawString(line, lx, ly);
        // y was converted to pixels before the loop, so the pixel height is added directly.
        y += h;
    }

    if (mTipArrow != 0 && IMAGE_TIPARROW)
    {
        if (alpha != 255)
        {
            g->SetColorizeImages(true);
            g->SetColor(Color(0xFFFFFF, alpha));
        }
        const int arrowTop = int(px(float(top)) - h);
        const int q = (IMAGE_TIPARROW->mWidth / 2) / 2;
        if (mTipArrow == 1)
            g->DrawImageCel(IMAGE_TIPARROW, left - q - 6, arrowTop - 7, 0);
        else if (mTipArrow == 2)
            g->DrawImageCel(IMAGE_TIPARROW, left - q - 6, arrowTop + mDisplayHeight - 7, 1);
        g->SetColorizeImages(false);
    }
}

// Renders the text by calling Draw on itself. With the image deleted, scale 1 and no rotation,
// Draw takes the direct path, so it does not come back here. The fields changed for this are put
// back afterwards.
void FloatingText::CreateTextImage()
{
    mRenderingImage = true;
    DeleteImage();
    std::list<VaskMatrix3>& stack = Graphics::GetTransformStack();
    const bool popped = !stack.empty();
    VaskMatrix3 top;
    // The top transform is taken off while rendering, so that the board's zoom does not get into
    // the image, and is pushed back at the end.
    if (popped)
    {
        top = stack.back();
        Graphics::PopTransform();
    }

    Font* font = TextFont(mFontId);
    // One W of room on each side. If W is 20 wide and the text 100, the image is 140 wide, and mX
    // below becomes 20, 70 or 120 for left, centred or right.
    const int pad = font ? 2 * font->StringWidth(L"W") : 0;
    const int extra = (font ? font->GetHeight() : 0) + 10;
    int width = mDisplayWidth + pad;
    int height = mDisplayHeight + extra;
    if (height % 2 != 0)
        ++height;
    auto* image = new MemoryImage();
    image->Create(width, height, PixelFormat(1));

    const int savedBlink = mBlinkFrames, savedVJustify = mVJustify, savedFadeIn = mFadeInFrames;
    const float savedX = mX, savedY = mY, savedScale = mScale, savedRotation = mRotation;
    mBlinkFrames = 0;
    mVJustify = 0;
    mFadeInFrames = 0;
    mScale = 1.0f;
    mRotation = 0.0f;
    mX = mJustify == 0 ? width / 2 : mJustify == 1 ? width - pad / 2 : pad / 2;
    // The block of lines centred in the image.
    mY = (height - mDisplayHeight) / 2 + mDisplayHeight / 2;
    {
        Graphics g(image);
        Draw(&g);
    }
    mBlinkFrames = savedBlink;
    mVJustify = savedVJustify;
    mFadeInFrames = savedFadeIn;
    mX = savedX;
    mY = savedY;
    mScale = savedScale;
    mRotation = savedRotation;
    // Stored only after drawing: set any earlier, it would send Draw down the image path.
    mImage = image;
    mRenderingImage = false;
    if (popped)
        Graphics::PushTransform(top, true);
}

// --- Saved record ---

void FloatingText::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    // Fields that an older version or a clear flag leaves out keep the defaults set here.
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
    sync.SyncLong(mDuration);
    sync.SyncLong(mFrame);
    sync.SyncLong(mBlinkFrames);
    sync.SyncFloat(mX);
    sync.SyncFloat(mY);
    sync.SyncFloat(mVelX);
    sync.SyncFloat(mVelY);
    // These versions carry one extra integer, which has to be passed over to keep the following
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
        sync.SyncFloat(mScale);
    }

    // On reading this starts false after Reset and takes its stored value from the flag bits,
    // which the rotation block further down relies on.
    bool spinning = mRotationSpeed != 0.0f;
    if (version >= 26)
    {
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
            sync.SyncLong(mFadeInFrames);
        if (fadeOut)
            sync.SyncLong(mFadeOutFrames);
        if (tip)
            sync.SyncByte(mTipArrow);
        if (followed)
        {
            DataSync_SyncSmartPtrFactory<PhysObj>(sync, mRefObj);
            sync.SyncFloat(mRefLastX);
            sync.SyncFloat(mRefLastY);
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
        sync.SyncFloat(mRotation);
        sync.SyncFloat(mRotationSpeed);
        sync.SyncLong(mSpinUntil);
    }
    if (version >= 86)
    {
        sync.SyncBoolBit(mPixelLineOffset);
        sync.EndBit();
    }

    if (reading)
    {
        // The font number is put right before SetText measures with it.
        if (mFontId < 0 || mFontId >= kNumFonts)
            mFontId = kDefaultFontId;
        std::string text;
        for (const std::string& line : mLines)
        {
            // Compares addresses, not contents, so a later line equal to the first still gets its
            // newline.
            if (&line != &mLines.front())
                text += '\n';
            text += line;
        }
        // Display lines are not in the record; they are made again from the source, which also
        // replaces the stored widths and heights with ones for the present font.
        SetText(text);
    }
}

} // namespace Vask
