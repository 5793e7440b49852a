/*
 * Gives empty bodies to a group of Update and Draw members of Effect, so that calls to them link
 * and leave the effect and the Graphics untouched. No state is read or written here, so the calls
 * may come in any order. The two groups do not pair off one to one: UpdateRibbon stands beside
 * DrawRibbon, but UpdateSpookyTrail has no Draw partner here and DrawSmoke has no Update partner.
 */
#include "game/Effect.h"

namespace Vask
{

// The routines of the effect kinds whose look is not in yet: such an effect stays invisible
// and has no behaviour of its own, but still ages, moves and ends like any other.

void Effect::UpdateSparkleFever() {}
// A real body written in another source file has to replace its empty one here, because two
// definitions of the same member break the one-definition rule.
void Effect::UpdateRibbon() {}
void Effect::UpdateCoin() {}
void Effect::UpdateBubble() {}
void Effect::UpdateSpaceStar() {}
void Effect::UpdateFlowerSparkle() {}
void Effect::UpdateFeverStar() {}
void Effect::UpdateFeverSpark() {}
void Effect::UpdateFeverCrackle() {}
void Effect::UpdateFeverScoreText() {}
void Effect::UpdatePyramid() {}
void Effect::UpdateCatcherMote() {}
void Effect::UpdateExtremeFever() {}
void Effect::UpdateHat() {}
void Effect::UpdateDavor() {}
void Effect::UpdateBallHole() {}
void Effect::UpdateSpookyTrail() {}
void Effect::UpdateStyleSpin() {}
void Effect::UpdateNukeStreak() {}

// The Graphics parameter stays unnamed because the bodies do not use it. A body that draws has to
// name it first, and needs the full Graphics type included.
void Effect::DrawPyramid2(Graphics*) {}
void Effect::DrawExplosion(Graphics*) {}
void Effect::DrawSparkle(Graphics*) {}
void Effect::DrawFireballFire(Graphics*) {}
void Effect::DrawStreak(Graphics*) {}
void Effect::DrawRibbon(Graphics*) {}
void Effect::DrawCoinFlip(Graphics*) {}
void Effect::DrawBubble(Graphics*) {}
void Effect::DrawSpaceCracks(Graphics*) {}
void Effect::DrawSpaceHalo(Graphics*) {}
void Effect::DrawSpaceBurst(Graphics*) {}
void Effect::DrawSpaceBubble(Graphics*) {}
void Effect::DrawSpaceStar(Graphics*) {}
void Effect::DrawFlowerSparkle(Graphics*) {}
void Effect::DrawFeverRay(Graphics*) {}
void Effect::DrawFeverStar(Graphics*) {}
void Effect::DrawFeverSpark(Graphics*) {}
void Effect::DrawFeverTrail(Graphics*) {}
void Effect::DrawFeverCrackle(Graphics*) {}
void Effect::DrawFeverScoreText(Graphics*) {}
void Effect::DrawLightningCrackle(Graphics*) {}
void Effect::DrawLightningBolt(Graphics*) {}
void Effect::DrawPyramid(Graphics*) {}
void Effect::DrawFeverRainbow(Graphics*) {}
void Effect::DrawCatcherGlow(Graphics*) {}
void Effect::DrawCatcherMote(Graphics*) {}
void Effect::DrawExtremeFever(Graphics*) {}
void Effect::DrawHat(Graphics*) {}
void Effect::DrawDavor(Graphics*) {}
void Effect::DrawBallHole(Graphics*) {}
void Effect::DrawMasterBadge(Graphics*) {}
void Effect::DrawSpookyPoof(Graphics*) {}
void Effect::DrawSpookyGhost(Graphics*) {}
void Effect::DrawSpookyEyes(Graphics*) {}
void Effect::DrawSpookySparkle(Graphics*) {}
void Effect::DrawRainbowSpark(Graphics*) {}
void Effect::DrawEmber(Graphics*) {}
void Effect::DrawSmoke(Graphics*) {}
void Effect::DrawFleck(Graphics*) {}
void Effect::DrawFlameTrail(Graphics*) {}
void Effect::DrawFireballEmber(Graphics*) {}
void Effect::DrawLevelBumper(Graphics*) {}
void Effect::DrawStyleSpin(Graphics*) {}
void Effect::DrawFeverNuke(Graphics*) {}
void Effect::DrawNukeStreak(Graphics*) {}

} // namespace Vask
