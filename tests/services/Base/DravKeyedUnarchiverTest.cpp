/*
 * Checks that DravKeyedUnarchiver turns archive bytes into a TesselValue tree with typed records,
 * and that it refuses damaged input by returning an empty optional. The archives are written from
 * JSON layouts by a test helper, then read back as bytes or loaded from the documents folder
 * through DravDataObjects. One good layout, kUserRecord, serves the field checks, the loader test
 * and the damage test, so a change to it touches all three.
 */
#include "services/Base/DravKeyedUnarchiver.h"
#include "services/Base/CoreUserInfo.h"
#include "services/Base/DravDataObjects.h"
#include "services/Base/GameInfo.h"
#include "services/Base/IAMessage.h"
#include "services/Base/SocialUser.h"

#include "LegacyArchive.h"
#include "TesselTestEnvironment.h"

using namespace Vask;

namespace
{

class DravArchiveTest : public VaskTest::TesselTestEnvironment
{
  protected:
    void SetUp() override
    {
        TesselTestEnvironment::SetUp();
        Vask::TesselBaseCore::getInstance(); // the log writes through the core
    }

    // The folder where loadMtxUserInfo finds "mtxprods".
    std::filesystem::path Documents() const { return mHome / "documents"; }

    // The archive of the layout, as bytes.
    std::vector<uint8_t> Archive(const std::string& layout)
    {
        // Each call overwrites the same file, which is fine because the bytes are read back before
        // returning.
        std::filesystem::path file = mHome / "archive.bin";
        // EXPECT rather than ASSERT, since GoogleTest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(VaskTest::WriteLegacyArchive(file, layout)) << layout;
        return VaskTest::ReadBytes(file);
    }
};

const char* kUserRecord = R"({"root": [
    {"$record": "CoreUserInfo", "fields": {"qvuid": "12345", "appSellId": 77, "marketOpt": true,
     "hwid": 9, "appVersion": "1.2", "ageGateDateOfBirthYearMonth": "199001",
     "itemsUpdatedTime": {"$date": 100},
     "messages": [{"$record": "IAMessage", "fields": {"id": 4, "title": "t", "but1": "ok"}}],
     "trackingData": {"a": 1}}},
    {"$record": "GameInfo", "fields": {"m_sellId": 5}}]})";

TEST_F(DravArchiveTest, UserRecordReadsItsFieldsByKey)
{
    std::optional<TesselValue> root = DravKeyedUnarchiver::unarchive(Archive(kUserRecord));
    // The size is part of the condition because at(0) and at(1) are read below.
    ASSERT_TRUE(root && root->array() && root->array()->size() == 2u);
    auto user = std::dynamic_pointer_cast<const CoreUserInfo>(root->array()->at(0).object());
    ASSERT_TRUE(user);
    EXPECT_EQ(user->m_QVUID, "12345");
    EXPECT_EQ(user->m_iAppSellId, 77);
    EXPECT_TRUE(user->m_bMarketOpt);
    // The archive holds 9 under "hwid", yet the record shows 0: that stored value is not carried
    // over.
    EXPECT_EQ(user->m_iHWID, 0);
    EXPECT_FALSE(user->m_bUserLoggingDisabled) << "missing key reads false";
    EXPECT_EQ(user->m_AppVersion, "1.2");
    EXPECT_EQ(user->m_AgeGateDateOfBirthYearMonth, "199001");
    // A missing key leaves this optional empty, which differs from an empty string.
    EXPECT_FALSE(user->m_Email.has_value());
    // The stored 100 counts seconds from the start of 2001 UTC. Adding 978307200, the seconds
    // between 1970 and 2001, gives Unix time 978307300.
    EXPECT_EQ(user->m_ItemsLastUpdatedTime, 100.0 + 978307200.0);
    EXPECT_EQ(user->m_TrackingData, TesselValue(TesselValue::Dictionary{{"a", 1}}));
    ASSERT_TRUE(user->m_Messages.array() && user->m_Messages.array()->size() == 1u);
    auto message = std::dynamic_pointer_cast<const IAMessage>(user->m_Messages.array()->at(0).object());
    ASSERT_TRUE(message);
    EXPECT_EQ(message->messageId, TesselValue(4));
    EXPECT_EQ(message->but1, "ok");
    auto game = std::dynamic_pointer_cast<const GameInfo>(root->array()->at(1).object());
    ASSERT_TRUE(game);
    EXPECT_EQ(game->m_sellId, 5);
}

TEST_F(DravArchiveTest, MtxUserInfoIsTheFirstRecordWhenItIsAUserRecord)
{
    struct Case
    {
        const char* layout;
        bool user;
    };
    // Only the first element of the root decides. The second layout does hold a CoreUserInfo, but
    // behind a GameInfo, so nothing is loaded.
    for (const Case& c : {Case{kUserRecord, true},
                          Case{R"({"root": [{"$record": "GameInfo", "fields": {}},
                                            {"$record": "CoreUserInfo", "fields": {"qvuid": "1"}}]})",
                               false},
                          Case{R"({"root": []})", false}, Case{R"({"root": "text"})", false}})
    {
        ASSERT_TRUE(VaskTest::WriteLegacyArchive(Documents() / "mtxprods", c.layout));
        EXPECT_EQ(DravDataObjects::loadMtxUserInfo() != nullptr, c.user) << c.layout;
    }
    std::filesystem::remove(Documents() / "mtxprods");
    EXPECT_EQ(DravDataObjects::loadMtxUserInfo(), nullptr);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load below.
    std::ofstream(Documents() / "mtxprods") << "not an archive";
    EXPECT_EQ(DravDataObjects::loadMtxUserInfo(), nullptr);
    // Just one line in the whole test: neither the missing file nor the readable archives without
    // a leading user record log this message.
    EXPECT_EQ(CountLines("Loaded Drav mtxprods, but could not unarchive!"), 1);
}

TEST_F(DravArchiveTest, UnsoundArchivesAreRefused)
{
    // "raw_objects" spells out the object table by hand, which allows references no normal layout
    // would give. The third table has entries 0 to 2, so 40 lies outside it, and 7 lies outside
    // the last table of one entry.
    for (const char* layout : {
             // A record that holds itself.
             R"({"root": {"$record": "SocialUser", "fields": {"profile": {"$self": true}}}})",
             // A class outside the allowlist.
             R"({"root": [{"$record": "NSURL", "fields": {"NS.relative": "x"}}]})",
             // A reference past the end of $objects.
             R"({"raw_objects": ["$null", {"NS.objects": [{"$uid": 40}], "$class": {"$uid": 2}},
                                 {"$classname": "NSArray"}]})",
             // An object whose class reference points at itself.
             R"({"raw_objects": ["$null", {"$class": {"$uid": 1}}]})",
             // A root reference past the end.
             R"({"raw_objects": ["$null"], "raw_root": 7})",
         })
    {
        // Declared inside the loop, so a message left by an earlier layout cannot satisfy the
        // check for this one.
        std::string failure;
        EXPECT_FALSE(DravKeyedUnarchiver::unarchive(Archive(layout), &failure)) << layout;
        EXPECT_FALSE(failure.empty()) << layout;
    }
}

TEST_F(DravArchiveTest, TruncatedAndMutatedArchivesNeverCrash)
{
    std::vector<uint8_t> good = Archive(kUserRecord);
    // The untouched bytes must load first, or the refusals below would prove nothing.
    ASSERT_TRUE(DravKeyedUnarchiver::unarchive(good));
    // Tries each shorter length from 0, the empty input, up to one byte less than the whole. Every
    // one must be refused.
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(
            DravKeyedUnarchiver::unarchive(std::vector<uint8_t>(good.begin(), good.begin() + long(length))))
            << "truncated to " << length;
    int refused = 0;
    // Changes one byte at a time, always from a fresh copy: all its bits, then the lowest, then
    // the highest.
    for (size_t at = 0; at < good.size(); ++at)
        for (uint8_t mask : {uint8_t(0xFF), uint8_t(0x01), uint8_t(0x80)})
        {
            std::vector<uint8_t> bytes = good;
            bytes[at] ^= mask;
            refused += DravKeyedUnarchiver::unarchive(bytes) ? 0 : 1;
        }
    // A changed byte can still leave a readable archive, for instance inside a text, so only some
    // refusals are required. The main point is that every call returns.
    EXPECT_GT(refused, 0);
}

} // namespace
