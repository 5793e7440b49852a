#pragma once

#include <random>
#include <string>
#include <vector>

namespace VaskTest
{

struct VersionAnswer
{
    const char* name;
    std::string body;
};

// 300 bytes of a fixed pseudo-random sequence (the same on every platform).
inline std::string RandomBytes()
{
    std::mt19937 rng(20240607);
    std::string bytes(300, '\0');
    for (char& byte : bytes)
        byte = char(rng() & 0xff);
    return bytes;
}

// Answers for "latest.txt" that are no version line and that players meet: a captive portal's
// login page (with status 200), garbage, a negative interval.
inline std::vector<VersionAnswer> BadServerAnswers()
{
    return {
        {"LoginPage", "<html><body>Please log in</body></html>"},
        {"RandomBytes", RandomBytes()},
        {"NegativeInterval", "1.0.1.0, -5\n"},
    };
}

// Every answer whose first line is no version line: the above and the format's edges.
inline std::vector<VersionAnswer> NotVersionAnswers()
{
    std::vector<VersionAnswer> answers = BadServerAnswers();
    answers.insert(answers.end(), {
                                      {"Empty", ""},
                                      {"EmptyFirstLine", "\n1.0.2.0, 24\n"},
                                      {"NoInterval", "1.0.2.0\n"},
                                      {"NoComma", "1.0.2.0 24\n"},
                                      {"JunkAfterTheInterval", "1.0.2.0, 24h\n"},
                                      {"LeadingBlank", " 1.0.2.0, 24\n"},
                                  });
    return answers;
}

} // namespace VaskTest
