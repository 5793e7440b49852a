/*
 * Gives the id manager's errors one fixed domain and builds them through two factories, the one
 * without a cause forwarding to the other.
 */
#pragma once

#include "services/Base/TesselError.h"

namespace Vask
{

// An error of the id manager: domain "TesselOmbrantIdManager", reason formatted from its
// arguments.
class TesselOmbrantIdManagerError : public TesselError
{
  public:
    static constexpr const char* kDomain = "TesselOmbrantIdManager";

    TesselOmbrantIdManagerError(TesselErrorPtr cause, int code, std::optional<std::string> reason)
        : TesselError(std::move(cause), kDomain, code, std::move(reason))
    {
    }

    template <class... A>
    static TesselErrorPtr errorWithErrorCause(TesselErrorPtr cause, int code, const char* reasonFormat,
                                              const A&... args)
    {
        // The reason is formatted before the object is made, so the error holds finished text and
        // keeps no reference to the arguments.
        return std::make_shared<TesselOmbrantIdManagerError>(std::move(cause), code,
                                                             formatReason(reasonFormat, args...));
    }
    template <class... A>
    static TesselErrorPtr errorWithErrorCode(int code, const char* reasonFormat, const A&... args)
    {
        // The null cause marks an error with no underlying one, as in the login and logout
        // refusals.
        return errorWithErrorCause(nullptr, code, reasonFormat, args...);
    }
};

} // namespace Vask
