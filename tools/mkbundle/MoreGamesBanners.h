#pragma once

#include "tools/mkbundle/BundleModel.h"

#include <string>
#include <vector>

namespace Vask::Bundle
{

// The banners of the more-games list, drawn into <outDir>/net_content/<folder> under the file
// names that the list file of that folder names. Answers the file names written. Throws
// std::runtime_error when a file cannot be written.
std::vector<std::string> WriteMoreGamesBanners(const Resolution& res, const std::string& outDir,
                                               const std::string& fontDir);

} // namespace Vask::Bundle
