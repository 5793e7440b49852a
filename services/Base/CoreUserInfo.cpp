/*
 * Fills the legacy user record from one archived object's keyed fields, in a single pass through
 * the coder. Fields are decoded as they are asked for, and under DravKeyedUnarchiver a bad
 * reference throws at that point, so the constructor ends early and the whole archive is refused.
 */
#include "services/Base/CoreUserInfo.h"

#include "services/Base/DravCoder.h"

namespace Vask
{

CoreUserInfo::CoreUserInfo(const DravCoder& coder) : DravRecord(kClassName, coder)
{
    // The keys belong to the archive and often differ from the member names, as "registered" and
    // "passcode" do. A mistyped key raises no error; it reads as 0, false or none.
    m_iAppProdId = coder.decodeIntForKey("appProdId");
    m_iAppSellId = coder.decodeIntForKey("appSellId");
    m_iDMGId = coder.decodeIntForKey("dmgId");
    m_bMarketOpt = coder.decodeBoolForKey("marketOpt");
    m_bUserRegistered = coder.decodeBoolForKey("registered");
    m_QVUID = coder.decodeStringForKey("qvuid");
    m_BundleId = coder.decodeStringForKey("bundle_Id");
    m_Email = coder.decodeStringForKey("email");
    m_Password = coder.decodeStringForKey("passcode");
    m_DOB = coder.decodeStringForKey("dob");
    m_LangCode = coder.decodeStringForKey("langCode");
    m_AppVersion = coder.decodeStringForKey("appVersion");
    m_DeviceToken = coder.decodeStringForKey("devToken");
    m_ItemsLastUpdatedTime = coder.decodeDateForKey("itemsUpdatedTime");
    m_ListLastUpdatedTime = coder.decodeDateForKey("listUpdatedTime");
    m_UserName = coder.decodeStringForKey("username");
    m_Country = coder.decodeStringForKey("country");
    m_TrackingData = coder.decodeObjectForKey("trackingData");
    m_EventsCounter = coder.decodeObjectForKey("eventsCounter");
    // A missing flag reads as false, so a record without these keys counts as not opted out.
    m_bAppLoggingDisabled = coder.decodeBoolForKey("appLoggingDisabled");
    m_bUserLoggingDisabled = coder.decodeBoolForKey("userLoggingDisabled");
    m_DisabledEvents = coder.decodeObjectForKey("disabledEvents");
    m_Messages = coder.decodeObjectForKey("messages");
    m_ExcludedMessageIds = coder.decodeObjectForKey("excludedMessages");
    m_BrambusGameCode = coder.decodeStringForKey("brambusGamecode");
    m_FacebookAppId = coder.decodeStringForKey("facebookAppId");
    m_DeviceId = coder.decodeStringForKey("deviceId");
    m_QVUIDAtNoUdidUpdate = coder.decodeStringForKey("qvuidAtNoUdidUpdate");
    m_AgeGateDateOfBirthYearMonth = coder.decodeStringForKey("ageGateDateOfBirthYearMonth");
}

} // namespace Vask
