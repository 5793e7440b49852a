/*
 * Checks the id manager in two settings: as the component of a launched SDK that takes its ids
 * from the loopback back end, and as instances built by hand and driven through setters, login,
 * logout and restore. The fixture writes both id-change notifications into one list of text lines,
 * in order of arrival, so a test can compare a whole sequence at once. A lock guards that list,
 * since recording and comparing may happen on different threads. Results that arrive
 * asynchronously are awaited with Eventually before they are compared.
 */
#include "services/Base/TesselBaseCore.h"
#include "services/Base/TesselComponentManager.h"
#include "services/Base/TesselOmbrantIdManagerImpl.h"

#include "LegacyArchive.h"
#include "TesselOmbrantServerTest.h"

using namespace Vask;

namespace
{

// The id manager with the environment on the loopback server; id-change notifications recorded.
class TesselOmbrantIdManagerTest : public VaskTest::TesselOmbrantServerTest
{
  protected:
    // The observers are in place before a test body launches the SDK or sets an id, so no change
    // slips past the list.
    void SetUp() override
    {
        TesselOmbrantServerTest::SetUp();
        for (const char* name : {TESSEL_OMBRANT_ID_MANAGER_NOTIFICATION_ANONYMOUS_OMBRANT_ID_CHANGED,
                                 TESSEL_OMBRANT_ID_MANAGER_NOTIFICATION_OMBRANT_ID_CHANGED})
            mTokens.push_back(NotificationCenter::Default().AddObserver(
                name, nullptr,
                [this](const Notification& notification)
                {
                    // The pointer form of any_cast gives null for another payload type instead of
                    // throwing. Such a notification is recorded as "? -> ?" and shows up as a
                    // failed comparison.
                    const auto* change = std::any_cast<TesselOmbrantIdChange>(&notification.userInfo);
                    std::lock_guard<std::mutex> guard(mChangesLock);
                    mChanges.push_back(notification.name + " " +
                                       (change ? Text(change->previousOmbrantId) : "?") + " -> " +
                                       (change ? Text(change->currentOmbrantId) : "?"));
                }));
    }
    void TearDown() override
    {
        // The callbacks capture this fixture, so they are removed before the base class tears
        // down.
        for (uint64_t token : mTokens)
            NotificationCenter::Default().RemoveObserver(token);
        TesselOmbrantServerTest::TearDown();
    }

    static std::string Text(const std::optional<std::string>& text) { return text.value_or("<none>"); }

    // The registered instance, which the launched SDK feeds. Tests that build their own manager do
    // not go through here.
    static TesselOmbrantIdManagerImpl& Ids()
    {
        auto* ids = dynamic_cast<TesselOmbrantIdManagerImpl*>(TesselOmbrantIdManager::getComponent());
        EXPECT_NE(ids, nullptr);
        return *ids;
    }

    // Gives a copy taken under the lock, so a callback may append while the caller compares.
    std::vector<std::string> Changes()
    {
        std::lock_guard<std::mutex> guard(mChangesLock);
        return mChanges;
    }

    std::filesystem::path Documents() const { return mHome / "documents"; }
    std::filesystem::path Caches() const { return mHome / "caches"; }

    std::mutex mChangesLock;
    std::vector<std::string> mChanges;
    std::vector<uint64_t> mTokens;
};

// Kept as std::string so that + can join them to a literal; two character pointers cannot be
// added.
const std::string kAnonymousChanged = TESSEL_OMBRANT_ID_MANAGER_NOTIFICATION_ANONYMOUS_OMBRANT_ID_CHANGED;
const std::string kCurrentChanged = TESSEL_OMBRANT_ID_MANAGER_NOTIFICATION_OMBRANT_ID_CHANGED;

TEST_F(TesselOmbrantIdManagerTest, FirstStartFollowsTheEnvironmentAndLaterChangesAreAnnounced)
{
    Launch();
    ASSERT_TRUE(Finished().succeeded());
    // The id manager observes the finished update after this test does.
    ASSERT_TRUE(Eventually([&] { return Ids().currentOmbrantId().has_value(); }));
    // The server sends the uid as the number 4242, and later as the text "5151"; both come out as
    // text.
    EXPECT_EQ(Ids().anonymousOmbrantId(), "4242");
    EXPECT_EQ(Ids().currentOmbrantId(), "4242");
    EXPECT_EQ(Ids().getOmbrantId(), "4242");
    EXPECT_TRUE(Changes().empty()) << "the first ids replace nothing";
    // The two ids live in separate stores: the anonymous one in a document store marked for
    // back-up, the current one, with its data version, in a cache store.
    auto saved = TesselPersistenceService::getPersistenceForTesselComponent(
        TesselOmbrantIdManagerImpl::kAnonymousPersistenceId, TesselPersistence::kDocument);
    EXPECT_EQ(saved->getStringValue("anonymousId"), "4242");
    EXPECT_TRUE(saved->backUp());
    auto main = TesselPersistenceService::getPersistenceForTesselComponent(
        TesselOmbrantIdManagerImpl::kPersistenceId, TesselPersistence::kCache);
    EXPECT_EQ(main->getStringValue("currentId"), "4242");
    EXPECT_EQ(main->getStringValue("dataVersion"), "1.0.0");

    // A later update hands out another id: the anonymous change, then the current one.
    Server().WriteFile("user/api/iphone/getAnonUid", R"({"resultCode": 0, "uid": "5151"})");
    auto* environment = dynamic_cast<TesselOmbrantEnvironmentImpl*>(TesselOmbrantEnvironment::getComponent());
    ASSERT_NE(environment, nullptr);
    // An environment that still holds its data refuses a new update with an error. It is emptied
    // first, so the check below can answer null, which means an update has started.
    environment->suspend();
    environment->cleanup();
    ASSERT_EQ(environment->checkAndInitiateOmbrantEnvironmentUpdate(), nullptr);
    // Finished counts from the start of the test, so the second update is 2 and the failed one
    // below is 3.
    ASSERT_TRUE(Finished(2).succeeded());
    ASSERT_TRUE(Eventually([&] { return Changes().size() == 2u; }));
    EXPECT_EQ(Changes(), (std::vector<std::string>{kAnonymousChanged + " 4242 -> 5151",
                                                   kCurrentChanged + " 4242 -> 5151"}));

    // A failed update answers no id: the known one stays.
    environment->cleanup();
    // One 500 is enough to fail the update. The director request is not repeated, or the second
    // try would find the good answer file.
    Server().Control(R"({"path": "/director/api/iphone/getDirectionByBundle", "status": 500, "times": 1})");
    ASSERT_EQ(environment->checkAndInitiateOmbrantEnvironmentUpdate(), nullptr);
    EXPECT_FALSE(Finished(3).succeeded());
    // The id does not change here, so the log line is what shows that the manager has dealt with
    // the failed update.
    ASSERT_TRUE(Eventually([&] { return CountLines("Ignoring attempt.") == 1; }));
    EXPECT_EQ(Ids().anonymousOmbrantId(), "5151");
    EXPECT_EQ(
        CountLines("Attempt to set invalid anonymous Ombrant ID over existing ID, 5151. Ignoring attempt."),
        1);
}

TEST_F(TesselOmbrantIdManagerTest, LoginAndLogoutCheckTheirArguments)
{
    TesselBaseCore::getInstance();
    // The SDK is not launched in this test, so the ids come from the calls below and not from the
    // server.
    TesselOmbrantIdManagerImpl ids;
    ids.setAnonymousOmbrantId(std::string("100"));
    EXPECT_EQ(ids.currentOmbrantId(), "100");

    // An id with a non-digit is refused with 5002, a missing authenticator with 5003. Neither
    // refusal leaves a login behind, so the logout that follows finds nobody logged in.
    TesselErrorPtr error = ids.loginWithOmbrantId(std::string("12a"), std::string("fb"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), "TesselOmbrantIdManager");
    EXPECT_EQ(error->code(), 5002);
    error = ids.loginWithOmbrantId(std::string("200"), std::nullopt);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), 5003);
    EXPECT_EQ(error->reason(), "Authenticator string required for login API.");
    EXPECT_EQ(ids.logoutFromAuthenticator(std::string("fb"))->reason(), "Already logged out.");

    EXPECT_EQ(ids.loginWithOmbrantId(std::string("200"), std::string("fb")), nullptr);
    EXPECT_EQ(ids.getOmbrantId(), "200");
    // A second login does not take over from the first: fb stays the authenticator and 200 the
    // current id.
    error = ids.loginWithOmbrantId(std::string("300"), std::string("gc"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), 5001);
    EXPECT_EQ(error->reason(), "Already logged in with authenticator, fb");
    ids.setAnonymousOmbrantId(std::string("101"));
    EXPECT_EQ(ids.getOmbrantId(), "200") << "logged in: the anonymous id does not reach the current id";
    error = ids.logoutFromAuthenticator(std::string("gc"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), 5000);
    EXPECT_EQ(error->reason(), "Logout must be performed by the same authenticator that logged in, fb");
    EXPECT_EQ(ids.logoutFromAuthenticator(std::string("fb")), nullptr);
    // Logout falls back to the newest anonymous id, 101, and not to 100, which was in force at
    // login.
    EXPECT_EQ(ids.getOmbrantId(), "101");
    EXPECT_FALSE(ids.authenticatorIdentifier());
    // The first id, 100, replaced nothing and is not listed, nor are the refused calls. The list
    // is read without waiting, so the manager has to post before its calls return.
    EXPECT_EQ(Changes(),
              (std::vector<std::string>{kCurrentChanged + " 100 -> 200", kAnonymousChanged + " 100 -> 101",
                                        kCurrentChanged + " 200 -> 101"}));
}

TEST_F(TesselOmbrantIdManagerTest, MigrationTakesTheOlderSdksAnonymousId)
{
    // The archive holds 777 and the plain file 555, so the migrated id tells which source was
    // used.
    const char* user = R"({"root": [{"$record": "CoreUserInfo", "fields": {"qvuid": "777"}}]})";
    struct Case
    {
        const char* name;
        bool anonymousFile;
        const char* fandor; // layout of "fandorCache", or null for no file
        std::optional<std::string> migrated;
    };
    for (const Case& c : {
             // The archived id is taken only when nothing shows that it belongs to a login. The
             // token "tok" does, so 777 is dropped; an empty token, a missing cache or an
             // unreadable one counts as logged out.
             Case{"anonymousId file wins", true, nullptr, "555"},
             Case{"no cache: anonymous", false, nullptr, "777"},
             Case{"empty token", false, R"({"root": {"qvMobileID": "777", "encryptedToken": ""}})", "777"},
             Case{"logged-in user", false, R"({"root": {"qvMobileID": "777", "encryptedToken": "tok"}})",
                  std::nullopt},
             Case{"unreadable cache", false, R"({"root": [], "truncate": 20})", "777"},
         })
    {
        // Whatever the case before left behind, saved ids included, would otherwise decide this
        // one.
        TesselBaseCore::resetForTesting();
        std::filesystem::remove_all(Documents());
        std::filesystem::remove_all(Caches());
        ASSERT_TRUE(VaskTest::WriteLegacyArchive(Documents() / "mtxprods", user));
        if (c.anonymousFile)
            std::ofstream(Documents() / "anonymousId") << "555";
        if (c.fandor)
        {
            ASSERT_TRUE(VaskTest::WriteLegacyArchive(Caches() / "fandorCache", c.fandor));
        }
        TesselBaseCore::getInstance();
        TesselOmbrantIdManagerImpl ids;
        ids.restoreFromPersistent();
        EXPECT_EQ(ids.anonymousOmbrantId(), c.migrated) << c.name;
        EXPECT_EQ(ids.currentOmbrantId(), c.migrated) << c.name;
    }
    // Only the truncated cache logs this. A missing cache file is an ordinary state and not worth
    // a line.
    EXPECT_EQ(CountLines("Loaded Drav fandorCache, but could not unarchive!"), 1);
}

} // namespace
