/*
 * Converts between JSON text, nlohmann documents and TesselValue trees by recursion, one call per
 * nested value. Text is checked for depth, parsed without exceptions and then converted; writing
 * builds a document first and dumps it afterwards. A single element that can't be converted makes
 * the whole conversion fail, so callers get a complete result or none.
 */
#include "services/Base/TesselJson.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace Vask
{

namespace
{

// Deepest bracket nesting of a JSON text, outside strings.
int NestingDepth(const std::string& text)
{
    // Goes negative on unbalanced text such as "]]["; deepest then stays 0 and the parser is left
    // to reject the text.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (inString)
        {
            // Skips the escaped character too, so the \" in "a\"[" doesn't end the string and the
            // bracket isn't counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}')
            --depth;
    }
    return deepest;
}

std::optional<TesselValue> FromJson(const nlohmann::json& json, int depth)
{
    // The root has depth 0, so a number inside 256 nested arrays sits at depth 256 and still
    // converts; one level more gives none for the whole document.
    if (depth > TesselJson::kMaxDepth)
        return std::nullopt;
    switch (json.type())
    {
    case nlohmann::json::value_t::null:
        return TesselValue();
    case nlohmann::json::value_t::boolean:
        return TesselValue(json.get<bool>());
    case nlohmann::json::value_t::number_integer:
        return TesselValue(json.get<long long>());
    case nlohmann::json::value_t::number_unsigned:
    {
        // The parser reports non-negative integers as unsigned. Up to 9223372036854775807 they fit
        // a long long; 9223372036854775808 and above become a double, which can lose low digits.
        unsigned long long number = json.get<unsigned long long>();
        if (number <= (unsigned long long)LLONG_MAX)
            return TesselValue((long long)number);
        return TesselValue(double(number));
    }
    case nlohmann::json::value_t::number_float:
        return TesselValue(json.get<double>());
    case nlohmann::json::value_t::string:
        return TesselValue(json.get_ref<const std::string&>());
    case nlohmann::json::value_t::array:
    {
        TesselValue::Array items;
        items.reserve(json.size());
        for (const auto& item : json)
        {
            auto value = FromJson(item, depth + 1);
            if (!value)
                return std::nullopt;
            items.push_back(std::move(*value));
        }
        return TesselValue(std::move(items));
    }
    case nlohmann::json::value_t::object:
    {
        TesselValue::Dictionary entries;
        for (auto it = json.begin(); it != json.end(); ++it)
        {
            auto value = FromJson(it.value(), depth + 1);
            if (!value)
                return std::nullopt;
            entries.emplace(it.key(), std::move(*value));
        }
        return TesselValue(std::move(entries));
    }
    // Binary and discarded values have no counterpart here.
    default:
        return std::nullopt;
    }
}

// On false, `json` may already hold part of an array or object, so callers must discard it.
bool ToJson(const TesselValue& value, nlohmann::json& json, int depth)
{
    if (depth > TesselJson::kMaxDepth)
        return false;
    switch (value.type())
    {
    case TesselValue::Type::Null:
        json = nullptr;
        return true;
    case TesselValue::Type::String:
        json = *value.string();
        return true;
    case TesselValue::Type::Integer:
        json = value.longLongValue();
        return true;
    case TesselValue::Type::Real:
        // The library would dump NaN and infinity as null, silently changing the value.
        if (!std::isfinite(value.doubleValue()))
            return false;
        json = value.doubleValue();
        return true;
    case TesselValue::Type::Boolean:
        json = value.boolValue();
        return true;
    case TesselValue::Type::Array:
        json = nlohmann::json::array();
        for (const auto& item : *value.array())
        {
            nlohmann::json element;
            if (!ToJson(item, element, depth + 1))
                return false;
            json.push_back(std::move(element));
        }
        return true;
    case TesselValue::Type::Dictionary:
        json = nlohmann::json::object();
        for (const auto& [key, item] : *value.dictionary())
        {
            nlohmann::json element;
            if (!ToJson(item, element, depth + 1))
                return false;
            json[key] = std::move(element);
        }
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<TesselValue> TesselJson::parse(const std::string& text)
{
    // Runs on the raw text, so text nested too deeply is refused before a document is built from
    // it.
    if (NestingDepth(text) > kMaxDepth)
        return std::nullopt;
    // With exceptions turned off, invalid text comes back as a discarded value.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
        return std::nullopt;
    return FromJson(json, 0);
}

std::optional<std::string> TesselJson::write(const TesselValue& value)
{
    nlohmann::json json;
    if (!ToJson(value, json, 0))
        return std::nullopt;
    // Strings with invalid UTF-8 get replacement characters; the default handler would throw.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<TesselValue> TesselJson::fromJson(const nlohmann::json& json)
{
    return FromJson(json, 0);
}

bool TesselJson::toJson(const TesselValue& value, nlohmann::json& json)
{
    return ToJson(value, json, 0);
}

} // namespace Vask
