// corvan-tool panels GAMEDIR OUT.png: loads the panel pictures of a game folder and draws
// every panel kind once (items, highlights, marks, a framed list, numbers) into one PNG of
// six 800 x 625 screens, so a person can look at the whole family at once.
#include <SDL.h>
#include <iconv.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ToolRegistry.h"
#include "data/AtomicFile.h"
#include "data/ConstantTables.h"
#include "data/DataTables.h"
#include "data/GameState.h"
#include "gfx/BattleCommandPanel.h"
#include "gfx/CommandMenuPanel.h"
#include "gfx/DigitDrawing.h"
#include "gfx/Display.h"
#include "gfx/MarkListPanel.h"
#include "gfx/MessageWindow.h"
#include "gfx/NumberInputPanel.h"
#include "gfx/OkCancelPanel.h"
#include "gfx/ShopListPanel.h"
#include "gfx/StatusPanel.h"
#include "gfx/TargetPanel.h"
#include "gfx/TextDrawing.h"
#include "gfx/TroopPanel.h"
#include "gfx/WindowFrame.h"
#include "platform/FileLookup.h"
#include "platform/sdl/PngWriter.h"

namespace {

// Every screen on the sheet is one frame of this size; the gradient, the caption strip and the
// sheet layout all depend on it.
constexpr int kScreenW = 800;
constexpr int kScreenH = 625;

// The game's texts are code page 936 bytes; the captions here are written in UTF-8.
std::string ToGameText(const std::string& utf8)
{
    // Converts from UTF-8 to code page 936. If the converter cannot be opened or any character
    // fails, the caption is returned as UTF-8 unchanged, so it still draws, only not as the game's
    // encoding.
    iconv_t cd = iconv_open("CP936", "UTF-8");
    if (cd == iconv_t(-1))
        return utf8;
    // A code page 936 character never takes more bytes than its UTF-8 form, so twice the input
    // plus four is ample room.
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* to = out.data();
    size_t outLeft = out.size();
    // iconv moves in and to forward and lowers inLeft and outLeft as it converts; a result of
    // size_t(-1) means a character could not be converted.
    const size_t r = iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    if (r == size_t(-1))
        return utf8;
    // outLeft counts the bytes never written, so cutting them leaves only the converted text.
    out.resize(out.size() - outLeft);
    return out;
}

// Names a picture in the game folder's BMP folder, joined with a backslash.
std::string Bmp(const char* name)
{
    return std::string("BMP\\") + name;
}

// Every panel of the window object, loaded as the boot loads them.
struct PanelSet {
    // Load places window 0 at (20, 380) and window 1 at (260, 60), reading their pictures into
    // slots 70 and 71.
    CMessageWindow messageWindows[2];
    CListPanel choicePanel;
    // The array sizes match Load's slot ranges: 13 battle panels in slots 72 to 84, 14 command
    // menus in 85 to 98 and 6 equipment lists in 99 to 104.
    CBattleCommandPanel battlePanels[13];
    CCommandMenuPanel commandMenus[14];
    CSelectListPanel equipmentPanels[6];
    CStatusPanel statusWindow;
    CTroopPanel troopBoard;
    CNumberInputPanel numberPanel;
    CMarkListPanel characterPanel;
    CMarkListPanel shopPanel;
    CShopListPanel shopKindPanel;
    COkCancelPanel okCancelPanel;
    CTargetPanel partyTargets;
    CTargetPanel enemyTargets;

    void Load(CDisplay& display, GameState& state)
    {
        // Every panel gets the display before any picture is read or drawn, so none is drawn
        // without one.
        for (CMenuPanel* p : All())
            p->display = &display;
        // Each row gives one window's x, y, face x, face y, text offset x and text offset y, in
        // that order.
        static const int kMessagePlaces[2][6] = {{20, 380, 540, 310, 10, 5}, {260, 60, 20, 40, 35, 5}};
        for (int i = 0; i < 2; ++i) {
            CMessageWindow& w = messageWindows[i];
            ReadWindowBitmap(w, 70 + i, Bmp(g_messageWindowBitmaps[i]));
            w.x = kMessagePlaces[i][0];
            w.y = kMessagePlaces[i][1];
            w.faceX = kMessagePlaces[i][2];
            w.faceY = kMessagePlaces[i][3];
            w.textOffsetX = kMessagePlaces[i][4];
            w.textOffsetY = kMessagePlaces[i][5];
        }
        // The 35 face pictures fill slots 34 to 68.
        for (int k = 0; k < 35; ++k)
            display.LoadBitmap(34 + k, Bmp(g_faceBitmaps[k]));
        for (int m = 0; m < 14; ++m) {
            ReadWindowBitmap(commandMenus[m], 85 + m, Bmp(g_commandMenuBitmaps[m]));
            commandMenus[m].SetEnabledFromKeys(g_commandKeys[m].data());
        }
        for (int k = 0; k < 13; ++k)
            ReadWindowBitmap(battlePanels[k], 72 + k, Bmp(g_battleCommandPanelBitmaps[k]));
        for (int k = 0; k < 6; ++k)
            ReadWindowBitmap(equipmentPanels[k], 99 + k, Bmp(g_equipmentListBitmaps[k]));
        ReadWindowBitmap(characterPanel, 108, Bmp("choice2.bmp"));
        ReadWindowBitmap(shopPanel, 109, Bmp("shop1.bmp"));
        ReadWindowBitmap(shopKindPanel, 110, Bmp("shop2.bmp"));
        ReadWindowBitmap(okCancelPanel, 111, Bmp("ok_cancel_window.bmp"));
        ReadWindowBitmap(troopBoard, 106, Bmp("status_subunit.bmp"));
        ReadWindowBitmap(numberPanel, 107, Bmp("inp_num_window.bmp"));
        ReadWindowBitmap(statusWindow, 105, Bmp(g_statusWindowBitmaps[0]));
        // kSlots[i] goes with kFiles[i]. Both hold 19 entries and the loop counts only kSlots, so
        // the two lists must grow together. For example, slots 17, 18 and 19 get date.bmp,
        // floor.bmp and status_siro.bmp, which CommandScreen draws from.
        static const int kSlots[] = {12, 24, 15, 17, 13, 18, 14, 19, 7, 8, 10, 33, 6, 23, 11, 20, 21, 22, 16};
        static const char* kFiles[] = {"input_num.bmp",  "status_num.bmp",       "damage_num.bmp",
                                       "date.bmp",       "date_suji.bmp",        "floor.bmp",
                                       "floor_suji.bmp", "status_siro.bmp",      "gyokuza.bmp",
                                       "dungeon.bmp",    "town.bmp",             "char_select.bmp",
                                       "subunit.bmp",    "name_all.bmp",         "parts1.bmp",
                                       "battle_button_blank.bmp", "item_button_blank.bmp", "choice1.bmp",
                                       "inp_num_window.bmp"};
        for (size_t i = 0; i < std::size(kSlots); ++i)
            display.LoadBitmap(kSlots[i], Bmp(kFiles[i]));
        // The troop board reads its counts from this state, which CommandScreen fills before
        // drawing it.
        troopBoard.gameState = &state;
        partyTargets.Arrange(0);
        enemyTargets.Arrange(1);
    }

    // Gives all 45 panels as their common base: 12 single panels plus 13 battle panels, 14 command
    // menus and 6 equipment lists.
    std::vector<CMenuPanel*> All()
    {
        std::vector<CMenuPanel*> all{&messageWindows[0], &messageWindows[1], &choicePanel, &statusWindow,
                                     &troopBoard,        &numberPanel,       &characterPanel, &shopPanel,
                                     &shopKindPanel,     &okCancelPanel,     &partyTargets,   &enemyTargets};
        for (auto& p : battlePanels)
            all.push_back(&p);
        for (auto& p : commandMenus)
            all.push_back(&p);
        for (auto& p : equipmentPanels)
            all.push_back(&p);
        return all;
    }
};

// Puts a background on the canvas (slot 0): the named picture, or a plain gradient.
void Background(CDisplay& display, const char* name, uint8_t r, uint8_t g, uint8_t b)
{
    // The named picture is kept only if it loads and covers a whole screen; a missing or smaller
    // picture gives way to the gradient.
    if (display.LoadBitmap(0, Bmp(name)) && display.Slot(0)->w >= kScreenW && display.Slot(0)->h >= kScreenH)
        return;
    display.CreateSlotSurface(0, kScreenW, kScreenH, kColourKey);
    SDL_Surface* s = display.Slot(0);
    for (int y = 0; y < kScreenH; ++y) {
        SDL_Rect row{0, y, kScreenW, 1};
        // k runs from 60 on the top row to 179 on the bottom row (60 + 624 * 120 / 625). With r =
        // 120 the red channel goes from 28 at the top to 84 at the bottom.
        const int k = 60 + y * 120 / kScreenH;
        SDL_FillRect(s, &row, SDL_MapRGB(s->format, uint8_t(r * k / 255), uint8_t(g * k / 255), uint8_t(b * k / 255)));
    }
}

void CanvasToBack(CDisplay& display)
{
    // Every screen starts from a cleared back buffer with the canvas laid over it, so no panel
    // from the previous screen shows through.
    display.ClearBackBuffer();
    Rect whole{0, 0, kScreenW, kScreenH};
    display.CopyToBackBuffer(0, 0, whole, 0);
}

void Caption(CDisplay& display, const char* text)
{
    // Draws the caption in the strip along the bottom, y 596 to 625, in white at size 20, after
    // converting it to the game's code page.
    DrawTextOnBack(display, Rect{8, 596, 792, 625}, ToGameText(text), 20, 0xFFFFFF, true, DT_LEFT);
}

void ShowFully(CMessageWindow& window, const std::string& text)
{
    window.SetText(text);
    // Set after SetText so the window draws the whole text and not just the part revealed so far.
    window.shownBytes = static_cast<int>(text.size());
    window.Draw();
}

void SceneScreen(CDisplay& display, PanelSet& p)
{
    Background(display, "town.bmp", 120, 160, 220);
    CanvasToBack(display);
    p.messageWindows[1].faceSet = 1;
    ShowFully(p.messageWindows[1], ToGameText("要去哪里呢？"));
    p.messageWindows[0].faceSet = 2;
    p.messageWindows[0].faceFrame = 1;
    ShowFully(p.messageWindows[0], ToGameText("克里斯：城堡的北边有一座古老的塔。据说塔里住着魔物。"));
    p.choicePanel.Open(0, 140, 28, 100, 60, ToGameText("去城堡"));
    p.choicePanel.AddLine(ToGameText("去塔"));
    p.choicePanel.AddLine(ToGameText("留在城里休息"));
    p.choicePanel.Draw();
    // The list starts at y 60 with 28-pixel rows, so y 93 lies 5 pixels into the second row.
    p.choicePanel.Hover(110, 60 + 28 + 5);  // item 2 in the highlight colour
    Caption(display, "场景：对话框、头像、选择列表（第二项高亮）");
}

void CommandScreen(CDisplay& display, PanelSet& p, GameState& state)
{
    Background(display, "gyokuza.bmp", 200, 150, 90);
    // The kingdom board, calendar and floor go onto the canvas with the general digit member.
    display.BlitKeyed(10, 30, Rect{0, 0, 199, 279}, 0, 19);
    const int kingdom[5] = {1000, 250, 37, 5, 0};
    for (int i = 0; i < 5; ++i)
        DrawNumber(display, kingdom[i], 102, 68 + 48 * i, 20, 40, 5, 0, kInputDigitSlot);
    display.BlitKeyed(420, 10, Rect{0, 0, 119, 119}, 0, 17);
    DrawNumber(display, 3, 380, 1, 50, 70, 2, 0, kDateDigitSlot);
    DrawNumber(display, 2, 390, 55, 50, 70, 2, 0, kDateDigitSlot);
    display.BlitKeyed(10, 400, Rect{0, 0, 199, 174}, 0, 18);
    DrawNumber(display, 12, 40, 452, 30, 58, 3, 0, kFloorDigitSlot);
    CanvasToBack(display);
    p.troopBoard.x = 220;
    for (int i = 0; i < 6; ++i)
        state.troopStock[i] = i * 37 + (i == 5 ? 9000 : 0);
    p.troopBoard.Draw();
    p.commandMenus[0].Draw();
    p.commandMenus[3].x = 560;
    p.commandMenus[3].y = 330;
    p.commandMenus[3].Draw();
    p.numberPanel.value = 120;
    p.numberPanel.x = 400;
    p.numberPanel.y = 440;
    p.numberPanel.Draw();
    p.okCancelPanel.x = 230;
    p.okCancelPanel.y = 380;
    p.okCancelPanel.Draw();
    Caption(display, "指令：兵力表、指令菜单、数字输入、确认窗口、国家数值");
}

void BattleScreen(CDisplay& display, PanelSet& p)
{
    Background(display, "battle_wall.bmp", 90, 110, 90);
    SDL_Surface* canvas = display.Slot(0);
    // Fills each of the eight cells, four per side, with a 100 x 100 square set 10 pixels in: blue
    // (60, 70, 150) for side 0 and red (150, 70, 60) for side 1. The numbers drawn are 120, 165,
    // 210 and 255.
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 4; ++k) {
            const PanelCell cell = BattleSlotCell(side, k);
            SDL_Rect r{cell.x + 10, cell.y + 10, 100, 100};
            SDL_FillRect(canvas, &r, SDL_MapRGB(canvas->format, side ? 150 : 60, 70, side ? 60 : 150));
            DrawNumber(display, 120 + 45 * k, cell.x + 20, cell.y + 80, 15, 30, 4, 0, kStatusDigitSlot);
        }
    DrawHitNumber(display, 27, 430, 250);
    CanvasToBack(display);
    CBattleCommandPanel& commands = p.battlePanels[0];
    for (int i = 4; i < 10; ++i)
        commands.cellEnabled[i] = 0;
    commands.Draw();
    p.battlePanels[12].x = 490;
    p.battlePanels[12].y = 100;
    p.battlePanels[12].cellEnabled[3] = 0;
    p.battlePanels[12].Draw();
    // Every enemy cell is enabled, and the hover at (700, 200) highlights one of them.
    p.enemyTargets.cellEnabled.fill(1);
    p.enemyTargets.Hover(700, 200);
    // Only party cell 0 is enabled before the hover at (30, 30).
    p.partyTargets.cellEnabled[0] = 1;
    p.partyTargets.Hover(30, 30);
    Caption(display, "战斗：指令栏（空白格）、道具栏、目标框、伤害数字");
}

void StatusScreen(CDisplay& display, PanelSet& p, CharacterRecord& hero)
{
    Background(display, "status_siro.bmp", 150, 150, 170);
    CanvasToBack(display);
    // The window keeps a pointer to hero, which lives in RunPanelsTool until the sheet is written.
    p.statusWindow.character = &hero;
    p.statusWindow.Draw();
    Caption(display, "状态窗口：装备、部队、数值");
}

void ListScreen(CDisplay& display, PanelSet& p)
{
    Background(display, "town.bmp", 170, 120, 150);
    CanvasToBack(display);
    CSelectListPanel& weapons = p.equipmentPanels[0];
    weapons.x = 10;
    weapons.y = 30;
    for (int i = 5; i < 13; ++i)
        weapons.cellEnabled[i] = 0;
    weapons.Draw();
    CMarkListPanel& party = p.characterPanel;
    party.x = 270;
    party.y = 30;
    party.cellEnabled[4] = 0;
    party.markMode = 1;
    // With markMode 1, entries 0 and 2 are drawn marked and entry 4 is drawn as turned off.
    party.marks[0] = party.marks[2] = 1;
    party.Draw();
    p.shopKindPanel.x = 530;
    p.shopKindPanel.y = 30;
    p.shopKindPanel.cellEnabled[2] = 0;
    p.shopKindPanel.Draw();
    Caption(display, "列表：装备（停用行）、队伍选择（标记）、商店种类");
}

void ShopScreen(CDisplay& display, PanelSet& p)
{
    Background(display, "town.bmp", 110, 170, 140);
    CanvasToBack(display);
    CMarkListPanel& shop = p.shopPanel;
    shop.x = 20;
    shop.y = 30;
    shop.cellEnabled[1] = 0;
    shop.markMode = 1;
    shop.marks[3] = 1;
    shop.Draw();
    CListPanel& list = p.choicePanel;
    list.Open(0, 100, 28, 700, 300, ToGameText("存档一"));
    list.AddLine(ToGameText("存档二"));
    list.AddLine(ToGameText("存档三（很长的名字会让列表变宽）"));
    list.Draw();  // too wide at x = 700: moves to x = 21
    // Reads list.x after Draw, so the hover follows the list to wherever it moved.
    list.Hover(list.x + 5, 300 + 5);
    p.commandMenus[8].x = 560;
    p.commandMenus[8].y = 100;
    p.commandMenus[8].Draw();
    Caption(display, "商店与存档：商店列表、变宽并左移的框列表、读取菜单");
}

CharacterRecord DemoHero()
{
    // Without the game's tables the window still shows a weapon and an accessory.
    if (g_weapons.empty()) {
        g_weapons.emplace_back();
        g_weapons.back().SetName("Rapier");
        g_weapons.back().attack = 3;
    }
    if (g_accessories.empty()) {
        g_accessories.emplace_back();
        g_accessories.back().SetName("Silver Ring");
        g_accessories.back().defence = 2;
    }
    CharacterRecord hero;
    // Uses the game's first character if the table has one. Otherwise it uses fixed stats, with hp
    // 305 and mp 42 set below their maxima.
    if (const CharacterRecord* row = TableRow(g_characters, 0))
        hero.CopyFromTableRow(*row);
    else {
        hero.SetAll("Hero", 320, 80, 6, 5, 4, 5, 3, 10, 100, 0, 0, 1200, 7, 1500, 0, 0, 0, 0, 60, 120);
        hero.hp = 305;
        hero.mp = 42;
    }
    hero.weapon = 1;
    hero.accessory = 1;
    // A character with no troop type, troops or command still gets type 0, 60 troops and command
    // 100.
    if (hero.troopType < 0)
        hero.troopType = 0;
    if (hero.troopCount <= 0)
        hero.troopCount = 60;
    if (hero.command <= 0)
        hero.command = 100;
    return hero;
}

int RunPanelsTool(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: corvan-tool panels GAMEDIR OUT.png\n");
        return 2;
    }
    std::error_code ec;
    // Checked before SetGameFolder and LoadDataTables, so a wrong path stops the tool with its own
    // message.
    if (!std::filesystem::is_directory(argv[1], ec)) {
        std::fprintf(stderr, "corvan-tool panels: %s is not a folder\n", argv[1]);
        return 1;
    }
    SetGameFolder(argv[1]);
    LoadDataTables();
    CDisplay display;
    if (!display.Create(nullptr, kScreenW, kScreenH, CDisplay::kDefaultSlotCount, false)) {
        std::fprintf(stderr, "panels: cannot create the display\n");
        return 1;
    }
    GameState state;
    // Allocated on the heap, which keeps all 45 panels off the stack.
    auto panels = std::make_unique<PanelSet>();
    panels->Load(display, state);
    CharacterRecord hero = DemoHero();

    constexpr int kCols = 2;
    constexpr int kRows = 3;
    // Two columns and three rows of screens make a 1600 x 1875 sheet.
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, kScreenW * kCols, kScreenH * kRows, 32,
                                                        SDL_PIXELFORMAT_RGB888);
    if (!sheet) {
        std::fprintf(stderr, "panels: %s\n", SDL_GetError());
        return 1;
    }
    int screen = 0;
    auto keep = [&]() {
        // Each call copies the back buffer into the next cell in row order: screen 0 at (0, 0), 1
        // at (800, 0), 2 at (0, 625), and so on up to 5 at (800, 1250).
        SDL_Rect to{(screen % kCols) * kScreenW, (screen / kCols) * kScreenH, kScreenW, kScreenH};
        SDL_BlitSurface(display.BackBuffer(), nullptr, sheet, &to);
        ++screen;
    };
    // The screens share one PanelSet and run in this order, so a position or a turned-off cell set
    // on one screen stays for the screens after it.
    SceneScreen(display, *panels);
    keep();
    CommandScreen(display, *panels, state);
    keep();
    BattleScreen(display, *panels);
    keep();
    StatusScreen(display, *panels, hero);
    keep();
    ListScreen(display, *panels);
    keep();
    ShopScreen(display, *panels);
    keep();

    std::vector<uint8_t> png;
    std::string why;
    // The file is written only if encoding succeeded, and the sheet is freed whichever way this
    // turns out.
    const bool written = EncodePng(sheet, png, why) && WriteFileAtomically(argv[2], png.data(), png.size(), &why);
    SDL_FreeSurface(sheet);
    if (!written) {
        std::fprintf(stderr, "panels: %s\n", WriteFailure(argv[2], why).c_str());
        return 1;
    }
    // screen counts the keep calls, so it reports 6.
    std::printf("%s: %d screens of %d x %d\n", argv[2], screen, kScreenW, kScreenH);
    return 0;
}

// Pairs the command name "panels" with its usage text and RunPanelsTool.
const ToolRegistration kRegistration{"panels", "panels GAMEDIR OUT.png", &RunPanelsTool};

}  // namespace
