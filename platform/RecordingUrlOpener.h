#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace Vask
{

// The opener of headless runs and tests: keeps the web addresses it is asked to open, in order,
// and refuses every other address as the desktop opener does.
class RecordingUrlOpener
{
  public:
    // True for a web address, which is recorded; false for anything else.
    bool Open(const std::string& url);
    std::vector<std::string> Opened() const;
    void Clear();

  private:
    mutable std::mutex mLock;
    std::vector<std::string> mOpened;
};

} // namespace Vask
