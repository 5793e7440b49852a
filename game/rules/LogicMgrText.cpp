// The rules' floating texts: the common text factory, the turn announcements, the teaching tips
// shown once per profile, and the corner display of the active power.

#include "game/Field/Gun.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/PlayField.h"
#include "game/model/GameMode.h"
#include "game/rules/FloatingText.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/rules/TextMetrics.h"

#include <cstdio>
#include <string>

namespace Vask
{

namespace
{

constexpr int kTextColor = 0xFFFF00;
constexpr int kTipColor = 0xFFFFFF;
constexpr int kAnnouncementFont = 12; // FONT_OVERLOAD24GRAD2
constexpr int kBannerFont = 11;       // FONT_OVERLOAD24GRAD1, cream to gold
constexpr int kTipFont = 6;           // FONT_OVERLOAD12OUTLINE
constexpr int kTipDelay = 70;
constexpr int kTipOffsetY = 110;

// A length in pixels as board units.
float PixelsToUnits(float pixels, int displayHeight)
{
    // Every display height counts as 600 units, so 50 pixels are 50 units at height 600 and 25 at
    // height 1200. The height must not be zero.
    return static_cast<float>(static_cast<double>(pixels) * 600.0 / static_cast<double>(displayHeight));
}

// DoBeginTurnTip measures the marked word on string 296, whose fallback repeats these words, so a
// change here has to be made there too.
const char* const kTipMissedAim = "Use your ^00ff00^finger^oldclr^ to help aim!\n"
                                  "The shooter moves to ^00FF00^exactly^oldclr^ where you tap.";

} // namespace

// A negative fontId means kTipFont. Callers read mTextWidth and mTextHeight straight after the
// call, so font and text must both be set before it returns. They then override the fields they
// need and keep mId, not the pointer, for a later erase.
FloatingText* LogicMgr::AddStandardText(const std::string& text, float x, float y, int fontId)
{
    FloatingText* t = mTexts.AddText();
    t->mFontId = fontId < 0 ? kTipFont : fontId;
    t->mX = x;
    t->mY = y;
    t->mVelY = -0.1f;
    t->mColor = kTextColor;
    t->mShadowColor = 0;
    t->mJustify = 0;
    t->mVJustify = 0;
    t->mDuration = 100;
    t->mLayer = 1;
    t->SetText(text);
    return t;
}

// The whole text width plus 10 is kept free on both sides, not half of it. A text 200 pixels wide
// on a display 640 high gives a width of 100 and a margin of 110, so mX ends between 110 and 590.
void LogicMgr::AvoidSides(FloatingText* text)
{
    // The text's width is measured on the display; the margin takes it at the 320-line base
    // display's scale, so a larger display keeps a centred text where the base one has it.
    const float width =
        static_cast<float>(text->mTextWidth) * 320.0f / static_cast<float>(mContext.mDisplayHeight);
    const float margin = width + 10;
    if (text->mX < margin)
        text->mX = margin;
    // The right limit is applied last and wins when the margin is above 350: with a margin of 400,
    // mX first becomes 400 and then 300.
    if (text->mX > 700 - margin)
        text->mX = 700 - margin;
}

void LogicMgr::DoBeginTurnText()
{
    // BeginShot takes the ball off the count at launch, so this number still includes the one
    // about to be fired. BeginTurn ends a one-player game at zero before it calls here, so the
    // last one-player wording stands for exactly 1.
    const int balls = mNumBalls[mCurPlayer];
    if (!mTwoPlayer && balls >= 4)
        return;
    const Gun* gun = GetGun();
    const float x = gun != nullptr ? gun->mCenterX : 0;
    // The distance is in pixel rows of the board, like the shot's tally lines, so the banner stands
    // under the previous shot's tally at every display size.
    const float y = (gun != nullptr ? gun->mCenterY : 0) +
                    PixelsToUnits(static_cast<float>(LOGICMGR_BEGIN_TURN_TEXT_Y), mContext.mDisplayHeight);

    std::string text;
    if (!mTwoPlayer)
        text = balls == 3 ? "3 Balls Left" : balls == 2 ? "2 Balls Left" : "Last Ball!";
    else
        text = mPlayerName[mCurPlayer] + (balls == 1 ? "'s Last Ball!" : "'s Turn");

    FloatingText* t = AddStandardText(text, x, y, mTwoPlayer ? kBannerFont : kAnnouncementFont);
    AvoidSides(t);
    t->mFrame = !mTwoPlayer && mShotStats[0].mNumShots > 0 ? -80 : 0;
    t->AddScale(5.0f, 0);
    t->mDuration = 360;
    t->mColor = kTextColor;
    t->mVJustify = -1;
    if (!mTwoPlayer)
    {
        t->AddScale(1.0f, 29);
        t->mVelY = -0.1f;
    }
    else
    {
        // The banner settles centred on the field's middle, clear of the launcher and its aim ring,
        // in the board's gold on its sign plate, which keeps it apart from the pegs under it.
        t->mColor = 0xFFFFFF;
        t->mVJustify = 0;
        t->mBackShade = true;
        t->HoldPos(15);
        t->MoveTo(t->mX, static_cast<float>(mContext.mFieldRect.mHeight) / 2.0f, 30);
        t->mVelY = 0;
        t->AddScale(4.0f, 5);
        t->AddScale(3.0f, 12);
        t->AddScale(2.0f, 21);
        t->AddScale(1.0f, 35);
    }
    t->mFadeOutFrames = 30;
    // The id lets DoBeginTurnTip or BeginShot erase this text early; zero stands for no text.
    mTurnTextId = t->mId;
}

// A negative tip asks for the first fitting rule and a delayed start; any other number shows that
// tip without consulting TipMarked. Nothing is shown in a duel, without a profile or when player 0
// is the computer.
void LogicMgr::DoBeginTurnTip(int tip)
{
    const RulesProgress progress = mListener.Progress();
    if (mTwoPlayer || !progress.mHasProfile || mIsComputer[0])
        return;

    int delay = 0;
    if (tip < 0)
    {
        delay = kTipDelay;
        const int maxLevel = progress.FurthestLevel();
        const bool adventure =
            mContext.mGameMode == GAMEMODE_ADVENTURE || mContext.mGameMode == GAMEMODE_ADVENTURE_DUSKLEN;
        // Order is priority, since at most one tip comes out of a call. mBit is what TipMarked is
        // asked about and mTip picks the text, so the last two rows both lead to tip 8. After a
        // total miss bit 2 is tried first; once TipMarked turns it down, a later call can reach
        // bit 7 with the same flag, if the furthest level is below 10.
        struct Rule
        {
            bool mHolds;
            int mBit;
            int mTip;
        } const rules[] = {
            {mGotFreeBall, 0, 0},
            {mGotScoreBall, 1, 1},
            {mHadTotalMiss, 2, 2},
            {mNumBalls[0] == 4, 3, 3},
            {adventure && maxLevel == 0 && mGoalPegs.size() < 11, 4, 4},
            {mPowerupTurns[POWERUP_GUIDE][0] > 1, 5, 5},
            {maxLevel < 10 && mHadTotalMiss, 7, 8},
            {maxLevel < 10 && mMissedAimPoint, 8, 8},
        };
        // TipMarked is asked only after the condition holds, so a rule that does not apply leaves
        // its bit alone.
        for (const Rule& rule : rules)
            if (rule.mHolds && mListener.TipMarked(rule.mBit))
            {
                tip = rule.mTip;
                break;
            }
        if (tip < 0)
            return;
    }

    int duration = 800;
    int arrow = 0;
    bool fixedPos = false;
    float fixedX = 0, fixedY = 0;
    int spanStart = 0, spanEnd = 0, spanY = 0;
    std::string text;
    switch (tip)
    {
    case 0:
        text = "You got the ^00FF00^ball in the bucket!^oldclr^\n"
               "This ^00FF00^returns the ball^oldclr^ to the Ball-O-Tron!";
        arrow = 2;
        fixedPos = true;
        fixedX = 20;
        fixedY = 110;
        break;
    case 1:
        text = "You got over ^FF00FF^25,000 points^oldclr^ on your last shot!\n"
               "That earns you a ^00FF00^free ball!^oldclr^";
        break;
    case 2:
        text = "If you ^00FF00^don't hit any pegs on a shot^oldclr^ then you can\n"
               "get your ball back by ^00FF00^winning a coin flip!^oldclr^";
        break;
    case 3:
        text = "You have ^00FF00^4 balls left!^oldclr^";
        arrow = 1;
        fixedPos = true;
        fixedX = 20;
        fixedY = 110;
        break;
    case 4:
        if (mGoalPegs.size() == 1)
            text = "You have ^FF8800^ONE ORANGE PEG^oldclr^ to go!\n"
                   "Clear all of the ^FF8800^ORANGE PEGS^oldclr^ to win!";
        else
        {
            char line[96];
            std::snprintf(line, sizeof line, "You have ^FF8800^%d ORANGE PEGS^oldclr^ to go!\n",
                          static_cast<int>(mGoalPegs.size()));
            text = std::string(line) + "Clear all of the ^FF8800^ORANGE PEGS^oldclr^ to win!";
        }
        break;
    case 5:
        text = "Super Guide Tip: ^00FF00^Fine-tune^oldclr^ your shot with the ^00FF00^wheel.^oldclr^";
        break;
    case 8:
    {
        text = kTipMissedAim;
        arrow = 3;
        duration = 1500;
        // The highlighted word: between the second and third '^' of the text, after the part
        // before the first '^'.
        const std::wstring measured =
            mContext.GetString(296, L"Use your ^00ff00^finger^oldclr^ to help aim!\n"
                                    L"The shooter moves to ^00FF00^exactly^oldclr^ where you tap.");
        // In the fallback text the three marks are at 9, 16 and 23, so the word is the 6
        // characters from 17 on. A failed search hands npos on, so testing the third mark covers
        // all of them.
        const size_t first = measured.find(L'^');
        const size_t second = first == std::wstring::npos ? first : measured.find(L'^', first + 1);
        const size_t third = second == std::wstring::npos ? second : measured.find(L'^', second + 1);
        const TextMetrics* metrics = mTexts.GetMetrics();
        if (metrics != nullptr && metrics->HasFont(kTipFont) && third != std::wstring::npos)
        {
            const int prefix = metrics->LineWidth(kTipFont, measured.substr(0, first), false);
            spanStart = prefix;
            spanEnd =
                prefix + metrics->LineWidth(kTipFont, measured.substr(second + 1, third - second - 1), false);
            spanY = metrics->FontHeight(kTipFont) - 6;
        }
        break;
    }
    // Each mTip in the rules needs a case above; otherwise TipMarked has already been asked about
    // its bit and no text appears.
    default:
        return;
    }

    // The tip takes over the announcement's id slot, so BeginShot has just one text to clear.
    if (mTurnTextId != 0)
        mTexts.EraseText(mTurnTextId);
    const Gun* gun = GetGun();
    const float x = fixedPos ? fixedX : (gun != nullptr ? gun->mCenterX : 0);
    const float y = fixedPos ? fixedY : (gun != nullptr ? gun->mCenterY : 0) + kTipOffsetY;
    FloatingText* t = AddStandardText(text, x, y, kTipFont);
    if (fixedPos)
    {
        // fixedX and fixedY give the top left corner, while the text is placed by its centre,
        // hence half its size is added. A text 300 pixels wide on a display 1200 high moves by 75
        // units, from 20 to 95.
        t->mX += PixelsToUnits(static_cast<float>(t->mTextWidth) / 2, mContext.mDisplayHeight);
        t->mY += PixelsToUnits(static_cast<float>(t->mTextHeight) / 2, mContext.mDisplayHeight);
    }
    t->mColor = kTipColor;
    t->mVelY = 0;
    t->mDuration = duration;
    t->mFadeInFrames = 20;
    t->mFadeOutFrames = 30;
    t->mBackShade = true;
    t->mTipArrow = arrow;
    t->mTipWordStart = spanStart;
    t->mTipWordEnd = spanEnd;
    t->mTipWordY = spanY;
    t->mFrame = -delay;
    mTurnTextId = t->mId;
}

// The first match wins, so an active tripler hides every powerup below it. BeginTurn calls this
// after ActivatePowerups, because it resets the tripler and hat flags earlier in the same turn
// start.
void LogicMgr::CalcCornerDisplay()
{
    const int player = mCurPlayer;
    if (mScoreTriplerActive)
        mCornerText = mContext.GetString(297, L"Triple Score");
    else if (mPowerupTurns[POWERUP_ZENBALL][player] > 0)
        mCornerText = mContext.GetString(298, L"ZenBall");
    else if (mPowerupTurns[POWERUP_CHAINLIGHTNING][player] > 0)
        mCornerText = mContext.GetString(299, L"Ruvavozavir");
    else if (mPowerupTurns[POWERUP_FIREBALL][player] > 0)
        mCornerText = mContext.GetString(300, L"Fireball");
    else if (mMagicHatActive)
        mCornerText = mContext.GetString(301, L"Magic Hat");
    else
        mCornerText.clear();
}

} // namespace Vask
