#pragma once

#include "tools/mkbundle/BundleModel.h"

#include <string>
#include <vector>

namespace Vask::Bundle
{

// The particle pictures that level emitters name, drawn into <outDir>/images/<folder>emitters/
// as <name>.png; they are outside the catalogue (an emitter loads its picture by name).
// Answers the names written. Throws std::runtime_error when a file cannot be written.
std::vector<std::string> WriteEmitterImages(const Resolution& res, const std::string& outDir);

// The names of the emitter pictures, the default "feverglowstar" first.
const std::vector<std::string>& EmitterImageNames();

} // namespace Vask::Bundle
