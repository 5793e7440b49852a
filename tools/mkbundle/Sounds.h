#pragma once

#include "tools/gencatalogue/CatalogueTable.h"
#include "tools/mkbundle/BundleModel.h"

#include <string>
#include <vector>

namespace Vask::Bundle
{

inline constexpr int kSoundRate = 22050;

// Synthesises one sound effect by catalogue name (a sensible default for names the recipe
// table does not know). Samples are mono floats in [-1, 1].
std::vector<float> SynthesiseSound(const std::string& name);

// Synthesises music track `index` of MusicFiles(): a loop of whole bars.
std::vector<float> SynthesiseMusic(int index);

// The music files the application registers, relative to the bundle folder.
const std::vector<std::string>& MusicFiles();

// Writes every SOUND_ of the catalogue as "sounds/<NAME>.wav" (PCM 16-bit) and every music
// track as CAF (PCM 16-bit). Throws std::runtime_error when a file cannot be written.
std::vector<SoundFile> WriteSounds(const Catalogue::Table& table, const std::string& outDir);
void WriteMusic(const std::string& outDir);

} // namespace Vask::Bundle
