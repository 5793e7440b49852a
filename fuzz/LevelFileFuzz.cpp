// Reads arbitrary bytes as a level file. A file that reads without an error is written again;
// that file must read and write back to the same bytes.

#include "TarnLib/DataReaderException.h"
#include "game/Field/LevelFile.h"
#include "game/Field/PhysObj.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Vask;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PhysObj::mFastLoad = true;
    LevelFile::ObjectList objects;
    try
    {
        LevelFile::Read(data, size, objects);
    }
    catch (const DataReaderException&)
    {
        return 0;
    }
    std::vector<uint8_t> first, second;
    if (!LevelFile::Write(objects, first))
        std::abort();
    LevelFile::ObjectList again;
    LevelFile::Read(first.data(), first.size(), again);
    if (!LevelFile::Write(again, second) || first != second)
        std::abort();
    return 0;
}
