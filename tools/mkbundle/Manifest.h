#pragma once

#include "tools/gencatalogue/CatalogueTable.h"
#include "tools/mkbundle/BundleModel.h"

#include <string>
#include <vector>

namespace Vask::Bundle
{

// The XML resource manifest of one resolution folder. The document is
//   <ResourceManifest>
//     <Resources id="<Group>"> ...the group's image, atlas, font and sound elements... </Resources>
//   </ResourceManifest>
// with one Resources element per catalogue group, in the catalogue's group order, members in
// fetch order and atlas entries in unpack order. Paths are complete, relative to the bundle.
std::string BuildManifest(const Catalogue::Table& table, const ResolutionOutput& output,
                          const std::vector<SoundFile>& sounds);

} // namespace Vask::Bundle
