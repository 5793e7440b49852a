#include "game/screens/NewUserDialog.h"

#include "framework/app/VaskAppBase.h"
#include "framework/core/VaskString.h"
#include "framework/core/Win32Emulation.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetMover.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/model/DialogId.h"
#include "game/roles/AppRoles.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MainMenu.h"
#include "game/ui/EditDialog.h"
#include "game/ui/GameWidgets.h"
#include "platform/PlatformEnvironment.h"

#include <algorithm>

namespace Vask
{

namespace
{

// The display the layout's screen positions are given for, before scaling.
constexpr int kLayoutDisplayWidth = 480;
constexpr int kLayoutDisplayHeight = 320;
constexpr int kPromptColor = 0x4a4a80;
constexpr int kRefusedColor = 0xc01818;

} // namespace

NewUserDialog::NewUserDialog(AppRoles* app, bool rename, bool certificate)
    : SkelvDialog(rename ? kRenameId : kCreateId, true,
                  rename ? app->mLoc.GetString(324, L"Rename User") : app->mLoc.GetString(325, L"New User"),
                  app->mLoc.GetString(326, L"Please enter your name."), L"", 2),
      mApp(app), mEditWidget(nullptr), mCertificate(certificate), mStampTimer(0), mFocusPending(false),
      mApproved(false), mFocusDelay(2)
{
    mEditWidget = CreateEditWidget(0, this, certificate);
    mEditWidget->mReturnAlwaysEnabled = true;
    mEditWidget->mMaxChars = kMaxNameChars;
    mEditWidget->mAutoCapitalization = AUTO_CAPITALIZATION_WORDS;
    if (certificate)
    {
        const std::tm now = PlatformEnvironment::LocalTime();
        mDateString =
            FormatDate(app->mLoc.GetString(10001, L"m/d/y"), now.tm_mday, now.tm_mon + 1, now.tm_year + 1900);
        mEditWidget->SetFont(FONT_PLAIN);
        mEditWidget->SetColor(2, Color(0x00, 0x00, 0x60));
        mEditWidget->SetColor(3, Color(0x00, 0x00, 0x80));
        mEditWidget->SetColor(4, Color(0xFF, 0xFF, 0xFF));
        // The name stands centred on its line like the rest of the certificate, typed or kept.
        mEditWidget->mCentred = true;
    }
    const int width =
        certificate && IMAGE_CERTIFICATE != nullptr ? IMAGE_CERTIFICATE->GetWidth() : NEWUSER_NOCERTIFICATE_W;
    Resize(mX, mY, width, mHeight);
    // OK confirms like the return key; the rename dialog can also be cancelled. The certificate
    // has no Cancel: the game needs a profile to start.
    if (mYesButton != nullptr)
        mYesButton->mLabel = app->mLoc.GetString(575, L"OK");
    if (mNoButton != nullptr)
    {
        mNoButton->mLabel = app->mLoc.GetString(576, L"Cancel");
        mNoButton->SetVisible(!certificate);
    }
}

NewUserDialog::~NewUserDialog()
{
    RemoveAllWidgets(true, false);
    if (mEditWidget->mWidgetManager != nullptr)
        mEditWidget->mWidgetManager->RemoveWidget(mEditWidget);
    delete mEditWidget;
}

std::wstring NewUserDialog::CleanName(const std::wstring& text)
{
    std::wstring name;
    wchar_t previous = L' ';
    for (wchar_t c : text)
    {
        if (c != L' ' || previous != L' ')
            name += c;
        previous = c;
    }
    if (!name.empty() && name.back() == L' ')
        name.pop_back();
    return name;
}

std::string NewUserDialog::GetName()
{
    return WStringToString(CleanName(mEditWidget->mText));
}

void NewUserDialog::SetName(const std::wstring& name)
{
    mEditWidget->SetText(name);
}

void NewUserDialog::DoApproved()
{
    mApproved = true;
    KeepFieldLetters();
    // Approved by OK, the name is still being typed: the typing ends as Return ends it, and the
    // certificate shows the name in its own font, without the caret, whichever way approved it.
    if (mEditWidget->mEditing && mWidgetManager != nullptr && mWidgetManager->mFocusWidget == mEditWidget)
        mWidgetManager->SetFocus(this);
}

std::wstring NewUserDialog::FormatDate(const std::wstring& format, int day, int month, int year)
{
    std::wstring date;
    for (wchar_t c : format)
    {
        const wchar_t lower = (c >= L'A' && c <= L'Z') ? wchar_t(c - L'A' + L'a') : c;
        if (lower == L'y')
            date += std::to_wstring(year);
        else if (lower == L'm')
            date += std::to_wstring(month);
        else if (lower == L'd')
            date += std::to_wstring(day);
        else
            date += c;
    }
    return date;
}

float NewUserDialog::StampScale(int t)
{
    if (t >= kStampLandSteps)
        return 1.0f;
    return 1.0f + 2.0f * (1.0f - float(t) / float(kStampLandSteps));
}

bool NewUserDialog::AllowChar(int, wchar_t c)
{
    const bool allowed = c != L'^' && ((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') ||
                                       (c >= L'a' && c <= L'z') || (c >= 192 && c <= 383) || c == L' ');
    if (!allowed)
        mRefusedTimer = kRefusedSteps;
    return allowed;
}

std::wstring NewUserDialog::PromptText() const
{
    if (ShowsRefusal())
        return mApp->mLoc.GetString(1100, L"Letters, digits and spaces only.");
    return mApp->mLoc.GetString(326, L"Please enter your name.");
}

void NewUserDialog::EditWidgetText(int, const std::wstring&)
{
    KeepFieldLetters();
    mApp->DialogButtonDepress(mId, ID_YES);
}

void NewUserDialog::AddedToManager(WidgetManager* manager)
{
    SkelvDialog::AddedToManager(manager);
    manager->AddWidget(mEditWidget);
    mFocusPending = true;
}

void NewUserDialog::RemovedFromManager(WidgetManager* manager)
{
    SkelvDialog::RemovedFromManager(manager);
    manager->RemoveWidget(mEditWidget);
}

void NewUserDialog::Update()
{
    if (mFocusPending && !IsScrolling())
    {
        if (mFocusDelay == 0)
        {
            if (mWidgetManager != nullptr)
                mWidgetManager->SetFocus(mEditWidget);
            mFocusPending = false;
        }
        else
            --mFocusDelay;
    }
    SkelvDialog::Update();
    if (mRefusedTimer > 0)
        --mRefusedTimer;
    if (mApproved && mStampTimer < 1)
    {
        mStampTimer = 1;
        if (mYesButton != nullptr)
            mYesButton->SetVisible(false);
    }
    if (mStampTimer == 0)
        return;
    if (++mStampTimer != kCloseStep)
        return;
    if (mApp->mPlayerInfo == nullptr)
    {
        mStampTimer = 0;
        return;
    }
    mApp->KillDialog(DialogId::ProfilePicker);
    if (mApp->mMainMenu == nullptr && mApp->mLoadingScreen != nullptr)
        LeaveWith(mApp->mLoadingScreen);
    else
        mApp->DoScrollOff(Id());
    if (mApp->mMainMenu != nullptr)
        mApp->mWidgetManager->SetFocus(mApp->mMainMenu);
    else
        mApp->ShowMainMenu();
}

void NewUserDialog::LeaveWith(Widget* screen)
{
    // Out of the registry first, so the menu that comes in is not put behind it.
    mApp->KillDialog(mId, false, false);
    mSlidingOff = true;
    // The leaving screen takes this slide over; the two move as one piece, so nothing the paper
    // covers on the screen below shows while the menu comes in over both.
    mApp->mWidgetMover->ScrollOffTogether({screen, this}, 1, true);
}

void NewUserDialog::KeepFieldLetters()
{
    if (!mCertificate || mLetterScale > 0.0f)
        return;
    const float scale = FieldLetterScale(mWidgetManager);
    if (scale <= 0.0f)
        return;
    mLetterScale = scale;
    mEditWidget->SetFont(nullptr);
}

void NewUserDialog::DrawKeptLetters(Graphics* g)
{
    if (mLetterScale > 0.0f && !mEditWidget->mEditing)
        DrawFieldLetters(g, *mEditWidget, mLetterScale, true);
}

void NewUserDialog::Draw(Graphics* g)
{
    if (!mCertificate)
    {
        // The lines text is the prompt, or the warning in red.
        const std::wstring prompt = mDialogLines;
        const Color promptColor = GetColor(1);
        mDialogLines = PromptText();
        if (ShowsRefusal())
            SetColor(1, Color(0xff6060));
        SkelvDialog::Draw(g);
        mDialogLines = prompt;
        SetColor(1, promptColor);
        DrawEditBox(g, mEditWidget);
        return;
    }
    if (IMAGE_CERTIFICATE != nullptr)
        g->DrawImage(IMAGE_CERTIFICATE, 0, 0);
    if (FONT_PLAIN != nullptr)
    {
        g->SetColor(Color(0x00, 0x00, 0x80));
        g->SetFont(FONT_PLAIN);
        g->DrawString(mDateString, NEWUSER_CERTIFICATE_DATE_X - FONT_PLAIN->StringWidth(mDateString) / 2,
                      NEWUSER_CERTIFICATE_DATE_Y);
        if (mStampTimer == 0)
        {
            const std::wstring prompt = PromptText();
            g->SetColor(Color(ShowsRefusal() ? kRefusedColor : kPromptColor));
            g->DrawString(prompt, mWidth / 2 - FONT_PLAIN->StringWidth(prompt) / 2,
                          NEWUSER_CERTIFICATE_PROMPT_Y);
        }
    }
    DrawKeptLetters(g);
    // Landed, the stamp lies over everything; as the certificate leaves it goes with the paper,
    // under whatever screen comes in over it.
    if (mStampTimer > 0 && mSlidingOff)
        DrawStamp(g);
    else if (mStampTimer > 0)
        DeferOverlay(0);
}

void NewUserDialog::DrawOverlay(Graphics* g)
{
    if (!mSlidingOff)
        DrawStamp(g);
}

void NewUserDialog::DrawStamp(Graphics* g)
{
    if (mStampTimer <= 0 || IMAGE_APPROVEDSTAMP == nullptr)
        return;
    Transform scale;
    const float s = StampScale(mStampTimer);
    scale.Scale(s, s);
    g->DrawImageTransform(IMAGE_APPROVEDSTAMP, scale, float(NEWUSER_APPROVED_STAMP_X),
                          float(NEWUSER_APPROVED_STAMP_Y));
}

void NewUserDialog::KeyboardDidHide(TRect<int>&)
{
    OutputDebugStringA("keyboard hidden!\n");
}

void NewUserDialog::Resize(int x, int y, int w, int h)
{
    SkelvDialog::Resize(x, y, w, h);
    if (mEditWidget == nullptr)
        return;
    if (mCertificate)
    {
        // The field's place is given for the certificate centred on the 480x320 display (scaled
        // by the layout): it moves by the distance from there to where this certificate settles,
        // and stays still while the certificate slides in. Leaving, the name goes with the paper.
        const int scale = VaskAppBase::mLayoutScaleFactor;
        const int settledY = IsScrolling() && !mSlidingOff ? mSlideTargetY : y;
        const int shiftX = x - (kLayoutDisplayWidth * scale - w) / 2;
        const int shiftY = settledY - (kLayoutDisplayHeight * scale - h) / 2;
        mEditWidget->Resize(NEWUSER_CERTIFICATE_NAME_EDIT_X + shiftX,
                            NEWUSER_CERTIFICATE_NAME_EDIT_Y + shiftY, NEWUSER_CERTIFICATE_NAME_EDIT_W,
                            NEWUSER_CERTIFICATE_NAME_EDIT_H);
        // OK stands centred under the prompt and slides with the certificate.
        if (mYesButton != nullptr)
            mYesButton->Resize(x + (w - NEWUSER_CERTIFICATE_OK_W) / 2, y + NEWUSER_CERTIFICATE_OK_Y,
                               NEWUSER_CERTIFICATE_OK_W, mButtonHeight);
    }
    else
        mEditWidget->Resize(x + NEWUSER_NOCERTIFICATE_NAME_EDIT_X, y + NEWUSER_NOCERTIFICATE_NAME_EDIT_Y,
                            w - NEWUSER_NOCERTIFICATE_NAME_EDIT_W, NEWUSER_NOCERTIFICATE_NAME_EDIT_H);
}

void NewUserDialog::MouseUp(int x, int y, int clickCount)
{
    Dialog::MouseUp(x, y, clickCount);
}

int NewUserDialog::GetPreferredHeight(int width)
{
    if (mCertificate)
        return IMAGE_CERTIFICATE != nullptr ? IMAGE_CERTIFICATE->GetHeight()
                                            : Dialog::GetPreferredHeight(width);
    // The OK and Cancel buttons stand under the name field, clear of its frame.
    const int underField = NEWUSER_NOCERTIFICATE_NAME_EDIT_Y + NEWUSER_NOCERTIFICATE_NAME_EDIT_H +
                           DIALOG_EDIT_BOX_PAD_H + mButtonHeight + mContentInsets.mBottom +
                           mBackgroundInsets.mBottom + DIALOG_SAPCE_AFTER_HEADER;
    return std::max(Dialog::GetPreferredHeight(width) + NEWUSER_NOCERTIFICATE_PADDING_H, underField);
}

} // namespace Vask
