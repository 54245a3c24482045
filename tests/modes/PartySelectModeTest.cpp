/*
 * Tests the party selection on its own. In ModeDlg only the status, party and shop modes run, and
 * calls to scene and battle are just recorded in `others`. PartyFixture makes characters 0, 1, 2,
 * 3, 4 and 8 present with 10 hit points, and gives the promotion script a confirmation text at
 * CHOICE_OK. Each test opens the selection over a scene, clicks list cells and the OK/Cancel
 * window, then checks the mode stack, the current script and the four seats of m_party. No scene
 * runs here, so SceneEnds dispatches Resume in place of the confirmation scene finishing.
 */
#include "ModeTestSupport.h"

#include "script/ScriptEngine.h"

using namespace modetest;

namespace {

// Items of the OK/Cancel window, counted from 1.
constexpr int kOk = 1;
constexpr int kCancel = 2;

struct PartyFixture : Fixture {
    GameState& s = dlg.m_gameState;

    PartyFixture()
    {
        dlg.m_promScript.LoadFromMemory("#START\n#END\n#LABEL CHOICE_OK\nReady?\n#END\n", "prom");
        // The main script is current beforehand, so the tests can see the selection switch to the
        // promotion script and back.
        dlg.m_script = &dlg.m_mainScript;
        for (int c : {0, 1, 2, 3, 4, 8}) {
            *s.PresentFlag(c) = 1;
            s.characters[c].hp = 10;
        }
    }

    void Start() { Open(PartySelect, Scene); }

    // The scene that the party selection pushed ends.
    void SceneEnds()
    {
        ASSERT_EQ(dlg.m_mode, Scene);
        dlg.Dispatch(0, 0, Resume);
    }

    std::vector<CharacterRecord*> Party() const
    {
        return {dlg.m_party[0], dlg.m_party[1], dlg.m_party[2], dlg.m_party[3]};
    }
    CharacterRecord* Ch(int c) { return &s.characters[c]; }
};

} // namespace

TEST(PartySelect, OffersJoinedCharactersWithHitPoints)
{
    PartyFixture f;
    f.s.characters[1].hp = 0;
    f.dlg.m_party[2] = f.Ch(7);  // left from the last battle
    // Starting clears the seats left over from the last battle and makes the promotion script
    // current. Character 1 has joined but has 0 hit points, so it is not offered.
    f.Start();
    const std::array<uint8_t, 13> expected{1, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(f.dlg.m_characterPanel.cellEnabled, expected);
    EXPECT_EQ(f.dlg.m_characterPanel.markMode, 1);
    EXPECT_EQ(f.dlg.m_activePanel, &f.dlg.m_characterPanel);
    EXPECT_EQ(f.dlg.m_script, &f.dlg.m_promScript);
    EXPECT_EQ(f.Party(), (std::vector<CharacterRecord*>(4, nullptr)));
}

TEST(PartySelect, NobodyAbleToFightLosesTheBattleAtOnce)
{
    PartyFixture f;
    for (int c : {0, 1, 2, 3, 4, 8})
        f.s.characters[c].hp = 0;
    f.s.characters[5].hp = 9;  // not joined
    // Nobody who has joined can fight, so the selection never shows. The battle counts as lost,
    // and the scene under it gets a single Resume.
    f.Start();
    EXPECT_EQ(f.s.battleLost, 1);
    EXPECT_EQ(f.dlg.m_mode, Scene);
    EXPECT_TRUE(f.dlg.m_modeStack.empty());
    EXPECT_EQ(f.dlg.m_script, &f.dlg.m_mainScript);
    EXPECT_EQ(f.dlg.others, (std::vector<Call>{{Scene, Resume}}));
}

TEST(PartySelect, FourMarksConfirmThenTheBattleRunsAndTheSceneResumes)
{
    PartyFixture f;
    f.Start();
    for (int cell : {9, 1, 5})
        f.ClickItem(cell);
    EXPECT_EQ(f.dlg.m_mode, PartySelect);
    // The fourth mark fills the party. It pushes the confirmation scene, already jumped to
    // CHOICE_OK, before any OK window appears.
    f.ClickItem(3);
    // The fourth mark asks for confirmation in a scene of the promotion script.
    EXPECT_EQ(f.dlg.m_mode, Scene);
    EXPECT_EQ(f.dlg.m_modeStack, (std::vector<int>{Scene, PartySelect}));
    EXPECT_EQ(f.dlg.m_event, Enter);
    EXPECT_EQ(f.dlg.m_script, &f.dlg.m_promScript);
    EXPECT_TRUE(JumpedTo(f.dlg.m_promScript, "CHOICE_OK"));
    f.SceneEnds();
    EXPECT_EQ(f.dlg.m_mode, PartySelect);
    ASSERT_EQ(f.dlg.m_activePanel, &f.dlg.m_okCancelPanel);

    f.ClickItem(kOk);
    EXPECT_EQ(f.dlg.m_mode, Battle);
    EXPECT_EQ(f.dlg.m_event, Enter);
    // Cell order, not click order.
    EXPECT_EQ(f.Party(), (std::vector<CharacterRecord*>{f.Ch(0), f.Ch(2), f.Ch(8), f.Ch(4)}));

    f.dlg.Dispatch(0, 0, Resume);  // the battle ends
    // When the battle ends, the selection goes too: the scene that asked for the fight is current
    // again with the main script.
    EXPECT_EQ(f.dlg.m_mode, Scene);
    EXPECT_TRUE(f.dlg.m_modeStack.empty());
    EXPECT_EQ(f.dlg.m_script, &f.dlg.m_mainScript);
}

TEST(PartySelect, GuestTakesAPlaceAndTheFirstSeat)
{
    PartyFixture f;
    // A counted guest takes one of the four places, so three marks already fill the party.
    f.dlg.m_guestInParty = 1;
    f.s.guestPresent[0] = 1;
    f.s.guestPresent[2] = 1;  // the highest present guest goes
    f.Start();
    f.ClickItem(1);
    f.ClickItem(2);
    EXPECT_EQ(f.dlg.m_mode, PartySelect);
    f.ClickItem(4);  // guest + 3 = 4
    f.SceneEnds();

    // Back on the list, a fourth mark would make five: refused.
    f.ClickItem(kCancel);
    ASSERT_EQ(f.dlg.m_activePanel, &f.dlg.m_characterPanel);
    f.ClickItem(9);
    // The refused click leaves cell 9 unmarked and opens no confirmation.
    EXPECT_EQ(f.dlg.m_characterPanel.marks[8], 0);
    EXPECT_EQ(f.dlg.m_mode, PartySelect);

    f.RightClick();
    f.ClickItem(kOk);
    EXPECT_EQ(f.dlg.m_mode, Battle);
    EXPECT_EQ(f.Party(), (std::vector<CharacterRecord*>{f.Ch(14), f.Ch(0), f.Ch(1), f.Ch(3)}));
    // The guest count is used up once the battle starts.
    EXPECT_EQ(f.dlg.m_guestInParty, 0);
}

TEST(PartySelect, GuestCountedWithoutAPresentGuestLeavesTheFirstSeatEmpty)
{
    PartyFixture f;
    f.dlg.m_guestInParty = 1;
    f.Start();
    f.ClickItem(5);
    f.RightClick();
    f.ClickItem(kOk);
    EXPECT_EQ(f.dlg.m_mode, Battle);
    // Seat 0 is kept for the guest even when no guest is present, so it stays empty.
    EXPECT_EQ(f.Party(), (std::vector<CharacterRecord*>{nullptr, f.Ch(8), nullptr, nullptr}));
}

TEST(PartySelect, RightButtonStartsWithFewerThanFour)
{
    PartyFixture f;
    f.Start();
    f.ClickItem(5);
    f.ClickItem(2);
    // A second click on a marked cell removes its mark.
    f.ClickItem(5);  // unmarked again
    f.ClickItem(3);
    f.RightClick();
    EXPECT_EQ(f.dlg.m_activePanel, &f.dlg.m_okCancelPanel);
    // The right button switches between the list and the OK/Cancel window.
    f.RightClick();
    EXPECT_EQ(f.dlg.m_activePanel, &f.dlg.m_characterPanel);
    f.RightClick();
    f.ClickItem(kOk);
    EXPECT_EQ(f.dlg.m_mode, Battle);
    EXPECT_EQ(f.Party(), (std::vector<CharacterRecord*>{f.Ch(1), f.Ch(2), nullptr, nullptr}));
}

TEST(PartySelect, OkWithNobodyMarkedDoesNothing)
{
    PartyFixture f;
    f.Start();
    f.RightClick();
    f.ClickItem(kOk);
    EXPECT_EQ(f.dlg.m_mode, PartySelect);
    EXPECT_EQ(f.dlg.m_activePanel, &f.dlg.m_okCancelPanel);
    EXPECT_TRUE(f.dlg.others.empty());
}

TEST(PartySelect, ExtraGuestCountNeverOverfillsTheParty)
{
    PartyFixture f;
    f.dlg.m_guestInParty = -2;  // a count no script should set: six marks fit
    f.Start();
    for (int cell : {1, 2, 3, 4, 5, 9})
        f.ClickItem(cell);
    f.SceneEnds();
    f.ClickItem(kOk);
    EXPECT_EQ(f.dlg.m_mode, Battle);
    // Only the first four marked cells, in cell order, get seats; the rest are dropped.
    EXPECT_EQ(f.Party(), (std::vector<CharacterRecord*>{f.Ch(0), f.Ch(1), f.Ch(2), f.Ch(3)}));
}
