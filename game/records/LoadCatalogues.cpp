/*
 * Loads the stages, then the challenges; a ParserException from the stages skips the challenges,
 * and its message becomes the return value.
 */
#include "game/records/LoadCatalogues.h"

#include "TarnLib/ParserException.h"
#include "game/records/StageMgr.h"
#include "game/records/TrophyMgr.h"

namespace Vask
{

std::wstring LoadCatalogues(StageMgr& stages, TrophyMgr& trophies)
{
    try
    {
        stages.Load(nullptr);
        trophies.Load(nullptr);
    }
    catch (const ParserException& e)
    {
        return e.mMessage;
    }
    return std::wstring();
}

} // namespace Vask
