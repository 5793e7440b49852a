#pragma once

#include <string>

namespace Vask
{

class PlayerInfo;

// The newest version the downloadable content announces, and its notice in one language.
struct UpdateNoticeFile
{
    std::wstring mVersion;
    std::wstring mText;
};

// Reads "version" and the "text_<language>" key of the five languages the notice is written in
// ("en", "fr", "es", "de", "it"; matched whole and without regard to case), wherever they stand,
// the last occurrence winning. Keys match without regard to case. A file that is missing or
// cannot be read to its end gives false, the error in *error and an empty notice.
bool ReadUpdateNoticeFile(const std::string& path, const std::string& language, UpdateNoticeFile* notice,
                          std::wstring* error);

// A version above the profile's announced one (dotted fields compared as numbers) is announced:
// stored with its text and shown on the next three starts. Otherwise the countdown drops by one,
// never below 0. Marks the profile changed when anything changed.
void ApplyUpdateNotice(PlayerInfo& profile, const UpdateNoticeFile& notice);

} // namespace Vask
