#pragma once

#include "tools/gencatalogue/CatalogueTable.h"
#include "tools/mkbundle/BundleModel.h"

#include <string>
#include <vector>

namespace Vask::Bundle
{

// Layout of the bundle folder (paths relative to it):
//   images/<res>/<NAME>.png         standalone images and atlases, one PNG each
//   fonts/<res>/<NAME>.txt          text font descriptions (UTF-8 with its prefix)
//   fonts/<res>/<NAME>_<Layer>.png  one glyph sheet per font layer
//   sounds/<NAME>.wav               sound effects, PCM 16-bit mono, shared by all folders
//   music/finale.caf, opening.caf, 01.caf ... 12.caf   music loops, CAF PCM 16-bit
//   data_res/<res>/manifest.xml     the XML resource manifest of the folder
//   data_res/<res>/imageMap.dat, soundMap.dat, fontMap.dat, atlasMap.dat, atlasImageMap.dat
//                                   the folder's binary resource maps, read from its manifest
//   Info.json                       the bundle's versions (when a version is given)
//   Default.png, Default-568h@2x.png   the splash pictures shown while the game loads
//   levels/stages.cfg, levels/trophy.cfg   the stage and challenge catalogues (UTF-16 texts),
//                                   from the data folder (when one is given)
//   characters/<res>/characters.cfg the masters catalogue, with each master's figure strip,
//                                   masks and pupil beside it (when a data folder is given)
// where <res> is 480x320 (base size), 960x640 or 1024x768 (both twice the base size).

struct Options
{
    std::string outDir;  // the bundle folder
    std::string fontDir; // folder of the DejaVu faces
    std::string dataDir; // the hand-written sources (data/); empty writes no configuration texts
    bool images = true;
    bool fonts = true;
    bool sounds = true;
    bool music = true;
    // The short version string and build number of Info.json; no file when the version is empty.
    std::string version;
    int buildNumber = 0;
};

struct Result
{
    std::vector<ResolutionOutput> resolutions; // in the order of Resolutions()
    std::vector<SoundFile> sounds;
};

// Writes the bundle: images and fonts of each resolution folder (one thread per folder), the
// sounds and the music, then per folder its resource maps and its manifest (the manifest last,
// so it stands for a complete folder). Maps and manifests are written only when images, fonts
// and sounds are all generated. Throws std::runtime_error on the first failure.
Result GenerateBundle(const Catalogue::Table& table, const Options& options);

} // namespace Vask::Bundle
