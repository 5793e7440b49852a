#pragma once

namespace Vask
{

// The process-wide current level pack: 0 the first, 1 the second. Every per-pack accessor of
// the profile, the high-score tables, the catalogue counts and the random level choice follow
// it. The application object sets it when a game starts or the player picks a pack.
int GetGameLevelPack();
void SetGameLevelPack(int pack);

} // namespace Vask
