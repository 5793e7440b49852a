#pragma once

namespace Vask
{

// Prints "<callText> error <status> (<four status bytes>)" when the status is not 0; returns the
// status unchanged.
long StatusCheckedCall(long status, const char* callText);

} // namespace Vask
