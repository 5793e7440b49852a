#pragma once

#include "TarnLib/ConfigParser.h"
#include "TarnLib/ParserException.h"

#include <string>

namespace Vask
{

// Helpers shared by the readers of the stage, challenge and masters catalogues.

// True when an application object exists and "levels/" + name + ".dat" cannot be opened in the
// bundle; without an application object nothing is checked.
bool LevelFileMissing(const std::string& name);

// Runs read() over a throwing parser. The value parser throws its bare message, so the error
// leaves as a ParserException carrying the message with the file-and-line trail.
template <class Read> void ReadWithTrail(ConfigParser& parser, Read read)
{
    try
    {
        read();
    }
    catch (const ParserException&)
    {
        throw ParserException(parser.GetError());
    }
}

} // namespace Vask
