/*
 * Holds the names of the style shots, one per index; an initializer shorter than NUM_STYLESHOTS
 * would leave null pointers at the end, a longer one would not compile.
 */
#include "game/StyleShot.h"

namespace Vask
{

const wchar_t* const styleshot_names[NUM_STYLESHOTS] = {
    L"LongShot",         L"FlipperManiac",  L"ExtremeSlide", L"OrangeAttack",   L"CoolClear",
    L"MultiballMadness", L"HatTrick",       L"HotStuff",     L"FreeballFrenzy", L"SkillShot",
    L"DoublePowerup",    L"BucketFever",    L"LuckyBounce",  L"MadSkills",      L"CrazyMadSkills",
    L"ExtraLongShot",    L"PyramidShot",    L"DuelShot",     L"DuelShotBonus",  L"MegaShot",
    L"PyramidEyeShot",   L"DoubleLongShot", L"WallShot",     L"ShockItToMe"};

} // namespace Vask
