/*
 * Turns the program's arguments into a CommandLine, and decides whether a folder can be played as
 * a game. ParseCommandLine reads the arguments once from left to right. An option that takes a
 * value consumes the next argument, whatever that argument looks like. The first failure returns
 * no options and a one-line message, and the cross-option checks run only after every argument has
 * been read. GameFolderProblem and DefaultDataDir share one test: a SIN, DAT or BMP subfolder, in
 * any letter case.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Accepts only a complete decimal number within the range, so "12" passes for 1 to 16 but "3x" and
// "17" fail. The empty check matters because strtol stops at once on "", leaving end on the
// terminator with v at 0. strtol also skips leading spaces and takes a sign, so " 5" and "+5"
// pass. A value too large for long is clamped by strtol and then fails the range test.
bool ParseInt(const std::string& text, int low, int high, int& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || v < low || v > high)
        return false;
    out = static_cast<int>(v);
    return true;
}

// Upper-casing the name lets "sin" and "Bmp" match. The error_code form of is_directory returns
// false on an error instead of throwing.
bool IsGameSubfolder(const fs::directory_entry& entry)
{
    std::string name = entry.path().filename().string();
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::error_code ec;
    return (name == "SIN" || name == "DAT" || name == "BMP") && entry.is_directory(ec);
}

bool LooksLikeGameFolder(const fs::path& dir)
{
    std::error_code ec;
    // An error while opening or stepping through the listing ends the search, so a folder that
    // cannot be read counts as no game folder.
    for (fs::directory_iterator d(dir, ec), end; !ec && d != end; d.increment(ec))
        if (IsGameSubfolder(*d))
            return true;
    return false;
}

} // namespace

bool ParseSeconds(const std::string& text, int64_t& out)
{
    // strtoll would take a leading space, "+" or "-", so requiring a digit first rejects "-1",
    // "+5" and " 5".
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])))
        return false;
    char* end = nullptr;
    // errno is cleared first so that an ERANGE left over from an earlier call cannot reject a
    // valid number.
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v > 253402300799LL)
        return false;
    out = v;
    return true;
}

const char* CommandLineUsage()
{
    return "usage: corvan [--data DIR] [--scale N] [--fullscreen] [--smooth] [--font FILE] [--lang DIR]\n"
           "              [--latin-font FILE]\n"
           "              [--tick-rate HZ] [--mute] [--no-music] [--no-sound] [--soundfont FILE]\n"
           "              [--record FILE] [--save-dir DIR] [--verbose] [--settings FILE] [--continue]\n"
           "              [--start SCRIPT:LABEL [--slot 0-2|FILE]] [--test-play [--watch]]\n"
           "              [--headless --input FILE [--shots DIR] [--audio-out FILE.wav] [--epoch SECONDS]]\n"
           "              [--help] [--version] [DATAFILE]\n"
           "Saves go to the game folder's SAVE when it can be written, else to\n"
           "$XDG_DATA_HOME/corvan/<game>/SAVE (~/.local/share/corvan/<game>/SAVE), <game> being\n"
           "the game folder's name; --save-dir DIR chooses the folder, --verbose prints it.\n"
           "--lang DIR shows the translations in DIR/<script>.po (made from corvan-tool po extract);\n"
           "a plain name such as --lang en takes the game's own translation in its lang/en folder;\n"
           "--font FILE draws them in a face that holds their script; --latin-font FILE names the\n"
           "face for their Latin, Greek and Cyrillic (DejaVu Serif unless given).\n"
           "--start main.sin:A12 plays that label of that script instead of the title, with a new\n"
           "game's state or the state of --slot. --test-play opens a panel on F8 that shows and sets\n"
           "the script's variables, jumps to labels and reloads edited scripts, tables and pictures;\n"
           "with --watch it reloads by itself when a script, table or picture changes.\n";
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLine cl;
    bool haveDataFile = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Incrementing i here makes the outer loop skip the value, so {"--scale", "3"} sets scale
        // to 3 and ends with i at 1. A value is never checked for a leading dash, so "--data
        // --scale" takes "--scale" as the folder.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        // With {"--scale"} alone there is no next argument, and the result is "option --scale
        // needs a value".
        auto missing = [&]() { return CommandLineResult{std::nullopt, "option " + a + " needs a value"}; };
        std::string text;
        if (a == "--data") {
            if (!value(cl.dataDir)) return missing();
        } else if (a == "--save-dir") {
            if (!value(cl.saveDir)) return missing();
        } else if (a == "--verbose") {
            cl.verbose = true;
        } else if (a == "--scale") {
            if (!value(text)) return missing();
            if (!ParseInt(text, 1, 16, cl.scale))
                return {std::nullopt, "--scale wants a whole number from 1 to 16, not '" + text + "'"};
        } else if (a == "--tick-rate") {
            if (!value(text)) return missing();
            if (!ParseInt(text, 1, 1000, cl.tickRate))
                return {std::nullopt, "--tick-rate wants a rate from 1 to 1000 Hz, not '" + text + "'"};
        } else if (a == "--fullscreen") {
            cl.fullscreen = true;
        } else if (a == "--smooth") {
            cl.smooth = true;
        } else if (a == "--font") {
            if (!value(cl.fontFile)) return missing();
        } else if (a == "--latin-font") {
            if (!value(cl.latinFontFile)) return missing();
        } else if (a == "--lang") {
            if (!value(cl.langDir)) return missing();
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--input") {
            if (!value(cl.inputFile)) return missing();
        } else if (a == "--shots") {
            if (!value(cl.shotsDir)) return missing();
        } else if (a == "--epoch") {
            if (!value(text)) return missing();
            int64_t seconds = 0;
            if (!ParseSeconds(text, seconds))
                return {std::nullopt, "--epoch wants a time in whole seconds from 0, not '" + text + "'"};
            cl.epoch = seconds;
        } else if (a == "--record") {
            if (!value(cl.recordFile)) return missing();
        } else if (a == "--mute") {
            cl.mute = true;
        } else if (a == "--no-music") {
            cl.noMusic = true;
        } else if (a == "--no-sound") {
            cl.noSound = true;
        } else if (a == "--soundfont") {
            if (!value(cl.soundfont)) return missing();
        } else if (a == "--audio-out") {
            if (!value(cl.audioOut)) return missing();
        } else if (a == "--start") {
            if (!value(cl.startScene)) return missing();
            const size_t colon = cl.startScene.find(':');
            // Only the first colon splits the value: ":A12" (colon at 0), "main.sin" (no colon)
            // and "main.sin:" (colon last) are refused, while "main.sin:A12" passes.
            if (colon == 0 || colon == std::string::npos || colon + 1 == cl.startScene.size())
                return {std::nullopt, "--start wants SCRIPT:LABEL (main.sin:A12, say), not '" + cl.startScene + "'"};
        } else if (a == "--slot") {
            if (!value(cl.startSlot)) return missing();
            if (cl.startSlot.empty())
                return {std::nullopt, "--slot wants 0, 1, 2 or a slot file"};
        } else if (a == "--test-play") {
            cl.testPlay = true;
        } else if (a == "--watch") {
            cl.watch = true;
        } else if (a == "--settings") {
            if (!value(cl.settingsFile)) return missing();
        } else if (a == "--continue") {
            cl.continueGame = true;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--version") {
            cl.version = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return {std::nullopt, "unknown option " + a};
        } else if (haveDataFile) {
            return {std::nullopt, "unexpected argument " + a};
        } else {
            haveDataFile = true;
            // An empty argument still uses up the one data-file place but keeps the default name.
            if (!a.empty())
                cl.dataFileName = a;
        }
    }
    // Help and version return before the combination checks, so "--help --watch" still prints the
    // usage.
    if (cl.help || cl.version)
        return {cl, ""};
    if (cl.headless && cl.inputFile.empty())
        return {std::nullopt, "--headless needs --input FILE"};
    // The optional tests true whenever --epoch was given, so even "--epoch 0" is refused without
    // --headless.
    if (!cl.headless && (!cl.inputFile.empty() || !cl.shotsDir.empty() || !cl.audioOut.empty() || cl.epoch))
        return {std::nullopt, "--input, --shots, --audio-out and --epoch are for --headless runs"};
    if (!cl.startSlot.empty() && cl.startScene.empty())
        return {std::nullopt, "--slot is for --start: it gives the scene a slot's state"};
    if (cl.watch && !cl.testPlay)
        return {std::nullopt, "--watch is for --test-play: it reloads as the panel's Reload does"};
    if (cl.headless && !cl.recordFile.empty())
        return {std::nullopt, "--record is for windowed runs; a headless run already has its input file"};
    return {cl, ""};
}

std::string GameFolderProblem(const std::string& dir)
{
    std::error_code ec;
    // Failing to open the folder and failing partway through the listing give the same message but
    // are checked apart.
    fs::directory_iterator d(dir, ec);
    if (ec)
        return dir + ": cannot read the folder (" + ec.message() + ")";
    bool empty = true;
    for (fs::directory_iterator end; !ec && d != end; d.increment(ec)) {
        empty = false;
        if (IsGameSubfolder(*d))
            return "";
    }
    if (ec)
        return dir + ": cannot read the folder (" + ec.message() + ")";
    // A folder that lists without error but has no entries gets its own message, separate from the
    // one for a folder lacking SIN, DAT and BMP.
    if (empty)
        return dir + ": the folder is empty, not a game folder";
    return dir + ": no SIN, DAT or BMP folder in it, not a game folder";
}

std::string DefaultDataDir(const std::string& exePath)
{
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    // A game in the current folder wins over any bundled demo.
    if (!ec && LooksLikeGameFolder(cwd))
        return cwd.string();
    if (!exePath.empty()) {
        // build/bin/corvan finds build/demo; an installed PREFIX/bin/corvan its share/corvan/demo.
        const fs::path prefix = fs::path(exePath).parent_path().parent_path();
        for (const fs::path& demo : {prefix / "demo", prefix / "share" / "corvan" / "demo"})
            if (LooksLikeGameFolder(demo))
                return fs::weakly_canonical(demo, ec).string();
    }
    return "";
}
