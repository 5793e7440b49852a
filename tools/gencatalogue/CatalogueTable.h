#pragma once

#include <string>
#include <vector>

namespace Vask::Catalogue
{

enum class Kind
{
    Font,
    Image,
    Atlas,
    Sound,
};

const char* KindName(Kind kind);

// One line of the table: a font, image, atlas or sound with its fixed number.
struct Resource
{
    int id = 0;
    Kind kind = Kind::Image;
    std::string name;
    std::string group; // the fetching group; empty for an atlas sub-image
    std::string atlas; // the parent atlas of a sub-image; empty otherwise
    int order = 0;     // position in the group's fetch order or in the unpacker's list
    int gridCols = 0;  // cel grid, 0 when the table fixes none
    int gridRows = 0;
    int cels = 0;    // exact cel count, 0 when not fixed
    int minCels = 0; // lower bound on the cel count, 0 when not fixed
    int layers = 0;  // layer count of a layered font, 0 when not fixed
    bool nineSlice = false;
    std::string note;
    int line = 0;
};

struct Unpacker
{
    std::string name;
    std::string atlas;
    std::string group;
    std::vector<int> subImages; // ids in unpack order
    int line = 0;
};

struct Group
{
    std::string name;
    std::vector<int> members;   // ids in fetch order
    std::vector<int> unpackers; // indices into Table::unpackers, in run order
    int line = 0;
};

struct Table
{
    int limit = 0;                   // numbers run 0..limit-1; limit means "no such name"
    std::vector<Resource> resources; // in number order
    std::vector<Group> groups;       // in the order names are compared
    std::vector<Unpacker> unpackers; // in file order

    const Resource* FindResource(const std::string& name) const;
    const Resource* FindResource(int id) const;
    const Group* FindGroup(const std::string& name) const;
};

// Reads and checks a catalogue table. Throws std::runtime_error with "file:line: message" on the
// first fault: bad syntax, duplicate or out-of-range numbers and names, a name whose prefix does
// not match its kind, unknown groups or atlases, gaps or repeats in a fetch or unpack order, or an
// atlas without exactly one unpacker.
Table ReadTable(const std::string& path);
Table ParseTable(const std::string& text, const std::string& sourceName);

} // namespace Vask::Catalogue
