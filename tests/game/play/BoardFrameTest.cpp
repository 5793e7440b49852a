// Headless frames of the board at 960 x 640 with the bundle's art and a generated level: the
// field objects where the board's units put them, the level start, the ribbons and the pause
// dimming. The last frame is written to build/board_frame.png for a person to look at.

#include "framework/app/TextCheckRecorder.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/TextDrawObserver.h"
#include "framework/widgets/WidgetManager.h"
#include "game/BoardFrameFixture.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Hole.h"
#include "game/Field/LayoutConstants.h"
#include "game/SkelvanderApp.h"
#include "game/play/Board.h"
#include "game/play/BoardRenderer.h"
#include "game/play/DialWidget.h"
#include "game/play/Effect.h"
#include "game/play/EffectMgr.h"
#include "game/play/InterfaceMgr.h"
#include "game/records/PlayerInfo.h"
#include "game/rules/FloatingText.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "tests/framework/app/TenWideFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

class BoardFrameTest : public VaskTest::BoardFrameFixture
{
  protected:
    void SetUp() override { Open({"Game", "Dialog", "Interface", "Fever"}); }
    // The level's fever bin with that sub-id, or null.
    Hole* FeverBin(int subId) const
    {
        for (PhysObj* obj : Vask::BoardTestAccess::Of(mBoard)->mField.mObjects)
            if (auto* hole = dynamic_cast<Hole*>(obj); hole && hole->mId == "fever" && hole->mSubId == subId)
                return hole;
        return nullptr;
    }
    void Open(std::initializer_list<const char*> groups)
    {
        OpenBoard(groups);
        if (IsSkipped() || HasFatalFailure())
            return;
        MakeBoard();
#ifdef VASK_BUNDLE_DIR
        ASSERT_TRUE(mBoard->Levels().LoadLevel(std::string(VASK_BUNDLE_DIR) + "/levels/s01l1.dat"));
        // The level's introduction is cut short: every peg shows and the rules wait.
        Vask::BoardTestAccess::Of(mBoard)->mLogicMgr->SpeedTransition();
        Vask::BoardTestAccess::Of(mBoard)->mLogicMgr->SetState(LOGIC_NONE);
#endif
        ASSERT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mHasBackgroundObj);
        // The first frame makes the background picture's texture; later frames show it.
        DrawFrame();
    }

    // Draws the board (and its overlay) as the widget manager does and reads the screen back.
    // Draws the board through renderer when given, else through its own.
    void DrawFrame(bool overlay = false, BoardRenderer* renderer = nullptr)
    {
        Graphics g;
        g.SetColor(Color::Black);
        g.FillRect(0, 0, kWidth, kHeight);
        g.SetColor(Color::White);
        Graphics dial(g);
        g.Translate(mBoard->mX, mBoard->mY);
        if (renderer != nullptr)
            renderer->Draw(&g);
        else
            mBoard->Draw(&g);
        if (overlay)
        {
            if (renderer != nullptr)
                renderer->DrawOverlay(&g);
            else
                mBoard->DrawOverlay(&g);
            dial.Translate(Vask::BoardTestAccess::Of(mBoard)->mDialWidget->mX,
                           Vask::BoardTestAccess::Of(mBoard)->mDialWidget->mY);
            Vask::BoardTestAccess::Of(mBoard)->mDialWidget->DrawOverlay(&dial);
        }
        mPixels = ReadScreen("board_frame.png");
    }
    Pixel At(int x, int y) const
    {
        return PixelAt(mPixels, x, y);
    }

    std::vector<uint8_t> mPixels;
};

TEST_F(BoardFrameTest, APegStandsWhereTheBoardUnitsPutItAndTheFieldStartsBlack)
{
    // An orange peg at field (100, 200): pixel (G + 187, 256) at this height.
    auto* peg = new Ball(true);
    peg->SetIsRir(true);
    peg->SetRirType(RirType_Orange);
    peg->SetPos(100, 200);
    Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(peg);
    DrawFrame();
    const Pixel shown = At(mBoard->Display().gutterWidth + 187, 256);
    EXPECT_GT(shown[0], shown[2] + 60) << "orange: " << shown[0] << "," << shown[1] << "," << shown[2];
    const Pixel field = At(mBoard->Display().gutterWidth + 100, 500);
    EXPECT_GT(Sum(field), 30) << "the background shows";

    // The level's start: black for 10 steps, then the background fades in over 20.
    LogicMgr& rules = *Vask::BoardTestAccess::Of(mBoard)->mLogicMgr;
    rules.SetState(LOGIC_INITLEVEL);
    Vask::LogicMgrTestAccess::Of(rules).mStateFrame = 10;
    DrawFrame();
    EXPECT_EQ(Sum(At(mBoard->Display().gutterWidth + 100, 500)), 0);
    Vask::LogicMgrTestAccess::Of(rules).mStateFrame = 20;
    DrawFrame();
    const int half = Sum(At(mBoard->Display().gutterWidth + 100, 500));
    EXPECT_GT(half, 0);
    EXPECT_LT(half, Sum(field));
    Vask::LogicMgrTestAccess::Of(rules).mStateFrame = 30;
    DrawFrame();
    EXPECT_NEAR(Sum(At(mBoard->Display().gutterWidth + 100, 500)), Sum(field), 6);
}

TEST_F(BoardFrameTest, BothRibbonsStandSideBySideAndTheFullPauseKeeps155Of255)
{
    ASSERT_NE(IMAGE_TINYBLUERIBBON, nullptr);
    ASSERT_NE(IMAGE_TINYACEDRIBBON, nullptr);
    DrawFrame();
    const int x = BOARD_DOUBLE_RIBBON_RHS_OFFSET_X;
    const int w = IMAGE_TINYACEDRIBBON->GetWidth();
    const int y = IMAGE_TINYBLUERIBBON->GetHeight() / 2;
    const Pixel blueBefore = At(mBoard->mX + x + IMAGE_TINYBLUERIBBON->GetWidth() / 2, y);
    const Pixel acedBefore = At(mBoard->mX + x - w / 2, y);

    Vask::BoardTestAccess::Of(mBoard)->mLevelCleared = Vask::BoardTestAccess::Of(mBoard)->mLevelAced = true;
    DrawFrame();
    EXPECT_NE(At(mBoard->mX + x + IMAGE_TINYBLUERIBBON->GetWidth() / 2, y), blueBefore) << "blue ribbon";
    EXPECT_NE(At(mBoard->mX + x - w / 2, y), acedBefore) << "aced ribbon, left of it";

    // Full pause: the field keeps 155/255 of its value away from the paused sign.
    Vask::BoardTestAccess::Of(mBoard)->mLevelCleared = Vask::BoardTestAccess::Of(mBoard)->mLevelAced = false;
    DrawFrame(true);
    const Pixel lit = At(mBoard->Display().gutterWidth + 100, 560);
    Vask::BoardTestAccess::Of(mBoard)->mPause.mFade = 10;
    Vask::BoardTestAccess::Of(mBoard)->mPause.mCount = 1;
    DrawFrame(true);
    const Pixel dim = At(mBoard->Display().gutterWidth + 100, 560);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(dim[c], lit[c] * 155 / 255, 3) << "channel " << c;
}

// A cleared (and aced) level's ribbons stand on the top rail, over the fever meter's column or, on
// a left-handed board, over the ball tube's: in either hand none of their pixels lies in the drawn
// box of a column's frame or of a score pod's frame, nor off the board, over the wheel's column.
TEST_F(BoardFrameTest, TheRibbonsStandClearOfTheFramesAroundThem)
{
    std::vector<std::string> errors;
    ASSERT_TRUE(mSession.LoadGroup("IP", &errors)) << (errors.empty() ? "" : errors.front());
    ASSERT_TRUE(ExtractResourcesByName(&mSession.GetManager(), "IP", true));
    Image* tube = IMAGE_IP_BALLOFRAME;
    Image* column = IMAGE_IP_FEVERMETER_FRAME;
    ASSERT_TRUE(tube && column && IMAGE_IP_LEFT_WINDOW_FRAME && IMAGE_IP_RIGHT_WINDOW_FRAME);
    PlayerInfo profile;
    mApp->mPlayerInfo = &profile;
    InterfaceMgr& frame = *Vask::BoardTestAccess::Of(mBoard)->mInterfaceMgr;
    const int columnX = BOARD_W - column->GetWidth();
    // Each frame alone where the frame's back pass puts it.
    const std::function<void(Graphics&)> frames[] = {
        [&](Graphics& g) { frame.DrawTubeFrame(&g); },
        [&](Graphics& g)
        { g.DrawImage(IMAGE_IP_LEFT_WINDOW_FRAME, INTERFACE_BALLOTRON_OFFSET_X - 1 + tube->GetWidth(), 0); },
        [&](Graphics& g) { g.DrawImage(column, columnX, 0); },
        [&](Graphics& g)
        { g.DrawImage(IMAGE_IP_RIGHT_WINDOW_FRAME, columnX - IMAGE_IP_RIGHT_WINDOW_FRAME->GetWidth(), 0); },
    };
    for (const bool leftHanded : {false, true})
    {
        profile.mLeftHanded = leftHanded;
        mBoard->SetPadLayout(!leftHanded);
        const char* hand = leftHanded ? "left-handed" : "right-handed";
        // The box of each frame's visible pixels.
        std::vector<TRect<int>> boxes;
        for (const auto& draw : frames)
        {
            {
                Graphics g;
                g.SetColor(Color::Black);
                g.FillRect(0, 0, kWidth, kHeight);
                g.Translate(mBoard->mX, mBoard->mY);
                draw(g);
            }
            const std::vector<uint8_t> alone = ReadScreen("board_ribbon_frame.png");
            int left = kWidth, top = kHeight, right = -1, bottom = -1;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    if (Sum(PixelAt(alone, x, y)) > 0)
                    {
                        left = std::min(left, x), right = std::max(right, x);
                        top = std::min(top, y), bottom = std::max(bottom, y);
                    }
            ASSERT_GE(right, left) << hand << ": a frame shows nothing";
            boxes.emplace_back(left, top, right - left + 1, bottom - top + 1);
        }
        Vask::BoardTestAccess::Of(mBoard)->mLevelCleared = Vask::BoardTestAccess::Of(mBoard)->mLevelAced =
            false;
        DrawFrame();
        const std::vector<uint8_t> bare = mPixels;

        const struct
        {
            bool cleared, aced;
            const char* what;
        } cases[] = {{true, false, "cleared"}, {true, true, "cleared and aced"}, {false, true, "aced alone"}};
        for (const auto& c : cases)
        {
            Vask::BoardTestAccess::Of(mBoard)->mLevelCleared = c.cleared;
            Vask::BoardTestAccess::Of(mBoard)->mLevelAced = c.aced;
            DrawFrame();
            bool drawn = false;
            int onFrames = 0, offBoard = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                {
                    if (Diff(PixelAt(mPixels, x, y), PixelAt(bare, x, y)) <= 24)
                        continue;
                    drawn = true;
                    onFrames += std::any_of(boxes.begin(), boxes.end(),
                                            [&](const TRect<int>& box) { return box.Contains(x, y); });
                    offBoard += x < mBoard->mX || x >= mBoard->mX + BOARD_W;
                }
            EXPECT_TRUE(drawn) << hand << ", " << c.what;
            EXPECT_EQ(onFrames, 0) << hand << ", " << c.what << ": ribbon pixels on the frames";
            EXPECT_EQ(offBoard, 0) << hand << ", " << c.what << ": ribbon pixels over the wheel's column";
        }
    }
    mApp->mPlayerInfo = nullptr;
}

TEST_F(BoardFrameTest, TheWheelFireButtonAndFastForwardButtonShowBesideTheField)
{
    ASSERT_NE(IMAGE_INT_WHEEL, nullptr);
    ASSERT_NE(IMAGE_INT_FIRE_BUTTON, nullptr);
    ASSERT_NE(IMAGE_IP_FFWD_BUTTON, nullptr);
    DrawFrame(true);
    const DialWidget& dial = *Vask::BoardTestAccess::Of(mBoard)->mDialWidget;
    EXPECT_GT(Sum(At(dial.mX + BOARD_INT_WHEEL_X + IMAGE_INT_WHEEL->GetCelWidth() / 2,
                     BOARD_INT_WHEEL_Y + IMAGE_INT_WHEEL->GetHeight() / 2)),
              30)
        << "wheel";
    EXPECT_GT(Sum(At(dial.mX + BOARD_FIRE_BUTTON_X + IMAGE_INT_FIRE_BUTTON->GetWidth() / 2,
                     BOARD_FIRE_BUTTON_Y + IMAGE_INT_FIRE_BUTTON->GetHeight() / 2)),
              30)
        << "fire button";

    // The fast-forward button shows while a shot is awaited.
    const int fx = mBoard->mX + Vask::BoardTestAccess::Of(mBoard)->mFastForward.mRect.mX +
                   BOARD_FFWD_RECT_EXTRA_X + IMAGE_IP_FFWD_BUTTON->GetWidth() / 2;
    const int fy = Vask::BoardTestAccess::Of(mBoard)->mFastForward.mRect.mY + BOARD_FFWD_RECT_EXTRA_Y +
                   IMAGE_IP_FFWD_BUTTON->GetHeight() / 2;
    const Pixel without = At(fx, fy);
    Vask::BoardTestAccess::Of(mBoard)->mLogicMgr->SetState(LOGIC_PRESHOT);
    DrawFrame(true);
    EXPECT_NE(At(fx, fy), without);
}

// The text checks as the game runs them, keeping where the labels named fell in the frame.
struct LabelsSeen : TextCheckRecorder
{
    void LabelDrawn(const std::wstring& label, const TRect<int>& area) override
    {
        TextCheckRecorder::LabelDrawn(label, area);
        mSeen[label].push_back(area);
        mInOrder.emplace_back(label, area);
    }
    std::map<std::wstring, std::vector<TRect<int>>> mSeen;
    std::vector<std::pair<std::wstring, TRect<int>>> mInOrder;
};

TEST_F(BoardFrameTest, TheFeverPlatesPaintedTitleReadsAsWordsAtRestAndSwinging)
{
    ASSERT_NE(IMAGE_FEVERSCORE, nullptr);
    Effect* plate = Vask::BoardTestAccess::Of(mBoard)->mEffectMgr->AddFeverScoreText();
    plate->mDuration = 100;
    VaskTest::TenWideFont font;
    // At rest, then swinging out an eighth of a turn.
    for (const int frame : {40, 90})
    {
        plate->mFrame = frame;
        LabelsSeen checks;
        checks.SetScreen(TRect<int>(0, 0, kWidth, kHeight));
        checks.SetFrame(frame);
        SetTextDrawObserver(&checks);
        DrawFrame();
        // Upright one box; turned, a chain of boxes along it.
        const std::vector<TRect<int>>& pieces = checks.mSeen[L"FEVER SCORE"];
        ASSERT_EQ(pieces.size() == 1, frame == 40) << frame;
        const TRect<int> title = pieces[pieces.size() / 2];
        // A ball's "+10,000" rising over the title hides it; one on the plate's body below does not.
        Graphics g;
        g.SetFont(&font);
        const int x = title.mX + title.mWidth / 2 - 35, y = title.mY + title.mHeight / 2 + 5;
        g.DrawString(L"+10,000", x, y + 2 * title.mHeight);
        EXPECT_TRUE(checks.Cover().Covers().empty()) << frame;
        g.DrawString(L"+10,000", x, y);
        SetTextDrawObserver(nullptr);
        ASSERT_FALSE(checks.Cover().Covers().empty()) << frame;
        for (const auto& cover : checks.Cover().Covers())
            EXPECT_EQ(cover.text, L"FEVER SCORE") << frame;
        if (frame == 40)
        {
            EXPECT_LT(title.mHeight, IMAGE_FEVERSCORE->GetHeight() / 2) << "the title's band only";
            EXPECT_LT(title.mWidth, IMAGE_FEVERSCORE->GetWidth());
        }
    }
}

// The same with the game's fonts and the atlas of the field's pieces, for the rules' own texts.
class BoardTextFrameTest : public BoardFrameTest
{
  protected:
    void SetUp() override { Open({"LoadingThread", "Game", "Dialog", "Interface", "Fever"}); }
};

// "Free Ball!" rises from the bucket, here at the field's right edge: from its first step, small
// in the bucket's mouth, until it has grown whole above the tray, neither the bucket nor the
// frame beside the field hides it, and it stays on the screen.
TEST_F(BoardTextFrameTest, FreeBallRisesFromTheBucketUncoveredAndOnTheScreen)
{
    Hole* bucket = Vask::BoardTestAccess::Of(mBoard)->mField.GetBucket();
    ASSERT_NE(bucket, nullptr);
    LogicMgr& rules = *Vask::BoardTestAccess::Of(mBoard)->mLogicMgr;
    rules.ActivateFreeBall(true);
    Ball ball(false);
    ball.mBallId = 1;
    rules.FreeBallHit(bucket, &ball);
    const std::wstring text = L"Free Ball!";
    for (int step = 0; step < 24; ++step)
    {
        Vask::BoardTestAccess::Of(mBoard)->mFloatingTextMgr->Update();
        LabelsSeen checks;
        checks.SetScreen(TRect<int>(0, 0, kWidth, kHeight));
        checks.SetFrame(step);
        SetTextDrawObserver(&checks);
        DrawFrame(true);
        SetTextDrawObserver(nullptr);
        EXPECT_FALSE(checks.mSeen[text].empty()) << "step " << step << ": not drawn";
        for (const auto& cover : checks.Cover().Covers())
            EXPECT_NE(cover.text, text) << "step " << step << ": covered by " << cover.artName;
        for (const auto& overflow : checks.Fit().Overflows())
            EXPECT_NE(overflow.text, text) << "step " << step << ": past the screen";
    }
}

// A shot's score flies off the field's top into its score pod, where the pod's figure is drawn
// over it: on its way and arrived it passes, not hidden. A text standing there, or moving down
// into the field, is still hidden by a figure drawn over it.
TEST_F(BoardTextFrameTest, AScoreFlyingIntoItsPodPassesUnderThePodsFigure)
{
    struct Case
    {
        const char* name;
        float fromY, toY; // its way in field units, from step 10 to step 20, at x 170
        int frame;        // the step drawn; each case's text then stands at y -20
        bool passing;
    };
    TRect<int> at; // where the text reads, standing
    for (const Case& c : {Case{"standing", -20, -20, 15, false}, Case{"on its way up", 80, -120, 15, true},
                          Case{"arrived", 80, -20, 20, true}, Case{"on its way down", -220, 180, 15, false}})
    {
        Vask::BoardTestAccess::Of(mBoard)->mFloatingTextMgr->Clear();
        FloatingText* score =
            Vask::BoardTestAccess::Of(mBoard)->mLogicMgr->AddStandardText("94,000", 170, c.fromY, 12);
        score->mDuration = 20;
        score->mScale = 0.75f; // shrinking on its way, drawn through its picture
        score->mPosKeys.emplace_back(VaskVector2(170, c.fromY), 10);
        score->MoveTo(170, c.toY, 10);
        score->mFrame = c.frame - 1;
        score->Update();
        ASSERT_NEAR(score->mY, -20.0f, 1e-3f) << c.name;

        LabelsSeen checks;
        checks.SetScreen(TRect<int>(0, 0, kWidth, kHeight));
        SetTextDrawObserver(&checks);
        DrawFrame();
        const std::vector<TRect<int>>& seen = checks.mSeen[L"94,000"];
        // The pod's figure over the middle of where the standing text reads.
        if (!c.passing)
        {
            ASSERT_FALSE(seen.empty()) << c.name;
            at = seen.front();
        }
        VaskTest::TenWideFont font;
        Graphics g;
        g.SetFont(&font);
        g.DrawString(L"180,980", at.mX + at.mWidth / 2 - 35, at.mY + at.mHeight / 2 + 5);
        SetTextDrawObserver(nullptr);
        const auto& covers = checks.Cover().Covers();
        const bool hidden =
            std::any_of(covers.begin(), covers.end(),
                        [](const TextCoverRecorder::Cover& cover) { return cover.text == L"94,000"; });
        EXPECT_EQ(hidden, !c.passing) << c.name;
    }
    Vask::BoardTestAccess::Of(mBoard)->mFloatingTextMgr->Clear();
}

// Under the fever camera (the zoom doubled, its frame in) a bin's value shows whole where the
// camera puts it, and fades out before the camera window's edge would cut it.
TEST_F(BoardFrameTest, UnderTheCameraABinsValueShowsWholeOrNotAtAll)
{
    Hole* bin = FeverBin(3);
    ASSERT_NE(bin, nullptr);
    bin->SetPos(325, 300);
    bin->mVisible = true;
    // Where the value lands unzoomed.
    LabelsSeen plain;
    SetTextDrawObserver(&plain);
    DrawFrame(true);
    SetTextDrawObserver(nullptr);
    const std::wstring value = L"100,000";
    ASSERT_FALSE(plain.mSeen[value].empty());
    const TRect<int> q = plain.mSeen[value].back();
    const float h = float(mBoard->Display().boardHeight);
    struct Case
    {
        const char* name;
        float x, y; // where the value's middle is put on the screen
        bool shown;
    };
    for (const Case& c : {Case{"in the middle", kWidth / 2.0f, kHeight / 2.0f, true},
                          Case{"on the window's bottom edge", kWidth / 2.0f, kHeight - 4.0f, false},
                          Case{"on its left edge", 4.0f, kHeight / 2.0f, false}})
    {
        // The camera doubles about c: the value's middle m lands on 2 m - c.
        const float cx = 2.0f * (float(q.mX) + float(q.mWidth) / 2.0f) - c.x;
        const float cy = 2.0f * (float(q.mY) + float(q.mHeight) / 2.0f) - c.y;
        Vask::BoardTestAccess::Of(mBoard)->mZoom.mAmount = 1.0f;
        Vask::BoardTestAccess::Of(mBoard)->mZoom.mEnabled = true;
        Vask::BoardTestAccess::Of(mBoard)->mZoom.mFever = true;
        Vask::BoardTestAccess::Of(mBoard)->mZoom.mFade = 20;
        Vask::BoardTestAccess::Of(mBoard)->mZoom.mCenterX = (cx - float(mBoard->mX)) * 600.0f / h;
        Vask::BoardTestAccess::Of(mBoard)->mZoom.mCenterY = (cy - float(mBoard->mY)) * 600.0f / h;
        LabelsSeen checks;
        checks.SetScreen(TRect<int>(0, 0, kWidth, kHeight));
        SetTextDrawObserver(&checks);
        DrawFrame(true);
        SetTextDrawObserver(nullptr);
        const std::vector<TRect<int>>& seen = checks.mSeen[value];
        ASSERT_EQ(seen.size(), c.shown ? 1u : 0u) << c.name;
        if (c.shown)
        {
            EXPECT_NEAR(seen[0].mWidth, 2 * q.mWidth, 2) << c.name << ": zoomed";
            EXPECT_NEAR(seen[0].mX + seen[0].mWidth / 2, int(c.x), 2) << c.name;
        }
        for (const auto& overflow : checks.Fit().Overflows())
            EXPECT_NE(overflow.text, value) << c.name;
        for (const auto& cover : checks.Cover().Covers())
            EXPECT_NE(cover.text, value) << c.name;
    }
}

// The extreme fever's tiles read as their letters to the text checks: at rest under the fever
// camera, drifted as high as they go, none hidden by the camera's caption plate or its frame;
// sliding in or out past the window's edge, a tile cut there is no fault.
TEST_F(BoardFrameTest, TheExtremeFeverTilesReadAsTheirLettersWhereverTheyFly)
{
    ASSERT_NE(IMAGE_XFEVER, nullptr);
    ASSERT_NE(IMAGE_FEVERCAM, nullptr);
    struct Case
    {
        const char* name;
        int framesLeft; // the letters' frame counted back from their end; 0: at frame 5
        bool camera;
        bool whole; // every letter shows, each on its own row
    };
    for (const Case& c :
         {Case{"at rest under the camera", 11, true, true}, Case{"sliding in", 0, false, false},
          Case{"sliding out under the camera", 4, true, false}})
    {
        Vask::BoardTestAccess::Of(mBoard)->mEffectMgr->Clear();
        Vask::BoardTestAccess::Of(mBoard)->mEffectMgr->AddExtremeFever(325, 50, false, 0);
        std::vector<Effect*> letters;
        Vask::BoardTestAccess::Of(mBoard)->mEffectMgr->GetEffectsByType(letters, EffectType::ExtremeFever);
        ASSERT_EQ(letters.size(), 12u);
        for (Effect* letter : letters)
        {
            letter->mFrame = c.framesLeft > 0 ? letter->mDuration - c.framesLeft : 5;
            // Up a unit every fourth update of the 300 they live.
            letter->mY -= 75.0f;
        }
        Vask::BoardTestAccess::Of(mBoard)->mZoom.mAmount = c.camera ? 1.0f : 0.0f;
        Vask::BoardTestAccess::Of(mBoard)->mZoom.mEnabled = c.camera;
        Vask::BoardTestAccess::Of(mBoard)->mZoom.mFever = c.camera;
        Vask::BoardTestAccess::Of(mBoard)->mZoom.mFade = c.camera ? 20 : 0;
        Vask::BoardTestAccess::Of(mBoard)->mZoom.mCenterX = 325.0f;
        Vask::BoardTestAccess::Of(mBoard)->mZoom.mCenterY = 500.0f;
        LabelsSeen checks;
        checks.SetScreen(TRect<int>(0, 0, kWidth, kHeight));
        SetTextDrawObserver(&checks);
        DrawFrame(true);
        SetTextDrawObserver(nullptr);

        // The letters seen, row by row from the top, left to right.
        std::map<int, std::map<int, std::wstring>> rows;
        int narrowest = kWidth, widest = 0;
        for (const auto& [label, area] : checks.mInOrder)
        {
            if (label.size() != 1)
                continue;
            rows[area.mY / 20][area.mX] += label;
            narrowest = std::min(narrowest, area.mWidth);
            widest = std::max(widest, area.mWidth);
        }
        std::vector<std::wstring> words;
        for (const auto& [row, letter] : rows)
        {
            words.emplace_back();
            for (const auto& [x, text] : letter)
                words.back() += text;
        }
        if (c.whole)
        {
            EXPECT_EQ(words, (std::vector<std::wstring>{L"EXTREME", L"FEVER"})) << c.name;
            EXPECT_EQ(narrowest, widest) << c.name << ": no tile cut";
        }
        else
        {
            ASSERT_FALSE(words.empty()) << c.name;
            EXPECT_LT(narrowest, widest) << c.name << ": a tile cut at the window's edge";
        }
        for (const auto& overflow : checks.Fit().Overflows())
            EXPECT_NE(overflow.text.size(), 1u) << c.name << ": " << overflow.text << " cut";
        for (const auto& cover : checks.Cover().Covers())
            EXPECT_NE(cover.text.size(), 1u) << c.name << ": a letter covered by " << cover.artName;
    }
    Vask::BoardTestAccess::Of(mBoard)->mEffectMgr->Clear();
    Vask::BoardTestAccess::Of(mBoard)->mZoom.mAmount = 0.0f;
    Vask::BoardTestAccess::Of(mBoard)->mZoom.mFade = 0;
    RirInfo::mFullSized = false;
}

// A ball in the middle bin: its burst of rays, stars and streaks rises from the bin and the fever
// panel swings in past the bins; over every frame the bins' values read whole, over the burst and
// the panel alike.
TEST_F(BoardFrameTest, TheBinsValuesStandOverABurstFromTheirBinAndThePanelSwingingIn)
{
    Hole* bin = FeverBin(3);
    ASSERT_NE(bin, nullptr);
    // Up from under the field, as the fever raises it.
    bin->SetPos(325, 540);
    bin->mVisible = true;
    bin->mScore = 100000;
    Vask::BoardTestAccess::Of(mBoard)->mEffectMgr->AddFeverHoleEffect(bin->GetXPos(), bin->GetYPos(), 2);
    Vask::BoardTestAccess::Of(mBoard)->mEffectMgr->AddFeverScoreText();
    int seen = 0;
    for (int step = 0; step < 80; ++step)
    {
        Vask::BoardTestAccess::Of(mBoard)->mEffectMgr->Update(false);
        if (step % 2 != 0)
            continue;
        LabelsSeen checks;
        checks.SetScreen(TRect<int>(0, 0, kWidth, kHeight));
        checks.SetFrame(step);
        SetTextDrawObserver(&checks);
        DrawFrame(true);
        SetTextDrawObserver(nullptr);
        seen += int(checks.mSeen[L"100,000"].size());
        for (const auto& cover : checks.Cover().Covers())
            ADD_FAILURE() << TextCoverRecorder::FormatLine(cover);
    }
    EXPECT_EQ(seen, 40) << "the middle bin's value in every frame";
}

// Under the zoom the backdrop and the dial's column, plated whole by its overlay, hide most of the
// frame's plates: those parts are left out, and the picture is the one the whole plates give. Once
// the camera's frame has faded in, its opaque rails hide the zoomed board beneath them: the board
// draws only inside them, to the same picture; while the frame still fades in it draws whole.
TEST_F(BoardFrameTest, UnderTheZoomThePlatesAreLeftOutWhereCoveredWithTheSamePicture)
{
    // In the widget tree, so the dial's overlay plates its column.
    ASSERT_NE(mApp->mWidgetManager, nullptr);
    mApp->mWidgetManager->AddWidget(mBoard.get());
    ASSERT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mDialWidget->mVisible);
    Vask::BoardTestAccess::Of(mBoard)->mZoom.mEnabled = true;
    Vask::BoardTestAccess::Of(mBoard)->mZoom.mCenterX = 300.0f;
    Vask::BoardTestAccess::Of(mBoard)->mZoom.mCenterY = 350.0f;
    const struct
    {
        float zoom;
        int fade;
        bool railed;
    } cases[] = {{0.05f, 20, true}, {0.4f, 20, true}, {1.0f, 20, true}, {1.0f, 10, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", frame's fade " << c.fade);
        Vask::BoardTestAccess::Of(mBoard)->mZoom.mAmount = c.zoom;
        Vask::BoardTestAccess::Of(mBoard)->mZoom.mFade = c.fade;
        Graphics g;
        g.Translate(mBoard->mX, mBoard->mY);
        const TRect<int> clip = mBoard->ScaledFieldRect();
        Graphics objects(g);
        objects.Translate(clip.mX, static_cast<int>(Vask::BoardTestAccess::Of(mBoard)->mFieldRect.mY *
                                                        mBoard->Display().boardHeight / 600 +
                                                    1.0));
        mBoard->Renderer().CreateLayers();
        long area = 0;
        for (const TRect<int>& r : mBoard->Renderer().PlatesCovered(g, objects))
            area += long(r.mWidth) * r.mHeight;
        if (c.zoom == 1.0f)
        {
            EXPECT_GT(area, kWidth * kHeight / 2) << "the zoomed backdrop covers most of the screen";
        }
        const std::optional<TRect<int>> window = mBoard->Renderer().RailsWindow(g);
        ASSERT_EQ(window.has_value(), c.railed);
        if (window)
        {
            // Inside the rails on every side, beside the dial's column.
            EXPECT_GT(window->mX, mBoard->mX);
            EXPECT_GT(window->mY, mBoard->mY);
            EXPECT_LT(window->mX + window->mWidth, mBoard->mX + mBoard->mWidth);
            EXPECT_LT(window->mY + window->mHeight, mBoard->mY + mBoard->mHeight);
        }

        DrawFrame(true);
        const std::vector<uint8_t> leftOut = mPixels;
        BoardRenderer wholePlates(*mBoard, true);
        DrawFrame(true, &wholePlates);
        EXPECT_TRUE(leftOut == mPixels);
    }
    Vask::BoardTestAccess::Of(mBoard)->mZoom.mAmount = 0.0f;
    Vask::BoardTestAccess::Of(mBoard)->mZoom.mFade = 0;
    RirInfo::mFullSized = false;
    mApp->mWidgetManager->RemoveWidget(mBoard.get());
}

} // namespace
