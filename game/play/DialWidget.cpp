#include "game/play/DialWidget.h"

#include "framework/core/Win32Emulation.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/EditValObj.h"
#include "game/Field/Gun.h"
#include "game/Field/LayoutConstants.h"
#include "game/play/Board.h"
#include "game/play/BoardRenderer.h"
#include "game/play/CharacterMgr.h"
#include "game/play/InterfaceMgr.h"
#include "game/play/ReplayDialog.h"
#include "game/records/GameLevelPack.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageThemes.h"
#include "game/roles/AppRoles.h"
#include "game/rules/LogicMgr.h"

#include <cstdlib>

namespace Vask
{

namespace
{

// Drags smaller than this turn the launcher without leaving inertia.
constexpr int kMinInertia = 4;
// Inertia kept per update, percent.
constexpr int kInertiaKeep = 94;
constexpr float kTapZoomWheelFactor = 0.2f;
// FIRE while it cannot be pressed: its face and word dulled to a dim grey, half seen.
const Color kInertFire(120, 120, 128, 150);

// The image of a catalogue id the frame's skin gave, or null for an id that names no image.
Image* SkinImage(int id)
{
    const ResourceKind kind = GetResourceKindById(id);
    return kind == ResourceKind::Image || kind == ResourceKind::Atlas ? GetImageById(id) : nullptr;
}

} // namespace

DialWidget::DialWidget(Board* board)
    : mBoard(board), mDialRect(BOARD_DIAL_RECT_X, BOARD_DIAL_RECT_Y, BOARD_DIAL_RECT_W, BOARD_DIAL_RECT_H),
      mFireRect(BOARD_FIRE_BUTTON_RECT_X, BOARD_FIRE_BUTTON_RECT_Y, BOARD_FIRE_BUTTON_RECT_W,
                BOARD_FIRE_BUTTON_RECT_H)
{
}

void DialWidget::Reset()
{
    mLastY = 0;
    mVelocity = 0;
    mWheelCel = 0;
    mDragging = false;
}

void DialWidget::PressButton()
{
    mBoard->Logic()->MouseDown(0, 0, 1, false, false);
}

void DialWidget::ReleaseButton()
{
    mBoard->Logic()->MouseUp(0, 0, 1, false);
}

void DialWidget::TurnLauncher(int pixels)
{
    const float turn = static_cast<float>(pixels);
    mBoard->Logic()->MouseWheel(mBoard->Zoom().mTap ? turn * kTapZoomWheelFactor : turn);
}

void DialWidget::TouchBegan(_Touch* touch)
{
    const int x = static_cast<int>(touch->location.x);
    const int y = static_cast<int>(touch->location.y);
    if (!mBoard->InputEnabled())
        return;
    if (mFireRect.Contains(x, y) && mBoard->Mode() != GAMEMODE_SCREENSAVER)
    {
        OutputDebugStringA("Board Fire Button Pressed.\n");
        PressButton();
    }
    else if (mDialRect.Contains(x, y))
    {
        OutputDebugStringA("Board Aiming Wheel Touched.\n");
        mLastY = y;
        mVelocity = 0;
        mDragging = true;
    }
    else
        OutputDebugStringA("Board touch not on control widget.\n");
}

void DialWidget::TouchMoved(_Touch* touch)
{
    const int x = static_cast<int>(touch->location.x);
    const int y = static_cast<int>(touch->location.y);
    if (!mDialRect.Contains(x, y))
        return;
    if (mLastY >= 0)
    {
        mVelocity = mLastY - y;
        TurnLauncher(mVelocity);
        if (std::abs(mVelocity) < kMinInertia)
            mVelocity = 0;
    }
    mLastY = y;
}

void DialWidget::TouchEnded(_Touch*)
{
    mLastY = -1;
    mDragging = false;
    ReleaseButton();
}

void DialWidget::Update()
{
    Widget::Update();
    if (!mBoard->InputEnabled())
    {
        mLastY = -1;
        return;
    }
    if (!mDragging && mVelocity != 0)
    {
        TurnLauncher(mVelocity);
        mVelocity = mVelocity * kInertiaKeep / 100;
    }
    int angle = static_cast<int>(EditValObj::RadToDeg(mBoard->Field().mGun->mAngle));
    if (angle > 180)
        angle = 360 - angle;
    if (angle < 0)
        angle = -angle;
    const int cels = IMAGE_INT_WHEEL ? IMAGE_INT_WHEEL->mNumCols : 1;
    mWheelCel = cels > 0 ? angle % cels : 0;
}

void DialWidget::Draw(Graphics*)
{
    if (mBoard->FreezeSteps() <= 0)
        DeferOverlay(0);
}

int DialWidget::FrameInset() const
{
    const PlayerInfo* profile = mBoard->App()->mPlayerInfo;
    const Image* frame = SkinImage(mBoard->Interface()->mWheelFrameImageId);
    return profile && profile->mLeftHanded && frame ? SCREEN_WIDTH - BOARD_W - frame->GetWidth() : 0;
}

bool DialWidget::CoversColumn() const
{
    return mWidgetManager != nullptr && mVisible && mBoard->FreezeSteps() <= 0 &&
           (mBoard->Zoom().mAmount != 0.0f || mBoard->Zoom().mFade != 0);
}

TRect<int> DialWidget::PlatedColumn()
{
    return TRect<int>(0, 0, SCREEN_WIDTH - BOARD_W, SCREEN_HEIGHT);
}

void DialWidget::DrawOverlay(Graphics* g)
{
    const int width = SCREEN_WIDTH - BOARD_W;
    // Over the zoomed board the column is plated whole, hiding the field that reaches into it.
    if (mBoard->Zoom().mAmount != 0.0f || mBoard->Zoom().mFade != 0)
    {
        BoardRenderer::DrawPlate(g, PlatedColumn());
        g->SetColor(Color::White);
    }

    const AppRoles* app = mBoard->App();
    const PlayerInfo* profile = app->mPlayerInfo;
    const int master = mBoard->Characters()->GetCurCharacter();
    int color;
    if (mBoard->UseCharacterColors() && master >= 0 && master <= 10)
        color = GetColorForCharacter(master, GetGameLevelPack(), false);
    else
        color = GetColorForStage(mBoard->Interface()->mSkinStage - (profile ? profile->mPackFirstStage : 0),
                                 GetGameLevelPack(), false);
    g->SetColor(Color(color));
    // The column's frame is narrower than the column: the margin lies at the screen's edge, on
    // the left for a left-handed player.
    Image* frame = SkinImage(mBoard->Interface()->mWheelFrameImageId);
    const int inset = FrameInset();
    g->Translate(inset, 0);
    if (frame)
    {
        g->SetColorizeImages(true);
        g->DrawImage(frame, 0, 0);
    }
    g->SetColorizeImages(false);
    g->SetColor(Color::White);

    // The replay bar stands in the wheel's place.
    const ReplayDialog* bar = mBoard->ReplayControls();
    if (bar == nullptr || bar->mWidgetManager == nullptr || !bar->mVisible)
    {
        if (IMAGE_INT_WHEEL)
            g->DrawImageCel(IMAGE_INT_WHEEL, BOARD_INT_WHEEL_X, BOARD_INT_WHEEL_Y, mWheelCel);
        if (IMAGE_INT_WHEEL_OVERLAY)
            g->DrawImage(IMAGE_INT_WHEEL_OVERLAY, BOARD_INT_WHEEL_OVERLAY_X, BOARD_INT_WHEEL_OVERLAY_Y);
    }

    const RulesSnapshot rules = mBoard->Logic()->Snapshot();
    const bool aimingOrShot = rules.mState == LOGIC_PRESHOT || rules.mState == LOGIC_SHOT;
    const bool glow = mIsDown && mBoard->Mode() != GAMEMODE_SCREENSAVER && aimingOrShot && !mDragging &&
                      mWidgetManager && mWidgetManager->mLastMouseY < mFireRect.mHeight;
    // While the rules play a shot back no press fires: the button and its word stand greyed.
    const bool inert = rules.mReplay;
    if (inert)
    {
        g->SetColorizeImages(true);
        g->SetColor(kInertFire);
    }
    // The button's face, or its glow centred on it while held.
    const int faceW = IMAGE_INT_FIRE_BUTTON ? IMAGE_INT_FIRE_BUTTON->GetWidth() : 0;
    const int faceH = IMAGE_INT_FIRE_BUTTON ? IMAGE_INT_FIRE_BUTTON->GetHeight() : 0;
    if (Image* button = glow && !inert ? IMAGE_INT_FIRE_BUTTON_GLOW : IMAGE_INT_FIRE_BUTTON)
        g->DrawImage(button, BOARD_FIRE_BUTTON_X + (faceW - button->GetWidth()) / 2,
                     BOARD_FIRE_BUTTON_Y + (faceH - button->GetHeight()) / 2);
    const int player = rules.mCurPlayer;
    const PowerupType active = rules.mPermanentPowerup[player];
    const bool flip =
        rules.mState != LOGIC_PRESHOT && active != POWERUP_NONE && rules.mPowerupTurns[active][player] > 0;
    // The word under the face, clear of its rim, above the wheel's frame.
    if (Image* label = flip ? IMAGE_INT_FIRE_BUTTON_FLIP_TEXT : IMAGE_INT_FIRE_BUTTON_FIRE_TEXT)
        g->DrawImage(label, BOARD_FIRE_BUTTON_X + (faceW - label->GetWidth()) / 2,
                     BOARD_FIRE_BUTTON_Y + faceH);
    if (inert)
    {
        g->SetColorizeImages(false);
        g->SetColor(Color::White);
    }
    g->Translate(-inset, 0);

    if (profile && profile->mLeftHanded)
    {
        // The edge of the board's ball counter that reaches over the wheel's column, clipped to
        // the column. The widget's own coordinates already hold the gutter and the letterbox.
        Graphics column(*g);
        column.ClipRect(0, 0, width, SCREEN_HEIGHT);
        column.Translate(width, 0);
        mBoard->Interface()->DrawTubeFrame(&column);
        if (IMAGE_IP_BALLOTRON_BADGE)
            column.DrawImage(IMAGE_IP_BALLOTRON_BADGE,
                             INTERFACE_BALLOTRON_OFFSET_X - 1 + INTERFACE_BALLOTRON_BADGE_OFFSET_X,
                             INTERFACE_BALLOTRON_BADGE_OFFSET_Y);
    }
    // Under the level's results the column lies under the board's veil: only the results'
    // buttons read as pressable.
    if (mBoard->ResultsShown())
    {
        g->SetColor(Color(0, 0, 0, Board::kResultsVeilAlpha));
        g->FillRect(0, 0, width, SCREEN_HEIGHT);
        g->SetColor(Color::White);
    }
    // Through the fever's camera the column rests in the shade, the picture the one thing lit.
    else if (const int veil = mBoard->FeverCamVeilAlpha(); veil > 0)
    {
        g->SetColor(Color(0, 0, 0, veil));
        g->FillRect(0, 0, width, SCREEN_HEIGHT);
        g->SetColor(Color::White);
    }
}

} // namespace Vask
