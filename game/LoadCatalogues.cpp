/*
 * Loads the stages, then the trophies; a ParserException from either becomes the returned message,
 * and empty text means success.
 */
#include "game/LoadCatalogues.h"

#include "TarnLib/ParserException.h"
#include "game/StageMgr.h"
#include "game/TrophyMgr.h"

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
