#pragma once

namespace Vask
{

// Theme colours, packed 0xRRGGBB; white outside the tables.
int GetColorForCharacter(int masterId, int = 0, bool = false);
// The second pack's order when levelPack is not 0 and firstPackOrder is false.
int GetColorForStage(int stage, int levelPack, bool firstPackOrder);
// The master of a stage of a level pack; 0 outside the tables.
int GetCharacterForStage(int stage, int levelPack);
// The stage of a master; 0 outside masters 0 to 11.
int GetStageForCharacter(int masterId);

} // namespace Vask
