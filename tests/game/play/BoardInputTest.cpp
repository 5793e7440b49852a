/*
 * Feeds hand-made touches, keys and button presses to the board and its dial widget and checks
 * what reaches the rules engine. The fixture replaces the board's engine with one that logs mouse
 * calls as text and wheel turns as numbers, so comparing a whole log checks the order of calls as
 * well as their content. Within a test the state left by one step carries into the next, which is
 * why logs, modes and zoom flags are reset between steps. The pad layout tests at the end build
 * their own boards at several display sizes and put the process-wide display size and layout
 * constants back afterwards.
 */
#include "game/BoardFixture.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "framework/widgets/WidgetManager.h"
#include "game/Field/BoardUnits.h"
#include "game/Field/LayoutConstants.h"
#include "game/play/BoardCoords.h"
#include "game/play/DialWidget.h"
#include "game/records/PlayerInfo.h"
#include "game/ui/CurrentBoard.h"
#include "platform/PlatformEnvironment.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

using Vask::Board;
using Vask::DialWidget;

namespace
{

// A rules engine that writes down what the board's input hands it.
struct InputRules : Vask::LogicMgr
{
    // The engine is built from parts the board already has, so the board must exist before it.
    explicit InputRules(Board* board)
        : LogicMgr(Vask::BoardTestAccess::Of(board)->mField, Vask::BoardTestAccess::Of(board)->mRulesContext,
                   *Vask::BoardTestAccess::Of(board)->mRulesListener,
                   *Vask::BoardTestAccess::Of(board)->mFloatingTextMgr)
    {
        // The listener came with the board before this engine existed, so it has to be told to
        // follow this one.
        Vask::BoardTestAccess::Of(board)->mRulesListener->Follow(*this);
    }
    // Move, drag and up keep their position in the log. Down drops its position and flags, so a
    // test can see that a press happened but not where.
    bool MouseMove(int x, int y) override { return Note("move " + Pos(x, y)); }
    bool MouseDrag(int x, int y) override { return Note("drag " + Pos(x, y)); }
    bool MouseDown(int, int, int, bool, bool) override { return Note("down"); }
    bool MouseUp(int x, int y, int, bool) override { return Note("up " + Pos(x, y)); }
    // Turns go into their own list and leave no trace in mLog. A check that mLog is empty
    // therefore says nothing about the wheel.
    bool MouseWheel(float delta) override
    {
        mWheel.push_back(delta);
        return true;
    }
    // Returns true so that an override can log and answer in one expression; the board gets the
    // same answer from the move, drag, down and up calls.
    bool Note(const std::string& what)
    {
        mLog.push_back(what);
        return true;
    }
    // The base version is not called, so the key test sees the call without its effects.
    void DoDavor() override { mLog.push_back("davor"); }
    bool WantTapsAnywhere() override { return mTapsAnywhere; }
    static std::string Pos(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    std::vector<std::string> mLog;
    std::vector<float> mWheel;
    bool mTapsAnywhere = false;
};

class BoardInputTest : public VaskTest::BoardFixture
{
  protected:
    BoardInputTest()
    {
        auto rules = std::make_unique<InputRules>(mBoard.get());
        // The plain pointer is taken before the move, because the unique_ptr is empty afterwards.
        mRules = rules.get();
        Vask::BoardTestAccess::Of(mBoard)->mLogicMgr = std::move(rules);
        mRules->SetState(Vask::LOGIC_PRESHOT);
        mBoard->Update(); // touches in the board's first update count as ending a pause
        // Set by hand, because with this flag off a press does not reach the rules, as the wheel
        // test checks at its end.
        Vask::BoardTestAccess::Of(mBoard)->mInputEnabled = true;
    }

    // With the defaults this is a single tap whose previous location is (0, 0). A test that
    // depends on the finger's path has to pass px and py itself.
    static Vask::_Touch Touch(float x, float y, int taps = 1, float px = 0, float py = 0)
    {
        Vask::_Touch touch;
        touch.location = {x, y};
        touch.previousLocation = {px, py};
        touch.tapCount = taps;
        return touch;
    }
    // A drag on the wheel from y0 down to y0 - step, n moves, then the finger lifts.
    void DragWheel(int y0, int step, int n)
    {
        DialWidget& dial = *Vask::BoardTestAccess::Of(mBoard)->mDialWidget;
        // Five pixels right of the wheel's left edge, so the finger is over the wheel and not on
        // its border.
        const float x = static_cast<float>(Vask::BOARD_DIAL_RECT_X + 5);
        Vask::_Touch down = Touch(x, static_cast<float>(y0));
        dial.TouchBegan(&down);
        // Positions count from y0, not from the previous move: with step 3 and n 2 the finger goes
        // to y0 - 3 and y0 - 6. Each move is then 3 pixels above the last one, which gives two
        // turns of 3.
        for (int i = 1; i <= n; ++i)
        {
            Vask::_Touch move = Touch(x, static_cast<float>(y0 - step * i));
            dial.TouchMoved(&move);
        }
        // The lift reuses the first touch, so it reports y0 and not the place the finger reached.
        dial.TouchEnded(&down);
    }
    // Adds up drag turns and inertia turns alike, since both land in mWheel. Clear the list first
    // to measure one stretch.
    float WheelSum() const
    {
        float sum = 0;
        for (float turn : mRules->mWheel)
            sum += turn;
        return sum;
    }

    // Borrowed from the board, which owns the engine; it is valid as long as the board lives and
    // keeps this engine.
    InputRules* mRules = nullptr;
};

// The two drags differ in speed: moves of 3 pixels leave nothing behind, while one move of 10
// pixels keeps turning after the lift. Inertia is produced by the dial's Update, so nothing coasts
// until the test calls it.
TEST_F(BoardInputTest, ASmallWheelDragTurnsWithoutInertiaAndALargeOneCoastsDown)
{
    DialWidget& dial = *Vask::BoardTestAccess::Of(mBoard)->mDialWidget;
    // The drags run upwards by at most 10 pixels, so starting 100 below the top edge keeps the
    // finger below that edge.
    const int y0 = Vask::BOARD_DIAL_RECT_Y + 100;
    DragWheel(y0, 3, 2);
    EXPECT_EQ(mRules->mWheel, (std::vector<float>{3, 3}));
    mRules->mWheel.clear();
    for (int i = 0; i < 5; ++i)
        dial.Update();
    EXPECT_TRUE(mRules->mWheel.empty()) << "no inertia after a small drag";

    DragWheel(y0, 10, 1);
    EXPECT_EQ(mRules->mWheel, std::vector<float>{10});
    mRules->mWheel.clear();
    // Twenty updates for ten expected turns: the other ten must add nothing, which shows that the
    // coasting stops by itself.
    for (int i = 0; i < 20; ++i)
        dial.Update();
    EXPECT_EQ(mRules->mWheel, (std::vector<float>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    // 10 + 9 + ... + 1 is 10 * 11 / 2 = 55. Whole numbers of this size are exact in a float, so an
    // exact comparison is fine here.
    EXPECT_EQ(WheelSum(), 55.0f);

    // In the tap zoom drags and inertia alike turn five times slower.
    mRules->mWheel.clear();
    // The flag is set directly instead of by a double tap, so the touch count and the zoom centre
    // play no part.
    Vask::BoardTestAccess::Of(mBoard)->mZoom.mTap = true;
    DragWheel(y0, 10, 1);
    for (int i = 0; i < 20; ++i)
        dial.Update();
    // The drag gives 10 and the coasting 55, together 65, and a fifth of that is 13. The factor
    // 0.2 has no exact float value, hence the tolerance.
    EXPECT_NEAR(WheelSum(), 65.0f * 0.2f, 1e-4);
    EXPECT_NEAR(mRules->mWheel.front(), 2.0f, 1e-6);
}

// The wheel turns by the last y minus the new y, so moving up is positive and moving down
// negative. The steps share one dial, and each depends on the last y that the step before it left.
TEST_F(BoardInputTest, TheWheelCountsMovesFromItsLastYAndIgnoresTouchesOutsideItsAreas)
{
    DialWidget& dial = *Vask::BoardTestAccess::Of(mBoard)->mDialWidget;
    // Below both areas: nothing; its moves into the wheel count from the wheel's last y (0 after
    // a reset).
    const float x = static_cast<float>(Vask::BOARD_DIAL_RECT_X + 5);
    // Ten pixels under the wheel's lower edge.
    const float below = static_cast<float>(Vask::BOARD_DIAL_RECT_Y + Vask::BOARD_DIAL_RECT_H + 10);
    Vask::_Touch outside = Touch(x, below);
    dial.TouchBegan(&outside);
    EXPECT_TRUE(mRules->mLog.empty());
    EXPECT_FALSE(dial.mDragging);
    const float inside = static_cast<float>(Vask::BOARD_DIAL_RECT_Y + 50);
    Vask::_Touch move = Touch(x, inside);
    dial.TouchMoved(&move);
    ASSERT_EQ(mRules->mWheel.size(), 1u);
    // The last y is still 0, so the turn is 0 - inside: one large negative jump rather than no
    // turn at all.
    EXPECT_EQ(mRules->mWheel[0], -inside);

    // After a touch ended the first move only sets the last y.
    dial.TouchEnded(&move);
    mRules->mWheel.clear();
    // The speed is cleared too, so that a turn seen below could come from the move alone.
    dial.mVelocity = 0;
    dial.TouchMoved(&move);
    EXPECT_TRUE(mRules->mWheel.empty());

    // The fire button presses and releases; not in the screensaver.
    mRules->mLog.clear();
    Vask::_Touch fire = Touch(static_cast<float>(Vask::BOARD_FIRE_BUTTON_RECT_X + 2),
                              static_cast<float>(Vask::BOARD_FIRE_BUTTON_RECT_Y + 2));
    dial.TouchBegan(&fire);
    dial.TouchEnded(&fire);
    // The third press comes after the mode change and must log nothing, so the list still ends
    // with the first release. That release carries 0,0 and not the finger's position.
    Vask::BoardTestAccess::Of(mBoard)->mGameMode = Vask::GAMEMODE_SCREENSAVER;
    dial.TouchBegan(&fire);
    EXPECT_EQ(mRules->mLog, (std::vector<std::string>{"down", "up 0,0"}));

    // Without input nothing reaches the rules.
    mRules->mLog.clear();
    // The mode goes back to quick play first, which leaves the disabled input as the one reason
    // for the press to be ignored.
    Vask::BoardTestAccess::Of(mBoard)->mGameMode = Vask::GAMEMODE_QUICKPLAY;
    Vask::BoardTestAccess::Of(mBoard)->mInputEnabled = false;
    dial.TouchBegan(&fire);
    EXPECT_TRUE(mRules->mLog.empty());
}

// A touch on the field aims when it begins, drags when it moves and releases when it ends.
// Fractions are cut off, not rounded: 120.7 becomes 120.
TEST_F(BoardInputTest, TouchesOnTheFieldAimDragAndRelease)
{
    Vask::_Touch tap = Touch(120.7f, 200.2f);
    mBoard->TouchBegan(&tap);
    Vask::_Touch drag = Touch(130.0f, 210.0f);
    mBoard->TouchMoved(&drag);
    mBoard->TouchEnded(&drag);
    EXPECT_EQ(mRules->mLog, (std::vector<std::string>{"move 120,200", "drag 130,210", "up 130,210"}));

    // A tap anywhere fires when the rules want it.
    mRules->mLog.clear();
    // With this set the press comes first and the aiming move follows it. The release then reports
    // 0,0, as it does for the fire button, instead of the place of the tap.
    mRules->mTapsAnywhere = true;
    mBoard->TouchBegan(&tap);
    mBoard->TouchEnded(&tap);
    EXPECT_EQ(mRules->mLog, (std::vector<std::string>{"down", "move 120,200", "up 0,0"}));
}

// Three equal touches get three different answers: the first only resumes, the second falls in the
// same update and is dropped, and the third comes after an Update and aims. The fixture runs one
// update in its constructor for the same reason.
TEST_F(BoardInputTest, ATouchEndingAPauseIsIgnoredAndOneWhilePausedOnlyResumes)
{
    Vask::_Touch tap = Touch(100, 100);
    mBoard->Pause(true);
    mBoard->TouchBegan(&tap);
    EXPECT_FALSE(mBoard->IsPaused());
    EXPECT_TRUE(mRules->mLog.empty()) << "the resuming touch neither aims nor fires";
    mBoard->TouchBegan(&tap);
    EXPECT_TRUE(mRules->mLog.empty()) << "a touch in the update that ended the pause is ignored";
    mBoard->Update();
    mBoard->TouchBegan(&tap);
    EXPECT_EQ(mRules->mLog, std::vector<std::string>{"move 100,100"});
}

TEST_F(BoardInputTest, ADoubleTapStartsTheTapZoomOnlyOnThePlayersOwnLiveTurn)
{
    Vask::_Touch doubleTap = Touch(160, 320, 2);
    // computer and replay are flags of the rules for the player on turn, state is the rules'
    // state, and zooms is the expected result.
    struct Case
    {
        bool computer, replay;
        Vask::LogicState state;
        bool zooms;
    };
    // The first case allows the zoom, and each of the others changes one value of it, so every
    // condition is shown to block the zoom alone.
    for (const Case& c :
         {Case{false, false, Vask::LOGIC_PRESHOT, true}, Case{true, false, Vask::LOGIC_PRESHOT, false},
          Case{false, true, Vask::LOGIC_PRESHOT, false}, Case{false, false, Vask::LOGIC_SHOT, false}})
    {
        // The zoom is switched off before each case, because a double tap during a zoom would end
        // it.
        Vask::BoardTestAccess::Of(mBoard)->mZoom.mTap = false;
        Vask::LogicMgrTestAccess::Of(mRules)->mIsComputer[0] = c.computer;
        Vask::LogicMgrTestAccess::Of(mRules)->mReplay = c.replay;
        mRules->SetState(c.state);
        mBoard->TouchBegan(&doubleTap);
        EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mZoom.mTap, c.zooms) << c.computer << c.replay;
    }
    // Pixels to board units about the tap; a second double tap ends it.
    Vask::DisplayLayout display = mBoard->Display();
    // Fixes the scale for the numbers below: 600 board units over 320 pixels, or 1.875 units a
    // pixel.
    display.boardHeight = 320;
    mBoard->SetDisplay(display);
    Vask::LogicMgrTestAccess::Of(mRules)->mIsComputer[0] = false;
    Vask::LogicMgrTestAccess::Of(mRules)->mReplay = false;
    mRules->SetState(Vask::LOGIC_PRESHOT);
    Vask::BoardTestAccess::Of(mBoard)->mZoom.mTap = false;
    mBoard->TouchBegan(&doubleTap);
    // The tap at (160, 320) gives 160 * 600 / 320 = 300 across and 320 * 600 / 320 = 600 down.
    EXPECT_FLOAT_EQ(Vask::BoardTestAccess::Of(mBoard)->mZoom.mCenterX, 300.0f);
    EXPECT_FLOAT_EQ(Vask::BoardTestAccess::Of(mBoard)->mZoom.mCenterY, 600.0f);
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mZoom.mFever);
    mBoard->TouchBegan(&doubleTap);
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mZoom.mTap);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mZoom.mTaps, 2);

    // While zoomed a horizontal drag turns the launcher.
    mBoard->TouchBegan(&doubleTap);
    mRules->mWheel.clear();
    // The last two arguments are the previous location: the finger goes from x 100 to x 109 at the
    // same height. That one move gives a single turn of 2.
    Vask::_Touch drag = Touch(109, 50, 1, 100, 50);
    mBoard->TouchMoved(&drag);
    ASSERT_EQ(mRules->mWheel.size(), 1u);
    EXPECT_FLOAT_EQ(mRules->mWheel[0], 2.0f);
}

// A touch in the corner holds the fast-forward instead of aiming, and while it is held moves do
// not reach the rules either. At the level end the same touch is an ordinary aim.
TEST_F(BoardInputTest, TheFastForwardAreaHoldsOutsideTheLevelEndOnly)
{
    mBoard->SetPadLayout(true);
    Vask::_Touch corner = Touch(5, 5);
    mBoard->TouchBegan(&corner);
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mFastForward.mHeld);
    EXPECT_TRUE(mRules->mLog.empty());
    Vask::_Touch drag = Touch(30, 30);
    mBoard->TouchMoved(&drag);
    EXPECT_TRUE(mRules->mLog.empty()) << "moves are ignored while it is held";
    mBoard->TouchEnded(&corner);
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mFastForward.mHeld);

    // The release above may have logged something that is not checked here, so the log starts
    // empty for the next part.
    mRules->mLog.clear();
    mRules->SetState(Vask::LOGIC_LEVELDONE);
    mBoard->TouchBegan(&corner);
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mFastForward.mHeld);
    EXPECT_EQ(mRules->mLog, std::vector<std::string>{"move 5,5"});
}

TEST_F(BoardInputTest, KeysPauseTurnAndFeedOnlyBytesToTheTypedWords)
{
    mBoard->KeyChar(L' ');
    EXPECT_TRUE(mBoard->IsPaused());
    mBoard->KeyDown(static_cast<Vask::KeyCode>(37));
    EXPECT_TRUE(mRules->mWheel.empty()) << "keys do nothing while paused";
    // The space bar still works while paused, unlike the key tried just before; otherwise the
    // pause could not be ended from the keyboard here.
    mBoard->KeyChar(L' ');
    EXPECT_FALSE(mBoard->IsPaused());
    mBoard->KeyDown(static_cast<Vask::KeyCode>(37));
    mBoard->KeyDown(static_cast<Vask::KeyCode>(39));
    // Code 37 gives the one turn of -1 and code 39 the one "davor" entry. The 37 sent during the
    // pause has left nothing.
    EXPECT_EQ(mRules->mWheel, std::vector<float>{-1.0f});
    EXPECT_EQ(mRules->mLog, std::vector<std::string>{"davor"});

    // Typing the zoom word toggles the zoom; a character whose low byte is a letter of the word
    // does not count.
    const std::string word = Board::kTypingPhrases[3];
    // Stops one letter short of the word, so that the next character decides whether it is
    // complete.
    for (size_t i = 0; i + 1 < word.size(); ++i)
        mBoard->KeyChar(static_cast<wchar_t>(word[i]));
    // For a word ending in "a" (0x61) this is 0x161, which would pass for the letter if it were
    // cut to its low byte. The cast to unsigned char keeps a negative char from spoiling the sum.
    mBoard->KeyChar(static_cast<wchar_t>(0x100 + static_cast<unsigned char>(word.back())));
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mZoom.mEnabled) << "a wide character completes no word";
    // The true last letter still completes the word, so the wide character did not break the
    // letters typed before it either.
    mBoard->KeyChar(static_cast<wchar_t>(word.back()));
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mZoom.mEnabled) << "the wide character was never fed";
    for (char c : word)
        mBoard->KeyChar(static_cast<wchar_t>(c));
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mZoom.mEnabled);

    // In a dialog keys are ignored.
    Vask::BoardTestAccess::Of(mBoard)->mInDialog = true;
    mBoard->KeyChar(L' ');
    EXPECT_FALSE(mBoard->IsPaused());
}

TEST_F(BoardInputTest, SideButtonsIgnorePressesWhileTheZoomFrameShows)
{
    // Any press is refused while the fade is not zero. The count of presses shows whether the
    // button was taken.
    Vask::BoardTestAccess::Of(mBoard)->mZoom.mFade = 3;
    mBoard->ButtonDepress(1);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mReplay.mButtonPresses, 0);
    Vask::BoardTestAccess::Of(mBoard)->mZoom.mFade = 0;
    mBoard->ButtonDepress(1);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mReplay.mButtonPresses, 1);
    mRules->SetState(Vask::LOGIC_SHOT);
    mBoard->ButtonDepress(1);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mReplay.mButtonPresses, 1)
        << "only while waiting for a shot or at the level end";
}

TEST_F(BoardInputTest, TheLastFingerInFieldCoordinates)
{
    Vask::WidgetManager& manager = *mApp.mWidgetManager;
    // At 600 units to 320 pixels, 160 becomes 300 and 80 becomes 150.
    manager.mLastMouseX = 160;
    manager.mLastMouseY = 80;
    Vask::SetBoard(nullptr); // the fixture's board installed itself
    EXPECT_EQ(Vask::MouseToBoardX(), 300) << "without a board only the scaling";
    EXPECT_EQ(Vask::ScreenToBoardX(7), 7);
    Vask::SetBoard(mBoard.get());
    mBoard->SetPadLayout(true);
    // With a board set, the field's offset of 75 across and 40 down is taken off after the
    // scaling. ScreenToBoardY does not scale at all, so 7 becomes -33.
    EXPECT_EQ(Vask::MouseToBoardX(), 300 - 75);
    EXPECT_EQ(Vask::MouseToBoardY(), 150 - 40);
    EXPECT_EQ(Vask::ScreenToBoardY(7), 7 - 40);
    // Left-handed the board stands right of the wheel: the finger is taken to the board first.
    mBoard->SetPadLayout(false);
    // The board's left edge comes off before the scaling. With the edge at 53, as in the
    // left-handed base layout below, this is 107 * 600 / 320 = 200 in whole numbers, less 75, so
    // 125.
    EXPECT_EQ(Vask::MouseToBoardX(), (160 - mBoard->mX) * 600 / 320 - 75);
    // Cleared so that the global pointer does not outlive the fixture's board.
    Vask::SetBoard(nullptr);
}

TEST(BoardPadLayoutTest, BothHandsAtTheBaseAndTheTabletLayout)
{
    using Rect = std::array<int, 4>;
    // Each rectangle is x, y, width, height. The fast-forward area counts from the board's corner,
    // the other two from the screen's.
    struct Rects
    {
        Rect board, wheel, ffwd;
    };
    // Display sizes are given upright while the rectangles lie sideways, so the display's width
    // becomes the height of the layout.
    struct Case
    {
        int displayW, displayH;
        Rects right, left;
    };
    // Board and wheel fill the width together: 427 + 53 = 480 and 854 + 106 = 960. Centring gives
    // 32 + 960 + 32 = 1024 and 88 + 960 + 88 = 1136. Left-handed, the fast-forward area ends at
    // the board's right edge: 375 + 52 = 427 and 750 + 104 = 854.
    const Case cases[] = {
        {320,
         480,
         {{0, 0, 427, 320}, {427, 0, 53, 320}, {0, 0, 52, 32}},
         {{53, 0, 427, 320}, {0, 0, 53, 320}, {375, 0, 52, 32}}},
        // The tablet class lays out the doubled base screen, 960 x 640, letterboxed at (32, 64).
        {768,
         1024,
         {{32, 64, 854, 640}, {886, 64, 106, 640}, {0, 0, 104, 64}},
         {{138, 64, 854, 640}, {32, 64, 106, 640}, {750, 0, 104, 64}}},
        // The wide display centres it between its 88-pixel gutters.
        {640,
         1136,
         {{88, 0, 854, 640}, {942, 0, 106, 640}, {0, 0, 104, 64}},
         {{194, 0, 854, 640}, {88, 0, 106, 640}, {750, 0, 104, 64}}},
    };
    for (const Case& c : cases)
    {
        // The constants are shared by the whole process, so the values of the previous display
        // have to go before the next application is made.
        Vask::ResetLayoutConstantsForTesting();
        // The application picks its display class from the platform's display.
        Vask::PlatformEnvironment::SetDisplaySize(c.displayW, c.displayH);
        VaskTest::BoardTestApp app;
        Board board(&app);
        // One board is switched from right to left, so the second layout must not keep anything of
        // the first.
        for (bool right : {true, false})
        {
            board.SetPadLayout(right);
            const Rects& want = right ? c.right : c.left;
            const Vask::Widget& wheel = *Vask::BoardTestAccess::Of(board).mDialWidget;
            EXPECT_EQ((Rect{board.mX, board.mY, board.mWidth, board.mHeight}), want.board)
                << c.displayH << (right ? " right" : " left");
            EXPECT_EQ((Rect{wheel.mX, wheel.mY, wheel.mWidth, wheel.mHeight}), want.wheel)
                << c.displayH << (right ? " right" : " left");
            const Vask::TRect<int>& ffwd = Vask::BoardTestAccess::Of(board).mFastForward.mRect;
            EXPECT_EQ((Rect{ffwd.mX, ffwd.mY, ffwd.mWidth, ffwd.mHeight}), want.ffwd)
                << c.displayH << (right ? " right" : " left");
        }
    }
    Vask::PlatformEnvironment::SetDisplaySize(320, 480);
    Vask::ResetLayoutConstantsForTesting();
}

// The tablet shows the 960 x 640 board at one scale, letterboxed: its field, frame, master and
// touches are those of the 960 x 640 display moved by (32, 64), so nothing parts from its frame.
TEST(BoardPadLayoutTest, TabletBoardIsTheWideLayoutMovedIntoTheLetterbox)
{
    struct Layout
    {
        std::array<int, 4> board, field; // board on the screen; field in the board
        std::array<int, 2> master;       // a master's place in the board, in pixels
        std::array<int, 2> touched;      // board units of a touch on the field's centre
        int height;
        int screenHeight; // the application's display
    };
    // Builds an application and a board for one display and returns plain numbers, so nothing
    // refers to them after they are gone. Taking dx and dy off the board's place lets two displays
    // be compared directly.
    const auto layoutAt = [](int displayW, int displayH, int dx, int dy)
    {
        Vask::ResetLayoutConstantsForTesting();
        Vask::PlatformEnvironment::SetDisplaySize(displayW, displayH);
        VaskTest::BoardTestApp app;
        Board board(&app);
        board.SetPadLayout(true);
        const Vask::TRect<int> field = board.ScaledFieldRect();
        // The conversion functions below work on the current board, so it is set before they are
        // called and cleared again before the board is destroyed.
        Vask::SetBoard(&board);
        Vask::WidgetManager& manager = *app.mWidgetManager;
        // Screen position of the field's centre: the board's corner, then the field's corner
        // inside the board, then half the field.
        manager.mLastMouseX = board.mX + field.mX + field.mWidth / 2;
        manager.mLastMouseY = board.mY + field.mY + field.mHeight / 2;
        Layout l{{board.mX - dx, board.mY - dy, board.mWidth, board.mHeight},
                 {field.mX, field.mY, field.mWidth, field.mHeight},
                 {Vask::LevelToPixels(320.0f), Vask::LevelToPixels(40.0f)},
                 {Vask::MouseToBoardX(), Vask::MouseToBoardY()},
                 board.Display().boardHeight,
                 app.mDisplay.physicalHeight};
        Vask::SetBoard(nullptr);
        return l;
    };
    const Layout wide = layoutAt(640, 960, 0, 0);
    const Layout tablet = layoutAt(768, 1024, 32, 64);
    EXPECT_EQ(tablet.board, wide.board);
    EXPECT_EQ(tablet.field, wide.field);
    EXPECT_EQ(tablet.master, wide.master);
    EXPECT_EQ(tablet.touched, wide.touched);
    EXPECT_EQ(tablet.height, 640);
    // 768 - 640 leaves 128 pixels, the two bands of 64 above and below the board.
    EXPECT_EQ(tablet.screenHeight, 768) << "the screen itself stays the display's";
    // The field lies inside the frame's board, as on every display.
    EXPECT_LE(tablet.field[1] + tablet.field[3], tablet.board[3]);
    EXPECT_LE(tablet.field[0] + tablet.field[2], tablet.board[2]);
    Vask::PlatformEnvironment::SetDisplaySize(320, 480);
    Vask::ResetLayoutConstantsForTesting();
}

} // namespace
