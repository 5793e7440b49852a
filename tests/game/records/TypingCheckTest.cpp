#include "game/records/TypingCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The results of feeding text one character at a time, as 't' and 'f'.
std::string Feed(Vask::TypingCheck& check, const std::string& text)
{
    std::string results;
    for (char c : text)
        results += check.Check(c) ? 't' : 'f';
    return results;
}

TEST(TypingCheckTest, CompletesOnTheLastCharacterOfThePhraseWithoutRegardToCase)
{
    struct Case
    {
        const char* phrase;
        const char* typed;
        const char* results;
    } const cases[] = {
        {"abc", "abc", "fft"},
        {"abc", "ABC", "fft"},
        {"abc", "aabc", "ffff"}, // a mismatch resets and is not a new start
        {"abc", "aabcabc", "fffffft"},
        {"abc", "abcabc", "fftfft"},
        {"", "abc", "fff"},
        {"\xE9t", "\xE9T", "ft"}, // bytes above 127 compare as themselves
    };
    for (const Case& c : cases)
    {
        Vask::TypingCheck check(c.phrase);
        EXPECT_EQ(Feed(check, c.typed), c.results) << c.phrase << " fed " << c.typed;
    }
}

} // namespace
