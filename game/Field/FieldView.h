#pragma once

namespace Vask
{

class CollisionMgr;

// What field objects read of the play screen around them: its collision manager and field, its
// update counter and zoom, and the rules engine's turn state. The board installs itself while it
// shows a game; with nothing installed there is no play screen: the launcher runs no guide and
// the drawing animations stand still.
class FieldView
{
  public:
    // States of the rules engine the field objects look at.
    enum
    {
        STATE_PRESHOT = 1,
        STATE_SHOT = 2,
        STATE_ZENSHOT = 10,
    };

    virtual ~FieldView() = default;

    // The board's collision manager.
    virtual CollisionMgr* GetCollisionMgr() = 0;
    // Height of the play field in field units (560).
    virtual int GetFieldHeight() = 0;
    // The board's update counter: one per update of the board.
    virtual int GetUpdateCount() = 0;
    // The rules engine's state and the update steps spent in it.
    virtual int GetLogicState() = 0;
    virtual int GetLogicStateCount() = 0;
    // The rules engine's guide-reveal counter: 0 when the guide is fully shown.
    virtual int GetGuideReveal() = 0;
    // The current player has a zen shot waiting this turn.
    virtual bool IsZenTurn() = 0;
    // The loaded ball or a ball in play is electrified.
    virtual bool IsLightningBallActive() = 0;
    // The zoom amount is above 0 and the zoomed view is shown.
    virtual bool IsZoomedView() = 0;

    // The installed play screen, or null.
    static FieldView* Get() { return sCurrent; }
    static void Set(FieldView* view) { sCurrent = view; }

    // Height in pixels of the board's picture the field is drawn at: field units become pixels by
    // x BoardHeight() / 600. Set by the board showing the field, from its display layout; 320
    // before any board.
    static int BoardHeight() { return sBoardHeight; }
    // The field's top within the board, board units.
    static constexpr int kFieldTop = 40;
    static void SetBoardHeight(int height) { sBoardHeight = height; }

  private:
    static inline FieldView* sCurrent = nullptr;
    static inline int sBoardHeight = 320;
};

} // namespace Vask
