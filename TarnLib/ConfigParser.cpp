#include "TarnLib/ConfigParser.h"

#include "TarnLib/ParserException.h"
#include "TarnLib/TarnCommon.h"
#include "TarnLib/TextChars.h"

#include <filesystem>

namespace Vask
{

namespace
{

using TextChars::EqualsNoCase;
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
        r.GotoChar(L'\n', false);
        return true;
    }
    if (r.PeekChar() == L'*')
    {
        const int line = r.GetLine();
        r.NextChar();
        r.GotoString(L"*/", true);
        crossedLine = r.GetLine() != line;
        return true;
    }
    return false;
}

// The part of a path after its last '/'.
std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The part of a path up to and including its last '/'; empty when it has none.
std::string FileDirOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Wide text to UTF-8; UTF-16 surrogate pairs (as read unit by unit) are joined.
std::string ToUtf8(const std::wstring& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        uint32_t c = static_cast<uint32_t>(text[i]);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
        {
            const uint32_t low = static_cast<uint32_t>(text[i + 1]);
            if (low >= 0xDC00 && low < 0xE000)
            {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (c > 0x10FFFF)
            c = 0xFFFD;
        if (c < 0x80)
        {
            out += static_cast<char>(c);
        }
        else if (c < 0x800)
        {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// UTF-8 to wide text; a byte that does not start a valid sequence stands for itself.
std::wstring FromUtf8(const std::string& text)
{
    std::wstring out;
    size_t i = 0;
    while (i < text.size())
    {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        const int extra = b >= 0xF5 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 ? 1 : 0;
        uint32_t c = b;
        bool valid = b < 0x80 || extra > 0;
        if (extra > 0)
        {
            if (i + extra >= text.size())
                valid = false;
            c = b & (0x3F >> extra);
            for (int k = 1; valid && k <= extra; ++k)
            {
                const unsigned char n = static_cast<unsigned char>(text[i + k]);
                if ((n & 0xC0) != 0x80)
                    valid = false;
                c = (c << 6) | (n & 0x3F);
            }
            if (valid && ((extra == 2 && (c < 0x800 || (c >= 0xD800 && c < 0xE000))) ||
                          (extra == 3 && (c < 0x10000 || c > 0x10FFFF))))
                valid = false;
        }
        if (valid)
        {
            out += static_cast<wchar_t>(c);
            i += 1 + extra;
        }
        else
        {
            out += static_cast<wchar_t>(b);
            ++i;
        }
    }
    return out;
}

// An include names a file inside the including file's folder: relative, forward slashes
// only, and never stepping above that folder.
bool IsConfinedPath(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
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

std::string NormalPath(const std::string& path)
{
    return std::filesystem::path(path).lexically_normal().generic_string();
}

} // namespace

ConfigParser::ConfigParser(bool throwErrors) : mThrowing(throwErrors)
{
    mFiles.reserve(kMaxOpenFiles);
    mFiles.emplace_back();
    mValParser.SetThrowing(throwErrors);
}

ConfigParser::~ConfigParser() = default;

bool ConfigParser::Open(const std::string& path, bool reportError)
{
    mFiles.erase(mFiles.begin() + 1, mFiles.end());
    FileInfo& file = mFiles.front();
    file.mFileName = FileNameOf(path);
    file.mDir = FileDirOf(path);
    file.mFullPath = NormalPath(path);

    mError.clear();
    mGroups.clear();
    mKey.clear();
    mValue.clear();
    mType = TYPE_NONE;

    if (file.mReader.Open(path))
        return true;
    file.mReader = TextReader(); // a failed open reads as an empty text
    if (reportError)
        Error(L"Unable to open file: " + FromUtf8(path), false, true);
    return false;
}

bool ConfigParser::KeyIs(const wchar_t* name) const
{
    return EqualsNoCase(mKey, name);
}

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
            if (c == L'{' || c == L'}')
            {
                if (token.empty())
                    token = c;
                else
                    r.UngetChar();
                return;
            }
            if (c == L'\\' && r.PeekChar() == L'\n')
            {
                r.NextChar();
                continue;
            }
            token += c;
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
            mType = TYPE_GROUP_END;
            return true;
        }

        std::wstring name;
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
    if (!mGroups.empty() && mError.empty())
        Error(L"Expecting '}'", false, true);
    return false;
}

bool ConfigParser::IncludeFile(const std::wstring& path)
{
    const std::string narrow = ToUtf8(path);
    if (!IsConfinedPath(narrow))
        return Error(L"Include path not allowed: " + path, false, true);
    if (mFiles.size() >= kMaxOpenFiles)
        return Error(L"Includes nested too deeply: " + path, false, true);

    const std::string dir = Cur().mDir;
    const std::string fullPath = NormalPath(dir + narrow);
    for (const FileInfo& open : mFiles)
        if (open.mFullPath == fullPath)
            return Error(L"Include cycle: " + path, false, true);

    // The normalised path is the one checked above: a linked folder named before a ".."
    // cannot lead elsewhere.
    FileInfo file;
    if (!file.mReader.Open(fullPath))
        return Error(L"File not found: " + path + L"\n", false, true);
    file.mFileName = FileNameOf(narrow);
    file.mDir = dir + FileDirOf(narrow);
    RemovePathDots(file.mDir);
    file.mFullPath = fullPath;
    mFiles.push_back(std::move(file));
    return true;
}

StringParser* ConfigParser::GetValParser()
{
    mValParser.Set(mValue);
    return &mValParser;
}

bool ConfigParser::Error(const std::wstring& message, bool useKeyLine, bool permitThrow)
{
    if (!mError.empty())
        return false;
    std::wstring text = message + L" ";
    for (size_t i = 0; i < mFiles.size(); ++i)
    {
        const bool innermost = i + 1 == mFiles.size();
        const int line = innermost && useKeyLine ? mKeyLine : mFiles[i].mReader.GetLine();
        text += L"(" + FromUtf8(mFiles[i].mFileName) + L":" + std::to_wstring(line) + L")";
    }
    mError = text;
    if (mThrowing && permitThrow)
        throw ParserException(mError);
    return false;
}

const std::wstring& ConfigParser::GetError()
{
    if (mError.empty() && mValParser.HadError())
        Error(mValParser.GetError(), false, false);
    return mError;
}

bool ConfigParser::GroupTypeIs(const wchar_t* type, int depth)
{
    if (depth >= 0 && depth != GetGroupDepth())
        return ErrorUnexpectedGroupType();
    return EqualsNoCase(GetGroupType(), type);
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
