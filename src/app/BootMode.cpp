/*
 * Shows the logo, then loads every script, window picture and fixed picture the game needs into
 * numbered display slots. On Enter, BootMode draws slot 0 to the back buffer, presents it and
 * starts a one-second timer. Any later event stops that timer, runs LoadEverything, pushes the
 * title mode and queues its Enter. LoadEverything builds the shared script variable table before
 * any engine is pointed at it. It gives every panel the display before any window picture is read,
 * and starts the worker after the data tables are loaded.
 */
#include <string>

#include "app/GameDlg.h"
#include "data/ConstantTables.h"
#include "data/DataTables.h"
#include "gfx/WindowFrame.h"
#include "platform/FileLookup.h"
#include "platform/GameWindow.h"

namespace {

// The same id starts the timer on Enter and stops it on the next event.
constexpr int kLogoTimer = 1;
constexpr uint32_t kLogoMilliseconds = 1000;

std::string Bmp(const char* name)
{
    // Game paths use a backslash, so Bmp("town.bmp") gives "BMP\\town.bmp".
    return std::string("BMP\\") + name;
}

struct SlotFile {
    int slot;
    const char* file;
};

// The fixed pictures, in the order the game loads them.
constexpr SlotFile kFixedPictures[] = {
    {12, "input_num.bmp"},    {24, "status_num.bmp"},  {15, "damage_num.bmp"},  {17, "date.bmp"},
    {13, "date_suji.bmp"},    {18, "floor.bmp"},       {14, "floor_suji.bmp"},  {19, "status_siro.bmp"},
    {7, "gyokuza.bmp"},       {8, "dungeon.bmp"},      {10, "town.bmp"},        {33, "char_select.bmp"},
    {6, "subunit.bmp"},       {23, "name_all.bmp"},    {11, "parts1.bmp"},      {20, "battle_button_blank.bmp"},
    {21, "item_button_blank.bmp"}, {22, "choice1.bmp"},
};

struct MessageWindowPlacement {
    int slot, x, y, faceX, faceY, textX, textY;
};

// Index 0 is the lower window at (20, 380) and index 1 the upper one at (260, 60). Each index
// pairs with m_messageWindows and g_messageWindowBitmaps at the same position.
constexpr MessageWindowPlacement kMessageWindows[2] = {
    {70, 20, 380, 540, 310, 10, 5},  // lower
    {71, 260, 60, 20, 40, 35, 5},    // upper
};

} // namespace

// Boot shows the logo for a second; the first other event (the timer, or an early click)
// loads everything and moves on to the title.
bool CGameDlg::BootMode(int event)
{
    if (event == Enter) {
        m_display.LoadBitmap(0, "BMP\\LOGO.BMP");
        m_display.ClearBackBuffer();
        const BitmapHeader& logo = m_display.Header(0);
        Rect all{0, 0, logo.width, logo.height};
        m_display.CopyToBackBuffer(0, 0, all, 0);
        Present();
        m_window.SetTimer(kLogoTimer, kLogoMilliseconds);
        return false;
    }
    // Stopping the timer here means a click that arrives before the second is up leaves no tick
    // pending for the title.
    m_window.KillTimer(kLogoTimer);
    LoadEverything();
    PushMode(Title);
    // The title is pushed first, so the queued Enter reaches the title rather than boot.
    SetNextEvent(Enter);
    return true;
}

void CGameDlg::GivePanelsTheDisplay()
{
    for (CMenuPanel& p : m_messageWindows)
        p.display = &m_display;
    for (CMenuPanel& p : m_commandMenus)
        p.display = &m_display;
    for (CMenuPanel& p : m_battlePanels)
        p.display = &m_display;
    for (CMenuPanel& p : m_equipmentPanels)
        p.display = &m_display;
    for (CMenuPanel* p : std::initializer_list<CMenuPanel*>{
             &m_choicePanel, &m_statusWindow, &m_troopBoard, &m_characterPanel, &m_shopPanel, &m_shopKindPanel,
             &m_numberPanel, &m_okCancelPanel, &m_partyTargets, &m_enemyTargets})
        p->display = &m_display;
}

void CGameDlg::LoadEverything()
{
    // This runs before the loop below, which hands each of the seven engines a pointer to
    // m_scriptVars.
    BuildScriptVariables(m_scriptVars, m_gameState, m_ruler, m_actionDone, m_gameEnd, m_castleBattle);

    struct ScriptFile {
        CScriptEngine& engine;
        const char* file;
    } scripts[] = {
        {m_mainScript, "main.sin"}, {m_staffScript, "staff.sin"}, {m_battleScript, "battle.sin"},
        {m_mazeScript, "maze.sin"}, {m_promScript, "prom.sin"},   {m_shopScript, "shop.sin"},
        {m_levelupScript, "levelup.sin"},
    };
    for (ScriptFile& s : scripts) {
        // A missing script is an empty script.
        s.engine.Load(ResolveGameFile(std::string("SIN\\") + s.file));
        s.engine.SetVariableTable(&m_scriptVars);
    }

    // This must stay before the first ReadWindowBitmap call below.
    GivePanelsTheDisplay();
    for (int i = 0; i < 2; ++i) {
        const MessageWindowPlacement& p = kMessageWindows[i];
        CMessageWindow& w = m_messageWindows[i];
        ReadWindowBitmap(w, p.slot, Bmp(g_messageWindowBitmaps[i]));
        w.x = p.x;
        w.y = p.y;
        w.faceX = p.faceX;
        w.faceY = p.faceY;
        w.textOffsetX = p.textX;
        w.textOffsetY = p.textY;
    }

    // Faces fill slots from 34 upward, one per entry, so the third face lands in slot 36.
    for (int i = 0; i < int(g_faceBitmaps.size()); ++i)
        m_display.LoadBitmap(34 + i, Bmp(g_faceBitmaps[i]));

    // Command menus take slots 85 to 98, battle panels 72 to 84 and equipment lists 99 to 104.
    for (int i = 0; i < 14; ++i) {
        ReadWindowBitmap(m_commandMenus[i], 85 + i, Bmp(g_commandMenuBitmaps[i]));
        m_commandMenus[i].SetEnabledFromKeys(g_commandKeys[i].data());
    }
    for (int i = 0; i < 13; ++i)
        ReadWindowBitmap(m_battlePanels[i], 72 + i, Bmp(g_battleCommandPanelBitmaps[i]));
    for (int i = 0; i < 6; ++i)
        ReadWindowBitmap(m_equipmentPanels[i], 99 + i, Bmp(g_equipmentListBitmaps[i]));

    ReadWindowBitmap(m_characterPanel, 108, Bmp("choice2.bmp"));
    ReadWindowBitmap(m_shopPanel, 109, Bmp("shop1.bmp"));
    ReadWindowBitmap(m_shopKindPanel, 110, Bmp("shop2.bmp"));
    ReadWindowBitmap(m_okCancelPanel, 111, Bmp("ok_cancel_window.bmp"));
    ReadWindowBitmap(m_troopBoard, 106, Bmp("status_subunit.bmp"));
    ReadWindowBitmap(m_numberPanel, 107, Bmp("inp_num_window.bmp"));
    // The same picture is read twice: once for the number panel in slot 107 and once as a plain
    // picture in slot 16.
    m_display.LoadBitmap(16, Bmp("inp_num_window.bmp"));

    for (const SlotFile& f : kFixedPictures)
        m_display.LoadBitmap(f.slot, Bmp(f.file));

    m_audio.LoadSelectSound();
    LoadDataTables();
    StartWorker();
    m_troopBoard.gameState = &m_gameState;
}
