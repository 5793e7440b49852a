/*
 * Rebuilds the object graph of a keyed archive in two stages: DravPropertyList turns the bytes
 * into plain values, then Decoder starts at the root's index in "$objects" and follows UID
 * references from there. Containers and simple Foundation classes become values. Record classes
 * are built through a DravCoder whose resolver leads back into the same Decoder, so nested records
 * share its limits. A failed check throws Failure, which unarchive turns into an empty result with
 * a reason.
 */
#include "services/Base/DravKeyedUnarchiver.h"

#include "services/Base/CoreUserInfo.h"
#include "services/Base/DravCacheEntry.h"
#include "services/Base/DravCoder.h"
#include "services/Base/DravPropertyList.h"
#include "services/Base/GameInfo.h"
#include "services/Base/IAMessage.h"
#include "services/Base/IdentityAvatar.h"
#include "services/Base/IdentityAvatarGallery.h"
#include "services/Base/IdentityUserProfile.h"
#include "services/Base/SocialUser.h"

#include <functional>
#include <map>
#include <stdexcept>

namespace Vask
{

namespace
{

struct Failure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

using RecordFactory = std::function<TesselValue::ObjectPtr(const DravCoder&)>;

// Wraps the construction of one record class; T needs a constructor that takes a DravCoder.
template <class T> RecordFactory Make()
{
    return [](const DravCoder& coder) { return std::make_shared<const T>(coder); };
}

// The allowlist, keyed by archived class name. The map is built on first use and deliberately not
// destroyed, so it stays usable while other static objects are torn down at exit.
const std::map<std::string, RecordFactory>& Records()
{
    static const auto* records = new std::map<std::string, RecordFactory>{
        {CoreUserInfo::kClassName, Make<CoreUserInfo>()},
        {IAMessage::kClassName, Make<IAMessage>()},
        {DravCacheEntry::kClassName, Make<DravCacheEntry>()},
        {IdentityUserProfile::kClassName, Make<IdentityUserProfile>()},
        {SocialUser::kClassName, Make<SocialUser>()},
        {GameInfo::kClassName, Make<GameInfo>()},
        {IdentityAvatarGallery::kClassName, Make<IdentityAvatarGallery>()},
        {IdentityAvatar::kClassName, Make<IdentityAvatar>()},
    };
    return *records;
}

const double kReferenceDateOffset = DravPropertyList::kReferenceDateOffset;

// Decodes one archive. It borrows the "$objects" array, which must outlive it, and its counters
// cover a single run, so use a new Decoder for another archive.
class Decoder
{
  public:
    explicit Decoder(const TesselValue::Array& objects)
        : mObjects(objects), mInProgress(objects.size(), false)
    {
    }

    // A stored value: a reference is followed, anything else is taken as it is.
    TesselValue Resolve(const TesselValue& stored, int depth)
    {
        // The UID test must come first: a UID is itself represented as a one-entry dictionary and
        // would otherwise be refused as an inline container.
        if (std::optional<uint64_t> uid = DravPropertyList::uidOf(stored))
            return Object(*uid, depth + 1);
        if (stored.isArray() || stored.isDictionary())
            throw Failure("container stored inline");
        return stored;
    }

    // Decodes the entry at an index of "$objects". Strings and other simple values are returned as
    // stored; a dictionary is an archived object whose "$class" entry tells how to build it.
    TesselValue Object(uint64_t index, int depth)
    {
        // Must precede the use of mInProgress and mObjects, since the index comes straight from
        // the archive.
        if (index >= mObjects.size())
            throw Failure("object reference out of range");
        if (depth > DravKeyedUnarchiver::kMaxDepth)
            throw Failure("nesting too deep");
        // Counts decodes, not distinct objects: an entry referenced three times is decoded three
        // times and costs three. This bounds small archives whose shared references multiply.
        if (++mDecodes > DravKeyedUnarchiver::kMaxDecodes)
            throw Failure("too many objects");
        if (mInProgress[size_t(index)])
            throw Failure("reference cycle");
        const TesselValue& stored = mObjects[size_t(index)];
        // Archives store nil as a reference to the string "$null", so that text becomes a null
        // value.
        if (const std::string* text = stored.string())
            return *text == "$null" ? TesselValue() : stored;
        if (!stored.isDictionary())
        {
            if (stored.isArray())
                throw Failure("bare array in $objects");
            return stored;
        }
        const TesselValue* classRef = stored.find("$class");
        std::optional<uint64_t> classIndex = classRef ? DravPropertyList::uidOf(*classRef) : std::nullopt;
        // The class index gets its own range check because the class entry is read directly, not
        // through Object.
        if (!classIndex || *classIndex >= mObjects.size())
            throw Failure("object without a valid class");
        const TesselValue* className = mObjects[size_t(*classIndex)].find("$classname");
        if (!className || !className->string())
            throw Failure("class without a name");
        // Marks the entry only while its contents are decoded. Meeting it again below itself is a
        // cycle, while two siblings may refer to the same entry because the mark is cleared in
        // between.
        mInProgress[size_t(index)] = true;
        TesselValue value = Make(*className->string(), *stored.dictionary(), depth);
        mInProgress[size_t(index)] = false;
        return value;
    }

  private:
    const TesselValue::Array& References(const TesselValue::Dictionary& fields, const char* key)
    {
        // Static because the function returns a reference, which must stay valid after the call.
        static const TesselValue::Array kNone;
        auto it = fields.find(key);
        // A container without the key counts as empty; a key with another type refuses the
        // archive.
        if (it == fields.end())
            return kNone;
        if (!it->second.array())
            throw Failure(std::string(key) + " is not an array");
        return *it->second.array();
    }

    // Builds the value for a class name. Mutable and immutable variants give the same result, and
    // sets become arrays in stored order. Names not handled here must be in the record table.
    TesselValue Make(const std::string& className, const TesselValue::Dictionary& fields, int depth)
    {
        if (className == "NSArray" || className == "NSMutableArray" || className == "NSSet" ||
            className == "NSMutableSet")
        {
            TesselValue::Array items;
            for (const TesselValue& item : References(fields, "NS.objects"))
                items.push_back(Resolve(item, depth));
            return TesselValue(std::move(items));
        }
        if (className == "NSDictionary" || className == "NSMutableDictionary")
        {
            const TesselValue::Array& keys = References(fields, "NS.keys");
            const TesselValue::Array& values = References(fields, "NS.objects");
            // Keys and values are paired by position, so the loop below relies on equal lengths.
            if (keys.size() != values.size())
                throw Failure("dictionary keys and values differ in number");
            TesselValue::Dictionary entries;
            for (size_t i = 0; i < keys.size(); ++i)
            {
                TesselValue key = Resolve(keys[i], depth);
                // A "$null" key is refused here too, as it decodes to null. If a key occurs twice,
                // the later value replaces the earlier one.
                if (!key.string())
                    throw Failure("dictionary key is not a string");
                entries[*key.string()] = Resolve(values[i], depth);
            }
            return TesselValue(std::move(entries));
        }
        if (className == "NSString" || className == "NSMutableString")
        {
            auto it = fields.find("NS.string");
            // The text is expected inline, so a reference in its place is refused; data and dates
            // below follow the same rule.
            if (it == fields.end() || !it->second.string())
                throw Failure("string without text");
            return it->second;
        }
        if (className == "NSData" || className == "NSMutableData")
        {
            auto it = fields.find("NS.data");
            if (it == fields.end() || !it->second.data())
                throw Failure("data without bytes");
            return it->second;
        }
        if (className == "NSDate")
        {
            auto it = fields.find("NS.time");
            if (it == fields.end() || !it->second.isNumber())
                throw Failure("date without time");
            // The stored time counts from the property list reference date; the offset moves it to
            // seconds since 1970.
            return TesselValue::date(it->second.doubleValue() + kReferenceDateOffset);
        }
        auto record = Records().find(className);
        if (record == Records().end())
            throw Failure("class not allowed: " + className);
        // The coder borrows the fields and the lambda captures this Decoder, so a record must not
        // keep the coder after its constructor. The captured depth puts the record's references
        // one level below it.
        DravCoder coder(fields, [this, depth](const TesselValue& stored) { return Resolve(stored, depth); });
        return TesselValue(record->second(coder));
    }

    const TesselValue::Array& mObjects;
    std::vector<bool> mInProgress;
    size_t mDecodes = 0;
};

} // namespace

bool DravKeyedUnarchiver::isAllowedRecordClass(const std::string& className)
{
    // Covers the record classes only; Foundation classes such as NSArray are handled in
    // Decoder::Make and are not in the table.
    return Records().count(className) != 0;
}

// A root that is "$null" gives a present result holding null, unlike a refused archive, which
// gives no result. The failure text is written only on refusal.
std::optional<TesselValue> DravKeyedUnarchiver::unarchive(const std::vector<uint8_t>& bytes,
                                                          std::string* failure)
{
    std::string reason;
    std::optional<TesselValue> plist = DravPropertyList::parse(bytes, &reason);
    try
    {
        // Thrown inside the try so that a parse failure leaves through the same handler as the
        // others.
        if (!plist)
            throw Failure(reason);
        const TesselValue* objects = plist->find("$objects");
        const TesselValue* top = plist->find("$top");
        if (!objects || !objects->array() || !top || !top->dictionary())
            throw Failure("not a keyed archive");
        const TesselValue* root = top->find("root");
        std::optional<uint64_t> rootIndex = root ? DravPropertyList::uidOf(*root) : std::nullopt;
        if (!rootIndex)
            throw Failure("archive without a root");
        // The Decoder points into the parsed list, which lives until this function returns. The
        // root is depth 0.
        return Decoder(*objects->array()).Object(*rootIndex, 0);
    }
    catch (const std::exception& error)
    {
        if (failure)
            *failure = error.what();
        return std::nullopt;
    }
}

} // namespace Vask
