#pragma once

#include <string>

namespace Vask
{

// Recognises one phrase typed one character at a time; letters compare without case. A
// mismatching character resets the match and is not tried as the start of a new one.
class TypingCheck
{
  public:
    explicit TypingCheck(const std::string& phrase) { SetPhrase(phrase); }

    void SetPhrase(const std::string& phrase);
    // True exactly when c completes the phrase.
    bool Check(char c);

    std::string mPhrase;
    int mPos = 0; // leading characters of the phrase matched so far
};

} // namespace Vask
