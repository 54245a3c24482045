#pragma once
#include <filesystem>
#include <string>
#include <vector>

// What S skips: lines read in any earlier run, or every line up to the next choice.
enum class SkipKind { Read, All };

// The player's preferences, read from settings.ini and changed in the F1 panel. None of them
// changes a rule of the game: they are volumes, paces and how the window looks.
struct Settings {
    static constexpr int kMaxVolume = 100;
    static constexpr int kMinTextSpeed = 5;      // characters per second
    static constexpr int kMaxTextSpeed = 500;
    static constexpr int kMinAutoDelay = 10;     // milliseconds per character
    static constexpr int kMaxAutoDelay = 500;

    int musicVolume = kMaxVolume;
    int soundVolume = kMaxVolume;
    int textSpeed = 0;  // 0: the game's own pace, one byte per worker pass
    int autoDelay = 60;
    SkipKind skip = SkipKind::Read;
    int scale = 0;  // 0: the largest that fits
    bool fullscreen = false;
    bool smooth = false;
    bool confirmQuit = true;
    bool battleNotice = true;       // a notice after a battle says what it won or cost
    bool clickFinishesLine = true;  // a click while a line types shows it whole first
    // Screens behave as players expect where the game's own rule surprises them: a RUN ends
    // the battle, the killing blow is seen, hiding the balloons shows what is under them and
    // gives the frame back, no stale menu stands behind words, a tired ruler walks home, the
    // floor choice and the guest's place are said.
    bool screenComforts = true;
    // A hint where only a right click leads back, buttons lit under the pointer, a notice
    // after a save to a slot.
    bool hints = true;

    bool operator==(const Settings&) const = default;
};

// Reads `key = value` lines ('#' starts a comment) over `settings`. A line with an unknown key
// or a bad value leaves that setting alone and adds one message naming FILE:LINE; the other
// lines still apply. A missing file is no error (the defaults stand); false only when the file
// exists and cannot be read.
bool ReadSettingsFile(const std::filesystem::path& path, Settings& settings, std::vector<std::string>& messages);
// The same from text, `name` standing for the file in messages.
void ParseSettings(const std::string& text, const std::string& name, Settings& settings,
                   std::vector<std::string>& messages);

// Every key with its value, one a line, in a form ParseSettings reads back.
std::string FormatSettings(const Settings& settings);
// Written through the atomic writer (a link to the file stays a link); creates the folder.
// False when not written, `why` (when given) saying why in words.
bool WriteSettingsFile(const std::filesystem::path& path, const Settings& settings, std::string* why = nullptr);

// $XDG_CONFIG_HOME/corvan/settings.ini (an absolute XDG_CONFIG_HOME only), else
// $HOME/.config/corvan/settings.ini; empty when neither is known.
std::filesystem::path DefaultSettingsPath(const std::string& xdgConfigHome, const std::string& home);
std::filesystem::path DefaultSettingsPath();
