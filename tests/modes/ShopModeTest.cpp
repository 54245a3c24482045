/*
 * Drives the shop mode through the test dialog's panels, starting from a shop script whose labels
 * name each purchase. Picking a ruler (items 1-3) opens the kind panel and then that ruler's
 * weapon or accessory list; item 4 opens the battle item list. A click on an offered cell stacks
 * Shop and runs the matching label as a scene. Resume then brings back the first panel, and the
 * right button undoes one step at a time.
 */
#include "ModeTestSupport.h"

#include "script/ScriptEngine.h"

using namespace modetest;

namespace {

// Kinds are 1-based items of the kind panel; kBattleItems is the fourth item of the shop panel
// itself.
constexpr int kWeapons = 1;
constexpr int kAccessories = 2;
constexpr int kBattleItems = 4;

struct ShopFixture : Fixture {
    ShopFixture()
    {
        dlg.m_shopScript.LoadFromMemory("#shop\n"
                                        "#LABEL SHOP_START\nWelcome\n#END\n"
                                        "#LABEL ITEM3_BUY_OK\n#END\n"
                                        "#LABEL ITEM5_BUY_OK\n#END\n"
                                        "#LABEL Arn_ACC7_BUY_OK\n#END\n"
                                        "#LABEL Arn_WEPON1_BUY_OK\n#END\n"
                                        "#LABEL Bel_WEPON13_BUY_OK\n#END\n"
                                        "#LABEL Cyd_ACC1_BUY_OK\n#END\n",
                                        "shop");
        // These names become the label prefixes, so shop item 1 buys as Arn.
        dlg.m_gameState.characters[0].SetName("Arn");
        dlg.m_gameState.characters[1].SetName("Bel");
        dlg.m_gameState.characters[2].SetName("Cyd");
        // 39 rows are three rulers of 13 rows each; ruler r's list shows rows 13r to 13r + 12.
        g_weapons.assign(39, Unit(0, 10));
        g_accessories.assign(39, Unit(0, 10));
    }

    // Opens the shop from the command turn and lets its greeting end.
    void OpenShop()
    {
        // Starting from another script lets the next checks show that opening the shop switches to
        // the shop script.
        dlg.m_script = &dlg.m_promScript;
        Open(Shop, CommandTurn);
        ASSERT_EQ(dlg.m_mode, Scene);
        EXPECT_EQ(dlg.m_script, &dlg.m_shopScript);
        EXPECT_TRUE(JumpedTo(dlg.m_shopScript, "SHOP_START"));
        dlg.Dispatch(0, 0, Resume);
        ASSERT_EQ(dlg.m_mode, Shop);
        ASSERT_EQ(dlg.m_activePanel, &dlg.m_shopPanel);
    }

    // Panels hold weapons for rulers 0-2, then accessories, so List(1, 1) is panel 4.
    CSelectListPanel& List(int ruler, int kind) { return dlg.m_equipmentPanels[ruler + 3 * kind]; }
};

} // namespace

TEST(Shop, EachPickRunsItsLabelAndComesBackToTheFirstChoice)
{
    struct Case {
        int shopItem;  // ruler 1-3, or 4 for battle items
        int kind;      // kind panel item, 0 for battle items
        int cell;
        const char* label;
    } cases[] = {
        {1, kAccessories, 7, "Arn_ACC7_BUY_OK"},
        {1, kWeapons, 1, "Arn_WEPON1_BUY_OK"},
        {2, kWeapons, 13, "Bel_WEPON13_BUY_OK"},
        {3, kAccessories, 1, "Cyd_ACC1_BUY_OK"},
        {kBattleItems, 0, 3, "ITEM3_BUY_OK"},
        {kBattleItems, 0, 5, "ITEM5_BUY_OK"},
    };
    ShopFixture f;
    f.OpenShop();
    // The shop is opened only once, so each case also checks that the previous purchase came back
    // to the first panel.
    for (const Case& c : cases) {
        f.ClickItem(c.shopItem);
        if (c.kind != 0) {
            ASSERT_EQ(f.dlg.m_activePanel, &f.dlg.m_shopKindPanel) << c.label;
            f.ClickItem(c.kind);
            // shopItem and kind are 1-based items while List takes 0-based indexes, hence the
            // minus ones.
            EXPECT_EQ(f.dlg.m_activePanel, &f.List(c.shopItem - 1, c.kind - 1)) << c.label;
        } else {
            EXPECT_EQ(f.dlg.m_activePanel, &f.dlg.m_battlePanels[12]) << c.label;
        }
        f.ClickItem(c.cell);
        ASSERT_EQ(f.dlg.m_mode, Scene) << c.label;
        EXPECT_EQ(f.dlg.m_modeStack.back(), Shop);
        EXPECT_EQ(f.dlg.m_script, &f.dlg.m_shopScript);
        EXPECT_TRUE(JumpedTo(f.dlg.m_shopScript, c.label)) << c.label;

        // Resume ends the purchase scene and returns to the stacked Shop mode.
        f.dlg.Dispatch(0, 0, Resume);
        EXPECT_EQ(f.dlg.m_mode, Shop) << c.label;
        EXPECT_EQ(f.dlg.m_activePanel, &f.dlg.m_shopPanel) << c.label;
        EXPECT_EQ(f.dlg.m_shopPanel.highlighted, 0) << c.label;
    }
}

TEST(Shop, ItemListReactsOnlyToTheFiveItems)
{
    ShopFixture f;
    f.OpenShop();
    // Cleared first so the check below proves that opening the list enables its five cells.
    f.dlg.m_battlePanels[12].cellEnabled.fill(0);
    f.ClickItem(kBattleItems);
    const auto& enabled = f.dlg.m_battlePanels[12].cellEnabled;
    EXPECT_EQ(std::vector<uint8_t>(enabled.begin(), enabled.begin() + 5), std::vector<uint8_t>(5, 1));
    const int before = f.dlg.m_shopScript.GetCurrentLine();
    // Cell 6 lies past the five items: no label runs and the script line stays where it was.
    f.ClickItem(6);
    EXPECT_EQ(f.dlg.m_mode, Shop);
    EXPECT_EQ(f.dlg.m_shopScript.GetCurrentLine(), before);
}

TEST(Shop, ListOffersRowsWithAPrice)
{
    ShopFixture f;
    // Negative prices on ruler 1's rows: row 13 is cell 0, row 17 cell 4, row 25 cell 12; row 14
    // gets price 0 and stays offered.
    for (int row : {13, 17, 25})
        g_weapons[size_t(row)].gold = -1;
    g_weapons[14].gold = 0;
    g_accessories.resize(13 + 4);  // rows 17 to 25 of ruler 1 are missing: empty rows, price 0
    // Row 15 is accessory cell 2 of ruler 1.
    g_accessories[15].gold = -5;
    f.OpenShop();

    f.ClickItem(2);
    f.ClickItem(kWeapons);
    EXPECT_EQ(f.List(1, 0).cellEnabled, (std::array<uint8_t, 13>{0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0}));
    f.ClickItem(1);  // a cell not offered
    EXPECT_EQ(f.dlg.m_mode, Shop);
    EXPECT_EQ(f.dlg.m_activePanel, &f.List(1, 0));

    // Stepping back to the kind panel lets the accessory list open for the same ruler.
    f.RightClick();
    f.ClickItem(kAccessories);
    EXPECT_EQ(f.List(1, 1).cellEnabled, (std::array<uint8_t, 13>{1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
}

TEST(Shop, RightButtonStepsBackAndLeavesFromTheFirstChoice)
{
    ShopFixture f;
    f.OpenShop();
    f.ClickItem(1);
    f.ClickItem(kWeapons);
    f.RightClick();
    EXPECT_EQ(f.dlg.m_activePanel, &f.dlg.m_shopKindPanel);
    f.RightClick();
    EXPECT_EQ(f.dlg.m_activePanel, &f.dlg.m_shopPanel);
    f.ClickItem(kBattleItems);
    f.RightClick();
    EXPECT_EQ(f.dlg.m_activePanel, &f.dlg.m_shopPanel);
    EXPECT_EQ(f.dlg.m_mode, Shop);
    // From the first panel the right button leaves the shop, empties the mode stack and resumes
    // the command turn.
    f.RightClick();
    EXPECT_EQ(f.dlg.m_mode, CommandTurn);
    EXPECT_TRUE(f.dlg.m_modeStack.empty());
    EXPECT_EQ(f.dlg.others.back(), (Call{CommandTurn, Resume}));
}
