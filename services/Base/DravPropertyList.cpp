/*
 * Parses a binary property list in memory into a tree of TesselValue. Reader::Top checks the
 * trailer and the bounds of the offset table; Object then goes from an object's index to its
 * offset and marker byte, and calls itself for the contents of containers. Counts and offsets come
 * from the input, so they are checked against the buffer before use, and a failed check throws,
 * which parse turns into an empty result. UIDs have no value type of their own: they come out as
 * one-entry dictionaries that uidOf recognises.
 */
#include "services/Base/DravPropertyList.h"

#include "platform/Unicode.h"

#include <cstring>
#include <stdexcept>
#include <vector>

namespace Vask
{

namespace
{

struct Failure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Reads one list. It borrows the bytes, and Object relies on the sizes, count and table position
// that Top sets first.
class Reader
{
  public:
    explicit Reader(const std::vector<uint8_t>& bytes) : mBytes(bytes) {}

    TesselValue Top()
    {
        // The smallest accepted size is 40 bytes: the 8-byte header and the 32-byte trailer, so
        // the subtraction below cannot wrap.
        if (mBytes.size() < 8 + 32 || std::memcmp(mBytes.data(), "bplist00", 8) != 0)
            throw Failure("not a binary property list");
        size_t trailer = mBytes.size() - 32;
        // Within the trailer, the two integer sizes are single bytes at 6 and 7, followed by three
        // 8-byte numbers at 8, 16 and 24.
        mOffsetSize = mBytes[trailer + 6];
        mRefSize = mBytes[trailer + 7];
        uint64_t count = Unsigned(trailer + 8, 8);
        uint64_t top = Unsigned(trailer + 16, 8);
        uint64_t table = Unsigned(trailer + 24, 8);
        // Must come before the table check, which divides by mOffsetSize.
        if (mOffsetSize < 1 || mOffsetSize > 8 || mRefSize < 1 || mRefSize > 8)
            throw Failure("bad integer sizes in the trailer");
        // The table must lie between header and trailer and have room for all offsets. With the
        // table at 90, the trailer at 100 and 2-byte offsets, at most 5 objects fit. Dividing
        // avoids the overflow that count times size could cause, and it bounds the allocation of
        // mInProgress by the input's size.
        if (count == 0 || top >= count || table < 8 || table > trailer ||
            (trailer - table) / mOffsetSize < count)
            throw Failure("bad object table in the trailer");
        mCount = count;
        mTable = size_t(table);
        mInProgress.assign(size_t(count), false);
        return Object(top, 0);
    }

  private:
    // Reads a big-endian number of up to 8 bytes: 01 02 gives 258. The bounds test subtracts
    // instead of adding, so a huge position or size cannot wrap around.
    uint64_t Unsigned(size_t at, size_t size) const
    {
        if (at > mBytes.size() || size > mBytes.size() - at)
            throw Failure("read past the end");
        uint64_t value = 0;
        for (size_t i = 0; i < size; ++i)
            value = (value << 8) | mBytes[at + i];
        return value;
    }

    size_t OffsetOf(uint64_t index) const
    {
        uint64_t offset = Unsigned(mTable + size_t(index) * mOffsetSize, mOffsetSize);
        // Objects lie after the 8-byte header and before the offset table.
        if (offset < 8 || offset >= mTable)
            throw Failure("object offset out of range");
        return size_t(offset);
    }

    // The count of a marker's low nibble, or of the integer that follows when it is 0xF;
    // `at` moves past it.
    uint64_t Count(uint8_t marker, size_t& at) const
    {
        // Marker 0xA3 means 3 items, with nothing more to read.
        if ((marker & 0x0F) != 0x0F)
            return marker & 0x0F;
        uint8_t intMarker = uint8_t(Unsigned(at, 1));
        if ((intMarker & 0xF0) != 0x10 || (intMarker & 0x0F) > 3)
            throw Failure("bad count");
        // The size is a power of two: after marker 0x5F, the bytes 10 20 mean a 1-byte count of
        // 32, and the position moves on by 2.
        size_t size = size_t(1) << (intMarker & 0x0F);
        uint64_t count = Unsigned(at + 1, size);
        at += 1 + size;
        return count;
    }

    // Checks that `count` items of `size` bytes fit from `at`.
    void Fits(size_t at, uint64_t count, size_t size) const
    {
        // Compares by division so that a count near the 64-bit limit cannot overflow. Callers do
        // this before allocating or forming iterators; the size must not be 0.
        if (at > mBytes.size() || count > (mBytes.size() - at) / size)
            throw Failure("length past the end");
    }

    // Decodes the object at an index. The high half of the marker byte selects the type, and the
    // low half holds a size, a count or a fixed value.
    TesselValue Object(uint64_t index, int depth)
    {
        if (index >= mCount)
            throw Failure("object reference out of range");
        if (depth > DravPropertyList::kMaxDepth)
            throw Failure("nesting too deep");
        // Only arrays, sets and dictionaries set this mark, as other objects refer to nothing.
        if (mInProgress[size_t(index)])
            throw Failure("reference cycle");
        // Shared objects are expanded at every reference; the budget stops a list whose
        // references multiply.
        if (++mVisited > DravPropertyList::kMaxObjects)
            throw Failure("too many objects");
        // The position is moved past the marker here, so the cases below start at the payload or
        // at an extended count.
        size_t at = OffsetOf(index);
        uint8_t marker = uint8_t(Unsigned(at, 1));
        ++at;
        switch (marker >> 4)
        {
        case 0x0:
            if (marker == 0x08 || marker == 0x09)
                return TesselValue(marker == 0x09);
            if (marker == 0x00)
                return TesselValue();
            throw Failure("unknown simple object");
        case 0x1:
        {
            unsigned power = marker & 0x0F;
            if (power > 4)
                throw Failure("bad integer size");
            if (power == 4) // 128-bit: the low 64 bits, as written for large unsigned values
                return TesselValue(static_cast<long long>(Unsigned(at + 8, 8)));
            // 1, 2 and 4 bytes are unsigned, 8 bytes signed.
            return TesselValue(static_cast<long long>(Unsigned(at, size_t(1) << power)));
        }
        case 0x2:
        {
            unsigned power = marker & 0x0F;
            if (power == 2)
            {
                // The bytes are assembled into an integer first, so copying its bits gives the
                // right float whatever the machine's byte order.
                uint32_t raw = uint32_t(Unsigned(at, 4));
                float value;
                std::memcpy(&value, &raw, 4);
                return TesselValue(double(value));
            }
            if (power == 3)
                return TesselValue(Real(at));
            throw Failure("bad real size");
        }
        case 0x3:
            if (marker != 0x33)
                throw Failure("bad date");
            return TesselValue::date(Real(at) + DravPropertyList::kReferenceDateOffset);
        case 0x4:
        {
            uint64_t count = Count(marker, at);
            Fits(at, count, 1);
            return TesselValue(
                TesselValue::Data(mBytes.begin() + long(at), mBytes.begin() + long(at + count)));
        }
        case 0x5:
        {
            uint64_t count = Count(marker, at);
            Fits(at, count, 1);
            return TesselValue(std::string(mBytes.begin() + long(at), mBytes.begin() + long(at + count)));
        }
        case 0x6:
        {
            uint64_t count = Count(marker, at);
            // The count is in UTF-16 units, not bytes: marker 0x63 covers 3 units in 6 bytes.
            Fits(at, count, 2);
            return TesselValue(Utf16(at, size_t(count)));
        }
        case 0x8:
        {
            // The low half stores the size less one, so 0x80 has a 1-byte UID and 0x81 a 2-byte
            // one.
            size_t size = (marker & 0x0F) + 1u;
            if (size > 8)
                throw Failure("bad UID size");
            return TesselValue(TesselValue::Dictionary{
                {DravPropertyList::kUidKey, static_cast<long long>(Unsigned(at, size))}});
        }
        case 0xA:
        // Sets share the array's layout and become arrays, with order and duplicates kept.
        case 0xC:
        {
            uint64_t count = Count(marker, at);
            Fits(at, count, mRefSize);
            // Set while the items are decoded and cleared afterwards, so an object may be shared
            // by siblings but may not contain itself. A throw leaves it set, which does not matter
            // because the Reader is discarded.
            mInProgress[size_t(index)] = true;
            TesselValue::Array items;
            items.reserve(size_t(count));
            for (uint64_t i = 0; i < count; ++i)
                items.push_back(Object(Unsigned(at + size_t(i) * mRefSize, mRefSize), depth + 1));
            mInProgress[size_t(index)] = false;
            return TesselValue(std::move(items));
        }
        case 0xD:
        {
            uint64_t count = Count(marker, at);
            // An entry takes two references, one for the key and one for the value.
            Fits(at, count, size_t(2) * mRefSize);
            mInProgress[size_t(index)] = true;
            TesselValue::Dictionary entries;
            for (uint64_t i = 0; i < count; ++i)
            {
                TesselValue key = Object(Unsigned(at + size_t(i) * mRefSize, mRefSize), depth + 1);
                if (!key.string())
                    throw Failure("dictionary key is not a string");
                // All key references come first, then all values. With 3 entries and 1-byte
                // references, key 0 is at position 0 and its value at position 3. A repeated key
                // keeps the later value.
                entries[*key.string()] =
                    Object(Unsigned(at + size_t(count + i) * mRefSize, mRefSize), depth + 1);
            }
            mInProgress[size_t(index)] = false;
            return TesselValue(std::move(entries));
        }
        default:
            throw Failure("unknown object type");
        }
    }

    // Reads an 8-byte big-endian double, for both reals and dates.
    double Real(size_t at) const
    {
        uint64_t raw = Unsigned(at, 8);
        double value;
        std::memcpy(&value, &raw, 8);
        return value;
    }

    // UTF-16 big-endian code units to UTF-8; an unpaired surrogate becomes U+FFFD.
    std::string Utf16(size_t at, size_t count) const
    {
        std::vector<uint16_t> units(count);
        for (size_t i = 0; i < count; ++i)
            units[i] = uint16_t(Unsigned(at + 2 * i, 2));
        std::string out;
        for (size_t i = 0; i < count;)
        {
            const Unicode::Decoded c = Unicode::DecodeUtf16(units.data() + i, count - i);
            Unicode::AppendUtf8(out, c.code);
            // Advances by the units consumed, since a surrogate pair takes two units for one
            // character.
            i += c.length;
        }
        return out;
    }

    const std::vector<uint8_t>& mBytes;
    size_t mOffsetSize = 0;
    size_t mRefSize = 0;
    uint64_t mCount = 0;
    size_t mTable = 0;
    std::vector<bool> mInProgress;
    size_t mVisited = 0;
};

} // namespace

// Catching std::exception also covers errors from the standard library, such as a failed
// allocation, so these end as an empty result too. The failure text is left alone on success.
std::optional<TesselValue> DravPropertyList::parse(const std::vector<uint8_t>& bytes, std::string* failure)
{
    try
    {
        return Reader(bytes).Top();
    }
    catch (const std::exception& error)
    {
        if (failure)
            *failure = error.what();
        return std::nullopt;
    }
}

// Recognises the form Object gives a UID: exactly one entry, under kUidKey, with an integer value.
// Other values give none, so callers can use this to tell references from plain data.
std::optional<uint64_t> DravPropertyList::uidOf(const TesselValue& value)
{
    const TesselValue::Dictionary* entries = value.dictionary();
    if (!entries || entries->size() != 1)
        return std::nullopt;
    const TesselValue* uid = value.find(kUidKey);
    if (!uid || uid->type() != TesselValue::Type::Integer)
        return std::nullopt;
    // Undoes the signed cast made when the UID was stored, so a very large 8-byte UID comes back
    // unchanged and fails the caller's range check.
    return uint64_t(uid->longLongValue());
}

} // namespace Vask
