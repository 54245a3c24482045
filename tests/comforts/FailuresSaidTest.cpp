#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>

#include "ComfortGame.h"
#include "comforts/AutoSkipLayer.h"
#include "comforts/ReadMarks.h"
#include "comforts/SaveFiles.h"
#include "comforts/SavesLayer.h"
#include "comforts/SettingsLayer.h"
#include "data/AtomicFile.h"
#include "support/MessageBoxRecorder.h"

using namespace comforttest;

namespace {

const std::string kWeekStory = "#%%\nBefore the week\n#COMSTART\nAfter the week\n";

// Every write meets a full disk while it lives.
struct FullDisk {
    AtomicFileCalls previous = SetAtomicFileCallsForTests(
        {[](int, const void*, size_t) -> ssize_t { errno = ENOSPC; return -1; }, nullptr, nullptr});
    ~FullDisk() { SetAtomicFileCallsForTests(previous); }
};

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The last message said, after checking that it stands in the frame.
std::string SaidInTheFrame(ComfortGame& game, const MessageBoxRecorder& boxes)
{
    game.Ticks(1);
    EXPECT_TRUE(game.dlg->Overlays().HoldsGame()) << "the message is in the frame";
    game.dlg->OnKeyDown(WindowMessages::kKeyEnter);  // OK
    return boxes.texts.empty() ? "" : boxes.texts.back();
}

void ExpectSays(const std::string& said, std::initializer_list<const char*> parts)
{
    for (const char* part : parts)
        EXPECT_NE(said.find(part), std::string::npos) << "\"" << part << "\" in: " << said;
}

} // namespace

// A failed autosave, quick save or quick load is said in the frame with the reason in words and
// what became of the file; the old file is untouched.
TEST(FailuresSaid, SavesAndLoadsThatFailSayWhyAndWhatWasKept)
{
    TestGameFolder folder("failsaves");
    MessageBoxRecorder boxes;  // before the game, whose message queue tells it too
    ComfortGame game(folder, kWeekStory);
    game.Add<SavesLayer>(false, nullptr);
    game.NewGame();
    {
        FullDisk full;
        game.dlg->OnLButtonDown(5, 5);
        ASSERT_EQ(game.dlg->m_mode, CommandTurn);
    }
    ExpectSays(SaidInTheFrame(game, boxes),
               {"The autosave could not be written.", "CVAUTO.DAT: the disk is full", "There is no autosave yet."});

    game.dlg->OnKeyDown(WindowMessages::kKeyF5);
    const std::filesystem::path quick = folder.Root() / "saves" / kQuickSaveFile;
    const std::string before = ReadAll(quick);
    ASSERT_EQ(before.size(), kSaveImageSize);
    game.dlg->m_gameState.kingdomValues[0] = 777;
    {
        FullDisk full;
        game.dlg->OnKeyDown(WindowMessages::kKeyF5);
    }
    ExpectSays(SaidInTheFrame(game, boxes), {"The quick save could not be written.", "the disk is full",
                                             "The previous quick save is kept."});
    EXPECT_EQ(ReadAll(quick), before);

    folder.WriteText("saves/" + std::string(kQuickSaveFile), std::string(100, 'x'));
    game.dlg->OnKeyDown(WindowMessages::kKeyF9);
    game.AnswerYes();  // load it
    ExpectSays(SaidInTheFrame(game, boxes), {"CVQUICK.DAT could not be loaded.", "100 bytes, a save has 12764",
                                             "The game goes on as it was."});
    EXPECT_EQ(game.dlg->m_gameState.kingdomValues[0], 777);
}

// The settings panel's and the read marks' writes: said in the frame, the file left as it was;
// the marks, written at every scene's end, only once.
TEST(FailuresSaid, SettingsAndReadMarksThatCannotBeWrittenAreSaid)
{
    TestGameFolder folder("failsettings");
    MessageBoxRecorder boxes;
    ComfortGame game(folder, kWeekStory);
    const std::filesystem::path settingsFile = folder.Root() / "settings.ini";
    std::filesystem::create_directories(settingsFile);  // a folder where the file would go
    auto settings = std::make_shared<Settings>();
    game.Add<SettingsLayer>(settings, settingsFile, nullptr);
    game.Add<AutoSkipLayer>(settings, folder.Root() / "saves" / ReadMarks::kFileName);
    game.NewGame();

    game.dlg->OnKeyDown(WindowMessages::kKeyF1);
    game.dlg->OnKeyDown(WindowMessages::kKeyF1);  // closes the panel, which writes the file
    ExpectSays(SaidInTheFrame(game, boxes), {"The settings could not be written.", "is a folder, not a file",
                                             "the file is left as it was"});
    EXPECT_TRUE(std::filesystem::is_directory(settingsFile));

    const size_t saidBefore = boxes.texts.size();
    {
        FullDisk full;
        game.dlg->OnLButtonDown(5, 5);  // the scene ends at the command turn: the marks are written
        ASSERT_EQ(game.dlg->m_mode, CommandTurn);
        ExpectSays(SaidInTheFrame(game, boxes), {"could not be written", "READ.DAT: the disk is full"});
        game.dlg->OnLButtonDown(5, 5);
    }
    EXPECT_EQ(boxes.texts.size(), saidBefore + 1) << "said once, not at every scene";
    EXPECT_FALSE(std::filesystem::exists(folder.Root() / "saves" / ReadMarks::kFileName));
}
