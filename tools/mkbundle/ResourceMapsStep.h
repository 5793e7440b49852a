#pragma once

#include <string>

namespace Vask::Bundle
{

// Reads a resolution folder's manifest text with the resource manager's manifest reader, with
// paths completed against the bundle folder, and writes the folder's five binary resource maps
// into mapDir (imageMap.dat, soundMap.dat, fontMap.dat, atlasMap.dat, atlasImageMap.dat).
// Throws std::runtime_error with the reader's or the writer's error text; on a manifest error
// nothing is written.
void WriteResourceMaps(const std::string& bundleDir, const std::string& manifestText,
                       const std::string& mapDir);

} // namespace Vask::Bundle
