/*
 * Drives a test game through its save features: the autosave written as a command turn starts, the
 * F5 quick save, the F9 quick load behind a question, the turn file that records which ruler was
 * acting, choosing the newest loadable save for Continue, and the slot description on the title's
 * load list. Each test makes a TestGameFolder and starts a ComfortGame on kWeekStory, where the
 * third script line starts the week's command turn. It adds the layers under test, then feeds
 * clicks, keys and ticks through game.dlg. It checks files on disk, the mode, the mode stack and
 * what the overlays draw.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "ComfortGame.h"
#include "comforts/HistoryLayer.h"
#include "comforts/NoticeOverlay.h"
#include "comforts/SaveFiles.h"
#include "comforts/SavesLayer.h"
#include "comforts/SlotInfo.h"
#include "comforts/SlotInfoLayer.h"
#include "comforts/TurnState.h"
#include "gfx/PanelCells.h"
#include "gfx/WindowFrame.h"
#include "overlay/DialogOverlay.h"

using namespace comforttest;

namespace {

// A line, then the week's command turn, then the story goes on.
const std::string kWeekStory = "#%%\nBefore the week\n#COMSTART\nAfter the week\n";

// Every save file of these tests sits in the folder's saves subfolder.
std::filesystem::path SavePath(const TestGameFolder& folder, const std::string& name)
{
    return folder.Root() / "saves" / name;
}

// Sets the file's modification time ageSeconds into the past, so that several saves written in one
// test get a clear newest-to-oldest order.
void WriteSaveOfWeek(const TestGameFolder& folder, const std::string& name, int32_t week, int ageSeconds)
{
    GameState state;
    state.week = week;
    state.scriptLine = 2;  // the command turn's line
    const auto path = SavePath(folder, name);
    ASSERT_TRUE(WriteSaveFile(path, state));
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                               std::chrono::seconds(ageSeconds));
}

} // namespace

TEST(Saves, AutosaveAtTheTurnQuickSaveOnF5AndF9LoadsItAfterAsking)
{
    TestGameFolder folder("saves");
    ComfortGame game(folder, kWeekStory);
    HistoryLayer& history = game.Add<HistoryLayer>();
    // The callback passed to SavesLayer clears the history; the last check of the test shows that
    // it runs when a quick save is loaded.
    game.Add<SavesLayer>(false, [&history] { history.Clear(); });
    game.NewGame();
    // No autosave exists yet, because the story is still on its first text line.
    EXPECT_FALSE(std::filesystem::exists(SavePath(folder, kAutoSaveFile)));
    // The click moves past the first text line onto the command-turn line.
    game.dlg->OnLButtonDown(5, 5);
    ASSERT_EQ(game.dlg->m_mode, CommandTurn);
    EXPECT_TRUE(std::filesystem::exists(SavePath(folder, kAutoSaveFile))) << "written as the turn starts";
    // The autosave is a full save image, the same size as any other save.
    EXPECT_EQ(std::filesystem::file_size(SavePath(folder, kAutoSaveFile)), kSaveImageSize);

    // The quick save takes 4321, and memory is then set to 1, so each later check shows which
    // state is in force.
    game.dlg->m_gameState.kingdomValues[0] = 4321;
    game.dlg->OnKeyDown(WindowMessages::kKeyF5);
    ASSERT_TRUE(std::filesystem::exists(SavePath(folder, kQuickSaveFile)));
    EXPECT_TRUE(game.dlg->Overlays().Draws()) << "says so on screen";
    // The notice draws without holding the game, so play goes on under it.
    EXPECT_FALSE(game.dlg->Overlays().HoldsGame());
    // Advancing the test clock by the notice's shown time and ticking once lets the notice expire.
    game.clock.Advance(NoticeOverlay::kShownMs);
    game.Ticks(1);
    EXPECT_FALSE(game.dlg->Overlays().Draws()) << "and the notice goes by itself";
    game.dlg->m_gameState.kingdomValues[0] = 1;
    // History must hold lines here, or the empty check after the load would prove nothing.
    ASSERT_FALSE(history.History().Lines().empty());

    game.dlg->OnKeyDown(WindowMessages::kKeyF9);
    ASSERT_TRUE(game.dlg->Overlays().HoldsGame()) << "asks first";
    // Escape answers no, so the value 1 in memory must survive.
    game.dlg->OnKeyDown(WindowMessages::kKeyEscape);  // no
    EXPECT_EQ(game.dlg->m_gameState.kingdomValues[0], 1);

    game.dlg->OnKeyDown(WindowMessages::kKeyF9);
    game.AnswerYes();
    EXPECT_EQ(game.dlg->m_gameState.kingdomValues[0], 4321);
    EXPECT_EQ(game.dlg->m_mode, CommandTurn) << "the loaded game restarts its turn";
    ASSERT_GE(game.dlg->m_modeStack.size(), 2u);
    // The mode under the resumed turn is the title, the same stack a load from the title builds.
    EXPECT_EQ(game.dlg->m_modeStack[game.dlg->m_modeStack.size() - 2], Title) << "over the title, as a load is";
    EXPECT_TRUE(history.History().Lines().empty()) << "a loaded game has no history";
}

// Rulers who had acted before a quick save do not act again after its load, and the week's
// recovery is not applied twice; a save without a turn file of its own loads at the first ruler,
// as the game's slots do.
TEST(Saves, QuickLoadResumesTheTurnAtTheRulerItWasSavedIn)
{
    // Four states of the turn file beside the quick save, each paired with the ruler the load must
    // resume at.
    enum class TurnFile { Kept, Missing, Damaged, OfAnotherSave };
    struct Case {
        TurnFile turnFile;
        int32_t ruler;
    } cases[] = {{TurnFile::Kept, 2}, {TurnFile::Missing, 0}, {TurnFile::Damaged, 0}, {TurnFile::OfAnotherSave, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.turnFile));
        TestGameFolder folder("turn");
        ComfortGame game(folder, kWeekStory);
        game.Add<SavesLayer>(false, nullptr);
        game.NewGame();
        game.dlg->OnLButtonDown(5, 5);
        ASSERT_EQ(game.dlg->m_mode, CommandTurn);
        GameState& s = game.dlg->m_gameState;
        s.facilityFlags[7] = 1;  // 500 gold at each start of a week
        const int32_t week = s.week;
        // The week has already started, so the quick save holds 900 - 300 = 600. A load that paid
        // the weekly 500 again would show 1100, and one that replayed the first ruler's spending
        // would show less.
        s.kingdomValues[0] = 900;
        // The first ruler spends, the second rests; the third's turn is saved.
        for (int spent : {300, 0}) {
            s.kingdomValues[0] -= spent;
            // Setting m_actionDone and ticking once ends the current ruler's action and moves the
            // turn on, so two passes leave ruler 2 acting.
            game.dlg->m_actionDone = 1;
            game.Ticks(1);
        }
        ASSERT_EQ(game.dlg->m_ruler, 2);
        // The castle battle flag is saved with the turn; only the case that keeps the turn file
        // gets it back after the load.
        game.dlg->m_castleBattle = 1;
        game.dlg->OnKeyDown(WindowMessages::kKeyF5);
        // TurnStateFileName derives the turn file's name from the save's name.
        const auto turnPath = SavePath(folder, TurnStateFileName(kQuickSaveFile));
        ASSERT_TRUE(std::filesystem::exists(turnPath));
        // Missing deletes the turn file. Damaged rewrites it with text that still names ruler 2
        // but must be refused. OfAnotherSave leaves the file alone and overwrites the save with
        // 601 gold, so the two no longer match.
        if (c.turnFile == TurnFile::Missing)
            std::filesystem::remove(turnPath);
        else if (c.turnFile == TurnFile::Damaged)
            folder.WriteText("saves/" + TurnStateFileName(kQuickSaveFile), "corvan-turn 1\nsave 0\nruler 2\n");
        else if (c.turnFile == TurnFile::OfAnotherSave) {
            GameState other = s;
            other.kingdomValues[0] = 601;
            ASSERT_TRUE(WriteSaveFile(SavePath(folder, kQuickSaveFile), other));
        }

        // These values in memory must all be replaced by the load.
        s.kingdomValues[0] = 1;
        game.dlg->m_castleBattle = 0;
        testing::internal::CaptureStderr();
        game.dlg->OnKeyDown(WindowMessages::kKeyF9);
        game.AnswerYes();
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(game.dlg->m_mode, CommandTurn);
        EXPECT_EQ(game.dlg->m_ruler, c.ruler);
        EXPECT_EQ(game.dlg->m_activePanel, &game.dlg->m_commandMenus[size_t(c.ruler)]) << "that ruler's menu";
        // The gold is 600 from the quick save, or 601 where the save was rewritten. Either way
        // nothing is spent again and no weekly bonus is added.
        EXPECT_EQ(s.kingdomValues[0], c.turnFile == TurnFile::OfAnotherSave ? 601 : 600) << "nothing spent or won again";
        EXPECT_EQ(s.week, week);
        EXPECT_EQ(game.dlg->m_castleBattle, c.ruler == 2 ? 1 : 0);
        const bool refused = c.turnFile == TurnFile::Damaged || c.turnFile == TurnFile::OfAnotherSave;
        // Only the two refused turn files print a message; a missing one falls back to the first
        // ruler without one.
        EXPECT_EQ(err.find("does not belong") != std::string::npos, refused) << err;

        // The autosave taken as the loaded turn goes on resumes it the same way.
        game.Ticks(1);
        // One tick after the load writes a fresh autosave and turn file, and they must carry the
        // ruler the load resumed at.
        GameState autosaved;
        ASSERT_TRUE(LoadGameFile(autosaved, kAutoSaveFile, nullptr));
        const auto autoTurn = ReadTurnState(kAutoSaveFile, autosaved);
        ASSERT_TRUE(autoTurn);
        EXPECT_EQ(autoTurn->ruler, c.ruler);

        // The third ruler's action ends the week once.
        for (int r = c.ruler; r < 3; ++r) {
            // Each ruler from the resumed one up to ruler 2 acts once, so the week ends exactly
            // once whichever ruler the load resumed at.
            game.dlg->m_actionDone = 1;
            game.Ticks(1);
        }
        EXPECT_EQ(s.week, week + 1);
    }
}

TEST(Saves, TurnFileIsBoundToItsVersionAndSave)
{
    GameState state;
    state.week = 7;
    // A turn file for ruler 1 with castle battle 3, tied to a save of week 7.
    const std::string good = EncodeTurnState(TurnState{1, 3}, state);
    const auto turn = DecodeTurnState(good, state);
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->ruler, 1);
    EXPECT_EQ(turn->castleBattle, 3);

    GameState later = state;
    later.week = 8;
    std::string otherVersion = good;
    // The first " 1" before a line end is changed to " 2"; the case below names this another
    // version.
    otherVersion.replace(otherVersion.find(" 1\n"), 3, " 2\n");
    std::string ruler3 = good;
    // Ruler 3 must be refused, since the turn loop in the quick-load test runs rulers 0 to 2.
    ruler3.replace(ruler3.find("ruler 1"), 7, "ruler 3");
    struct Case {
        const char* what;
        std::string text;
        // A reference is enough here, because the cases refer to state and later, which outlive
        // the array.
        const GameState& save;
    } refused[] = {
        {"another save", good, later},
        {"another version", otherVersion, state},
        {"no fourth ruler", ruler3, state},
        {"cut short", good.substr(0, good.find("castle")), state},
        {"empty", "", state},
    };
    // Every case must decode to nothing: good text against week 8, a changed version, an
    // out-of-range ruler, text cut before its castle line, and empty text.
    for (const Case& c : refused)
        EXPECT_FALSE(DecodeTurnState(c.text, c.save)) << c.what;
}

TEST(Saves, F5AndF9OnlySayWhereTheyWorkInAScene)
{
    TestGameFolder folder("savesscene");
    ComfortGame game(folder, kWeekStory);
    game.Add<SavesLayer>(false, nullptr);
    // Without a click the game is still in the scene, before the command turn.
    game.NewGame();
    game.dlg->OnKeyDown(WindowMessages::kKeyF5);
    game.dlg->OnKeyDown(WindowMessages::kKeyF9);
    // Neither key saves or asks for confirmation there; each only draws a notice.
    EXPECT_FALSE(std::filesystem::exists(SavePath(folder, kQuickSaveFile)));
    EXPECT_FALSE(game.dlg->Overlays().HoldsGame());
    EXPECT_TRUE(game.dlg->Overlays().Draws());
}

TEST(Saves, CandidatesAreTriedNewestFirst)
{
    struct Case {
        std::vector<SaveFileTime> files;
        std::vector<std::string> order;
    } cases[] = {
        {{}, {}},
        {{{"CVSAVE0.DAT", 5}}, {"CVSAVE0.DAT"}},
        {{{"CVSAVE0.DAT", 5}, {"CVQUICK.DAT", 9}, {"CVAUTO.DAT", 7}}, {"CVQUICK.DAT", "CVAUTO.DAT", "CVSAVE0.DAT"}},
        {{{"CVSAVE2.DAT", 9}, {"CVAUTO.DAT", 9}}, {"CVSAVE2.DAT", "CVAUTO.DAT"}},  // ties keep the list's order
    };
    // Entries with larger times come first and only names are returned; equal times keep their
    // input order, as the last case with two 9s shows.
    for (const Case& c : cases)
        EXPECT_EQ(NewestFirst(c.files), c.order) << c.files.size();
}

TEST(Saves, ContinueStartsFromTheNewestSave)
{
    TestGameFolder folder("continue");
    // The ages are 300, 10, 100 and 1 seconds. CVSAVE3 is the newest but is not a candidate, so
    // the autosave at 10 seconds and week 9 wins.
    WriteSaveOfWeek(folder, "CVSAVE1.DAT", 3, 300);
    WriteSaveOfWeek(folder, kAutoSaveFile, 9, 10);
    WriteSaveOfWeek(folder, kQuickSaveFile, 6, 100);
    WriteSaveOfWeek(folder, "CVSAVE3.DAT", 12, 1);  // the fourth slot is no slot the title lists
    ComfortGame game(folder, kWeekStory);
    // Passing true is what lets Start go straight into a save in these Continue tests; the earlier
    // tests pass false.
    game.Add<SavesLayer>(true, nullptr);
    game.Start();
    EXPECT_EQ(game.dlg->m_mode, CommandTurn);
    EXPECT_EQ(game.dlg->m_gameState.week, 9);
}

// The newest save that does not load is passed over, saying which and why, for the next newest.
TEST(Saves, ContinueFallsBackToTheNewestSaveThatLoads)
{
    TestGameFolder folder("continueback");
    WriteSaveOfWeek(folder, "CVSAVE1.DAT", 3, 300);
    WriteSaveOfWeek(folder, kQuickSaveFile, 6, 100);
    {
        // The quick save is rewritten with scriptLine 400, beyond the script's four lines. It is
        // then backdated again, because the rewrite made it the newest file.
        GameState pastTheEnd;
        pastTheEnd.week = 7;
        pastTheEnd.scriptLine = 400;
        ASSERT_TRUE(WriteSaveFile(SavePath(folder, kQuickSaveFile), pastTheEnd));
        std::filesystem::last_write_time(SavePath(folder, kQuickSaveFile),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::seconds(100));
    }
    // The autosave becomes nine bytes of text, far short of a save image, and as the last file
    // written it is the newest candidate.
    folder.WriteText("saves/" + std::string(kAutoSaveFile), "cut short");
    ComfortGame game(folder, kWeekStory);
    game.Add<SavesLayer>(true, nullptr);
    testing::internal::CaptureStderr();
    game.Start();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(game.dlg->m_mode, CommandTurn);
    // Both newer candidates fail to load, so the oldest one, at week 3, is loaded.
    EXPECT_EQ(game.dlg->m_gameState.week, 3);
    EXPECT_NE(err.find(std::string("skips ") + (folder.Root() / "saves" / kAutoSaveFile).string() + ": 9 bytes"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("CVQUICK.DAT: scriptLine = 400, past the end of main.sin"), std::string::npos) << err;
}

TEST(Saves, ContinueWithoutASaveStaysAtTheTitle)
{
    TestGameFolder folder("continuenone");
    ComfortGame game(folder, kWeekStory);
    game.Add<SavesLayer>(true, nullptr);
    testing::internal::CaptureStderr();
    // With no save in the folder, Continue finds nothing, says so on stderr, and leaves the game
    // at the title.
    game.StartAtTitle();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no save"), std::string::npos);
    EXPECT_EQ(game.dlg->m_mode, Title);
}

TEST(SlotInfo, NamesTheWeekMonthAndTimeOrAnEmptySlot)
{
    EXPECT_EQ(DescribeSlot(std::nullopt), "Empty slot");
    // The description takes the week number and the saved-time text from the summary.
    EXPECT_EQ(DescribeSlot(SlotSummary{6, "2026-12-16 18:50"}), "Month 2, week 2 - saved 2026-12-16 18:50");

    TestGameFolder folder("slotinfo");
    WriteSaveOfWeek(folder, "CVSAVE1.DAT", 5, 0);
    ComfortGame game(folder, kWeekStory);
    // ReadSlotSummary is given only a slot number, and it is called after the ComfortGame is made
    // on this folder; slot 1 is the CVSAVE1.DAT written above at week 5.
    const auto summary = ReadSlotSummary(1);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->week, 5);
    // The saved time has the same 16-character shape as the time text in the first check.
    EXPECT_EQ(summary->savedAt.size(), 16u) << summary->savedAt;
    EXPECT_FALSE(ReadSlotSummary(0)) << "a slot without a file is empty";
}

TEST(SlotInfo, TheLineFollowsTheSlotUnderThePointerOnTheTitlesLoadList)
{
    TestGameFolder folder("slotline");
    ComfortGame game(folder, kWeekStory);
    game.Add<SlotInfoLayer>();
    game.StartAtTitle();
    // Menu 8 is the title's load list; the next test reaches the same list through the load
    // button.
    CListPanel& list = game.dlg->m_commandMenus[8];
    game.dlg->m_activePanel = &list;
    // A frame with no slot highlighted, kept for comparing at the end.
    const std::vector<uint32_t> plain = game.Frame();

    struct Step {
        int highlighted;
        bool line;
    } steps[] = {{2, true}, {3, true}, {5, false}, {1, true}, {0, false}};
    // Highlights 1 to 3 are slots and show the line. Highlight 0 is no item and 5 lies past the
    // slots, so neither shows it.
    for (const Step& s : steps) {
        list.highlighted = s.highlighted;
        game.Ticks(1);
        EXPECT_EQ(game.dlg->Overlays().Draws(), s.line) << s.highlighted;
    }
    EXPECT_EQ(game.Frame(), plain) << "the list is as it was once the pointer leaves the slots";
}

// A fresh start has framed nothing yet (the title's buttons are pictures), and the line is
// framed all the same; a message closed with the pointer off the slots takes the line away
// with the slot's highlight, as a move there would.
TEST(SlotInfo, TheLineIsFramedFromTheStartAndFollowsThePointerOnceAMessageCloses)
{
    TestGameFolder folder("slotframe");
    constexpr uint32_t kSheetColour = 0x20A020;
    // The frame sheet is painted a single colour so that its pixels can be counted in a frame.
    folder.WriteSolidBitmap("BMP/FLM.BMP", 60, 60, 0x20, 0xA0, 0x20);
    ComfortGame game(folder, kWeekStory);
    game.Add<SlotInfoLayer>();
    game.StartAtTitle();
    ASSERT_FALSE(game.dlg->m_display.IsSlotLoaded(kFrameSheetSlot)) << "the game has framed nothing yet";
    game.dlg->OnLButtonDown(600, 390);  // the title's load button
    CListPanel& list = game.dlg->m_commandMenus[8];
    ASSERT_EQ(game.dlg->m_activePanel, &list);
    const std::vector<uint32_t> plain = game.Frame();
    auto sheetPixels = [&game] {
        const std::vector<uint32_t> frame = game.Frame();
        return std::count_if(frame.begin(), frame.end(), [](uint32_t p) { return (p & 0xFFFFFF) == kSheetColour; });
    };
    ASSERT_EQ(sheetPixels(), 0);

    // A point 5 pixels inside the first cell, in screen coordinates, found by adding the list's
    // origin to the cell's position.
    const PanelCell firstSlot = CommandMenuCell(0);
    const int x = list.x + firstSlot.x + 5;
    const int y = list.y + firstSlot.y + 5;
    game.dlg->OnMouseMove(x, y);
    // highlighted counts from 1, so the first slot is 1 and 0 means none.
    ASSERT_EQ(list.highlighted, 1);
    game.Ticks(1);
    ASSERT_TRUE(game.dlg->Overlays().Draws());
    EXPECT_GT(sheetPixels(), 0) << "the line's frame";

    game.dlg->OnLButtonDown(x, y);  // an empty slot: the game says so
    auto* message = dynamic_cast<const DialogOverlay*>(game.dlg->Overlays().Top());
    ASSERT_NE(message, nullptr);
    const Rect ok = message->ButtonRect(0);
    // The centre of the message's OK button.
    const int okX = (ok.left + ok.right) / 2;
    const int okY = (ok.top + ok.bottom) / 2;
    ASSERT_EQ(list.HitTest(okX, okY), 0) << "the message's button lies off the slots";
    game.dlg->OnMouseMove(okX, okY);
    // Closing the message with the pointer off the slots must drop the highlight to 0, and the
    // line with it.
    game.dlg->OnLButtonDown(okX, okY);
    EXPECT_FALSE(game.dlg->Overlays().HoldsGame());
    EXPECT_EQ(list.highlighted, 0);
    EXPECT_FALSE(game.dlg->Overlays().Draws()) << "no line for a slot the pointer left";
    EXPECT_EQ(game.Frame(), plain) << "the list as the pointer finds it";
}
