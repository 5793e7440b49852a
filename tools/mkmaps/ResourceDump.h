#pragma once

#include "framework/resources/ResourceManager.h"

#include <string>

namespace Vask::ResourceMaps
{

// A text listing of the manager's records: for each of the five maps, one line per record in
// id order with every field the binary maps carry (not the manifest attributes nor the
// per-cel lists of whole images, which the maps do not hold); then one line per group with
// its members of each map in member order. Records that agree in what a map stores dump
// identically, whether they came from a manifest or a map.
std::string DumpRecords(const ResourceManager& manager);

// Reads the five map files from one folder into the manager (no resolution prefix); false
// when any file was damaged.
bool ReadMapFolder(ResourceManager& manager, const std::string& folder);

} // namespace Vask::ResourceMaps
