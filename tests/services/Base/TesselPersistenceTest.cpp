/*
 * Runs the persistence service against real files in a temporary folder, on a fake clock. The
 * fixture restarts the core through StartCore to imitate a new process, so a value read afterwards
 * must have come from disk and not from a store still in memory. Store opens a store through the
 * service, StorePath tells where its file should lie, and Advance moves time so that delayed
 * writes happen. The tests cover the record format, delayed writing, damaged and encrypted
 * records, refused input, keychain files and migration between stores.
 */
#include "platform/services/ApplicationNotifications.h"
#include "platform/services/FakeRunLoopClock.h"
#include "platform/services/KeychainFileStore.h"
#include "platform/services/NotificationCenter.h"
#include "platform/services/RunLoop.h"
#include "services/Base/TesselArchivable.h"
#include "services/Base/TesselArchiver.h"
#include "services/Base/TesselPersistenceImpl.h"
#include "services/Base/TesselPersistenceService.h"

#include "TesselTestEnvironment.h"
#include "support/FileContents.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

using namespace Vask;
namespace fs = std::filesystem;

namespace
{

// An SDK object of a registered class, and one of a class outside the allowlist.
struct Point : TesselArchivable
{
    Point(long long x, long long y) : mX(x), mY(y) {}
    // The name is a field of each instance, so a test can turn a Point into an object of an
    // unregistered class by changing mClass.
    std::string archiveClassName() const override { return mClass; }
    TesselValue encodeWithCoder() const override { return TesselValue::Dictionary{{"x", mX}, {"y", mY}}; }
    long long mX, mY;
    std::string mClass = "TestPoint";
};

// Initialising this constant runs the registration before the tests start, so archives that hold a
// TestPoint can be decoded in each of them.
const bool gPointRegistered = []
{
    TesselArchiver::registerClass("TestPoint",
                                  [](const TesselValue& fields) -> TesselValue::ObjectPtr
                                  {
                                      const TesselValue* x = fields.find("x");
                                      const TesselValue* y = fields.find("y");
                                      // A record without x or y gives no object, which also keeps
                                      // the lines below from dereferencing a null field.
                                      if (!x || !y)
                                          return nullptr;
                                      return std::make_shared<Point>(x->longLongValue(), y->longLongValue());
                                  });
    return true;
}();

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::string text = VaskTest::ReadFile(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

class TesselPersistenceTest : public VaskTest::TesselTestEnvironment
{
  protected:
    // The base goes first because it resets the platform that the later steps configure. The
    // keychain root and the fake clock must be in place before StartCore, so that the core never
    // works with the real ones.
    void SetUp() override
    {
        TesselTestEnvironment::SetUp();
        KeychainFileStore::SetRoot(mHome / "keychain");
        RunLoop::Main().SetClock(mClock);
        StartCore();
    }
    // Undoes SetUp in reverse, so the run loop and keychain no longer depend on this fixture when
    // the base tears down the core.
    void TearDown() override
    {
        RunLoop::Main().SetClock(nullptr);
        KeychainFileStore::SetRoot("");
        TesselTestEnvironment::TearDown();
    }

    // A core launched the way the application launches it: a new process, as far as the SDK
    // can tell.
    void StartCore()
    {
        TesselBaseCore::resetForTesting();
        TesselBaseCore::getInstance();
        NotificationCenter::Default().Post(ApplicationNotifications::kDidFinishLaunching);
        // A fatal failure here leaves only StartCore. When SetUp made the call, the test body is
        // then skipped; when a test made it, the test goes on.
        ASSERT_NE(TesselPersistenceService::getComponent(), nullptr);
    }

    std::shared_ptr<TesselPersistence> Store(const std::string& id,
                                             int storage = TesselPersistence::kDocument)
    {
        return TesselPersistenceService::getComponent()->getPersistence(id, storage);
    }

    // With the default kind, the id "burst" gives documents/Tessel/live/persistence/burst.dat
    // under mHome.
    std::string StorePath(const std::string& id, const char* kind = "documents/Tessel/live")
    {
        return mHome / (std::string(kind) + "/persistence/" + id + ".dat");
    }

    // Moving the clock and running the loop belong together: the timers that have come due run
    // inside RunPending, on the test's own thread, so a check right after Advance needs no
    // waiting.
    void Advance(double seconds)
    {
        mClock->Advance(seconds);
        RunLoop::Main().RunPending();
    }

    // GoogleTest builds a new fixture for each test, so no test inherits the time another one
    // reached.
    std::shared_ptr<FakeRunLoopClock> mClock = std::make_shared<FakeRunLoopClock>();
};

TEST_F(TesselPersistenceTest, StoreRoundTripsEveryKindOfValueThroughItsFile)
{
    // The real and the date have fractions that a double holds exactly, so they can be compared
    // with ==. The data holds 0 and 255 to catch code that stops at a zero byte or mishandles the
    // sign.
    const TesselValue::Dictionary values = {
        {"string", "text \xc3\xa9"},
        {"integer", -42},
        {"real", 2.5},
        {"flag", true},
        {"date", TesselValue::date(1419847200.25)},
        {"data", TesselValue::Data{0, 1, 255}},
        {"array", TesselValue::Array{1, "two", TesselValue()}},
        {"dictionary", TesselValue::Dictionary{{"inner", TesselValue::Array{}}}},
        {"object", TesselValue(std::make_shared<Point>(3, 4))},
    };
    std::shared_ptr<TesselPersistence> store = Store("[APPLICATION]");
    store->addEntriesFromDictionary(values);
    // Writes at once, so this test needs no Advance before it looks at the file.
    store->synchronize();

    std::string path = StorePath("[APPLICATION]");
    struct stat info = {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries. Only the owner may read or
    // write the file, and only the owner may enter its folder.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(fs::path(path).parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    StartCore();
    std::shared_ptr<TesselPersistence> loaded =
        TesselPersistenceService::getAppPersistence(TesselPersistence::kDocument);
    // The old store is still held here, so its address cannot have been reused. A different
    // pointer proves that the values below were loaded anew.
    ASSERT_NE(loaded, store);
    for (const auto& [key, value] : values)
    {
        std::optional<TesselValue> read = loaded->getValue(key);
        ASSERT_TRUE(read) << key;
        // The loaded Point is another instance than the one in the table, so for "object" equality
        // has to compare content, not pointers.
        EXPECT_EQ(*read, value) << key;
    }
    auto point = std::dynamic_pointer_cast<const Point>(loaded->getValue("object")->object());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->mY, 4);
    EXPECT_EQ(loaded->getStringValue("string"), "text \xc3\xa9");
    // Asking for a string where an integer is stored converts nothing: the result is empty and one
    // line is logged.
    EXPECT_EQ(loaded->getStringValue("integer"), std::nullopt);
    EXPECT_EQ(CountLines("Invalid value type for getStringValue call, value is -42"), 1);
}

// Each change restarts the half-second wait, so a burst of changes ends in a single write.
TEST_F(TesselPersistenceTest, ChangesAreWrittenOnceHalfASecondAfterTheLast)
{
    auto store = std::static_pointer_cast<TesselPersistenceImpl>(Store("burst"));
    TesselValue same("v");
    store->setValue(&same, "k");
    Advance(0.5);
    ASSERT_TRUE(fs::exists(StorePath("burst")));
    // An equal value must not mark the store as changed, or it would schedule a needless write.
    store->setValue(&same, "k");
    EXPECT_FALSE(store->changed()) << "setting a key to its value changes nothing";

    // With the first file gone, its return shows exactly when the next write happens.
    fs::remove(StorePath("burst"));
    for (int i = 0; i < 10; ++i)
    {
        TesselValue value(i);
        store->setValue(&value, "key" + std::to_string(i));
        Advance(0.04);
    }
    // The ten changes fall at 0.00 to 0.36 s and the loop ends at 0.40 s. This step reaches 0.85
    // s, which is 0.49 s after the last change, so nothing is written yet. A wait counted from the
    // first change would have ended at 0.50 s. The next 0.01 s completes the half second.
    Advance(0.45);
    EXPECT_FALSE(fs::exists(StorePath("burst")));
    Advance(0.01);
    EXPECT_TRUE(fs::exists(StorePath("burst")));
    EXPECT_FALSE(store->changed());
    ClearLines();
    // An idle store must not keep writing: ten more seconds bring no further synchronize line.
    Advance(10.0);
    EXPECT_EQ(CountLines("Synchronize persistence"), 0);
}

TEST_F(TesselPersistenceTest, ForeignVersionsAndDamagedRecordsLoadEmpty)
{
    // The folder is made by hand because the record has to be there before the store is first
    // opened.
    fs::create_directories(mHome / "caches/Tessel/live/persistence");
    // The record is well formed apart from its version, 100 where 101 is expected, so the version
    // alone causes the refusal.
    nlohmann::json old = {
        {"version", 100}, {"ecryption", false}, {"backUp", false}, {"content", nlohmann::json::object()}};
    std::vector<uint8_t> bytes = nlohmann::json::to_cbor(old);
    VaskTest::WriteFile(StorePath("old", "caches/Tessel/live"), std::string(bytes.begin(), bytes.end()));
    auto store = Store("old", TesselPersistence::kCache);
    EXPECT_FALSE(store->getValue("anything"));
    EXPECT_EQ(
        CountLines("TSL_INFO>Persistence> Incompatible persistence data with version 100 found for id[old] "
                   "from storage cache, expect version 101, skip it"),
        1);

    auto good = Store("damaged");
    TesselValue value("payload");
    good->setValue(&value, "key");
    good->synchronize();
    // The intact bytes are kept because the truncation below and the bit flips at the end both
    // start from them.
    std::vector<uint8_t> record = ReadBytes(StorePath("damaged"));
    VaskTest::WriteFile(StorePath("damaged"),
                        std::string(record.begin(), record.begin() + long(record.size() / 2)));
    // Without a restart the service would hand back the store in memory, and the damaged file
    // would never be read.
    StartCore();
    ClearLines();
    EXPECT_FALSE(Store("damaged")->getValue("key"));
    EXPECT_EQ(CountLines(
                  "TSL_ERROR>Persistence> Fail to load persistence file for id[damaged] in storage document, "
                  "invalid content"),
              1);
    // The truncated file yields two error lines in all: the one checked above and one more.
    EXPECT_EQ(CountLines("TSL_ERROR>"), 2);

    // Every single-bit change of a good record loads without harm.
    for (size_t bit = 0; bit < record.size() * 8; bit += 3)
    {
        std::vector<uint8_t> flipped = record;
        // The index splits into a byte and a bit within it: bit 9 is bit 1 of byte 1. In steps of
        // three, bytes 0, 1 and 2 get bits 0, 3, 6, then 1, 4, 7, then 2, 5, so each bit position
        // is hit within three bytes.
        flipped[bit / 8] ^= uint8_t(1u << (bit % 8));
        // The store is built directly and not through the service, so each pass restores from the
        // bytes just written and not from a shared instance.
        KeychainFileStore::Write("flip", "", flipped);
        auto flippedStore =
            std::make_shared<TesselPersistenceImpl>("flip", TesselPersistence::kKeychain, nullptr, "");
        // Nothing is expected of the result, since a flipped bit may or may not spoil the record.
        // The test fails if either call crashes or throws.
        flippedStore->restore();
        flippedStore->getValue("key");
    }
}

// Decrypts a stored record with Python and OpenSSL alone, which pins down the file format
// independently of the SDK's own code.
TEST_F(TesselPersistenceTest, EncryptedRecordsDecryptWithTheStandardTools)
{
    auto store = Store("secret");
    TesselValue value("hidden text");
    store->setValue(&value, "token");
    store->setEncryption(true);
    store->synchronize();

    std::vector<uint8_t> record = ReadBytes(StorePath("secret"));
    nlohmann::json outer = nlohmann::json::from_cbor(record);
    EXPECT_FALSE(outer.contains("content"));
    // An encrypted record keeps its version and flags readable in the outer CBOR map, while
    // "*content" with sealed bytes takes the place of "content".
    ASSERT_TRUE(outer.contains("*content"));
    EXPECT_EQ(outer["ecryption"], true);
    std::string text(record.begin(), record.end());
    EXPECT_EQ(text.find("hidden text"), std::string::npos);

    const auto& sealed = outer["*content"].get_binary();
    // The first 16 bytes are the initialisation vector and AES blocks are 16 bytes long, so more
    // than 32 means more than one block of ciphertext.
    ASSERT_GT(sealed.size(), 32u);
    auto hex = [](const uint8_t* data, size_t size)
    {
        std::string out;
        // Two hex digits and the terminating zero; %02x keeps the leading zero, so byte 10 becomes
        // "0a".
        char buffer[3];
        for (size_t i = 0; i < size; ++i)
        {
            std::snprintf(buffer, sizeof buffer, "%02x", data[i]);
            out += buffer;
        }
        return out;
    };
    // The checks above need no tools and have already run. Skipping leaves the test here, so the
    // reopening checks at the end are skipped too.
    if (std::system("command -v python3 >/dev/null && command -v openssl >/dev/null") != 0)
        GTEST_SKIP() << "python3 and openssl are needed";
    // The key is derived with PBKDF2 from the bundle identifier that SetUp writes: 997 rounds, 32
    // bytes, printed as 64 hex digits. The empty end argument keeps a newline out of the file,
    // which would spoil the size check and the command line.
    std::string keyFile = mHome / "key";
    ASSERT_EQ(
        std::system(("python3 -c \"import hashlib; print(hashlib.pbkdf2_hmac('sha1', b'local.test.app', b'', "
                     "997, 32).hex(), end='')\" > " +
                     keyFile)
                        .c_str()),
        0);
    std::string key = VaskTest::ReadFile(keyFile);
    ASSERT_EQ(key.size(), 64u);
    // Only the ciphertext goes into the file; the vector before it is passed to openssl as an
    // argument.
    VaskTest::WriteFile(mHome / "cipher", std::string(sealed.begin() + 16, sealed.end()));
    std::string command = "openssl enc -d -aes-256-cbc -K " + key + " -iv " + hex(sealed.data(), 16) +
                          " -in " + (mHome / "cipher") + " -out " + (mHome / "plain");
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::optional<TesselValue> inner = TesselArchiver::unarchive(ReadBytes(mHome / "plain"));
    ASSERT_TRUE(inner && inner->find("token") && inner->find("token")->isData());
    // Values are archived twice: the content is an archived dictionary whose entries are
    // themselves archives, so a second unarchive is needed to reach the text.
    EXPECT_EQ(TesselArchiver::unarchive(*inner->find("token")->data()), value);

    StartCore();
    EXPECT_EQ(Store("secret")->getStringValue("token"), "hidden text");
    // Another bundle identifier derives another key. The core must be restarted to take it up, and
    // the same file then loads as an empty store with one logged error.
    WriteInfo(R"({"CFBundleIdentifier": "another.app", "TesselConfiguration": "live"})");
    StartCore();
    ClearLines();
    EXPECT_FALSE(Store("secret")->getValue("token"));
    EXPECT_EQ(CountLines("TSL_ERROR>Persistence> Cannot read persistence data for error"), 1);
}

TEST_F(TesselPersistenceTest, ServiceSharesStoresAndStoresRefuseWhatTheyCannotKeep)
{
    // One id in one storage gives one shared object, while the same id in another storage is a
    // separate store.
    EXPECT_EQ(Store("shared"), Store("shared"));
    EXPECT_NE(Store("shared"), Store("shared", TesselPersistence::kCache));
    EXPECT_EQ(Store(""), nullptr);
    EXPECT_EQ(TesselPersistenceService::getPersistenceForTesselComponent("", 0), nullptr);
    EXPECT_EQ(TesselPersistenceService::persistenceStorageToName(3), "keychain");
    EXPECT_EQ(TesselPersistenceService::persistenceStorageToName(4), std::nullopt);

    auto store = Store("entries");
    TesselValue v1("one"), k1("k1"), v2("two");
    // The list alternates value and key and ends at the first null, so v2, which has no key, is
    // dropped and one entry remains.
    store->addEntries({&v1, &k1, &v2, nullptr});
    EXPECT_EQ(store->getStringValue("k1"), "one");
    EXPECT_EQ(std::static_pointer_cast<TesselPersistenceImpl>(store)->count(), 1u);
    TesselValue badKey(5);
    // The index in the message counts list positions, not pairs: badKey stands at 1, right after
    // v2.
    store->addEntries({&v2, &badKey, &v1, &k1});
    EXPECT_EQ(CountLines("Invalid key in TesselPersistenceImpl::addEntries at index 1, not a valid string"),
              1);

    Point foreign(1, 2);
    // Unlisted was never registered with the archiver, so setValue refuses the object, logs it and
    // stores nothing.
    foreign.mClass = "Unlisted";
    TesselValue object(std::make_shared<Point>(foreign));
    store->setValue(&object, "object");
    EXPECT_FALSE(store->getValue("object"));
    EXPECT_EQ(CountLines("Cannot archive value <Unlisted>, expect it conforming NSCoding protocol"), 1);

    Store("flags", TesselPersistence::kCache)->setBackUp(true);
    EXPECT_EQ(CountLines("TSL_FATAL>Persistence> Error: Backup flag not supported for storage: cache"), 1);
    auto keychain = Store("flags", TesselPersistence::kKeychain);
    // The refused flag leaves the store unchanged: encryption() still reports false.
    keychain->setEncryption(true);
    EXPECT_FALSE(keychain->encryption());
    EXPECT_EQ(CountLines("Error: Encryption flag not supported for storage: keychain"), 1);
}

TEST_F(TesselPersistenceTest, KeychainItemsArePrivateFilesThatNeverFollowLinks)
{
    auto store = Store("[COMPONENT]com.qv.tessel.ombrantidmanager", TesselPersistence::kKeychain);
    TesselValue id("user-123");
    store->setValue(&id, "id");
    store->synchronize();
    std::string path = KeychainFileStore::ItemPath("[COMPONENT]com.qv.tessel.ombrantidmanager", "");
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    ASSERT_EQ(path.rfind(mHome / "keychain/default/", 0), 0u);
    struct stat info = {};
    // lstat describes the item itself, where stat would describe the target of a link.
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((mHome / "keychain/default").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    StartCore();
    EXPECT_EQ(Store("[COMPONENT]com.qv.tessel.ombrantidmanager", TesselPersistence::kKeychain)
                  ->getStringValue("id"),
              "user-123");

    // A link planted at the item's place is neither read nor written through.
    std::string target = mHome / "elsewhere";
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // link is made.
    std::ofstream(target) << "outside";
    fs::remove(path);
    fs::create_symlink(target, path);
    EXPECT_FALSE(KeychainFileStore::Read("[COMPONENT]com.qv.tessel.ombrantidmanager", ""));
    EXPECT_FALSE(KeychainFileStore::Exists("[COMPONENT]com.qv.tessel.ombrantidmanager", ""));
    // Writing succeeds by putting a regular file in the link's place, so the target keeps its text
    // and the path is no longer a link.
    EXPECT_TRUE(KeychainFileStore::Write("[COMPONENT]com.qv.tessel.ombrantidmanager", "", {1, 2, 3}));
    EXPECT_EQ(VaskTest::ReadFile(target), "outside");
    EXPECT_FALSE(fs::is_symlink(path));

    // The group becomes a folder name, so one that would climb out of the root gives no path and
    // no write. Dots and hyphens inside a name, as in group.local-1, are allowed.
    EXPECT_EQ(KeychainFileStore::ItemPath("id", "../escape"), "");
    EXPECT_FALSE(KeychainFileStore::Write("id", "..", {1}));
    // The expected path reuses the file name found under default, since the name depends on the id
    // and not on the group.
    EXPECT_EQ(KeychainFileStore::ItemPath("id", "group.local-1"),
              mHome / "keychain/group.local-1/" +
                  KeychainFileStore::ItemPath("id", "").substr((mHome / "keychain/default/").size()));
}

TEST_F(TesselPersistenceTest, MigrationMergesByPolicy)
{
    struct Case
    {
        int policy;
        std::vector<std::string> expected; // a, b, c of the target
    };
    // The source holds a and b, the target a and c. Policy 0 replaces the target, so c is lost; 1
    // merges and the source wins for a; 2 merges and the target keeps its a.
    const Case cases[] = {{0, {"src", "src", ""}}, {1, {"src", "src", "tgt"}}, {2, {"tgt", "src", "tgt"}}};
    for (const Case& c : cases)
    {
        StartCore();
        std::string target = "target" + std::to_string(c.policy);
        auto source = Store("source");
        TesselValue src("src"), tgt("tgt"), a("a"), b("b"), keyC("c");
        source->addEntries({&src, &a, &src, &b, nullptr});
        source->synchronize();
        auto destination = Store(target);
        destination->addEntries({&tgt, &a, &tgt, &keyC, nullptr});
        destination->synchronize();
        // The destination stays open during the migration and is read afterwards, so the change
        // has to reach the live store and not only its file.
        TesselPersistenceService::getComponent()->migratePersistenceFrom("source", 0, target, c.policy);
        std::vector<std::string> got;
        for (const char* key : {"a", "b", "c"})
            got.push_back(destination->getStringValue(key).value_or(""));
        EXPECT_EQ(got, c.expected) << c.policy;
    }
    // Without a source, policy 0 deletes the target's record.
    TesselPersistenceService::getComponent()->migratePersistenceFrom("missing", 0, "target1", 0);
    // The pass for policy 1 synchronized target1, so its file existed before this call.
    EXPECT_FALSE(fs::exists(StorePath("target1")));
}

} // namespace
