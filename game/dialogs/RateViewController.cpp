#include "game/dialogs/RateViewController.h"

#include "framework/app/VaskAppBase.h"
#include "framework/app/VaskTracker.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/roles/AppRoles.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/SkelvButton.h"

#include <algorithm>

namespace Vask
{

namespace
{

constexpr int kMessageColor = 0x0B0639;
constexpr float kFadeStep = 10.0f;
constexpr float kFadeTop = 100.0f;
// Layout units of the 480x320 class between the master's hem and the frame's bottom edge.
constexpr int kFootMargin = 6;
// The clear columns each side of a button's face, in layout units.
constexpr int kButtonClearSide = 10;
// Layout units the title and the bubble under it stand lower than designed, so that the title
// keeps clear of the frame's top edge as every dialog's does.
constexpr int kTitleDrop = 5;

// The speech bubble's top.
int BubbleY()
{
    return RATE_BUBBLE_Y + kTitleDrop * LayoutUnit();
}

// The width of the speech bubble's body, without its tail's band.
int BubbleWidth(const Image* bubble)
{
    return bubble->GetCelWidth() - SpeechBubbleTailRoom(bubble);
}

} // namespace

RateViewController::RateViewController(AppRoles* app)
    : SkelvDialog(kDialogId, true, L"", L"", L"", 0), mApp(app),
      mMessage(app->mLoc.GetString(1019, L"Borrin nEEds you! Think Borrin is AwEsomE? 5 stAr AwEsomE?  WEll, "
                                         L"now\u2019s your chAncE to tEll thE world.")),
      mBoxWidth(SCREEN_WIDTH), mBoxHeight(SCREEN_HEIGHT), mFadeAlpha(0.0f), mFading(1.0f),
      mRateNowButton(nullptr), mRateLaterButton(nullptr), mNoThanksButton(nullptr), mBoxX(0), mBoxY(0)
{
    // The buttons stand in a column from their designed left edge to the bubble's right edge.
    int width = IMAGE_DLG_BUTTON3 != nullptr ? IMAGE_DLG_BUTTON3->GetWidth() : 0;
    if (IMAGE_DAVOR_WANTS_YOU != nullptr && IMAGE_RATE_SPEECH_BUBBLE != nullptr)
        width = std::max(width, RATE_BUBBLE_X_OFFSET + IMAGE_DAVOR_WANTS_YOU->GetWidth() +
                                    BubbleWidth(IMAGE_RATE_SPEECH_BUBBLE) + kButtonClearSide * LayoutUnit() -
                                    RATE_BOX_BTN_X_OFFSET);
    const int cel = IMAGE_DLG_BUTTON3 != nullptr ? IMAGE_DLG_BUTTON3->GetHeight() / 3 : 0;
    SkelvButton** buttons[] = {&mRateNowButton, &mRateLaterButton, &mNoThanksButton};
    const std::wstring labels[] = {app->mLoc.GetString(1016, L"Rate Now"),
                                   app->mLoc.GetString(1017, L"Rate Later"),
                                   app->mLoc.GetString(1018, L"No Thanks")};
    for (int k = 0; k < 3; ++k)
    {
        SkelvButton* button = MakeButton(k, this, labels[k], IMAGE_DLG_BUTTON3);
        button->SetVisible(true);
        button->Resize(RATE_BOX_BTN_X_OFFSET,
                       RATE_BOX_Y + RATE_BOX_BTN_Y_OFFSET + k * (cel + RATE_BOX_BTN_Y_SPACING), width, cel);
        *buttons[k] = button;
    }
}

RateViewController::~RateViewController()
{
    for (SkelvButton* button : {mRateNowButton, mRateLaterButton, mNoThanksButton})
    {
        if (button->mParent != nullptr)
            RemoveWidget(button);
        delete button;
    }
}

void RateViewController::AddedToManager(WidgetManager* manager)
{
    SkelvDialog::AddedToManager(manager);
    for (SkelvButton* button : {mRateNowButton, mRateLaterButton, mNoThanksButton})
        if (!HasWidget(button))
            AddWidget(button);
}

void RateViewController::RemovedFromManager(WidgetManager* manager)
{
    SkelvDialog::RemovedFromManager(manager);
    for (SkelvButton* button : {mRateNowButton, mRateLaterButton, mNoThanksButton})
        RemoveWidget(button);
}

void RateViewController::Update()
{
    if (mFading != 0.0f)
        mFadeAlpha += kFadeStep;
    if (mFadeAlpha >= kFadeTop)
        mFading = 0.0f;
}

void RateViewController::Resize(int x, int y, int width, int height)
{
    // Only the frame: the prompt places its own buttons, none of the dialog's.
    Widget::Resize(x, y, width, height); // NOLINT(bugprone-parent-virtual-call)
}

void RateViewController::Draw(Graphics* g)
{
    // The plain dialog's box, without the game dialog's text-only drawing.
    Dialog::Draw(g); // NOLINT(bugprone-parent-virtual-call)
    // The darkening covers the whole application area, also beside and below the layout.
    g->SetColor(Color(0, 0, 0, int(mFadeAlpha)));
    const int appWidth =
        gVaskAppBase != nullptr ? std::max(gVaskAppBase->mWidth, SCREEN_WIDTH) : SCREEN_WIDTH;
    const int appHeight =
        gVaskAppBase != nullptr ? std::max(gVaskAppBase->mHeight, SCREEN_HEIGHT) : SCREEN_HEIGHT;
    g->FillRect(-mX, -mY, appWidth, appHeight);

    mTextRect =
        TRect<int>(RATE_BOX_X + RATE_BOX_CONTENT_TEXT_X_OFFSET, RATE_BOX_Y + RATE_BOX_CONTENT_TEXT_Y_OFFSET,
                   RATE_BOX_CONTENT_TEXT_W, RATE_BOX_CONTENT_TEXT_H);
    Font* messageFont = FONT_OVERLOAD12;
    Image* bubble = IMAGE_RATE_SPEECH_BUBBLE;
    if (IMAGE_DAVOR_WANTS_YOU != nullptr && bubble != nullptr && FONT_OVERLOAD12 != nullptr)
    {
        // The message stands in the middle of the bubble's body, the picture's upper four fifths
        // above its tail, with a margin inside its outline; in the larger font when that fits.
        const int bubbleX = RATE_BUBBLE_X_OFFSET + IMAGE_DAVOR_WANTS_YOU->GetWidth();
        const int bodyHeight = bubble->GetCelHeight() * 4 / 5;
        const int width = BubbleWidth(bubble) * 84 / 100;
        const int room = bodyHeight * 84 / 100;
        g->SetFont(FONT_OVERLOAD12);
        int height = GetWordWrappedHeight(g, width, mMessage, -1);
        if (FONT_OVERLOAD16 != nullptr)
        {
            g->SetFont(FONT_OVERLOAD16);
            const int larger = GetWordWrappedHeight(g, width, mMessage, -1);
            if (larger <= room)
            {
                messageFont = FONT_OVERLOAD16;
                height = larger;
            }
        }
        mTextRect = TRect<int>(bubbleX + (BubbleWidth(bubble) - width) / 2,
                               BubbleY() + std::max(0, (bodyHeight - height) / 2), width, height);
    }
    // The box spans the whole display from where the prompt comes to rest, gutters and letterbox
    // bands included, so none of the menu stands beside it half covered; the content keeps to the
    // layout inside it.
    const int marginX = mApp->mDisplay.gutterWidth + mApp->mDisplay.letterboxX;
    const int marginY = mApp->mDisplay.letterboxY;
    const TRect<int> box(mBoxX - marginX, mBoxY - marginY, std::max(mBoxWidth, appWidth),
                         std::max(mBoxHeight, appHeight));
    DrawDialogFill(g, GetFillRect(box), kDialogFillBody, kDialogFillStripe);

    if (Image* master = IMAGE_DAVOR_WANTS_YOU)
    {
        // The whole figure stands inside the fill, his hem a margin above the frame's bottom edge.
        const int footY = mBoxY + mBoxHeight - DIALOG_FILL_MARGIN_BOTTOM - kFootMargin * LayoutUnit();
        g->DrawImage(master, RATE_DAVOR_X, std::max(RATE_DAVOR_Y, footY - master->GetHeight()));
        // The second cel: its tail runs out sideways to the side of his face.
        if (Image* bubble = IMAGE_RATE_SPEECH_BUBBLE)
            g->DrawImage(bubble, RATE_BUBBLE_X_OFFSET + master->GetWidth() - SpeechBubbleTailRoom(bubble),
                         BubbleY(), bubble->GetCelRect(1));
    }
    if (IMAGE_DLG_DIALOGBOX != nullptr)
        g->DrawImageBox(box, IMAGE_DLG_DIALOGBOX);

    DrawTitle(g, mApp->mLoc.GetString(1015, L"Borrin Needs You!"), mWidth,
              DIALOG_HEADER_FONT_OFFSET_Y + kTitleDrop * LayoutUnit());
    if (messageFont != nullptr)
    {
        g->SetColor(Color(kMessageColor));
        g->SetFont(messageFont);
        WriteWordWrapped(g, mTextRect, mMessage, -1, 0);
    }
}

void RateViewController::Dismiss()
{
    SetVisible(false);
    if (mApp->mRateView == this)
        mApp->mRateView = nullptr;
    if (mWidgetManager != nullptr)
    {
        mWidgetManager->RemoveBaseModal(this);
        mWidgetManager->RemoveWidget(this);
    }
    mApp->SafeDeleteWidget(this);
}

void RateViewController::ButtonDepress(int id)
{
    switch (id)
    {
    case RATE_NOW:
        AppDidRate();
        Dismiss();
        break;
    case RATE_LATER:
        ResetAppLaunchCount();
        Dismiss();
        break;
    case NO_THANKS:
    {
        AppDidDeclineToRate();
        AppRoles* app = mApp;
        Dismiss();
        app->CheckConditionsToRate();
        break;
    }
    default:
        break;
    }
}

} // namespace Vask
