/*
 * Reads comma-separated values into vectors through one shared loop. The public functions differ
 * only in how they read a single item, which they pass to that loop as a lambda.
 */
#include "game/records/StringParserLists.h"

#include "TarnLib/StringParser.h"

namespace Vask
{

namespace
{

template <class Item, class ReadItem>
bool ReadList(StringParser& parser, std::vector<Item>& list, bool clear, ReadItem readItem)
{
    if (clear)
        list.clear();
    parser.SkipWhitespace();
    while (!parser.EndOfString())
    {
        Item item{};
        // Items read before the failing one stay in the list, so a false result can leave it
        // partly filled.
        if (!readItem(item))
            return false;
        list.push_back(item);
        // Without a comma after the item the list ends, and the result is still true whatever text
        // follows.
        if (!parser.CheckNextChar(L','))
            break;
    }
    return true;
}

} // namespace

bool StringParser_ReadStringList(StringParser& parser, std::vector<std::string>& list, bool clear)
{
    return ReadList(parser, list, clear,
                    [&](std::string& item)
                    {
                        parser.ReadString(item, true, false);
                        return true;
                    });
}

bool StringParser_ReadStringList(StringParser& parser, std::vector<std::wstring>& list, bool clear)
{
    return ReadList(parser, list, clear,
                    [&](std::wstring& item)
                    {
                        parser.ReadString(item, true, false);
                        return true;
                    });
}

bool StringParser_ReadIntList(StringParser& parser, std::vector<int>& list, bool clear)
{
    return ReadList(parser, list, clear,
                    [&](int& item)
                    {
                        item = parser.ReadInt();
                        return !parser.HadError();
                    });
}

} // namespace Vask
