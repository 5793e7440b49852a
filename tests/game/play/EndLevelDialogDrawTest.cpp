// The end-of-level dialog drawn headless at 960 x 640 from the generated bundle: the tally's labels
// and values in their colours, the measured content height against a drawn pass, the duel rows
// once the count passes the lower score, the top-ten ranks, " Aced!!" and the cleared share.
// The drawn dialog is written to build/end_level.png.
#include "game/play/EndLevelDialog.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "framework/app/TextReportFields.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/TextDrawObserver.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/BoardFrameFixture.h"
#include "game/Catalogue/Resources.h"
#include "game/RecordingFont.h"
#include "game/play/CharacterMgr.h"
#include "game/play/EndLevelWidget.h"
#include "game/play/InterfaceMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/SkelvScrollWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

// Where a board part was drawn: its name, the context's translation and clip.
struct DrawnPart
{
    std::string mName;
};
using DrawnParts = std::vector<DrawnPart>;

void Note(DrawnParts* parts, const char* name)
{
    parts->push_back({name});
}

struct NotedMasters : CharacterMgr
{
    explicit NotedMasters(DrawnParts* parts) : mParts(parts) {}
    void DrawBack(Graphics*, Graphics*, Board*) override { Note(mParts, "master back"); }
    void Draw(Graphics*, Board*) override { Note(mParts, "master"); }
    DrawnParts* mParts;
};

struct NotedFrame : InterfaceMgr
{
    NotedFrame(Board* board, DrawnParts* parts) : InterfaceMgr(board), mParts(parts) {}
    void DrawBack(Graphics*) override { Note(mParts, "frame back"); }
    DrawnParts* mParts;
};

class EndLevelDialogDraw : public VaskTest::BoardFrameFixture
{
  protected:
    void SetUp() override
    {
        OpenBoard({"LoadingThread", "LoadCommon", "Dialog"});
        if (IsSkipped() || HasFatalFailure())
            return;
        mApp->mWidth = kWidth;
        mApp->mHeight = kHeight;
        mApp->mWidgetManager->Resize(kWidth, kHeight);
        MakeBoard();
    }

    EndLevelDialog& Dialog() { return *Vask::BoardTestAccess::Of(mBoard)->mEndLevelDialog; }
    void Play(GameMode mode)
    {
        Vask::BoardTestAccess::Of(mBoard)->mGameMode = mode;
        mApp->mGameMode = mode;
    }
    // The content drawn on the screen context at the content widget's place; the height reached.
    int DrawContentPass()
    {
        Graphics g;
        EndLevelDialog& d = Dialog();
        g.Translate(d.mX + d.mScrollWidget->mX, d.mY + d.mScrollWidget->mY);
        d.DrawContents(&g);
        return d.mDrawY;
    }
    // A quick-play level's full top ten, its first entry the player's fresh one.
    std::list<HighScoreEntry> FullTopTen()
    {
        Play(GAMEMODE_QUICKPLAY);
        Vask::LogicMgrTestAccess::Of(Vask::BoardTestAccess::Of(mBoard)->mLogicMgr)->mScore[0] = 6000;
        std::list<HighScoreEntry> scores(10);
        int score = 20000;
        for (HighScoreEntry& entry : scores)
        {
            entry.mName = "P" + std::to_string(score);
            entry.mScore = score -= 1000;
        }
        scores.front().mIsFresh = true;
        return scores;
    }
    // Pixels of the content area whose colour is within tolerance of rgb.
    int CountNear(const std::vector<uint8_t>& px, int rgb, const TRect<int>& area)
    {
        const Pixel want{(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF};
        int n = 0;
        for (int y = area.mY; y < area.mY + area.mHeight; ++y)
            for (int x = area.mX; x < area.mX + area.mWidth; ++x)
                if (Diff(PixelAt(px, x, y), want) < 40)
                    ++n;
        return n;
    }
};

TEST_F(EndLevelDialogDraw, QuickPlayTallyShowsCyanLabelsAndGoldValues)
{
    Play(GAMEMODE_QUICKPLAY);
    Vask::LogicMgrTestAccess::Of(Vask::BoardTestAccess::Of(mBoard)->mLogicMgr)->mScore[0] = 42000;
    mBoard->InitEndLevelDialog(ENDLEVEL_OTHER, false);
    mBoard->ShowEndLevelDialog();
    EndLevelDialog& d = Dialog();
    ASSERT_TRUE(mApp->mWidgetManager->HasWidget(&d));
    ASSERT_GT(d.mContentHeight, 0);

    Graphics g;
    g.SetColor(Color(0, 0, 0));
    g.FillRect(0, 0, kWidth, kHeight);
    mApp->mWidgetManager->DrawScreen();
    const std::vector<uint8_t> px = ReadScreen("end_level.png");

    const TRect<int> content(d.mX + d.mScrollWidget->mX, d.mY + d.mScrollWidget->mY, END_LEVEL_SCROLL_W,
                             std::min(d.mContentHeight, d.mScrollWidget->mHeight));
    // The big row: "Score:" at the left in cyan, 42,000 right-aligned in gold.
    const int half = END_LEVEL_STATS_X1A_X + (END_LEVEL_STATS_X1B_X - END_LEVEL_STATS_X1A_X) / 2;
    const TRect<int> left(content.mX, content.mY, half, content.mHeight);
    const TRect<int> right(content.mX + half, content.mY, END_LEVEL_SCROLL_W - half, content.mHeight);
    EXPECT_GT(CountNear(px, 0x66FFFF, left), 20) << "labels";
    EXPECT_GT(CountNear(px, 0xFFD34A, right), 20) << "values";
    // The cyan label's rows bound the big row; the small rows stand under it.
    int top = content.mY + content.mHeight, foot = content.mY;
    for (int y = content.mY; y < content.mY + content.mHeight; ++y)
        if (CountNear(px, 0x66FFFF, TRect<int>(left.mX, y, left.mWidth, 1)) > 0)
        {
            top = std::min(top, y);
            foot = y + 1;
        }
    ASSERT_LT(top, foot);
    EXPECT_EQ(CountNear(px, 0xFFD34A, TRect<int>(left.mX, top, left.mWidth, foot - top)), 0)
        << "no value on the label side";
    // The small rows' figures are in the same gold as the big one.
    const int below = content.mY + content.mHeight - foot;
    EXPECT_GT(CountNear(px, 0xFFD34A, TRect<int>(content.mX, foot, END_LEVEL_SCROLL_W, below)), 20)
        << "small figures";
}

TEST_F(EndLevelDialogDraw, MeasuredHeightIsTheFinishedDuelLayoutAndTheCountPassesBigScores)
{
    Play(GAMEMODE_DUEL);
    LogicMgr& rules = *Vask::BoardTestAccess::Of(mBoard)->mLogicMgr;
    Vask::LogicMgrTestAccess::Of(rules).mTwoPlayer = true;
    Vask::LogicMgrTestAccess::Of(rules).mScore[0] = 20000000;
    Vask::LogicMgrTestAccess::Of(rules).mScore[1] = 15000000;
    mBoard->InitEndLevelDialog(ENDLEVEL_OTHER, false);
    EndLevelDialog& d = Dialog();
    ASSERT_TRUE(d.mShowDuelTallies);
    ASSERT_EQ(WStringToString(d.mDialogHeader), "Results");

    // The content widget holds the finished layout, spread over the pane.
    const int finished = d.mContentWidget->mHeight;
    d.mTallyTicks = 250;
    EXPECT_EQ(DrawContentPass(), finished) << "the finished layout";
    // A third of the way the count (6.6 million) is below both scores: no duel rows yet.
    d.mTallyTicks = 66;
    EXPECT_LT(DrawContentPass(), finished);
    // Three quarters of the way it has passed the lower score: the rows are in. The count
    // 150 x 20,000,000 needs more than 32 bits.
    d.mTallyTicks = 150;
    EXPECT_EQ(DrawContentPass(), finished);
}

TEST_F(EndLevelDialogDraw, TextsOfTheTallyAndTheTopTen)
{
    VaskTest::RecordingFont small, mono, big, plain;
    // The bundle's fonts come back however the test ends.
    struct Restore
    {
        Font* fonts[5] = {FONT_OVERLOAD12OUTLINE, FONT_OVERLOADMONO12, FONT_OVERLOAD16OUTLINE, FONT_PLAIN,
                          FONT_OVERLOAD24OUTLINE};
        ~Restore()
        {
            FONT_OVERLOAD12OUTLINE = fonts[0];
            FONT_OVERLOADMONO12 = fonts[1];
            FONT_OVERLOAD16OUTLINE = fonts[2];
            FONT_PLAIN = fonts[3];
            FONT_OVERLOAD24OUTLINE = fonts[4];
        }
    } restore;
    FONT_OVERLOAD12OUTLINE = &small;
    FONT_OVERLOADMONO12 = &mono;
    FONT_OVERLOAD16OUTLINE = &big;
    FONT_PLAIN = &plain;
    auto texts = [](const VaskTest::RecordingFont& font)
    {
        std::vector<std::string> out;
        for (const auto& line : *font.mLines)
            out.push_back(WStringToString(line.text));
        return out;
    };
    auto has = [](const std::vector<std::string>& lines, const std::string& text)
    { return std::find(lines.begin(), lines.end(), text) != lines.end(); };

    Play(GAMEMODE_QUICKPLAY);
    LogicMgr& rules = *Vask::BoardTestAccess::Of(mBoard)->mLogicMgr;
    Vask::LogicMgrTestAccess::Of(rules).mScore[0] = 6000;
    Vask::LogicMgrTestAccess::Of(rules).mPegs.clear();
    Vask::LogicMgrTestAccess::Of(rules).mLevelPegsHit = 4;
    std::list<HighScoreEntry> scores(6);
    int score = 9000;
    for (HighScoreEntry& entry : scores)
    {
        entry.mName = "P" + std::to_string(score);
        entry.mScore = score -= 1000;
    }
    std::next(scores.begin(), 2)->mIsFresh = true;
    EndLevelDialog& d = Dialog();
    d.Init(ENDLEVEL_OTHER, &scores);
    mBoard->ResizeEndLevelDialog();
    ASSERT_TRUE(d.mShowHighScores);
    EXPECT_EQ(d.mContentHeight, d.GetContentHeight());
    // Shorter than the pane, the content spreads out to fill it, and no further.
    EXPECT_EQ(DrawContentPass(), d.mContentWidget->mHeight);
    EXPECT_GE(d.mContentWidget->mHeight, d.mContentHeight);
    EXPECT_LE(d.mContentWidget->mHeight, d.mScrollWidget->mHeight);

    // Six entries, then the bare ranks up to 10.
    std::vector<std::string> ranks;
    for (const std::string& text : texts(small))
        if (!text.empty() && text.back() == '.')
            ranks.push_back(text);
    for (const std::string& text : texts(mono))
        if (!text.empty() && text.back() == '.')
            ranks.push_back(text);
    EXPECT_EQ(ranks, (std::vector<std::string>{"1.", "2.", "3.", "4.", "5.", "6.", "7.", "8.", "9.", "10."}));
    EXPECT_EQ(texts(mono).size(), 6u + 4u) << "six scores and the four bare ranks";
    EXPECT_TRUE(has(texts(small), "New High Score!"));
    // A level without pegs shows "% Cleared:" 0: the label in the left column under "Shots:", its
    // number right-aligned with the shots' (each label is followed by its value).
    const std::vector<VaskTest::RecordingFont::Line> lines = *plain.mLines;
    const auto row = [&](const std::wstring& label) {
        return std::find_if(lines.begin(), lines.end(), [&](const auto& line) { return line.text == label; });
    };
    const auto cleared = row(L"% Cleared:");
    const auto shotsRow = row(L"Shots:");
    ASSERT_NE(cleared, lines.end());
    ASSERT_NE(shotsRow, lines.end());
    ASSERT_NE(std::next(cleared), lines.end());
    EXPECT_EQ(std::next(cleared)->text, L"0");
    EXPECT_EQ(cleared->x, shotsRow->x);
    const auto rightEdge = [&](const VaskTest::RecordingFont::Line& line)
    { return line.x + plain.StringWidth(line.text); };
    EXPECT_EQ(rightEdge(*std::next(cleared)), rightEdge(*std::next(shotsRow)));
    EXPECT_FALSE(has(texts(plain), "0%"));

    // The tip is drawn as it stands, a leading "Tip:" included.
    for (const wchar_t* tip : {L"Tip: aim low.", L"Aim low, tip: yes."})
    {
        plain.mLines->clear();
        d.mTip = tip;
        DrawContentPass();
        EXPECT_TRUE(has(texts(plain), WStringToString(tip))) << WStringToString(tip);
    }
    d.mTip.clear();

    // " Aced!!" from the step the shown level score passes the ace score on.
    small.mLines->clear();
    EXPECT_FALSE(has(texts(big), " Aced!!")) << "no ace score for a level outside the catalogue";
    big.mLines->clear();
    d.mAceScore = 5000;
    d.mLevelScoreShown = 5000;
    DrawContentPass();
    EXPECT_FALSE(has(texts(big), " Aced!!"));
    EXPECT_TRUE(has(texts(big), "Ace Score:"));
    d.mLevelScoreShown = 5001;
    DrawContentPass();
    EXPECT_TRUE(has(texts(big), " Aced!!"));

    // Without fonts and images the blocks measure nothing and draw nothing.
    FONT_OVERLOAD12OUTLINE = FONT_OVERLOADMONO12 = FONT_OVERLOAD16OUTLINE = FONT_PLAIN = nullptr;
    FONT_OVERLOAD24OUTLINE = nullptr;
    d.mMessage = L"A message";
    d.mTip = L"A tip";
    EXPECT_GE(d.GetContentHeight(), 0);
    DrawContentPass();
}

// The tip's sign stands left of the tip's words, clear of them, level with their block: the words
// (which start with "Tip:" themselves) carry the line.
TEST_F(EndLevelDialogDraw, TheTipsSignStandsClearLeftOfItsWords)
{
    ASSERT_NE(IMAGE_DLG_TIP, nullptr);
    struct Seen : TextDrawObserver
    {
        void TextDrawn(Font& font, const std::wstring& text, int x, int baseline, const TRect<int>&) override
        {
            if (text.rfind(L"Tip:", 0) == 0 || !words.empty())
                words.push_back(LineBox(font, text, x, baseline));
        }
        void ScrollingViewDrawn(const TRect<int>&, bool, bool) override {}
        void ArtDrawn(const ArtDraw& art) override
        {
            if (art.image == IMAGE_DLG_TIP)
                sign.push_back(art.dest);
        }
        std::vector<TRect<int>> words, sign;
    } seen;
    Play(GAMEMODE_QUICKPLAY);
    Dialog().mTip = L"Tip: the fire button launches the ball, the wheel fine-tunes your aim.";
    SetTextDrawObserver(&seen);
    DrawContentPass();
    SetTextDrawObserver(nullptr);
    ASSERT_EQ(seen.sign.size(), 1u);
    ASSERT_FALSE(seen.words.empty());
    const TRect<int>& sign = seen.sign[0];
    int left = seen.words[0].mX, top = seen.words[0].mY, bottom = top;
    for (const TRect<int>& line : seen.words)
    {
        left = std::min(left, line.mX);
        bottom = std::max(bottom, line.mY + line.mHeight);
    }
    EXPECT_GE(left - (sign.mX + sign.mWidth), 8) << "a clear gap between the sign and the words";
    const int middle = sign.mY + sign.mHeight / 2;
    EXPECT_GT(middle, top);
    EXPECT_LT(middle, bottom);
}

} // namespace

namespace
{

// Wherever the dialog stands, the master and the frame's back layer (the dome) are drawn once, by
// the board behind the dialog's veil: the dialog draws none of them over its frame.
TEST_F(EndLevelDialogDraw, TheDomeStaysBehindTheVeil)
{
    Play(GAMEMODE_QUICKPLAY);
    mBoard->InitEndLevelDialog(ENDLEVEL_OTHER, false);
    mBoard->ShowEndLevelDialog();
    EndLevelDialog& d = Dialog();
    ASSERT_TRUE(mApp->mWidgetManager->HasWidget(&d));

    DrawnParts parts;
    NotedMasters masters(&parts);
    CharacterMgr* const savedMasters = Vask::BoardTestAccess::Of(mBoard)->mCharacterMgr;
    Vask::BoardTestAccess::Of(mBoard)->mCharacterMgr = &masters;
    Vask::BoardTestAccess::Of(mBoard)->mInterfaceMgr = std::make_unique<NotedFrame>(mBoard.get(), &parts);

    for (const int y : {0, -40, 12})
    {
        parts.clear();
        d.CancelScroll();
        d.Resize(mBoard->mX + BOARD_END_LEVEL_DIALOG_X, y, d.mWidth, d.mHeight);
        mApp->mWidgetManager->DrawScreen();
        EXPECT_TRUE(parts.empty()) << "the dialog at y " << y;
        Graphics g;
        mBoard->Draw(&g);
        for (const char* name : {"master back", "master", "frame back"})
        {
            const auto drawn = std::count_if(parts.begin(), parts.end(),
                                             [&](const DrawnPart& p) { return p.mName == name; });
            EXPECT_EQ(drawn, 1) << name << " at y " << y;
        }
    }
    Vask::BoardTestAccess::Of(mBoard)->mCharacterMgr = savedMasters;
}

// The framed panel lies inside the field with one even margin either side and stands centred in
// the board's height over the masters' dome; the title stands inside its frame, the scrolling
// content below the title, and the buttons inside the panel clear of its foot.
TEST_F(EndLevelDialogDraw, ThePanelIsCentredOverTheDomeWithItsContentInside)
{
    Play(GAMEMODE_QUICKPLAY);
    mBoard->InitEndLevelDialog(ENDLEVEL_OTHER, false);
    mBoard->ShowEndLevelDialog();
    EndLevelDialog& d = Dialog();
    d.CancelScroll();
    mBoard->ResizeEndLevelDialog();
    const TRect<int> field = mBoard->ScaledFieldRect();
    const TRect<int> pane = d.PaneRect();
    const int left = pane.mX - field.mX;
    EXPECT_GT(left, 0);
    EXPECT_EQ(field.mX + field.mWidth - (pane.mX + pane.mWidth), left);
    EXPECT_GT(pane.mY, 0);
    EXPECT_LT(pane.mY, field.mY);
    EXPECT_EQ(mBoard->mHeight - (pane.mY + pane.mHeight), pane.mY);
    EXPECT_GT(d.TitleBaseline(), pane.mY);
    EXPECT_GE(d.mY + d.mScrollWidget->mY, mBoard->mY + d.TitleBaseline());
    for (const Widget* button : {static_cast<Widget*>(d.mYesButton), static_cast<Widget*>(d.mNoButton)})
    {
        ASSERT_NE(button, nullptr);
        EXPECT_GT(button->mY, mBoard->mY + d.TitleBaseline());
        EXPECT_LT(button->mY + button->mHeight, mBoard->mY + pane.mY + pane.mHeight);
    }
}

// A full top ten after the tally runs past the pane: the pane ends between two rows, so the
// first look shows whole rows and no bottom shadow; the player's own row, flashing through the
// hues, reads on the panel at every step (a contrast of at least 4.5 to 1).
TEST_F(EndLevelDialogDraw, TheTopTenShowsWholeRowsAndTheFreshRowReadsAtEveryStep)
{
    std::list<HighScoreEntry> scores = FullTopTen();
    EndLevelDialog& d = Dialog();
    d.Init(ENDLEVEL_OTHER, &scores);
    d.CancelScroll();
    mBoard->ResizeEndLevelDialog();
    const SkelvScrollWidget& pane = *d.mScrollWidget;
    ASSERT_GT(d.mRowsPitch, 0);
    ASSERT_GT(d.mContentWidget->mHeight, pane.mHeight) << "the table runs past the pane";
    const int into = pane.mHeight - d.mRowsTop;
    ASSERT_GT(into, 0) << "the pane shows some of the table";
    EXPECT_TRUE(into % d.mRowsPitch == 0 || into % d.mRowsPitch >= d.mRowsHeight)
        << "the pane's bottom cuts a row " << into % d.mRowsPitch << " pixels in";
    EXPECT_EQ(pane.CutDepthBelow(), 0);

    const auto luminance = [](int rgb)
    {
        double sum = 0.0;
        const double weights[3] = {0.2126, 0.7152, 0.0722};
        for (int c = 0; c < 3; ++c)
        {
            const double v = double((rgb >> (16 - 8 * c)) & 0xFF) / 255.0;
            sum += weights[c] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return sum;
    };
    const double panel = luminance(kDialogFillBody);
    for (int ticks = 0; ticks < 255; ++ticks)
    {
        const double row = luminance(EndLevelDialog::FreshEntryColor(ticks));
        EXPECT_GE((row + 0.05) / (panel + 0.05), 4.5) << "step " << ticks;
    }
}

// A top ten that runs past the pane stays where the finger leaves it: once the count has ended
// the pane does not scroll by itself, and it rests on the tally as it came in.
TEST_F(EndLevelDialogDraw, TheTopTenScrollsOnlyUnderTheFinger)
{
    std::list<HighScoreEntry> scores = FullTopTen();
    EndLevelDialog& d = Dialog();
    d.Init(ENDLEVEL_OTHER, &scores);
    d.CancelScroll();
    mBoard->ResizeEndLevelDialog();
    mBoard->ShowEndLevelDialog();
    SkelvScrollWidget& pane = *d.mScrollWidget;
    ASSERT_GT(d.mContentWidget->mHeight, pane.mHeight) << "the table runs past the pane";
    const float start = pane.mScrollOffset.y;
    for (int step = 0; step < 3000; ++step)
    {
        d.Update();
        pane.Update();
    }
    ASSERT_EQ(d.mShotPointsShown, d.mShotPoints) << "the count has ended";
    EXPECT_EQ(pane.mScrollOffset.y, start) << "the pane moved by itself";
    EXPECT_EQ(pane.mVelocity.y, 0.0f);
}

// A touch or a drag on the dialog away from its buttons and pane moves nothing.
TEST_F(EndLevelDialogDraw, TheDialogIsNeverDragged)
{
    Play(GAMEMODE_QUICKPLAY);
    mBoard->InitEndLevelDialog(ENDLEVEL_OTHER, false);
    mBoard->ShowEndLevelDialog();
    EndLevelDialog& d = Dialog();
    d.CancelScroll();
    d.Resize(mBoard->mX + BOARD_END_LEVEL_DIALOG_X, 0, d.mWidth, d.mHeight);
    d.MouseDown(5, 5, 1);
    d.MouseDrag(60, 80);
    d.MouseMove(70, 90);
    d.MouseUp(60, 80, 1);
    d.MouseLeave();
    EXPECT_EQ(d.mX, mBoard->mX + BOARD_END_LEVEL_DIALOG_X);
    EXPECT_EQ(d.mY, 0);
}

// The adventure's Next Level button in its play look, drawn alone on black: one clean glossy bar
// as wide as the button, its top and bottom edges straight along the middle (no knobs where the
// slices of a round picture repeat). Written to build/next_level_button.png.
TEST_F(EndLevelDialogDraw, NextLevelButtonIsOneCleanBar)
{
    Play(GAMEMODE_ADVENTURE);
    mApp->mCurStage = 3;
    mApp->mCurLevel = 2;
    mBoard->InitEndLevelDialog(ENDLEVEL_ADVENTURE_WON, false);
    mBoard->ShowEndLevelDialog();
    EndLevelDialog& d = Dialog();
    ASSERT_TRUE(d.mNoButtonPlayLook);
    DialogButton& button = *d.mNoButton;
    ASSERT_TRUE(button.mVisible);

    Graphics g;
    g.SetColor(Color(0, 0, 0));
    g.FillRect(0, 0, kWidth, kHeight);
    Graphics at(g);
    at.Translate(button.mX, button.mY);
    button.Draw(&at);
    const std::vector<uint8_t> px = ReadScreen("next_level_button.png");

    // The lit rows of each column across the middle four fifths of the button.
    const auto lit = [&](int x, int y) { return Sum(PixelAt(px, x, y)) > 60; };
    int minTop = kHeight, maxTop = -1, minBottom = kHeight, maxBottom = -1;
    for (int x = button.mX + button.mWidth / 10; x < button.mX + button.mWidth * 9 / 10; ++x)
    {
        int top = -1, bottom = -1;
        for (int y = button.mY; y < button.mY + button.mHeight; ++y)
            if (lit(x, y))
            {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        ASSERT_GE(top, 0) << "a gap in the bar at x " << x;
        minTop = std::min(minTop, top);
        maxTop = std::max(maxTop, top);
        minBottom = std::min(minBottom, bottom);
        maxBottom = std::max(maxBottom, bottom);
    }
    EXPECT_LE(maxTop - minTop, 1) << "top edge from row " << minTop << " to " << maxTop;
    EXPECT_LE(maxBottom - minBottom, 1) << "bottom edge from row " << minBottom << " to " << maxBottom;
    // The bar fills the button's height, less its rim.
    EXPECT_GE(minBottom - maxTop, button.mHeight * 3 / 4);
}

} // namespace
