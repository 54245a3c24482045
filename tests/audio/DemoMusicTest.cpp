/*
 * Checks that the demo's generated music folder holds MIDI files whose timed length is between one
 * second and one minute, and wave files that load and last at most two seconds. The test is
 * skipped when open.mid is not in the build tree's demo folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "audio/WaveFile.h"
#include "platform/headless/MidiLength.h"

namespace {

// The demo's generated music must be what the devices accept: MIDI the sequencer can time and
// waves the loader takes.
TEST(DemoMusic, GeneratedFilesLoad)
{
    std::filesystem::path dir = std::filesystem::path(CORVAN_BINARY_DIR) / "demo" / "MUSIC";
    if (!std::filesystem::exists(dir / "open.mid"))
        GTEST_SKIP() << "the demo music is not built";
    for (const char* name : {"open.mid", "scene.mid", "battle.mid", "win.mid", "lose.mid"}) {
        std::ifstream in(dir / name, std::ios::binary);
        // Reads the whole file. A missing file gives an empty vector, which MidiLengthMs refuses,
        // so the assertion stops at that name.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto length = MidiLengthMs(bytes);
        ASSERT_TRUE(length) << name;
        EXPECT_GE(*length, 1000u) << name;
        EXPECT_LE(*length, 60000u) << name;
    }
    for (const char* name : {"select_se.wav", "chime.wav", "hit.wav"}) {
        std::string why;
        auto wave = ReadWaveFile(dir / name, &why);
        ASSERT_TRUE(wave) << name << ": " << why;
        EXPECT_LE(WaveDurationMs(wave->format, wave->data.size()), 2000u) << name;
    }
}

} // namespace
