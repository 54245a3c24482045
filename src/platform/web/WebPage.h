#pragma once
#include <string>

// The page around the engine (globalThis.CorvanPage): it plays the music and the sounds, keeps
// the save folder and offers screenshots. Each call does nothing when the page has no such
// function (a replay run under node).
namespace WebPage {

void MusicPlay(const std::string& path, bool loop, unsigned fromMs);
void MusicStop();
void MusicSetVolume(int percent);
bool MusicPlaying();

int SoundPlay(const std::string& path);
void SoundStop();
bool SoundPlaying();
void SoundSetVolume(int percent);

void Persist();
void SavedScreenshot(const std::string& path);
void Quit();

} // namespace WebPage
