/*
 * Looks fields up by key and passes them through the resolver, which follows references. The typed
 * getters build on decodeObjectForKey and check the type of the decoded value, not of the stored
 * one.
 */
#include "services/Base/DravCoder.h"

namespace Vask
{

// The dictionary is held by reference and must outlive the coder; the resolver is owned.
DravCoder::DravCoder(const TesselValue::Dictionary& fields, Resolver resolver)
    : mFields(fields), mResolver(std::move(resolver))
{
}

TesselValue DravCoder::decodeObjectForKey(const std::string& key) const
{
    // A missing key gives null without calling the resolver, so it cannot fail there.
    auto it = mFields.find(key);
    return it == mFields.end() ? TesselValue() : mResolver(it->second);
}

std::optional<std::string> DravCoder::decodeStringForKey(const std::string& key) const
{
    TesselValue value = decodeObjectForKey(key);
    return value.string() ? std::optional<std::string>(*value.string()) : std::nullopt;
}

int DravCoder::decodeIntForKey(const std::string& key) const
{
    TesselValue value = decodeObjectForKey(key);
    return value.isNumber() ? value.intValue() : 0;
}

bool DravCoder::decodeBoolForKey(const std::string& key) const
{
    TesselValue value = decodeObjectForKey(key);
    return value.isNumber() && value.boolValue();
}

double DravCoder::decodeDoubleForKey(const std::string& key) const
{
    TesselValue value = decodeObjectForKey(key);
    return value.isNumber() ? value.doubleValue() : 0.0;
}

std::optional<double> DravCoder::decodeDateForKey(const std::string& key) const
{
    TesselValue value = decodeObjectForKey(key);
    // A plain number is not taken as a date.
    return value.isDate() ? std::optional<double>(value.dateValue()) : std::nullopt;
}

TesselValue::Dictionary DravCoder::decodeAll() const
{
    TesselValue::Dictionary out;
    // "$class" refers to the archive's class description, which is not an object the resolver
    // could decode.
    for (const auto& [key, stored] : mFields)
        if (key != "$class")
            out[key] = mResolver(stored);
    return out;
}

} // namespace Vask
