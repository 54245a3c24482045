/*
 * Runs the built corvan and corvan-tool programs as child processes against a scratch folder, and
 * checks how they treat paths named on the command line that are not regular files. The scratch
 * folder holds a named pipe, a small script and a headless input script. A pipe or device must be
 * refused with a message, never opened and waited on, and never replaced. Every run goes through
 * RunBounded, so a program blocked on the pipe ends with the timeout's status instead of hanging
 * the test. Scratch makes the folder for one test and removes it when the test ends.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

const std::string kDemo = std::string(CORVAN_BINARY_DIR) + "/demo";
// Ends in a slash so the program name can be appended directly.
const std::string kBin = std::string(CORVAN_BINARY_DIR) + "/bin/";

// A program that waits on a pipe would hang the test: `timeout` turns that into status 124.
ProgramResult RunBounded(const std::string& program, const std::string& args)
{
    // 2>&1 puts error messages into the captured output where the cases search for them, and
    // </dev/null keeps the child from reading the test's own standard input.
    return RunCommand("timeout 30 " + kBin + program + " " + args + " 2>&1 </dev/null");
}

struct Scratch {
    // The process id keeps separate test processes apart, but tests in one process share this
    // name, so the constructor clears the folder before filling it.
    fs::path root = fs::temp_directory_path() / ("corvan-named-" + std::to_string(::getpid()));
    Scratch()
    {
        fs::remove_all(root);
        fs::create_directories(root);
        // Binary mode writes the line ends exactly as given.
        std::ofstream(root / "scene.sin", std::ios::binary) << "#%%\nhello\n";
        // To the title, then a new game: its first scene draws text.
        std::ofstream(root / "input.txt") << "wait 2000\ntick 2\nclick 600 330\ntick 5\nwait 500\ntick 5\n";
        ::mkfifo((root / "pipe").c_str(), 0600);
    }
    ~Scratch() { fs::remove_all(root); }
    // Returns a string rather than a path so it can be joined straight into command lines.
    std::string operator/(const char* name) const { return (root / name).string(); }
};

} // namespace

// Named on the command line, a named pipe is refused at once for writing and for reading: no
// tool and no run waits on it, and each says what it is.
TEST(NamedFiles, APipeNamedOnTheCommandLineIsRefusedWithoutWaiting)
{
    Scratch dir;
    const std::string headless = "--headless --data " + kDemo + " --input " + (dir / "input.txt") + " ";
    struct Case {
        const char* program;
        std::string args;
        bool fails;        // the run exits nonzero
        const char* says;  // in its output
    };
    // The font and soundfont cases expect a zero exit: the run goes on and only reports the pipe,
    // while a pipe given as an output or as a tool's input ends the run with an error.
    const Case cases[] = {
        {"corvan-tool", "save new " + kDemo + " " + (dir / "pipe"), true, "is a named pipe, not a file"},
        {"corvan-tool", "sin encode " + (dir / "scene.sin") + " -o " + (dir / "pipe"), true,
         "is a named pipe, not a file"},
        {"corvan-tool", "sin encode " + (dir / "pipe"), true, "is a named pipe, not a file"},
        {"corvan-tool", "panels " + kDemo + " " + (dir / "pipe"), true, "is a named pipe, not a file"},
        {"corvan", headless + "--audio-out " + (dir / "pipe"), true, "is a named pipe, not a file"},
        {"corvan", headless + "--font " + (dir / "pipe"), false,
         "cannot be opened as a font (it is a named pipe, not a file)"},
        {"corvan", headless + "--soundfont " + (dir / "pipe") + " --audio-out " + (dir / "out.wav"), false,
         "is a named pipe, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ProgramResult r = RunBounded(c.program, c.args);
        // 124 is the status timeout gives when it had to stop the program.
        EXPECT_NE(r.status, 124) << "waited on the pipe";
        EXPECT_EQ(r.status != 0, c.fails) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        // After every case the pipe must still be a pipe, so no program replaced it with a regular
        // file; later cases rely on it still being there.
        EXPECT_EQ(fs::status(dir.root / "pipe").type(), fs::file_type::fifo);
    }
}

TEST(NamedFiles, ADeviceIsNotReplacedByASave)
{
    Scratch dir;
    const fs::path device = dir.root / "full";
    // Creating a character device needs privileges, so an unprivileged run skips this test instead
    // of failing it.
    if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0)
        GTEST_SKIP() << "making a device node needs privileges this run does not have";
    const ProgramResult r = RunBounded("corvan-tool", "save new " + kDemo + " " + device.string());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("is a device, not a file"), std::string::npos) << r.out;
    // The node must still be a character device, not a file written in its place.
    EXPECT_EQ(fs::status(device).type(), fs::file_type::character);
}

TEST(NamedFiles, MuteWithAnAudioOutputSaysItWritesNone)
{
    Scratch dir;
    const ProgramResult r = RunBounded("corvan", "--headless --data " + kDemo + " --input " + (dir / "input.txt") +
                                              " --mute --audio-out " + (dir / "out.wav"));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("--mute plays nothing, so the audio output"), std::string::npos) << r.out;
    // With --mute the run still succeeds and prints a notice, but no WAV file is created.
    EXPECT_FALSE(fs::exists(dir.root / "out.wav"));
}
