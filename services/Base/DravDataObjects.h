#pragma once

#include <memory>

namespace Vask
{

class CoreUserInfo;

// The older SDK's saved user record, read once for migration.
class DravDataObjects
{
  public:
    // The user record first in the documents folder's "mtxprods" archive; none when the file
    // is missing, unreadable, empty or starts with another record.
    static std::shared_ptr<const CoreUserInfo> loadMtxUserInfo();
};

} // namespace Vask
