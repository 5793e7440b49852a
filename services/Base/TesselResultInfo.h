#pragma once

#include "services/Base/TesselConstants.h"
#include "services/Base/TesselError.h"

#include <string>

namespace Vask
{

// The user information of the SDK's result notifications: "result" ("1" success, "0" failure)
// and, on failure, the "error" when there is one.
struct TesselResultInfo
{
    std::string result = TESSEL_DICTIONARY_VALUE_RESULT_SUCCESS;
    TesselErrorPtr error;

    bool succeeded() const { return result == TESSEL_DICTIONARY_VALUE_RESULT_SUCCESS; }
};

} // namespace Vask
