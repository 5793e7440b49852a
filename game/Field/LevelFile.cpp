/*
 * Converts a list of field objects to and from a binary stream, in memory or through a file.
 * Reading and writing walk the same sequence: version, sync flag, count, entries, then pointers,
 * so a change to one side needs the same change on the other. Both set the static
 * PhysObj::mSyncType through a scope object while they run, so two streams must not overlap on
 * different threads. Damaged data is reported by exception, while an unreadable file or an
 * unwritable list is reported by a false result.
 */
#include "game/Field/LevelFile.h"

#include "TarnLib/DataSync.h"
#include "framework/core/VaskString.h"
#include "game/Field/Hole.h"
#include "game/Field/PhysObj.h"
#include "platform/AtomicFile.h"

namespace Vask
{

namespace
{

// Puts PhysObj::mSyncType back when a stream ends, however it ends.
class SyncTypeScope
{
  public:
    explicit SyncTypeScope(int type) : mSaved(PhysObj::mSyncType) { PhysObj::mSyncType = type; }
    ~SyncTypeScope() { PhysObj::mSyncType = mSaved; }
    // A copy would put the saved type back a second time, perhaps over a value set since.
    SyncTypeScope(const SyncTypeScope&) = delete;
    SyncTypeScope& operator=(const SyncTypeScope&) = delete;

  private:
    int mSaved;
};

// The smallest entry: the new-object tag and the class id.
constexpr long kMinEntryBits = 64;

SmartPtr<PhysObj> ReadEntry(DataSync& sync, unsigned long index)
{
    int tag = 0;
    sync.SyncLong(tag);
    // The caller's index starts at 0, while the messages count entries from 1, as Write's do.
    if (tag == 0)
        throw DataReaderException(StrFormat(L"Level file: entry %lu holds no object", index + 1));
    if (tag != 1)
        throw DataReaderException(
            StrFormat(L"Level file: entry %lu refers back to an earlier object", index + 1));
    int classId = 0;
    sync.SyncLong(classId);
    SmartPtr<PhysObj> object(PhysObj::ClassFactory(classId)); // frees it if its record fails
    DataSyncDetail::ReadNewRecord(sync, object.get());
    return object;
}

} // namespace

void LevelFile::Read(const void* data, size_t length, ObjectList& objects)
{
    DataSync sync;
    sync.StartReadMemory(data, static_cast<unsigned long>(length), false);
    int version = 0;
    sync.SyncLong(version);
    if (version > kVersion)
        throw DataReaderException(L"Save game version is too new.");
    sync.SetVersion(version);
    int flag = 0;
    sync.SyncByte(flag);
    // Any nonzero flag byte counts as 1. The scope lasts to the end of the function, so it covers
    // the pointer pass too.
    SyncTypeScope syncType(flag != 0 ? 1 : 0);

    unsigned long count = 0;
    sync.SyncLong(count);
    // Each entry needs at least 64 bits, so a count of 10 is checked as 640 bits before any object
    // is built.
    sync.CheckReadCount(static_cast<long>(count) * kMinEntryBits);
    // Entries gather in a local list, so the caller's list is untouched if a later one throws.
    ObjectList read;
    try
    {
        for (unsigned long i = 0; i < count; ++i)
            read.push_back(ReadEntry(sync, i));
    }
    catch (...)
    {
        // Exits are unlinked while the list still holds the objects, because the rethrow destroys
        // it.
        Hole::UnlinkExits({read.begin(), read.end()});
        throw;
    }
    sync.SyncPointers();
    // Splicing relinks the nodes without copying or allocating, so the objects are added all
    // together.
    objects.splice(objects.end(), read);
}

bool LevelFile::ReadFile(const std::string& path, ObjectList& objects, std::string* error)
{
    std::optional<std::vector<uint8_t>> bytes = ReadRegularFile(path, kMaxFileSize);
    if (!bytes)
    {
        if (error)
            *error = "cannot read the level file " + path;
        return false;
    }
    Read(bytes->data(), bytes->size(), objects);
    return true;
}

bool LevelFile::Write(const ObjectList& objects, std::vector<uint8_t>& out, std::string* error, int version,
                      bool syncFlag)
{
    SyncTypeScope syncType(syncFlag ? 1 : 0);
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(4096);
    sync.SetVersion(version);
    sync.SyncLong(version);
    int flag = syncFlag ? 1 : 0;
    sync.SyncByte(flag);
    unsigned long count = static_cast<unsigned long>(objects.size());
    sync.SyncLong(count);
    unsigned long index = 0;
    for (const SmartPtr<PhysObj>& object : objects)
    {
        ++index;
        // If entry 1 already wrote a mover that is also entry 2, entry 2 would become a
        // back-reference, which ReadEntry refuses. Returning here leaves out unchanged.
        if (!object.get() || sync.IsRegistered(object.get()))
        {
            if (error)
                *error = "entry " + std::to_string(index) +
                         (object.get() ? " was already written inside an earlier entry" : " holds no object");
            return false;
        }
        DataSync_SyncRefCountFactory<PhysObj>(sync, object.get());
    }
    sync.SyncPointers();
    const auto* data = static_cast<const uint8_t*>(writer->GetDataPtr());
    // The bytes are copied while sync, which supplied the writer, is still alive.
    out.assign(data, data + writer->GetDataLen());
    return true;
}

bool LevelFile::WriteFile(const std::string& path, const ObjectList& objects, std::string* error, int version,
                          bool syncFlag)
{
    std::vector<uint8_t> bytes;
    // The whole stream is built in memory first, so a refused list never touches the disk.
    if (!Write(objects, bytes, error, version, syncFlag))
        return false;
    return WriteFileAtomically(path, bytes.data(), bytes.size(), error);
}

} // namespace Vask
