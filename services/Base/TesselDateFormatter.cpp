#include "services/Base/TesselDateFormatter.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace Vask
{

namespace
{

std::string Number(long value, size_t width)
{
    std::string text = std::to_string(value < 0 ? -value : value);
    while (text.size() < width)
        text = "0" + text;
    return value < 0 ? "-" + text : text;
}

} // namespace

std::string TesselDateFormatter::format(double secondsSince1970) const
{
    double whole = std::floor(secondsSince1970);
    time_t seconds = time_t(whole);
    double fraction = secondsSince1970 - whole;
    struct tm parts = {};
    localtime_r(&seconds, &parts);
    std::string out;
    const std::string& p = mPattern;
    for (size_t i = 0; i < p.size();)
    {
        char c = p[i];
        if (c == '\'')
        {
            size_t end = p.find('\'', i + 1);
            if (end == i + 1)
                out += '\'';
            else
                out += p.substr(i + 1, (end == std::string::npos ? p.size() : end) - i - 1);
            i = end == std::string::npos ? p.size() : end + 1;
            continue;
        }
        size_t run = 1;
        while (i + run < p.size() && p[i + run] == c)
            ++run;
        switch (c)
        {
        case 'y':
        case 'Y':
        case 'u':
            out += run == 2 ? Number((parts.tm_year + 1900) % 100, 2) : Number(parts.tm_year + 1900, run);
            break;
        case 'M':
        case 'L':
            out += Number(parts.tm_mon + 1, run);
            break;
        case 'd':
            out += Number(parts.tm_mday, run);
            break;
        case 'H':
            out += Number(parts.tm_hour, run);
            break;
        case 'h':
            out += Number(parts.tm_hour % 12 == 0 ? 12 : parts.tm_hour % 12, run);
            break;
        case 'm':
            out += Number(parts.tm_min, run);
            break;
        case 's':
            out += Number(parts.tm_sec, run);
            break;
        case 'S':
        {
            std::string digits = Number(long(fraction * 1e9), 9);
            while (digits.size() < run)
                digits += '0';
            out += digits.substr(0, run);
            break;
        }
        case 'a':
            out += parts.tm_hour < 12 ? "AM" : "PM";
            break;
        case 'Z':
        {
            long offset = parts.tm_gmtoff / 60;
            out += (offset < 0 ? "-" : "+") + Number(std::labs(offset) / 60, 2) +
                   Number(std::labs(offset) % 60, 2);
            break;
        }
        default:
            out.append(run, c);
            break;
        }
        i += run;
    }
    return out;
}

std::string TesselDateFormatter::formatNow() const
{
    using namespace std::chrono;
    return format(duration<double>(system_clock::now().time_since_epoch()).count());
}

} // namespace Vask
