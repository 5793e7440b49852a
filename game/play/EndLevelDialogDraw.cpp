// The end-of-level dialog's content: the blocks drawn in its pane and the measuring pass that
// sizes the pane's content widget. A context clipped to nothing measures: every block advances
// its y by the same steps and draws nothing.

#include "framework/app/VaskAppBase.h"
#include "framework/core/VaskString.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/TextDrawObserver.h"
#include "framework/graphics/VertexBatch.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/play/Board.h"
#include "game/play/EndLevelDialog.h"
#include "game/play/EndLevelWidget.h"
#include "game/play/InterfaceMgr.h"
#include "game/records/PlayerInfo.h"
#include "game/roles/AppRoles.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/GameHelpers.h"
#include "game/ui/PickerCommon.h"
#include "game/ui/SkelvButton.h"
#include "game/ui/SkelvScrollWidget.h"

#include <algorithm>
#include <cstdio>

namespace Vask
{

namespace
{

// The tally's palette: cyan for the big rows' labels, soft white for the small ones, and every
// figure in one warm gold.
constexpr int kLabelColor = 0x66FFFF;
constexpr int kValueColor = 0xFFD34A;
constexpr int kAcedColor = 0xFFFF99;
constexpr int kSmallLabelColor = 0xE4EAF8;
constexpr int kSmallValueColor = kValueColor;
constexpr int kPaleYellow = 0xFFFF88;
constexpr int kPaleGreen = 0x88FF88;
constexpr int kTipColor = 0xFDFD87;
constexpr int kWhite = 0xFFFFFF;
constexpr int kBlack = 0x000000;
constexpr int kDuelCountTicks = 200;
constexpr int kBarBlinkTicks = 800;
constexpr int kBarBlinkPeriod = 40;
constexpr int kCompleteFadeTicks = 20;
constexpr int kTopTen = 10;
constexpr int kFreshEntryLightness = 190;
// The results' panel: its margin inside the field's sides, its margin from the board's top and
// foot (over the masters' dome) and its frame's rim, in layout pixels of the 480x320 layout; the
// title's glow and the gap between the title and its stars.
constexpr int kPaneMargin = 4;
constexpr int kPaneEndMargin = 12;
constexpr int kPaneRim = 9;
constexpr int kTitleGlowColor = 0xFFC040;
constexpr int kTitleGlowAlpha = 110;
constexpr int kTitleStarGap = 8;
constexpr int kTitleTopGap = 10;

int FontHeight(Font* font)
{
    return font != nullptr ? font->GetHeight() : 0;
}

int MaxCharHeight(Font* font)
{
    return font != nullptr ? font->GetMaxCharHeight() : 0;
}

int Descent(Font* font)
{
    return font != nullptr ? font->GetDescent() : 0;
}

int DecorationOffset(Font* font)
{
    return font != nullptr ? font->GetDecorationOffset() : 0;
}

// Text in one font and colour on a context that may only measure. Without the font nothing is
// written and every width and height is 0.
class Pen
{
  public:
    explicit Pen(Graphics* g) : mG(g), mDraws(g->mClipRect.mWidth > 0 && g->mClipRect.mHeight > 0) {}

    bool Draws() const { return mDraws; }
    Font* GetFont() const { return mFont; }

    void Use(Font* font, int rgb, int alpha = 255)
    {
        mFont = font;
        mG->SetFont(font);
        mG->SetColor(Color(rgb, alpha));
    }
    void Use(int rgb, int alpha = 255) { mG->SetColor(Color(rgb, alpha)); }
    int Width(const std::wstring& text) const { return mFont != nullptr ? mFont->StringWidth(text) : 0; }
    // Baseline at y.
    void Left(const std::wstring& text, int x, int y)
    {
        if (mDraws && mFont != nullptr)
            mG->DrawString(text, x, y);
    }
    void Right(const std::wstring& text, int xRight, int y) { Left(text, xRight - Width(text), y); }
    void Centred(const std::wstring& text, int centreX, int y) { Left(text, centreX - Width(text) / 2, y); }
    // Word-wrapped into rect (height ignored) with the font's own line spacing; the height written.
    int Wrapped(const TRect<int>& rect, const std::wstring& text, int justification)
    {
        if (mFont == nullptr)
            return 0;
        if (!mDraws)
            return mG->GetWordWrappedHeight(rect.mWidth, text);
        return mG->WriteWordWrapped(rect, text, -1, justification);
    }
    // A 1-pixel line from x1 to x2 at y.
    void Line(int x1, int x2, int y, int rgb, int alpha = 255)
    {
        if (!mDraws)
            return;
        mG->SetColor(Color(rgb, alpha));
        mG->FillRect(x1, y, x2 - x1, 1);
    }
    void Picture(Image* image, int x, int y)
    {
        if (mDraws && image != nullptr)
            mG->DrawImage(image, x, y);
    }

  private:
    Graphics* mG;
    bool mDraws;
    Font* mFont = nullptr;
};

std::wstring Rank(int rank)
{
    return std::to_wstring(rank) + L".";
}

// A label and its number, as the duel rows show them.
std::wstring Row(const std::wstring& label, int value)
{
    return label + L" " + CommaSeparate(value);
}

std::wstring WithName(std::wstring text, const std::wstring& name)
{
    const size_t at = text.find(L"%S");
    if (at != std::wstring::npos)
        text.replace(at, 2, name);
    return text;
}

// A big tally row: label at the left in cyan, " Aced!!" after it when asked, the value
// right-aligned in gold; underline draws a line through the font's decoration offset.
void DrawBigRow(Graphics* g, int xLeft, int xRight, int y, const std::wstring& label, int value,
                bool underline, bool aced)
{
    Pen pen(g);
    Font* font = FONT_OVERLOAD16OUTLINE;
    if (font == nullptr)
        return;
    if (underline)
        pen.Line(xLeft, xRight, y + DecorationOffset(font), kLabelColor);
    pen.Use(font, kLabelColor);
    pen.Left(label, xLeft, y);
    if (aced)
    {
        pen.Use(kAcedColor);
        pen.Left(PickerText(578, L" Aced!!"), xLeft + pen.Width(label), y);
    }
    pen.Use(kValueColor);
    pen.Right(CommaSeparate(value), xRight, y);
}

} // namespace

TRect<int> EndLevelDialog::PaneRect() const
{
    // The field's width with an even margin either side; centred in the board's height, over the
    // veiled dome and its master, with one margin above and below.
    const TRect<int> field = mBoard->ScaledFieldRect();
    const int margin = kPaneMargin * LayoutUnit();
    const int end = kPaneEndMargin * LayoutUnit();
    return TRect<int>(field.mX + margin, end, std::max(0, field.mWidth - 2 * margin),
                      std::max(0, mBoard->mHeight - 2 * end));
}

int EndLevelDialog::TitleBaseline() const
{
    // Below the frame's rim, clear of it by the title's own rise.
    Font* font = FONT_OVERLOAD24GRAD1;
    const int rise = font != nullptr ? font->GetAscent() - font->GetAscentPadding() : 0;
    return PaneRect().mY + (kPaneRim + kTitleTopGap) * LayoutUnit() + rise;
}

void EndLevelDialog::DrawTitleBand(Graphics* g, const TRect<int>& pane)
{
    Font* font = FONT_OVERLOAD24GRAD1;
    if (font == nullptr || mDialogHeader.empty())
        return;
    const int unit = LayoutUnit();
    const int baseline = TitleBaseline();
    const int rise = font->GetAscent() - font->GetAscentPadding();
    const int centreX = pane.mX + pane.mWidth / 2;
    // A warm glow behind the title: an ellipse from the frame's rim to the title's foot, strongest
    // at its middle and fading out to nothing at its edge, laid in small cells.
    const int halfW =
        std::min(pane.mWidth - 2 * kPaneRim * unit, font->StringWidth(mDialogHeader) + 80 * unit) / 2;
    const int halfH = rise / 2 + kTitleTopGap * unit;
    const int centreY = baseline - rise / 2;
    const int cell = 2 * unit;
    for (int y = -halfH; y < halfH; y += cell)
        for (int x = -halfW; x < halfW; x += cell)
        {
            const float dx = (float(x) + 0.5f * float(cell)) / float(halfW);
            const float dy = (float(y) + 0.5f * float(cell)) / float(halfH);
            const float fade = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
            const int alpha = int(float(kTitleGlowAlpha) * fade * fade);
            if (alpha <= 0)
                continue;
            g->SetColor(Color(kTitleGlowColor, alpha));
            g->FillRect(centreX + x, centreY + y, cell, cell);
        }
    Graphics title(*g);
    title.Translate(pane.mX, 0);
    DrawTitle(&title, mDialogHeader, pane.mWidth, baseline);
    // A gold star either side of the title, as tall as its capitals.
    if (Image* star = IMAGE_DLG_LITTLE_GOLD_STAR)
    {
        const int size = rise;
        const int half = font->StringWidth(mDialogHeader) / 2 + kTitleStarGap * unit;
        g->SetColor(Color::White);
        for (const int x : {centreX - half - size, centreX + half})
            g->DrawImage(star, TRect<int>(x, baseline - size, size, size),
                         TRect<int>(0, 0, star->GetWidth(), star->GetHeight()));
    }
}

void EndLevelDialog::Draw(Graphics* g)
{
    if (mBoard == nullptr)
        return;
    // One even veil over everything behind the results (the frame, its dome and the master
    // included), then their framed panel over the field, whole. The veil slides with the board.
    DimBehind(g, Board::kResultsVeilAlpha, mBoard->SlideOffset());
    // While it slides in or off, or rides along with the sliding board, the dialog's lines run
    // past the screen's edge on their way.
    const bool across = mBoard->SlideOffset().mX != 0;
    if (TextDrawObserver* observer = IsScrolling() || across ? GetTextDrawObserver() : nullptr)
    {
        int width = 0, height = 0;
        GetScreenSize(&width, &height);
        observer->ScrollingViewDrawn(TRect<int>(0, 0, width, height), across, IsScrolling());
    }
    // The panel stands where the board puts it at rest and slides with the dialog's pane and
    // buttons.
    Graphics pane(*g);
    pane.Translate(mBoard->mX - mX, -BOARD_END_LEVEL_DIALOG_Y);
    const TRect<int> box = PaneRect();
    DrawDialogFill(&pane, GetFillRect(box), kDialogFillBody, kDialogFillStripe);
    pane.SetColor(Color::White);
    if (IMAGE_DLG_DIALOGBOX != nullptr)
        pane.DrawImageBox(box, IMAGE_DLG_DIALOGBOX);
    DrawTitleBand(&pane, box);
    pane.SetColor(Color::White);
}

int EndLevelDialog::GetContentHeight()
{
    Graphics measure(nullptr);
    measure.mClipRect = TRect<int>(0, 0, 0, 0);
    const int ticks = mTallyTicks;
    const int completeTicks = mCompleteTicks;
    const int gap = mBlockGap;
    mBlockGap = 0;
    mRowsPitch = 0;
    mTallyTicks = kMeasureTicks;
    if (mJustBeatAdventure)
        mCompleteTicks = kMeasureTicks;
    DrawContents(&measure);
    mTallyTicks = ticks;
    mCompleteTicks = completeTicks;
    mBlockGap = gap;
    return mDrawY;
}

int EndLevelDialog::CountSpreadBlocks() const
{
    // The adventure's progress views keep their own spacing.
    if (mAdventureWinView || mJustBeatAdventure)
        return 0;
    return int(mShowTwoPlayerResult) + int(mShowStats) + int(!mMessage.empty()) + int(!mTip.empty()) +
           int(mShowHighScores);
}

void EndLevelDialog::DrawContents(Graphics* outer)
{
    // The blocks stand mBlockGap apart, the first mBlockGap below the pane's top.
    Graphics spread(*outer);
    spread.Translate(0, mBlockGap);
    Graphics* g = &spread;
    bool first = true;
    const auto nextBlock = [&]
    {
        if (!first)
            mDrawY += mBlockGap;
        first = false;
    };
    mDrawY = 0;
    if (!mAdventureWinView || mCompleteTicks != 0)
    {
        mScrollWidget->SetScrollMode(ScrollWidget::SCROLL_VERTICAL);
        // The bottom shadow tells of more content below: none when it all shows.
        mScrollWidget->mShowBottomShadow = mContentWidget->mHeight > mScrollWidget->mHeight;
        // The pane runs under the panel's rim: its shadow stays inside the rim's window.
        const TRect<int> box = PaneRect();
        const int windowLeft = box.mX + kPaneRim * LayoutUnit() + (mBoard->mX - mX);
        const int windowRight = box.mX + box.mWidth - kPaneRim * LayoutUnit() + (mBoard->mX - mX);
        mScrollWidget->mShadowInsetX = std::max(
            {0, windowLeft - mScrollWidget->mX, mScrollWidget->mX + mScrollWidget->mWidth - windowRight});
        if (mCompleteTicks != 0)
            DrawAdventureComplete(g);
    }
    else
    {
        mScrollWidget->mShowBottomShadow = false;
        DrawAdventureWin(g);
    }
    if (mShowTwoPlayerResult)
    {
        nextBlock();
        DrawTwoPlayerResult(g);
    }
    if (mShowStats)
    {
        nextBlock();
        DrawStats(g);
    }
    if (!mMessage.empty())
    {
        nextBlock();
        DrawChallengeResult(g);
    }
    if (!mTip.empty())
    {
        nextBlock();
        DrawTip(g);
    }
    if (mShowHighScores)
    {
        nextBlock();
        DrawHighScores(g);
    }
    // The extent includes the room above the first block and the two shares below the last.
    mDrawY += 3 * mBlockGap;
}

void EndLevelDialog::DrawAdventureWin(Graphics* g)
{
    const PlayerInfo* profile = mApp->mPlayerInfo;
    Image* image = IMAGE_DLG_MASTERSTAGE;
    if (profile == nullptr || mStage < profile->mPackLastStage || image == nullptr)
        return;
    Pen pen(g);
    mScrollWidget->SetScrollMode(ScrollWidget::SCROLL_NONE);
    const int y = mDrawY + END_LEVEL_ADV_WIN_DRAW_Y;
    const int x = END_LEVEL_SCROLL_W / 2 - image->GetWidth() / 2;
    // The clip stays: in the final stage the bar is all the dialog shows.
    g->ClipRect(0, y, mWidth, image->GetHeight());
    pen.Use(kWhite);
    pen.Picture(image, x, y);

    int segments = std::clamp(mLevel + 1, 1, 5);
    if (mTallyTicks < kBarBlinkTicks && (mTallyTicks / kBarBlinkPeriod) % 2 == 0)
        --segments;
    if (Image* bar = IMAGE_DLG_MASTERSTAGEPROGBAR; bar != nullptr && pen.Draws())
        g->DrawImage(bar, x + END_LEVEL_MASTER_STAGE_PROGRESS_BAR_SEG_OFFSET_X,
                     y + END_LEVEL_MASTER_STAGE_PROGRESS_BAR_SEG_OFFSET_Y,
                     TRect<int>(0, 0, END_LEVEL_MASTER_STAGE_PROGRESS_BAR_SEG_OFFSET_W[segments],
                                bar->GetCelHeight()));
    mDrawY = y + image->GetHeight() + END_LEVEL_GAP_H;
}

void EndLevelDialog::DrawAdventureComplete(Graphics* g)
{
    Pen pen(g);
    int y = mDrawY + END_LEVEL_ADV_COMPLETE_DRAW_Y;
    const int alpha = mCompleteTicks < kCompleteFadeTicks ? mCompleteTicks * 255 / kCompleteFadeTicks : 255;

    pen.Use(FONT_OVERLOAD24OUTLINE, 0xFFFF00, alpha);
    const std::wstring title = PickerText(147, L"Adventure Complete!");
    pen.Left(title, (mWidth - pen.Width(title)) / 2, y);
    y += FontHeight(FONT_OVERLOAD24OUTLINE) + 10;

    Font* font = FONT_OVERLOAD16OUTLINE;
    const int left = END_LEVEL_COL_SPACING_W;
    const int right = END_LEVEL_SCROLL_W - END_LEVEL_COL_SPACING_W;
    const int step =
        FontHeight(font) + mApp->GetInteger("ENDLEVELDIALOG_ADVENTURECOMPLETE_FONT_LINESPACING", 0);
    const struct
    {
        std::wstring label;
        std::wstring value;
    } rows[] = {
        {PickerText(148, L"Retries:"), std::to_wstring(mRetries)},
        {PickerText(149, L"Efficiency Bonus:"), CommaSeparate(mEfficiencyBonusShown)},
        {PickerText(150, L"Final Score:"), CommaSeparate(mAdventureTotalShown)},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        if (i > 0)
            y += step;
        pen.Use(font, kPaleYellow, alpha);
        pen.Left(rows[i].label, left, y);
        pen.Use(kPaleGreen, alpha);
        pen.Right(rows[i].value, right, y);
    }
    y += DecorationOffset(font);
    pen.Line(left, right, y, kWhite, alpha);
    pen.Line(left, right, y + 1, kBlack, alpha);
    mDrawY = y + 1 + END_LEVEL_GAP_H;
}

void EndLevelDialog::DrawTwoPlayerResult(Graphics* g)
{
    Pen pen(g);
    const LogicMgr& rules = *mBoard->Logic();
    const RulesSnapshot now = rules.Snapshot();
    const int y = mDrawY + END_LEVEL_TWO_PLAYER_DRAW_Y;
    const int s1 = now.mScore[0];
    const int s2 = now.mScore[1];
    const int top = std::max(s1, s2);
    // Both scores count up together; the product needs 64 bits for scores above 10.7 million.
    const int shown =
        mTallyTicks < kDuelCountTicks ? static_cast<int>(int64_t(mTallyTicks) * top / kDuelCountTicks) : top;
    const bool secondWon = s1 < s2;
    const bool done = !mShowDuelTallies || mTallyTicks > kDuelCountTicks - 1 || s1 <= shown || s2 <= shown;

    std::wstring headline;
    if (s1 == s2)
        headline = PickerText(151, L"It's a Tie!");
    else if (done && !secondWon)
        headline = WithName(PickerText(152, L"%S Wins!"), StringToWString(rules.PlayerNameOf(0)));
    else if (done)
    {
        const std::wstring name = StringToWString(rules.PlayerNameOf(1));
        headline = WithName(PickerText(153, L"%S Wins!"), mApp->GetString(rules.PlayerNameOf(1), name));
    }
    Font* big = FONT_OVERLOAD24OUTLINE;
    const int width = END_LEVEL_SCROLL_W;
    pen.Use(big, kPaleGreen);
    pen.Centred(headline, width / 2, y);
    if (!mShowDuelTallies)
    {
        mDrawY = y + Descent(big) + 10;
        return;
    }

    const int spacing = END_LEVEL_COL_SPACING_W;
    int end = y;
    for (int player = 0; player < 2; ++player)
    {
        const int centre = player == 0 ? width / 4 + spacing : 3 * width / 4 - spacing;
        const int left = player == 0 ? spacing : width / 2 + spacing;
        const int right = player == 0 ? width / 2 - spacing : width - spacing;
        int cy = y;
        pen.Use(FONT_OVERLOAD16OUTLINE, kPaleYellow);
        cy += MaxCharHeight(FONT_OVERLOAD16OUTLINE) + Descent(big);
        pen.Centred(GetLocalizedPlayerName(rules.PlayerNameOf(player)), centre, cy);

        pen.Use(big, kPaleYellow);
        cy += MaxCharHeight(big);
        pen.Centred(CommaSeparate(std::min(now.mScore[player], shown)), centre, cy);
        cy += Descent(big);
        pen.Line(left, right, cy - 2, kPaleYellow);

        pen.Use(FONT_PLAIN, kPaleYellow);
        cy += MaxCharHeight(FONT_PLAIN);
        const int step = FontHeight(FONT_PLAIN) - 3;
        if (done)
        {
            const AppRoles& app = *mApp;
            const int streak = app.mDuelTally.mWinner == player ? app.mDuelTally.mWinStreak : 0;
            const std::wstring rows[] = {
                Row(PickerText(154, L"Wins:"), app.mDuelTally.mWins[player]),
                Row(PickerText(155, L"Streak:"), streak),
                Row(PickerText(156, L"Fevers:"), app.mDuelTally.mFevers[player]),
                Row(PickerText(157, L"Points:"), app.mDuelTally.mPoints[player]),
            };
            for (int i = 0; i < 4; ++i)
                pen.Centred(rows[i], centre, cy + i * step);
            cy += 3 * step;
        }
        end = std::max(end, cy);
    }
    mDrawY = end;
}

void EndLevelDialog::DrawStats(Graphics* g)
{
    LogicMgr& rules = *mBoard->Logic();
    const int xA = END_LEVEL_STATS_X1A_X;
    const int xB = END_LEVEL_STATS_X1B_X;
    const int x2 = END_LEVEL_STATS_X2A_X;
    const int x2r = x2 + END_LEVEL_STATS_X2B_X;
    const int x3 = x2r + END_LEVEL_STATS_X3A_X;
    const bool adventureWon = mMode == ENDLEVEL_ADVENTURE_WON;
    const bool underline = adventureWon;

    int y = 0;
    if (mDrawY == 0)
        y = END_LEVEL_STATS_DRAW_Y;
    else if (!mJustBeatAdventure || mCompleteTicks != 0 || mAdventureWinView)
        y = mDrawY + END_LEVEL_GAP_H;
    else
        y = mDrawY + END_LEVEL_STATS_DRAW2_Y;

    const int h = FontHeight(FONT_OVERLOAD16OUTLINE);
    int row = y + h - 5;
    const int bigStep = adventureWon ? h + 5 : h;
    const int smallStep = FontHeight(FONT_OVERLOAD12OUTLINE);

    if (mCompleteTicks == 0)
    {
        if (adventureWon)
        {
            DrawBigStat(g, xA, xB, row, PickerText(134, L"Total Score:"), mAdventureTotalShown, underline);
            row += bigStep;
        }
    }
    else
        row += END_LEVEL_GAP_H;

    const bool beat = rules.BeatLevel();
    if (beat && mAceScore > 0)
    {
        DrawBigStat(g, xA, xB, row, PickerText(579, L"Ace Score:"), mAceScore, underline);
        row += bigStep;
    }
    const GameMode mode = mBoard->Mode();
    const std::wstring scoreLabel = mode == GAMEMODE_ADVENTURE || mode == GAMEMODE_ADVENTURE_DUSKLEN
                                        ? PickerText(135, L"Level Score:")
                                        : PickerText(136, L"Score:");
    // A level without an ace score (none in the catalogue) is never shown as aced.
    if (beat && mAceScore > 0 && mLevelScoreShown > mAceScore)
        DrawBigStatAced(g, xA, xB, row, scoreLabel, mLevelScoreShown, underline);
    else
        DrawBigStat(g, xA, xB, row, scoreLabel, mLevelScoreShown, underline);
    row += bigStep;

    if (adventureWon && mTryBonus > 0)
    {
        std::wstring label;
        switch (rules.Snapshot().mReplayGrade)
        {
        case 3:
            label = PickerText(139, L"Win on 3rd Try:");
            break;
        case 2:
            label = PickerText(138, L"Win on 2nd Try:");
            break;
        case 1:
            label = PickerText(137, L"Win on 1st Try:");
            break;
        default:
            label = PickerText(140, L"Try Bonus:");
            break;
        }
        DrawBigStat(g, xA, xB, row, label, mTryBonusShown, underline);
        row += bigStep;
    }

    DrawSmallStat(g, x2, x2r, row, PickerText(141, L"Shots:"), mShots);
    DrawSmallStat(g, x2, x2r, row + smallStep, PickerText(142, L"Free Balls:"), mFreeBalls);
    DrawSmallStat(g, x2, x2r, row + 2 * smallStep, PickerText(143, L"% Cleared:"), mPercentCleared);
    DrawSmallStat(g, x3, xB, row, PickerText(144, L"Shot Points:"), mShotPoints);
    DrawSmallStat(g, x3, xB, row + smallStep, PickerText(145, L"Fever Points:"), mFeverPoints);
    DrawSmallStat(g, x3, xB, row + 2 * smallStep, PickerText(146, L"Style Points:"), mStylePoints);
    mDrawY = row + 3 * smallStep;
}

void EndLevelDialog::DrawBigStat(Graphics* g, int xLeft, int xRight, int y, const std::wstring& label,
                                 int value, bool underline)
{
    DrawBigRow(g, xLeft, xRight, y, label, value, underline, false);
}

void EndLevelDialog::DrawBigStatAced(Graphics* g, int xLeft, int xRight, int y, const std::wstring& label,
                                     int value, bool underline)
{
    DrawBigRow(g, xLeft, xRight, y, label, value, underline, true);
}

void EndLevelDialog::DrawSmallStat(Graphics* g, int xLeft, int xRight, int y, const std::wstring& label,
                                   int value)
{
    DrawSmallStat(g, xLeft, xRight, y, label, CommaSeparate(value));
}

void EndLevelDialog::DrawSmallStat(Graphics* g, int xLeft, int xRight, int y, const std::wstring& label,
                                   const std::wstring& value)
{
    Pen pen(g);
    pen.Use(FONT_PLAIN, kSmallLabelColor);
    pen.Left(label, xLeft, y);
    pen.Use(kSmallValueColor);
    pen.Right(value, xRight, y);
}

void EndLevelDialog::DrawChallengeResult(Graphics* g)
{
    Pen pen(g);
    const int box = mDrawY == 0 ? END_LEVEL_CHALLENGE_TEXT_BIG_H : END_LEVEL_CHALLENGE_TEXT_SMALL_H;
    pen.Use(FONT_OVERLOAD24OUTLINE, kPaleYellow);
    const int width = END_LEVEL_SCROLL_W - 2;
    const int textHeight = pen.GetFont() != nullptr ? g->GetWordWrappedHeight(width, mMessage) : 0;
    const int top = std::max(box / 2 - textHeight / 2 - 8, 0);
    const int y = mDrawY + top;
    const int written = pen.Wrapped(TRect<int>(2, y, width, 0), mMessage, 0);
    mDrawY = y + written + 10;
}

void EndLevelDialog::DrawTip(Graphics* g)
{
    Pen pen(g);
    pen.Use(FONT_PLAIN, kTipColor);
    const int h = pen.Wrapped(
        TRect<int>(END_LEVEL_TEXT2_X, mDrawY, END_LEVEL_TEXT_RIGHT_X - END_LEVEL_TEXT2_X, 0), mTip, -1);
    Image* icon = IMAGE_DLG_TIP;
    const int iconHeight = icon != nullptr ? icon->GetHeight() : 0;
    pen.Use(kWhite);
    pen.Picture(icon, END_LEVEL_TEXT1_X, mDrawY + (h - iconHeight) / 2);
    mDrawY += std::max(h, iconHeight) + 2;
}

int EndLevelDialog::FreshEntryColor(int ticks)
{
    // Full lightness would turn blue and violet dark on the navy panel: a paler tint of each hue.
    return AppProperties::HSLToRGB(ticks % 255, 255, kFreshEntryLightness) & 0xFFFFFF;
}

void EndLevelDialog::DrawHighScores(Graphics* g)
{
    if (mHighScores == nullptr)
        return;
    Pen pen(g);
    Font* font = FONT_OVERLOAD12OUTLINE;
    pen.Use(font, kWhite);
    int y = mDrawY;
    pen.Line(END_LEVEL_STATS_X1A_X, END_LEVEL_STATS_X1B_X, y, kWhite);
    pen.Use(kWhite);
    y += MaxCharHeight(font);
    const std::wstring title = PickerText(133, L"New High Score!");
    pen.Left(title, (mWidth - pen.Width(title)) / 2, y);
    y += MaxCharHeight(font);

    const int c1 = END_LEVEL_HIGHSCORE_COL1_X;
    const int c2 = c1 + END_LEVEL_HIGHSCORE_COL2_X;
    const int c3 = c2 + END_LEVEL_HIGHSCORE_COL3_X;
    const int step = FontHeight(font);
    if (!pen.Draws())
    {
        // Where the rows stand, for the pane to end between two of them.
        int rise = 0, drop = 0;
        for (Font* rowFont : {font, FONT_OVERLOADMONO12})
            if (rowFont != nullptr)
            {
                rise = std::max(rise, rowFont->GetAscent() - rowFont->GetAscentPadding());
                drop = std::max(drop, rowFont->GetDescent());
            }
        mRowsTop = y - rise;
        mRowsPitch = step;
        mRowsHeight = rise + drop;
    }
    int rank = 1;
    for (const HighScoreEntry& entry : *mHighScores)
    {
        if (rank > kTopTen)
            break;
        const int color = entry.mIsFresh ? FreshEntryColor(mTallyTicks) : kWhite;
        pen.Use(font, color);
        pen.Left(Rank(rank), c1, y);
        pen.Left(GetLocalizedPlayerName(entry.mName), c2, y);
        pen.Use(FONT_OVERLOADMONO12, color);
        pen.Right(CommaSeparate(entry.mScore), c3, y);
        y += step;
        ++rank;
    }
    pen.Use(kWhite);
    for (; rank <= kTopTen; ++rank)
    {
        pen.Left(Rank(rank), c1, y);
        y += step;
    }
    mDrawY = y + END_LEVEL_HIGHSCORE_GAP_H;
}

} // namespace Vask
