/*
 * Builds and takes apart URLs and query strings, finds the registered network component and names
 * status values. Going out, a dictionary becomes "name=value" text, is appended to the URL and
 * must pass the loader's validity check. Coming in, the text is cut at the first "?" and at the
 * "#" after it, and the middle part is split into a dictionary. The functions are static and keep
 * no state between calls.
 */
#include "services/Base/TesselNetwork.h"

#include "platform/services/UrlLoader.h"
#include "services/Base/TesselBase.h"
#include "services/Base/TesselLog.h"

namespace Vask
{

TesselNetwork* TesselNetwork::getComponent()
{
    // The cast gives null when the registered object is of another type, so callers must check the
    // result.
    return dynamic_cast<TesselNetwork*>(TesselBase::getComponent("com.qv.tessel.network"));
}

std::string TesselNetwork::generateParameterString(const TesselValue::Dictionary& parameters)
{
    std::string text;
    auto add = [&](const std::string& key, const TesselValue& value)
    {
        if (!text.empty())
            text += "&";
        text += key + "=" + UrlLoader::Escape(value.description());
    };
    for (const auto& [key, value] : parameters)
    {
        // A list repeats its key once per element, and an empty list adds nothing, not even the
        // key.
        if (const TesselValue::Array* items = value.array())
            for (const auto& item : *items)
                add(key, item);
        else
            add(key, value);
    }
    return text;
}

std::optional<std::string>
TesselNetwork::generateURL(const std::string& url, const std::optional<TesselValue::Dictionary>& parameters)
{
    // A dictionary that is present but empty still adds the "?".
    std::string text = parameters ? url + "?" + generateParameterString(*parameters) : url;
    // Logged before the check, so a rejected text can be seen in the log too.
    TesselLog::getComponent().writeTitle(TESSEL_LOG_VERBOSE, "Network", "Generated URL = %@", text);
    if (!UrlLoader::IsValidUrl(text))
        return std::nullopt;
    return text;
}

std::optional<TesselValue> TesselNetwork::parseURL(const std::optional<std::string>& url)
{
    if (!url)
        return std::nullopt;
    const std::string& text = *url;
    TesselLog::getComponent().writeTitle(TESSEL_LOG_VERBOSE, "Network", "Parsing URL %@", text);
    TesselValue::Dictionary result{{"url", text}};
    size_t question = text.find('?');
    if (question == std::string::npos)
    {
        result["base_url"] = text;
        return TesselValue(std::move(result));
    }
    result["base_url"] = text.substr(0, question);
    size_t hash = text.find('#', question + 1);
    std::string query =
        text.substr(question + 1, hash == std::string::npos ? std::string::npos : hash - question - 1);
    if (hash != std::string::npos)
        result["anchor"] = text.substr(hash + 1);
    result["params"] = parseParameterString(query);
    return TesselValue(std::move(result));
}

// Each round reads one name and, after "=", its unescaped value, then steps over the separator, so
// the loop always moves on. "a=1&b" gives a = "1" and b = "".
TesselValue::Dictionary TesselNetwork::parseParameterString(const std::string& text)
{
    TesselLog& log = TesselLog::getComponent();
    log.writeTitle(TESSEL_LOG_VERBOSE, "Network", "Query Dictionary:");
    TesselValue::Dictionary result;
    size_t position = 0;
    while (position < text.size())
    {
        size_t end = text.find_first_of("=&", position);
        std::string name =
            text.substr(position, end == std::string::npos ? std::string::npos : end - position);
        position = end == std::string::npos ? text.size() : end;
        std::string value;
        if (position < text.size() && text[position] == '=')
        {
            ++position;
            size_t valueEnd = text.find_first_of("=&", position);
            value = UrlLoader::Unescape(text.substr(
                position, valueEnd == std::string::npos ? std::string::npos : valueEnd - position));
            position = valueEnd == std::string::npos ? text.size() : valueEnd;
        }
        log.writeTitle(TESSEL_LOG_VERBOSE, "Network", "[%@] => %@", name, value);
        // A repeated name keeps its last value, so a list written by generateParameterString comes
        // back as a single element.
        result[name] = value;
        if (position < text.size() && text[position] == '&')
            ++position;
        else if (position < text.size())
            ++position; // a stray "=": skip it
    }
    return result;
}

// Takes a plain int, so numbers outside the enum can arrive and get the default text.
std::string TesselNetwork::stringFromTesselNetworkStatus(int status)
{
    switch (status)
    {
    case TESSEL_NETWORK_UNKNOWN:
        return "TESSEL_NETWORK_UNKNOWN";
    case TESSEL_NETWORK_NONE:
        return "TESSEL_NETWORK_NONE";
    case TESSEL_NETWORK_DEAD:
        return "TESSEL_NETWORK_DEAD";
    case TESSEL_NETWORK_OK:
        return "TESSEL_NETWORK_OK";
    default:
        return "<unknown enum value>";
    }
}

} // namespace Vask
