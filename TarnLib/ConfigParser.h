#pragma once

#include "TarnLib/StringParser.h"
#include "TarnLib/TextReader.h"

#include <string>
#include <vector>

namespace Vask
{

// Pull reader of the brace-structured configuration texts (UTF-16LE with a byte-order mark).
// Each successful ReadNext reports a group start (1), a key and value (2) or a group end (3).
// "IncludeFile" keys splice in another file, named relative to the including file's folder.
// The first error is kept, followed by a "(file:line)" entry for each open file.
class ConfigParser
{
  public:
    enum
    {
        TYPE_NONE = 0,
        TYPE_GROUP_START = 1,
        TYPE_KEY = 2,
        TYPE_GROUP_END = 3,
    };

    // At most this many files are open at once (the opened file plus nested includes).
    static constexpr size_t kMaxOpenFiles = 32;

    struct FileInfo
    {
        TextReader mReader;
        std::string mFileName; // the part of the path after its last slash
        std::string mDir;      // ends in a slash, or empty; the base for includes named here
        std::string mFullPath; // normalised path as opened, to find include cycles
    };

    struct GroupInfo
    {
        std::wstring mType;
        std::wstring mName;
    };

    explicit ConfigParser(bool throwErrors);
    virtual ~ConfigParser();

    ConfigParser(const ConfigParser&) = delete;
    ConfigParser& operator=(const ConfigParser&) = delete;

    bool Open(const std::string& path, bool reportError);
    bool ReadNext();

    int GetType() const { return mType; }
    const std::wstring& GetKey() const { return mKey; }
    const std::wstring& GetValue() const { return mValue; }
    bool KeyIs(const wchar_t* name) const;
    const std::wstring& GetGroupName() const { return mGroups.empty() ? mNoGroup : mGroups.back().mName; }
    const std::wstring& GetGroupType() const { return mGroups.empty() ? mNoGroup : mGroups.back().mType; }
    int GetGroupDepth() const { return static_cast<int>(mGroups.size()); }
    bool GroupTypeIs(const wchar_t* type, int depth);
    StringParser* GetValParser();

    bool Error(const std::wstring& message, bool useKeyLine, bool permitThrow);
    const std::wstring& GetError();
    bool ErrorUnexpectedGroupType();
    bool ErrorUnexpectedKey();

  private:
    FileInfo& Cur() { return mFiles.back(); }
    bool IncludeFile(const std::wstring& path);
    void GetToken(std::wstring& token, bool valueMode);
    void GetCode(std::wstring& out);
    bool DoReadNext();

    std::vector<FileInfo> mFiles;
    std::wstring mError;
    std::wstring mNoGroup;
    int mKeyLine = 0;
    std::vector<GroupInfo> mGroups;
    std::wstring mKey;
    std::wstring mValue;
    int mType = TYPE_NONE;
    bool mThrowing = false;
    StringParser mValParser;
};

} // namespace Vask
