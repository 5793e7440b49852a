/*
 * Reads pixel probes for screen tests and counts the matching pixels in a captured image. Probes
 * and input scripts are written in unscaled coordinates; ScaleFactorOf, GutterOf and LetterboxOf
 * give the numbers that place them on a given display, and ScaleScript and CountMatching apply
 * these in the same way: multiply first, then shift. The remaining functions parse preset values,
 * print colours and encode strings. The functions keep no state between calls and report bad input
 * through their return value.
 */
#include "ProbeFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace ScreenTest
{

// Each good line is appended to probes, and the first bad one stops the parse with its line number
// in error. Probes read before it stay in the list, so a caller must look at the result before
// using them.
bool ParseProbes(const std::string& text, std::vector<Probe>& probes, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line))
    {
        ++number;
        const size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#')
            continue;
        std::istringstream fields(line.substr(start));
        Probe probe;
        probe.line = number;
        std::string first;
        fields >> first;
        // The two optional words must come in this order, display first and then the letterbox
        // marker. After each one the next word is read into first, which must end up holding the
        // frame number.
        if (!first.empty() && first[0] == '@')
        {
            probe.display = first.substr(1);
            fields >> first;
        }
        if (first == kLetterboxedMarker)
        {
            probe.letterboxed = true;
            fields >> first;
        }
        std::string color;
        char* end = nullptr;
        probe.frame = int(std::strtol(first.c_str(), &end, 10));
        const bool frameOk = !first.empty() && *end == '\0' && probe.frame >= 0;
        if (!frameOk ||
            !(fields >> probe.x >> probe.y >> probe.w >> probe.h >> color >> probe.tolerance >> probe.min))
        {
            error = "line " + std::to_string(number) +
                    ": expected [@WxH] FRAME X Y W H RRGGBB TOLERANCE MIN [MAX]";
            return false;
        }
        bool colorsOk = true;
        // Each colour takes six digits and a bar, hence the step of 7. "FF0000|00FF00" is read at
        // 0 and 7, and the loop ends at 14. The test is <= and not < so that a trailing bar, as in
        // "FF0000|", leads to an empty piece and is refused.
        for (size_t at = 0; colorsOk && at <= color.size(); at += 7)
        {
            const std::string one = color.substr(at, 6);
            const int value = int(std::strtol(one.c_str(), &end, 16));
            // The length is tested first, so color[at + 6] is read only when six digits are there.
            colorsOk = one.size() == 6 && *end == '\0' && (at + 6 == color.size() || color[at + 6] == '|');
            if (at == 0)
                probe.color = value;
            else
                probe.alternatives.push_back(value);
        }
        if (!colorsOk || probe.w <= 0 || probe.h <= 0)
        {
            error = "line " + std::to_string(number) + ": bad colour or box";
            return false;
        }
        double max = 0;
        // MAX is optional; without it the probe keeps the default of its type.
        if (fields >> max)
            probe.max = max;
        if (probe.min < 0 || probe.min > 100 || probe.max > 100)
        {
            error = "line " + std::to_string(number) + ": shares are percentages, 0 to 100";
            return false;
        }
        probes.push_back(probe);
    }
    return true;
}

Offset LetterboxOf(int displayWidth, int displayHeight)
{
    // The offsets are the margins that centre a 960x640 picture on this display: (1024 - 960) / 2
    // = 32 and (768 - 640) / 2 = 64. Other sizes get no shift.
    return displayWidth == 1024 && displayHeight == 768 ? Offset{32, 64} : Offset{};
}

// Rewrites just the down, move and up lines that have two coordinates; other lines are copied
// through. With factor 2, no gutter and a letterbox of 32,64, "10 down 100 50" becomes "10 down
// 200 100", and with the marker in front "10 down 232 164".
std::string ScaleScript(const std::string& text, int factor, int gutter, Offset letterbox)
{
    std::istringstream lines(text);
    std::ostringstream out;
    std::string line;
    const std::string marker = std::string(kLetterboxedMarker) + " ";
    while (std::getline(lines, line))
    {
        Offset shift{gutter, 0};
        if (line.compare(0, marker.size(), marker) == 0)
        {
            // The marker is removed even if the line turns out not to be a pointer command, so it
            // never appears in the output.
            line = line.substr(marker.size());
            shift = Offset{gutter + letterbox.x, letterbox.y};
        }
        std::istringstream fields(line);
        std::string frame, command;
        float x = 0, y = 0;
        // Coordinates are read only after the command has matched. The '#' test keeps a comment
        // such as "# down 1 2" from being rewritten as input.
        if ((fields >> frame >> command) && (command == "down" || command == "move" || command == "up") &&
            (fields >> x >> y) && frame[0] != '#')
            out << frame << ' ' << command << ' ' << x * float(factor) + float(shift.x) << ' '
                << y * float(factor) + float(shift.y) << '\n';
        else
            out << line << '\n';
    }
    return out.str();
}

bool ParsePreset(const std::string& text, std::string& key, int& value)
{
    // The last colon separates the value, so a key may contain colons itself: "a:b:3" gives the
    // key "a:b" and the value 3.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
        return false;
    const std::string number = text.substr(colon + 1);
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number. The explicit 32-bit limits are needed where long is wider than int. key and
    // value are written only on success.
    errno = 0;
    const long parsed = std::strtol(number.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || parsed < INT32_MIN || parsed > INT32_MAX || std::isspace(number[0]))
        return false;
    key = text.substr(0, colon);
    value = int(parsed);
    return true;
}

int ScaleFactorOf(int displayWidth)
{
    return displayWidth <= 480 ? 1 : 2;
}

int GutterOf(int displayWidth)
{
    // 88 is the side margin that centres a 960 wide picture: (1136 - 960) / 2.
    return displayWidth == 1136 ? 88 : 0;
}

// Gives the colours in the form ParseProbes reads, such as "FF0000|00FF00". The buffer suits
// values of at most six hex digits, which is what the parser produces.
std::string ColorsText(const Probe& probe)
{
    char text[8];
    std::snprintf(text, sizeof text, "%06X", unsigned(probe.color));
    std::string out = text;
    for (int color : probe.alternatives)
    {
        std::snprintf(text, sizeof text, "%06X", unsigned(color));
        out += std::string("|") + text;
    }
    return out;
}

// Decodes strict UTF-8 and writes a two-byte length, counted in bytes, followed by four bytes per
// character, all with the low byte first. "A" becomes 04 00 41 00 00 00. bytes is assigned only on
// success.
bool WideStringBytes(const std::string& utf8, std::string& bytes)
{
    std::vector<uint32_t> codes;
    for (size_t i = 0; i < utf8.size();)
    {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The high bits of the lead byte tell how many bytes follow. A stray continuation byte
        // such as 0x80 matches no pattern and gives -1. The test below also refuses a sequence cut
        // off by the end of the text.
        const int extra = lead < 0x80             ? 0
                          : (lead & 0xE0) == 0xC0 ? 1
                          : (lead & 0xF0) == 0xE0 ? 2
                          : (lead & 0xF8) == 0xF0 ? 3
                                                  : -1;
        if (extra < 0 || i + size_t(extra) >= utf8.size())
            return false;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three further bytes. For C3 A9 that leaves 3, and 3 * 64 + 0x29 gives 0xE9.
        uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
        {
            const unsigned char next = static_cast<unsigned char>(utf8[i + size_t(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code that needs each length. Anything below it is an overlong form, such as
        // C0 80 for 0, and is refused along with surrogates and codes above 0x10FFFF.
        static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        codes.push_back(code);
        i += size_t(extra) + 1;
    }
    const size_t count = codes.size() * 4;
    // The length must fit its two bytes: 16383 characters take 65532 bytes and pass, one more
    // makes 65536 and fails.
    if (count > 0xFFFF)
        return false;
    bytes = {char(count & 0xFF), char((count >> 8) & 0xFF)};
    for (uint32_t code : codes)
        for (int shift = 0; shift < 32; shift += 8)
            bytes += char((code >> shift) & 0xFF);
    return true;
}

// Counts pixels in the probe's box that are near any of its colours. With factor 2 and gutter 88,
// x 10 and width 5 cover columns 108 up to but not including 118. Both edges are clamped to the
// image, so parts outside are left out of the count and of boxPixels. A box wholly outside gives 0
// for both, which matters to a caller that divides by boxPixels.
int CountMatching(const Rgb& image, const Probe& probe, int factor, int* boxPixels, int gutter,
                  Offset letterbox)
{
    const int dx = gutter + (probe.letterboxed ? letterbox.x : 0);
    const int dy = probe.letterboxed ? letterbox.y : 0;
    const int x0 = std::clamp(probe.x * factor + dx, 0, image.width);
    const int y0 = std::clamp(probe.y * factor + dy, 0, image.height);
    const int x1 = std::clamp((probe.x + probe.w) * factor + dx, 0, image.width);
    const int y1 = std::clamp((probe.y + probe.h) * factor + dy, 0, image.height);
    if (boxPixels != nullptr)
        *boxPixels = (x1 - x0) * (y1 - y0);
    std::vector<int> colors = {probe.color};
    colors.insert(colors.end(), probe.alternatives.begin(), probe.alternatives.end());
    // The largest difference of the three channels decides, not their sum. For FF0000 and a pixel
    // of F80003 the differences are 7, 0 and 3, so a tolerance of 7 accepts it and 6 does not.
    auto near = [&](const unsigned char* p, int color)
    {
        const int want[3] = {(color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF};
        int diff = 0;
        for (int c = 0; c < 3; ++c)
            diff = std::max(diff, std::abs(int(p[c]) - want[c]));
        return diff <= probe.tolerance;
    };
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            // Pixels are three bytes each, row after row with no padding. The index is computed in
            // size_t so that a large image does not overflow int.
            const unsigned char* p = &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
            // any_of counts a pixel once even when several of the colours match it, so count never
            // exceeds the box size.
            if (std::any_of(colors.begin(), colors.end(), [&](int color) { return near(p, color); }))
                ++count;
        }
    return count;
}

} // namespace ScreenTest
