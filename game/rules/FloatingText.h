#pragma once

#include "framework/core/SmartPtr.h"
#include "framework/graphics/VaskVector2.h"

#include <list>
#include <string>

namespace Vask
{

class DataSync;
class MemoryImage;
class PhysObj;
class TextMetrics;

// One floating text over the play field: lines in a font, life time, delay, blink, fades,
// key-framed position and scale, spin, a draw layer, and optionally a field object it rides on.
// Positions are board units (800 x 600); widths and heights are screen pixels. Texts are set in
// English and localised line by line through the text metrics; without metrics the lines are
// shown as set and measure 0. The view that draws a scaled or turned text renders it once into
// an image the text keeps (mImage) until its lines change. Move-only: the image is owned.
class FloatingText
{
  public:
    struct ScaleInfo
    {
        ScaleInfo() = default;
        ScaleInfo(float scale, int time) : mScale(scale), mTime(time) {}
        float mScale = 1.0f;
        int mTime = 0; // the value of mFrame at which mScale is reached
    };
    struct PosInfo
    {
        PosInfo() = default;
        PosInfo(const VaskVector2& pos, int time) : mPos(pos), mTime(time) {}
        VaskVector2 mPos;
        int mTime = 0;
    };

    FloatingText();
    FloatingText(FloatingText&& other) noexcept;
    FloatingText& operator=(FloatingText&& other) noexcept;
    FloatingText(const FloatingText&) = delete;
    FloatingText& operator=(const FloatingText&) = delete;
    virtual ~FloatingText();

    // Where the text is localised and measured (not owned; kept by Reset); null: nowhere.
    void SetMetrics(const TextMetrics* metrics) { mMetrics = metrics; }
    const TextMetrics* GetMetrics() const { return mMetrics; }

    // Drops the image and sets every field to its reset value; the followed object is released.
    void Reset();
    // Sets the text (lines split at '\n'), localises and measures it with mFontId's font, and
    // drops the image.
    void SetText(const std::string& text);
    // The displayed form of one line; rewritten is set when a pattern rewrote it.
    std::wstring LocalizeString(const std::string& line, bool& rewritten);
    // Replaces the display lines and their measurements only.
    void SetVaskText(const std::wstring& text);

    // A scale key reached at mFrame == time; time 0 also sets mScale now.
    void AddScale(float scale, int time);
    // A position key steps after the last key (the first call also records the current place).
    void MoveTo(float x, float y, int steps);
    // Stays at the last key's position for steps more.
    void HoldPos(int steps);
    // Follows obj's later movement; null stops following.
    void SetRefObj(PhysObj* obj);

    // One update step; false when the text's time is over.
    bool Update();
    void UpdateScale();
    void UpdatePos();
    void UpdateRotation();

    // The alpha the text is drawn with at this frame (fades), 0 while it is not drawn (delay,
    // blink).
    int GetDrawAlpha() const;
    // Replaces the rendered image with image (owned from now on; null drops it).
    void SetImage(MemoryImage* image);
    void SyncState(DataSync& sync);

    MemoryImage* mImage;                       // owned; made by the view when needed
    std::list<std::string> mLines;             // the text as set, untranslated
    std::list<std::wstring> mDisplayLines;     // what is drawn
    std::list<int> mLineWidths;                // pixel width of each of mLines
    std::list<int> mDisplayLineWidths;         // pixel width of each display line
    std::list<ScaleInfo> mScaleKeys;           //
    std::list<PosInfo> mPosKeys;               //
    int mTextHeight;                           // lines x font height
    int mDisplayHeight;                        // display lines x font height
    int mTextWidth;                            // widest of mLineWidths
    int mDisplayWidth;                         // widest display line
    int mJustify;                              // 0 centred on mX, 1 right edge at mX, -1 left edge
    int mVJustify;                             // 0 centred on mY, -1 top at mY, 1 bottom at mY
    int mId;                                   // given by the manager, never 0 there
    int mFontId;                               // font number 0..25
    int mColor;                                // 0xRRGGBB
    int mShadowColor;                          // 0xRRGGBB drawn 2 px right and down; 0 none
    int mDuration;                             // steps after the delay; 0 endless
    int mFrame;                                // age; negative: a delay still to run
    int mBlinkFrames;                          // blink countdown
    int mFadeInFrames;                         // 0 none
    int mFadeOutFrames;                        // steps before the end of mDuration; 0 none
    int mLayer;                                // -1..3
    float mX, mY;                              // position
    float mVelX, mVelY;                        // units per step
    float mScale;                              //
    float mRotation;                           // radians
    float mRotationSpeed;                      // radians per step while spinning
    bool mBackShade;                           // shaded box behind the text
    bool mHasColorCodes;                       // the text holds "^" colour codes
    int mSpinUntil;                            // keeps spinning while mFrame is below this
    int mTipArrow;                             // 0 none, 1 arrow top left, 2 bottom left, 3 word
    int mTipWordStart, mTipWordEnd, mTipWordY; // a tip's highlighted word, kept and saved
    SmartPtr<PhysObj> mRefObj;                 // followed object
    float mRefLastX, mRefLastY;                // its position at the last step
    bool mRenderingImage;                      // the view is drawing the text into mImage
    bool mPixelLineOffset;                     // first baseline one font height in pixels
    // Where the view moved the text (pixels) to keep it clear of the texts drawn before it,
    // chosen at its first drawing and kept; not saved.
    int mNudgeX, mNudgeY;
    bool mPlaced;
    // The view drew its lines straight, not as its picture, at least once; not saved.
    bool mDrawnDirect;

  private:
    void MoveFrom(FloatingText& other);
    void DeleteImage();
    // Splits text at '\n' into the display lines and measures them.
    void SetDisplayLines(const std::wstring& text);
    int MeasureLine(const std::wstring& line) const;
    int FontHeight() const;

    const TextMetrics* mMetrics = nullptr;
};

} // namespace Vask
