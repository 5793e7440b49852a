/*
 * Moves fields between variables and a binary stream, with the same call serving both directions:
 * a set mReader means reading, otherwise mWriter is written. Nothing in the stream names a field,
 * so reading must repeat the calls of writing in the same order and widths. Shared objects pass
 * through two tables that map object to id and back, filled in the same order on both sides. While
 * reading, the class also tracks open records, their nesting depth and objects held until the
 * tables are reset.
 */
#include "TarnLib/DataSync.h"

#include <cwchar>

namespace Vask
{

DataSync::DataSync()
{
    Reset();
}

// The reader is only pointed at, not owned, so it must outlive its use here.
DataSync::DataSync(DataReader& reader) : mReader(&reader)
{
    Reset();
}

DataSync::DataSync(DataWriter& writer) : mWriter(&writer)
{
    Reset();
}

DataSync::~DataSync()
{
    // Release held objects before the own reader and writer go.
    ResetPointerTable();
}

// Clears all per-stream state; the version set by SetVersion stays.
void DataSync::Reset()
{
    ResetPointerTable();
    mOpenRecords.clear();
    mLinkMayLoop = false;
    mReadDepth = 0;
}

// Switches to the own reader, whatever was used before. An external reader is merely let go, while
// closing the own one frees a block it owned.
DataReader* DataSync::StartReadMemory(const void* data, unsigned long length, bool takeOwnership)
{
    mReader = nullptr;
    mWriter = nullptr;
    mOwnReader.Close();
    mOwnWriter.Close();
    Reset();
    mReader = &mOwnReader;
    mOwnReader.OpenMemory(data, length, takeOwnership);
    return mReader;
}

DataWriter* DataSync::StartWriteMemory(unsigned long initialSize)
{
    mReader = nullptr;
    mWriter = nullptr;
    mOwnReader.Close();
    mOwnWriter.Close();
    Reset();
    mWriter = &mOwnWriter;
    mOwnWriter.OpenMemory(initialSize);
    return mWriter;
}

// The casts keep the bit pattern, so -1 is stored as 0xFFFFFFFF and comes back as -1.
void DataSync::SyncLong(int& value)
{
    if (mReader)
        value = static_cast<int>(static_cast<uint32_t>(mReader->ReadLong()));
    else if (mWriter)
        mWriter->WriteLong(static_cast<uint32_t>(value));
}

void DataSync::SyncLong(unsigned long& value)
{
    if (mReader)
        value = mReader->ReadLong();
    else if (mWriter)
        mWriter->WriteLong(value);
}

// Keeps the low 16 bits and reads them back as unsigned: -1 returns as 65535, and 70000 as 4464.
// SyncSShort is the form for negative values.
void DataSync::SyncShort(int& value)
{
    if (mReader)
        value = mReader->ReadShort();
    else if (mWriter)
        mWriter->WriteShort(static_cast<unsigned short>(value));
}

void DataSync::SyncShort(unsigned long& value)
{
    if (mReader)
        value = mReader->ReadShort();
    else if (mWriter)
        mWriter->WriteShort(static_cast<unsigned short>(value));
}

// Sign-extends on reading, so a stored 65535 becomes -1.
void DataSync::SyncSShort(int& value)
{
    if (mReader)
        value = static_cast<int16_t>(mReader->ReadShort());
    else if (mWriter)
        mWriter->WriteShort(static_cast<unsigned short>(value));
}

// Keeps the low 8 bits and reads them as 0 to 255, so 300 comes back as 44.
void DataSync::SyncByte(int& value)
{
    if (mReader)
        value = mReader->ReadByte();
    else if (mWriter)
        mWriter->WriteByte(static_cast<unsigned char>(value));
}

void DataSync::SyncByte(unsigned long& value)
{
    if (mReader)
        value = mReader->ReadByte();
    else if (mWriter)
        mWriter->WriteByte(static_cast<unsigned char>(value));
}

void DataSync::SyncSByte(int& value)
{
    if (mReader)
        value = static_cast<int8_t>(mReader->ReadByte());
    else if (mWriter)
        mWriter->WriteByte(static_cast<unsigned char>(value));
}

void DataSync::SyncBool(bool& value)
{
    if (mReader)
        value = mReader->ReadBool();
    else if (mWriter)
        mWriter->WriteBool(value);
}

void DataSync::SyncBoolBit(bool& value)
{
    if (mReader)
        value = mReader->ReadBit();
    else if (mWriter)
        mWriter->WriteBit(value);
}

// Ends a run of bits, so that the next bit begins a new byte.
void DataSync::EndBit()
{
    if (mReader)
        mReader->EndBit();
    else if (mWriter)
        mWriter->EndBit();
}

void DataSync::SyncFloat(float& value)
{
    if (mReader)
        value = mReader->ReadFloat();
    else if (mWriter)
        mWriter->WriteFloat(value);
}

void DataSync::SyncFloat(float& value, const FloatRange& range)
{
    if (!mReader)
    {
        SyncFloat(value);
        return;
    }
    const float read = mReader->ReadFloat();
    // The number is checked in a local variable first. A NaN fails both comparisons in Holds and
    // is refused too.
    if (!range.Holds(read))
    {
        wchar_t text[80];
        std::swprintf(text, sizeof text / sizeof *text, L"a stored number lies outside its range: %g",
                      static_cast<double>(read));
        throw DataReaderException(text);
    }
    value = read;
}

namespace
{

// Reads through plain, then fails the read when the value lies outside range.
template <class Plain> void SyncIntIn(DataSync& sync, int& value, const IntRange& range, Plain plain)
{
    // Writing is not range-checked; the value goes out as in the plain form.
    if (!sync.GetReader())
    {
        (sync.*plain)(value);
        return;
    }
    int read = 0;
    (sync.*plain)(read);
    if (!range.Holds(read))
    {
        wchar_t text[96];
        std::swprintf(text, sizeof text / sizeof *text, L"a stored number lies outside its range: %d", read);
        throw DataReaderException(text);
    }
    value = read;
}

} // namespace

void DataSync::SyncLong(int& value, const IntRange& range)
{
    // The cast picks the overload taking one int, since the name alone is ambiguous.
    SyncIntIn(*this, value, range, static_cast<void (DataSync::*)(int&)>(&DataSync::SyncLong));
}

void DataSync::SyncShort(int& value, const IntRange& range)
{
    SyncIntIn(*this, value, range, static_cast<void (DataSync::*)(int&)>(&DataSync::SyncShort));
}

void DataSync::SyncSShort(int& value, const IntRange& range)
{
    SyncIntIn(*this, value, range, static_cast<void (DataSync::*)(int&)>(&DataSync::SyncSShort));
}

void DataSync::SyncByte(int& value, const IntRange& range)
{
    SyncIntIn(*this, value, range, static_cast<void (DataSync::*)(int&)>(&DataSync::SyncByte));
}

void DataSync::SyncString(std::string& value)
{
    if (mReader)
        mReader->ReadString(value);
    else if (mWriter)
        mWriter->WriteString(value);
}

void DataSync::SyncString(std::wstring& value)
{
    if (mReader)
        mReader->ReadString(value);
    else if (mWriter)
        mWriter->WriteString(value);
}

// No length is stored, so both sides must already agree on n.
void DataSync::SyncBytes(void* data, unsigned long n)
{
    if (mReader)
        mReader->ReadBytes(data, n);
    else if (mWriter)
        mWriter->WriteBytes(data, n);
}

int DataSync::AddRefCount(RefCount* object)
{
    if (!object)
        return 0;
    auto [it, inserted] = mObjectIds.emplace(object, 0);
    if (!inserted)
        return it->second;
    // The size already includes the new entry, so the first object gets 1 + 2 = 3 and the next 4.
    // That keeps ids clear of the tags 0 and 1.
    it->second = static_cast<int>(mObjectIds.size()) + 2;
    mIdObjects[it->second] = object;
    return 1;
}

RefCount* DataSync::GetRefCount(int id) const
{
    auto it = mIdObjects.find(id);
    // An id that was never given out, such as 2, can only come from a bad stream.
    if (it == mIdObjects.end())
        throw DataReaderException(std::wstring());
    return it->second;
}

bool DataSync::IsRegistered(const RefCount* object) const
{
    return mObjectIds.count(const_cast<RefCount*>(object)) != 0;
}

void DataSync::ResetPointerTable()
{
    mObjectIds.clear();
    mIdObjects.clear();
    std::vector<SmartPtr<RefCount>> held;
    // Swapped into a local first, so mHeld is already empty when releasing an object runs its
    // destructor.
    held.swap(mHeld);
    // held objects are released here, after the tables no longer name them
}

void DataSync::CheckReadCount(long count) const
{
    if (count <= 0 || !mReader)
        return;
    // Stops a huge count before anything is allocated for it: with 2 bytes left, 16 elements pass
    // and 17 are refused. A file of unknown size lets any count through.
    if (static_cast<uint64_t>(count) > mReader->GetBitsLeft())
        throw DataReaderException(std::wstring());
}

void DataSync::HoldUntilReset(RefCount* object)
{
    mHeld.emplace_back(object);
}

DataSync::RecordScope::RecordScope(DataSync& sync, const RefCount* object)
    : mSync(sync), mObject(object), mLinkMayLoop(sync.mLinkMayLoop)
{
    // Checked before anything is changed, because a constructor that throws gets no destructor
    // call to undo its work.
    if (mSync.mReadDepth >= kMaxReadDepth)
        throw DataReaderException(std::wstring());
    ++mSync.mReadDepth;
    mSync.mOpenRecords.insert(mObject);
    // Permission to loop covers only the record that asked for it; a nested record starts without
    // it, and the destructor restores the outer setting.
    mSync.mLinkMayLoop = false;
}

// Runs on exceptions as well, so a failed record leaves no open entry or depth behind.
DataSync::RecordScope::~RecordScope()
{
    mSync.mLinkMayLoop = mLinkMayLoop;
    mSync.mOpenRecords.erase(mObject);
    --mSync.mReadDepth;
}

} // namespace Vask
