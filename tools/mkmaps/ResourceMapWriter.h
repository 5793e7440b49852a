#pragma once

#include "framework/resources/ResourceManager.h"

#include <string>

namespace Vask::ResourceMaps
{

// The bytes of one binary resource map holding the records of map: group by group, each
// group's records in their member order (so a reader rebuilds the same member lists), then
// any record that no group lists. False with an error text when a record cannot be stored
// (a string longer than 255 bytes, or a string holding a zero byte).
bool EncodeMap(const ResourceManager& manager, const ResourceManager::ResMap& map, std::string* bytes,
               std::string* error);

// Writes the five map files of the manager into the folder (created when missing), each
// through a temporary file that is renamed into place. Nothing is written when any record
// cannot be stored.
bool WriteAllMaps(const ResourceManager& manager, const std::string& folder, std::string* error);

} // namespace Vask::ResourceMaps
