/*
 * Checks that messages from four sources, the table-line check, the runaway-scene report, a scene
 * start from a save slot and saving to a folder, name the precise thing that happened. Each of the
 * five cases runs its Said callable in a fresh game folder with a main.sin holding label A2 and
 * returns one message. The test requires each message to contain its phrase and to lack a
 * near-miss phrase.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "TestGameFolder.h"
#include "data/SaveSlots.h"
#include "data/TableCheck.h"
#include "modes/ScriptFaults.h"
#include "platform/FileLookup.h"
#include "script/ScriptEngine.h"
#include "support/MessageBoxRecorder.h"
#include "testplay/SceneStart.h"

namespace {

// The one message a case gives, collected whichever way it is said.
using Said = std::function<std::string(const TestGameFolder& game)>;

std::string TableMessage(std::string_view bytes)
{
    std::string said;
    // Each reported problem becomes one "file:line: message" line.
    CheckTableLines(4, bytes, [&](std::string_view file, int line, const std::string& message) {
        said += std::string(file) + ":" + std::to_string(line) + ": " + message + "\n";
    });
    return said;
}

// The box a scene that never waits ends with, for a script of `lines` after its first.
std::string RunawayMessage(const std::string& lines)
{
    CScriptEngine engine;
    // The script is "#%%" followed by the case's lines.
    engine.LoadFromMemory("#%%\n" + lines, "staff.sin");
    engine.SetStepLimit(5000);
    ScriptArgs args;
    int count = 0;
    // Steps run until End or until 100000 steps, whichever comes first; the engine's own limit is
    // 5000.
    for (int step = 0; step < 100000 && engine.Step(args, &count) != ScriptCode::End; ++step) {
    }
    // The recorder is made after the run, so it collects only the box from ReportRunawayScene.
    MessageBoxRecorder boxes;
    ReportRunawayScene(engine);
    // "" when no box was shown, which then fails the case's "says" check.
    return boxes.texts.empty() ? "" : boxes.texts.front();
}

std::string Repeated(const std::string& line, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

} // namespace

// Each message says what happened, not something near it.
TEST(Messages, SayWhatHappened)
{
    struct Case {
        const char* name;
        Said said;
        std::string says;
        std::string never;
    };
    const Case cases[] = {
        {"a NUL in a table row",
         [](const TestGameFolder&) { return TableMessage(std::string("Hero\0,10,20\n", 12) + "Other,1\n"); },
         "DAT\\char.dat:1: row cut short by a NUL byte", "at the end of the file"},
        {"a long staff roll that never loops",
         [](const TestGameFolder&) { return RunawayMessage(Repeated("a name in the roll\n", 200)); },
         "長く続きすぎる", "繰り返す"},
        {"a loop that never waits",
         [](const TestGameFolder&) { return RunawayMessage("#LABEL L\n#MUSIC x.mid\n#JMP L\n"); }, "繰り返す",
         "長く続き"},
        {"--slot 0 holding a week no game reaches",
         [](const TestGameFolder& game) {
             GameState state;
             // Week -1 is a week no game reaches, yet the file is still written to slot 0.
             state.week = -1;
             EXPECT_TRUE(WriteSaveFile(game.Root() / "SAVE" / "CVSAVE0.DAT", state));
             SceneStart start;
             return PrepareSceneStart("main.sin:A2", "0", start);
         },
         "save slot 0 was not loaded: ", "holds no game"},
        {"a save folder that cannot be made",
         [](const TestGameFolder& game) {
             game.WriteText("notafolder", "a file");
             // The path runs through a regular file, so the save folder cannot be made. The empty
             // path afterwards clears the setting for later cases.
             SetSaveFolder(game.Root() / "notafolder" / "corvan");
             GameState state;
             std::string problem;
             EXPECT_FALSE(SaveGame(state, 0, 1, &problem));
             SetSaveFolder({});
             return problem;
         },
         "CVSAVE0.DAT: a part of its folder is a file, not a folder", "No such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGameFolder game("messages");
        game.WriteText("SIN/main.sin", "#%%\n#LABEL A2\nhello\n");
        SetGameFolder(game.Root());
        const std::string said = c.said(game);
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(said.find(c.never), std::string::npos) << said;
        // The game folder goes back to "." so that later cases and tests do not use a folder that
        // has been removed.
        SetGameFolder(".");
    }
}
