/*
 * Reads the first fields of a saved game from memory into a SavedGameHeader, in the order they are
 * stored, and turns a reader exception into a false result.
 */
#include "game/records/SavedGameHeader.h"

#include "TarnLib/DataReader.h"
#include "TarnLib/DataReaderException.h"
#include "framework/core/Buffer.h"
#include "framework/core/VaskString.h"

namespace Vask
{

namespace
{

// The first version that stores the two-player flag.
constexpr int kTwoPlayerFlagVersion = 52;

} // namespace

// Fields are stored as they are read, so after false the header may be partly filled and must not
// be relied on.
bool ReadSavedGameHeader(const Buffer& buffer, SavedGameHeader& header)
{
    try
    {
        DataReader reader;
        reader.OpenMemory(buffer.GetDataPtr(), static_cast<unsigned long>(buffer.GetDataLen()), false);
        header.mVersion = int(reader.ReadLong());
        header.mValid = reader.ReadBool();
        header.mLevelIndex = int(reader.ReadLong());
        header.mShots = int(reader.ReadLong());
        header.mScore[0] = int(reader.ReadLong());
        header.mBallsLeft = int(reader.ReadLong());
        header.mTrophyId = int(reader.ReadLong());
        reader.ReadString(header.mLevelName);
        // Set here because files before version 52 have no flag; a version 51 file also skips the
        // second score and both names.
        header.mTwoPlayer = false;
        if (header.mVersion >= kTwoPlayerFlagVersion)
        {
            header.mTwoPlayer = reader.ReadBit();
            // Ends the bit run before the whole values that follow.
            reader.EndBit();
        }
        if (header.mTwoPlayer)
        {
            header.mScore[1] = int(reader.ReadLong());
            for (std::wstring& name : header.mPlayerNames)
            {
                std::string narrow;
                reader.ReadString(narrow);
                name = StringToWString(narrow);
            }
        }
    }
    catch (const DataReaderException&)
    {
        return false;
    }
    return true;
}

} // namespace Vask
