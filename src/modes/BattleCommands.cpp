/*
 * Handles clicks during the command phase on the three panels an ally's turn can show: the command
 * panel, the item panel and the foe or party target squares. A click either opens another panel
 * and returns false with redraw set, or settles the action through ResolveAllyAction, which starts
 * the hit flights. Most settled actions then show the command's words through ShowScene and return
 * true, so Handle leaves for the scene.
 */
#include "app/GameMode.h"
#include "data/ConstantTables.h"
#include "modes/BattleMode.h"
#include "modes/ModeContext.h"

namespace {

constexpr int kBackCell = 10;  // the item panel's way back to the commands
constexpr int kChooseFoe = 0;
constexpr int kChooseAlly = 1;

} // namespace

void BattleMode::ResolveAllyAction(int command, int chosenSlot)
{
    ModeContext& c = m_ctx;
    CharacterRecord& user = *m_sides.allies[actor];
    ResolveAction(user, command, m_sides.allies, m_sides.monsters, actor, c.m_inDungeon, chosenSlot, m_hitList, c.Random());
    phase = Animation;
    SetInitiative(user, command, c.m_inDungeon);
    commandPanel = nullptr;
}

bool BattleMode::ClickCommandPanel(int h, bool& redraw)
{
    ModeContext& c = m_ctx;
    CharacterRecord& user = *m_sides.allies[actor];
    const int command = h - 1;
    // A skill command the user cannot use is ignored: chosenCommand and the open panel stay as
    // they were.
    if (command >= kCommandSkill1 && !CanUseSkill(user, command - kCommandSkill1))
        return false;
    chosenCommand = command;

    if (command == kCommandRun && c.m_inDungeon) {
        // The escape itself happens at the next ally turn; monsters ready before it still act.
        escaped = true;
        m_hitList.Clear();
        phase = Animation;
        SetInitiative(user, command, c.m_inDungeon);
        commandPanel = nullptr;
        return ShowScene(c.m_battleScript, BattleCommandLabel(user, command));
    }
    // Outside the dungeon the run command does not flee; it opens the item panel instead.
    if (command == kCommandRun) {
        c.m_activePanel = itemPanel;
        redraw = true;
        return false;
    }

    const int target = CommandSkill(user, command).target;
    // Only these two target kinds need a square picked; any other kind resolves at once with no
    // chosen slot (-1).
    if (target == kChooseFoe || target == kChooseAlly) {
        CTargetPanel& squares = target == kChooseFoe ? c.m_enemyTargets : c.m_partyTargets;
        c.m_activePanel = &squares;
        // Zero means nothing is highlighted, and Handle ignores a click while that holds.
        squares.highlighted = 0;
        redraw = true;
        return false;
    }
    ResolveAllyAction(command, -1);
    return ShowScene(c.m_battleScript, BattleCommandLabel(user, command));
}

bool BattleMode::ClickItemPanel(int h, bool& redraw)
{
    ModeContext& c = m_ctx;
    if (h == kBackCell) {
        c.m_activePanel = commandPanel;
        if (commandPanel)
            commandPanel->highlighted = 0;
        redraw = true;
        return false;
    }
    // Only cells 1 to 5 whose item is owned (exactly 1) act; item cell 1 becomes command 11.
    if (h < 1 || h > 5 || c.m_gameState.itemOwned[h - 1] != 1)
        return false;
    const int command = h + 10;
    chosenCommand = command;
    CharacterRecord& user = *m_sides.allies[actor];
    if (CommandSkill(user, command).target == kChooseAlly) {
        c.m_activePanel = &c.m_partyTargets;
        c.m_partyTargets.highlighted = 0;
        redraw = true;
        return false;
    }
    // Used at once, without words.
    c.m_gameState.itemOwned[h - 1] = 0;
    itemPanel->cellEnabled[size_t(h - 1)] = 0;
    ResolveAllyAction(command, -1);
    redraw = true;
    return false;
}

bool BattleMode::ClickTarget(int h)
{
    ModeContext& c = m_ctx;
    if (h > 4)
        return false;  // the squares are cells 1 to 4
    // An item is spent only here, once its target is picked, so a Cancel before that keeps it.
    if (chosenCommand >= kCommandItem1) {
        c.m_gameState.itemOwned[chosenCommand - kCommandItem1] = 0;
        itemPanel->cellEnabled[size_t(chosenCommand - kCommandItem1)] = 0;
    }
    // Square cell h stands for battle slot h - 1.
    ResolveAllyAction(chosenCommand, h - 1);
    return ShowScene(c.m_battleScript, BattleCommandLabel(*m_sides.allies[actor], chosenCommand));
}
