/*
 * Converts values to CBOR and back through a JSON document in which a value becomes a small array
 * that starts with its type tag. Encode and Decode recurse in step and count depth alike, so both
 * accept the same nesting. Objects go through a process-wide table of decoders guarded by a mutex,
 * and a class must be registered before its objects are archived or read. Failure anywhere inside
 * a value fails the whole value, so no partial result comes out.
 */
#include "services/Base/TesselArchiver.h"

#include "services/Base/TesselArchivable.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

namespace Vask
{

namespace
{

using json = nlohmann::json;

struct Allowlist
{
    std::mutex lock;
    std::map<std::string, TesselArchiver::Decoder> decoders;
};

Allowlist& TheAllowlist()
{
    // Created on first use and never deleted, so classes can register during static initialisation
    // and lookups still work during process exit.
    static auto* allowlist = new Allowlist;
    return *allowlist;
}

// Returns a copy, so the decoder runs after the lock is released and may itself use the archiver.
// The mutex is not recursive, so calling a decoder under it could deadlock.
TesselArchiver::Decoder DecoderOf(const std::string& className)
{
    std::lock_guard<std::mutex> guard(TheAllowlist().lock);
    auto it = TheAllowlist().decoders.find(className);
    return it == TheAllowlist().decoders.end() ? nullptr : it->second;
}

// Fills out only on success; after false its content must not be used. The outermost value has
// depth 0, so 257 levels (0 to 256) are accepted.
bool Encode(const TesselValue& value, json& out, int depth)
{
    if (depth > TesselArchiver::kMaxDepth)
        return false;
    switch (value.type())
    {
    case TesselValue::Type::Null:
        out = json::array({"0"});
        return true;
    case TesselValue::Type::String:
        out = json::array({"s", *value.string()});
        return true;
    case TesselValue::Type::Integer:
        out = json::array({"i", value.longLongValue()});
        return true;
    case TesselValue::Type::Real:
        out = json::array({"r", value.doubleValue()});
        return true;
    case TesselValue::Type::Boolean:
        out = json::array({"b", value.boolValue()});
        return true;
    case TesselValue::Type::Date:
        out = json::array({"t", value.dateValue()});
        return true;
    case TesselValue::Type::Data:
        out = json::array({"d", json::binary(*value.data())});
        return true;
    case TesselValue::Type::Array:
    {
        json items = json::array();
        for (const auto& item : *value.array())
        {
            json encoded;
            if (!Encode(item, encoded, depth + 1))
                return false;
            items.push_back(std::move(encoded));
        }
        out = json::array({"a", std::move(items)});
        return true;
    }
    case TesselValue::Type::Dictionary:
    {
        // A JSON object keeps its keys sorted, so the order in which entries were added does not
        // affect the bytes.
        json entries = json::object();
        for (const auto& [key, item] : *value.dictionary())
        {
            json encoded;
            if (!Encode(item, encoded, depth + 1))
                return false;
            entries[key] = std::move(encoded);
        }
        out = json::array({"m", std::move(entries)});
        return true;
    }
    case TesselValue::Type::Object:
    {
        TesselValue::ObjectPtr object = value.object();
        std::string className = object->archiveClassName();
        json fields;
        // The class check comes first, so an unregistered object is never asked to encode itself.
        // Its fields count as one level deeper, which also stops an object that keeps encoding
        // itself.
        if (!TesselArchiver::isRegistered(className) || !Encode(object->encodeWithCoder(), fields, depth + 1))
            return false;
        out = json::array({"o", className, std::move(fields)});
        return true;
    }
    }
    return false;
}

std::optional<TesselValue> Decode(const json& in, int depth)
{
    // The shape is checked before use: a non-empty array whose first element is a string. The
    // length must then match the tag exactly: 1 for "0", 3 for "o" and 2 for the rest.
    if (depth > TesselArchiver::kMaxDepth || !in.is_array() || in.empty() || !in[0].is_string())
        return std::nullopt;
    const std::string& tag = in[0].get_ref<const std::string&>();
    if (tag == "0" && in.size() == 1)
        return TesselValue();
    if (tag == "o" && in.size() == 3 && in[1].is_string())
    {
        TesselArchiver::Decoder decoder = DecoderOf(in[1].get<std::string>());
        std::optional<TesselValue> fields = decoder ? Decode(in[2], depth + 1) : std::nullopt;
        // A decoder may refuse the fields by returning null, which fails the whole archive.
        TesselValue::ObjectPtr object = fields ? decoder(*fields) : nullptr;
        if (!object)
            return std::nullopt;
        return TesselValue(std::move(object));
    }
    if (in.size() != 2)
        return std::nullopt;
    const json& payload = in[1];
    if (tag == "s" && payload.is_string())
        return TesselValue(payload.get_ref<const std::string&>());
    if (tag == "i" && payload.is_number_integer())
    {
        // The CBOR reader yields non-negative integers as unsigned. 9223372036854775807 still fits
        // a long long, while 9223372036854775808 is refused instead of wrapping to a negative
        // number.
        if (payload.is_number_unsigned() && payload.get<unsigned long long>() > (unsigned long long)LLONG_MAX)
            return std::nullopt;
        return TesselValue(payload.get<long long>());
    }
    // Reals and dates share the same payload form, and only the tag tells them apart.
    if ((tag == "r" || tag == "t") && payload.is_number())
        return tag == "r" ? TesselValue(payload.get<double>()) : TesselValue::date(payload.get<double>());
    if (tag == "b" && payload.is_boolean())
        return TesselValue(payload.get<bool>());
    if (tag == "d" && payload.is_binary())
        return TesselValue(TesselValue::Data(payload.get_binary().begin(), payload.get_binary().end()));
    if (tag == "a" && payload.is_array())
    {
        TesselValue::Array items;
        items.reserve(payload.size());
        for (const auto& item : payload)
        {
            std::optional<TesselValue> decoded = Decode(item, depth + 1);
            if (!decoded)
                return std::nullopt;
            items.push_back(std::move(*decoded));
        }
        return TesselValue(std::move(items));
    }
    if (tag == "m" && payload.is_object())
    {
        TesselValue::Dictionary entries;
        for (auto it = payload.begin(); it != payload.end(); ++it)
        {
            std::optional<TesselValue> decoded = Decode(it.value(), depth + 1);
            if (!decoded)
                return std::nullopt;
            entries.emplace(it.key(), std::move(*decoded));
        }
        return TesselValue(std::move(entries));
    }
    return std::nullopt;
}

// The document builder of nlohmann-json with a bound on nesting, checked before each level is
// read, so deep input never recurses far.
class DepthLimitedSax : public nlohmann::detail::json_sax_dom_parser<json>
{
  public:
    // The false makes the builder record parse errors instead of throwing them; readCbor checks
    // is_errored() for this.
    explicit DepthLimitedSax(json& result) : json_sax_dom_parser(result, false) {}

    // The base methods are not virtual. These replace them because sax_parse is a template that
    // calls the type it is given, so the parser must receive a DepthLimitedSax and not its base.
    bool start_object(std::size_t size)
    {
        // An array or dictionary level takes two CBOR containers, the tagged array and its
        // payload. The 257 levels Encode allows need at most 514, which fits the limit of 256 * 2
        // + 4 = 516. Returning false stops the parse.
        return ++mDepth <= TesselArchiver::kMaxDepth * 2 + 4 && json_sax_dom_parser::start_object(size);
    }
    bool end_object()
    {
        --mDepth;
        return json_sax_dom_parser::end_object();
    }
    bool start_array(std::size_t size)
    {
        return ++mDepth <= TesselArchiver::kMaxDepth * 2 + 4 && json_sax_dom_parser::start_array(size);
    }
    bool end_array()
    {
        --mDepth;
        return json_sax_dom_parser::end_array();
    }

  private:
    int mDepth = 0;
};

} // namespace

void TesselArchiver::registerClass(const std::string& className, Decoder decoder)
{
    std::lock_guard<std::mutex> guard(TheAllowlist().lock);
    // Registering a name again replaces its decoder. An empty decoder counts as not registered.
    TheAllowlist().decoders[className] = std::move(decoder);
}

bool TesselArchiver::isRegistered(const std::string& className)
{
    return DecoderOf(className) != nullptr;
}

// Performs the full encoding and discards it, so it costs about as much as encoding for archive().
// Values nested too deeply also give false.
bool TesselArchiver::isArchivable(const TesselValue& value)
{
    json encoded;
    return Encode(value, encoded, 0);
}

std::optional<std::vector<uint8_t>> TesselArchiver::archive(const TesselValue& value)
{
    json encoded;
    if (!Encode(value, encoded, 0))
        return std::nullopt;
    return writeCbor(encoded);
}

std::optional<TesselValue> TesselArchiver::unarchive(const std::vector<uint8_t>& bytes)
{
    std::optional<json> document = readCbor(bytes);
    if (!document)
        return std::nullopt;
    return Decode(*document, 0);
}

std::optional<nlohmann::json> TesselArchiver::readCbor(const std::vector<uint8_t>& bytes)
{
    try
    {
        json document;
        DepthLimitedSax sax(document);
        // The final true demands that the input ends with the document, so trailing bytes make it
        // invalid.
        if (!json::sax_parse(bytes.begin(), bytes.end(), &sax, nlohmann::detail::input_format_t::cbor,
                             true) ||
            sax.is_errored())
            return std::nullopt;
        return document;
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
}

std::vector<uint8_t> TesselArchiver::writeCbor(const nlohmann::json& document)
{
    return json::to_cbor(document);
}

} // namespace Vask
