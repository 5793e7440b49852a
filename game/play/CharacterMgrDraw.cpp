/*
 * Paints the master's corner of the board in three passes that share state. DrawBack refreshes the
 * shown powerup count, then lays down the launcher, the skin's plate, the jewel and the ball
 * waiting to be loaded. Draw paints the figure, with the eyes between its body and its cut piece,
 * and notes in mDrewFigure whether it got that far. DrawFront writes the count over the figure
 * only if that note is set, so it has to run after the other two. Positions from the rules are in
 * units of a board 600 high and are scaled by the real board height.
 */
#include "game/play/CharacterMgr.h"

#include "TarnLib/TarnCommon.h"
#include "framework/core/VaskString.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Transform.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/FieldView.h"
#include "game/Field/Gun.h"
#include "game/Field/LayoutConstants.h"
#include "game/play/Board.h"
#include "game/play/EndLevelDialog.h"
#include "game/play/InterfaceMgr.h"
#include "game/records/GameLevelPack.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageThemes.h"
#include "game/roles/AppRoles.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <list>
#include <utility>

namespace Vask
{

namespace
{

constexpr float kHalfPi = 1.5707964f;

double DisplayHeight()
{
    return FieldView::BoardHeight();
}

int CurrentOrientation()
{
    return gVaskAppBase != nullptr ? static_cast<int>(gVaskAppBase->mOrientation) : 0;
}

// The theme colour the launcher is rebuilt with: the master's, else the frame's stage's.
int LauncherColor(const Board& board)
{
    const int master = board.Characters()->GetCurCharacter();
    const int pack = GetGameLevelPack();
    // Only masters 0 to 10 have a colour of their own; any other value falls through to the
    // stage's colour.
    if (master >= 0 && master <= 10)
        return GetColorForCharacter(master, pack, false);
    const PlayerInfo* profile = board.App() != nullptr ? board.App()->mPlayerInfo : nullptr;
    const int firstStage = profile != nullptr ? profile->mPackFirstStage : 0;
    // The skin's stage is made relative to the pack: skin stage 13 in a pack whose first stage is
    // 11 asks for stage 2. Without a profile nothing is subtracted.
    return GetColorForStage(board.Interface()->mSkinStage - firstStage, pack, false);
}

bool EndLevelDialogShown(const Board& board)
{
    // A dialog object may exist without being on screen, so it must also be attached to a widget
    // manager and visible.
    const EndLevelDialog* dialog = board.EndLevel();
    return dialog != nullptr && dialog->mWidgetManager != nullptr && dialog->mVisible;
}

// The launcher row: 1 cocked, 2 in the first steps of a shot, else 0 at rest.
int LauncherRow(const Board& board)
{
    const RulesSnapshot rules = board.Logic()->Snapshot();
    if (rules.mFireRequested || rules.mFirePending)
        return 1;
    // The shot row lasts for state frames 0 to 3. In a replay it also needs a start delay below
    // 10.
    if (rules.mState == LOGIC_SHOT && rules.mStateFrame < 4 &&
        (!rules.mReplay || board.ReplayInfo().mStartDelay < 10))
        return 2;
    return 0;
}

// Whether the figure shows while the level is introduced.
bool FigureShownAtLevelStart(const Board& board)
{
    if (board.Mode() == GAMEMODE_SCREENSAVER)
        return true;
    if (board.Mode() != GAMEMODE_ADVENTURE && board.Mode() != GAMEMODE_ADVENTURE_DUSKLEN)
        return false;
    const AppRoles* app = board.App();
    if (app == nullptr)
        return false;
    // Without a profile the pack's last stage is assumed: 22 for pack 1, otherwise 10.
    const int lastStage =
        app->mPlayerInfo != nullptr ? app->mPlayerInfo->mPackLastStage : (GetGameLevelPack() == 1 ? 22 : 10);
    // The figure is held back on a first attempt, and on the pack's last stage whatever the
    // attempt.
    return app->mCurStage != lastStage && board.LevelAttempt() > 1;
}

} // namespace

void TransformClipRect(Graphics* g)
{
    // Under a pushed transform with acceleration, the clip set by the caller is replaced by one
    // too large to cut anything. A missing app counts as accelerated. In the other cases the clip
    // stands.
    const bool accelerated = gVaskAppBase == nullptr || gVaskAppBase->Is3DAccelerated();
    if (accelerated && !Graphics::GetTransformStack().empty())
        g->mClipRect = TRect<int>(-100000, -100000, 200000, 200000);
}

void CharacterMgr::CreateShooterImage(int)
{
    // Remembered so that DrawBack rebuilds the image only when the orientation has changed.
    mShooterOrientation = CurrentOrientation();
    if (mShooterImage == nullptr)
    {
        mShooterImage = new MemoryImage();
        mShooterImage->Create(CHAR_MGR_SHOOTER_X, CHAR_MGR_SHOOTER_Y, PixelFormat_RGBA8888);
    }
    else
        mShooterImage->Clear();
    // Three cels stacked in one column, in the order of LauncherRow's values, so that DrawBack can
    // cut a row out by its number.
    mShooterImage->mNumRows = 3;
    mShooterImage->mNumCols = 1;
    if (IMAGE_IP_SHOOTER == nullptr)
        return;

    // The image is drawn as it is, whatever transform the caller has pushed.
    std::list<VaskMatrix3> saved;
    // Swapping with an empty list sets the caller's transforms aside without copying them. The
    // second swap must be reached, or the caller would go on drawing without its transforms.
    std::swap(saved, Graphics::GetTransformStack());
    {
        Graphics g(mShooterImage);
        const long long h = FieldView::BoardHeight();
        // At a board height of 1200, x is 20 and the rows start at 6, 134 and 262.
        const int x = static_cast<int>(static_cast<double>(h * 10) / 600);
        const int rowY[3] = {3, 67, 131};
        for (int cel = 0; cel < 3; ++cel)
            g.DrawImageCel(IMAGE_IP_SHOOTER, x, static_cast<int>(static_cast<double>(h * rowY[cel]) / 600),
                           cel);
    }
    std::swap(saved, Graphics::GetTransformStack());
}

int CharacterMgr::CalcPowerupCount(const Board& board, int player)
{
    const RulesSnapshot rules = board.Logic()->Snapshot();
    const bool preShot = rules.mState == LOGIC_PRESHOT;
    const auto left = [&](PowerupType type) { return rules.mPowerupTurns[type][player]; };
    // Powers spent by the shot under way count one less until the shot is over.
    const auto spentLeft = [&](PowerupType type)
    {
        // With 3 turns left the count reads 3 while aiming and 2 once the shot is under way. It
        // stops at 0.
        const int n = left(type);
        return !preShot && n > 0 ? n - 1 : n;
    };
    switch (rules.mPowerupType[player])
    {
    case POWERUP_GUIDE:
    case POWERUP_CHAINLIGHTNING:
    case POWERUP_ZENBALL:
    case POWERUP_FIREBALL:
        return spentLeft(rules.mPowerupType[player]);
    case POWERUP_FLIPPERS:
    case POWERUP_PYRAMID:
    case POWERUP_SPOOKYBALL:
        return left(rules.mPowerupType[player]);
    // Lucky spin runs three powers together and reports the smallest count still above zero. With
    // guide 2, pyramid 0 and flippers 3 it gives 2 while aiming and 1 during the shot, because
    // only the guide is taken as spent.
    case POWERUP_LUCKYSPIN:
    {
        int count = 0;
        for (PowerupType type : {POWERUP_GUIDE, POWERUP_PYRAMID, POWERUP_FLIPPERS})
        {
            const int n = type == POWERUP_GUIDE ? spentLeft(type) : left(type);
            if (n > 0 && (count == 0 || n < count))
                count = n;
        }
        return count;
    }
    default:
        // -1 means the player's power has no count to show; PowerupCountVisible hides it.
        return -1;
    }
}

void CharacterMgr::CalcPowerupActive(Board* board)
{
    const int player = board->Logic()->Snapshot().mCurPlayer == 1 ? 1 : 0;
    const int count = CalcPowerupCount(*board, player);
    if (count == mShownCount[player])
        return;
    // -2 marks a player with no count recorded yet, so the first value is taken over without a
    // blink.
    if (mShownCount[player] != -2)
        DoPowerupCountBlink();
    mShownCount[player] = count;
}

bool CharacterMgr::PowerupCountVisible(int count) const
{
    if (count <= 0 || count >= 99)
        return false;
    // The blink counter runs down in phases of 30 steps, and odd phases show the number: 45 shows
    // it, 75 and 20 hide it. At 0 it stays visible.
    return mCountBlink == 0 || (mCountBlink / 30) % 2 != 0;
}

// Finds where the loaded ball is to be drawn while it is being brought up. On false, pos is left
// as it was.
bool CharacterMgr::WaitingBallPos(const Board& board, VaskVector2& pos)
{
    const Gun* gun = board.Field().mGun.get();
    const Ball* ball = gun != nullptr ? gun->mBall.get() : nullptr;
    if (ball == nullptr)
        return false;
    const int counter = board.Logic()->Snapshot().mPreShotCounter;
    if (counter == 0)
    {
        pos = VaskVector2(ball->GetX(), ball->GetY());
        return true;
    }
    // For counts 1 to 25 there is no ball to see.
    if (counter <= 25)
        return false;
    // Each count above 25 moves the ball 2 units along the barrel: the last term is -8 at 26, 0 at
    // 30 and 20 at 40.
    const float d =
        ball->mRadius + gun->mMuzzleGap + gun->mBaseOffset + static_cast<float>((counter - 25) * 2 - 10);
    // The ball is laid out along the x axis from the pivot, then turned about the pivot by the
    // gun's angle, which keeps it in line with the barrel.
    pos = VaskVector2(gun->mCenterX + d, gun->mCenterY);
    RotateXY(pos.x, pos.y, gun->mCenterX, gun->mCenterY, gun->mAngle);
    return true;
}

void CharacterMgr::DrawBack(Graphics* field, Graphics* screen, Board* board)
{
    if (board == nullptr)
        return;
    // Done before any check on the gun, because DrawFront relies on the count even when no
    // launcher is drawn.
    CalcPowerupActive(board);

    // The launcher hangs from its pivot behind the master's plate: at its shallowest aims its
    // breech passes under the plate's rim, never across it.
    Gun* gun = board->Field().mGun.get();
    const double h = DisplayHeight();
    const int row = gun != nullptr ? LauncherRow(*board) : 0;
    if (gun != nullptr && !EndLevelDialogShown(*board))
    {
        if (mShooterImage == nullptr || mShooterOrientation != CurrentOrientation())
            CreateShooterImage(LauncherColor(*board));
        const int rowHeight = mShooterImage->GetHeight() / 3;
        const TRect<int> src(0, row * rowHeight, mShooterImage->GetWidth(), rowHeight);
        // The launcher hangs in the field: under a card's or the spin's veil it darkens with it.
        const int lit = 255 - board->FieldVeilAlpha();
        // The tint darkens the launcher by the veil: alpha 55 gives grey 200, alpha 0 leaves it
        // unchanged.
        screen->SetColorizeImages(true);
        screen->SetColor(Color(lit, lit, lit));
        Transform t;
        // The order matters: the image is first shifted off its pivot, then turned about the
        // origin, and only then moved to the gun's centre on screen. Turning after the last move
        // would swing it around the screen's corner.
        t.Translate(0, static_cast<float>(CHAR_MGR_SHOOTER_TRANS_OFFEST_Y + 1));
        t.RotateRad(gun->mAngle + kHalfPi);
        t.Translate(
            static_cast<float>((gun->mCenterX + static_cast<float>(board->FieldRect().mX)) * h / 600),
            static_cast<float>((gun->mCenterY + static_cast<float>(board->FieldRect().mY)) * h / 600));
        screen->DrawImageTransform(mShooterImage, t, src, 0, 0);
        screen->SetColor(Color::White);
        screen->SetColorizeImages(false);
    }

    if (Image* back = InterfaceMgr::GetSkinImage(board->Interface()->mShooterBackImageId))
        screen->DrawImage(back, (BOARD_W - back->GetWidth()) / 2, 0);
    // The arch's keystone jewel lies behind the master: a tall hat's tip passes in front of it.
    if (Image* jewel = IMAGE_IP_SHOOTERORB)
        screen->DrawImage(jewel, INTERFACE_MGR_SHOOTER_ORB_OFFSET_X + (BOARD_W - jewel->GetWidth()) / 2, 0);
    screen->SetColor(Color::White);
    screen->SetColorizeImages(true);
    if (gun == nullptr)
        return;

    VaskVector2 pos;
    // A cocked launcher shows its own row and no waiting ball.
    if (row == 1 || !WaitingBallPos(*board, pos))
        return;
    Ball* ball = gun->mBall.get();
    // The ball draws itself at its own position, so the canvas is shifted by the difference
    // instead of moving the ball, which the rules own. At height 1200 a difference of 5 units
    // becomes 10 pixels.
    const int dx = static_cast<int>((pos.x - ball->GetX()) * h / 600);
    const int dy = static_cast<int>((pos.y - ball->GetY()) * h / 600);
    field->Translate(dx, dy);
    ball->Draw(field);
    ball->DrawVeiled(field, board->FieldVeilAlpha());
    // The canvas belongs to the caller, so the shift is undone.
    field->Translate(-dx, -dy);
}

void CharacterMgr::Draw(Graphics* g, Board* board)
{
    // Cleared first, so that each early return below also keeps DrawFront from writing a count.
    mDrewFigure = false;
    if (board != nullptr)
    {
        if (board->InDialog())
            return;
        if (board->Logic()->Snapshot().mState == LOGIC_INITLEVEL && !board->CharactersFixed() &&
            !FigureShownAtLevelStart(*board))
            return;
    }
    // Set before the image checks: a master without a usable picture still gets its count.
    mDrewFigure = true;
    CharacterInfo* info = GetCharacterInfo(mCurCharacter);
    CharacterImage* frame = info != nullptr ? info->GetCurImage() : nullptr;
    if (frame == nullptr || frame->mImage == nullptr || frame->mCutImage == nullptr)
        return;

    const double h = DisplayHeight();
    // The position is the figure's centre in 600-high units, while picture sizes are already
    // pixels and stay unscaled. For position 400, board height 1200 and width 200, x is 700 before
    // the offsets.
    auto x = static_cast<float>(info->mPos.x * h / 600 - frame->mRect.mWidth / 2 + frame->mCharOffX +
                                CHAR_MGR_CHAR_IMG_OFFSET_X);
    auto y = static_cast<float>(info->mPos.y * h / 600 - frame->mRect.mHeight / 2 + frame->mCharOffY +
                                CHAR_MGR_CHAR_IMG_OFFSET_Y);
    const VaskVector2 eyeOffset(static_cast<float>(CHAR_MGR_CHAR_IMG_OFFSET_X),
                                static_cast<float>(CHAR_MGR_EYE_OFFSET_Y));
    struct Eye
    {
        bool present;
        VaskVector2 pos;
        MemoryImage* image;
    };
    // A negative x in the frame marks an eye that is not visible. The drawn eye positions are
    // already in pixels, so only the screen offset is added.
    const Eye eyes[2] = {{frame->mEye1.x >= 0, mDrawEyePos1 + eyeOffset, info->mEyeImage1},
                         {frame->mEye2.x >= 0, mDrawEyePos2 + eyeOffset, info->mEyeImage2}};

    // Clipping is done on a copy, leaving the caller's clip alone; the pupils go through g and are
    // not cut by it.
    Graphics clipped(*g);
    clipped.ClipRect(CHAR_MGR_CLIP_RECT_X, CHAR_MGR_CLIP_RECT_Y, CHAR_MGR_CLIP_RECT_W, CHAR_MGR_CLIP_RECT_H);
    TransformClipRect(&clipped);
    clipped.DrawImage(frame->mImage, static_cast<int>(x), static_cast<int>(y), frame->mRect);

    x += static_cast<float>(frame->mCutOffset.mX);
    y += static_cast<float>(frame->mCutOffset.mY);
    clipped.ClipRect(static_cast<int>(x), static_cast<int>(y), frame->mCutRect.mWidth,
                     frame->mCutRect.mHeight);
    TransformClipRect(&clipped);

    // Pupils need the frame's eye-region piece (their walk) and the master's eye images.
    if (!(mYinYangEye && mYinYangFade >= 1) && frame->mEyeMask != nullptr)
        for (const Eye& eye : eyes)
            if (eye.present && eye.image != nullptr)
                g->DrawImageF(eye.image, eye.pos.x - static_cast<float>(eye.image->GetWidth()) / 2,
                              eye.pos.y - static_cast<float>(eye.image->GetHeight()) / 2);

    if ((mYinYangEye || mYinYangFade > 0) && IMAGE_CHR_YINYANGEYE != nullptr)
    {
        if (mYinYangFade < 1)
        {
            // While fading, the fade becomes alpha: 0.5 gives 127.
            clipped.SetColorizeImages(true);
            clipped.SetColor(Color(255, 255, 255, static_cast<int>(mYinYangFade * 255)));
        }
        // Turns 0.05 radians per level update, about 126 updates for a full circle, and stands
        // still whenever that count does.
        const double angle = board != nullptr ? board->Field().mLevelUpdateCount * 0.05 : 0.0;
        Image* yinYang = IMAGE_CHR_YINYANGEYE;
        for (const Eye& eye : eyes)
            if (eye.present)
                clipped.DrawImageRotatedF(yinYang, eye.pos.x - static_cast<float>(yinYang->GetWidth()) / 2,
                                          eye.pos.y - static_cast<float>(yinYang->GetHeight()) / 2, -angle);
        // Must be off before the cut piece is drawn, or that would be faded along with the eyes.
        clipped.SetColorizeImages(false);
    }

    // Comes last so that its opaque parts cover the edges of the eyes.
    clipped.DrawImage(frame->mCutImage, static_cast<int>(x), static_cast<int>(y), frame->mCutRect);
}

void CharacterMgr::DrawFront(Graphics*, Graphics* screen, Board* board)
{
    if (!mDrewFigure || board == nullptr)
        return;
    // Anything over 99 is cut to 99, which PowerupCountVisible then hides.
    const int count = std::min(mShownCount[board->Logic()->Snapshot().mCurPlayer == 1 ? 1 : 0], 99);
    if (!PowerupCountVisible(count) || FONT_OVERLOAD10OUTLINE == nullptr)
        return;
    screen->SetFont(FONT_OVERLOAD10OUTLINE);
    screen->SetColor(Color(255, 255, 255, 255));
    const std::wstring text = StrFormat(L"%d", count);
    const double h = DisplayHeight();
    const int width = FONT_OVERLOAD10OUTLINE->StringWidth(text);
    // Centred on x 400 in 600-high units: at height 1200 a text 30 pixels wide starts at 785, with
    // y at 64.
    screen->DrawString(text, static_cast<int>(h * 400 / 600 - width / 2), static_cast<int>(h * 32 / 600));
}

} // namespace Vask
