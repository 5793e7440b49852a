#pragma once

#include <string>

namespace Vask::Bundle
{

// The configuration texts of the bundle are written by hand as UTF-8 under data/ and stored in
// the bundle as UTF-16LE with a byte-order mark, the form the game's configuration reader takes.

// The UTF-16LE bytes (mark first) of a UTF-8 text. Throws std::runtime_error naming the file
// (name) and line of the first byte sequence that is not valid UTF-8.
std::string Utf8ToUtf16Text(const std::string& utf8, const std::string& name);

// Reads a UTF-8 source file and writes it to target as a UTF-16 configuration text.
void WriteConfigText(const std::string& source, const std::string& target);

// The stage and challenge catalogues: <dataDir>/levels/stages.cfg and trophy.cfg become
// <outDir>/levels/stages.cfg and trophy.cfg.
void WriteLevelTexts(const std::string& dataDir, const std::string& outDir);

// The shipped copy of the updatable content folder: every file under <dataDir>/net_content is
// written to <outDir>/net_content, configuration texts (".cfg") as UTF-16, others as they are.
void WriteNetContent(const std::string& dataDir, const std::string& outDir);

} // namespace Vask::Bundle
