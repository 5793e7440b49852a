// Style shots: the award with its placement, counters, points and two-line text, the long and
// wall shots tested at each peg hit of the launched ball, and the shot's style-points text.

#include "framework/core/VaskCommon.h"
#include "framework/core/VaskString.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/PlayField.h"
#include "game/Field/RirInfo.h"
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

constexpr int kNameFont = 8;   // FONT_OVERLOAD16OUTLINE
constexpr int kPointsFont = 6; // FONT_OVERLOAD12OUTLINE
constexpr int kTextColor = 0x80FF80;
constexpr int kStyleScoreColor = 0x88FF88;
constexpr int kRepeatWindow = 20;    // updates within which a second award counts as repeated
constexpr int kRepeatDistance = 20;  // units within which a second award counts as repeated
constexpr float kRepeatStep = 50.0f; // each repeated award stands this much further aside
constexpr float kFieldMiddleX = 325.0f;
constexpr float kLongShotSq = 200.0f * 200.0f;
constexpr float kExtraLongShotSq = 450.0f * 450.0f;
constexpr int kWallShotDelay = 40;
constexpr int kBlueBridgeWindow = 10;

// What each style shot shows: its name line (empty: none) and whether it is big (spins and
// stays longer) and gives the master cameo its chance.
struct StyleShotLook
{
    const char* mName;
    bool mBig;
    bool mCameo;
};

constexpr StyleShotLook kLooks[NUM_STYLESHOTS] = {
    {"Long Shot!", false, false},
    {"Flipper Maniac!", false, false},
    {"Extreme Slide!", false, true},
    {"Orange Attack!", true, true},
    {"Cool Clear!", true, false},
    {"Multiball Madness!", true, false},
    {"Hat Trick!", true, false},
    {"Hot Stuff!", true, false},
    {"Free Ball Frenzy!", true, true},
    {"Free Ball Skills!", false, false},
    {"", true, true},
    {"Kick the Bucket!", true, false},
    {"Lucky Bounce!", true, false},
    {"Mad Skillz!", true, true},
    {"Crazy Mad Skillz!", true, true},
    {"Super Long Shot!", true, true},
    {"Pyramid Pickup!", false, false},
    {"Bucket Bonus!", false, false},
    {"", false, false},
    {"Mega Shot Bonus!", false, false},
    {"Eye of the Pyramid!", false, false},
    {"Double Long Shot!", true, true},
    {"Off the Wall!", false, false},
    {"Shock It to Me", false, false},
};

// The name line of the double-power award, by the power of the player on turn.
const char* DoublePowerupName(PowerupType type)
{
    switch (type)
    {
    case POWERUP_GUIDE:
        return "Double Guide!";
    case POWERUP_FLIPPERS:
        return "Flip Out!";
    case POWERUP_MULTIBALL:
        return "Triple Play!";
    case POWERUP_PYRAMID:
        return "Pyramid Pileup!";
    case POWERUP_SPACEBLAST:
        return "Big Bang!";
    case POWERUP_SPOOKYBALL:
        return "Spooktacular!";
    case POWERUP_ZENBALL:
        return "Zen Maniac!";
    case POWERUP_FLOWERPOWER:
        return "Petal to the Metal!";
    case POWERUP_FIREBALL:
        return "Great Balls of Fire!";
    case POWERUP_LUCKYSPIN:
        return "Spin Again!";
    case POWERUP_CHAINLIGHTNING:
        return "Power Surge!";
    default:
        return "";
    }
}

// Where the last award that was not moved aside stood, and how many were moved aside since; kept
// for the whole process.
float lastStyleX = 0, lastStyleY = 0;
int aRepeatCount = 0;

int NameWidth(const TextMetrics* metrics, int fontId, const std::string& name)
{
    return metrics != nullptr ? metrics->LineWidth(fontId, VaskCommon::UTF8StringToWString(name), false) : 0;
}

float DistSq(const LogicMgr::RirHitInfo& a, const LogicMgr::RirHitInfo& b)
{
    const float dx = a.mX - b.mX, dy = a.mY - b.mY;
    return dx * dx + dy * dy;
}

} // namespace

void LogicMgr::DoStyleShot(float x, float y, StyleShot shot, PhysObj* /*obj*/)
{
    if (shot < 0 || shot >= NUM_STYLESHOTS)
        return;

    // A longer shot also meets a challenge's long-shot requirement.
    const bool longer = shot == STYLESHOT_EXTRALONGSHOT || shot == STYLESHOT_DOUBLELONGSHOT;
    if (mStyleShotCounts[shot] == 0 && longer && mStyleShotCounts[STYLESHOT_LONGSHOT] > 0)
        --mStyleShotCounts[STYLESHOT_LONGSHOT];
    else if (mStyleShotCounts[shot] > 0)
        --mStyleShotCounts[shot];
    ++mLevelStyleShots[shot];

    // Awards at one spot fan out upward and toward the field's middle.
    if (mStateFrame - mStyleShotFrame < kRepeatWindow &&
        std::abs(static_cast<int>(x - lastStyleX)) < kRepeatDistance &&
        std::abs(static_cast<int>(y - lastStyleY)) < kRepeatDistance)
    {
        ++aRepeatCount;
        const float aside = kRepeatStep * static_cast<float>(aRepeatCount);
        y -= aside;
        x += lastStyleX <= kFieldMiddleX ? aside : -aside;
    }
    else
    {
        lastStyleX = x;
        lastStyleY = y;
        aRepeatCount = 0;
    }
    mStyleShotFrame = mStateFrame;

    GameStats& stats = mShotStats[mCurPlayer];
    int points = GetStyleShotScore(shot, mTwoPlayer, 0);
    if (shot == STYLESHOT_DUELSHOT && mTwoPlayer)
    {
        points += mStyleShotSerial * GetStyleShotScore(STYLESHOT_DUELSHOTBONUS, true, 0);
        stats.mStyleShotCounts[STYLESHOT_DUELSHOTBONUS] += mStyleShotSerial;
        ++mStyleShotSerial;
    }
    if (shot == STYLESHOT_DUELSHOTBONUS)
        return;

    const StyleShotLook& look = kLooks[shot];
    const std::string name =
        shot == STYLESHOT_DOUBLEPOWERUP ? DoublePowerupName(mPowerupType[mCurPlayer]) : look.mName;
    if (look.mCameo && mShotRand1 % 100 < (shot == STYLESHOT_DOUBLEPOWERUP ? 10 : 20))
        DoDavor();

    std::string pointsLine;
    if (points > 0)
    {
        char line[32];
        std::snprintf(line, sizeof line, "__10k__+%d", points);
        pointsLine = line;
        mShotStyleScore += points;
    }
    ++stats.mStyleShotCounts[shot];

    float lineX = x;
    int frame = 0;
    for (const std::string* line : {&name, static_cast<const std::string*>(&pointsLine)})
    {
        if (!line->empty())
        {
            const bool isName = line == &name;
            FloatingText* text = AddStandardText(*line, lineX, y, isName ? kNameFont : kPointsFont);
            if (isName)
            {
                AvoidSides(text);
                const TextMetrics* metrics = mTexts.GetMetrics();
                lineX = text->mX + static_cast<float>((NameWidth(metrics, kNameFont, name) -
                                                       NameWidth(metrics, kPointsFont, name)) /
                                                      2);
            }
            text->mLayer = 2;
            text->mDuration = look.mBig ? 250 : 200;
            text->mVelY = 0;
            if (look.mBig)
            {
                text->mRotationSpeed = 0.3f;
                text->mSpinUntil = 10;
            }
            text->AddScale(0.5f, 0);
            text->AddScale(2.0f, 10);
            text->AddScale(1.0f, 30);
            text->mFadeOutFrames = 150;
            text->mColor = kTextColor;
            text->mFrame = frame;
            Raise(SoundCue{.mId = SOUND_SKILLSHOT, .mRepeatGap = 1});
            y += static_cast<float>(LOGICMGR_STYLESHOT_SCORE_OFFSET_Y);
        }
        frame = -15;
    }
}

void LogicMgr::DoStyleShot(Ball* ball, StyleShot shot)
{
    // A power may hit pegs with no ball; the award then stands where the first ball was last seen.
    const float x = ball != nullptr ? ball->GetXPos() : mLastBallPos.x;
    const float y = ball != nullptr ? ball->GetYPos() : mLastBallPos.y;
    DoStyleShot(x, y - 10, shot, nullptr);
}

void LogicMgr::CheckRirHitSkillShot(Ball* ball, PhysObj* rir)
{
    RirHitInfo hit;
    hit.mFrame = mStateFrame;
    hit.mRirType = rir->mRirInfo->mType;
    hit.mX = ball->GetXPos();
    hit.mY = ball->GetYPos();
    mRirHitInfos.push_back(hit);

    if (mFever && hit.mRirType == RirType_Green && mPowerupType[mCurPlayer] == POWERUP_MULTIBALL)
        return;

    const std::vector<RirHitInfo>& hits = mRirHitInfos;
    const auto blue = [&](size_t i) { return hits[i].mRirType == RirType_Blue; };
    // The long shots by the distance between two hits.
    const auto longShot = [&](const RirHitInfo& a, const RirHitInfo& b)
    {
        const float d = DistSq(a, b);
        if (d > kExtraLongShotSq)
            DoStyleShot(ball, STYLESHOT_EXTRALONGSHOT);
        else if (d > kLongShotSq)
            DoStyleShot(ball, STYLESHOT_LONGSHOT);
    };
    switch (hits.size())
    {
    case 1:
        if (!blue(0) && ball->mWallFirstUpdate > 0 && mStateFrame - ball->mWallFirstUpdate > kWallShotDelay)
            DoStyleShot(ball, STYLESHOT_WALLSHOT);
        break;
    case 2:
        if (!blue(0) && !blue(1))
            longShot(hits[0], hits[1]);
        break;
    case 3:
        if (!blue(0) && blue(1) && !blue(2) && hits[2].mFrame - hits[1].mFrame < kBlueBridgeWindow)
            longShot(hits[0], hits[1]);
        else if (!blue(0) && !blue(1) && !blue(2) && DistSq(hits[0], hits[1]) > kLongShotSq &&
                 DistSq(hits[2], hits[1]) > kLongShotSq)
            DoStyleShot(ball, STYLESHOT_DOUBLELONGSHOT);
        break;
    default:
        break;
    }
}

void LogicMgr::AddStyleScoreText(int x, int y)
{
    if (mShotStyleScore <= 0 || (!mHitGoalRir && mTwoPlayer))
        return;
    const std::string line =
        "+" + VaskCommon::WStringToUTF8String(CommaSeparate(mShotStyleScore)) + " Style Points";
    FloatingText* text = AddStandardText(line, static_cast<float>(x), static_cast<float>(y), kNameFont);
    text->mVJustify = -1;
    text->mVelY = 0;
    text->mDuration = 100000;
    text->mFadeInFrames = 20;
    text->mColor = kStyleScoreColor;
    text->mFrame = -10000;
    mStyleScoreTextId = text->mId;
}

} // namespace Vask
