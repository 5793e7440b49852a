/*
 * Builds and renders error objects that chain through their cause, each level adding its domain,
 * code and optional reason to the text.
 */
#include "services/Base/TesselError.h"

#include "services/Base/TesselConstants.h"

namespace Vask
{

TesselError::TesselError(TesselErrorPtr cause, std::string domain, int code,
                         std::optional<std::string> reason)
    : mDomain(std::move(domain)), mCode(code), mReason(std::move(reason)), mCause(std::move(cause))
{
}

TesselValue TesselError::userInfo() const
{
    if (!mReason && !mCause)
        return TesselValue();
    TesselValue::Dictionary info;
    if (mReason)
        info[TESSEL_DICTIONARY_KEY_REASON_STRING] = *mReason;
    if (mCause)
        info[TESSEL_DICTIONARY_KEY_CAUSE_ERROR] = mCause->description();
    return info;
}

std::string TesselError::description() const
{
    std::string text = mDomain + "(" + std::to_string(mCode) + ")";
    if (mReason)
        text += ": " + *mReason;
    // Recursion walks the whole chain: code 7 over code 3 gives "TesselError(7): send failed
    // Cause:(TesselError(3): no route)".
    if (mCause)
        text += " Cause:(" + mCause->description() + ")";
    return text;
}

} // namespace Vask
