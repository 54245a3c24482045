#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Everything a player or a replay can say on the command line.
struct CommandLine {
    std::string dataDir;        // empty: the current folder when it looks like a game, else the demo
    std::string saveDir;        // empty: the game folder's SAVE when writable, else the XDG data folder
    bool verbose = false;
    int scale = 0;              // 0: the largest whole factor that fits the desktop
    bool fullscreen = false;
    bool smooth = false;
    std::string fontFile;
    std::string latinFontFile;  // --latin-font: Latin, Greek and Cyrillic of translations and our texts
    std::string langDir;        // translations of the scripts' texts shown while playing
    int tickRate = 60;
    bool headless = false;
    std::string inputFile;
    std::string shotsDir;
    std::optional<int64_t> epoch;  // headless: what time() reads at the start; unset: the default
    std::string recordFile;        // windowed: where the session is written as an input file
    bool mute = false;
    bool noMusic = false;
    bool noSound = false;
    std::string soundfont;
    std::string audioOut;
    std::string settingsFile;   // --settings; windowed runs default to the player's settings.ini
    bool continueGame = false;  // --continue: start from the newest save
    bool help = false;
    bool version = false;
    std::string startScene;  // "main.sin:A12": runs that label as a scene instead of the title
    std::string startSlot;   // with startScene: "0" to "2" or a slot file; empty: a new game
    bool testPlay = false;   // the test-play panel on F8
    bool watch = false;      // with testPlay: reload by itself when a game file changes
    std::string dataFileName = "Corvan.DAT";  // stored and not used further, as the game does
};

struct CommandLineResult {
    std::optional<CommandLine> options;
    std::string error;  // one line, set when options is empty
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);

const char* CommandLineUsage();

// Whole seconds since 1970 in plain digits, up to the end of year 9999: what --epoch and an
// input file's "epoch" line accept. False leaves out alone.
bool ParseSeconds(const std::string& text, int64_t& out);

// Why `dir` cannot be played: one line naming it and saying that it cannot be read, is empty or
// holds no SIN, DAT or BMP folder (any case); empty when it looks like a game folder.
std::string GameFolderProblem(const std::string& dir);

// The game folder to use when --data is not given: the current folder when it holds a SIN,
// DAT or BMP folder (any case), else the bundled demo beside the program (its build's demo/ or
// the installed share/corvan/demo); empty when neither.
std::string DefaultDataDir(const std::string& exePath);
