#pragma once

#include "framework/core/SmartPtr.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace Vask
{

class PhysObj;

// A level file, and the shared base file: a little-endian stream of the format version (32-bit
// signed), the object sync flag (one byte) and the object list (a 32-bit count, then one new
// object a entry: 1, the class id and the object's record). Objects refer to each other (a
// shared mover, a hole's exit) only within one file.
class LevelFile
{
  public:
    using ObjectList = std::list<SmartPtr<PhysObj>>;

    // The version every board-level file carries; a higher one is refused.
    static constexpr int kVersion = 87;

    // Reads a whole file's bytes and appends its objects to `objects`, in file order. The flag
    // sets PhysObj::mSyncType for the records (put back afterwards); images load unless
    // PhysObj::mFastLoad is set. A damaged file (cut short, an unknown reference, a version
    // above kVersion, an entry that holds no object or refers back to an earlier one) throws
    // DataReaderException and adds nothing.
    static void Read(const void* data, size_t length, ObjectList& objects);

    // Read over the file at path. Returns false when the file cannot be read (missing,
    // unreadable, over 64 MiB), with the reason in error; a damaged file throws as Read does.
    static bool ReadFile(const std::string& path, ObjectList& objects, std::string* error = nullptr);

    // The bytes of a file holding objects, each written as a new object in list order, with
    // the given version and sync flag (PhysObj::mSyncType 1 while writing when the flag is
    // set, put back afterwards). False, with the reason in error, when an entry is null or was
    // already written inside an earlier entry (it could only be stored as a back-reference).
    static bool Write(const ObjectList& objects, std::vector<uint8_t>& out, std::string* error = nullptr,
                      int version = kVersion, bool syncFlag = true);

    // Write into the file at path through a temporary file renamed over it, so a failure
    // leaves the old file as it was.
    static bool WriteFile(const std::string& path, const ObjectList& objects, std::string* error = nullptr,
                          int version = kVersion, bool syncFlag = true);

    // The largest file ReadFile reads.
    static constexpr size_t kMaxFileSize = 64u << 20;
};

} // namespace Vask
