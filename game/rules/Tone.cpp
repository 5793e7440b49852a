#include "game/rules/Tone.h"

namespace Vask
{

std::string Tone::mParseError;

} // namespace Vask
