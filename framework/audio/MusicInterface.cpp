/*
 * Supplies the default behaviour of a music player: the short PlayMusic and StopMusic forms fill
 * in the missing arguments and forward to the fullest form, which does nothing here. A back end
 * overrides that form and gets the short ones with it. The default fades are read at each call, so
 * changing them affects later requests only.
 */
#include "framework/audio/MusicInterface.h"

namespace Vask
{

void MusicInterface::Enable(bool) {}

bool MusicInterface::LoadMusic(int, const std::string&)
{
    // Without a back end no track can be loaded, so the caller is told it failed.
    return false;
}

void MusicInterface::PlayMusic(int track)
{
    PlayMusic(track, mDefaultFadeOut, mDefaultFadeIn, true);
}

void MusicInterface::PlayMusic(int track, bool loop)
{
    PlayMusic(track, mDefaultFadeOut, mDefaultFadeIn, loop);
}

// A float in second place is the fade-in, while an int there is the offset: PlayMusic(3, 2.0f)
// fades in over 2 seconds, PlayMusic(3, 2) starts at offset 2.
void MusicInterface::PlayMusic(int track, float fadeIn)
{
    PlayMusic(track, mDefaultFadeOut, fadeIn, true);
}

void MusicInterface::PlayMusic(int track, float fadeIn, bool loop)
{
    PlayMusic(track, mDefaultFadeOut, fadeIn, loop);
}

// With two fades the first belongs to the song that is leaving and the second to the one that is
// coming.
void MusicInterface::PlayMusic(int track, float fadeOut, float fadeIn)
{
    PlayMusic(track, fadeOut, fadeIn, true);
}

void MusicInterface::PlayMusic(int track, float fadeOut, float fadeIn, bool loop)
{
    PlayMusic(track, 0, fadeOut, fadeIn, loop);
}

void MusicInterface::PlayMusic(int track, int offset)
{
    PlayMusic(track, offset, mDefaultFadeOut, mDefaultFadeIn, true);
}

void MusicInterface::PlayMusic(int track, int offset, bool loop)
{
    PlayMusic(track, offset, mDefaultFadeOut, mDefaultFadeIn, loop);
}

void MusicInterface::PlayMusic(int track, int offset, float fadeIn)
{
    PlayMusic(track, offset, mDefaultFadeOut, fadeIn, true);
}

void MusicInterface::PlayMusic(int track, int offset, float fadeIn, bool loop)
{
    PlayMusic(track, offset, mDefaultFadeOut, fadeIn, loop);
}

void MusicInterface::PlayMusic(int track, int offset, float fadeOut, float fadeIn)
{
    PlayMusic(track, offset, fadeOut, fadeIn, true);
}

// Every shorter form ends here, directly or through another one, so overriding this one is enough
// to play music.
void MusicInterface::PlayMusic(int, int, float, float, bool) {}

void MusicInterface::StopMusic()
{
    StopMusic(mDefaultFadeOut);
}

void MusicInterface::StopMusic(float) {}
void MusicInterface::PauseMusic() {}
void MusicInterface::ResumeMusic() {}
void MusicInterface::UnloadMusic(int) {}
void MusicInterface::UnloadAllMusic() {}

void MusicInterface::SetDefaultFadeOut(float seconds)
{
    mDefaultFadeOut = seconds;
}

void MusicInterface::SetDefaultFadeIn(float seconds)
{
    mDefaultFadeIn = seconds;
}

bool MusicInterface::IsPlaying(int)
{
    return false;
}

void MusicInterface::SetVolume(float) {}
void MusicInterface::Update() {}

} // namespace Vask
