/*
 * Expands a printf-like pattern in one left-to-right pass: plain text is copied, and each
 * conversion is parsed into flags, width, precision and a letter, then rendered from the next
 * typed argument. Numbers go through snprintf with a spec rebuilt here, while text is padded by
 * hand. Arguments are consumed strictly in order, including those taken by "*", and surplus ones
 * are ignored.
 */
#include "services/Base/TesselFormat.h"

#include <cstdio>
#include <cstring>

namespace Vask
{

namespace
{

// snprintf of one numeric conversion with its own checked spec; never a caller's text.
template <class T> std::string Print(const std::string& spec, T value)
{
    char buffer[512];
    int n = snprintf(buffer, sizeof buffer, spec.c_str(), value);
    if (n < 0)
        return {};
    // n excludes the terminator, so a result of exactly 512 characters does not fit and takes the
    // second call, into a buffer sized from n.
    if (size_t(n) < sizeof buffer)
        return std::string(buffer, size_t(n));
    std::string big(size_t(n) + 1, '\0');
    snprintf(big.data(), big.size(), spec.c_str(), value);
    big.resize(size_t(n));
    return big;
}

std::string Pad(std::string text, int width, bool left)
{
    if (width > 0 && text.size() < size_t(width))
    {
        std::string fill(size_t(width) - text.size(), ' ');
        text = left ? text + fill : fill + text;
    }
    return text;
}

} // namespace

std::string TesselFormat::format(const char* pattern, const std::vector<TesselFormatArg>& args)
{
    std::string out;
    if (!pattern)
        return out;
    size_t next = 0;
    // Running out of arguments gives null, which the code below turns into a default: 0, a space
    // or "(null)".
    auto take = [&]() -> const TesselFormatArg* { return next < args.size() ? &args[next++] : nullptr; };
    const char* p = pattern;
    while (*p)
    {
        if (*p != '%')
        {
            out += *p++;
            continue;
        }
        const char* start = p++;
        if (*p == '%')
        {
            out += '%';
            ++p;
            continue;
        }
        std::string flags;
        while (*p && std::strchr("-+ #0", *p))
            flags += *p++;
        int width = -1;
        if (*p == '*')
        {
            const TesselFormatArg* arg = take();
            width = arg ? int(arg->asSigned()) : 0;
            // A negative "*" width means left alignment, as in C: -8 becomes the flag "-" and
            // width 8.
            if (width < 0)
            {
                flags += '-';
                width = -width;
            }
            ++p;
        }
        else if (*p >= '0' && *p <= '9')
        {
            width = 0;
            // Growth stops once the value reaches 10000, so "1234567" yields 12345; the next loop
            // skips the remaining digits so that they are not taken for the conversion letter.
            while (*p >= '0' && *p <= '9' && width < 10000)
                width = width * 10 + (*p++ - '0');
            while (*p >= '0' && *p <= '9')
                ++p;
        }
        int precision = -1;
        if (*p == '.')
        {
            ++p;
            precision = 0;
            if (*p == '*')
            {
                const TesselFormatArg* arg = take();
                // A negative precision from "*" adds nothing to the spec below, as if none were
                // given.
                precision = arg ? int(arg->asSigned()) : 0;
                ++p;
            }
            else
            {
                while (*p >= '0' && *p <= '9' && precision < 10000)
                    precision = precision * 10 + (*p++ - '0');
                while (*p >= '0' && *p <= '9')
                    ++p;
            }
        }
        // Length modifiers are dropped because arguments carry their own types; "%hd" and "%ld"
        // both end up as "%lld".
        while (*p && std::strchr("hlqLzjt", *p))
            ++p;
        char conversion = *p;
        // The pattern ended inside a conversion, so the "%" of "50%" is printed as written.
        if (!conversion)
        {
            out.append(start);
            break;
        }
        ++p;
        std::string spec = "%" + flags;
        if (width >= 0)
            spec += std::to_string(width);
        if (precision >= 0)
            spec += "." + std::to_string(precision);
        const TesselFormatArg* arg = nullptr;
        switch (conversion)
        {
        case '@':
        case 's':
        case 'S':
        {
            arg = take();
            std::string text = arg ? arg->text() : std::string("(null)");
            // Precision cuts "%s" by bytes, "%.3s" of "abcdef" giving "abc", but "%@" ignores it.
            if (conversion != '@' && precision >= 0 && text.size() > size_t(precision))
                text.resize(size_t(precision));
            out += Pad(text, width, flags.find('-') != std::string::npos);
            break;
        }
        case 'd':
        case 'i':
            arg = take();
            out += Print(spec + "lld", arg ? arg->asSigned() : 0LL);
            break;
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            arg = take();
            out += Print(spec + "ll" + conversion, arg ? arg->asUnsigned() : 0ULL);
            break;
        case 'c':
        case 'C':
            arg = take();
            out += Print(spec + "c", int((unsigned char)(arg ? arg->asSigned() : ' ')));
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            arg = take();
            out += Print(spec + conversion, arg ? arg->asReal() : 0.0);
            break;
        case 'p':
            arg = take();
            out += arg ? arg->text() : std::string("(null)");
            break;
        default:
            // Not a conversion: the text stays as written.
            out.append(start, size_t(p - start));
            break;
        }
    }
    return out;
}

} // namespace Vask
