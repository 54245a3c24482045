#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "TestGameFolder.h"
#include "support/RunProgram.h"

namespace {

// A mono 8-bit wave of silence at 1000 Hz: `seconds` long.
std::string SilentWave(uint32_t seconds)
{
    const uint32_t bytes = seconds * 1000;
    auto le = [](std::string& s, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            s += char(uint8_t(v >> (8 * i)));
    };
    std::string w = "RIFF";
    le(w, 36 + bytes, 4);
    w += "WAVEfmt ";
    le(w, 16, 4);
    le(w, 1, 2);
    le(w, 1, 2);
    le(w, 1000, 4);
    le(w, 1000, 4);
    le(w, 1, 2);
    le(w, 8, 2);
    w += "data";
    le(w, bytes, 4);
    w += std::string(bytes, char(0x80));
    return w;
}

// Milliseconds of virtual time an --audio-out file covers (44.1 kHz, 16-bit stereo).
uint64_t CoveredMs(const std::filesystem::path& wav)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(wav, ec);
    return ec || size < 44 ? 0 : (size - 44) / 4 * 1000 / 44100;
}

// A story that starts with a sound of `seconds`; the title's new game is at (600, 330). A
// refused sound comes first, so its message says the scene has reached the long one.
void WriteStory(const TestGameFolder& game, uint32_t seconds)
{
    game.WriteText("MUSIC/long.wav", SilentWave(seconds));
    game.WriteText("MUSIC/bad.wav", "RIFF----WAVEnothing");
    game.WriteText("SIN/main.sin", "#%%\n#SOUND bad.wav\n#SOUND long.wav\nAfter the sound\n");
}

const char* const kToTheSound = "wait 1000\nexpect-mode Title\nmove 600 330\nclick 600 330\n";

} // namespace

// The boot's second and the sound's own time are all the virtual time the run covers.
TEST(SoundWait, AnyLineButCloseLetsTheScenesSoundEndAndCloseCutsItShort)
{
    TestGameFolder game("sound-wait");
    struct Case {
        uint32_t seconds;
        std::string after;
        uint64_t lowMs, highMs;
    } cases[] = {
        {3600, "close\n", 1000, 1100},
        {3, "tick 5\nexpect-mode Scene\nclose\n", 4000, 4100},
    };
    for (const Case& c : cases) {
        WriteStory(game, c.seconds);
        game.WriteText("input.txt", std::string(kToTheSound) + c.after);
        const auto wav = game.Root() / "out.wav";
        ProgramResult r = RunCorvanHeadless("--no-music --data " + game.Root().string() + " --input " +
                                            (game.Root() / "input.txt").string() + " --audio-out " + wav.string());
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_GE(CoveredMs(wav), c.lowMs) << c.after;
        EXPECT_LE(CoveredMs(wav), c.highMs) << c.after;
    }
}

// SIGTERM while the game waits for an hour's sound and for more input: the run ends as a close
// does, with the shell's status for the signal, an hour of virtual time short.
TEST(SoundWait, SigtermEndsAHeadlessRunThatWaitsForASound)
{
    TestGameFolder game("sound-term");
    WriteStory(game, 3600);
    const auto wav = game.Root() / "out.wav";
    int input[2], errors[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(errors), 0);
    const std::string program = std::string(CORVAN_BINARY_DIR) + "/bin/corvan";
    const std::string data = game.Root().string();
    const std::string out = wav.string();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(input[0], 0);
        dup2(errors[1], 2);
        close(input[1]);
        close(errors[0]);
        execl(program.c_str(), program.c_str(), "--headless", "--no-music", "--data", data.c_str(), "--input",
              "/dev/stdin", "--audio-out", out.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(input[0]);
    close(errors[1]);
    ASSERT_EQ(write(input[1], kToTheSound, std::strlen(kToTheSound)), ssize_t(std::strlen(kToTheSound)));

    // The refused sound's message comes as the scene reaches the long one.
    std::string said;
    char buffer[512];
    while (said.find("bad.wav") == std::string::npos) {
        const ssize_t n = read(errors[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        said.append(buffer, size_t(n));
    }
    ASSERT_NE(said.find("bad.wav"), std::string::npos) << said;

    // Sent until it lands while the driver waits for input; the loop only bounds a hang.
    fcntl(errors[0], F_SETFL, O_NONBLOCK);
    int status = 0;
    pid_t ended = 0;
    for (int tries = 0; tries < 300 && ended == 0; ++tries) {
        kill(child, SIGTERM);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        while (read(errors[0], buffer, sizeof buffer) > 0) {
        }
        ended = waitpid(child, &status, WNOHANG);
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    close(input[1]);
    close(errors[0]);
    ASSERT_EQ(ended, child) << "SIGTERM did not end the run";
    ASSERT_TRUE(WIFEXITED(status)) << "the run died of the signal instead of shutting down";
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_GE(CoveredMs(wav), 1000u);
    EXPECT_LE(CoveredMs(wav), 1100u) << "the sound's hour passed before the run ended";
}
