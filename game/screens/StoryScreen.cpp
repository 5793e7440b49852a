#include "game/screens/StoryScreen.h"

#include "framework/app/VaskAppBase.h"
#include "framework/core/VaskString.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/TextDrawObserver.h"
#include "framework/graphics/VaskTransform2D.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/ScrollWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/records/GameLevelPack.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/StageThemes.h"
#include "game/roles/AppRoles.h"
#include "game/screens/TypingTextWidget.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/GameHelpers.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/MiscEffectUtil.h"
#include "game/ui/SkelvButton.h"

#include <algorithm>
#include <cstdlib>

namespace Vask
{

namespace
{

const char* const kRevealTimeCurve = "b+0,1,0.01,2,#/k@         ~~###";
const char* const kRevealAmpCurve = "b+0,1,0.01,2,~###       ^=oz^  C#H}8";
const char* const kRevealPhaseCurve = "b+0,1,0.01,2,#0ik         ~~###";
const char* const kDreamAlphaCurve = "b+0,1,0.01,1,~###   ?~###      M####7####";
const char* const kDreamAmpCurve = "b+0,1,0.01,1,#)9*   H7.c%      X~b$h";
const char* const kDreamPhaseCurve = "b+0,1,0.01,1,~xDn   :bnTt      g#F+7";
const char* const kSparkleRateCurve = "b+0,1,0,1,.### %g5cC R~###     IPjAg  &#C<v";
const char* const kSparkleScaleCurve = "b+0,1,0.01,0.7,####    `i###     AM###";
const char* const kSparkleAlphaCurve = "b+0,1,0.01,0.7,f###    Y~###     G####";

// Resource ids of the portraits: the first pack's large ones, the framed ones, the second pack's.
constexpr int kLargePortraitId = 107;
constexpr int kFramedPortraitId = 122;
constexpr int kDusklenPortraitId = 134;
constexpr int kFirstSparkleId = 145;
constexpr int kSecondPackLastStage = 22;
constexpr int kTextMargin = 12; // at the 480 x 320 layout
// How far the page's panel reaches around the text's box at least.
constexpr int kPanelInflate = 8;
// At the 480 x 320 layout: the panel's padding over the heading and under the text, the gap
// between them (the rule in its middle) and the master's card's gap to the panel.
constexpr int kPanelPadTop = 9;
constexpr int kPanelPadBottom = 11;
constexpr int kHeadingGap = 14;
constexpr int kCardGap = 8;
// At the 480 x 320 layout: where the title's letters end and the row NEXT rests on, in the middle
// of the page near its foot; the page's group (the master's card beside the panel) fills the room
// between them, its sides as far from the frame's edges.
constexpr int kTitleFoot = 34;
constexpr int kGroupGap = 4;
constexpr int kNextRow = 254;
constexpr int kSideMargin = 18;
constexpr int kNextGap = 8;
// The rows of a large bust's picture where its figure begins (the clear band the picker's title
// runs in), where his coat starts fading into the card and where it has faded out (above the
// ledge in front of his waist, which never shows).
constexpr double kBustTopRow = 0.2;
constexpr double kBustFadeRow = 0.7;
constexpr double kBustGoneRow = 0.9;
// How far a bust may grow over its picture's size to fill a tall card, his shoulders within its
// sides; the rounded corners lie where the coat has faded out.
constexpr float kBustMostFit = 1.3f;
// How far the second pack's framed portrait may grow over its picture's size to fill its card,
// and its frame's least margin inside the card, in layout pixels.
constexpr float kPortraitMostFit = 1.8f;
constexpr int kPortraitMargin = 10;
// The fade's strips, in layout pixels.
constexpr int kFadeStrip = 1;
// The story's lines: a warm cream, tinted by the master's colour by this share of 256.
constexpr int kStoryInkCream = 0xFFF2D0;
constexpr int kStoryInkTint = 28;
// The renderer is always OpenGL: the wave and the sparkles are always drawn.
constexpr bool kRenderer3D = true;

// The page's text box. On the wide display it keeps its gap to the master's column and widens by
// both gutters to NEXT's right edge, leaving no bare strip between them.
TRect<int> PageTextBox(const DisplayLayout& display)
{
    return TRect<int>(STORY_TEXT_X + display.letterboxX, STORY_TEXT_Y + display.letterboxY,
                      STORY_TEXT_W + 2 * display.gutterWidth, STORY_TEXT_H);
}

struct StageWord
{
    int id;
    const wchar_t* fallback;
};

constexpr StageWord kStageWords[12] = {
    {0x179, L"One"},  {0x17a, L"Two"}, {0x17b, L"Three"},  {0x17c, L"Four"},
    {0x17d, L"Five"}, {0x17e, L"Six"}, {0x17f, L"Seven"},  {0x180, L"Eight"},
    {0x181, L"Nine"}, {0x182, L"Ten"}, {0x183, L"Eleven"}, {0x2e0, L"Twelve"},
};

const std::wstring& FirstEntry(const StageInfo* stage, int list)
{
    static const std::wstring empty;
    if (stage == nullptr || list < 0 || list >= StageInfo::NUM_TEXT_LISTS || stage->mTextLists[list].empty())
        return empty;
    return stage->mTextLists[list].front().mText;
}

// The blue frame around a portrait drawn at (x, y).
void DrawPortraitFrame(Graphics* g, Image* image, int x, int y)
{
    const int gap = STORY_SCREEN_CHAR_FRAME_GAP;
    if (IMAGE_DLG_BLUEFRAME != nullptr)
        g->DrawImageBox(TRect<int>(x - gap, y - gap, image->mWidth + 2 * gap, image->mHeight + 2 * gap),
                        IMAGE_DLG_BLUEFRAME);
}

// The height of the heading's lines at the heading's spacing when wrapped to width.
int HeadingLinesHeight(const std::wstring& heading, int width)
{
    Font* font = FONT_OVERLOAD16OUTLINE;
    if (font == nullptr)
        return 0;
    Graphics measure(nullptr);
    measure.SetFont(font);
    measure.mClipRect = TRect<int>(0, 0, 0, 0);
    const int spacing = 5 * font->GetMaxCharHeight() / 4;
    int lines = 0;
    measure.WriteWordWrapped(TRect<int>(0, 0, width, 0), heading, spacing, 0, nullptr, -1, nullptr, &lines);
    return lines * spacing;
}

// How much the second pack's framed portrait grows to fill the master's card, its frame a margin
// inside the card's edges: at least its own size, at most kPortraitMostFit of it.
float PortraitFit(const TRect<int>& card, const Image* portrait)
{
    if (portrait == nullptr || portrait->mWidth <= 0 || portrait->mHeight <= 0)
        return 1.0f;
    const int frame = 2 * STORY_SCREEN_CHAR_FRAME_GAP, margin = 2 * kPortraitMargin * LayoutUnit();
    const float fit = std::min(float(card.mWidth - margin) / float(portrait->mWidth + frame),
                               float(card.mHeight - margin) / float(portrait->mHeight + frame));
    return std::clamp(fit, 1.0f, kPortraitMostFit);
}

// A dark card of the page (the panel, the master's card): the text box's art darkened.
// The second pack's card about its framed portrait (grown as PortraitFit grows it), the margin
// round it, centred down the full card: the picture fills its card with no empty card above or
// below it. The full card when the portrait is missing or as tall.
TRect<int> PortraitCard(const TRect<int>& card, const Image* portrait)
{
    if (portrait == nullptr)
        return card;
    const float fit = PortraitFit(card, portrait);
    const int h = int(float(portrait->mHeight + 2 * STORY_SCREEN_CHAR_FRAME_GAP) * fit) +
                  2 * kPortraitMargin * LayoutUnit();
    if (h >= card.mHeight)
        return card;
    return TRect<int>(card.mX, card.mY + (card.mHeight - h) / 2, card.mWidth, h);
}

void DrawPageCard(Graphics* g, const TRect<int>& rect)
{
    if (IMAGE_DLG_TEXTRECT == nullptr)
        return;
    g->SetColorizeImages(true);
    g->SetColor(Color(0, 0, 0, 128));
    MyDrawImageBox(g, rect, IMAGE_DLG_TEXTRECT);
    g->SetColorizeImages(false);
}

void EndCurve(CurvedVal& curve)
{
    curve.SetInVal(curve.mInHigh);
}

} // namespace

StoryScreen::StoryScreen(AppRoles* app, bool forceWin, bool flag2)
    : mApp(app), mForceWin(forceWin), mFlag2(flag2)
{
    mRevealTime.SetCurve(kRevealTimeCurve);
    mRevealAmp.SetCurve(kRevealAmpCurve);
    mRevealPhase.SetCurve(kRevealPhaseCurve);
    mDreamAlpha.SetCurve(kDreamAlphaCurve);
    mDreamAmp.SetCurve(kDreamAmpCurve);
    mDreamPhase.SetCurve(kDreamPhaseCurve);

    mApp->UnloadMainMenuResources();
    mApp->UnloadGameResources();
    if (mApp->mLoadGroupsOnDemand)
    {
        EnsureGroup("CharSelect", ExtractCharSelectResources);
        EnsureGroup("CharInGame", ExtractCharInGameResources);
    }

    mNextButton = MakeEmbeddedButton(0, this, IMAGE_DLG_BUTTON_BLUE, false);
    if (mNextButton == nullptr)
        mNextButton = new SkelvButton(nullptr, 0, this);
    mNextButton->mLabel = mApp->mLoc.GetString(0x3f6, L"NEXT");
    mNextButton->SetFont(FONT_BUTTON);

    // Continue is a button like the game's others; without its art a bare label.
    const std::wstring continueLabel = mApp->mLoc.GetString(0x178, L"Continue");
    mContinueButton = MakeButton(0, this, continueLabel);
    if (mContinueButton == nullptr)
    {
        mContinueButton = new SkelvButton(nullptr, 0, this);
        mContinueButton->mLabel = continueLabel;
        mContinueButton->SetFont(FONT_BUTTON);
    }
    mContinueButton->SetVisible(false);

    AddWidget(mNextButton);
    AddWidget(mContinueButton);

    mSparkles.mAdditive = true;
    mSparkles.mAlphaScale = 1.0f;
    mSparkles.mRateCurve.SetCurve(kSparkleRateCurve);
    mSparkles.mScaleCurve.SetCurve(kSparkleScaleCurve);
    mSparkles.mAlphaCurve.SetCurve(kSparkleAlphaCurve);
    for (int i = 0; i < 6; ++i)
        mSparkles.AddParticleImageId(kFirstSparkleId + i);
    mSparkles.mCenter = VaskVector2(0, 0);
    mSparkles.mWidth = 0;
    mSparkles.mHeight = 0;
    mSparkles.mDuration = 200;
    mSparkles.mEdgeX = 5;
    mSparkles.mEdgeY = 5;
    mSparkles.mVelXRange = 200;
    mSparkles.mVelYRange = 200;
    mSparkles.mRatePerArea = 0.00006;

    int first = 0, last = 0;
    GetStageRange(&first, &last);
    mStage = mApp->mPlayerInfo != nullptr ? std::max(mApp->mPlayerInfo->GetmLastStageStage(), first) : first;
    InitText();

    if (mWin)
    {
        // Centred under the credits' panel on the sky picture.
        const TPoint<int> layout = WinLayoutOrigin();
        mContinueButton->Move(layout.mX + STORY_CONTINUE_BT_X - mContinueButton->Width() / 2,
                              layout.mY + STORY_CONTINUE_BT_Y);
    }
}

StoryScreen::~StoryScreen()
{
    delete mDreamSnapshot;
    ResourceManager* resources = mApp->mResourceManager;
    if (mApp->mLoadGroupsOnDemand && resources != nullptr)
    {
        resources->DeleteResources("CharSelect");
        if (mApp->mBoard == nullptr)
            resources->DeleteResources("CharInGame");
    }
    if (mWin && resources != nullptr)
    {
        if (IMAGE_STORY_WIN != nullptr || IMAGE_STORY_WIN_WIDE != nullptr)
        {
            resources->DeleteResources("Story");
            IMAGE_STORY_WIN = IMAGE_STORY_WIN_WIDE = nullptr;
        }
        if (IMAGE_STORY_WIN_DUSKLEN != nullptr || IMAGE_STORY_WIN_DUSKLEN_WIDE != nullptr)
        {
            resources->DeleteResources("StoryDusklen");
            IMAGE_STORY_WIN_DUSKLEN = IMAGE_STORY_WIN_DUSKLEN_WIDE = nullptr;
        }
    }
    mApp->CleanSharedImages();
    RemoveAllWidgets(true, false);
}

void StoryScreen::EnsureGroup(const char* group, bool (*extract)(ResourceManager*, bool))
{
    ResourceManager* resources = mApp->mResourceManager;
    if (resources == nullptr)
        return;
    if (!resources->IsGroupLoaded(group) && !resources->LoadResources(group))
        mApp->ShowResourceError(true);
    if (!extract(resources, true))
        mApp->ShowResourceError(true);
}

bool StoryScreen::SecondPack() const
{
    return GetGameLevelPack() != 0;
}

void StoryScreen::GetStageRange(int* first, int* last) const
{
    if (const PlayerInfo* profile = mApp->mPlayerInfo)
    {
        *first = profile->mPackFirstStage;
        *last = profile->mPackLastStage;
        return;
    }
    // No profile: the pack's own stages.
    *first = SecondPack() ? StageMgr::FIRST_PACK_STAGES : 0;
    *last = SecondPack() ? kSecondPackLastStage : StageMgr::FIRST_PACK_STAGES - 1;
}

int StoryScreen::TextListForWins(int wins)
{
    if (wins < 4)
        return 1 + std::max(wins, 0);
    return 2 + int(random() % 3);
}

void StoryScreen::InitText()
{
    mTypingText = nullptr;
    mScrollWidget = nullptr;
    int first = 0, last = 0;
    GetStageRange(&first, &last);
    const int shown = mForceWin ? last : ClampRange(mStage, first, last);
    mStageInfo = mApp->mStageMgr != nullptr ? mApp->mStageMgr->GetStageInfo(shown) : nullptr;
    mWin = mStage == last + 1 || mForceWin;
    const bool second = SecondPack();

    if (!mWin)
        mApp->PlayMenuMusic();
    else
    {
        if (second)
            EnsureGroup("StoryDusklen", ExtractStoryDusklenResources);
        else
            EnsureGroup("Story", ExtractStoryResources);
        mApp->PlayVictoryTrack();
    }
    if (mApp->mDisplay.gutterWidth != 0)
    {
        IMAGE_STORY_WIN_DUSKLEN = IMAGE_STORY_WIN_DUSKLEN_WIDE;
        IMAGE_STORY_WIN = IMAGE_STORY_WIN_WIDE;
    }

    mTypingDone = false;
    if (second)
    {
        mPhase = 0;
        mFadeCounter = 0;
    }
    mPauseCounter = kStartPause;
    mNextButton->SetVisible(false);
    mCreditsPos = 0;
    mCreditsPeriodSet = false;
    mCreditsPeriod = 0;
    mCreditsWrapped = false;
    mTextIndex = 0;
    mAutoScroll = true;

    if (!mWin)
    {
        const int pack = GetGameLevelPack();
        mMaster = GetCharacterForStage(mStage - first, pack);
        if (mStageInfo != nullptr && !mStageInfo->mTextLists[0].empty() &&
            mStageInfo->mTextLists[0].front().mParam >= 0)
            mMaster = mStageInfo->mTextLists[0].front().mParam;
        mMaster %= second ? 11 : 10;

        mTypingText = new TypingTextWidget(this);
        if (second)
        {
            mTypingText->mText = FirstEntry(mStageInfo, 1);
            mTypingText->mText2 = FirstEntry(mStageInfo, 2);
        }
        else
        {
            mTextIndex = 1;
            if (mApp->mPlayerInfo != nullptr)
                mTextIndex = TextListForWins(mApp->mPlayerInfo->GetmAdventureWinCount());
            if (mStageInfo == nullptr || mStageInfo->mTextLists[mTextIndex].empty())
                mTextIndex = 1;
            mTypingText->mText = FirstEntry(mStageInfo, mTextIndex);
        }
        mTypingText->mColor = StoryInk(mMaster == 5 ? Color(int(kMasterFiveColor))
                                                    : Color(GetColorForCharacter(mMaster, pack, false)));
        // The larger font where the whole text fits the page's box, else the smaller one, which
        // scrolls when even it does not fit.
        // The lines keep a margin inside the page's box on both sides.
        const int margin = kTextMargin * LayoutUnit();
        const TRect<int> page = PageTextBox(mApp->mDisplay);
        const int textW = page.mWidth - 2 * margin;
        mTypingText->mFont = FONT_OVERLOAD16OUTLINE;
        int height = mTypingText->GetPreferredHeight(textW, -1);
        if (mTypingText->mFont == nullptr || height > STORY_TEXT_H)
        {
            mTypingText->mFont = FONT_OVERLOAD12OUTLINE;
            height = mTypingText->GetPreferredHeight(textW, -1);
        }
        mTypingText->Resize(0, 0, textW, height);
        mTextHeight = std::min(height, int(STORY_TEXT_H));
        const int x = page.mX + margin;
        const int y = GetTextBox().mY;
        if (height > STORY_TEXT_H)
        {
            mScrollWidget = new ScrollWidget();
            mScrollWidget->EnableIndicators(IMAGE_DLG_SCROLL_INDICATOR);
            mScrollWidget->Resize(x, y, textW, STORY_TEXT_H);
            mScrollWidget->AddWidget(mTypingText);
            AddWidget(mScrollWidget);
        }
        else
        {
            // The whole text's lines stand in the middle of the box while they are typed, wrapped
            // to even lengths (no word alone on the last line) and centred across the box.
            Graphics measure(nullptr);
            measure.SetFont(mTypingText->mFont);
            const int evenW =
                EvenWrapWidth(mTypingText, &measure, mTypingText->mText + mTypingText->mText2, textW, -1);
            mTypingText->Resize(0, 0, evenW, height);
            mTypingText->Move(x + (textW - evenW) / 2, y);
            AddWidget(mTypingText);
        }
        if (second)
        {
            Image* portrait = GetImageById(kFramedPortraitId);
            const int w = portrait != nullptr ? portrait->mWidth : 0;
            const int h = portrait != nullptr ? portrait->mHeight : 0;
            int x0 = 0, y0 = 0;
            GetPortraitBoxPos(&x0, &y0);
            const float fit = PortraitFit(GetMasterCard(), portrait);
            mSparkles.mCenter = VaskVector2(float(x0 + w / 2), float(y0 + h / 2));
            mSparkles.mWidth = int(float(w) * fit);
            mSparkles.mHeight = int(float(h) * fit);
        }
    }
    // NEXT rests in the middle of the page on its row and slides in from the left on it.
    const TRect<int> panel = GetPanel();
    const int groupLeft = GetMasterCard().mX;
    mNextRestX = (groupLeft + panel.mX + panel.mWidth - mNextButton->Width()) / 2;
    mNextRestY = NextRowY();
    mNextButton->Move(-mNextButton->Width() - STORY_OK_BT_START_OFFSCREEN_OFFSET, mNextRestY);
    mContinueButton->SetVisible(mWin);
}

TRect<int> StoryScreen::GetTextBox() const
{
    if (mScrollWidget == nullptr && mTypingText == nullptr)
        return TRect<int>();
    // The page's box across, as tall as the text, under the heading; the heading and the text
    // stand in the panel's middle when its least height leaves room.
    const TRect<int> page = PageTextBox(mApp->mDisplay);
    const TRect<int> panel = GetPanel();
    const int u = LayoutUnit();
    const int headingH = HeadingLinesHeight(GetHeading(), panel.mWidth - 2 * STORY_MASTER_TEXT_PAD_X);
    const int content = (kPanelPadTop + kHeadingGap + kPanelPadBottom) * u + headingH + mTextHeight;
    const int spare = std::max(0, panel.mHeight - content);
    return TRect<int>(page.mX, panel.mY + panel.mHeight - kPanelPadBottom * u - mTextHeight - spare / 2,
                      page.mWidth, mTextHeight);
}

Color StoryScreen::StoryInk(const Color& master)
{
    const Color cream(kStoryInkCream);
    const auto mix = [](int a, int b) { return (a * (256 - kStoryInkTint) + b * kStoryInkTint) / 256; };
    return Color(mix(cream.mRed, master.mRed), mix(cream.mGreen, master.mGreen),
                 mix(cream.mBlue, master.mBlue));
}

void StoryScreen::GetPortraitBoxPos(int* x, int* y) const
{
    Image* portrait = GetImageById(kFramedPortraitId);
    // In the middle of the master's card beside the panel.
    const TRect<int> card = GetMasterCard();
    *x = card.mX + (card.mWidth - (portrait != nullptr ? portrait->mWidth : 0)) / 2;
    *y = card.mY + (card.mHeight - (portrait != nullptr ? portrait->mHeight : 0)) / 2;
}

void StoryScreen::Update()
{
    Widget::Update();
    if (SecondPack() && mDreamStarted)
        return;
    if (mNextButton->mVisible)
    {
        int x = mNextButton->Left();
        int y = mNextButton->Top();
        if (y != mNextRestY)
            y = std::max(y - 15, mNextRestY);
        if (x != mNextRestX)
            x = std::min(x + 30, mNextRestX);
        mNextButton->Move(x, y);
        MarkDirty();
    }
    DoUpdate();
}

void StoryScreen::EndReveal()
{
    EndCurve(mRevealTime);
    EndCurve(mRevealAmp);
    EndCurve(mRevealPhase);
}

void StoryScreen::DoUpdate()
{
    if (mWin)
    {
        UpdateWin();
        return;
    }
    int first = 0, last = 0;
    GetStageRange(&first, &last);
    const bool second = SecondPack();
    if (second)
    {
        if (mPhase == 2 && mStage != last - 1)
            mSparkles.Update();
        if (mWidgetManager != nullptr)
            mWidgetManager->BringToFront(this);
    }
    if (mTypingDone)
        return;
    if (mPauseCounter > 0)
    {
        if (--mPauseCounter == 0)
        {
            if (mTypingText != nullptr)
                mTypingText->mDelay = 20;
            MarkDirty();
            if (second)
            {
                mFadeCounter = 1;
                ++mPhase;
                if (mPhase == 2 && mStage == last - 1)
                {
                    mFadeCounter = 0;
                    EndReveal();
                }
            }
        }
        return;
    }
    if (second)
    {
        if (mPhase > 1 && mRevealTime.IncInVal() && mRevealAmp.IncInVal() && mRevealPhase.IncInVal())
        {
            MarkDirty();
            return;
        }
        if (mFadeCounter != 0)
        {
            MarkDirty();
            if (++mFadeCounter >= kFadeSteps)
                mFadeCounter = 0;
        }
    }
    if (mTypingText != nullptr && !mTypingText->IsDone())
    {
        if (mAutoScroll && mScrollWidget != nullptr && mTypingText->mFont != nullptr)
        {
            const int h = mTypingText->mFont->GetHeight();
            mScrollWidget->ScrollRectIntoView(
                TRect<int>(0, mTypingText->mLineCount * h, mTypingText->Width(), h), false);
        }
        return;
    }
    mTypingDone = true;
    mNextButton->SetVisible(true);
    mNextButton->Blink(1000, true);
    mAutoScroll = false;
}

void StoryScreen::MouseDown(int, int, int clickCount)
{
    if (clickCount <= 0)
        return;
    StopTyping();
    if (SecondPack())
    {
        mPauseCounter = 0;
        mFadeCounter = 0;
        mPhase = 2;
        EndReveal();
        mSparkles.mRateCurve.mOutLow = 0;
        mSparkles.mRateCurve.mOutHigh = 0;
        MarkDirty();
    }
}

void StoryScreen::StopTyping()
{
    if (mTypingText != nullptr)
        mTypingText->Finish();
    mPauseCounter = 0;
    MarkDirty();
}

void StoryScreen::ButtonDepress(int)
{
    if (!mWin)
    {
        if (mApp->mPlayerInfo != nullptr)
            mApp->mPlayerInfo->SetmAdventureLevelReplay(0);
        mApp->ShowBoard(true, true, false);
        return;
    }
    // Win mode leads on to the progress screen (second pack) or, after clearing the all-aced
    // flag, to the trophy room (first pack). Either may take this screen away: nothing after.
    if (SecondPack())
    {
        mApp->ShowProgressScreen(2);
        return;
    }
    mApp->mShowAcedStory = false;
    mApp->ShowTrophyRoom(1);
}

void StoryScreen::Draw(Graphics* g)
{
    if (mWin)
    {
        DrawWin(g);
        return;
    }
    if (SecondPack() && mDreamStarted)
    {
        DrawDream(g);
        return;
    }
    // NEXT slides in along its row from past the screen's left edge, which cuts its label as it
    // comes: the row is a view sliding across.
    if (TextDrawObserver* observer = GetTextDrawObserver();
        observer != nullptr && mNextButton->mVisible && mNextButton->Left() != mNextRestX)
        observer->ScrollingViewDrawn(TRect<int>(g->mClipRect.mX, int(g->mTransY) + mNextButton->Top(),
                                                g->mClipRect.mWidth, mNextButton->mHeight),
                                     true, false);
    DrawPage(g);
}

std::wstring StoryScreen::GetTitle(int stageIndex) const
{
    if (stageIndex >= 0 && stageIndex <= 11)
    {
        const StageWord& word = kStageWords[stageIndex];
        return StrFormat(mApp->mLoc.GetString(0x184, L"Stage %S").c_str(),
                         mApp->mLoc.GetString(word.id, word.fallback).c_str());
    }
    return StrFormat(mApp->mLoc.GetString(0x185, L"Stage %d").c_str(), stageIndex + 1);
}

std::wstring StoryScreen::GetHeading() const
{
    if (SecondPack() || mTextIndex == 1)
        return FirstEntry(mStageInfo, 0);
    return mApp->mLoc.GetString(0x186, L"A few choice words of\nBorrin Wisdom");
}

void StoryScreen::DrawPage(Graphics* g)
{
    const int w = mWidth;
    const int h = mHeight;
    DrawFramedRoomFill(g, TRect<int>(0, 0, w, h), 0x170B64, 0x120952);
    if (IMAGE_DLG_DIALOGBOX != nullptr)
        g->DrawImageBox(TRect<int>(0, 0, w, h), IMAGE_DLG_DIALOGBOX);

    int first = 0, last = 0;
    GetStageRange(&first, &last);
    const int index = mStage - first;
    DrawMasterCard(g, index);
    if (mStageInfo == nullptr)
        return;

    // The title heads the page as on the other screens, its group filling the page under it
    // down to NEXT on a display taller than the layout too.
    DrawTitle(g, GetTitle(index), mWidth, DIALOG_HEADER_FONT_OFFSET_Y);
    if (SecondPack())
        DrawPortraits(g);
    // The panel holds the heading, centred over a soft rule, and the text's box under it.
    const TRect<int> panel = GetPanel();
    DrawPageCard(g, panel);
    Font* headingFont = FONT_OVERLOAD16OUTLINE;
    if (headingFont == nullptr)
        return;
    const int pad = STORY_MASTER_TEXT_PAD_X;
    const TRect<int> headingBox(panel.mX + pad, GetHeadingTop(), panel.mWidth - 2 * pad, 0);
    const std::wstring heading = GetHeading();
    const int spacing = 5 * headingFont->GetMaxCharHeight() / 4;
    g->SetColor(Color::White);
    g->SetFont(headingFont);
    int lines = 0;
    g->WriteWordWrapped(headingBox, heading, spacing, 0, nullptr, -1, nullptr, &lines);
    const TRect<int> text = GetTextBox();
    const int rule = headingBox.mY + lines * spacing + (text.mY - headingBox.mY - lines * spacing) / 2;
    if (lines == 1 && rule < text.mY)
    {
        // Brightest in the middle, fading out towards both ends.
        const int half = headingBox.mWidth / 2, mid = headingBox.mX + half;
        const int thick = LayoutUnit();
        for (int x = 0; x < half; x += 2)
        {
            g->SetColor(Color(0x8090E0, 220 * (half - x) / half));
            g->FillRect(mid + x, rule, 2, thick);
            g->FillRect(mid - x - 2, rule, 2, thick);
        }
    }
}

int StoryScreen::NextRowY() const
{
    // As far above the screen's foot as on the layout: on a display taller than the layout the
    // page's group takes the room below it instead of leaving an empty band under NEXT.
    const DisplayLayout& display = mApp->mDisplay;
    return 2 * display.letterboxY + kNextRow * LayoutUnit();
}

TRect<int> StoryScreen::GetPanel() const
{
    // The group stands under the title, the panel reaching down to NEXT's row (on a display
    // taller than the layout as well).
    const DisplayLayout& display = mApp->mDisplay;
    const TRect<int> box = PageTextBox(display);
    const int u = LayoutUnit();
    const int top = (kTitleFoot + kGroupGap) * u;
    const int bottom = NextRowY() - kNextGap * u;
    // Across: centred on the text's box, reaching the side margin on the right.
    const int right = display.letterboxX + 480 * u + 2 * display.gutterWidth - kSideMargin * u;
    const int inflate = std::max(kPanelInflate, right - box.mX - box.mWidth);
    // At least as tall as the second pack's framed portrait with its frame.
    Image* framed = GetImageById(kFramedPortraitId);
    const int least =
        SecondPack() && framed != nullptr ? framed->mHeight + 2 * (STORY_SCREEN_CHAR_FRAME_GAP + u) : 0;
    return TRect<int>(box.mX - inflate, top, box.mWidth + 2 * inflate, std::max(least, bottom - top));
}

int StoryScreen::GetHeadingTop() const
{
    const TRect<int> panel = GetPanel();
    const TRect<int> text = GetTextBox();
    const int u = LayoutUnit();
    if (text.mHeight == 0)
        return panel.mY + kPanelPadTop * u;
    // Close over the text, the gap between them.
    const int headingH = HeadingLinesHeight(GetHeading(), panel.mWidth - 2 * STORY_MASTER_TEXT_PAD_X);
    return std::max(panel.mY + kPanelPadTop * u, text.mY - kHeadingGap * u - headingH);
}

TRect<int> StoryScreen::GetMasterCard() const
{
    const TRect<int> panel = GetPanel();
    const int u = LayoutUnit();
    const int left = mApp->mDisplay.letterboxX + kSideMargin * u;
    return TRect<int>(left, panel.mY, panel.mX - kCardGap * u - left, panel.mHeight);
}

void StoryScreen::DrawMasterCard(Graphics* g, int stageIndex)
{
    int m = GetCharacterForStage(stageIndex, 0);
    if (m < 0 || m > 9)
        m = 0;
    // The board unloads the busts' group as it takes over, while this page still slides off.
    // The second pack's framed portraits stand in the card (DrawPortraits).
    ResourceManager* resources = mApp->mResourceManager;
    const bool loaded =
        !mApp->mLoadGroupsOnDemand || (resources != nullptr && resources->IsGroupLoaded("CharSelect"));
    Image* large = loaded && !SecondPack() ? GetImageById(kLargePortraitId + m) : nullptr;
    const int u = LayoutUnit();
    const TRect<int> card = GetMasterCard();
    DrawPageCard(g, SecondPack() ? PortraitCard(card, GetImageById(kFramedPortraitId)) : card);
    if (large == nullptr)
        return;
    // The master seen from the waist up in his card, his coat fading out into the card above its
    // foot, so neither the card's rounded corners nor its foot cut him off flat.
    const float fit = std::min(kBustMostFit, float(card.mHeight - 2 * u) /
                                                 float(large->mHeight * (kBustGoneRow - kBustTopRow)));
    const float scale = CHARACTER_IMAGE_STORY_SCREEN_SCALE[m] * fit;
    const int w = int(large->mWidth * scale), h = int(large->mHeight * scale);
    const int x = card.mX + (card.mWidth - w) / 2;
    // Centred down the card, a soft glow round his head, the dark of the card under his coat.
    const int figureH = int(h * (kBustGoneRow - kBustTopRow));
    const int y = card.mY + (card.mHeight - figureH) / 2 - int(h * kBustTopRow);
    g->PushState();
    g->ClipRect(card.mX + u, card.mY + u, card.mWidth - 2 * u, card.mHeight - 2 * u);
    const int fadeTop = int(h * kBustFadeRow), fadeEnd = int(h * kBustGoneRow);
    const int imageH = large->GetHeight(), imageW = large->GetWidth();
    const auto sourceRow = [&](int row) { return int(int64_t(row) * imageH / h); };
    g->DrawImage(large, TRect<int>(x, y, w, fadeTop), TRect<int>(0, 0, imageW, sourceRow(fadeTop)));
    g->SetColorizeImages(true);
    const int strip = kFadeStrip * u;
    for (int row = fadeTop; row < fadeEnd; row += strip)
    {
        const int rows = std::min(strip, fadeEnd - row);
        g->SetColor(Color(255, 255, 255, 255 * (fadeEnd - row) / (fadeEnd - fadeTop)));
        g->DrawImage(
            large, TRect<int>(x, y + row, w, rows),
            TRect<int>(0, sourceRow(row), imageW, std::max(1, sourceRow(row + rows) - sourceRow(row))));
    }
    g->SetColorizeImages(false);
    g->PopState();
}

void StoryScreen::DrawPortraits(Graphics* g)
{
    int first = 0, last = 0;
    GetStageRange(&first, &last);
    const int index = mStage - first;
    Image* framed = GetImageById(kFramedPortraitId);
    const int w = framed != nullptr ? framed->mWidth : 0;
    const int h = framed != nullptr ? framed->mHeight : 0;
    int x = 0, y = 0;
    GetPortraitBoxPos(&x, &y);
    // The portrait and its frame grown about their middle to fill the card.
    const float fit = PortraitFit(GetMasterCard(), framed);
    const float cx = float(x) + float(w) / 2.0f, cy = float(y) + float(h) / 2.0f;
    const int shownW = int(float(w) * fit), shownH = int(float(h) * fit);
    VaskTransform2D toCentre, grow, back;
    toCentre.Translate(-(g->mTransX + cx), -(g->mTransY + cy));
    grow.Scale(fit, fit);
    back.Translate(g->mTransX + cx, g->mTransY + cy);
    Graphics::PushTransform(back * grow * toCentre, true);
    for (int i = 0; i < 2 && i < mPhase; ++i)
    {
        int alpha = 255;
        if (mFadeCounter > 0 && i == mPhase - 1)
            alpha = mFadeCounter * 255 / kFadeSteps;
        g->SetColorizeImages(true);
        if (i == 0)
        {
            g->SetColor(Color(255, 255, 255, alpha));
            DrawCharacterPlusFrame(g, mStage == last ? 0 : index, x, y);
        }
        else
        {
            g->SetColor(Color(255, 255, 255, int(mRevealTime.GetOutVal() * 255)));
            g->SetClipRect(int(cx) - shownW / 2, int(cy) - shownH / 2, shownW, shownH);
            DrawNewCharacterPlusFrame(g, index, x, y, kRenderer3D && mStage != last - 1);
            g->ClearClipRect();
        }
        g->SetColor(Color(255, 255, 255, alpha));
        g->SetColorizeImages(false);
    }
    Graphics::PopTransform();
    if (kRenderer3D)
    {
        mSparkles.Draw(g);
        mSparkles.DrawOverlay(g);
    }
}

void StoryScreen::DrawCharacterPlusFrame(Graphics* g, int index, int x, int y)
{
    if (index < 0 || index > 10)
        index = 11;
    Image* image = GetImageById((index == 10 ? kDusklenPortraitId : kFramedPortraitId) +
                                GetCharacterForStage(index, GetGameLevelPack()));
    if (image == nullptr)
        return;
    g->DrawImage(image, x, y);
    DrawPortraitFrame(g, image, x, y);
}

void StoryScreen::DrawNewCharacterPlusFrame(Graphics* g, int index, int x, int y, bool dream)
{
    if (index < 0 || index > 10)
        index = 10;
    Image* image = GetImageById(kDusklenPortraitId + GetCharacterForStage(index, GetGameLevelPack()));
    if (image == nullptr)
        return;
    if (!dream)
        g->DrawImage(image, x, y);
    else
        MiscEffectUtil::DrawDreamImage(g, image, 25.0, 20.0, mRevealTime.GetInVal(), x, y, mRevealAmp,
                                       mRevealPhase, 2, 2.5f);
    DrawPortraitFrame(g, image, x, y);
}

void StoryScreen::StartDreamTransition()
{
    if (mDreamSnapshot == nullptr && mWidgetManager != nullptr)
    {
        auto* snapshot = new MemoryImage();
        snapshot->Create(mWidgetManager->mWidth, mWidgetManager->mHeight, PixelFormat_RGBA8888);
        Graphics* g = snapshot->GetGraphics();
        mWidgetManager->DrawWidgetsTo(g);
        delete g;
        mDreamStart = mApp->mUpdateCount;
        mDreamSnapshot = snapshot;
        mContinueButton->SetVisible(false);
        mNextButton->SetVisible(false);
    }
    mDreamStarted = true;
}

void StoryScreen::DrawDream(Graphics* g)
{
    if (mDreamSnapshot == nullptr)
        return;
    const double t = (mApp->mUpdateCount - mDreamStart) / 100.0;
    if (t > mDreamAlpha.mInHigh)
        return;
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, int(255 * mDreamAlpha.GetOutVal(t))));
    MiscEffectUtil::DrawDreamImage(g, mDreamSnapshot, 15.0, 120.0, t, 0, 0, mDreamAmp, mDreamPhase, 2, 6.0f);
    g->SetColor(Color::White);
    g->SetColorizeImages(false);
}

} // namespace Vask
