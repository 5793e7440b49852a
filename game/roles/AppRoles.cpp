#include "game/roles/AppRoles.h"

namespace Vask
{

int GameSession::mGameLevelPack = 0;

} // namespace Vask
