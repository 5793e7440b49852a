/*
 * Turns the catalogue into lists of names in one pass over the parser's events: a group start
 * opens a new list, a Level key appends to the newest one, and an event of another type ends the
 * stage.
 */
#include "tools/levelgen/StageLevels.h"

#include "TarnLib/ConfigParser.h"
#include "TarnLib/ParserException.h"
#include "framework/core/VaskString.h"

namespace Vask
{

std::vector<std::vector<std::string>> ReadStageLevels(const std::string& path)
{
    std::vector<std::vector<std::string>> stages;
    ConfigParser parser(true);
    try
    {
        parser.Open(path, true);
        bool inStage = false;
        while (parser.ReadNext())
        {
            switch (parser.GetType())
            {
            case ConfigParser::TYPE_GROUP_START:
                if (!parser.GroupTypeIs(L"Stage", 1))
                    parser.ErrorUnexpectedGroupType();
                // The list is added even if no Level key follows, so a list's index stays equal to
                // its group's position in the file.
                stages.emplace_back();
                inStage = true;
                break;
            case ConfigParser::TYPE_KEY:
                // Without inStage, a Level key ahead of the first group would call back() on an
                // empty vector.
                if (inStage && parser.KeyIs(L"Level"))
                {
                    std::wstring name;
                    parser.GetValParser()->ReadString(name, true, false);
                    stages.back().push_back(WStringToString(name));
                }
                break;
            default:
                inStage = false;
                break;
            }
        }
    }
    catch (const ParserException&)
    {
        // The value parser throws its bare message; the parser's error carries the trail.
        throw ParserException(parser.GetError());
    }
    return stages;
}

} // namespace Vask
