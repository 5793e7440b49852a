#pragma once

#include "framework/graphics/TRect.h"

namespace Vask
{

class Graphics;
class LogicMgr;

// The board's sign plate in box: a pill with a gold rim and a deep blue body shaded from a
// glossy top to a dark foot, at alpha. The "Replay" badge and the duel's turn banner stand on it.
void DrawBadgePlate(Graphics* g, const TRect<int>& box, int alpha);

// The rules' own drawing on the board: the "Replay" label and the active power's name in the
// field's top corners, the flipper hint, the lightning hint handed to the pegs and the lightning
// orb. field is the board's field rectangle, boardHeight its picture's height in pixels.
class RulesView
{
  public:
    // The corner labels.
    static void DrawBack(Graphics* g, const LogicMgr& rules, const TRect<int>& field, int boardHeight);
    // The flipper hint, then the lightning hint values of the pegs (g may be null for those).
    static void Draw(Graphics* g, const LogicMgr& rules, const TRect<int>& field, int boardHeight);
    // The lightning orb while it acts.
    static void DrawFore(Graphics* g, const LogicMgr& rules);
};

} // namespace Vask
