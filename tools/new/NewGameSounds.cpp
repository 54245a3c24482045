// The new game's music and click: a few bars of MIDI per mode and a short wave, written as
// bytes so the folder needs nothing but this tool.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "new/NewGame.h"

namespace newgame {

namespace {

void Put32BigEndian(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((v >> shift) & 0xFF);
}

void PutVariableLength(std::string& out, uint32_t v)
{
    char bytes[4];
    int n = 0;
    do {
        bytes[n++] = char(v & 0x7F);
        v >>= 7;
    } while (v);
    while (n--)
        out += char(bytes[n] | (n ? 0x80 : 0));
}

void PutLittle(std::string& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

} // namespace

// Format 0, 96 ticks a quarter: a melody of eight quarters over a held chord, in one of six
// keys so each mode sounds its own.
std::string TuneMidi(int variant)
{
    static const int kMelody[8] = {0, 4, 7, 12, 11, 7, 4, 2};
    const int root = 57 + (variant % 6) * 2;
    std::string track;
    auto event = [&](uint32_t delta, std::initializer_list<int> bytes) {
        PutVariableLength(track, delta);
        for (int b : bytes)
            track += char(b);
    };
    event(0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});  // 120 beats a minute
    event(0, {0xC0, 48});                              // strings hold the chord
    event(0, {0xC1, 0});                               // a piano plays the tune
    for (int note : {0, 4, 7})
        event(0, {0x90, root - 12 + note, 60});
    for (int i = 0; i < 8; ++i) {
        event(0, {0x91, root + kMelody[i], 90});
        event(96, {0x81, root + kMelody[i], 0});
    }
    for (int note : {0, 4, 7})
        event(0, {0x80, root - 12 + note, 0});
    event(0, {0xFF, 0x2F, 0x00});
    std::string file = "MThd";
    Put32BigEndian(file, 6);
    file += std::string("\x00\x00\x00\x01\x00\x60", 6);
    file += "MTrk";
    Put32BigEndian(file, uint32_t(track.size()));
    return file + track;
}

// 60 ms of a falling tone, 22050 Hz, 16-bit mono PCM.
std::string ClickWave()
{
    constexpr int kRate = 22050;
    constexpr int kSamples = kRate * 60 / 1000;
    std::string pcm;
    for (int i = 0; i < kSamples; ++i) {
        const double t = double(i) / kRate;
        const double fade = 1.0 - double(i) / kSamples;
        const double phase = 2 * std::numbers::pi * (1200.0 - 6000.0 * t) * t;
        const auto sample = int16_t(std::lround(9000.0 * fade * std::sin(phase)));
        PutLittle(pcm, uint16_t(sample), 2);
    }
    std::string file = "RIFF";
    PutLittle(file, uint32_t(36 + pcm.size()), 4);
    file += "WAVEfmt ";
    PutLittle(file, 16, 4);
    PutLittle(file, 1, 2);  // PCM
    PutLittle(file, 1, 2);  // mono
    PutLittle(file, kRate, 4);
    PutLittle(file, kRate * 2, 4);
    PutLittle(file, 2, 2);
    PutLittle(file, 16, 2);
    file += "data";
    PutLittle(file, uint32_t(pcm.size()), 4);
    return file + pcm;
}

} // namespace newgame
