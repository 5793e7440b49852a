/*
 * Reads an announced version and its text from a configuration file, then merges them into the
 * profile. ReadUpdateNoticeFile fills a local copy and hands it over only after the whole file was
 * read, so a caller never gets half a notice. ApplyUpdateNotice compares that version with the one
 * the profile remembers and either restarts the countdown or lowers it.
 */
#include "game/records/UpdateNotice.h"

#include "TarnLib/ConfigParser.h"
#include "TarnLib/ParserException.h"
#include "framework/app/VaskDevice.h"
#include "framework/core/VaskCommon.h"
#include "game/records/PlayerInfo.h"

#include <strings.h>

namespace Vask
{

namespace
{

constexpr int kNoticeStarts = 3;

// The notice key of the language, or null for a language the notice is not written in.
const wchar_t* TextKey(const std::string& language)
{
    static const struct
    {
        const char* language;
        const wchar_t* key;
    } kKeys[] = {
        {"en", L"text_en"}, {"fr", L"text_fr"}, {"es", L"text_es"}, {"de", L"text_de"}, {"it", L"text_it"}};
    for (const auto& entry : kKeys)
        if (strcasecmp(language.c_str(), entry.language) == 0)
            return entry.key;
    return nullptr;
}

} // namespace

bool ReadUpdateNoticeFile(const std::string& path, const std::string& language, UpdateNoticeFile* notice,
                          std::wstring* error)
{
    *notice = UpdateNoticeFile();
    // Null for an unsupported language: the version is still read, and the text stays empty.
    const wchar_t* textKey = TextKey(language);
    UpdateNoticeFile read;
    ConfigParser parser(true);
    try
    {
        if (!parser.Open(path, true))
        {
            if (error != nullptr)
                *error = parser.GetError();
            return false;
        }
        while (parser.ReadNext())
        {
            if (parser.GetType() != ConfigParser::TYPE_KEY)
                continue;
            if (parser.KeyIs(L"version"))
                read.mVersion = parser.GetValParser()->ReadString(false, true);
            else if (textKey != nullptr && parser.KeyIs(textKey))
                read.mText = parser.GetValParser()->ReadString(false, true);
        }
    }
    catch (const ParserException& e)
    {
        if (error != nullptr)
            *error = parser.GetError().empty() ? e.mMessage : parser.GetError();
        return false;
    }
    // The parser can also record an error without throwing, so the end of the loop alone does not
    // prove success.
    if (!parser.GetError().empty())
    {
        if (error != nullptr)
            *error = parser.GetError();
        return false;
    }
    *notice = read;
    return true;
}

void ApplyUpdateNotice(PlayerInfo& profile, const UpdateNoticeFile& notice)
{
    const std::string announced = VaskCommon::WStringToUTF8String(profile.mLatestVersion);
    const std::string version = VaskCommon::WStringToUTF8String(notice.mVersion);
    // An empty version announces nothing, so only the countdown can run. With "1.9" remembered,
    // "1.10" is higher and sets the count to 3; the next call with "1.10" lowers it to 2.
    if (!version.empty() && VaskDevice::CompareVersions(announced, version) < 0)
    {
        profile.mLatestVersion = notice.mVersion;
        profile.mUpdateNoticeText = notice.mText;
        profile.mUpdateNoticeCount = kNoticeStarts;
        profile.mDirty = true;
    }
    else if (profile.mUpdateNoticeCount > 0)
    {
        --profile.mUpdateNoticeCount;
        profile.mDirty = true;
    }
}

} // namespace Vask
