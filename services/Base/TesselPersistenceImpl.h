#pragma once

#include "services/Base/TesselLogSource.h"
#include "services/Base/TesselPersistence.h"

#include <map>
#include <memory>
#include <mutex>

namespace Vask
{

class RunLoopTimer;
class TesselEncryptor;

// A store saved as one record: a CBOR map with "version" 101, "ecryption", "backUp" and either
// "content" (key -> archived value) or "*content" (the encrypted archive of that map). Changes
// are written half a second after the last one by a timer on the changing thread's run loop,
// and by synchronize. Files are owner-only and replaced atomically.
class TesselPersistenceImpl : public TesselPersistence,
                              public TesselLogSource,
                              public std::enable_shared_from_this<TesselPersistenceImpl>
{
  public:
    static constexpr int kVersion = 101;
    static constexpr double kSaveDelay = 0.5;

    TesselPersistenceImpl(const std::string& identifier, int storage,
                          std::shared_ptr<TesselEncryptor> encryptor, const std::string& accessGroup);
    // A new store under `identifier` with a copy of the source's content, kind, encryptor and
    // flags, marked changed; the access group is not taken over.
    TesselPersistenceImpl(const TesselPersistenceImpl& source, const std::string& identifier);
    ~TesselPersistenceImpl() override;

    std::string getLogSourceTitle() const override { return "Persistence"; }

    void setValue(const TesselValue* value, const std::string& key) override;
    std::optional<TesselValue> getValue(const std::string& key) override;
    std::optional<std::string> getStringValue(const std::string& key) override;
    void addEntries(const std::vector<const TesselValue*>& valuesAndKeys) override;
    void addEntriesFromDictionary(const TesselValue& dictionary) override;
    void clean() override;
    void synchronize() override;
    std::string identifier() const override { return mIdentifier; }
    int storage() const override { return mStorage; }
    int remote() const override { return 0; }
    bool encryption() const override;
    void setEncryption(bool encryption) override;
    bool backUp() const override;
    void setBackUp(bool backUp) override;

    // Loads the record; missing, damaged or foreign records give an empty store.
    void restore();
    // Loads the store from a record's bytes (none: no record).
    void restoreFromRecord(const std::optional<std::vector<uint8_t>>& bytes);
    // 0 replace with the source's content, 1 add all (source wins), 2 add missing keys.
    void merge(TesselPersistenceImpl& source, int policy);
    bool changed() const;
    size_t count() const;

    // "<folder of the kind>/persistence/<id>.dat", the persistence folder made when missing;
    // empty (after a log line) when there is none.
    static std::string getPersistencePath(const std::string& identifier, int storage);
    static bool existsWithIdentifier(const std::string& identifier, int storage,
                                     const std::string& accessGroup);
    static std::string storageName(int storage);

  private:
    void putValue(const TesselValue& value, const std::string& key);
    void flagChange();
    bool savePersistenceData();
    std::optional<std::vector<uint8_t>> readRecord();

    mutable std::recursive_mutex mLock;
    std::map<std::string, std::vector<uint8_t>> mContent;
    const std::string mIdentifier;
    const int mStorage;
    std::shared_ptr<TesselEncryptor> mEncryptor;
    bool mEncryption = false;
    bool mBackUp = false;
    bool mChanged = false;
    std::shared_ptr<RunLoopTimer> mSynchronizeTimer;
    std::string mKeychainAccessGroup;
};

} // namespace Vask
