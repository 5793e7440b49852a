// Reads arbitrary bytes as a level file. A file that reads without an error is written again;
// that file must read and write back to the same bytes.

#include "TarnLib/DataReaderException.h"
#include "game/Field/Hole.h"
#include "game/Field/LevelFile.h"
#include "game/Field/PhysObj.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Vask;

namespace
{

// A list of read objects whose holes are unlinked when it goes: their exits may loop.
struct ReadObjects
{
    LevelFile::ObjectList mList;
    ~ReadObjects() { Hole::UnlinkExits({mList.begin(), mList.end()}); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PhysObj::mFastLoad = true;
    ReadObjects objects;
    try
    {
        LevelFile::Read(data, size, objects.mList);
    }
    catch (const DataReaderException&)
    {
        return 0;
    }
    std::vector<uint8_t> first, second;
    if (!LevelFile::Write(objects.mList, first))
        std::abort();
    ReadObjects again;
    LevelFile::Read(first.data(), first.size(), again.mList);
    if (!LevelFile::Write(again.mList, second) || first != second)
        std::abort();
    return 0;
}
