/*
 * Turns brace-structured text into a stream of items: group starts, keys with their values, and
 * group ends. After Open, each ReadNext pulls one item through DoReadNext, which builds it from
 * tokens that GetToken cuts out of the innermost open file. mFiles is the stack of open files: an
 * include pushes one, and running out of text pops back to the including file. mGroups is the
 * stack of open groups, from which callers learn the current type, name and depth. The first error
 * is kept in mError and is thrown as well when throwing is on.
 */
#include "TarnLib/ConfigParser.h"

#include "TarnLib/ParserException.h"
#include "TarnLib/TarnCommon.h"
#include "TarnLib/TextChars.h"
#include "framework/core/PathUtil.h"
#include "framework/core/VaskString.h"

#include <filesystem>

namespace Vask
{

namespace
{

using TextChars::IsSpace;
using TextChars::TrimLineSpace;

// Steps over a comment that begins with c: "//" up to its line feed (left unread), "/*" past
// its "*/". False when c starts no comment. crossedLine tells whether a line feed was passed.
bool SkipComment(TextReader& r, wchar_t c, bool& crossedLine)
{
    crossedLine = false;
    if (c != L'/')
        return false;
    if (r.PeekChar() == L'/')
    {
        // The line feed stays unread because value mode needs it to end the value; swallowing it
        // would join the next line on.
        r.GotoChar(L'\n', false);
        return true;
    }
    if (r.PeekChar() == L'*')
    {
        const int line = r.GetLine();
        // Stepping over the star first keeps that same star from also counting as the start of the
        // closing mark.
        r.NextChar();
        r.GotoString(L"*/", true);
        crossedLine = r.GetLine() != line;
        return true;
    }
    return false;
}

// An include names a file inside the including file's folder: relative, forward slashes
// only, and never stepping above that folder.
bool IsConfinedPath(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
    // Depth counts how far the path stands below the starting folder. "a/../b" goes 1, 0, 1 and
    // passes; "a/../../b" goes 1, 0, -1 and is refused, whatever follows.
    int depth = 0;
    size_t begin = 0;
    while (begin <= path.size())
    {
        size_t end = path.find('/', begin);
        if (end == std::string::npos)
            end = path.size();
        const std::string segment = path.substr(begin, end - begin);
        if (segment == "..")
        {
            if (--depth < 0)
                return false;
        }
        else if (!segment.empty() && segment != ".")
        {
            ++depth;
        }
        begin = end + 1;
    }
    return true;
}

// Works on the text alone, without looking at the disk: "a/./b/../c" becomes "a/c". Include cycles
// are found by comparing these strings.
std::string NormalPath(const std::string& path)
{
    return std::filesystem::path(path).lexically_normal().generic_string();
}

} // namespace

ConfigParser::ConfigParser(bool throwErrors) : mThrowing(throwErrors)
{
    mFiles.reserve(kMaxOpenFiles);
    // This bottom entry stays for the life of the parser, so Cur() is valid even before a file is
    // opened.
    mFiles.emplace_back();
    mValParser.SetThrowing(throwErrors);
}

ConfigParser::~ConfigParser() = default;

bool ConfigParser::Open(const std::string& path, bool reportError)
{
    mFiles.erase(mFiles.begin() + 1, mFiles.end());
    FileInfo& file = mFiles.front();
    file.mFileName = GetFileName(path);
    file.mDir = GetFileDir(path, true);
    file.mFullPath = NormalPath(path);

    mError.clear();
    mGroups.clear();
    mKey.clear();
    mValue.clear();
    mType = TYPE_NONE;

    if (file.mReader.Open(path))
        return true;
    // Fetched before the reader is replaced, which would discard the reason.
    const std::string failure = file.mReader.Failure();
    file.mReader = TextReader(); // a failed open reads as an empty text
    if (reportError)
        Error(L"Unable to open file: " + StringToWString(path) +
                  (failure.empty() ? std::wstring() : L": " + StringToWString(failure)),
              false, true);
    return false;
}

bool ConfigParser::KeyIs(const wchar_t* name) const
{
    return wcsicmp(mKey.c_str(), name) == 0;
}

// Plain mode ends a token at whitespace, at a brace or just after a colon. Value mode keeps inner
// spaces and runs to a line feed, a semicolon or a brace. An empty token in plain mode means that
// no text is left.
void ConfigParser::GetToken(std::wstring& token, bool valueMode)
{
    for (;;)
    {
        TextReader& r = Cur().mReader;
        r.SkipWhitespace();
        token.clear();
        bool trim = valueMode;
        while (!r.EndOfFile())
        {
            const wchar_t c = r.NextChar();
            if (c == 0 && r.EndOfFile())
                break; // a file holding only its first unit
            // Quoted text is copied with its quotes, and comment marks, semicolons, brackets and
            // braces inside it have no special effect.
            if (c == L'"')
            {
                token += c;
                while (!r.EndOfFile())
                {
                    const wchar_t q = r.NextChar();
                    if (q == L'\n')
                    {
                        Error(L"Carriage return found in quote", false, true);
                        return;
                    }
                    token += q;
                    if (q == L'"')
                        break;
                }
                continue;
            }
            bool crossedLine;
            if (SkipComment(r, c, crossedLine))
            {
                // A block comment that spans lines ends the value as a line feed would; what
                // follows the comment belongs to the next token.
                if (valueMode && crossedLine)
                    break;
                continue;
            }
            if (IsSpace(c))
            {
                if (!valueMode)
                {
                    if (token.empty())
                        continue;
                    break;
                }
                if (c == L'\n')
                    break;
                token += c;
                continue;
            }
            if (c == L';' && valueMode)
                break;
            if (c == L'[')
            {
                GetCode(token);
                continue;
            }
            // A brace is a token by itself. After other characters it is put back for the next
            // call, so "Type{" gives "Type" and then "{".
            if (c == L'{' || c == L'}')
            {
                if (token.empty())
                    token = c;
                else
                    r.UngetChar();
                return;
            }
            // A backslash right before the line feed joins two lines, and both characters are
            // dropped.
            if (c == L'\\' && r.PeekChar() == L'\n')
            {
                r.NextChar();
                continue;
            }
            token += c;
            // The colon stays on the token, which is how DoReadNext recognises a key. Value mode
            // does not stop here, so a value such as 10:30 stays whole.
            if (!valueMode && c == L':')
                break;
        }

        if (trim)
            TrimLineSpace(token);
        if (token.empty() && r.EndOfFile() && mFiles.size() > 1)
        {
            // The included file is exhausted: go on in the file that included it.
            mFiles.pop_back();
            continue;
        }
        return;
    }
}

// Appends the text of a bracketed block without its closing bracket and without comments. An inner
// bracket is kept when more text follows on its line: "a[1] + 2]" before a line feed yields "a[1]
// + 2".
void ConfigParser::GetCode(std::wstring& out)
{
    TextReader& r = Cur().mReader;
    while (!r.EndOfFile())
    {
        const wchar_t c = r.NextChar();
        if (c == 0 && r.EndOfFile())
            break;
        if (c == L']')
        {
            // The block ends at a ']' followed on its line only by whitespace.
            r.Mark();
            for (;;)
            {
                if (r.EndOfFile())
                {
                    out += L']';
                    break;
                }
                const wchar_t w = r.NextChar();
                if (w == L'\n')
                    return;
                if (!IsSpace(w))
                {
                    // The mark stands just after the bracket, so the whitespace looked at is read
                    // again as part of the block.
                    r.RewindToMark();
                    out += L']';
                    break;
                }
            }
            continue;
        }
        bool crossedLine;
        if (!SkipComment(r, c, crossedLine))
            out += c;
    }
}

bool ConfigParser::DoReadNext()
{
    for (;;)
    {
        std::wstring token;
        GetToken(token, false);
        if (token.empty())
            return false;

        if (token.back() == L':')
        {
            mKey = token.substr(0, token.size() - 1);
            // Taken before the value is read, since reading it can move on to a later line.
            // ErrorUnexpectedKey reports this line.
            mKeyLine = Cur().mReader.GetLine();
            GetToken(mValue, true);
            mType = TYPE_KEY;
            if (!KeyIs(L"IncludeFile"))
                return true;
            if (!IncludeFile(mValue))
                return false;
            continue; // the next item comes from the included file
        }

        if (token == L"}")
        {
            if (mGroups.empty())
                return Error(L"Unexpected }", false, true);
            // The group is not popped yet, so callers can still ask for the type and name of the
            // group that ends; the next ReadNext removes it.
            mType = TYPE_GROUP_END;
            return true;
        }

        std::wstring name;
        // Value mode lets a name contain spaces. A group without a name yields the brace itself
        // here.
        GetToken(name, true);
        if (name == L"{")
        {
            name.clear();
        }
        else
        {
            if (!name.empty() && name[0] == L'"')
            {
                StringParser unquote(name);
                std::wstring text;
                unquote.ReadString(text, false, true);
                name = text;
            }
            std::wstring brace;
            GetToken(brace, false);
            if (brace != L"{")
                return Error(L"Expecting {", false, true);
        }
        // Pushed before returning, so at a group start the depth already counts the new group: 1
        // for an outermost one.
        mGroups.push_back(GroupInfo{token, name});
        mType = TYPE_GROUP_START;
        return true;
    }
}

bool ConfigParser::ReadNext()
{
    if (!mError.empty() && !mValParser.HadError())
        return false;
    if (mType == TYPE_GROUP_END && !mGroups.empty())
        mGroups.pop_back();
    if (DoReadNext())
        return true;
    // The text ended inside a group. An earlier error is the real cause of the stop and is left
    // alone.
    if (!mGroups.empty() && mError.empty())
        Error(L"Expecting '}'", false, true);
    return false;
}

bool ConfigParser::IncludeFile(const std::wstring& path)
{
    const std::string narrow = WStringToString(path);
    if (!IsConfinedPath(narrow))
        return Error(L"Include path not allowed: " + path, false, true);
    // mFiles counts the opened file too, so with a limit of 32 at most 31 includes can be nested.
    if (mFiles.size() >= kMaxOpenFiles)
        return Error(L"Includes nested too deeply: " + path, false, true);

    const std::string dir = Cur().mDir;
    const std::string fullPath = NormalPath(dir + narrow);
    // Only files still open are compared: including the same file twice in a row is allowed, but a
    // file that includes itself, directly or through others, is stopped.
    for (const FileInfo& open : mFiles)
        if (open.mFullPath == fullPath)
            return Error(L"Include cycle: " + path, false, true);

    // The normalised path is the one checked above: a linked folder named before a ".."
    // cannot lead elsewhere.
    FileInfo file;
    if (!file.mReader.Open(fullPath))
        return Error(L"File not found: " + path + L"\n", false, true);
    file.mFileName = GetFileName(narrow);
    // With the including folder "cfg/" and the include "sub/a.txt" this gives "cfg/sub/", the base
    // for includes named inside a.txt.
    file.mDir = dir + GetFileDir(narrow, true);
    RemovePathDots(file.mDir);
    file.mFullPath = fullPath;
    mFiles.push_back(std::move(file));
    return true;
}

StringParser* ConfigParser::GetValParser()
{
    // One parser serves all values and is loaded again on each call, so a pointer kept from an
    // earlier key reads the current value.
    mValParser.Set(mValue);
    return &mValParser;
}

// Always returns false, so callers can fail with a single return statement. Files are listed from
// the outermost inwards, as in "Expecting { (main.txt:4)(sub.txt:7)", and useKeyLine affects only
// the innermost, where the key was read.
bool ConfigParser::Error(const std::wstring& message, bool useKeyLine, bool permitThrow)
{
    if (!mError.empty())
        return false;
    std::wstring text = message + L" ";
    for (size_t i = 0; i < mFiles.size(); ++i)
    {
        const bool innermost = i + 1 == mFiles.size();
        const int line = innermost && useKeyLine ? mKeyLine : mFiles[i].mReader.GetLine();
        text += L"(" + StringToWString(mFiles[i].mFileName) + L":" + std::to_wstring(line) + L")";
    }
    mError = text;
    if (mThrowing && permitThrow)
        throw ParserException(mError);
    return false;
}

const std::wstring& ConfigParser::GetError()
{
    // A value parser's error is picked up only here, which adds the file positions; it is stored
    // without throwing.
    if (mError.empty() && mValParser.HadError())
        Error(mValParser.GetError(), false, false);
    return mError;
}

bool ConfigParser::GroupTypeIs(const wchar_t* type, int depth)
{
    // A negative depth skips this check. A wrong depth is recorded as an error, while a wrong type
    // merely answers false.
    if (depth >= 0 && depth != GetGroupDepth())
        return ErrorUnexpectedGroupType();
    return wcsicmp(GetGroupType().c_str(), type) == 0;
}

bool ConfigParser::ErrorUnexpectedGroupType()
{
    return Error(L"Unexpected Group - " + GetGroupType(), false, true);
}

bool ConfigParser::ErrorUnexpectedKey()
{
    return Error(L"Unexpected Key - " + mKey, true, true);
}

} // namespace Vask
