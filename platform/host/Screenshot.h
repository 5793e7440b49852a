#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vask
{

class ScreenTarget;

// The screen as the player sees it: 8-bit RGB, rows top-down. The screen shows no alpha.
struct ScreenImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // width * height * 3 bytes
};

// Screenshots of the portrait screen target, turned to the interface orientation.
class Screenshot
{
  public:
    // Reads the target back (its owning context must be current on the calling thread; bindings
    // are restored) and turns it for the orientation: 3 and 4 give a landscape image of long side
    // x short side. False and error set for an orientation outside 1..4 or a failed read.
    static bool Capture(const ScreenTarget& screen, int orientation, ScreenImage& image,
                        std::string* error = nullptr);

    // Writes an 8-bit RGB PNG through a temporary file in the same folder renamed over path, so a
    // failed write leaves any earlier file untouched.
    static bool WritePng(const std::string& path, const ScreenImage& image, std::string* error = nullptr);

    // Capture, then WritePng.
    static bool Save(const ScreenTarget& screen, int orientation, const std::string& path,
                     std::string* error = nullptr);
};

} // namespace Vask
