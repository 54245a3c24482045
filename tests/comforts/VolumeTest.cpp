/*
 * Runs the game headless on a script that plays a wave of constant level, once untouched and once
 * after the sound volume is lowered five steps in the settings panel. It reads the audio the game
 * wrote and measures its loudest sample. The settings file starts at 100, and after both runs it
 * must hold the panel's 50.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/TestGameFolder.h"
#include "support/RunProgram.h"

namespace {

constexpr int16_t kLevel = 8000;

// A 16-bit mono wave of one level, 0.3 s at 22050 Hz.
std::string FlatWave()
{
    // 0.3 s at 22050 Hz is 6615 frames, or 13230 data bytes at two bytes each.
    const uint32_t frames = 22050 * 3 / 10;
    std::string data;
    for (uint32_t i = 0; i < frames; ++i) {
        data.push_back(char(kLevel & 0xFF));
        data.push_back(char(kLevel >> 8));
    }
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // A 44-byte header: RIFF size 36 plus the data, a 16-byte fmt chunk for mono 16-bit PCM at
    // 22050 Hz with byte rate 44100 and block size 2, then the data chunk.
    return "RIFF" + u32(36 + uint32_t(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(22050) +
           u32(44100) + u16(2) + u16(16) + "data" + u32(uint32_t(data.size())) + data;
}

// The loudest sample of a 44-byte-header wave the game wrote.
int Loudest(const std::filesystem::path& wav)
{
    std::ifstream in(wav, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int loudest = 0;
    // Reading starts after the 44-byte header and takes each pair as a signed 16-bit little-endian
    // sample.
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
        loudest = std::max(loudest, std::abs(int(int16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8)))));
    return loudest;
}

} // namespace

TEST(SettingsPanel, TheSoundVolumeSetInThePanelIsHeardInTheAudioOutput)
{
    TestGameFolder game("volume");
    game.WriteText("MUSIC/beep.wav", FlatWave());
    game.WriteText("SIN/main.sin", "#%%\n#SOUND beep.wav\nHeard it\n");
    game.WriteText("settings.ini", "sound_volume = 100\n");
    // F1 on the title, down to the sound volume, five steps of ten down, closed; then the story.
    const std::string panel = "key f1\nkey down\nkey left\nkey left\nkey left\nkey left\nkey left\nkey esc\n";
    struct Case {
        std::string keys;
        int level;
    } cases[] = {{"", kLevel}, {panel, kLevel / 2}};
    for (const Case& c : cases) {
        // Each run waits at the title, works the panel if the case has keys, clicks at 600,330 and
        // expects the scene, then ticks 5 times and closes.
        game.WriteText("input.txt", "wait 1000\nexpect-mode Title\n" + c.keys + "move 600 330\nclick 600 330\n"
                                    "expect-mode Scene\ntick 5\nclose\n");
        const auto wav = game.Root() / "out.wav";
        ProgramResult r = RunCorvanHeadless("--data " + game.Root().string() + " --input " +
                                            (game.Root() / "input.txt").string() + " --audio-out " + wav.string() +
                                            " --settings " + (game.Root() / "settings.ini").string());
        ASSERT_EQ(r.status, 0) << r.out;
        // The level must be within 2 percent, so the panel case expects about 4000 from 8000.
        EXPECT_NEAR(Loudest(wav), c.level, c.level / 50) << c.keys;
    }
    std::ifstream written(game.Root() / "settings.ini");
    std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("sound_volume = 50"), std::string::npos) << "closing the panel wrote the file:\n" << text;
}
