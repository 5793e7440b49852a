#pragma once

#include "framework/core/Color.h"
#include "framework/graphics/TRect.h"
#include "framework/graphics/VaskVector2.h"
#include "framework/widgets/CurvedVal.h"

#include <string>
#include <vector>

namespace Vask
{

class Font;
class Graphics;
class Image;
class MemoryImage;

// A comic-style speech balloon: nine frame pieces stretched around word-wrapped text, an arrow on
// one side whose tip lands on a target point, and a pop-in and pop-out of opacity, size and
// vertical offset driven by six curves. Not a widget: its owner moves it, updates it every step,
// draws it from its own drawing and deletes it.
class SpeechBubble
{
  public:
    enum EState
    {
        STATE_HIDDEN = 0,
        STATE_SHOWING = 1,
        STATE_SHOWN = 2,
        STATE_HIDING = 3,
    };
    // 0 none; 1, 2 left side near the top, bottom; 3, 4 right side; 5, 6 top side near the left,
    // right; 7, 8 bottom side; 9 keeps the current placement in Move.
    using EArrowPlacement = int;
    static constexpr EArrowPlacement KEEP_PLACEMENT = 9;

    SpeechBubble();
    ~SpeechBubble();
    SpeechBubble(const SpeechBubble&) = delete;
    SpeechBubble& operator=(const SpeechBubble&) = delete;

    void SetText(const std::wstring& text, Font& font, const Color& color);
    void SetTextMaxWidth(int width);
    // With fit on, the body narrows to the least width that wraps the text into as few lines as
    // the maximum width does, so short lines make a small bubble; off, it is the maximum width.
    void SetFitWidth(bool fit);
    void SetFontPadding(int x, int y);
    void SetFontJustification(int justification);
    void SetMinTextHeight(int height);
    // Updates to stay shown before hiding by itself; -1 never.
    void SetExpireTime(int updates) { mExpireTime = updates; }
    void SetArrowPlacement(EArrowPlacement placement, int offsetX, int offsetY);
    // Places the bubble so that the arrow's tip lands on (x, y).
    void Move(int x, int y, EArrowPlacement placement, int offsetX, int offsetY);
    // Only while hidden; the showing starts after delay updates.
    bool Show(int delay);
    // Only while shown.
    bool Hide(int delay);
    bool IsHidden() const { return mState == STATE_HIDDEN; }
    bool IsStatePending() const { return mPendingDelay > 0; }
    // The frame's rectangle without the arrow.
    TRect<int> GetExtents() const;
    // The arrow's tip relative to the frame's top-left corner.
    VaskVector2 GetAttachPoint() const { return mTipPos; }
    // The area the bubble covers once fully shown, arrow included; laid out first when needed,
    // since laying out can move the frame to keep a side arrow's tip on its target. Measuring
    // renders nothing: the picture is drawn when the bubble is next updated or drawn.
    TRect<int> GetCoveredRect();
    // The parts of the covered rectangle the picture fills once fully shown: the body, and the
    // arrow (empty without one); laid out first when needed, like the covered rectangle.
    TRect<int> GetBodyRect();
    TRect<int> GetArrowRect();

    void Update();
    // Places the picture's parts: its size, the body and the arrow in it (and the frame, for a
    // side arrow kept along its side).
    void RefreshLayout();
    // Renders the frame, arrow and text into the bubble's image, laid out first when needed.
    void RefreshImage();
    void Draw(Graphics* g, int x, int y);

    CurvedVal mShowAlpha;
    CurvedVal mShowScale;
    CurvedVal mShowOffsetY;
    CurvedVal mHideAlpha;
    CurvedVal mHideScale;
    CurvedVal mHideOffsetY;
    std::vector<Image*> mImages; // 13 frame pieces, not owned
    VaskVector2 mTipPos;
    EArrowPlacement mArrowPlacement;
    MemoryImage* mImage;
    bool mImageDirty;           // the layout, and so the picture, is out of date
    bool mPictureDirty = false; // laid out since the picture was rendered
    int mImageWidth = 0;        // the laid-out picture's size (0: nothing to draw)
    int mImageHeight = 0;
    int mExpireTime;
    EState mPendingState;
    int mPendingDelay;
    int mBodyWidth;
    int mBodyHeight;
    int mMinTextHeight;
    int mTextMaxWidth;
    bool mFitWidth = false;
    int mArrowOffsetX;
    int mArrowOffsetY;
    int mJustification;
    int mX;
    int mY;
    EState mState;
    std::wstring mText;
    int mLineSpacing;
    Font* mFont; // not owned
    Color mTextColor;
    int mPadX;
    int mPadY;
    // Where the laid-out picture holds the body and the arrow.
    TRect<int> mBodyPiece;
    TRect<int> mArrowPiece;

  private:
    enum Piece
    {
        BR = 0,
        BL,
        B,
        TL,
        T,
        TR,
        L,
        R,
        C,
        BP,
        LP,
        RP,
        TP
    };
    // Where the rendered image goes for a draw at (x, y) with the pop animation's offset.
    TRect<int> ImageRect(int x, int y, double offset) const;
    int W(Piece piece) const;
    int H(Piece piece) const;
    // The arrow's piece for the placement: TP above, BP below, LP on the left, RP on the right.
    Piece Pointer() const;
    void refreshTextBounds();
    void ensureMins();
    void refreshAttachPoint();
    void setState(EState state, int delay);
};

} // namespace Vask
