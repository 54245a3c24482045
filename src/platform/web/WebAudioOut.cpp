#include "audio/AudioOutMixer.h"

#include <cstdio>

// --audio-out renders the music with FluidSynth inside the engine, which the browser build
// does not carry: the output is refused at once, and a run that asks for it fails as one whose
// file cannot be written.

AudioOutMixer::AudioOutMixer(const std::filesystem::path& out, const std::string&, uint32_t startMs) : m_out(out), m_startMs(startMs)
{
    std::fprintf(stderr, "corvan: --audio-out is not available in the browser; %s is not written\n",
                 out.string().c_str());
}

AudioOutMixer::~AudioOutMixer() = default;

void AudioOutMixer::MusicStarted(const std::filesystem::path&, uint32_t, uint32_t) {}
void AudioOutMixer::MusicStopped(uint32_t) {}
void AudioOutMixer::SoundStarted(const void*, const WaveFormat&, std::span<const uint8_t>, uint32_t) {}
void AudioOutMixer::AdvanceTo(uint32_t) {}
void AudioOutMixer::MusicVolume(int, uint32_t) {}
void AudioOutMixer::SoundVolume(int, uint32_t) {}

bool AudioOutMixer::Finish()
{
    return false;
}
