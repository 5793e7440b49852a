#pragma once

// The folder a fuzz target writes its inputs into for readers that only take a path: one a
// process ("vaskfuzz-<pid>" in the temporary folder), reused for every input and removed when the
// process exits. A process killed before then leaves its folder behind; the first call of the
// next run of any target removes every such folder whose process is gone.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace VaskFuzz
{

inline const std::string& ScratchFolder();

inline constexpr char kScratchPrefix[] = "vaskfuzz-";

// Removes the scratch folders of processes that no longer run.
inline void RemoveStaleScratch(const std::filesystem::path& temp)
{
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::directory_iterator it(temp, error), end; !error && it != end; it.increment(error))
    {
        const std::string name = it->path().filename().string();
        if (name.rfind(kScratchPrefix, 0) != 0)
            continue;
        const std::string digits = name.substr(sizeof(kScratchPrefix) - 1);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const long pid = std::strtol(digits.c_str(), nullptr, 10);
        if (pid > 0 && kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        {
            std::error_code ignored;
            fs::remove_all(it->path(), ignored);
        }
    }
}

// Makes this process's scratch folder and has it removed at exit.
inline std::string MakeScratchFolder()
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path temp = fs::temp_directory_path(error);
    if (error)
        temp = "/tmp";
    RemoveStaleScratch(temp);
    const fs::path own = temp / (kScratchPrefix + std::to_string(getpid()));
    fs::create_directories(own, error);
    if (error)
        std::abort();
    std::atexit(
        []
        {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
    return own.string() + "/";
}

// This process's scratch folder, ending in "/"; made on the first call.
inline const std::string& ScratchFolder()
{
    // Never destroyed: the removal at exit still reads it.
    static const std::string* const folder = new std::string(MakeScratchFolder());
    return *folder;
}

} // namespace VaskFuzz
