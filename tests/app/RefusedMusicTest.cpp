#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "TestGameFolder.h"
#include "support/RunProgram.h"

namespace {

// A format-1 MIDI file of 200 one-note tracks: more than the synthesizer takes, so it loads
// nothing, while our own reader finds a 200 ms piece.
std::string CrowdedMidi()
{
    auto be32 = [](std::string& s, uint32_t v) {
        for (int i = 3; i >= 0; --i)
            s += char(uint8_t(v >> (8 * i)));
    };
    std::string f = "MThd";
    be32(f, 6);
    f += std::string("\x00\x01\x00\xC8\x01\xE0", 6);
    const std::string track("\x00\x90\x3C\x64\x60\x80\x3C\x00\x00\xFF\x2F\x00", 12);
    for (int t = 0; t < 200; ++t) {
        f += "MTrk";
        be32(f, uint32_t(track.size()));
        f += track;
    }
    return f;
}

} // namespace

// The scene asks for the refused piece twice and the run goes on for two seconds of passes:
// one message names the file, and the game is not held by it beyond the message itself.
TEST(RefusedMusic, AHeadlessRunSaysOnceThatTheSynthesizerRefusesAPiece)
{
    TestGameFolder game("refused-music");
    game.WriteText("MUSIC/crowd.mid", CrowdedMidi());
    game.WriteText("SIN/main.sin", "#%%\n#MUSIC crowd.mid\nFirst\n#MUSIC crowd.mid\nSecond\n");
    game.WriteText("input.txt", "wait 1000\nexpect-mode Title\nmove 600 330\nclick 600 330\ntick 120\n"
                                "key enter\ntick 120\nclick 400 500\ntick 120\nclose\n");
    ProgramResult r = RunCorvanHeadless("--data " + game.Root().string() + " --input " +
                                        (game.Root() / "input.txt").string());
    ASSERT_EQ(r.status, 0) << r.out;
    std::istringstream lines(r.out);
    int naming = 0;
    for (std::string line; std::getline(lines, line);)
        naming += line.find("crowd.mid") != std::string::npos;
    EXPECT_EQ(naming, 1) << r.out;
    EXPECT_NE(r.out.find("synthesizer refuses"), std::string::npos) << r.out;
}
