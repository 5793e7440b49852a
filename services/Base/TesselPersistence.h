#pragma once

#include "services/Base/TesselValue.h"

#include <optional>
#include <string>
#include <vector>

namespace Vask
{

// One keyed store of archivable values, kept in a file or a keychain item. Thread-safe.
class TesselPersistence
{
  public:
    enum Storage
    {
        kDocument = 0,
        kCache = 1,
        kTemp = 2,
        kKeychain = 3
    };

    virtual ~TesselPersistence() = default;

    // Stores the value under the key; a null pointer removes the key.
    virtual void setValue(const TesselValue* value, const std::string& key) = 0;
    virtual std::optional<TesselValue> getValue(const std::string& key) = 0;
    // The value when it is a string; none otherwise (a value of another type logs).
    virtual std::optional<std::string> getStringValue(const std::string& key) = 0;
    // Values and keys in turn (value, key, value, key, ...) up to the first null.
    virtual void addEntries(const std::vector<const TesselValue*>& valuesAndKeys) = 0;
    virtual void addEntriesFromDictionary(const TesselValue& dictionary) = 0;
    virtual void clean() = 0;
    virtual void synchronize() = 0;
    virtual std::string identifier() const = 0;
    virtual int storage() const = 0;
    virtual int remote() const = 0;
    virtual bool encryption() const = 0;
    virtual void setEncryption(bool encryption) = 0;
    virtual bool backUp() const = 0;
    virtual void setBackUp(bool backUp) = 0;
};

} // namespace Vask
