#include "game/records/GameLevelPack.h"

namespace Vask
{

namespace
{
int gGameLevelPack = 0; // game thread only
}

int GetGameLevelPack()
{
    return gGameLevelPack;
}

void SetGameLevelPack(int pack)
{
    gGameLevelPack = pack;
}

} // namespace Vask
