#pragma once

#include "services/Base/TesselFormat.h"
#include "services/Base/TesselValue.h"

#include <memory>
#include <optional>
#include <string>

namespace Vask
{

class TesselError;
using TesselErrorPtr = std::shared_ptr<const TesselError>;

// The SDK's error object: a domain, a code, an optional reason and an optional cause.
class TesselError
{
  public:
    // The general constructor, for any domain.
    TesselError(TesselErrorPtr cause, std::string domain, int code, std::optional<std::string> reason);

    // An error of the domain "TesselError" with a reason formatted from `reasonFormat` (none
    // when the format is null).
    template <class... A>
    static TesselErrorPtr errorWithErrorCause(TesselErrorPtr cause, int code, const char* reasonFormat,
                                              const A&... args)
    {
        return std::make_shared<TesselError>(std::move(cause), kDomain, code,
                                             formatReason(reasonFormat, args...));
    }
    template <class... A>
    static TesselErrorPtr errorWithErrorCode(int code, const char* reasonFormat, const A&... args)
    {
        return errorWithErrorCause(nullptr, code, reasonFormat, args...);
    }

    static constexpr const char* kDomain = "TesselError";

    // The reason text of a format and its arguments; none for a null format.
    template <class... A>
    static std::optional<std::string> formatReason(const char* reasonFormat, const A&... args)
    {
        if (!reasonFormat)
            return std::nullopt;
        return TesselFormat::string(reasonFormat, args...);
    }

    const std::string& domain() const { return mDomain; }
    int code() const { return mCode; }
    const std::optional<std::string>& reason() const { return mReason; }
    const TesselErrorPtr& cause() const { return mCause; }
    // {"reason": ..., "cause": <the cause's description>} with only the entries there are;
    // null when there are none.
    TesselValue userInfo() const;

    // "domain(code)", then ": reason" when there is one, then " Cause:(cause)" when there is one.
    std::string description() const;

  private:
    std::string mDomain;
    int mCode;
    std::optional<std::string> mReason;
    TesselErrorPtr mCause;
};

} // namespace Vask
