#pragma once

#include <string>

namespace Vask::Bundle
{

// The pictures the window shows from launch until the game's first frame: "Default.png" (480x320)
// and "Default-568h@2x.png" (1136x640, for screens 568 points long), at the bundle's root.
void WriteSplashImages(const std::string& outDir);

} // namespace Vask::Bundle
