/*
 * Turns the player's settings text into a Settings value and back, and finds where that text is
 * kept. ReadSettingsFile reads at most 1 MiB through ReadRegularFile and hands the text to
 * ParseSettings. ParseSettings strips comments and blank lines, splits each line at its first '='
 * and passes the trimmed key and value to ApplySetting. Each parser writes its field only when the
 * value is good, so a bad line keeps the earlier value. FormatSettings writes every key in a form
 * the parsers accept, and WriteSettingsFile stores that text through WriteFileAtomically.
 */
#include "settings/Settings.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "data/AtomicFile.h"
#include "platform/FileReader.h"

namespace {

// Strips spaces, tabs and carriage returns from both ends, the CR so that CRLF files parse;
// all-blank text gives "". Example: "  a b \r" gives "a b".
std::string Trim(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return "";
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// Accepts only base-10 text that strtol consumes whole and that lies in [low, high]; "12x" stops
// at 'x' and fails. errno is cleared first because strtol sets it only on overflow. The range
// check bounds the int cast, and `out` is untouched on failure.
bool ParseNumber(const std::string& text, int low, int high, int& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < low || v > high)
        return false;
    out = static_cast<int>(v);
    return true;
}

// Case-sensitive: "Yes" or "TRUE" is a bad value.
bool ParseYesNo(const std::string& text, bool& out)
{
    if (text == "yes" || text == "true" || text == "on" || text == "1") {
        out = true;
        return true;
    }
    if (text == "no" || text == "false" || text == "off" || text == "0") {
        out = false;
        return true;
    }
    return false;
}

bool ParseSkip(const std::string& text, SkipKind& out)
{
    if (text == "read" || text == "all") {
        out = text == "read" ? SkipKind::Read : SkipKind::All;
        return true;
    }
    return false;
}

// "default" gives text_speed the game's own pace back.
bool ParseTextSpeed(const std::string& text, int& out)
{
    // 0 is matched before the range check because it is below kMinTextSpeed; "4" is a bad value,
    // "5" is five characters per second.
    if (text == "default" || text == "0") {
        out = 0;
        return true;
    }
    return ParseNumber(text, Settings::kMinTextSpeed, Settings::kMaxTextSpeed, out);
}

// Applies one key; "" when it took, else what was wrong.
std::string ApplySetting(const std::string& key, const std::string& value, Settings& s)
{
    // Keys match case-sensitively, and scale takes 0 to 16.
    bool ok = false;
    if (key == "music_volume")
        ok = ParseNumber(value, 0, Settings::kMaxVolume, s.musicVolume);
    else if (key == "sound_volume")
        ok = ParseNumber(value, 0, Settings::kMaxVolume, s.soundVolume);
    else if (key == "text_speed")
        ok = ParseTextSpeed(value, s.textSpeed);
    else if (key == "auto_delay")
        ok = ParseNumber(value, Settings::kMinAutoDelay, Settings::kMaxAutoDelay, s.autoDelay);
    else if (key == "skip")
        ok = ParseSkip(value, s.skip);
    else if (key == "scale")
        ok = ParseNumber(value, 0, 16, s.scale);
    else if (key == "fullscreen")
        ok = ParseYesNo(value, s.fullscreen);
    else if (key == "smooth")
        ok = ParseYesNo(value, s.smooth);
    else if (key == "confirm_quit")
        ok = ParseYesNo(value, s.confirmQuit);
    else if (key == "battle_notice")
        ok = ParseYesNo(value, s.battleNotice);
    else if (key == "click_finishes_line")
        ok = ParseYesNo(value, s.clickFinishesLine);
    else if (key == "screen_comforts")
        ok = ParseYesNo(value, s.screenComforts);
    else if (key == "hints")
        ok = ParseYesNo(value, s.hints);
    else
        return "unknown key '" + key + "'";
    return ok ? "" : "bad value '" + value + "' for " + key;
}

} // namespace

void ParseSettings(const std::string& text, const std::string& name, Settings& settings,
                   std::vector<std::string>& messages)
{
    std::istringstream in(text);
    std::string line;
    // number counts every line, comments and blanks included, so messages name the file's own
    // line. A repeated key takes its last good value, and messages are appended to what the caller
    // already holds.
    for (int number = 1; std::getline(in, line); ++number) {
        // Everything from the first '#' on is dropped, so no value can contain '#'.
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.resize(hash);
        line = Trim(line);
        if (line.empty())
            continue;
        // Split at the first '=' only: "a = b = c" hands ApplySetting the value "b = c", which no
        // parser accepts.
        const size_t equals = line.find('=');
        std::string problem;
        if (equals == std::string::npos)
            problem = "expected key = value";
        else
            problem = ApplySetting(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), settings);
        if (!problem.empty())
            messages.push_back(name + ":" + std::to_string(number) + ": " + problem);
    }
}

bool ReadSettingsFile(const std::filesystem::path& path, Settings& settings, std::vector<std::string>& messages)
{
    // A settings file is a few lines; anything past this is not one.
    constexpr size_t kMaxSettingsBytes = size_t(1) << 20;
    std::string text;
    const FileReadResult read = ReadRegularFile(path, kMaxSettingsBytes, text);
    // A missing file returns true with no message and the settings as they were.
    if (read.status == FileReadStatus::kMissing)
        return true;
    if (!read.Ok()) {
        messages.push_back(path.string() + ": " + (read.why.empty() ? "cannot be read" : read.why) +
                           "; the defaults apply");
        return false;
    }
    ParseSettings(text, path.string(), settings, messages);
    return true;
}

std::string FormatSettings(const Settings& s)
{
    auto yesNo = [](bool b) { return b ? "yes" : "no"; };
    std::ostringstream out;
    // The header starts with '#', which ParseSettings skips; textSpeed 0 is written as "default"
    // and skip as read or all, which the parsers map back to the same values.
    out << "# corvan settings; command-line options override them for one run\n"
        << "music_volume = " << s.musicVolume << "\n"
        << "sound_volume = " << s.soundVolume << "\n"
        << "text_speed = " << (s.textSpeed == 0 ? std::string("default") : std::to_string(s.textSpeed)) << "\n"
        << "auto_delay = " << s.autoDelay << "\n"
        << "skip = " << (s.skip == SkipKind::Read ? "read" : "all") << "\n"
        << "scale = " << s.scale << "\n"
        << "fullscreen = " << yesNo(s.fullscreen) << "\n"
        << "smooth = " << yesNo(s.smooth) << "\n"
        << "confirm_quit = " << yesNo(s.confirmQuit) << "\n"
        << "battle_notice = " << yesNo(s.battleNotice) << "\n"
        << "click_finishes_line = " << yesNo(s.clickFinishesLine) << "\n"
        << "screen_comforts = " << yesNo(s.screenComforts) << "\n"
        << "hints = " << yesNo(s.hints) << "\n";
    return out.str();
}

bool WriteSettingsFile(const std::filesystem::path& path, const Settings& settings, std::string* why)
{
    const std::string text = FormatSettings(settings);
    return WriteFileAtomically(path, text.data(), text.size(), why);
}

std::filesystem::path DefaultSettingsPath(const std::string& xdgConfigHome, const std::string& home)
{
    std::filesystem::path base;
    // Only an absolute XDG_CONFIG_HOME counts: "rel" with HOME "/h" gives
    // /h/.config/corvan/settings.ini, while "/x" gives /x/corvan/settings.ini.
    if (!xdgConfigHome.empty() && xdgConfigHome[0] == '/')
        base = xdgConfigHome;
    else if (!home.empty())
        base = std::filesystem::path(home) / ".config";
    else
        return {};
    return base / "corvan" / "settings.ini";
}

std::filesystem::path DefaultSettingsPath()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // An unset variable is passed as empty, so with both unset the path is empty.
    return DefaultSettingsPath(xdg ? xdg : "", home ? home : "");
}
