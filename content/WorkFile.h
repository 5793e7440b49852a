#pragma once

#include <cstddef>
#include <string>

namespace Vask::DiffArchive
{

// A new file made with mkstemp in a folder, written with every write checked, then either
// renamed onto its final path or removed (the destructor removes it unless it was committed).
class WorkFile
{
  public:
    explicit WorkFile(const std::string& folder);
    ~WorkFile();
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    bool Ok() const { return mFd >= 0 && !mFailed; }
    const std::string& Path() const { return mPath; }
    bool Write(const void* data, size_t size);
    // Closes the file; true when every write and the close succeeded.
    bool Close();
    // Closes the file and renames it onto `path`, making the folders on the way (0700).
    bool Commit(const std::string& path);

  private:
    std::string mPath;
    int mFd = -1;
    bool mFailed = false;
    bool mCommitted = false;
};

// Makes every missing folder above `path` (permissions 0700).
bool MakeParentFolders(const std::string& path);

} // namespace Vask::DiffArchive
