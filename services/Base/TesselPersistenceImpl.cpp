/*
 * Holds a map of archived values in memory and mirrors it to one record in a file or keychain
 * item. Writes go through putValue, which archives the value and calls flagChange to mark the
 * store and restart the save timer; the timer or a direct synchronize then runs
 * savePersistenceData. Loading goes the other way: restore reads the bytes and restoreFromRecord
 * checks them before filling the map. The map keeps plain archives, so encryption takes place just
 * while a record is built or read. One recursive lock guards the state, since locked methods call
 * each other; putValue and savePersistenceData rely on their caller holding it.
 */
#include "services/Base/TesselPersistenceImpl.h"

#include "platform/AtomicFile.h"
#include "platform/services/RunLoop.h"
#include "platform/services/RunLoopTimer.h"
#include "services/Base/TesselApplicationEnvironment.h"
#include "services/Base/TesselArchiver.h"
#include "services/Base/TesselEncryptor.h"
#include "services/Base/TesselKeychainWrapper.h"
#include "services/Base/TesselLog.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace Vask
{

namespace
{

// Limit given to ReadRegularFile for a record file: 64 * 1024 * 1024 = 67,108,864 bytes. Keychain
// items are read without it.
constexpr size_t kMaxRecordSize = 64 * 1024 * 1024;

} // namespace

// Starts empty and unchanged without looking at the disk or keychain; an existing record is loaded
// by calling restore afterwards.
TesselPersistenceImpl::TesselPersistenceImpl(const std::string& identifier, int storage,
                                             std::shared_ptr<TesselEncryptor> encryptor,
                                             const std::string& accessGroup)
    : mIdentifier(identifier), mStorage(storage), mEncryptor(std::move(encryptor)),
      mKeychainAccessGroup(accessGroup)
{
}

TesselPersistenceImpl::TesselPersistenceImpl(const TesselPersistenceImpl& source,
                                             const std::string& identifier)
    : enable_shared_from_this(), mIdentifier(identifier), mStorage(source.mStorage)
{
    // The id and kind are const, so they can be read before locking; the source's other members
    // can change on another thread and are copied together under its lock.
    std::lock_guard<std::recursive_mutex> guard(source.mLock);
    mContent = source.mContent;
    mEncryptor = source.mEncryptor;
    mEncryption = source.mEncryption;
    mBackUp = source.mBackUp;
    // The copy has no record of its own yet. Without this mark synchronize would return early and
    // nothing would be written under the new id.
    mChanged = true;
}

// Stops the timer but does not save. Whoever drops the last reference has to call synchronize
// first to keep pending changes, as the service's teardown does.
TesselPersistenceImpl::~TesselPersistenceImpl()
{
    if (mSynchronizeTimer)
        mSynchronizeTimer->Invalidate();
}

std::string TesselPersistenceImpl::storageName(int storage)
{
    // Indexed by the Storage values, so the order must match the enum: 0 is "document", 3 is
    // "keychain". A kind outside 0 to 3 gives "(null)", which keeps log lines printable.
    static const char* kNames[] = {"document", "cache", "temp", "keychain"};
    return storage >= 0 && storage <= 3 ? kNames[storage] : "(null)";
}

std::string TesselPersistenceImpl::getPersistencePath(const std::string& identifier, int storage)
{
    // An empty id would give the file name ".dat", shared by every caller without an id, so it
    // gets no path. No log line is written in this case.
    if (identifier.empty())
        return std::string();
    TesselLog& log = TesselLog::getComponent();
    TesselApplicationEnvironment* environment = TesselApplicationEnvironment::getComponent();
    std::string base;
    if (storage == kDocument && environment)
        base = environment->getDocumentPath();
    else if (storage == kCache && environment)
        base = environment->getCachePath();
    else if (storage == kTemp && environment)
        base = environment->getTempPath();
    else
    {
        // Reached for kKeychain and unknown kinds, which have no folder, and for the three file
        // kinds when there is no application environment.
        log.writeTitle(TESSEL_LOG_FATAL, "Persistence", "Error: Can't get persistence path for storage: %@",
                       storageName(storage));
        return std::string();
    }
    std::string folder = base + "/persistence";
    // A folder left by an earlier call is the normal case, hence EEXIST counts as success. mkdir
    // makes one level, so the base folder must already exist. Mode 0700 keeps the folder to its
    // owner.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    {
        log.writeTitle(TESSEL_LOG_ERROR, "Persistence",
                       "Cannot create persistence folder for id[%@] in storage %@ on path %@ for error %@",
                       identifier, storageName(storage), folder, std::strerror(errno));
        return std::string();
    }
    return folder + "/" + identifier + ".dat";
}

bool TesselPersistenceImpl::existsWithIdentifier(const std::string& identifier, int storage,
                                                 const std::string& accessGroup)
{
    // Keychain stores must branch off before getPersistencePath, which would log a fatal error for
    // them.
    if (storage == kKeychain)
        return TesselKeychainWrapper::existsWithIdentifier(identifier, accessGroup);
    std::string path = getPersistencePath(identifier, storage);
    struct stat info = {};
    // A directory or other special file under that name does not count as a record. Asking can
    // still create the persistence folder, because getPersistencePath makes it.
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::vector<uint8_t>> TesselPersistenceImpl::readRecord()
{
    if (mStorage == kKeychain)
        return TesselKeychainWrapper::readDataWithIdentifier(mIdentifier, mKeychainAccessGroup);
    std::string path = getPersistencePath(mIdentifier, mStorage);
    return path.empty() ? std::nullopt : ReadRegularFile(path, kMaxRecordSize);
}

void TesselPersistenceImpl::restore()
{
    // Held from reading to filling the map, so no change or save can slip in between;
    // restoreFromRecord takes the same recursive lock again.
    std::lock_guard<std::recursive_mutex> guard(mLock);
    restoreFromRecord(readRecord());
}

// Decodes the record in stages: the outer CBOR map, the version, the flags, then plain or
// decrypted content. Both forms end up in `content` as a JSON object of binary values and pass one
// common check. The map is emptied first, so each early return leaves an empty store. mChanged is
// not touched, so loading alone causes no write.
void TesselPersistenceImpl::restoreFromRecord(const std::optional<std::vector<uint8_t>>& bytes)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    TesselLog& log = TesselLog::getComponent();
    std::string storage = storageName(mStorage);
    mContent.clear();
    if (!bytes)
    {
        log.writeSource(TESSEL_LOG_DEBUG, this, "No persistence file for id[%@] to restore from storage %@",
                        mIdentifier, storage);
        return;
    }
    std::optional<nlohmann::json> record = TesselArchiver::readCbor(*bytes);
    std::optional<nlohmann::json> content;
    // The order matters: contains and the lookup need an object, and get<int> throws on a version
    // that is not a number.
    if (!record || !record->is_object() || !record->contains("version") ||
        !(*record)["version"].is_number_integer())
    {
        log.writeSource(TESSEL_LOG_ERROR, this, "Cannot read persistence data for error %@",
                        "the record is not a persistence archive");
    }
    else if (int version = (*record)["version"].get<int>(); version != kVersion)
    {
        // Records of another version are skipped, not converted. The flags also keep their former
        // values, as they are read further down.
        log.writeSource(
            TESSEL_LOG_INFO, this,
            "Incompatible persistence data with version %d found for id[%@] from storage %@, expect "
            "version %d, skip it",
            version, mIdentifier, storage, kVersion);
        return;
    }
    else
    {
        // Looking up a missing key here inserts a null, which fails is_boolean and so reads as
        // false. The key "ecryption" must stay spelled as in savePersistenceData, or the flag of
        // existing records is lost. Both flags are set before the content is checked, so a store
        // whose content cannot be decrypted still has encryption on.
        const nlohmann::json& encryption = (*record)["ecryption"];
        const nlohmann::json& backUp = (*record)["backUp"];
        mEncryption = encryption.is_boolean() && encryption.get<bool>();
        mBackUp = backUp.is_boolean() && backUp.get<bool>();
        if (!mEncryption)
        {
            if (record->contains("content"))
                content = (*record)["content"];
        }
        else if (record->contains("*content") && (*record)["*content"].is_binary())
        {
            // Without an encryptor, or when decryption yields nothing, `plain` is empty and
            // unarchiving is skipped; the log line below uses `plain` to tell the two failures
            // apart.
            const auto& binary = (*record)["*content"].get_binary();
            std::optional<std::vector<uint8_t>> plain =
                mEncryptor ? mEncryptor->decrypt(std::vector<uint8_t>(binary.begin(), binary.end()))
                           : std::nullopt;
            std::optional<TesselValue> inner = plain ? TesselArchiver::unarchive(*plain) : std::nullopt;
            if (!inner)
                log.writeSource(TESSEL_LOG_ERROR, this, "Cannot read persistence data for error %@",
                                plain ? "the decrypted content is not an archive"
                                      : "the content cannot be decrypted");
            else if (const TesselValue::Dictionary* map = inner->dictionary())
            {
                // Brings the decrypted dictionary into the shape of plain "content", with each
                // value the archived bytes of one entry. One value that is not data makes allData
                // false for the rest of the loop, and the whole content is then dropped.
                nlohmann::json entries = nlohmann::json::object();
                bool allData = true;
                for (const auto& [key, value] : *map)
                {
                    allData = allData && value.isData();
                    if (allData)
                        entries[key] = nlohmann::json::binary(*value.data());
                }
                if (allData)
                    content = std::move(entries);
            }
        }
    }
    // All or nothing: every entry is checked before the first is copied to mContent. A record with
    // nine good entries and one empty key loads none of them.
    bool valid = content && content->is_object();
    if (valid)
        for (auto it = content->begin(); valid && it != content->end(); ++it)
            valid = !it.key().empty() && it.value().is_binary();
    if (!valid)
    {
        log.writeSource(TESSEL_LOG_ERROR, this,
                        "Fail to load persistence file for id[%@] in storage %@, invalid content",
                        mIdentifier, storage);
        return;
    }
    for (auto it = content->begin(); it != content->end(); ++it)
        mContent[it.key()] =
            std::vector<uint8_t>(it.value().get_binary().begin(), it.value().get_binary().end());
    log.writeSource(TESSEL_LOG_DEBUG, this, "Persistence file for id[%@] restored from storage %@",
                    mIdentifier, storage);
}

// Builds the record in the form restoreFromRecord reads and replaces the stored one. The caller
// holds mLock. On failure it returns false and leaves mChanged set, so a later synchronize tries
// again.
bool TesselPersistenceImpl::savePersistenceData()
{
    TesselLog& log = TesselLog::getComponent();
    std::string storage = storageName(mStorage);
    nlohmann::json record = {{"version", kVersion}, {"ecryption", mEncryption}, {"backUp", mBackUp}};
    bool built = true;
    if (!mEncryption)
    {
        nlohmann::json content = nlohmann::json::object();
        for (const auto& [key, bytes] : mContent)
            content[key] = nlohmann::json::binary(bytes);
        record["content"] = std::move(content);
    }
    else
    {
        // The encrypted form wraps the map twice: the entries, already archived one by one, become
        // data values of a dictionary, which is archived as a whole and then encrypted. Keys are
        // thus hidden along with the values; version and flags stay readable so that loading knows
        // what to do.
        TesselValue::Dictionary map;
        for (const auto& [key, bytes] : mContent)
            map[key] = TesselValue(bytes);
        std::optional<std::vector<uint8_t>> inner = TesselArchiver::archive(TesselValue(std::move(map)));
        std::optional<std::vector<uint8_t>> cipher =
            inner && mEncryptor ? mEncryptor->encrypt(*inner) : std::nullopt;
        // With encryption on and no encryptor, or a failed step, nothing is written: the content
        // is not saved in plain form instead, and the former record stays as it was.
        built = cipher.has_value();
        if (built)
            record["*content"] = nlohmann::json::binary(std::move(*cipher));
    }
    std::vector<uint8_t> bytes = TesselArchiver::writeCbor(record);
    bool saved = false;
    if (built && mStorage == kKeychain)
        saved = TesselKeychainWrapper::writeData(bytes, mIdentifier, mKeychainAccessGroup);
    else if (built)
    {
        std::string path = getPersistencePath(mIdentifier, mStorage);
        saved = !path.empty() && WriteFileAtomically(path, bytes.data(), bytes.size(), nullptr, 0600);
    }
    if (!saved)
    {
        log.writeSource(TESSEL_LOG_ERROR, this, "Fail to save persistence file for id[%@] in storage %@",
                        mIdentifier, storage);
        return false;
    }
    // This port has no device backup to exclude the file from: the backUp flag is only kept.
    mChanged = false;
    log.writeSource(TESSEL_LOG_DEBUG, this, "Synchronize persistence for id[%@] in storage %@", mIdentifier,
                    storage);
    return true;
}

// Writes now if something changed, else does nothing, so repeated calls are cheap. The pending
// timer is dropped first because this save covers its changes. A failed save is logged but starts
// no new timer; the next change or call tries again.
void TesselPersistenceImpl::synchronize()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (!mChanged)
        return;
    if (mSynchronizeTimer)
        mSynchronizeTimer->Invalidate();
    mSynchronizeTimer.reset();
    savePersistenceData();
}

// Restarts the delay on each change, so a burst ends in one write: changes at 0, 0.3 and 0.6 s are
// saved at about 1.1 s. Changes that keep coming less than half a second apart keep putting the
// write off.
void TesselPersistenceImpl::flagChange()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mChanged = true;
    if (mSynchronizeTimer)
        mSynchronizeTimer->Invalidate();
    // A weak reference lets the store be destroyed while the timer waits. It works just for stores
    // owned by a shared_ptr; for others weak_from_this is empty and the timer would save nothing.
    std::weak_ptr<TesselPersistenceImpl> weak = weak_from_this();
    mSynchronizeTimer = RunLoopTimer::Schedule(RunLoop::Current(), kSaveDelay, false,
                                               [weak](RunLoopTimer&)
                                               {
                                                   if (auto store = weak.lock())
                                                       store->synchronize();
                                               });
}

// Common end of the adding methods; the caller holds mLock and has checked key and value. If
// archiving fails, the former entry stays.
void TesselPersistenceImpl::putValue(const TesselValue& value, const std::string& key)
{
    std::optional<std::vector<uint8_t>> bytes = TesselArchiver::archive(value);
    if (!bytes)
        return;
    auto it = mContent.find(key);
    // Compares archived bytes, so storing an equal value again neither marks the store changed nor
    // restarts the timer.
    if (it != mContent.end() && it->second == *bytes)
        return;
    mContent[key] = std::move(*bytes);
    flagChange();
}

void TesselPersistenceImpl::setValue(const TesselValue* value, const std::string& key)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    TesselLog& log = TesselLog::getComponent();
    if (key.empty())
    {
        log.writeSource(TESSEL_LOG_FATAL, this, "Cannot accept an invalid string %@ as key", key);
        return;
    }
    if (!value)
    {
        // Removing a key that is not there changes nothing and must not cause a write.
        if (mContent.erase(key) > 0)
            flagChange();
        return;
    }
    if (!TesselArchiver::isArchivable(*value))
    {
        log.writeSource(TESSEL_LOG_FATAL, this,
                        "Cannot archive value %@, expect it conforming NSCoding protocol", *value);
        return;
    }
    putValue(*value, key);
}

// Unarchives the bytes on every call, so the caller gets its own value and later changes to the
// store do not affect it.
std::optional<TesselValue> TesselPersistenceImpl::getValue(const std::string& key)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    auto it = mContent.find(key);
    return it == mContent.end() ? std::nullopt : TesselArchiver::unarchive(it->second);
}

std::optional<std::string> TesselPersistenceImpl::getStringValue(const std::string& key)
{
    // Needs no lock of its own: getValue locks, and what it returns is independent of the map.
    std::optional<TesselValue> value = getValue(key);
    if (!value)
        return std::nullopt;
    if (!value->isString())
    {
        TesselLog::getComponent().writeSource(
            TESSEL_LOG_FATAL, this, "Invalid value type for getStringValue call, value is %@", *value);
        return std::nullopt;
    }
    return *value->string();
}

void TesselPersistenceImpl::addEntries(const std::vector<const TesselValue*>& valuesAndKeys)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    TesselLog& log = TesselLog::getComponent();
    // i stays on the even positions, the values; the key follows at i + 1. An invalid item ends
    // the call, but pairs before it stay stored: with a bad key in the second pair, the first is
    // kept and index 3 is logged.
    for (size_t i = 0; i < valuesAndKeys.size() && valuesAndKeys[i]; i += 2)
    {
        const TesselValue* value = valuesAndKeys[i];
        if (!TesselArchiver::isArchivable(*value))
        {
            log.writeSource(
                TESSEL_LOG_FATAL, this,
                "Invalid value in TesselPersistenceImpl::addEntries at index %d, expect conforming "
                "NSCoding protocol",
                i);
            return;
        }
        // A final value without its key is ignored.
        if (i + 1 >= valuesAndKeys.size() || !valuesAndKeys[i + 1])
            return;
        const TesselValue* key = valuesAndKeys[i + 1];
        if (!key->isString() || key->string()->empty())
        {
            log.writeSource(
                TESSEL_LOG_FATAL, this,
                "Invalid key in TesselPersistenceImpl::addEntries at index %d, not a valid string", i + 1);
            return;
        }
        putValue(*value, *key->string());
    }
}

// Unlike addEntries, a bad entry is logged and skipped and the rest are still added. A value that
// is not a dictionary is ignored without a log line.
void TesselPersistenceImpl::addEntriesFromDictionary(const TesselValue& dictionary)
{
    const TesselValue::Dictionary* entries = dictionary.dictionary();
    if (!entries)
        return;
    std::lock_guard<std::recursive_mutex> guard(mLock);
    TesselLog& log = TesselLog::getComponent();
    for (const auto& [key, value] : *entries)
    {
        if (key.empty())
            log.writeSource(
                TESSEL_LOG_ERROR, this,
                "Invalid key %@ in TesselPersistenceImpl::addEntriesInDictionary, not a string, skip it",
                key);
        else if (!TesselArchiver::isArchivable(value))
            log.writeSource(
                TESSEL_LOG_ERROR, this,
                "Invalid value %@ for key %@ in TesselPersistenceImpl::addEntriesInDictionary, expect "
                "conforming NSCoding protocol, skip it",
                value, key);
        else
            putValue(value, key);
    }
}

// Empties the map and deletes the stored record at once, without waiting for the timer. The
// encryption and backUp flags keep their values.
void TesselPersistenceImpl::clean()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mContent.clear();
    if (mStorage == kKeychain)
    {
        TesselKeychainWrapper::cleanWithIdentifier(mIdentifier, mKeychainAccessGroup);
        return;
    }
    std::string path = getPersistencePath(mIdentifier, mStorage);
    // A store that was never saved has no file, so ENOENT is no error.
    if (!path.empty() && unlink(path.c_str()) != 0 && errno != ENOENT)
        TesselLog::getComponent().writeSource(TESSEL_LOG_ERROR, this,
                                              "Fail to clean persistence file for id[%@] in storage %@",
                                              mIdentifier, storageName(mStorage));
}

bool TesselPersistenceImpl::encryption() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mEncryption;
}

void TesselPersistenceImpl::setEncryption(bool encryption)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (mStorage == kKeychain)
    {
        TesselLog::getComponent().writeSource(TESSEL_LOG_FATAL, this,
                                              "Error: Encryption flag not supported for storage: %@",
                                              storageName(mStorage));
        return;
    }
    // The map holds plain archives in either mode, so switching needs no conversion here; marking
    // the change makes the next save rewrite the record in the other form.
    if (encryption != mEncryption)
    {
        mEncryption = encryption;
        flagChange();
    }
}

bool TesselPersistenceImpl::backUp() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mBackUp;
}

void TesselPersistenceImpl::setBackUp(bool backUp)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (mStorage != kDocument)
    {
        TesselLog::getComponent().writeSource(TESSEL_LOG_FATAL, this,
                                              "Error: Backup flag not supported for storage: %@",
                                              storageName(mStorage));
        return;
    }
    mBackUp = backUp;
}

void TesselPersistenceImpl::merge(TesselPersistenceImpl& source, int policy)
{
    // Copies the source's map under its lock and releases it before taking this store's own. The
    // two locks are never held together, so two stores merging into each other on different
    // threads cannot deadlock.
    std::map<std::string, std::vector<uint8_t>> incoming;
    {
        std::lock_guard<std::recursive_mutex> guard(source.mLock);
        incoming = source.mContent;
    }
    std::lock_guard<std::recursive_mutex> guard(mLock);
    // With {a:1, b:2} here and {b:3, c:4} in the source, policy 0 gives {b:3, c:4}, 1 gives {a:1,
    // b:3, c:4} and 2 gives {a:1, b:2, c:4}, as insert keeps existing keys. Other policies leave
    // the map alone. Archived bytes are moved over without being unarchived.
    if (policy == 0)
        mContent = std::move(incoming);
    else if (policy == 1)
        for (auto& [key, bytes] : incoming)
            mContent[key] = std::move(bytes);
    else if (policy == 2)
        mContent.insert(incoming.begin(), incoming.end());
}

bool TesselPersistenceImpl::changed() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mChanged;
}

size_t TesselPersistenceImpl::count() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mContent.size();
}

} // namespace Vask
