/*
 * Gives the frame's drawing operations empty bodies: each ignores its Graphics pointer and returns
 * at once, so a call paints nothing and changes no state.
 */
#include "game/InterfaceMgr.h"

namespace Vask
{

void InterfaceMgr::DrawBack(Graphics*) {}
void InterfaceMgr::DrawFront(Graphics*) {}
void InterfaceMgr::DrawSidebars(Graphics*) {}
void InterfaceMgr::DrawBalls(Graphics*) {}
void InterfaceMgr::DrawShotMeter(Graphics*) {}
void InterfaceMgr::DrawFeverLights(Graphics*) {}
void InterfaceMgr::DrawOnePlayer(Graphics*) {}
void InterfaceMgr::DrawStageMode(Graphics*) {}
void InterfaceMgr::DrawTrophyMode(Graphics*) {}
void InterfaceMgr::DrawTwoPlayer(Graphics*) {}
void InterfaceMgr::DrawScoreBlink(Graphics*) {}

} // namespace Vask
