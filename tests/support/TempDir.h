/*
 * Hands a test paths inside a private folder that lasts as long as the object that made it.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace VaskTest
{

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir
{
  public:
    TempDir()
    {
        // mkdtemp replaces the six X in place, so the pattern has to be writable and afterwards
        // holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "vasktest.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        mPath = pattern;
    }
    ~TempDir()
    {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return mPath; }
    std::string operator/(const std::string& name) const { return mPath + "/" + name; }

  private:
    std::string mPath;
};

} // namespace VaskTest
