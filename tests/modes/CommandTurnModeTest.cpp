// The command turn driven directly: a context that records what the mode asks of the machine,
// the data tables set by each test, and clicks given as the highlighted item.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameMode.h"
#include "comforts/CaptionOverlay.h"
#include "comforts/CommandTurnComfortMode.h"
#include "data/ConstantTables.h"
#include "data/DataTables.h"
#include "data/SaveSlots.h"
#include "modes/CommandTurnMode.h"
#include "modes/KingdomBoard.h"
#include "modes/KingdomRules.h"
#include "modes/ModeContext.h"
#include "overlay/OverlayStack.h"
#include "TestModeContext.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "support/BitmapFile.h"

namespace {

// Scripts with every label the command turn jumps to in these tests.
constexpr const char* kPromScript =
    "#%% promotion\n"
    "#LABEL KARI\n#END\n#LABEL RYOUMIN\n#END\n#LABEL SKELTON\n#END\n#LABEL GOLEM\n#END\n#LABEL GHOUL\n#END\n"
    "#LABEL TUKAIMA1\n#END\n#LABEL TUKAIMA2\n#END\n#LABEL TUKAIMA3\n#END\n#LABEL BARUBIE\n#END\n#LABEL KAIRU\n#END\n"
    "#LABEL KENKYU2\n#END\n#LABEL KENKYU12\n#END\n#LABEL KENSETU9\n#END\n#LABEL SHOUNIN\n#END\n";
// Labels the dungeon moves jump to: one step text and one search text per floor, plus a refusal
// label per ruler name, which a step the ruler cannot pay for lands on.
constexpr const char* kMazeScript =
    "#%% maze\n"
    "#LABEL F_TEXT1\n#END\n#LABEL F_TEXT2\n#END\n#LABEL F_TEXT3\n#END\n#LABEL F_TEXT0\n#END\n"
    "#LABEL SERACH1\n#END\n#LABEL SERACH2\n#END\n#LABEL SERACH3\n#END\n"
    "#LABEL ACT_NG_Aria\n#END\n#LABEL ACT_NG_Bren\n#END\n";
// The main script the command turn hands control back to; the END label is where a game end set by
// a scene sends it.
constexpr const char* kMainScript = "#%% main\n#COMSTART\nafter\n#LABEL END\nthe end\n#END\n";

// A test context that owns a real command turn and records what it asks of the machine; each
// instance loads the three scripts from memory and fills the program-wide floor and monster
// tables, which its destructor clears so the next test starts without them.
class Kingdom : public TestModeContext {
public:
    explicit Kingdom(const std::string& tag) : TestModeContext(tag)
    {
        m_promScript.LoadFromMemory(kPromScript, "prom");
        m_mazeScript.LoadFromMemory(kMazeScript, "maze");
        m_mainScript.LoadFromMemory(kMainScript, "main");
        // Three rulers, indexed as `m_ruler` counts them; 100 is the value the current action
        // points are refilled to on entering the dungeon, which the dungeon-entry test checks.
        for (int r = 0; r < 3; ++r) {
            const char* names[3] = {"Aria", "Bren", "Cole"};
            m_gameState.characters[r].SetName(names[r]);
            m_gameState.characters[r].actionPoints = 100;
        }
        // Rows 0 to 3; row f gets text numbers f, so a step onto floor 2 jumps to F_TEXT2 and a
        // search there to SERACH2, while row 0 keeps zero and gives F_TEXT0.
        g_dungeonFloors.assign(4, DungeonFloorRecord{});
        for (int f = 1; f < 4; ++f) {
            g_dungeonFloors[size_t(f)].stepText = f;
            g_dungeonFloors[size_t(f)].searchText = f;
        }
        // Three blank monsters, so monster indices 0 to 2 in a floor row are valid and any higher
        // index is outside the table.
        g_monsters.assign(3, CharacterRecord{});
        // With the flag set, Enter skips the turn-start recovery and facility pay, as the first
        // test shows; tests that check those set it to 0 themselves.
        m_continueGame = 1;  // most tests want the state as they set it
    }
    // The tables are globals, so leaving them filled would leak into the next test.
    ~Kingdom() override
    {
        g_dungeonFloors.clear();
        g_monsters.clear();
    }

    // Clearing the records first means the checks after a call see only what this one event asked
    // for; the return value is the handler's, true when the machine must act on what was pushed or
    // set.
    bool Send(int event)
    {
        pushed.clear();
        nextEvent = 0;
        return front ? front->Handle(0, 0, event) : mode.Handle(0, 0, event);
    }
    // A click on item `item` of the active panel, as the hover leaves it.
    bool Click(int item)
    {
        // `m_activePanel` is dereferenced, so a panel must be active; the item is set as if the
        // hover stopped on it before the click.
        m_activePanel->highlighted = item;
        return Send(::Click);
    }
    // A pushed scene or mode ends and the machine returns here.
    bool Return() { return Send(Resume); }
    bool AtLabel(const CScriptEngine& script, const std::string& label) const
    {
        return script.FindLabel(label) != 0 && script.GetCurrentLine() == script.FindLabel(label) + 1;
    }
    // True only for exactly one pushed mode, the scene, entered with Enter and running on the
    // given script engine.
    bool PushedScene(const CScriptEngine& script) const
    {
        return pushed == std::vector<int>{Scene} && nextEvent == Enter && m_script == &script;
    }
    CharacterRecord& Ruler(int r) { return m_gameState.characters[r]; }

    // Built from `*this` before the constructor body runs, so the scripts and tables are loaded
    // after the mode exists but before any event reaches it.
    CommandTurnMode mode{*this};
    ModeHandler* front = nullptr;  // stands in front of `mode` when set
};

// A command turn with the screen comforts in front of it, on or off.
struct ComfortKingdom : Kingdom {
    // Shared with the comfort mode, so flipping `screenComforts` here changes what the comfort
    // mode sees.
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    OverlayStack overlays;
    int refreshes = 0;
    // Declared after the settings, overlays and counter so that all three exist when the comfort
    // mode is built from them; the callback counts the frame refreshes it asks for.
    CommandTurnComfortMode comfort{*this, nullptr, mode, settings, overlays, [this] { ++refreshes; }};

    // Setting `front` makes every `Send` go through the comfort mode, which then passes on to
    // `mode`.
    ComfortKingdom(const std::string& tag, bool on) : Kingdom(tag)
    {
        settings->screenComforts = on;
        front = &comfort;
    }
    // An empty string stands for no caption: either the top overlay is not a caption or it is
    // closed.
    std::string Caption() const
    {
        const auto* caption = dynamic_cast<const CaptionOverlay*>(overlays.Top());
        return caption && caption->IsOpen() ? caption->Text() : "";
    }
};

// Into the dungeon on floor `floor` with ruler 0 and `points` action points.
void WalkIn(Kingdom& k, int32_t floor, int32_t points)
{
    // Enter starts the turn with ruler 0 on the castle menu; a deepest floor of 1 makes item 6 go
    // straight to floor 1 without the start-floor window.
    k.Send(Enter);
    k.m_gameState.deepestFloor = 1;
    k.Click(6);
    // Set after entering, since entering puts the ruler on floor 1 with 100 points.
    k.m_gameState.floor = floor;
    k.Ruler(0).curActionPoints = points;
}

} // namespace

// Recovery adds a tenth of the maximum HP and a twentieth of the maximum MP with integer division,
// then caps at the maximum: e.g. HP 10 of 100 gains 10 to 20, MP 0 of 40 gains 2.
TEST(CommandTurnStart, RecoversTheCharactersAndPaysTheFacilitiesUnlessJustLoaded)
{
    struct Case {
        int character;
        int32_t hp, maxHp, mp, maxMp;
        int32_t wantHp, wantMp;
    } cases[] = {
        {0, 95, 100, 7, 40, 100, 9},   // a tenth and a twentieth, limited to the maximum
        {1, 5, 5, 0, 19, 5, 0},        // 5 / 10 and 19 / 20 give nothing
        {2, 10, 100, 0, 40, 20, 2},
        {2, 130, 100, 50, 40, 100, 40}, // above the maximum comes down to it
        {7, 0, 80, 0, 30, 80, 30},     // not a ruler: healed fully
        {15, 3, 60, 1, 9, 60, 9},
    };
    // Each case runs twice; on a just-loaded game the values stay as set, and either way the flag
    // ends at 0.
    for (const Case& c : cases) {
        for (bool loaded : {false, true}) {
            SCOPED_TRACE(testing::Message() << "character " << c.character << (loaded ? " loaded" : ""));
            Kingdom k("turnstart");
            CharacterRecord& ch = k.m_gameState.characters[c.character];
            ch.hp = c.hp;
            ch.maxHp = c.maxHp;
            ch.mp = c.mp;
            ch.maxMp = c.maxMp;
            k.m_continueGame = loaded;
            EXPECT_FALSE(k.Send(Enter));
            EXPECT_EQ(k.m_continueGame, 0);
            EXPECT_EQ(ch.hp, loaded ? c.hp : c.wantHp);
            EXPECT_EQ(ch.mp, loaded ? c.mp : c.wantMp);
        }
    }

    // Each row sets one facility flag and lists the change in gold, value 1 and troop stocks 3 and
    // 4; only flags 5, 2, 3 and 7 at exactly 1 pay anything.
    struct Facility {
        int flag;
        int32_t value;
        int32_t gold, value1, bats, wolves;
    } facilities[] = {
        {5, 1, 0, 40, 0, 0}, {2, 1, 0, 0, 10, 0}, {3, 1, 0, 0, 0, 10}, {7, 1, 500, 0, 0, 0},
        {7, 2, 0, 0, 0, 0},  // only exactly 1 pays
        {0, 1, 0, 0, 0, 0}, {6, 1, 0, 0, 0, 0},
    };
    for (const Facility& f : facilities) {
        SCOPED_TRACE(testing::Message() << "facility " << f.flag << " = " << f.value);
        Kingdom k("facility");
        k.m_continueGame = 0;
        k.m_gameState.facilityFlags[f.flag] = f.value;
        // The differences are taken against a copy, so whatever starting values the state has do
        // not affect the check.
        const GameState before = k.m_gameState;
        k.Send(Enter);
        EXPECT_EQ(k.m_gameState.kingdomValues[0] - before.kingdomValues[0], f.gold);
        EXPECT_EQ(k.m_gameState.kingdomValues[1] - before.kingdomValues[1], f.value1);
        EXPECT_EQ(k.m_gameState.troopStock[3] - before.troopStock[3], f.bats);
        EXPECT_EQ(k.m_gameState.troopStock[4] - before.troopStock[4], f.wolves);
    }
}

// Every field is given a stale value first, so the checks show which ones Enter resets and which
// one it leaves.
TEST(CommandTurnStart, BeginsWithRulerZeroOnTheCastleMenuAndClearsTheTurnState)
{
    Kingdom k("enter");
    k.m_ruler = 2;
    k.m_actionDone = 1;
    k.m_gameState.battleLost = 3;
    k.m_skip = 1;
    k.m_inDungeon = 1;
    EXPECT_FALSE(k.Send(Enter));
    EXPECT_EQ(k.m_ruler, 0);
    EXPECT_EQ(k.mode.Menu(), 0);
    EXPECT_EQ(k.m_activePanel, &k.m_commandMenus[0]);
    EXPECT_EQ(k.m_actionDone, 0);
    EXPECT_EQ(k.m_gameState.battleLost, 0);
    EXPECT_EQ(k.m_skip, 0);
    EXPECT_EQ(k.m_inDungeon, 1) << "the dungeon flag keeps its value";
    EXPECT_EQ(k.m_audio.MidiFile(), "MUSIC\\prom.mid");
    // One frame is presented for the Enter.
    EXPECT_EQ(k.presents, 1);
}

// The most the plus button reaches is the lowest of gold / gold cost, value 1 / its cost and value
// 2 / its cost: e.g. type 1 at 25 gold and 10 of value 1 gives min(25 / 20, 10 / 2) = 1.
TEST(CommandTurnTroops, PlusStopsAtWhatTheThreeStocksPay)
{
    struct Case {
        int menu, item;  // menu 4 buys types 0-2, menu 13 types 3-5
        int32_t gold, value1, value2;
        int32_t most;
    } cases[] = {
        {4, 2, 25, 10, 0, 1},    // type 1: 20 gold and 2 of value 1 each; gold limits
        {4, 2, 100, 5, 0, 2},    // value 1 limits
        {4, 1, 0, 3, 0, 3},      // type 0 costs no gold
        {4, 3, 100, 100, 2, 2},  // type 2 needs value 2
        {4, 3, 100, 100, 0, 0},
        {13, 1, 35, 0, 0, 3},    // type 3: 10 gold
        {13, 2, 95, 0, 0, 3},    // type 4: 30 gold
        {13, 3, 100, 7, 0, 3},   // type 5: 10 gold and 2 of value 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "menu " << c.menu << " item " << c.item);
        Kingdom k("troops");
        GameState& s = k.m_gameState;
        // Menu 4 items 1 to 3 are types 0 to 2; menu 13 items 1 to 3 are types 3 to 5.
        const int type = c.menu == 4 ? c.item - 1 : c.item + 2;
        k.Send(Enter);
        // Zeroed so the stock after the purchase equals the number bought.
        s.troopStock[type] = 0;
        // Menu 13 is opened from ruler 2's menu, so rulers 0 and 1 give up their actions with item
        // 10 first.
        if (c.menu == 13) {
            k.Click(10);  // rulers 0 and 1 pass
            k.Click(10);
        }
        // Set after the passes so that nothing done on the way changes the amounts the limit is
        // computed from.
        s.kingdomValues[0] = c.gold;
        s.kingdomValues[1] = c.value1;
        s.kingdomValues[2] = c.value2;
        // Item 3 of ruler 0's menu opens menu 4; item 8 of ruler 2's menu opens menu 13.
        k.Click(c.menu == 4 ? 3 : 8);
        ASSERT_EQ(k.mode.Menu(), c.menu);
        EXPECT_TRUE(k.Click(c.item));
        EXPECT_TRUE(k.PushedScene(k.m_promScript)) << "the troop's scene runs over the number window";
        EXPECT_TRUE(k.AtLabel(k.m_promScript, CommandKey(c.menu, c.item)));
        EXPECT_EQ(k.mode.BuyType(), type);
        // Only when the troop's scene hands back does the number window take over, starting at 0.
        k.Return();
        ASSERT_EQ(k.m_activePanel, &k.m_numberPanel);
        EXPECT_EQ(k.m_numberPanel.value, 0);

        // Item 4 is plus; ten presses exceed every case's limit, so the value shows where plus
        // stops.
        for (int i = 0; i < 10; ++i)
            k.Click(4);
        EXPECT_EQ(k.m_numberPanel.value, c.most);
        // At a limit of 0 there is nothing to confirm.
        if (c.most == 0)
            continue;
        // Minus then plus checks that the window can step back below the limit and up to it again;
        // item 1 then confirms the purchase.
        k.Click(3);
        k.Click(4);
        const int ruler = k.m_ruler;
        k.Click(1);
        // Costs are read from the price table, so the check follows whatever the table holds.
        const TroopPrice& price = TroopPriceOf(type);
        EXPECT_EQ(s.troopStock[type], c.most);
        EXPECT_EQ(s.kingdomValues[0], c.gold - c.most * price.cost[0]);
        EXPECT_EQ(s.kingdomValues[1], c.value1 - c.most * price.cost[1]);
        EXPECT_EQ(s.kingdomValues[2], c.value2 - c.most * price.cost[2]);
        EXPECT_FALSE(k.mode.NumberWindowOpen());
        // Ruler 2's purchase wraps to ruler 0, as after any ruler 2 action.
        EXPECT_EQ(k.m_ruler, ruler == 2 ? 0 : ruler + 1) << "a purchase is the ruler's action";
        EXPECT_TRUE(k.mode.MenuStack().empty());
    }
}

TEST(CommandTurnTroops, ZeroOrCancelClosesTheWindowWithoutEndingTheAction)
{
    // 1 is OK with the value at 0, 2 is Cancel after a plus, 0 is the right button sent as Cancel.
    for (int close : {1, 2, 0}) {  // OK at 0, Cancel, right button
        SCOPED_TRACE(close);
        Kingdom k("troopzero");
        k.Send(Enter);
        k.m_gameState.kingdomValues[0] = 100;
        k.m_gameState.kingdomValues[1] = 100;
        k.Click(3);
        // Item 2 of menu 4 is troop type 1; its scene must hand back before the number window is
        // up.
        k.Click(2);
        k.Return();
        k.Click(3);  // minus stays at 0
        EXPECT_EQ(k.m_numberPanel.value, 0);
        if (close == 2)
            k.Click(4);
        if (close)
            k.Click(close);
        else
            k.Send(Cancel);
        EXPECT_FALSE(k.mode.NumberWindowOpen());
        EXPECT_EQ(k.m_activePanel, &k.m_commandMenus[4]);
        EXPECT_EQ(k.m_ruler, 0);
        EXPECT_EQ(k.m_gameState.troopStock[1], 0);
        EXPECT_EQ(k.m_gameState.kingdomValues[0], 100);
        // Item 5 of menu 4 closes it.
        k.Click(5);
        EXPECT_EQ(k.m_activePanel, &k.m_commandMenus[0]) << "RETURN goes back to the ruler's menu";
    }
}

// Each row names a ruler menu and an item, and whether the item jumps to a scene, opens a submenu,
// pushes a mode or ends the ruler's action.
TEST(CommandTurnMenus, EachRulerMenuItemDoesWhatItsTableSays)
{
    enum What { SceneAtKey, OpensMenu, Pushes, EndsAction };
    struct Case {
        int menu, item;
        What what;
        int target;  // menu opened or mode pushed
    } cases[] = {
        {0, 1, SceneAtKey, 0}, {0, 3, OpensMenu, 4}, {0, 4, OpensMenu, 5},    {0, 7, Pushes, Status},
        {0, 9, OpensMenu, 7},  {0, 10, EndsAction, 0}, {1, 1, SceneAtKey, 0}, {1, 7, Pushes, Status},
        {1, 10, EndsAction, 0}, {2, 1, Pushes, Shop},  {2, 2, OpensMenu, 6},  {2, 4, OpensMenu, 11},
        {2, 7, Pushes, Status}, {2, 8, OpensMenu, 13}, {2, 9, OpensMenu, 9},  {2, 10, EndsAction, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "menu " << c.menu << " item " << c.item);
        Kingdom k("rulermenus");
        k.Send(Enter);
        // Menu index equals ruler index here, so ruler r is reached by r passes with item 10.
        for (int r = 0; r < c.menu; ++r)
            k.Click(10);
        ASSERT_EQ(k.m_ruler, c.menu);
        // True asks the machine to act: a pushed scene or mode, or the hand-back to the main
        // script.
        const bool again = k.Click(c.item);
        switch (c.what) {
        case SceneAtKey:
            EXPECT_TRUE(again);
            EXPECT_TRUE(k.PushedScene(k.m_promScript));
            EXPECT_TRUE(k.AtLabel(k.m_promScript, CommandKey(c.menu, c.item)));
            break;
        case OpensMenu:
            EXPECT_FALSE(again);
            EXPECT_EQ(k.mode.Menu(), c.target);
            EXPECT_EQ(k.m_activePanel, &k.m_commandMenus[c.target]);
            EXPECT_EQ(k.mode.MenuStack(), std::vector<int>{c.menu});
            k.Send(Cancel);
            EXPECT_EQ(k.m_activePanel, &k.m_commandMenus[c.menu]) << "the right button closes it";
            break;
        case Pushes:
            EXPECT_TRUE(again);
            EXPECT_EQ(k.pushed, std::vector<int>{c.target});
            EXPECT_EQ(k.nextEvent, Enter);
            k.Return();
            EXPECT_EQ(k.m_ruler, c.menu) << "coming back does not end the action";
            break;
        case EndsAction:
            // Ruler 0 and 1's end only moves to the next ruler; ruler 2's end wraps to 0 and
            // returns true.
            EXPECT_EQ(again, c.menu == 2) << "the third ruler's end returns to the main script";
            EXPECT_EQ(k.m_ruler, c.menu == 2 ? 0 : c.menu + 1);
            break;
        }
    }
}

TEST(CommandTurnMenus, SceneListsPagesAndTheirReturns)
{
    Kingdom k("pages");
    k.Send(Enter);
    // The flag is set once before the menu opens and again before the item, so only the hiring
    // item itself can be what clears it.
    k.m_gameState.battleLost = 1;
    k.Click(4);  // KEIYAKU
    k.m_gameState.battleLost = 1;
    EXPECT_TRUE(k.Click(1));
    EXPECT_TRUE(k.AtLabel(k.m_promScript, "BARUBIE"));
    EXPECT_EQ(k.m_gameState.battleLost, 0) << "the hiring scenes start without a lost battle";
    k.Return();
    EXPECT_EQ(k.m_activePanel, &k.m_commandMenus[5]);
    // Item 5 closes menu 5; rulers 0 and 1 then pass so that ruler 2's menu is up.
    k.Click(5);
    k.Click(10);
    k.Click(10);
    ASSERT_EQ(k.m_ruler, 2);

    struct Case {
        int first, item;
        const char* label;
    } cases[] = {{9, 2, "KENKYU2"}, {11, 0, nullptr}};
    // Menu 9 comes from item 9 and menu 11 from item 4 of ruler 2's menu; item 10 on a first page
    // opens the next page, and on that page it closes both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        k.Click(c.first == 9 ? 9 : 4);
        ASSERT_EQ(k.mode.Menu(), c.first);
        if (c.label) {
            EXPECT_TRUE(k.Click(c.item));
            EXPECT_TRUE(k.AtLabel(k.m_promScript, c.label));
            k.Return();
        }
        k.Click(10);
        EXPECT_EQ(k.mode.Menu(), c.first + 1);
        EXPECT_EQ(k.mode.MenuStack(), (std::vector<int>{2, c.first}));
        EXPECT_TRUE(k.Click(c.first == 9 ? 3 : 1));
        EXPECT_TRUE(k.AtLabel(k.m_promScript, c.first == 9 ? "KENKYU12" : "KENSETU9"));
        k.Return();
        k.Click(10);
        EXPECT_EQ(k.mode.Menu(), 2) << "RETURN on a second page closes both pages";
        EXPECT_TRUE(k.mode.MenuStack().empty());
    }
    k.Send(Cancel);
    EXPECT_EQ(k.mode.Menu(), 2) << "nothing to close on the ruler's menu";
}

TEST(CommandTurnSave, WritesTheChosenSlotAndSaysWhenItCannot)
{
    Kingdom k("save");
    k.Send(Enter);
    k.m_gameState.week = 6;
    k.m_gameState.kingdomValues[0] = 1234;
    // The saved script line comes out one below the line set here: 2 is stored as 1.
    k.m_mainScript.SetCurrentLine(2);
    // Item 9 opens the save menu; item 2 writes slot 1 and item 3 slot 2.
    k.Click(9);
    k.Click(2);
    EXPECT_EQ(k.mode.Menu(), 0) << "the save menu closes";
    EXPECT_EQ(k.m_ruler, 0) << "saving is not the ruler's action";
    GameState loaded;
    ASSERT_TRUE(LoadGame(loaded, 1, nullptr));
    EXPECT_EQ(loaded.week, 6);
    EXPECT_EQ(loaded.kingdomValues[0], 1234);
    EXPECT_EQ(loaded.scriptLine, 1);

    // A folder where the save file should be makes the save fail.
    std::filesystem::create_directories(k.Folder().Root() / "SAVE" / "CVSAVE2.DAT" / "x");
    std::vector<std::string> boxes;
    // The sink is swapped only around the failing save and restored right after, so the captured
    // boxes come from this save alone.
    MessageBoxSink old = SetMessageBoxSink([&](const std::string& caption, const std::string& text) {
        boxes.push_back(caption + "|" + text);
    });
    k.Click(9);
    k.Click(3);
    SetMessageBoxSink(old);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("確認|", 0), 0u);
    EXPECT_NE(boxes[0].find("CVSAVE2.DAT"), std::string::npos) << boxes[0];
    EXPECT_EQ(k.mode.Menu(), 0) << "the menu closes as after a success";
    k.Click(9);
    // Item 5 closes the save menu without saving: no new message appears.
    k.Click(5);
    EXPECT_EQ(k.mode.Menu(), 0);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST(CommandTurnSave, AFailedSaveNamesTheFileInTheSaveFolderInUse)
{
    Kingdom k("savefolder");
    k.Send(Enter);
    const std::filesystem::path folder = k.Folder().Root() / "elsewhere";
    std::filesystem::create_directories(folder / "CVSAVE1.DAT" / "x");
    // A save folder set here replaces the default; the empty path afterwards goes back to it, so
    // later tests write to the usual place.
    SetSaveFolder(folder);
    std::vector<std::string> boxes;
    MessageBoxSink old = SetMessageBoxSink([&](const std::string&, const std::string& text) { boxes.push_back(text); });
    k.Click(9);
    k.Click(2);
    SetMessageBoxSink(old);
    SetSaveFolder({});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find((folder / "CVSAVE1.DAT").string()), std::string::npos) << boxes[0];
}

// A deepest floor of 0 or 1 goes straight to floor 1; a deeper one opens a window that starts at
// the deepest floor, capped at the table's last row, and ranges from 1 to that value.
TEST(CommandTurnDungeon, EnteringGoesToFloorOneOrAsksForTheStartFloor)
{
    struct Case {
        int32_t deepest;
        size_t floorRows;
        int32_t shown, lowest, highest;
    } cases[] = {
        {1, 4, 0, 0, 0},  // straight to floor 1
        {0, 4, 0, 0, 0},
        {3, 4, 3, 1, 3},
        {9, 4, 3, 1, 3},  // a deepest floor past the table is cut to its last row
        {4, 6, 4, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "deepest " << c.deepest);
        Kingdom k("enterdungeon");
        // The table size sets the cap: 4 rows cap at 3, 6 rows allow the deepest floor 4.
        g_dungeonFloors.resize(c.floorRows);
        k.Send(Enter);
        // Set to 3 before entering so the check shows the refill to 100.
        k.Ruler(0).curActionPoints = 3;
        k.m_gameState.deepestFloor = c.deepest;
        k.m_gameState.floor = 0;
        EXPECT_FALSE(k.Click(6));
        EXPECT_EQ(k.Ruler(0).curActionPoints, 100);
        if (c.shown == 0) {
            EXPECT_EQ(k.m_gameState.floor, 1);
            EXPECT_EQ(k.m_inDungeon, 1);
            EXPECT_EQ(k.m_activePanel, &k.m_commandMenus[3]);
            EXPECT_EQ(k.m_audio.MidiFile(), "MUSIC\\labyrinth.mid");
            continue;
        }
        ASSERT_EQ(k.m_activePanel, &k.m_numberPanel);
        EXPECT_EQ(k.m_numberPanel.value, c.shown);
        // Twelve presses exceed the range either way, so the values show where minus and plus
        // stop.
        for (int i = 0; i < 12; ++i)
            k.Click(3);
        EXPECT_EQ(k.m_numberPanel.value, c.lowest);
        for (int i = 0; i < 12; ++i)
            k.Click(4);
        EXPECT_EQ(k.m_numberPanel.value, c.highest);
        k.Click(3);
        k.Click(1);
        // One minus from the highest value, then OK: the floor chosen is highest - 1.
        EXPECT_EQ(k.m_gameState.floor, c.highest - 1);
        EXPECT_EQ(k.m_inDungeon, 1);
        EXPECT_EQ(k.m_activePanel, &k.m_commandMenus[3]);
        EXPECT_EQ(k.m_audio.MidiFile(), "MUSIC\\prom.mid") << "the dungeon music waits for the next Resume";
        // Cleared so the search that follows does not count as a lost battle.
        k.m_gameState.battleLost = 0;
        k.Click(3);
        k.Return();
        k.Return();
        // The labyrinth music plays only once the events that follow the first dungeon action have
        // handed back.
        EXPECT_EQ(k.m_audio.MidiFile(), "MUSIC\\labyrinth.mid");
    }
}

// A step (item 1) costs 10, or 7 with facility flag 6 set; a move needs points above its cost, so
// 11 leaves 1 but 10 is refused. Item 2 from floor 3 costs the same; a search (item 3) always
// costs 10. A refused move keeps points and floor and jumps to the ruler's refusal label.
TEST(CommandTurnDungeon, MovesCostPointsAndRunOutIntoTheRulersScene)
{
    struct Case {
        int item;
        int32_t points;
        bool shortWalk;
        int32_t floor;
        int32_t wantPoints, wantFloor;
        const char* label;
    } cases[] = {
        {1, 11, false, 1, 1, 2, "F_TEXT2"},
        {1, 10, false, 1, 10, 1, "ACT_NG_Aria"},  // p = 0 is too little
        {1, 8, true, 1, 1, 2, "F_TEXT2"},
        {1, 7, true, 1, 7, 1, "ACT_NG_Aria"},
        {2, 20, false, 3, 10, 2, "F_TEXT2"},
        {2, 17, true, 3, 10, 2, "F_TEXT2"},
        {3, 10, true, 2, 10, 2, "ACT_NG_Aria"},  // a search always costs 10
        {3, 11, true, 2, 1, 2, "SERACH2"},
        {3, -5, false, 2, -5, 2, "ACT_NG_Aria"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " points " << c.points);
        Kingdom k("moves");
        WalkIn(k, c.floor, c.points);
        // Set after walking in because `WalkIn` sends Enter first.
        k.m_gameState.facilityFlags[6] = c.shortWalk;
        EXPECT_TRUE(k.Click(c.item));
        EXPECT_TRUE(k.PushedScene(k.m_mazeScript));
        EXPECT_TRUE(k.AtLabel(k.m_mazeScript, c.label));
        EXPECT_EQ(k.Ruler(0).curActionPoints, c.wantPoints);
        EXPECT_EQ(k.m_gameState.floor, c.wantFloor);
        k.Return();
        EXPECT_EQ(k.m_inDungeon, 1);
        EXPECT_EQ(k.m_ruler, 0);
    }
}

TEST(CommandTurnDungeon, WalkingOutAndLeavingEndTheActionWithoutAScene)
{
    // Item 2 on floor 1 walks out to floor 0; item 10 leaves the dungeon with the floor kept. Both
    // hand the turn to ruler 1 on menu 1.
    for (int item : {2, 10}) {
        SCOPED_TRACE(item);
        Kingdom k("walkout");
        WalkIn(k, 1, 50);
        EXPECT_FALSE(k.Click(item));
        EXPECT_TRUE(k.pushed.empty());
        EXPECT_EQ(k.m_inDungeon, 0);
        EXPECT_EQ(k.m_ruler, 1);
        EXPECT_EQ(k.mode.Menu(), 1);
        EXPECT_EQ(k.m_gameState.floor, item == 2 ? 0 : 1);
        if (item == 10) {
            EXPECT_EQ(k.m_audio.MidiFile(), "MUSIC\\prom.mid");
        }
    }
}

TEST(CommandTurnDungeon, NextOnTheLastFloorIsRefusedAndCostsNothing)
{
    Kingdom k("lastfloor");
    // Floor 3 is the last row of the four, so there is no row to step onto.
    WalkIn(k, 3, 50);  // rows 0 to 3
    EXPECT_FALSE(k.Click(1));
    EXPECT_TRUE(k.pushed.empty());
    EXPECT_EQ(k.m_gameState.floor, 3);
    EXPECT_EQ(k.Ruler(0).curActionPoints, 50);
    EXPECT_TRUE(k.Click(3)) << "searching there is still allowed";
    EXPECT_TRUE(k.AtLabel(k.m_mazeScript, "SERACH3"));

    // A floor from a save edited by hand acts as an empty row.
    Kingdom far("farfloor");
    // Floor 40 has no row; a step back to 39 jumps to F_TEXT0 and also sets the deepest floor to
    // 39.
    WalkIn(far, 40, 50);
    EXPECT_TRUE(far.Click(2));
    EXPECT_EQ(far.m_gameState.floor, 39);
    EXPECT_TRUE(far.AtLabel(far.m_mazeScript, "F_TEXT0"));
    EXPECT_EQ(far.m_gameState.deepestFloor, 39);
}

// With the turn's random source and a second source seeded alike, each search uses one draw: a
// battle when the draw % 100 is below the chance.
TEST(CommandTurnDungeon, EncounterChanceDecidesBattlesOnAFixedSeed)
{
    for (int32_t chance : {0, 100, 50}) {
        SCOPED_TRACE(chance);
        Kingdom k("encounter");
        g_dungeonFloors[2].encounterChance = chance;
        k.Random().Seed(7);
        GameRandom expected;
        expected.Seed(7);
        int battles = 0;
        for (int i = 0; i < 20; ++i) {
            WalkIn(k, 2, 1000);
            k.Click(3);
            const bool battle = expected.Next() % 100 < chance;
            EXPECT_EQ(k.pushed, std::vector<int>{battle ? Battle : Scene});
            EXPECT_EQ(k.mode.EncounterPending(), battle);
            battles += battle;
            // Enter starts the turn again; `WalkIn` then enters the dungeon for the next draw,
            // with the random source still going.
            k.Send(Enter);  // start over for the next draw
        }
        if (chance == 0) {
            EXPECT_EQ(battles, 0);
        }
        if (chance == 100) {
            EXPECT_EQ(battles, 20);
        }
    }

    // A draw equal to the chance is no encounter; one below it is.
    GameRandom draws;
    draws.Seed(11);
    // r is the first draw for seed 11; a chance of r gives no battle and r + 1 gives one.
    const int32_t r = draws.Next() % 100;
    for (int32_t chance : {r, r + 1}) {
        SCOPED_TRACE(chance);
        Kingdom k("encounteredge");
        g_dungeonFloors[2].encounterChance = chance;
        k.Random().Seed(11);
        WalkIn(k, 2, 1000);
        k.Click(3);
        EXPECT_EQ(k.pushed, std::vector<int>{chance > r ? Battle : Scene});
    }
}

TEST(CommandTurnDungeon, ABattleSetsTheRulerAloneAgainstTheFloorsMonstersAtFullStrength)
{
    Kingdom k("battlesetup");
    g_monsters.assign(3, CharacterRecord{});
    g_monsters[2].maxHp = 50;
    g_monsters[2].hp = 3;
    g_monsters[2].maxMp = 8;
    g_monsters[0].maxHp = 20;
    // The four entries are monster indices: -1 and 7 are left empty, while 2 and 0 name monsters.
    g_dungeonFloors[2] = DungeonFloorRecord{{2, -1, 0, 7}, 100, 2, 2};  // 7 is past the table
    WalkIn(k, 1, 50);
    // Stale entries from an earlier battle, which the setup must clear.
    k.m_party[1] = &k.Ruler(1);
    k.m_enemies[1] = &g_monsters[1];
    EXPECT_TRUE(k.Click(1));
    EXPECT_EQ(k.pushed, std::vector<int>{Battle});
    EXPECT_EQ(k.m_party[0], &k.Ruler(0));
    EXPECT_EQ(k.m_party[1], nullptr);
    EXPECT_EQ(k.m_enemies[0], &g_monsters[2]);
    EXPECT_EQ(k.m_enemies[1], nullptr);
    EXPECT_EQ(k.m_enemies[2], &g_monsters[0]);
    EXPECT_EQ(k.m_enemies[3], nullptr);
    // Monsters taken into a battle are set to their maximum HP and MP: 3 of 50 becomes 50, MP
    // becomes 8.
    EXPECT_EQ(g_monsters[2].hp, 50);
    EXPECT_EQ(g_monsters[2].mp, 8);
    EXPECT_EQ(g_monsters[0].hp, 20);
    EXPECT_EQ(k.m_gameState.deepestFloor, 2);

    // Won: the floor's text follows.
    EXPECT_TRUE(k.Return());
    EXPECT_TRUE(k.PushedScene(k.m_mazeScript));
    EXPECT_TRUE(k.AtLabel(k.m_mazeScript, "F_TEXT2"));
    EXPECT_FALSE(k.mode.EncounterPending());
    k.Return();
    EXPECT_EQ(k.m_inDungeon, 1);

    // Lost: home, and the action is over.
    k.Click(3);
    k.m_gameState.battleLost = 1;
    EXPECT_FALSE(k.Return());
    EXPECT_EQ(k.m_inDungeon, 0);
    EXPECT_EQ(k.m_gameState.battleLost, 0);
    EXPECT_EQ(k.m_ruler, 1);
    EXPECT_EQ(k.m_audio.MidiFile(), "MUSIC\\labyrinth.mid") << "the music was chosen before the loss";
}

// All of character 3's skills start on; after the Resume only skill 3 stays on: research flag 3 is
// 1, flag 5 is 2 and flag 8 lies past the skills, and neither enables one.
TEST(CommandTurnResume, ALostScriptedBattleEndsTheActionAndResearchUnlocksSkills)
{
    Kingdom k("resume");
    k.Send(Enter);
    for (int i = 0; i < kCharacterSkills; ++i)
        k.m_gameState.characters[3].skillEnabled[i] = 1;
    k.m_gameState.researchFlags[3] = 1;
    k.m_gameState.researchFlags[5] = 2;
    k.m_gameState.researchFlags[8] = 1;
    k.Click(1);
    // A scripted scene whose battle was lost ends ruler 0's action when it hands back, and the
    // flag is cleared.
    k.m_gameState.battleLost = 1;
    k.Return();
    EXPECT_EQ(k.m_ruler, 1);
    EXPECT_EQ(k.m_gameState.battleLost, 0);
    const int32_t want[kCharacterSkills] = {0, 0, 0, 1, 0, 0, 0};
    for (int i = 0; i < kCharacterSkills; ++i)
        EXPECT_EQ(k.m_gameState.characters[3].skillEnabled[i], want[i]) << i;
}

TEST(CommandTurnWeek, ThreeRulersEndingTheirActionsAdvanceTheWeek)
{
    // The last week a counter holds stays the last, so the autosave still loads.
    const struct {
        int32_t week, next;
    } cases[] = {{4, 5}, {INT32_MAX, INT32_MAX}};
    for (const auto& w : cases) {
        Kingdom k("week");
        k.Send(Enter);
        k.m_gameState.week = w.week;
        EXPECT_FALSE(k.Click(10));
        EXPECT_FALSE(k.Click(10));
        EXPECT_EQ(k.m_ruler, 2);
        EXPECT_EQ(k.m_activePanel, &k.m_commandMenus[2]);
        // Pointed elsewhere so the check shows the mode switching back to the main script.
        k.m_script = &k.m_promScript;
        EXPECT_TRUE(k.Click(10));
        EXPECT_EQ(k.m_gameState.week, w.next);
        // Resume, not Enter, goes to the machine, so the main script carries on where it was.
        EXPECT_EQ(k.nextEvent, Resume);
        EXPECT_EQ(k.m_script, &k.m_mainScript);
        EXPECT_EQ(k.m_ruler, 0);
        EXPECT_EQ(k.m_mainScript.GetCurrentLine(), 0) << "the main script goes on where it was";
    }
}

TEST(CommandTurnWeek, TheGameEndSetByASceneEndsTheModeAtOnce)
{
    Kingdom k("gameend");
    k.Send(Enter);
    k.m_gameState.week = 4;
    k.Click(10);
    EXPECT_TRUE(k.Click(1));
    // The action is marked done as well, yet the game end takes precedence: no week passes and the
    // main script jumps to END.
    k.m_gameEnd = 1;  // as the scene sets variable 169
    k.m_actionDone = 1;
    EXPECT_TRUE(k.Return());
    EXPECT_EQ(k.nextEvent, Resume);
    EXPECT_EQ(k.m_script, &k.m_mainScript);
    EXPECT_TRUE(k.AtLabel(k.m_mainScript, "END"));
    EXPECT_EQ(k.m_ruler, 0);
    EXPECT_EQ(k.m_gameState.week, 4);
}

TEST(CommandTurnRulers, ARulerNumberFromAScriptNeverPicksAMenuOutsideTheTable)
{
    Kingdom k("rulerrange");
    k.Send(Enter);
    // An out-of-range ruler number is brought back to 0 when the action ends, so the menu chosen
    // stays in the table.
    k.m_ruler = -3;  // variable 137 is the scripts' to write
    k.Click(10);
    EXPECT_EQ(k.m_ruler, 0);
    EXPECT_EQ(k.m_activePanel, &k.m_commandMenus[0]);
    // With ruler 40, item 6 still leaves the menu; the step that follows finds no record and
    // pushes nothing.
    k.m_ruler = 40;
    k.Click(6);
    EXPECT_FALSE(k.Click(1)) << "no ruler record: the step does nothing";
    EXPECT_TRUE(k.pushed.empty());
}

TEST(CommandTurnComforts, ARulerTooTiredToStepGoesHomeAfterTheWordsWhenOn)
{
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        ComfortKingdom k("tired", on);
        // Floor 2 with 25 points: a step costs 10 (15 left, floor 3) and a search 10 (5 left); the
        // move back then costs 10 and is refused.
        WalkIn(k, 2, 25);
        EXPECT_TRUE(k.Click(1));  // 15 points left
        EXPECT_TRUE(k.AtLabel(k.m_mazeScript, "F_TEXT3"));
        k.Return();
        EXPECT_TRUE(k.Click(3));  // 5 left
        k.Return();
        EXPECT_EQ(k.m_inDungeon, 1) << "steps the points cover keep the ruler in";
        EXPECT_EQ(k.m_ruler, 0);

        EXPECT_TRUE(k.Click(2));
        EXPECT_TRUE(k.AtLabel(k.m_mazeScript, "ACT_NG_Aria"));
        // With comforts on, the refusal's hand-back sends the ruler home and ends the action; with
        // them off the ruler stays on the dungeon menu.
        EXPECT_FALSE(k.Return());
        EXPECT_EQ(k.m_inDungeon, on ? 0 : 1);
        EXPECT_EQ(k.m_ruler, on ? 1 : 0);
        EXPECT_EQ(k.mode.Menu(), on ? 1 : 3);
        EXPECT_EQ(k.m_audio.MidiFile(), on ? "MUSIC\\prom.mid" : "MUSIC\\labyrinth.mid");
        EXPECT_EQ(k.m_gameState.floor, 3);
        if (!on) {
            // The game's own rule: the same words again, and the ruler still in.
            EXPECT_TRUE(k.Click(3));
            EXPECT_TRUE(k.AtLabel(k.m_mazeScript, "ACT_NG_Aria"));
            k.Return();
            EXPECT_EQ(k.m_inDungeon, 1);
        }
    }
}

TEST(CommandTurnComforts, TheStartFloorWindowSaysWhatItAsksWhenOn)
{
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        ComfortKingdom k("floorcaption", on);
        k.Send(Enter);
        k.m_gameState.deepestFloor = 3;
        k.Click(6);
        ASSERT_EQ(k.m_activePanel, &k.m_numberPanel);
        EXPECT_EQ(k.Caption(), on ? "Start from which floor?" : "");
        k.Click(4);
        EXPECT_EQ(k.Caption(), on ? "Start from which floor?" : "") << "it stays while the window does";
        CListPanel* const window = k.m_activePanel;
        // Hiding the panel behind the turn's back must hide the caption too, as the caption
        // follows the active panel.
        k.m_activePanel = nullptr;  // another screen takes over without the turn being asked
        EXPECT_EQ(k.Caption(), "");
        k.m_activePanel = window;
        const int refreshes = k.refreshes;
        // OK closes the window; with comforts on the frame is asked to refresh once so it shows
        // without the caption.
        k.Click(1);
        EXPECT_EQ(k.Caption(), "");
        EXPECT_EQ(k.refreshes, on ? refreshes + 1 : refreshes) << "the frame is shown again without it";
    }
    // Buying troops asks for a number too, under the troop's own words: no caption.
    ComfortKingdom k("troopcaption", true);
    k.Send(Enter);
    k.Click(3);
    k.Click(1);
    ASSERT_EQ(k.m_activePanel, &k.m_numberPanel);
    EXPECT_EQ(k.Caption(), "");
}

TEST(KingdomBoard, ComposesTheCastleOrTheDungeonBoard)
{
    Kingdom k("board");
    // Each bitmap is written into the test folder and loaded into its slot; invalidating the file
    // lookup first lets the new file be found.
    auto solid = [&](const char* name, int w, int h, uint32_t rgb, int slot) {
        k.Folder().WriteText(std::string("BMP/") + name, SolidBmp(w, h, rgb));
        GameFiles().Invalidate();
        k.m_display.LoadBitmap(slot, std::string("BMP\\") + name);
    };
    solid("canvas.bmp", 800, 625, 0x000000, 0);
    solid("gyokuza.bmp", 800, 625, 0x101010, 7);
    solid("dungeon.bmp", 800, 625, 0x202020, 8);
    solid("town.bmp", 800, 625, 0x303030, 10);
    solid("date.bmp", 120, 120, 0x404040, 17);
    solid("floor.bmp", 200, 175, 0x505050, 18);
    solid("status_siro.bmp", 200, 280, 0x606060, 19);
    // Name plates: one 80-pixel band per ruler, each its own colour.
    k.Folder().WriteText("BMP/name_all.bmp", MakeBmp(180, 240, 24, {}, [](int, int y) {
                           return y < 80 ? 0x700000u : y < 160 ? 0x007000u : 0x000070u;
                       }));
    GameFiles().Invalidate();
    k.m_display.LoadBitmap(23, "BMP\\name_all.bmp");
    // Digit sheets whose glyph d is coloured d + 1, so a pixel tells which digit is drawn.
    auto digits = [&](const char* name, int w, int h, int slot) {
        // Glyph d spans x from d * w to d * w + w - 1 and has colour d + 1, so a drawn pixel of 3
        // means digit 2.
        k.Folder().WriteText(std::string("BMP/") + name,
                           MakeBmp(10 * w, h, 24, {}, [w](int x, int) { return uint32_t(x / w + 1); }));
        GameFiles().Invalidate();
        k.m_display.LoadBitmap(slot, std::string("BMP\\") + name);
    };
    digits("input_num.bmp", 20, 40, 12);
    digits("date_suji.bmp", 50, 70, 13);
    digits("floor_suji.bmp", 30, 58, 14);

    // Reads the presented 800-pixel-wide frame, with the top byte masked off.
    auto pixel = [&](int x, int y) { return k.Screen().Frame()[size_t(y) * 800 + size_t(x)] & 0xFFFFFF; };
    k.m_ruler = 1;
    // Four weeks a month: week 6 gives month (6 - 1) / 4 + 1 = 2 and week (6 - 1) % 4 + 1 = 2.
    k.m_gameState.week = 6;  // month 2, week 2
    k.m_gameState.kingdomValues[0] = 1234;
    k.m_gameState.kingdomValues[4] = 7;
    DrawKingdomBoard(k, false);
    k.Present();
    EXPECT_EQ(pixel(300, 500), 0x101010u) << "throne room";
    EXPECT_EQ(pixel(600, 50), 0x007000u) << "ruler 1's plate";
    EXPECT_EQ(pixel(738, 88), 0x007000u);
    EXPECT_EQ(pixel(739, 50), 0x101010u) << "the plate stops one pixel short";
    EXPECT_EQ(pixel(500, 100), 0x404040u) << "calendar";
    EXPECT_EQ(pixel(455, 30), 3u) << "month 2 in the second place";
    EXPECT_EQ(pixel(405, 30), 0x101010u) << "no leading zero";
    EXPECT_EQ(pixel(465, 80), 3u) << "week 2";
    EXPECT_EQ(pixel(20, 40), 0x606060u) << "castle board";
    // 1234 in five places is 0 1 2 3 4, so the second place draws glyph 1 (colour 2) and the last
    // glyph 4 (colour 5).
    EXPECT_EQ(pixel(125, 75), 2u) << "gold 1234: the 1 in the second of five places";
    EXPECT_EQ(pixel(185, 75), 5u) << "the 4 in the last";
    EXPECT_EQ(pixel(185, 270), 8u) << "value 4 is 7";

    k.m_inDungeon = 1;
    k.m_gameState.floor = 12;
    DrawKingdomBoard(k, false);
    k.Present();
    EXPECT_EQ(pixel(300, 500), 0x202020u) << "dungeon";
    EXPECT_EQ(pixel(20, 20), 0x505050u) << "floor board";
    // Floor 12 in three places is 0 1 2: the second place draws colour 2, the third colour 3.
    EXPECT_EQ(pixel(75, 70), 2u) << "floor 12: the 1 in the second of three places";
    EXPECT_EQ(pixel(105, 70), 3u);
    EXPECT_EQ(pixel(500, 100), 0x202020u) << "no calendar in the dungeon";

    // With the second argument true the background is the town instead.
    DrawKingdomBoard(k, true);
    k.Present();
    EXPECT_EQ(pixel(300, 500), 0x303030u) << "town";
}
