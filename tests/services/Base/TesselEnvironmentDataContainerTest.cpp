/*
 * Checks the container that holds the server's direction answer, server addresses, switches and
 * ids. Getters read from the stored answer or from defaults, the archiver turns a container into
 * bytes and back, and getKeysOfDifferences() names what changed between two containers. The tests
 * share one filled sample, so a value altered there shifts the expectations of several of them.
 */
#include "services/Base/TesselEnvironmentDataContainer.h"
#include "services/Base/TesselArchiver.h"

#include <gtest/gtest.h>

using namespace Vask;

namespace
{

// Covers the awkward kinds of value: a number read as text, an empty string, two secrets that must
// not be archived, and a nested dictionary that has to survive intact.
TesselValue::Dictionary DirectionAnswer()
{
    return {{"sellId", 42},        {"productId", "p-7"},
            {"hwId", "hw"},        {"clientId", ""},
            {"clientSecret", "s"}, {"tlqAppKey", "k"},
            {"appUpgrade", 2},     {"telemetryFreq", 30},
            {"resultCode", 0},     {"nested", TesselValue::Dictionary{{"a", 1}}}};
}

std::shared_ptr<TesselEnvironmentDataContainer> Filled()
{
    auto container = std::make_shared<TesselEnvironmentDataContainer>();
    container->setDirectionResponseDictionary(DirectionAnswer());
    container->setServerUrls(TesselEnvironmentDataContainer::StringMap{{"ombrant.user", "http://u"},
                                                                       {"ombrant.tracking", "http://t"}});
    // Stored as text on purpose: "false" must be read as off, not as on for being a non-empty
    // string.
    container->setOmbrantFlag("sendUDID", TesselValue("false"));
    container->setQvDeviceId("device");
    container->setOmbrantAnonymousId("anon");
    container->setAnonymousUserToken("token");
    container->setMostRecentDirectorResponseTimestamp(1419847200.5);
    return container;
}

TEST(TesselEnvironmentDataContainerTest, NewContainersAnswerFromDefaultsAndTheDirectionAnswer)
{
    TesselEnvironmentDataContainer fresh;
    // The two known switches are on until a server says otherwise, while an unknown name is off.
    EXPECT_TRUE(fresh.getOmbrantServerFlags("sendMacAddress"));
    EXPECT_TRUE(fresh.getOmbrantServerFlags("sendUDID"));
    EXPECT_FALSE(fresh.getOmbrantServerFlags("other"));
    // -1 means that no interval was given, which keeps it apart from any interval a server could
    // send.
    EXPECT_EQ(fresh.getTrackingPostInterval(), -1);
    EXPECT_EQ(fresh.getSellId(), std::nullopt);
    EXPECT_EQ(fresh.getLatestAppVersionCheckResult(), 0);
    EXPECT_TRUE(fresh.isDataAvailable());
    EXPECT_FALSE(fresh.isUpdateInProgress());
    EXPECT_EQ(fresh.checkAndInitiateOmbrantEnvironmentUpdate(), nullptr);

    auto filled = Filled();
    EXPECT_EQ(filled->getSellId(), "42") << "the text form of a number";
    EXPECT_EQ(filled->getProductId(), "p-7");
    EXPECT_EQ(filled->getQVHardwareId(), "hw");
    EXPECT_EQ(filled->getCorvelClientId(), std::nullopt) << "empty text";
    EXPECT_EQ(filled->getCorvelClientSecret(), "s");
    EXPECT_EQ(filled->getVrxTlqAppKey(), "k");
    EXPECT_EQ(filled->getTrackingPostInterval(), 30);
    EXPECT_EQ(filled->getServerUrlWithKey("ombrant.user"), "http://u");
    EXPECT_EQ(filled->getServerUrlWithKey("ombrant.s2s"), std::nullopt);
    EXPECT_FALSE(filled->getOmbrantServerFlags("sendUDID"));

    // Of the values tried, 1 and 2 pass through, also as text; 5, -1 and an empty value fall back
    // to 0, the result of a container without an answer.
    for (const auto& [upgrade, result] : std::vector<std::pair<TesselValue, int>>{
             {5, 0}, {-1, 0}, {2, 2}, {1, 1}, {"2", 2}, {TesselValue(), 0}})
    {
        TesselEnvironmentDataContainer container;
        container.setDirectionResponseDictionary(TesselValue::Dictionary{{"appUpgrade", upgrade}});
        EXPECT_EQ(container.getLatestAppVersionCheckResult(), result) << upgrade.description();
    }
}

TEST(TesselEnvironmentDataContainerTest, ArchiveRoundTripsEverythingButTheSecrets)
{
    auto original = Filled();
    std::optional<std::vector<uint8_t>> bytes =
        TesselArchiver::archive(TesselValue(TesselValue::ObjectPtr(original)));
    ASSERT_TRUE(bytes);
    std::string text(bytes->begin(), bytes->end());
    // Searches the raw bytes for the stored token value, so a leak is found wherever in the
    // archive it might sit.
    EXPECT_EQ(text.find("token"), std::string::npos);
    std::optional<TesselValue> restored = TesselArchiver::unarchive(*bytes);
    ASSERT_TRUE(restored && restored->object());
    // The archiver hands out a pointer to a const base object. The dynamic cast gives null for any
    // other class, which the next check catches.
    auto copy = std::const_pointer_cast<TesselEnvironmentDataContainer>(
        std::dynamic_pointer_cast<const TesselEnvironmentDataContainer>(restored->object()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->qvDeviceId(), "device");
    EXPECT_EQ(copy->ombrantAnonymousId(), "anon");
    EXPECT_EQ(copy->serverUrls(), original->serverUrls());
    EXPECT_EQ(copy->ombrantFlags(), original->ombrantFlags());
    EXPECT_EQ(copy->mostRecentDirectorResponseTimestamp(), 1419847200.5);
    EXPECT_EQ(copy->anonymousUserToken(), std::nullopt) << "kept in the keychain store only";
    EXPECT_EQ(copy->getCorvelClientSecret(), std::nullopt);
    EXPECT_EQ(copy->getVrxTlqAppKey(), std::nullopt);
    // The expected answer is the original without its two secret entries; everything else, the
    // nested dictionary included, has to return unchanged.
    TesselValue::Dictionary expected = DirectionAnswer();
    expected.erase("clientSecret");
    expected.erase("tlqAppKey");
    EXPECT_EQ(copy->getDirectionResponseDictionary(), expected);

    // Another data version reads the same keys; a decoded container has only its own switches.
    TesselValue::Dictionary coded = *original->encodeWithCoder().dictionary();
    coded["dataVersion"] = "x";
    coded.erase("m_ombrantFlags");
    auto other = TesselEnvironmentDataContainer::decode(coded);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->qvDeviceId(), "device");
    // A new container would answer true here. Decoding does not fill in the defaults, so without
    // the stored switches the answer is false.
    EXPECT_FALSE(other->getOmbrantServerFlags("sendMacAddress"));
    EXPECT_EQ(TesselEnvironmentDataContainer::decode(TesselValue("not a dictionary")), nullptr);
}

TEST(TesselEnvironmentDataContainerTest, DifferencesNameEveryChangedValue)
{
    auto a = Filled();
    auto b = Filled();
    // Equal containers give an absent set, not an empty one, so callers can test the result
    // directly.
    EXPECT_EQ(a->getKeysOfDifferences(b.get()), std::nullopt);
    b->setServerUrl("ombrant.user", "http://elsewhere");
    // The reported name comes from the address key in capitals with the dot turned into an
    // underscore: ombrant.user ends up as OMBRANT_USER.
    EXPECT_EQ(a->getKeysOfDifferences(b.get()),
              (std::set<std::string>{"ENVIRONMENT_KEY_SERVER_URL_OMBRANT_USER"}));
    // Puts the first change back, so that the next comparison sees just the switch.
    b->setServerUrl("ombrant.user", "http://u");
    // The text "false" and the number 0 both mean off, so they do not count as a difference.
    b->setOmbrantFlag("sendUDID", TesselValue(0));
    EXPECT_EQ(a->getKeysOfDifferences(b.get()), std::nullopt) << "switches compare by their sense";

    // Against no container, each compared value that is set counts as changed. sendUDID is off and
    // so equals a missing switch, whereas sendMacAddress is on by default and is named. The
    // timestamp, the posting interval and the two secrets do not appear although they are set.
    std::optional<std::set<std::string>> all = a->getKeysOfDifferences(nullptr);
    ASSERT_TRUE(all);
    EXPECT_EQ(
        *all,
        (std::set<std::string>{
            "ENVIRONMENT_KEY_QVDEVICEID", "ENVIRONMENT_KEY_QVHARDWAREID", "ENVIRONMENT_KEY_OMBRANTID",
            "ENVIRONMENT_KEY_SELLID", "ENVIRONMENT_KEY_PRODUCTID", "ENVIRONMENT_KEY_ANONYMOUS_USER_TOKEN",
            "ENVIRONMENT_KEY_SERVER_URL_OMBRANT_USER", "ENVIRONMENT_KEY_SERVER_URL_OMBRANT_TRACKING",
            "ENVIRONMENT_KEY_SERVER_FLAG_CAN_SEND_MAC_ADDRESS", "ENVIRONMENT_KEY_APPVERSION_CHECK_RESULT"}));
}

} // namespace
