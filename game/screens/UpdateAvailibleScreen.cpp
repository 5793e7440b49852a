#include "game/screens/UpdateAvailibleScreen.h"

#include "framework/app/VaskAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/records/PlayerInfo.h"
#include "game/roles/AppRoles.h"
#include "game/screens/UpdateAvailibleWidget.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/SkelvButton.h"
#include "game/ui/SkelvScrollWidget.h"

#include <algorithm>

namespace Vask
{

namespace
{

// In layout units of the 480x320 class: the least gap above and under the bubble, and the
// button's and the ledge's margin above the frame's foot.
constexpr int kMinGap = 10;
constexpr int kFootMargin = 14;
// The bubble's body is the picture's upper four fifths, above its tail; the text keeps a margin
// of 8 hundredths of the bubble's width and of the body's height inside the outline.
constexpr int kBodyPct = 80;
constexpr int kTextInsetPct = 8;
// The master's picture is this many hundredths of the column left of the bubble wide: large
// enough that he and his glow rise into the column's upper half.
constexpr int kUnderTailPct = 140;
// The bubble's greatest width, in layout units.
constexpr int kMaxBubbleWidth = 256;
// On a display taller than the layout: the bubble a sixth of the way down the room, the master up
// to 2.2 times his picture's width and 1.65 times his column's, his ledge resting on the frame's
// inner edge, this far above the screen's foot.
constexpr int kTallBubbleShare = 6;
constexpr int kTallPortraitPct = 220;
constexpr int kTallUnderTailPct = 165;
constexpr int kTallLedgeLift = 10;

} // namespace

UpdateAvailibleScreen::UpdateAvailibleScreen(AppRoles* app)
    : SkelvDialog(kDialogId, true, app->mLoc.GetString(763, L"Update Available!"), L"", L"", 0), mApp(app),
      mMainMenuButton(nullptr), mUpdateWidget(nullptr), mScrollWidget(nullptr)
{
    mUpdateWidget = new UpdateAvailibleWidget(app);
    mScrollWidget = new SkelvScrollWidget();
    AddWidget(mScrollWidget);
    mScrollWidget->AddWidget(mUpdateWidget);
    // The blue footer button of the other dialogs, as wide as their DONE.
    mMainMenuButton = MakeTwoLookButton(kMainMenuButtonId, this, IMAGE_DLG_BUTTON_BLUE,
                                        app->mLoc.GetString(767, L"Main Menu"), 3);
    if (mMainMenuButton == nullptr)
        mMainMenuButton = MakeButton(kMainMenuButtonId, this, app->mLoc.GetString(767, L"Main Menu"));
    AddWidget(mMainMenuButton);
}

UpdateAvailibleScreen::~UpdateAvailibleScreen()
{
    RemoveAllWidgets(true, true);
}

void UpdateAvailibleScreen::Resize(int x, int y, int width, int height)
{
    SkelvDialog::Resize(x, y, width, height);
    const int scale = LayoutUnit();
    // On a wide display the bubble keeps its 3:2 width: the master and it move in by half the
    // room left over, so the pair stays centred.
    const int room = mWidth - UPDATEAVAILSCREEN_WIN_OFFSET_RIGHT - UPDATEAVAILSCREEN_WIN_OFFSET_LEFT -
                     mContentInsets.mLeft;
    const int shift = std::max(0, room - kMaxBubbleWidth * scale) / 2;
    const int left = UPDATEAVAILSCREEN_WIN_OFFSET_LEFT + mContentInsets.mLeft + shift;
    const int right = mWidth - UPDATEAVAILSCREEN_WIN_OFFSET_RIGHT - shift;
    // The master speaks: his notice stands in a speech bubble whose tail reaches down-left to
    // him, and Main Menu stands under it on the frame's foot, level with the master's ledge.
    const int areaTop = GetTop() - mY + mHeaderDropY;
    const int floor = mHeight - mBackgroundInsets.mBottom - mContentInsets.mBottom - kFootMargin * scale;
    const int buttonHeight = mMainMenuButton->mHeight;
    const int buttonTop = floor - buttonHeight;
    const int minGap = kMinGap * scale;
    Image* bubble = IMAGE_RATE_SPEECH_BUBBLE;
    const int bubbleWidth = right - left;
    const int pictureWidth = bubble != nullptr ? bubble->GetCelWidth() - SpeechBubbleTailRoom(bubble) : 0;
    int bubbleHeight = pictureWidth > 0 ? bubble->GetCelHeight() * bubbleWidth / pictureWidth
                                        : UPDATEAVAILSCREEN_WIN_OFFSET_BTM - UPDATEAVAILSCREEN_WIN_OFFSET_TOP;
    bubbleHeight = std::max(0, std::min(bubbleHeight, buttonTop - areaTop - 2 * minGap));
    // The bubble a third of the way down the room between the title and the button: his speech
    // above the master's head, its tail down to him. On a display taller than the layout the
    // master stands larger, so the bubble rises closer under the title, no wide band over it.
    const bool tall = mApp->mDisplay.letterboxY > 0;
    const int bubbleTop = areaTop + (buttonTop - areaTop - bubbleHeight) / (tall ? kTallBubbleShare : 3);
    mBubbleRect = TRect<int>(left, bubbleTop, bubbleWidth, bubbleHeight);
    const int bodyHeight = bubbleHeight * kBodyPct / 100;
    const int insetX = bubbleWidth * kTextInsetPct / 100;
    const int insetY = bodyHeight * kTextInsetPct / 100;
    const int textWidth = bubbleWidth - 2 * insetX;
    const int textHeight = bodyHeight - 2 * insetY;
    mUpdateWidget->Resize(0, 0, textWidth, std::max(textHeight, mUpdateWidget->GetPreferredHeight()));
    mScrollWidget->Resize(left + insetX, bubbleTop + insetY, textWidth, textHeight);
    mScrollWidget->ClientSizeChanged();
    // Edge shadows only where the text runs on past the bubble's body.
    const bool scrolls = textHeight < mUpdateWidget->GetTextHeight(textWidth);
    mScrollWidget->mShowTopShadow = scrolls;
    mScrollWidget->mShowBottomShadow = scrolls;
    // The button is centred under the bubble's body, half as wide as it.
    const int buttonWidth = std::max(mMainMenuButton->mWidth, bubbleWidth / 2);
    mMainMenuButton->Resize(left + (bubbleWidth - buttonWidth) / 2, buttonTop, buttonWidth, buttonHeight);
    // The master's whole picture, his glow and all, stands inside the frame's margin: from the
    // column left of the bubble its glow runs on under the bubble's tail, and the foot of the
    // ledge he stands behind stands on the button's foot.
    Image* portrait = IMAGE_CHARSEL_08_DRUMM_LARGE;
    if (portrait == nullptr || portrait->GetWidth() <= 0)
        return;
    const int margin = kBackdropGrow * scale;
    const int columnLeft = mBackgroundInsets.mLeft + mContentInsets.mLeft / 2 + margin + shift;
    const int columnWidth = left - margin - columnLeft;
    const int most = portrait->GetWidth() * (tall ? kTallPortraitPct : 150) / 100;
    const int portraitWidth = std::min(columnWidth * (tall ? kTallUnderTailPct : kUnderTailPct) / 100, most);
    const int portraitHeight = portrait->GetHeight() * portraitWidth / portrait->GetWidth();
    // On a taller display his ledge rests on the frame's foot rather than floating beside the
    // button above it.
    const int standOn = tall ? mHeight - mBackgroundInsets.mBottom - kTallLedgeLift * scale : floor;
    mPortraitRect = TRect<int>(columnLeft, standOn - portraitHeight, portraitWidth, portraitHeight);
}

void UpdateAvailibleScreen::Draw(Graphics* g)
{
    SkelvDialog::Draw(g);
    if (Image* portrait = IMAGE_CHARSEL_08_DRUMM_LARGE; portrait != nullptr && mPortraitRect.mWidth > 0)
        g->DrawImage(portrait, mPortraitRect, TRect<int>(0, 0, portrait->GetWidth(), portrait->GetHeight()));
    if (Image* bubble = IMAGE_RATE_SPEECH_BUBBLE; bubble != nullptr && mBubbleRect.mWidth > 0)
    {
        // The first cel, its tail pointing down to the master, without the band left of it.
        const int room = SpeechBubbleTailRoom(bubble);
        g->DrawImage(bubble, mBubbleRect,
                     TRect<int>(room, 0, bubble->GetCelWidth() - room, bubble->GetCelHeight()));
    }
}

void UpdateAvailibleScreen::ButtonDepress(int id)
{
    if (id != kMainMenuButtonId)
        return;
    // Marked changed so that the next save keeps the notice ended.
    if (PlayerInfo* profile = mApp->mPlayerInfo; profile != nullptr && profile->mUpdateNoticeCount != 0)
    {
        profile->mUpdateNoticeCount = 0;
        profile->mDirty = true;
    }
    mApp->ShowMainMenu();
}

} // namespace Vask
