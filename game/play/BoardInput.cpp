/*
 * Turns touches, keys, typed words and button presses into calls on the rules, the pause, the zoom
 * and the replay record. A touch that begins while the board is paused just ends the pause;
 * otherwise it may press the dial, hold fast forward, toggle the tap zoom or aim. TouchBegan sets
 * mFastForward.mHeld and mZoom.mTap, and TouchMoved reads both to choose between ignoring a drag,
 * fine turning and aiming. Keys go to the rules first, and a key they take goes no further.
 */
#include "framework/widgets/WidgetManager.h"
#include "game/Field/Gun.h"
#include "game/Field/LayoutConstants.h"
#include "game/play/Board.h"
#include "game/play/BoardCoords.h"
#include "game/play/DialWidget.h"
#include "game/play/ReplayDialog.h"
#include "game/records/PlayerInfo.h"
#include "game/roles/AppRoles.h"
#include "game/rules/FloatingText.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/SkelvButton.h"

namespace Vask
{

namespace
{

constexpr int kKeyLeftArrow = 37;
constexpr int kKeyRightArrow = 39;
// A horizontal drag in the tap zoom turns the launcher by its pixels over this.
constexpr float kZoomDragDivisor = 4.5f;
constexpr int kZoomTip = 12;
constexpr int kFlipperUses = 1000;
// The typed words' messages: below the launcher, yellow, held 110 steps.
constexpr float kMessageDrop = 90.0f;
constexpr int kMessageDuration = 110;
constexpr int kMessageColor = 0xFFFF00;
constexpr int kMessageFade = 10;

} // namespace

// Field x is board x less the field's left edge: with mFieldRect.mX at 100, x 150 gives 50, and a
// point left of the field gives a negative number.
int Board::ScreenToBoardX(int x) const
{
    return x - mFieldRect.mX;
}

int Board::ScreenToBoardY(int y) const
{
    return y - mFieldRect.mY;
}

void Board::TouchBegan(_Touch* touch)
{
    const int x = static_cast<int>(touch->location.x);
    const int y = static_cast<int>(touch->location.y);
    if (mPause.mResumeUpdate == mUpdateCount)
        return; // the pause ended in this very update
    if (IsPaused())
    {
        Pause(false);
        return;
    }
    LogicMgr& rules = *mLogicMgr;
    if (rules.WantTapsAnywhere())
        mDialWidget->PressButton();
    // A hold that starts here returns at once, so it neither zooms nor aims. Once the level is
    // done the same area counts as ordinary board.
    if (mFastForward.mRect.Contains(x, y) && rules.Snapshot().mState != LOGIC_LEVELDONE)
    {
        mFastForward.mHeld = true;
        return;
    }
    const RulesSnapshot now = rules.Snapshot();
    // The first tap of a double tap comes with tapCount 1 and has already moved the aim; the
    // second one toggles the zoom.
    if (!now.mReplay && !now.mIsComputer[now.mCurPlayer] && now.mState == LOGIC_PRESHOT &&
        touch->tapCount == 2)
    {
        if (!mZoom.mTap)
        {
            // BeginBorrinZoom derives the zoom's centre from this point, so it is stored first.
            mZoom.mTapX = x;
            mZoom.mTapY = y;
            BeginBorrinZoom();
            ++mZoom.mTaps;
        }
        else
            EndBorrinZoom();
    }
    // Single taps inside the zoom are not passed on, so an aim set by fine drags stays as it is.
    if (touch->tapCount == 1 && !mZoom.mTap)
        rules.MouseMove(x, y);
}

void Board::TouchMoved(_Touch* touch)
{
    if (mFastForward.mHeld)
        return;
    // A drag of 9 pixels to the right turns by 9 / 4.5 = 2 wheel units, one to the left by a
    // negative amount.
    if (mZoom.mTap)
        mLogicMgr->MouseWheel((touch->location.x - touch->previousLocation.x) / kZoomDragDivisor);
    else
        mLogicMgr->MouseDrag(static_cast<int>(touch->location.x), static_cast<int>(touch->location.y));
}

void Board::TouchEnded(_Touch* touch)
{
    // Cleared before the pause test, or a finger lifted during a pause would leave fast forward
    // held.
    mFastForward.mHeld = false;
    if (IsPaused())
        return;
    if (mLogicMgr->WantTapsAnywhere())
        mDialWidget->ReleaseButton();
    else
    {
        mDialWidget->Reset();
        mLogicMgr->MouseUp(static_cast<int>(touch->location.x), static_cast<int>(touch->location.y), 1,
                           false);
    }
}

void Board::MouseWheel(int delta)
{
    if (!IsPaused())
        mLogicMgr->MouseWheel(static_cast<float>(delta));
}

void Board::KeyChar(wchar_t c)
{
    if (mInDialog || mLogicMgr->KeyChar(c))
        return;
    // While paused just the space bar gets through, because it is the key that ends the pause
    // below.
    if (IsPaused() && c != L' ')
        return;
    // Only bytes reach the word checks: a wider character's low byte could complete a word.
    if (c >= 0 && c <= 0xFF)
        for (int i = 0; i < kNumTypingChecks; ++i)
            if (mTypingChecks[i].Check(static_cast<char>(c)))
                ActivateTypingCheck(i);
    if (c == L' ')
        Pause(!IsPaused());
}

void Board::KeyDown(KeyCode key)
{
    // The rules see the key before the pause is tested, so they receive keys on a paused board
    // too.
    if (mInDialog || mLogicMgr->KeyDown(key) || IsPaused())
        return;
    if (static_cast<int>(key) == kKeyLeftArrow)
        mLogicMgr->MouseWheel(-1.0f);
    else if (static_cast<int>(key) == kKeyRightArrow)
        mLogicMgr->DoDavor();
}

void Board::ActivateTypingCheck(int index)
{
    LogicMgr& rules = *mLogicMgr;
    std::string message;
    switch (index)
    {
    case 0:
        if (rules.Snapshot().mState == LOGIC_PRESHOT && mApp->mGameMode == GAMEMODE_QUICKPLAY)
        {
            const int player = rules.Snapshot().mCurPlayer;
            // The word works as a switch: it turns the flippers on for this player unless they are
            // the permanent powerup already, in which case it turns them off with 0 uses.
            const bool on = rules.Snapshot().mPermanentPowerup[player] != POWERUP_FLIPPERS;
            rules.SetPermanentFlippers(player, on, on ? kFlipperUses : 0);
            rules.ActivatePowerup(POWERUP_FLIPPERS, on);
        }
        break;
    case 1:
        if (rules.Snapshot().mState == LOGIC_PRESHOT)
            rules.SetWearHat(!rules.Snapshot().mWearHat);
        break;
    case 2:
        SetShowBackground(!mShowBackground);
        break;
    case 3:
        mZoom.mEnabled = !mZoom.mEnabled;
        message = WStringToString(mZoom.mEnabled ? mApp->mLoc.GetString(495, L"Zoom Enabled")
                                                 : mApp->mLoc.GetString(496, L"Zoom Disabled"));
        break;
    case 4:
        mFastForward.mFastShot = !mFastForward.mFastShot;
        message = mFastForward.mFastShot ? "RightClick Speedup Enabled" : "RightClick Speedup Disabled";
        break;
    case 5:
        mLevels.LoadEasterEggLevel("harbour", 0);
        break;
    case 6:
        mLevels.LoadEasterEggLevel("piano", 1);
        break;
    case 7:
        mLevels.LoadEasterEggLevel("pitcher", 2);
        break;
    case 8:
        mLevels.LoadEasterEggLevel("tennisracket", 3);
        break;
    default:
        break;
    }
    if (message.empty())
        return;
    if (FloatingText* text =
            rules.AddStandardText(message, mField.mGun->GetXPos(), mField.mGun->GetYPos() + kMessageDrop, 12))
    {
        text->mDuration = kMessageDuration;
        text->mColor = kMessageColor;
        text->mJustify = -1;
        text->mVelY = 0.0f;
        text->mFadeInFrames = kMessageFade;
        text->mFadeOutFrames = kMessageFade;
    }
}

void Board::ButtonDepress(int id)
{
    if (mZoom.mFade != 0)
        return;
    if (id == 0)
    {
        mApp->DoOptionsDialog();
        return;
    }
    if (id != 1 ||
        (mLogicMgr->Snapshot().mState != LOGIC_PRESHOT && mLogicMgr->Snapshot().mState != LOGIC_LEVELDONE))
        return;
    // Counted before the tests below, so a press with no snapshot to show counts too; the count is
    // kept in the board's record.
    ++mReplay.mButtonPresses;
    if (mReplay.mPoints.empty() || mReplayDialog->mWidgetManager)
        return;
    mReplayDialog->SetMode(false, mReplayButton && mReplayButton->mSecondaryRelease, true);
    if (mLogicMgr->Snapshot().mState == LOGIC_LEVELDONE)
        mLevels.PlayMusic();
    mRecord.ShowReplay(-1);
    mRecord.ShowReplayDialog();
}

void Board::BeginBorrinZoom()
{
    if (mZoom.mTap)
        return;
    mZoom.mTap = true;
    // Both axes are scaled by the height, which keeps the proportions: on a board 300 high, a tap
    // at (150, 90) gives the centre (300, 180).
    mZoom.mCenterX = static_cast<float>(mZoom.mTapX * 600.0 / mDisplay.boardHeight);
    mZoom.mCenterY = static_cast<float>(mZoom.mTapY * 600.0 / mDisplay.boardHeight);
    mZoom.mFever = false;
    mZoom.mShowHint = mApp->mPlayerInfo && mApp->mPlayerInfo->SetTip(kZoomTip);
}

void Board::EndBorrinZoom()
{
    if (mZoom.mTap)
        mZoom.mTap = false;
}

} // namespace Vask
