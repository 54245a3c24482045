/*
 * Checks the settings file and how a run chooses its settings. ParseSettings reads each key and
 * reports each bad line by file and line number. WriteSettingsFile and ReadSettingsFile round-trip
 * without leaving a temporary, and DefaultSettingsPath picks the config folder. SettingsForRun
 * decides which file reaches a run and lets command-line options override it. The last test puts a
 * folder and then a named pipe where the settings file and READ.DAT would be, and expects each
 * refused once without blocking.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <utility>

#include "app/CommandLine.h"
#include "app/RunSettings.h"
#include "app/TestGameFolder.h"
#include "comforts/ReadMarks.h"
#include "settings/Settings.h"

TEST(SettingsFile, ReadsEveryKeyAndNamesEachBadLine)
{
    const std::string text =
        "# mine\n"
        "music_volume = 40\n"
        "sound_volume=0   # quiet\n"
        "text_speed = 45\n"
        "auto_delay = 120\n"
        "skip = all\n"
        "scale = 3\n"
        "fullscreen = yes\n"
        "smooth = no\n"
        "confirm_quit = no\n"
        "volume = 3\n"           // 11: unknown key
        "music_volume = 101\n"   // 12: out of range, 40 stands
        "auto_delay = 2\n"       // 13: under the floor
        "skip = some\n"          // 14
        "just words\n";          // 15
    Settings s;
    std::vector<std::string> messages;
    ParseSettings(text, "my.ini", s, messages);
    EXPECT_EQ(s.musicVolume, 40);
    EXPECT_EQ(s.soundVolume, 0);
    EXPECT_EQ(s.textSpeed, 45);
    EXPECT_EQ(s.autoDelay, 120);
    EXPECT_EQ(s.skip, SkipKind::All);
    EXPECT_EQ(s.scale, 3);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_FALSE(s.smooth);
    EXPECT_FALSE(s.confirmQuit);
    ASSERT_EQ(messages.size(), 5u);
    for (size_t i = 0; i < messages.size(); ++i)
        EXPECT_EQ(messages[i].rfind("my.ini:" + std::to_string(11 + i) + ": ", 0), 0u) << messages[i];
}

TEST(SettingsFile, WritesWhatItReadsBackAndKeepsNoTemporaryFile)
{
    TestGameFolder folder("settingsfile");
    Settings s;
    s.musicVolume = 30;
    s.textSpeed = 0;
    s.skip = SkipKind::All;
    s.smooth = true;
    s.confirmQuit = false;
    const auto path = folder.Root() / "config" / "corvan" / "settings.ini";
    ASSERT_TRUE(WriteSettingsFile(path, s));
    Settings back;
    // This field starts different from what was written, so the comparison shows that the read
    // replaced it.
    back.musicVolume = 99;
    std::vector<std::string> messages;
    ASSERT_TRUE(ReadSettingsFile(path, back, messages));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(back, s);
    // Only settings.ini may remain in its folder; a temporary left behind would make the count 2.
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(path.parent_path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(SettingsFile, LivesInTheXdgConfigFolder)
{
    // An absolute config base is used as given. A relative one is passed over for the home
    // folder's .config, and with both empty there is no path.
    EXPECT_EQ(DefaultSettingsPath("/x/conf", "/home/p"), std::filesystem::path("/x/conf/corvan/settings.ini"));
    EXPECT_EQ(DefaultSettingsPath("relative", "/home/p"), std::filesystem::path("/home/p/.config/corvan/settings.ini"));
    EXPECT_EQ(DefaultSettingsPath("", ""), std::filesystem::path());
}

TEST(SettingsFile, OnlyANamedFileReachesAHeadlessRunAndOptionsWin)
{
    TestGameFolder folder("settingsrun");
    folder.WriteText("player.ini", "music_volume = 20\nscale = 2\nfullscreen = no\n");
    folder.WriteText("named.ini", "music_volume = 70\nscale = 2\n");
    const auto player = folder.Root() / "player.ini";
    // parse takes the options out of ParseCommandLine and dereferences them, so it is only used on
    // arguments that parse.
    auto parse = [](std::vector<std::string> args) { return *ParseCommandLine(args).options; };

    // A headless run without --settings gets default values rather than the player's file, so the
    // music volume is the default 100.
    RunSettings headless = SettingsForRun(parse({"--headless", "--input", "x"}), player);
    EXPECT_EQ(headless.settings.musicVolume, 100) << "the player's file does not reach a replay";
    EXPECT_FALSE(headless.settings.confirmQuit) << "Esc in a replay quits as it always did";
    EXPECT_FALSE(headless.settings.screenComforts) << "a replay's screens follow the game's own rules";
    EXPECT_TRUE(headless.file.empty());

    const std::string named = (folder.Root() / "named.ini").string();
    RunSettings withFile = SettingsForRun(parse({"--headless", "--input", "x", "--settings", named}), player);
    EXPECT_EQ(withFile.settings.musicVolume, 70);
    EXPECT_TRUE(withFile.settings.confirmQuit);
    EXPECT_TRUE(withFile.settings.screenComforts);

    // A windowed run reads the player's file and takes its volume of 20, but --scale 4 and
    // --fullscreen override the file's scale 2 and fullscreen no.
    RunSettings windowed = SettingsForRun(parse({"--scale", "4", "--fullscreen"}), player);
    EXPECT_EQ(windowed.settings.musicVolume, 20);
    EXPECT_EQ(windowed.settings.scale, 4) << "the command line wins";
    EXPECT_TRUE(windowed.settings.fullscreen);
    EXPECT_EQ(windowed.file, player);

    EXPECT_FALSE(ParseCommandLine({"--settings"}).options) << "--settings needs a file";
    EXPECT_TRUE(parse({"--continue"}).continueGame);
}

// The settings file and READ.DAT are read as the game's other files are: a folder or a named
// pipe in their place is said once and counts as no file, and a pipe without a writer cannot
// hold the start (this test would hang).
TEST(SettingsFile, AFolderOrPipeInPlaceOfTheFilesIsRefusedWithoutWaiting)
{
    TestGameFolder folder("settingsodd");
    const std::filesystem::path dir = folder.Root() / "as-folder";
    const std::filesystem::path pipe = folder.Root() / "as-pipe";
    std::filesystem::create_directories(dir);
    // The pipe has no writer, and opening a FIFO for reading blocks until one appears. The readers
    // must therefore check the file's kind before opening it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    for (const auto& [path, kind] : {std::pair{dir, "a folder"}, std::pair{pipe, "a named pipe"}}) {
        Settings s;
        std::vector<std::string> messages;
        EXPECT_FALSE(ReadSettingsFile(path, s, messages));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(path.string()), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find(kind), std::string::npos) << messages[0];
        // A refused read leaves the settings at their defaults.
        EXPECT_EQ(s.musicVolume, Settings{}.musicVolume);

        ReadMarks marks;
        // A mark added first shows that Load empties the marks when the file is refused.
        marks.Add("main", 3);
        testing::internal::CaptureStderr();
        marks.Load(path);
        EXPECT_NE(testing::internal::GetCapturedStderr().find(kind), std::string::npos);
        EXPECT_TRUE(marks.Empty());
    }
}
