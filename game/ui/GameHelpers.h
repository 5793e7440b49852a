#pragma once

#include <string>

namespace Vask
{

class ImageMgr;

// The game application's cache of images loaded by name; null without a game application.
ImageMgr* GetImageMgr();
void SetAppTitle(const std::wstring& title);
// -1.0 to 0.998 in steps of 0.002.
float GetRandFloat();
// low below low, high at or above high, else value.
int ClampRange(int value, int low, int high);
float ClampRange(float value, float low, float high);
// Digits, ASCII letters and the codes 192 to 255.
bool isalnum(wchar_t c);
// The display text of an internal player name ("Computer", "Player 1", ...).
std::wstring GetLocalizedPlayerName(const std::string& name);
std::wstring GetLocalizedPlayerName(const std::wstring& name);

} // namespace Vask
