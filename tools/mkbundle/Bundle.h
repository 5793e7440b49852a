#pragma once

#include "tools/gencatalogue/CatalogueTable.h"
#include "tools/mkbundle/BundleModel.h"

#include <string>
#include <vector>

namespace Vask::Bundle
{

struct Options
{
    std::string outDir;  // the bundle folder
    std::string fontDir; // folder of the DejaVu faces
    bool images = true;
    bool fonts = true;
    bool sounds = true;
    bool music = true;
};

struct Result
{
    std::vector<ResolutionOutput> resolutions; // in the order of Resolutions()
    std::vector<SoundFile> sounds;
};

// Writes the bundle: images and fonts of each resolution folder (one thread per folder), the
// sounds and the music, then one manifest per folder. The manifests are written only when
// images, fonts and sounds are all generated. Throws std::runtime_error on the first failure.
Result GenerateBundle(const Catalogue::Table& table, const Options& options);

} // namespace Vask::Bundle
