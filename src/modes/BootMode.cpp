/*
 * Shows the logo from slot 0 for one second, then loads everything the game needs on the next
 * event and hands over to Title. Loading has a fixed order. The script variable table is built
 * first, and each of the seven script engines then loads its file and is pointed at that table.
 * After that the panels are given the display, the pictures are read into their slots, and the
 * select sound and data tables are loaded before the worker starts. The slot/file tables here also
 * feed BootPictureFiles, which lists the same pictures with LOGO.BMP first.
 */
#include <string>

#include "modes/BootMode.h"
#include "app/GameMode.h"
#include "modes/ModeContext.h"
#include "data/ConstantTables.h"
#include "data/DataTables.h"
#include "gfx/WindowFrame.h"
#include "platform/FileLookup.h"
#include "platform/GameWindow.h"

namespace {

// Timer id armed on Enter and killed on the next event; both calls must use the same id.
constexpr int kLogoTimer = 1;
// The logo stays up this long unless another event, such as a click, arrives sooner.
constexpr uint32_t kLogoMilliseconds = 1000;

// Prefixes the picture folder, so Bmp("floor.bmp") gives BMP\floor.bmp.
std::string Bmp(const char* name)
{
    return std::string("BMP\\") + name;
}

// One display slot and the file loaded into it by CDisplay::LoadBitmap.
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

// The pictures of the panels that have no table of their own.
constexpr const char* kCharacterPanelBitmap = "choice2.bmp";
constexpr const char* kShopPanelBitmap = "shop1.bmp";
constexpr const char* kShopKindPanelBitmap = "shop2.bmp";
constexpr const char* kOkCancelPanelBitmap = "ok_cancel_window.bmp";
constexpr const char* kTroopBoardBitmap = "status_subunit.bmp";
// This file is read twice: into the number panel at slot 107, and plainly into slot 16.
constexpr const char* kNumberPanelBitmap = "inp_num_window.bmp";

// Screen position, face position and text offset of one message window, copied field by field into
// its CMessageWindow.
struct MessageWindowPlacement {
    int slot, x, y, faceX, faceY, textX, textY;
};

// Index i pairs with m_messageWindows[i] and g_messageWindowBitmaps[i], reading slots 70 and 71.
constexpr MessageWindowPlacement kMessageWindows[2] = {
    {70, 20, 380, 540, 310, 10, 5},  // lower
    {71, 260, 60, 20, 40, 35, 5},    // upper
};

} // namespace

// Pointers to members let LoadEverything walk the engines in one loop; the array order is the load
// order.
const std::array<GameScript, 7> kGameScripts = {{
    {&ModeContext::m_mainScript, "main.sin"},
    {&ModeContext::m_staffScript, "staff.sin"},
    {&ModeContext::m_battleScript, "battle.sin"},
    {&ModeContext::m_mazeScript, "maze.sin"},
    {&ModeContext::m_promScript, "prom.sin"},
    {&ModeContext::m_shopScript, "shop.sin"},
    {&ModeContext::m_levelupScript, "levelup.sin"},
}};

// Boot shows the logo for a second; the first other event (the timer, or an early click)
// loads everything and moves on to the title.
bool BootMode::Handle(int /*x*/, int /*y*/, int event)
{
    ModeContext& c = m_ctx;
    if (event == Enter) {
        // Slot 0 holds the logo only for now; the kingdom board later uses slot 0 as its canvas.
        c.m_display.LoadBitmap(0, "BMP\\LOGO.BMP");
        c.m_display.ClearBackBuffer();
        CopySlotToBack(0);
        c.Present();
        c.Window().SetTimer(kLogoTimer, kLogoMilliseconds);
        return false;
    }
    // Any event other than Enter ends the logo, whether it is the timer tick or an early click.
    // The timer is killed first so it does not keep ticking into later modes.
    c.Window().KillTimer(kLogoTimer);
    LoadEverything();
    // Title is pushed only after loading finishes, and the queued Enter becomes its first event.
    c.PushMode(Title);
    c.SetNextEvent(Enter);
    return true;
}

void BootMode::GivePanelsTheDisplay()
{
    ModeContext& c = m_ctx;
    // Every panel must have the display pointer before LoadBootPictures reads pictures into it.
    for (CMenuPanel& p : c.m_messageWindows)
        p.display = &c.m_display;
    for (CMenuPanel& p : c.m_commandMenus)
        p.display = &c.m_display;
    for (CMenuPanel& p : c.m_battlePanels)
        p.display = &c.m_display;
    for (CMenuPanel& p : c.m_equipmentPanels)
        p.display = &c.m_display;
    for (CMenuPanel* p : std::initializer_list<CMenuPanel*>{
             &c.m_choicePanel, &c.m_statusWindow, &c.m_troopBoard, &c.m_characterPanel, &c.m_shopPanel, &c.m_shopKindPanel,
             &c.m_numberPanel, &c.m_okCancelPanel, &c.m_partyTargets, &c.m_enemyTargets})
        p->display = &c.m_display;
}

void BootMode::LoadEverything()
{
    ModeContext& c = m_ctx;
    // The table is built before the loop because each engine keeps a pointer to it.
    BuildScriptVariables(c.m_scriptVars, c.m_gameState, c.m_ruler, c.m_actionDone, c.m_gameEnd, c.m_castleBattle);

    for (const GameScript& s : kGameScripts) {
        // Selects this entry's engine member of the context through its pointer to member.
        CScriptEngine& engine = c.*s.engine;
        // A missing script is an empty script.
        engine.Load(ResolveGameFile(std::string("SIN\\") + s.file));
        engine.SetVariableTable(&c.m_scriptVars);
    }

    GivePanelsTheDisplay();
    LoadBootPictures(c);
    c.m_audio.LoadSelectSound();
    LoadDataTables();
    // The worker starts only after scripts, pictures and tables are all in place.
    c.StartWorker();
    c.m_troopBoard.gameState = &c.m_gameState;
}

void LoadBootPictures(ModeContext& c)
{
    for (int i = 0; i < 2; ++i) {
        const MessageWindowPlacement& p = kMessageWindows[i];
        CMessageWindow& w = c.m_messageWindows[i];
        ReadWindowBitmap(w, p.slot, Bmp(g_messageWindowBitmaps[i]));
        w.x = p.x;
        w.y = p.y;
        w.faceX = p.faceX;
        w.faceY = p.faceY;
        w.textOffsetX = p.textX;
        w.textOffsetY = p.textY;
    }

    // Faces fill consecutive slots from 34, one per entry in g_faceBitmaps.
    for (int i = 0; i < int(g_faceBitmaps.size()); ++i)
        c.m_display.LoadBitmap(34 + i, Bmp(g_faceBitmaps[i]));

    // The 14 command menus take slots 85 to 98, and each menu's items are enabled from its own key
    // table.
    for (int i = 0; i < 14; ++i) {
        ReadWindowBitmap(c.m_commandMenus[i], 85 + i, Bmp(g_commandMenuBitmaps[i]));
        c.m_commandMenus[i].SetEnabledFromKeys(g_commandKeys[i].data());
    }
    // The 13 battle panels take slots 72 to 84.
    for (int i = 0; i < 13; ++i)
        ReadWindowBitmap(c.m_battlePanels[i], 72 + i, Bmp(g_battleCommandPanelBitmaps[i]));
    // The 6 equipment lists take slots 99 to 104.
    for (int i = 0; i < 6; ++i)
        ReadWindowBitmap(c.m_equipmentPanels[i], 99 + i, Bmp(g_equipmentListBitmaps[i]));

    ReadWindowBitmap(c.m_characterPanel, 108, Bmp(kCharacterPanelBitmap));
    ReadWindowBitmap(c.m_shopPanel, 109, Bmp(kShopPanelBitmap));
    ReadWindowBitmap(c.m_shopKindPanel, 110, Bmp(kShopKindPanelBitmap));
    ReadWindowBitmap(c.m_okCancelPanel, 111, Bmp(kOkCancelPanelBitmap));
    ReadWindowBitmap(c.m_troopBoard, 106, Bmp(kTroopBoardBitmap));
    ReadWindowBitmap(c.m_numberPanel, 107, Bmp(kNumberPanelBitmap));
    c.m_display.LoadBitmap(16, Bmp(kNumberPanelBitmap));

    // The fixed pictures load last, in table order.
    for (const SlotFile& f : kFixedPictures)
        c.m_display.LoadBitmap(f.slot, Bmp(f.file));
}

std::vector<std::string> BootPictureFiles()
{
    // LOGO.BMP comes first because Handle loads it on Enter, before everything else.
    std::vector<std::string> files = {"BMP\\LOGO.BMP"};
    auto add = [&](const char* name) {
        // Names whose first character is NUL are left out, so the list holds only real files.
        if (*name)
            files.push_back(Bmp(name));
    };
    for (const char* name : g_messageWindowBitmaps)
        add(name);
    for (const char* name : g_faceBitmaps)
        add(name);
    for (const char* name : g_commandMenuBitmaps)
        add(name);
    for (const char* name : g_battleCommandPanelBitmaps)
        add(name);
    for (const char* name : g_equipmentListBitmaps)
        add(name);
    for (const char* name : {kCharacterPanelBitmap, kShopPanelBitmap, kShopKindPanelBitmap, kOkCancelPanelBitmap,
                             kTroopBoardBitmap, kNumberPanelBitmap})
        add(name);
    for (const SlotFile& f : kFixedPictures)
        add(f.file);
    return files;
}
