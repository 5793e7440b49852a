#pragma once

#include "support/FileContents.h"

#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>

namespace VaskTest
{

// A folder tree as relative name -> contents (folders end in "/").
using Tree = std::map<std::string, std::string>;

inline void WriteTree(const std::string& folder, const Tree& tree)
{
    for (const auto& [name, contents] : tree)
    {
        std::filesystem::path path = std::filesystem::path(folder) / name;
        if (!name.empty() && name.back() == '/')
        {
            std::filesystem::create_directories(path);
            continue;
        }
        std::filesystem::create_directories(path.parent_path());
        WriteFile(path.string(), contents);
    }
}

// Every file and folder under the folder; with times, each value also carries the file's
// modification time in nanoseconds.
inline Tree ReadTree(const std::string& folder, bool times = false)
{
    Tree tree;
    if (!std::filesystem::exists(folder))
        return tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        std::string name = entry.path().lexically_relative(folder).generic_string();
        if (entry.is_directory() && !entry.is_symlink())
        {
            tree[name + "/"] = "";
            continue;
        }
        std::string value = entry.is_symlink() ? "link" : ReadFile(entry.path().string());
        if (times)
        {
            struct stat info;
            lstat(entry.path().c_str(), &info);
            value += "@" + std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
        }
        tree[name] = value;
    }
    return tree;
}

// Only the files of a tree, without its folders.
inline Tree FilesOf(const Tree& tree)
{
    Tree files;
    for (const auto& [name, contents] : tree)
        if (name.back() != '/')
            files[name] = contents;
    return files;
}

} // namespace VaskTest
