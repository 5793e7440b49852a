#pragma once

#include "game/model/DialogId.h"
#include "game/model/EndLevelMode.h"
#include "game/records/HighScoreEntry.h"
#include "game/ui/SkelvDialog.h"

#include <list>
#include <string>

namespace Vask
{

class Board;
class EndLevelWidget;
class SkelvButton;
class SkelvScrollWidget;
class AppRoles;

// The end-of-level results (DialogId::EndLevel, not modal, two buttons), owned by the board for its
// whole life and slid in over it when a level ends. A scrolling pane holds the title's content:
// duel result, score tally, outcome message, tip and top-ten list; up to three buttons below it
// lead on. The tally counts up while the dialog is shown.
class EndLevelDialog : public SkelvDialog
{
  public:
    static constexpr DialogId kDialogId = DialogId::EndLevel;
    static constexpr int kExtraButtonId = 0;
    // Counting steps of the tally: 1500 points a step, the efficiency bonus 100000.
    static constexpr int kScoreStep = 1500;
    static constexpr int kEfficiencyStep = 100000;
    // The shown values of every counting block are final from this tick count on.
    static constexpr int kMeasureTicks = 0xFFFF;

    explicit EndLevelDialog(Board* board);
    ~EndLevelDialog() override;

    // Fills the dialog for the outcome; highScores (may be null, not owned) is the level's
    // top-ten list as the high-score store holds it, given when it has the player's fresh entry.
    virtual void Init(EndLevelMode mode, std::list<HighScoreEntry>* highScores);
    // Chooses the tip: a master's tip every fifth level, else a general one.
    void InitTip();
    // Height of the finished content, measured by a pass that draws nothing.
    int GetContentHeight();
    // The entered name goes to the fresh entries of the list, and the high scores are saved.
    void FinishHighScoreEntryDialog(const std::string& name);

    // The tally (the counting block of the content).
    void ComputeStats();
    void UpdateStats();
    static int GetScoreInc(int shown, int final, int step);

    // Every block of the content in order, in the content widget's coordinates; leaves mDrawY
    // at the content's height. A context clipped to nothing only measures.
    void DrawContents(Graphics* g);
    // The blocks the content spreads out with mBlockGap; 0 for the adventure's progress views.
    int CountSpreadBlocks() const;
    void DrawAdventureWin(Graphics* g);
    void DrawAdventureComplete(Graphics* g);
    void DrawTwoPlayerResult(Graphics* g);
    void DrawStats(Graphics* g);
    void DrawChallengeResult(Graphics* g);
    void DrawTip(Graphics* g);
    void DrawHighScores(Graphics* g);
    void DrawBigStat(Graphics* g, int xLeft, int xRight, int y, const std::wstring& label, int value,
                     bool underline);
    void DrawBigStatAced(Graphics* g, int xLeft, int xRight, int y, const std::wstring& label, int value,
                         bool underline);
    void DrawSmallStat(Graphics* g, int xLeft, int xRight, int y, const std::wstring& label, int value);
    void DrawSmallStat(Graphics* g, int xLeft, int xRight, int y, const std::wstring& label,
                       const std::wstring& value);

    void Update() override;
    // One veil over everything behind (the masters' dome included), then the framed panel over
    // the field and the dome, whole, the outcome's title at its top; the children draw the content.
    void Draw(Graphics* g) override;
    // The framed panel in the board's coordinates: the field's width with an even margin either
    // side, centred in the board's height with one margin above and below.
    TRect<int> PaneRect() const;
    // The title's baseline in the board's coordinates: inside the frame, below its rim.
    int TitleBaseline() const;
    // The dialog itself takes no touch: it is never dragged.
    void MouseLeave() override { Widget::MouseLeave(); }
    void MouseMove(int, int) override {}
    using SkelvDialog::MouseDown;
    void MouseDown(int x, int y, int clickCount) override { SkelvDialog::MouseDown(x, y, clickCount); }
    void SetVisible(bool visible) override;
    void Resize(int x, int y, int w, int h) override;
    void Resize(const TRect<int>& rect) override { SkelvDialog::Resize(rect); }
    int GetPreferredHeight(int width) override;
    void ButtonDepress(int buttonId) override;

    AppRoles* mApp;                   // not owned
    EndLevelWidget* mContentWidget;   // owned by the pane
    SkelvScrollWidget* mScrollWidget; // child widget
    Board* mBoard;                    // not owned
    EndLevelMode mMode = ENDLEVEL_ADVENTURE_WON;
    SkelvButton* mExtraButton; // child widget, id 0; outcome 1 only
    bool mShowExtraButton = false;
    std::list<HighScoreEntry>* mHighScores = nullptr; // not owned
    bool mNoButtonShown = true;
    bool mYesButtonShown = true;
    int mDrawY = 0;      // running y of a drawing pass; its end is the content's height
    int mTallyTicks = 0; // steps counted while shown since Init
    int mStage = 0;      // the stage and level the results refer to
    int mLevel = 0;
    bool mAdventureWinView = false;  // the content opens with the final-stage progress view
    bool mJustBeatAdventure = false; // this level completed the adventure
    int mCompleteTicks = 0;          // 0, or steps since the adventure-complete page came on
    int mCompleteDelay = 0;          // 0, or 1..50 counting to that page
    std::wstring mMessage;
    std::wstring mTip;
    bool mTrophyPending = false; // trophies were granted at some end of level of this dialog
    bool mNewTrophies = false;   // at this one
    int mAceScore = 0;
    int mAdventureTotal = 0;
    int mAdventureTotalShown = 0;
    int mLevelScore = 0;
    int mLevelScoreShown = 0;
    int mTryBonus = 0;
    int mTryBonusShown = 0;
    int mFeverPoints = 0;
    int mFeverPointsShown = 0;
    int mStylePoints = 0;
    int mStylePointsShown = 0;
    int mShotPoints = 0;
    int mShotPointsShown = 0;
    int mFreeBalls = 0;
    int mShots = 0;
    int mPercentCleared = 0;
    int mTallyPause = 0; // steps to wait before counting goes on
    int mEfficiencyBonus = 0;
    int mEfficiencyBonusShown = 0;
    int mRetries = 0;
    bool mShowTwoPlayerResult = false;
    bool mShowDuelTallies = false;
    bool mShowStats = false;
    bool mShowHighScores = false;
    bool mNoButtonPlayLook = false; // the second button wears the play look
    int mTipCharacter = -1;         // master 0..9 of the tip, -1 for a general tip
    float mCounterPitch = 0.0f;
    int mContentHeight = 0; // measured with no spreading gaps
    int mBlockGap = 0;      // extra room above, between and below the blocks in a roomy pane
    // The top-ten's rows in the content as the measuring pass found them (no spreading gaps):
    // the first row's top, one row every pitch, each this tall; pitch 0 without the table.
    int mRowsTop = 0;
    int mRowsPitch = 0;
    int mRowsHeight = 0;
    // The colour of the player's fresh entry at a step of its flash: it cycles through the hues,
    // each light enough to read on the panel.
    static int FreshEntryColor(int ticks);

  private:
    // The outcome's title in its gold look with a warm glow behind it and a star either side.
    void DrawTitleBand(Graphics* g, const TRect<int>& pane);
    // The second button in the play look: the upper half of IMAGE_DLG_PLAYBUTTON3, pressed the lower.
    void SetPlayLook();
};

} // namespace Vask
