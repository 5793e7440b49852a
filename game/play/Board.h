#pragma once

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"
#include "game/Field/Ball.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/PhysObj.h"
#include "game/model/EndLevelMode.h"
#include "game/play/BoardParts.h"
#include "game/play/BoardRecord.h"
#include "game/play/BoardServices.h"
#include "game/play/LevelSetup.h"

#include <cstdint>
#include <list>
#include <optional>

namespace Vask
{

class AIMgr;
class BoardRenderer;
class Graphics;

// The play screen and the owner of one game: a widget beside the aiming wheel that owns the play
// field (the field objects, the balls in play, their collisions and the slow-motion clock), the
// game's managers (rules, frame, opponent, effects, floating texts, sounds) and its in-game
// dialogs, and runs the frame update. Exactly one exists while a game is shown; the application object makes
// it, keeps it as its current board and deletes it when the game screen is left. Main thread only.
class Board : public Widget, public ButtonListener, public PlayFieldListener, public BoardParts
{
  public:
    using ObjectList = PlayField::ObjectList;
    using BallList = PlayField::BallList;

    static constexpr int kNumTypingChecks = 9;
    // The typed phrases, by typing-check index.
    static const char* const kTypingPhrases[kNumTypingChecks];

    explicit Board(AppRoles* app);
    ~Board() override;

    // Boards alive now: the game art stays loaded while one exists (it may be sliding off under
    // the next screen), and the last board's destructor frees it.
    static int LiveCount() { return sLiveCount; }

    // Where the layout stands on the display: the application's, taken when the board is made.
    const DisplayLayout& Display() const { return mDisplay; }
    // Takes another display layout and hands its board height to the field's drawing.
    void SetDisplay(const DisplayLayout& display);
    // The board's record: the saved game, the replay snapshots and replay files.
    BoardRecord& Record() { return mRecord; }
    // The level's loading and the game's set-up.
    LevelSetup& Levels() { return mLevels; }

    // --- Structure and lifecycle ---

    // Empties the board for a new level or a restart; full also forgets the fixed masters and
    // clears the rules fully.
    void Clear(bool full);
    bool IsLightningBallActive();
    // Names this game in analytics events: player id x 2^32 + mode x 2^16 + game number. Without
    // a profile the player id is 0.
    int64_t GameID();
    bool HasShot();
    bool Cheated() { return false; }
    bool EditingLevel() { return mRulesContext.mEditingLevel; }
    // The answers to the end-of-level bookings: the stand-in when one is set, else the rules';
    // null without rules.
    LevelResults* GetLevelResults();
    // The rules' computer opponent; null while the board is torn down.
    AIMgr* Opponent() const;
    void SyncColorblind() {}
    void MakeThumbnail() {}
    // Counts the end-of-level dialog's tip as seen when one is pending.
    void CheckIncTip();
    // Shows or hides the background objects whose image exceeds 280 pixels both ways.
    void SetShowBackground(bool show);

    // --- Widget life cycle ---

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    // Resumes the music and takes the board's dialogs out of the widget tree.
    void NotifyRemoving();
    void SetVisible(bool visible) override;
    // The aiming wheel and a shown results dialog move with the board.
    void Move(int x, int y) override;
    // Places the board, the aiming wheel and the fast-forward area for the playing hand.
    void SetPadLayout(bool rightHanded);
    // How far the board stands from the place its layout gave it: nonzero only while it slides.
    TPoint<int> SlideOffset() const { return TPoint<int>(mX - mLayoutPos.mX, mY - mLayoutPos.mY); }

    // --- Frame update ---

    void Update() override;
    // One step of the managers.
    void UpdateMgrs();
    // One step of the field; moreStepsFollow for every step of a frame but the last.
    void UpdateObjects(bool moreStepsFollow);
    // The play field's listener: the hat's fall as an effect; slow motion off ends the rules'
    // slow-motion sound and the zoom-in; recovering past 90 % tells the rules the fever missed.
    void HatFallsOff(Ball& ball) override;
    void SlowMoStopped() override;
    void SlowMoRecovering() override;
    // Enters (true) or leaves (false) one level of pause.
    void Pause(bool pause);
    bool IsPaused() const { return mPause.mCount > 0; }
    // Called by the rules when a shot starts and after it.
    void BeginShot();
    void EndShot();
    // --- Drawing and zoom ---

    void Draw(Graphics* g) override;
    using Widget::DrawOverlay;
    // The overlay pass: the top effect and text layers, the zoom frame, the pause dimming, the
    // fast-forward button and the zoom hint.
    void DrawOverlay(Graphics* g) override;
    // Priority 0 is DrawOverlay(g); kOverWheelOverlay what stands in front of the lucky-spin wheel
    // sliding off.
    void DrawOverlay(Graphics* g, int priority) override;
    // Above the lucky-spin wheel's widget priority: drawn after the wheel.
    static constexpr int kOverWheelOverlay = 2;
    // The field rectangle in pixels.
    TRect<int> ScaledFieldRect() const;
    // The first row of the bottom rail drawn over the field's foot, in the board's pixels.
    int BottomRailTop() const;
    // One step of the zoom: its centre, amount and camera frame.
    void UpdateZoom();
    // Drops every zoom at once.
    void ClearZoom();
    // Places the replay controls at the board's lower right, drawn in with the zoom frame.
    void PositionReplayDialog();
    // Starts the tap zoom about the last double tap; ends it.
    void BeginBorrinZoom();
    void EndBorrinZoom();
    // Slides the end-of-level dialog off when it shows over a board in the tree, else takes it
    // out of the tree.
    void HideEndLevelDialog();
    // The slot-machine dialog is in the widget tree.
    bool SlotMachineShown() const;
    // The alpha of the black veil over the field while a story card or the lucky spin is up (as
    // deep as the dialogs' dim); 0 at other times.
    int FieldVeilAlpha() const;
    // The level's results are up over the board.
    bool ResultsShown() const;
    // The alpha of the results' veil over everything behind them.
    static constexpr int kResultsVeilAlpha = 150;
    // The alpha of the veil over the frame's wheel column while the fever's camera runs, faded
    // in and out with the camera; 0 at other times.
    int FeverCamVeilAlpha() const;
    // What draws the board.
    BoardRenderer& Renderer() { return *mRenderer; }
    const BoardRenderer& Renderer() const { return *mRenderer; }

    // --- Input ---

    void TouchBegan(_Touch* touch) override;
    void TouchMoved(_Touch* touch) override;
    void TouchEnded(_Touch* touch) override;
    void MouseWheel(int delta) override;
    void KeyChar(wchar_t c) override;
    void KeyDown(KeyCode key) override;
    // The side buttons: 0 menu, 1 instant replay.
    void ButtonDepress(int id) override;
    // Runs the effect of typed word index.
    void ActivateTypingCheck(int index);
    // A position in the board's pixels less the field's corner (board units when the position
    // is in board units).
    int ScreenToBoardX(int x) const;
    int ScreenToBoardY(int y) const;

    // --- In-game dialogs ---

    // The level's story on its first attempt, when the level has one.
    void DoStageDialog(bool scroll);
    // The master selection.
    void DoCharacterDialog(bool);
    // Starts the lucky spin for the ball and peg, centred on the board, with the music paused.
    void DoSlotMachineDialog(Ball* ball, PhysObj* rir);
    // Takes the lucky spin out of the tree and resumes the music; nothing when it is not shown.
    void RemoveSlotMachineDialog();

    // --- End of level ---

    // The whole end-of-level booking, once per finished level; called by the rules.
    void DoLevelDone();
    // Whether the current challenge counts as beaten now; false outside a challenge.
    bool IsCurTrophyBeaten(bool final);
    // Adds the first player's game statistics to the profile's totals, once per game.
    void SubmitTotalStats();
    // Fills and places the end-of-level dialog; scroll slides it in.
    void InitEndLevelDialog(EndLevelMode mode, bool scroll);
    void ResizeEndLevelDialog();
    void ShowEndLevelDialog();
    // The name typed for a fresh high score goes to the end-of-level dialog's list.
    void FinishHighScoreEntryDialog(const std::string& name);

  private:
    // The booking of the level just played, into the application's stores.
    LevelBooking Booking(LevelResults& results);
    // Whether the menu and replay buttons and the replay controls take touches.
    void SetSideButtonsMouseVisible(bool visible);

    BoardServices mServices;
    std::unique_ptr<BoardRenderer> mRenderer;
    DisplayLayout mDisplay;
    BoardRecord mRecord{*this};
    LevelSetup mLevels{*this};

    static int sLiveCount;
};

} // namespace Vask
