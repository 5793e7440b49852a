#include "game/Tone.h"

namespace Vask
{

std::string Tone::mParseError;

} // namespace Vask
