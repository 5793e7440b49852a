// The main menu's art, greeting bubble, update notice and rate prompt.
#include "framework/app/VaskAppBase.h"
#include "framework/core/VaskCommon.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/resources/ResourceManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/records/PlayerInfo.h"
#include "game/roles/AppRoles.h"
#include "game/screens/MainMenu.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/PickerCommon.h"
#include "game/ui/SimpleButton.h"

#include <algorithm>
#include <numbers>

namespace Vask
{

namespace
{

constexpr int kCanvasHeight = 600;
// The art's base point and the glow's pivot on the canvas.
constexpr int kArtX = -170;
constexpr int kArtY = -190;
constexpr int kGlowPivotX = 394;
constexpr int kGlowPivotY = 383;
constexpr int kSunX = 149;
constexpr int kSunY = 117;
// The moon stands whole in the sky: right of the update prompt's bubble, above the greeting's.
constexpr int kMoonX = 385;
constexpr int kMoonY = -6;
constexpr int kBubbleDropY = 10;
constexpr int kNameLineGap = 0;
constexpr int kGreetingColor = 0x86065D;
// Texts of this many characters or more are word-wrapped in the rate bubble.
constexpr size_t kRateWrapLength = 12;

} // namespace

int MenuCanvasToPixels(int value, int displayHeight)
{
    return int(double(value) * double(displayHeight) / double(kCanvasHeight));
}

bool MainMenu::EnsureGroup(const char* group)
{
    ResourceManager* resources = mApp->mResourceManager;
    if (resources == nullptr || resources->IsGroupLoaded(group))
        return false;
    if (!resources->LoadResources(group) || !ExtractResourcesByName(resources, group, true))
        mApp->ShowResourceError(true);
    return true;
}

void MainMenu::DrawScenery(Graphics* g, int alpha, int bodyAlpha)
{
    const bool evening = mApp->mEveningStart;
    // Every picture at the alpha: faded in over the scenery of the screen the menu replaces.
    g->SetColorizeImages(alpha < 255);
    g->SetColor(Color(255, 255, 255, alpha));
    if (Image* background = evening ? IMAGE_MM_DUSKLEN_BACKGROUND : IMAGE_MM_BACKGROUND)
        g->DrawImage(background, (mWidth - background->GetWidth()) / 2, 0);

    ResourceManager* resources = mApp->mResourceManager;
    const int displayHeight = mApp->mDisplay.physicalHeight;
    g->SetColorizeImages(bodyAlpha < 255);
    g->SetColor(Color(255, 255, 255, bodyAlpha));
    // At 0 no sun or moon yet: the one of the screen replaced is still going.
    if (bodyAlpha > 0 && !evening)
    {
        if (IMAGE_LOAD_SUNGLOW_LOAD != nullptr && resources != nullptr && resources->IsGroupLoaded("Sunglow"))
        {
            const double radians = SunGlowDegrees() * std::numbers::pi / 180.0;
            g->DrawImageRotated(IMAGE_LOAD_SUNGLOW_LOAD, MenuCanvasToPixels(kArtX, displayHeight),
                                MenuCanvasToPixels(kArtY, displayHeight), radians,
                                MenuCanvasToPixels(kGlowPivotX, displayHeight),
                                MenuCanvasToPixels(kGlowPivotY, displayHeight));
        }
        if (IMAGE_MM_BLANKSUN != nullptr)
            g->DrawImage(IMAGE_MM_BLANKSUN, MenuCanvasToPixels(kSunX, displayHeight),
                         MenuCanvasToPixels(kSunY, displayHeight));
    }
    else if (bodyAlpha > 0 && evening && IMAGE_MM_DUSKLEN_MOON != nullptr)
    {
        // Like the bubbles, right of the wide display's gutter, so it keeps clear of them.
        g->DrawImage(IMAGE_MM_DUSKLEN_MOON, SideMargin() + MenuCanvasToPixels(kMoonX, displayHeight),
                     MenuCanvasToPixels(kMoonY, displayHeight));
    }
    g->SetColorizeImages(alpha < 255);
    g->SetColor(Color(255, 255, 255, alpha));
    // The evening's vines and grass stand behind the master: his lectern rises in front of the grass.
    if (evening && IMAGE_LOAD_DUSKLEN_FRONT_TOP != nullptr && IMAGE_LOAD_DUSKLEN_FRONT != nullptr &&
        resources != nullptr && resources->IsGroupLoaded("DusklenForeground"))
    {
        g->DrawImage(IMAGE_LOAD_DUSKLEN_FRONT_TOP, 0, 0);
        g->DrawImage(IMAGE_LOAD_DUSKLEN_FRONT, 0, IMAGE_LOAD_DUSKLEN_FRONT_TOP->GetHeight());
    }
    g->SetColorizeImages(false);
}

void MainMenu::Draw(Graphics* g)
{
    const bool evening = mApp->mEveningStart;
    if (mApp->mLoadGroupsOnDemand)
    {
        bool loaded = EnsureGroup("MainMenuCommon");
        loaded = EnsureGroup(evening ? "MainMenuDusklen" : "MainMenuBorrin") || loaded;
        loaded = EnsureGroup("CharSelect") || loaded;
        if (loaded)
            return;
    }
    if (mApp->mHelpScreen != nullptr && mApp->mHelpScreen->mX == 0)
        return;

    if (!mSceneryFromBelow)
        DrawScenery(g, 255);
    g->SetColorizeImages(false);
    Image* master = evening ? IMAGE_MM_DUSKLEN_OSKEL : IMAGE_MM_OSKEL;
    if (master != nullptr)
        g->DrawImage(master, (mWidth - master->GetWidth()) / 2, mHeight - master->GetHeight());

    DrawSpeechBubble(g, 0, 255, true);

    // The update call is the master's line: UPDATE! sits in the bubble he speaks it with.
    if (!mShowRateBubble && mUpdateTextButton != nullptr && mUpdateTextButton->mVisible)
        DrawDavor(g);
    if (!mShowRateBubble)
        return;
    const std::wstring text = PickerText(0x3FC, L"Rate Me");
    DrawDavor(g);
    Font* font = FONT_OVERLOAD10OUTLINE;
    if (font == nullptr)
        return;
    g->SetColor(Color(0xFFFFFF));
    g->SetFont(font);
    // The invitation is the master's line: it stands where his UPDATE! call stands in the bubble
    // he speaks it with, which waits meanwhile (UpdateDavor).
    const TRect<int> call = UpdateCallRect();
    const int centreX = call.mX + call.mWidth / 2;
    const int centreY = call.mY + call.mHeight / 2;
    if (text.size() < kRateWrapLength)
    {
        g->DrawString(text, centreX - font->StringWidth(text) / 2, centreY + font->GetAscent() / 2);
        return;
    }
    WriteWordWrapped(g,
                     TRect<int>(centreX - MAINMENU_RATE_BUBBLE_TEXT_WRAPPED_W / 2,
                                centreY - MAINMENU_RATE_BUBBLE_TEXT_WRAPPED_H / 2,
                                MAINMENU_RATE_BUBBLE_TEXT_WRAPPED_W, MAINMENU_RATE_BUBBLE_TEXT_WRAPPED_H),
                     text, -1, 0);
}

std::wstring MainMenu::GreetingLine() const
{
    const PlayerInfo* player = mApp->mPlayerInfo;
    if (player == nullptr || player->mName.empty())
        return L"";
    return player->GetmLastStageStage() < 0 ? PickerText(0x13B, L"Welcome to Borrin,")
                                            : PickerText(0x13C, L"Welcome Back,");
}

std::wstring MainMenu::NameLine() const
{
    const PlayerInfo* player = mApp->mPlayerInfo;
    if (player == nullptr || player->mName.empty())
        return L"";
    // Profile names are stored as UTF-8.
    return VaskCommon::UTF8StringToWString(player->mName) + PickerText(0x13D, L"!");
}

int MainMenu::GreetingShiftX() const
{
    // The property parser keeps only numbers as integers: anything else reads as the default.
    return mApp->GetInteger("MAINMENU_SPEECHBUBBLE_WELCOMETEXT_OFFSETX", 0);
}

void MainMenu::DrawSpeechBubble(Graphics* g, int, int alpha, bool)
{
    int bx = MAINMENU_SPEECH_BUBBLE_POS_X + SideMargin();
    int by = MAINMENU_SPEECH_BUBBLE_POS_Y;
    if (mApp->mEveningStart)
    {
        bx += MAINMENU_DUSKLEN_SPEECH_BUBBLE_OFFSET_X;
        by += MAINMENU_DUSKLEN_SPEECH_BUBBLE_OFFSET_Y;
    }
    if (IMAGE_SPEECHBUBBLE != nullptr)
        g->DrawImage(IMAGE_SPEECHBUBBLE, bx, by + kBubbleDropY);

    // The greeting in the bold face of the other dialogs' copy, the link under it in its small size.
    const std::wstring greeting = GreetingLine();
    Font* font = FONT_OVERLOAD12;
    if (greeting.empty() || font == nullptr)
        return;
    const int left = bx + MAINMENU_SPEECHBUBBLE_WELCOMETEXT_OFFSET_X;
    const int top = by + MAINMENU_SPEECHBUBBLE_WELCOMETEXT_OFFSET_Y;
    const int width = MAINMENU_SPEECHBUBBLE_WELCOMETEXT_W;
    g->SetFont(font);
    g->SetColor(Color(kGreetingColor, alpha));
    const int shift = GreetingShiftX();
    const int y1 = top + font->GetAscent();
    g->DrawString(greeting, left + (width - font->StringWidth(greeting)) / 2 + shift, y1);
    const std::wstring name = NameLine();
    g->DrawString(name, left + (width - font->StringWidth(name)) / 2, y1 + font->GetHeight() + kNameLineGap);
}

void MainMenu::DrawDavor(Graphics* g)
{
    if (IMAGE_UPDATE_DAVOR == nullptr)
        return;
    // Like the greeting, the prompt stands inside the layout, right of the wide display's gutter.
    const int x = CameoLeft();
    g->DrawImage(IMAGE_UPDATE_DAVOR, x, mDavorY);
    if (IMAGE_UPDATE_BUBBLE != nullptr)
        g->DrawImage(IMAGE_UPDATE_BUBBLE,
                     x + IMAGE_UPDATE_DAVOR->GetWidth() + MAINMENU_UPDATE_BUBBLE_OFFSET_X,
                     mDavorY - IMAGE_UPDATE_BUBBLE->GetHeight() + MAINMENU_UPDATE_BUBBLE_OFFSET_Y);
}

int MainMenu::CameoLeft() const
{
    return SideMargin() + kCameoInset * LayoutUnit() + mDavorX;
}

TRect<int> MainMenu::UpdateCallRect() const
{
    const int davorWidth = IMAGE_UPDATE_DAVOR != nullptr ? IMAGE_UPDATE_DAVOR->GetWidth() : 0;
    const int bubbleHeight = IMAGE_UPDATE_BUBBLE != nullptr ? IMAGE_UPDATE_BUBBLE->GetHeight() : 0;
    const Image* text = mUpdateTextButton != nullptr ? mUpdateTextButton->mImage : nullptr;
    return TRect<int>(
        CameoLeft() + davorWidth + MAINMENU_UPDATE_BUBBLE_OFFSET_X + MAINMENU_UPDATE_BUBBLE_TEXT_OFFSET_X,
        mDavorY - bubbleHeight + MAINMENU_UPDATE_BUBBLE_OFFSET_Y + MAINMENU_UPDATE_BUBBLE_TEXT_OFFSET_Y,
        text != nullptr ? text->GetWidth() : (mUpdateTextButton != nullptr ? mUpdateTextButton->mWidth : 0),
        text != nullptr ? text->GetHeight()
                        : (mUpdateTextButton != nullptr ? mUpdateTextButton->mHeight : 0));
}

void MainMenu::UpdateDavor()
{
    const PlayerInfo* player = mApp->mPlayerInfo;
    if (player == nullptr || mUpdateTextButton == nullptr)
        return;
    if (player->mUpdateNoticeCount > 0 && mDavorX < 0)
    {
        const int davorWidth = IMAGE_UPDATE_DAVOR != nullptr ? IMAGE_UPDATE_DAVOR->GetWidth() : 0;
        mDavorX = std::clamp(mDavorX + 2, -davorWidth, 0);
        const TRect<int> call = UpdateCallRect();
        mUpdateTextButton->Resize(call.mX, call.mY, call.mWidth, call.mHeight);
        mUpdateTextButton->SetVisible(!mShowRateBubble);
    }
    else if (player->mUpdateNoticeCount < 1 && mUpdateTextButton->mVisible)
    {
        mUpdateTextButton->SetVisible(false);
    }
    else if (player->mUpdateNoticeCount > 0 && mUpdateTextButton->mVisible == mShowRateBubble)
    {
        // One line at a time in the bubble: the call waits while the rate invitation is armed
        // and comes back once it is taken.
        mUpdateTextButton->SetVisible(!mShowRateBubble);
    }
}

void MainMenu::MouseDown(int x, int y, int)
{
    if (!mShowRateBubble || !mRateRect.Contains(x, y))
        return;
    mShowRateBubble = false;
    mApp->ShowRateView();
}

} // namespace Vask
