/*
 * Sizes a balloon round its text, lays out the frame and arrow, renders them into an image it owns
 * and draws that image with pop animations. The setters compute the body size and the arrow's tip
 * and mark the layout out of date; RefreshLayout then places the picture's parts and RefreshImage
 * renders them, from Update or Draw. Move sets the frame from the current tip, so it has to follow
 * the setters that change the size or the arrow. Show, Hide and Update drive one state machine:
 * hidden, showing, shown, hiding.
 */
#include "game/ui/SpeechBubble.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/ui/GameHelpers.h"
#include "game/ui/PickerCommon.h"

#include <algorithm>

namespace Vask
{

// The images are listed in the order of the Piece enum, which indexes them; reordering one without
// the other would draw the wrong pieces. The pointers are copied here, so the resources have to be
// loaded before a bubble is made. The paddings of -5 let the text area reach 5 pixels past the
// body on each side.
SpeechBubble::SpeechBubble()
    : mImages{IMAGE_TR_DUSKLEN_SPEECH_BR, IMAGE_TR_DUSKLEN_SPEECH_BL, IMAGE_TR_DUSKLEN_SPEECH_B,
              IMAGE_TR_DUSKLEN_SPEECH_TL, IMAGE_TR_DUSKLEN_SPEECH_T,  IMAGE_TR_DUSKLEN_SPEECH_TR,
              IMAGE_TR_DUSKLEN_SPEECH_L,  IMAGE_TR_DUSKLEN_SPEECH_R,  IMAGE_TR_DUSKLEN_SPEECH_C,
              IMAGE_TR_DUSKLEN_SPEECH_BP, IMAGE_TR_DUSKLEN_SPEECH_LP, IMAGE_TR_DUSKLEN_SPEECH_RP,
              IMAGE_TR_DUSKLEN_SPEECH_TP},
      mArrowPlacement(0), mImage(nullptr), mImageDirty(false), mExpireTime(-1), mPendingState(STATE_HIDDEN),
      mPendingDelay(0), mBodyWidth(0), mBodyHeight(0), mMinTextHeight(0), mTextMaxWidth(200),
      mArrowOffsetX(0), mArrowOffsetY(0), mJustification(-1), mX(0), mY(0), mState(STATE_HIDDEN),
      mLineSpacing(FONT_STAGE != nullptr ? FONT_STAGE->GetMaxCharHeight() : 0), mFont(nullptr),
      mTextColor(0, 0, 0), mPadX(-5), mPadY(-5)
{
    mShowAlpha.SetCurve("b+0,1,0.01,0.15,####         ~~###");
    mShowScale.SetCurve("b+0,1,0.01,0.15,;1^<         ~~###");
    mShowOffsetY.SetCurve("b+-50,50,0.01,0.15,####        )Y#jG xPP##");
    mHideAlpha.SetCurve("b+0,1,0.01,0.1,~###         ~####");
    mHideScale.SetCurve("b+0,1,0.01,0.1,~###         ~(@[*");
    mHideOffsetY.SetCurve("b+0,20,0.01,0.1,#%Yr         ~~ccC");
}

SpeechBubble::~SpeechBubble()
{
    delete mImage;
}

int SpeechBubble::W(Piece piece) const
{
    const Image* image = mImages[size_t(piece)];
    return image != nullptr ? image->GetWidth() : 0;
}

int SpeechBubble::H(Piece piece) const
{
    const Image* image = mImages[size_t(piece)];
    return image != nullptr ? image->GetHeight() : 0;
}

void SpeechBubble::SetText(const std::wstring& text, Font& font, const Color& color)
{
    mText = text;
    mFont = &font;
    mTextColor = color;
    refreshTextBounds();
}

void SpeechBubble::SetTextMaxWidth(int width)
{
    mTextMaxWidth = width;
    refreshTextBounds();
}

void SpeechBubble::SetFitWidth(bool fit)
{
    mFitWidth = fit;
    refreshTextBounds();
}

void SpeechBubble::SetFontPadding(int x, int y)
{
    mPadX = x;
    mPadY = y;
    refreshTextBounds();
}

void SpeechBubble::SetFontJustification(int justification)
{
    mJustification = justification;
    refreshTextBounds();
}

void SpeechBubble::SetMinTextHeight(int height)
{
    mMinTextHeight = height;
    refreshTextBounds();
}

void SpeechBubble::refreshTextBounds()
{
    if (!mText.empty() && mFont != nullptr)
    {
        // Starts again from the maximum width, as an earlier fit or minimum may have left another
        // value. At width 200 and padding -5 the text wraps at 210, and a wrapped height of 60
        // gives a body 50 high. Without text or font the last body size stays.
        mBodyWidth = mTextMaxWidth;
        Graphics g;
        g.SetFont(mFont);
        const int height = g.GetWordWrappedHeight(mBodyWidth - 2 * mPadX, mText, mLineSpacing);
        // The least width whose wrapping is no taller, never narrower than the widest word: lines
        // as even as the text allows.
        if (mFitWidth)
            mBodyWidth = std::min(
                mBodyWidth, BalancedWrapWidth(&g, mText, mBodyWidth - 2 * mPadX, mLineSpacing) + 2 * mPadX);
        mBodyHeight = height + 2 * mPadY;
    }
    refreshAttachPoint();
}

void SpeechBubble::ensureMins()
{
    mBodyWidth = std::max(mBodyWidth, W(C));
    mBodyHeight = std::max(mBodyHeight, mMinTextHeight);
}

// Computes the tip from the frame's top-left corner. Along its side an odd placement is measured
// from the top or left end and an even one from the far end, through h or w, so the tips of 2, 4,
// 6 and 8 travel along the side as the body grows.
void SpeechBubble::refreshAttachPoint()
{
    ensureMins();
    const int w = mBodyWidth;
    const int h = mBodyHeight;
    float x = mTipPos.x;
    float y = mTipPos.y;
    switch (mArrowPlacement)
    {
    case 0:
        x = 0;
        y = 0;
        break;
    case 1:
        x = float(PROGRESS_SPEECH_ATTACH_POINT_LEFT_X);
        y = float(PROGRESS_SPEECH_ATTACH_POINT_LEFT_Y + H(TL) + H(LP));
        break;
    case 2:
        x = float(PROGRESS_SPEECH_ATTACH_POINT_LEFT_X);
        y = float(H(TL) + h + H(LP) - PROGRESS_SPEECH_ATTACH_POINT_LEFT_Y);
        break;
    case 3:
        x = float(PROGRESS_SPEECH_ATTACH_POINT_RIGHT_X + W(L) + W(RP) + w);
        y = float(PROGRESS_SPEECH_ATTACH_POINT_RIGHT_Y + H(TL) + H(TR));
        break;
    case 4:
        x = float(PROGRESS_SPEECH_ATTACH_POINT_RIGHT_X + W(L) + W(RP) + w);
        y = float(H(TL) + h + H(TR) - PROGRESS_SPEECH_ATTACH_POINT_RIGHT_Y);
        break;
    case 5:
        x = float(PROGRESS_SPEECH_ATTACH_POINT_BOTTOM_X + (W(TL) - W(TP)));
        y = float(PROGRESS_SPEECH_ATTACH_POINT_BOTTOM_Y);
        break;
    case 6:
        x = float((W(TL) - W(TP)) + w - PROGRESS_SPEECH_ATTACH_POINT_BOTTOM_X);
        y = float(PROGRESS_SPEECH_ATTACH_POINT_BOTTOM_Y);
        break;
    case 7:
        x = float(PROGRESS_SPEECH_ATTACH_POINT_BOTTOM_X + (W(BL) - W(BP)));
        y = float(H(TL) + H(BP) + h - PROGRESS_SPEECH_ATTACH_POINT_BOTTOM_Y);
        break;
    case 8:
        x = float((W(BL) - W(BP)) + w - PROGRESS_SPEECH_ATTACH_POINT_BOTTOM_X);
        y = float(H(TL) + H(BP) + h - PROGRESS_SPEECH_ATTACH_POINT_BOTTOM_Y);
        break;
    default:
        break; // 9 and above keep the attach point
    }
    mTipPos = VaskVector2(x + float(mArrowOffsetX), y + float(mArrowOffsetY));
    mImageDirty = true;
}

void SpeechBubble::SetArrowPlacement(EArrowPlacement placement, int offsetX, int offsetY)
{
    mArrowPlacement = placement;
    mArrowOffsetX = offsetX;
    mArrowOffsetY = offsetY;
    refreshAttachPoint();
}

void SpeechBubble::Move(int x, int y, EArrowPlacement placement, int offsetX, int offsetY)
{
    // Keeping the placement with zero offsets skips the tip and layout work, so a bubble can
    // follow a target without being rendered again; any other call marks the picture out of date.
    if (placement != KEEP_PLACEMENT || offsetX != 0 || offsetY != 0)
        SetArrowPlacement(placement, offsetX, offsetY);
    // With the tip at (30, 90), a target of (400, 300) puts the frame at (370, 210).
    mX = int(float(x) - mTipPos.x);
    mY = int(float(y) - mTipPos.y);
}

bool SpeechBubble::Show(int delay)
{
    // During a delay the bubble still counts as hidden, so a second Show is accepted and replaces
    // the waiting one, while Hide is refused.
    if (mState != STATE_HIDDEN)
        return false;
    setState(STATE_SHOWING, delay);
    return true;
}

bool SpeechBubble::Hide(int delay)
{
    if (mState != STATE_SHOWN)
        return false;
    setState(STATE_HIDING, delay);
    return true;
}

TRect<int> SpeechBubble::GetExtents() const
{
    return TRect<int>(mX, mY, W(TL) + mBodyWidth + W(BR), H(TL) + mBodyHeight + H(BR));
}

void SpeechBubble::setState(EState state, int delay)
{
    // One change can wait at a time: a later delayed one overwrites it and an immediate one
    // cancels it.
    if (delay > 0)
    {
        mPendingState = state;
        mPendingDelay = delay;
        return;
    }
    mPendingDelay = 0;
    if (state == mState)
        return;
    mState = state;
    if (state == STATE_SHOWING)
    {
        mShowScale.SetInVal(0);
        mShowOffsetY.SetInVal(0);
        mShowAlpha.SetInVal(0);
    }
    else if (state == STATE_HIDING)
    {
        mHideScale.SetInVal(0);
        mHideOffsetY.SetInVal(0);
        mHideAlpha.SetInVal(0);
    }
}

// Also returns RP when there is no arrow, so callers check for an arrow first.
SpeechBubble::Piece SpeechBubble::Pointer() const
{
    return mArrowPlacement == 5 || mArrowPlacement == 6   ? TP
           : mArrowPlacement == 7 || mArrowPlacement == 8 ? BP
           : mArrowPlacement == 1 || mArrowPlacement == 2 ? LP
                                                          : RP;
}

void SpeechBubble::RefreshLayout()
{
    mImageDirty = false;
    mPictureDirty = true;
    ensureMins();
    const int h = mBodyHeight;
    int shiftX = 0, shiftY = 0, extraW = 0, extraH = 0;
    // An arrow on the left or top pushes the body in by its own size; one on the right or bottom
    // only enlarges the picture. A left arrow 20 wide puts the body at x 20.
    switch (mArrowPlacement)
    {
    case 1:
    case 2:
        shiftX = extraW = W(LP);
        break;
    case 3:
    case 4:
        extraW = W(RP);
        break;
    case 5:
    case 6:
        shiftY = extraH = H(TP);
        break;
    case 7:
    case 8:
        extraH = H(BP);
        break;
    default:
        break;
    }
    const TRect<int> extents = GetExtents();
    mImageWidth = extents.mWidth + extraW;
    mImageHeight = extents.mHeight + extraH;
    if (mImageWidth <= 0 || mImageHeight <= 0)
    {
        mImageWidth = mImageHeight = 0;
        return;
    }
    mBodyPiece = TRect<int>(shiftX, shiftY, extents.mWidth, extents.mHeight);
    // Cleared first so that a bubble without an arrow keeps none from the last layout.
    mArrowPiece = TRect<int>();

    // The arrow; a side pointer is kept along its side and the bubble moves to keep the tip.
    const float ax = float(shiftX) + mTipPos.x;
    const float ay = float(shiftY) + mTipPos.y;
    int d = 0;
    switch (mArrowPlacement)
    {
    case 5:
    case 6:
        mArrowPiece = TRect<int>(int(ax), int(ay), W(TP), H(TP));
        break;
    case 7:
    case 8:
        // The tip is the lower end of a bottom arrow, so its piece starts H(BP) above the tip.
        mArrowPiece = TRect<int>(int(ax), int(float(shiftY - H(BP)) + mTipPos.y), W(BP), H(BP));
        break;
    case 1:
    case 2:
    case 3:
    case 4:
    {
        const bool left = mArrowPlacement <= 2;
        const Piece p = Pointer();
        const int top = int(ay - float(H(p)));
        // Limits how far along the side the arrow may stand: with H(TR) 20 and h 60, placement 1
        // allows 15 to 55, so a top of 70 becomes 55 and d is -15.
        const int low = shiftY + H(TR) - 5;
        const int high = shiftY + H(TR) + h - (mArrowPlacement % 2 == 1 ? 25 : 0);
        const int clamped = ClampRange(top, low, high);
        d = clamped - top;
        mArrowPiece = TRect<int>(left ? int(ax) : int(ax - float(W(RP))), clamped, W(p), H(p));
        break;
    }
    default:
        break;
    }
    // The tip and the frame move by opposite amounts, so mY + mTipPos.y, the target, is unchanged:
    // with d -15 the tip goes 15 up within the frame and the frame 15 down.
    mTipPos.y += float(d);
    mY -= d;
}

void SpeechBubble::RefreshImage()
{
    if (mImageDirty)
        RefreshLayout();
    mPictureDirty = false;
    delete mImage;
    mImage = nullptr;
    if (mImageWidth <= 0 || mImageHeight <= 0)
        return;
    const int w = mBodyWidth;
    const int h = mBodyHeight;
    const int shiftX = mBodyPiece.mX, shiftY = mBodyPiece.mY;
    mImage = new MemoryImage();
    mImage->Create(mImageWidth, mImageHeight, PixelFormat_RGBA8888);
    Graphics g(mImage);
    // Nearest sampling: stretched pieces take no colour from their neighbours in the atlas.
    g.SetFastStretch(true);

    // Draws one piece, stretched only when the wanted size differs from its own; a missing image
    // or an empty size draws nothing.
    auto piece = [&](Piece p, int x, int y, int pw, int ph)
    {
        Image* image = mImages[size_t(p)];
        if (image == nullptr || pw <= 0 || ph <= 0)
            return;
        if (pw == image->GetWidth() && ph == image->GetHeight())
            g.DrawImage(image, x, y);
        else
            g.DrawImage(image, TRect<int>(x, y, pw, ph),
                        TRect<int>(0, 0, image->GetWidth(), image->GetHeight()));
    };
    int y = shiftY;
    piece(TL, shiftX, y, W(TL), H(TL));
    piece(T, shiftX + W(TL), y, w, H(T));
    piece(TR, shiftX + W(TL) + w, y, W(TR), H(TR));
    y += H(TL);
    piece(L, shiftX, y, W(L), h);
    piece(C, shiftX + W(L), y, w, h);
    piece(R, shiftX + W(L) + w, y, W(R), h);
    y += h;
    piece(BL, shiftX, y, W(BL), H(BL));
    piece(B, shiftX + W(BL), y, w, H(B));
    piece(BR, shiftX + W(BL) + w, y, W(BR), H(BR));

    // Drawn after the frame so that the arrow covers the border where they meet.
    if (mArrowPiece.mWidth > 0 && mArrowPiece.mHeight > 0)
        piece(Pointer(), mArrowPiece.mX, mArrowPiece.mY, mArrowPiece.mWidth, mArrowPiece.mHeight);

    if (!mText.empty() && mFont != nullptr)
    {
        g.SetColor(mTextColor);
        g.SetFont(mFont);
        // A fitted bubble centres its lines in the body a minimum height made taller.
        int top = shiftY + H(TL) + mPadY;
        // With h 100, padding -5 and wrapped text 50 high, the text starts (110 - 50) / 2 = 30
        // lower.
        if (mFitWidth)
            top +=
                std::max(0, h - 2 * mPadY - g.GetWordWrappedHeight(w - 2 * mPadX, mText, mLineSpacing)) / 2;
        g.WriteWordWrapped(TRect<int>(shiftX + W(TL) + mPadX, top, w - 2 * mPadX, h - 2 * mPadY), mText,
                           mLineSpacing, mJustification);
    }
}

void SpeechBubble::Update()
{
    if (mImage == nullptr || mImageDirty || mPictureDirty)
        RefreshImage();
    // Counts down before the states below are stepped: Show(3) starts in the third update, which
    // also advances the curves for the first time.
    if (mPendingDelay > 0 && --mPendingDelay == 0)
        setState(mPendingState, 0);
    if (mState == STATE_SHOWING)
    {
        mShowScale.IncInVal();
        mShowOffsetY.IncInVal();
        mShowAlpha.IncInVal();
        // The scale curve alone ends the pop-in. Draw goes on reading the show curves while the
        // bubble is shown, so opacity or offset curves that run longer would freeze partway.
        if (mShowScale.IsFinished())
            setState(STATE_SHOWN, 0);
    }
    else if (mState == STATE_SHOWN)
    {
        // Counts only while fully shown, and is used up at 0: another showing stays until
        // SetExpireTime is called again.
        if (mExpireTime > 0 && --mExpireTime == 0)
            Hide(0);
    }
    else if (mState == STATE_HIDING)
    {
        mHideScale.IncInVal();
        mHideOffsetY.IncInVal();
        mHideAlpha.IncInVal();
        if (mHideScale.IsFinished())
            setState(STATE_HIDDEN, 0);
    }
}

TRect<int> SpeechBubble::ImageRect(int x, int y, double offset) const
{
    int left = mX + x;
    // A left arrow widened the picture on that side, so the picture starts W(LP) left of mX and
    // the body stays at mX.
    if (mArrowPlacement == 1 || mArrowPlacement == 2)
        left -= W(LP);
    int top = int(mY + y + offset);
    if (mArrowPlacement == 5 || mArrowPlacement == 6)
        top -= H(TL);
    return TRect<int>(left, top, mImageWidth, mImageHeight);
}

TRect<int> SpeechBubble::GetCoveredRect()
{
    if (mImageDirty)
        RefreshLayout();
    if (mImageWidth <= 0)
        return GetExtents();
    return ImageRect(0, 0, 0);
}

TRect<int> SpeechBubble::GetBodyRect()
{
    const TRect<int> image = GetCoveredRect();
    if (mImageWidth <= 0)
        return image;
    return TRect<int>(image.mX + mBodyPiece.mX, image.mY + mBodyPiece.mY, mBodyPiece.mWidth,
                      mBodyPiece.mHeight);
}

TRect<int> SpeechBubble::GetArrowRect()
{
    const TRect<int> image = GetCoveredRect();
    if (mImageWidth <= 0 || mArrowPiece.mWidth <= 0 || mArrowPiece.mHeight <= 0)
        return TRect<int>();
    return TRect<int>(image.mX + mArrowPiece.mX, image.mY + mArrowPiece.mY, mArrowPiece.mWidth,
                      mArrowPiece.mHeight);
}

void SpeechBubble::Draw(Graphics* g, int x, int y)
{
    if (mState == STATE_HIDDEN)
        return;
    // Laid out by a measure since it was last rendered: the picture follows its layout.
    if (mPictureDirty && !mImageDirty)
        RefreshImage();
    if (mImage == nullptr)
        return;
    const bool hiding = mState == STATE_HIDING;
    const double alpha = hiding ? mHideAlpha.GetOutVal() : mShowAlpha.GetOutVal();
    const double scale = hiding ? mHideScale.GetOutVal() : mShowScale.GetOutVal();
    const double offset = hiding ? mHideOffsetY.GetOutVal() : mShowOffsetY.GetOutVal();
    const TRect<int> at = ImageRect(x, y, offset);
    const int iw = at.mWidth;
    const int ih = at.mHeight;
    // The white tint leaves the picture's colours alone and carries only the opacity, so colouring
    // has to be on for the draw.
    g->SetColor(Color(255, 255, 255, int(255 * alpha)));
    g->SetColorizeImages(true);
    // Scales about the picture's centre: at scale 0.5 a picture 200 wide is drawn 100 wide, 50 to
    // the right of its full-size left edge.
    g->DrawImage(mImage,
                 TRect<int>(int(at.mX + iw * (1 - scale) / 2), int(at.mY + ih * (1 - scale) / 2),
                            int(iw * scale), int(ih * scale)),
                 TRect<int>(0, 0, iw, ih));
    g->SetColorizeImages(false);
    g->SetColor(Color::White);
}

} // namespace Vask
