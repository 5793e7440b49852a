/*
 * Turns the text of a resource table into a checked Table. ReadTable loads the file and hands it
 * to ParseTable, which first takes the lines one by one and then runs the checks that need the
 * whole table, so a line may name a group or atlas that is declared further down. Reader carries
 * the source name into the error messages, and the first fault throws, so a caller gets a finished
 * Table or an exception. Groups and unpackers refer to resources by id and to unpackers by index,
 * not by pointer, so these links survive a move or copy of the Table.
 */
#include "tools/gencatalogue/CatalogueTable.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace Vask::Catalogue
{

namespace
{

// Its parsers return a checked value or leave through Fail, so calling code needs no error path of
// its own.
class Reader
{
  public:
    explicit Reader(std::string sourceName) : mSource(std::move(sourceName)) {}

    // Being noreturn, it can end a branch that yields no value. A message reads like
    // "table.txt:12: limit given twice".
    [[noreturn]] void Fail(int line, const std::string& message) const
    {
        throw std::runtime_error(mSource + ":" + std::to_string(line) + ": " + message);
    }

    // The whole text must be the number. For "12x" from_chars stops at the x, so ptr is not end
    // and the text is refused; "-3" passes, while "+3" and a value too large for int fail.
    int ToInt(int line, const std::string& text, const char* what) const
    {
        int value = 0;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (text.empty() || ec != std::errc() || ptr != end)
            Fail(line, std::string("bad ") + what + " '" + text + "'");
        return value;
    }

    // Zero is refused along with negative numbers, because a 0 in a Resource stands for a value
    // the table does not fix.
    int ToPositive(int line, const std::string& text, const char* what) const
    {
        int value = ToInt(line, text, what);
        if (value <= 0)
            Fail(line, std::string(what) + " must be above 0");
        return value;
    }

    // "<key>=<name>/<n>" of a place field.
    std::pair<std::string, int> SplitPlace(int line, const std::string& place) const
    {
        // The caller has already matched "group=" or "atlas=" at the start, so the '=' is there to
        // be found.
        std::string text = place.substr(place.find('=') + 1);
        // The last slash splits name from order: "group=Main/3" leaves "Main/3", with the slash at
        // 4, and gives "Main" and 3. A slash at 0 would mean an empty name.
        std::size_t slash = text.rfind('/');
        if (slash == std::string::npos || slash == 0)
            Fail(line, "place '" + place + "' is not <key>=<name>/<order>");
        int order = ToInt(line, text.substr(slash + 1), "order");
        // Ordered uses the order as a vector index and tests just the upper bound, so negative
        // values have to stop here.
        if (order < 0)
            Fail(line, "order must not be negative");
        return {text.substr(0, slash), order};
    }

    // Reads what is left of the stream after the four fixed fields, so it must run after they have
    // been taken from it.
    void ParseExtras(Resource& res, std::istringstream& in, const std::string& rawLine) const
    {
        std::string token;
        while (in >> token)
        {
            // A note runs to the end of the line and may hold blanks, so it is cut from the raw
            // line and not put together from tokens. Extras written after it become part of the
            // note, which is why the loop ends here.
            if (token.rfind("note=", 0) == 0)
            {
                std::size_t at = rawLine.find(token);
                res.note = rawLine.substr(at + 5);
                // The file is read in binary mode, so a line ending in CR LF still has its '\r'
                // here.
                while (!res.note.empty() &&
                       (res.note.back() == ' ' || res.note.back() == '\t' || res.note.back() == '\r'))
                    res.note.pop_back();
                return;
            }
            if (token == "nineslice")
            {
                res.nineSlice = true;
                continue;
            }
            std::size_t eq = token.find('=');
            if (eq == std::string::npos)
                Fail(res.line, "unknown extra '" + token + "'");
            std::string key = token.substr(0, eq);
            std::string value = token.substr(eq + 1);
            if (key == "grid")
            {
                // "4x3" gives 4 columns and 3 rows. "4x3x2" fails, since ToPositive then gets
                // "3x2" as the row count.
                std::size_t x = value.find('x');
                if (x == std::string::npos)
                    Fail(res.line, "grid '" + value + "' is not <cols>x<rows>");
                res.gridCols = ToPositive(res.line, value.substr(0, x), "grid columns");
                res.gridRows = ToPositive(res.line, value.substr(x + 1), "grid rows");
            }
            else if (key == "cels")
                res.cels = ToPositive(res.line, value, "cels");
            else if (key == "mincels")
                res.minCels = ToPositive(res.line, value, "mincels");
            else if (key == "layers")
                res.layers = ToPositive(res.line, value, "layers");
            else
                Fail(res.line, "unknown extra '" + key + "'");
        }
    }

  private:
    std::string mSource;
};

// The match is case-sensitive, and kind keeps its old value when the result is false.
bool ParseKind(const std::string& text, Kind& kind)
{
    static const std::map<std::string, Kind> kinds = {
        {"font", Kind::Font}, {"image", Kind::Image}, {"atlas", Kind::Atlas}, {"sound", Kind::Sound}};
    auto it = kinds.find(text);
    if (it == kinds.end())
        return false;
    kind = it->second;
    return true;
}

// Images and atlases share one prefix, so the prefix alone does not tell the two apart; the kind
// column does.
const char* KindPrefix(Kind kind)
{
    switch (kind)
    {
    case Kind::Font:
        return "FONT_";
    case Kind::Sound:
        return "SOUND_";
    case Kind::Image:
    case Kind::Atlas:
        break;
    }
    return "IMAGE_";
}

// The ranges are spelled out instead of using isalnum, so the answer does not depend on the
// locale.
bool IsIdentifier(const std::string& s)
{
    if (s.empty() || (s[0] >= '0' && s[0] <= '9'))
        return false;
    for (char c : s)
    {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

// Checks that the orders of one list are 0..n-1 and returns the ids in that order.
std::vector<int> Ordered(const Reader& reader, const std::vector<const Resource*>& entries,
                         const std::string& owner)
{
    // -1 marks a free slot; it cannot be a real id, because ParseTable has checked the ids against
    // 0..limit-1 before it calls this.
    std::vector<int> ids(entries.size(), -1);
    for (const Resource* res : entries)
    {
        // With n entries, each order below n and none used twice, every slot must be filled, so no
        // separate search for gaps is needed. Two entries with orders 0 and 2 fail here, as 2 is
        // not below 2.
        if (res->order >= static_cast<int>(entries.size()))
            reader.Fail(res->line, "order " + std::to_string(res->order) + " of " + owner +
                                       " leaves a gap (it has " + std::to_string(entries.size()) +
                                       " entries)");
        if (ids[res->order] != -1)
            reader.Fail(res->line, "order " + std::to_string(res->order) + " of " + owner + " is used twice");
        ids[res->order] = res->id;
    }
    return ids;
}

} // namespace

const char* KindName(Kind kind)
{
    switch (kind)
    {
    case Kind::Font:
        return "font";
    case Kind::Image:
        return "image";
    case Kind::Atlas:
        return "atlas";
    case Kind::Sound:
        return "sound";
    }
    // Reached just for a value that is none of the enumerators.
    return "?";
}

// The pointer leads into resources, so it holds only until that vector grows or the table goes
// away. The same goes for the other two lookups.
const Resource* Table::FindResource(const std::string& name) const
{
    for (const Resource& res : resources)
        if (res.name == name)
            return &res;
    return nullptr;
}

const Resource* Table::FindResource(int id) const
{
    for (const Resource& res : resources)
        if (res.id == id)
            return &res;
    return nullptr;
}

const Group* Table::FindGroup(const std::string& name) const
{
    for (const Group& group : groups)
        if (group.name == name)
            return &group;
    return nullptr;
}

Table ParseTable(const std::string& text, const std::string& sourceName)
{
    Reader reader(sourceName);
    Table table;
    // Lines count from 1, so 0 can stand for "no limit line seen yet".
    int limitLine = 0;

    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw))
    {
        ++lineNo;
        std::istringstream in(raw);
        std::string first;
        // Blank and comment lines are skipped after lineNo has been raised, so messages keep the
        // true line number. A '#' starts a comment only as the first character that is not blank.
        if (!(in >> first) || first[0] == '#')
            continue;

        if (first == "limit")
        {
            std::string value, extra;
            // If a second word can still be read, the line has too much on it and is refused.
            if (!(in >> value) || (in >> extra))
                reader.Fail(lineNo, "expected: limit <N>");
            if (limitLine != 0)
                reader.Fail(lineNo, "limit given twice");
            table.limit = reader.ToPositive(lineNo, value, "limit");
            limitLine = lineNo;
        }
        else if (first == "group")
        {
            Group group;
            std::string extra;
            if (!(in >> group.name) || (in >> extra) || !IsIdentifier(group.name))
                reader.Fail(lineNo, "expected: group <Name>");
            if (table.FindGroup(group.name))
                reader.Fail(lineNo, "group " + group.name + " declared twice");
            group.line = lineNo;
            table.groups.push_back(std::move(group));
        }
        else if (first == "unpacker")
        {
            Unpacker unpacker;
            std::string extra;
            // Only the function name is checked at this point. The atlas and group may be declared
            // on later lines, so they are looked up after the loop.
            if (!(in >> unpacker.name >> unpacker.atlas >> unpacker.group) || (in >> extra) ||
                !IsIdentifier(unpacker.name))
                reader.Fail(lineNo, "expected: unpacker <Function> <ATLAS_ID> <Group>");
            // Refusing a second unpacker for an atlas here, and an atlas without one after the
            // loop, leaves exactly one for each.
            for (const Unpacker& other : table.unpackers)
            {
                if (other.name == unpacker.name)
                    reader.Fail(lineNo, "unpacker " + unpacker.name + " declared twice");
                if (other.atlas == unpacker.atlas)
                    reader.Fail(lineNo, "atlas " + unpacker.atlas + " has a second unpacker");
            }
            unpacker.line = lineNo;
            table.unpackers.push_back(std::move(unpacker));
        }
        else
        {
            Resource res;
            res.line = lineNo;
            // Any first word that is no keyword is taken as a number, so a misspelt keyword is
            // reported as a bad resource number.
            res.id = reader.ToInt(lineNo, first, "resource number");
            std::string kind, place;
            if (!(in >> kind >> res.name >> place))
                reader.Fail(lineNo, "expected: <number> <kind> <NAME> <place> [extras]");
            if (!ParseKind(kind, res.kind))
                reader.Fail(lineNo, "unknown kind '" + kind + "'");
            if (!IsIdentifier(res.name) || res.name.rfind(KindPrefix(res.kind), 0) != 0)
                reader.Fail(lineNo, "a " + kind + " name must be an identifier starting with " +
                                        KindPrefix(res.kind) + ", not '" + res.name + "'");
            // A resource gets either a group or an atlas, and the other string stays empty. The
            // checks after the loop rely on that to tell group members from sub-images.
            if (place.rfind("group=", 0) == 0)
            {
                auto [group, order] = reader.SplitPlace(lineNo, place);
                res.group = group;
                res.order = order;
            }
            else if (place.rfind("atlas=", 0) == 0)
            {
                auto [atlas, order] = reader.SplitPlace(lineNo, place);
                if (res.kind != Kind::Image)
                    reader.Fail(lineNo, "only an image can be an atlas sub-image");
                res.atlas = atlas;
                res.order = order;
            }
            else
                reader.Fail(lineNo,
                            "place '" + place + "' is neither group=<Group>/<n> nor atlas=<ATLAS>/<n>");
            reader.ParseExtras(res, in, raw);
            // Strictly rising ids rule out duplicates and keep resources in number order with no
            // sorting. Jumps are allowed: 1, 2, 5 passes, but 1, 2, 2 does not.
            if (!table.resources.empty() && res.id <= table.resources.back().id)
                reader.Fail(lineNo, "resource numbers must rise from line to line");
            if (table.FindResource(res.name))
                reader.Fail(lineNo, "name " + res.name + " used twice");
            table.resources.push_back(std::move(res));
        }
    }

    if (limitLine == 0)
        reader.Fail(lineNo, "no limit line");
    // This waits until the end because the limit line may stand below the resources. A limit of 10
    // allows 0 to 9.
    for (const Resource& res : table.resources)
        if (res.id < 0 || res.id >= table.limit)
            reader.Fail(res.line, "number " + std::to_string(res.id) + " is outside 0.." +
                                      std::to_string(table.limit - 1));

    // Group members, in fetch order.
    for (Group& group : table.groups)
    {
        // Pointers into resources are sound here, since nothing is added to that vector after the
        // line loop.
        std::vector<const Resource*> members;
        for (const Resource& res : table.resources)
            if (res.group == group.name)
                members.push_back(&res);
        group.members = Ordered(reader, members, "group " + group.name);
    }
    for (const Resource& res : table.resources)
        if (!res.group.empty() && !table.FindGroup(res.group))
            reader.Fail(res.line, "unknown group " + res.group);

    // Unpackers: their atlas is an atlas member of their group, every atlas has one, and every
    // sub-image names an atlas that has one.
    for (std::size_t i = 0; i < table.unpackers.size(); ++i)
    {
        // The atlas must exist before its kind and group are read, so the order of these checks
        // matters.
        const Unpacker& unpacker = table.unpackers[i];
        const Resource* atlas = table.FindResource(unpacker.atlas);
        if (!atlas || atlas->kind != Kind::Atlas)
            reader.Fail(unpacker.line, unpacker.atlas + " is not an atlas of the table");
        if (!table.FindGroup(unpacker.group))
            reader.Fail(unpacker.line, "unknown group " + unpacker.group);
        if (atlas->group != unpacker.group)
            reader.Fail(unpacker.line,
                        unpacker.atlas + " is fetched by group " + atlas->group + ", not " + unpacker.group);
    }
    auto hasUnpacker = [&table](const std::string& atlas)
    {
        for (const Unpacker& unpacker : table.unpackers)
            if (unpacker.atlas == atlas)
                return true;
        return false;
    };
    for (const Resource& res : table.resources)
    {
        if (res.kind == Kind::Atlas && !hasUnpacker(res.name))
            reader.Fail(res.line, "atlas " + res.name + " has no unpacker");
        // Having an unpacker is proof enough that the name is an atlas, because the loop above has
        // checked the atlas of each unpacker.
        if (!res.atlas.empty() && !hasUnpacker(res.atlas))
            reader.Fail(res.line, res.atlas + " is not an atlas with an unpacker");
    }

    // Each group runs its unpackers in file order; each unpacker cuts its sub-images in order.
    for (std::size_t i = 0; i < table.unpackers.size(); ++i)
    {
        Unpacker& unpacker = table.unpackers[i];
        // Indices are added while i rises, which is what puts a group's list in file order.
        for (Group& group : table.groups)
            if (group.name == unpacker.group)
                group.unpackers.push_back(static_cast<int>(i));
        std::vector<const Resource*> subs;
        for (const Resource& res : table.resources)
            if (res.atlas == unpacker.atlas)
                subs.push_back(&res);
        unpacker.subImages = Ordered(reader, subs, "atlas " + unpacker.atlas);
    }
    return table;
}

Table ReadTable(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Without this test a missing file would look like an empty table and be reported as having no
    // limit line.
    if (!in)
        throw std::runtime_error(path + ": cannot open");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw std::runtime_error(path + ": read error");
    return ParseTable(text.str(), path);
}

} // namespace Vask::Catalogue
