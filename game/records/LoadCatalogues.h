#pragma once

#include <string>

namespace Vask
{

class StageMgr;
class TrophyMgr;

// Start-up: loads the bundle's stage and challenge catalogues. Returns the empty string, or the
// first reading error with its file-and-line trail (the catalogues keep what was read before it)
// so the caller can report it instead of the exception ending the start-up.
std::wstring LoadCatalogues(StageMgr& stages, TrophyMgr& trophies);

} // namespace Vask
