#include <gtest/gtest.h>

#include <chrono>

#include "ComfortGame.h"
#include "comforts/HistoryLayer.h"
#include "comforts/NoticeOverlay.h"
#include "comforts/SaveFiles.h"
#include "comforts/SavesLayer.h"
#include "comforts/SlotInfo.h"
#include "comforts/SlotInfoLayer.h"

using namespace comforttest;

namespace {

// A line, then the week's command turn, then the story goes on.
const std::string kWeekStory = "#%%\nBefore the week\n#COMSTART\nAfter the week\n";

std::filesystem::path SavePath(const TestGameFolder& folder, const std::string& name)
{
    return folder.Root() / "saves" / name;
}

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
    game.Add<SavesLayer>(false, [&history] { history.Clear(); });
    game.NewGame();
    EXPECT_FALSE(std::filesystem::exists(SavePath(folder, kAutoSaveFile)));
    game.dlg->OnLButtonDown(5, 5);
    ASSERT_EQ(game.dlg->m_mode, CommandTurn);
    EXPECT_TRUE(std::filesystem::exists(SavePath(folder, kAutoSaveFile))) << "written as the turn starts";
    EXPECT_EQ(std::filesystem::file_size(SavePath(folder, kAutoSaveFile)), kSaveImageSize);

    game.dlg->m_gameState.kingdomValues[0] = 4321;
    game.dlg->OnKeyDown(WindowMessages::kKeyF5);
    ASSERT_TRUE(std::filesystem::exists(SavePath(folder, kQuickSaveFile)));
    EXPECT_TRUE(game.dlg->Overlays().Draws()) << "says so on screen";
    EXPECT_FALSE(game.dlg->Overlays().HoldsGame());
    game.clock.Advance(NoticeOverlay::kShownMs);
    game.Ticks(1);
    EXPECT_FALSE(game.dlg->Overlays().Draws()) << "and the notice goes by itself";
    game.dlg->m_gameState.kingdomValues[0] = 1;
    ASSERT_FALSE(history.History().Lines().empty());

    game.dlg->OnKeyDown(WindowMessages::kKeyF9);
    ASSERT_TRUE(game.dlg->Overlays().HoldsGame()) << "asks first";
    game.dlg->OnKeyDown(WindowMessages::kKeyEscape);  // no
    EXPECT_EQ(game.dlg->m_gameState.kingdomValues[0], 1);

    game.dlg->OnKeyDown(WindowMessages::kKeyF9);
    game.AnswerYes();
    EXPECT_EQ(game.dlg->m_gameState.kingdomValues[0], 4321);
    EXPECT_EQ(game.dlg->m_mode, CommandTurn) << "the loaded game restarts its turn";
    ASSERT_GE(game.dlg->m_modeStack.size(), 2u);
    EXPECT_EQ(game.dlg->m_modeStack[game.dlg->m_modeStack.size() - 2], Title) << "over the title, as a load is";
    EXPECT_TRUE(history.History().Lines().empty()) << "a loaded game has no history";
}

TEST(Saves, F5AndF9OnlySayWhereTheyWorkInAScene)
{
    TestGameFolder folder("savesscene");
    ComfortGame game(folder, kWeekStory);
    game.Add<SavesLayer>(false, nullptr);
    game.NewGame();
    game.dlg->OnKeyDown(WindowMessages::kKeyF5);
    game.dlg->OnKeyDown(WindowMessages::kKeyF9);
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
    for (const Case& c : cases)
        EXPECT_EQ(NewestFirst(c.files), c.order) << c.files.size();
}

TEST(Saves, ContinueStartsFromTheNewestSave)
{
    TestGameFolder folder("continue");
    WriteSaveOfWeek(folder, "CVSAVE1.DAT", 3, 300);
    WriteSaveOfWeek(folder, kAutoSaveFile, 9, 10);
    WriteSaveOfWeek(folder, kQuickSaveFile, 6, 100);
    WriteSaveOfWeek(folder, "CVSAVE3.DAT", 12, 1);  // the fourth slot is no slot the title lists
    ComfortGame game(folder, kWeekStory);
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
        GameState pastTheEnd;
        pastTheEnd.week = 7;
        pastTheEnd.scriptLine = 400;
        ASSERT_TRUE(WriteSaveFile(SavePath(folder, kQuickSaveFile), pastTheEnd));
        std::filesystem::last_write_time(SavePath(folder, kQuickSaveFile),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::seconds(100));
    }
    folder.WriteText("saves/" + std::string(kAutoSaveFile), "cut short");
    ComfortGame game(folder, kWeekStory);
    game.Add<SavesLayer>(true, nullptr);
    testing::internal::CaptureStderr();
    game.Start();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(game.dlg->m_mode, CommandTurn);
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
    game.StartAtTitle();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no save"), std::string::npos);
    EXPECT_EQ(game.dlg->m_mode, Title);
}

TEST(SlotInfo, NamesTheWeekMonthAndTimeOrAnEmptySlot)
{
    EXPECT_EQ(DescribeSlot(std::nullopt), "Empty slot");
    EXPECT_EQ(DescribeSlot(SlotSummary{6, "2026-12-16 18:50"}), "Month 2, week 2 - saved 2026-12-16 18:50");

    TestGameFolder folder("slotinfo");
    WriteSaveOfWeek(folder, "CVSAVE1.DAT", 5, 0);
    ComfortGame game(folder, kWeekStory);
    const auto summary = ReadSlotSummary(1);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->week, 5);
    EXPECT_EQ(summary->savedAt.size(), 16u) << summary->savedAt;
    EXPECT_FALSE(ReadSlotSummary(0)) << "a slot without a file is empty";
}

TEST(SlotInfo, TheLineFollowsTheSlotUnderThePointerOnTheTitlesLoadList)
{
    TestGameFolder folder("slotline");
    ComfortGame game(folder, kWeekStory);
    game.Add<SlotInfoLayer>();
    game.StartAtTitle();
    CListPanel& list = game.dlg->m_commandMenus[8];
    game.dlg->m_activePanel = &list;
    const std::vector<uint32_t> plain = game.Frame();

    struct Step {
        int highlighted;
        bool line;
    } steps[] = {{2, true}, {3, true}, {5, false}, {1, true}, {0, false}};
    for (const Step& s : steps) {
        list.highlighted = s.highlighted;
        game.Ticks(1);
        EXPECT_EQ(game.dlg->Overlays().Draws(), s.line) << s.highlighted;
    }
    EXPECT_EQ(game.Frame(), plain) << "the list is as it was once the pointer leaves the slots";
}
