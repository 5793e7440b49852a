/*
 * Declares a plain data record that its constructor fills from a DravCoder. Members hold what the
 * archive had, and the member types decide how a missing field shows: 0 or false for numbers and
 * flags, an empty optional for texts and dates, a null value for the rest.
 */
#pragma once

#include "services/Base/DravRecord.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Vask
{

// The legacy user record: the older SDK's back-end user id, logging opt-out, age-gate date and
// application version, among its other fields. `m_iHWID` is never read and stays 0.
class CoreUserInfo : public DravRecord
{
  public:
    // The class name looked up in the unarchiver's table of record classes, so it must match the
    // name stored in archives.
    static constexpr const char* kClassName = "CoreUserInfo";

    explicit CoreUserInfo(const DravCoder& coder);

    int32_t m_iHWID = 0;
    // A stored 0 and a missing field look the same here.
    int32_t m_iAppProdId = 0;
    int32_t m_iAppSellId = 0;
    int32_t m_iDMGId = 0;
    bool m_bMarketOpt = false;
    bool m_bUserRegistered = false;
    // An empty optional means missing or not a string; a stored empty string is still a value.
    std::optional<std::string> m_QVUID;
    std::optional<std::string> m_BundleId;
    std::optional<std::string> m_Email;
    std::optional<std::string> m_Password;
    std::optional<std::string> m_DOB;
    std::optional<std::string> m_LangCode;
    std::optional<std::string> m_AppVersion;
    std::optional<std::string> m_DeviceToken;
    // Seconds since 1970.
    std::optional<double> m_ItemsLastUpdatedTime;
    std::optional<double> m_ListLastUpdatedTime;
    std::optional<std::string> m_UserName;
    std::optional<std::string> m_Country;
    // Kept in whatever type the archive held, so check the type before use.
    TesselValue m_TrackingData;
    TesselValue m_EventsCounter;
    bool m_bAppLoggingDisabled = false;
    bool m_bUserLoggingDisabled = false;
    TesselValue m_DisabledEvents;
    TesselValue m_Messages;
    TesselValue m_ExcludedMessageIds;
    std::optional<std::string> m_BrambusGameCode;
    std::optional<std::string> m_FacebookAppId;
    std::optional<std::string> m_DeviceId;
    std::optional<std::string> m_QVUIDAtNoUdidUpdate;
    std::optional<std::string> m_AgeGateDateOfBirthYearMonth;
};

} // namespace Vask
