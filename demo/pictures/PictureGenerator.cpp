// Writes the demo game's pictures into BMP/ of the folder given on the command line: every
// file the boot loads, the panel bitmaps drawn to their cell tables, digit sheets with the
// glyph sizes the number drawing uses, faces, balloons, backgrounds and battle sprites.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "Raster.h"
#include "data/ConstantTables.h"

namespace {

namespace fs = std::filesystem;

// Parchment panels with brown ink: the engine writes panel text in near-black over them.
constexpr uint32_t kPaperTop = 0xF6EEDA;
constexpr uint32_t kPaperBottom = 0xE4D5B2;
constexpr uint32_t kInk = 0x3A2814;
constexpr uint32_t kBorder = 0x6B4A2B;
constexpr uint32_t kGold = 0xC89B3C;
constexpr uint32_t kButtonFace = 0xD2BC8C;
constexpr uint32_t kDisabledFace = 0x9A968E;

fs::path g_out;
int g_written = 0;
bool g_failed = false;

void Save(const Raster& r, const std::string& name, bool eightBit = false)
{
    const bool ok = eightBit ? r.Save8((g_out / name).string()) : r.Save24((g_out / name).string());
    if (ok)
        ++g_written;
    else
        g_failed = true;
}

void Paper(Raster& r)
{
    r.VerticalGradient(0, 0, r.Width(), r.Height(), kPaperTop, kPaperBottom);
    r.FrameRect(0, 0, r.Width(), r.Height(), kBorder, 3);
    r.FrameRect(4, 4, r.Width() - 8, r.Height() - 8, kGold, 1);
}

// Labels are drawn at twice the font's size, 14 px, so they read at the window's scale 1; a
// label too wide for its cell stops the build instead of shrinking.
constexpr int kLabelScale = 2;

bool LabelFits(const std::string& label, int room)
{
    if (Raster::TextWidth(label, kLabelScale, true) <= room)
        return true;
    std::fprintf(stderr, "corvan-demo-pictures: \"%s\" does not fit in %d px\n", label.c_str(), room);
    g_failed = true;
    return false;
}

void Cell(Raster& r, int x, int y, int w, int h, const std::string& label, bool enabled = true)
{
    r.Button(x, y, w, h, enabled ? kButtonFace : kDisabledFace);
    LabelFits(label, w - 4);
    r.CentredText(x, y, w, h, label, enabled ? kInk : 0x5A5A5A, kLabelScale, enabled ? 0xFFF6E0 : Raster::kNoShadow,
                  true);
}

// A shop row: the ware's name at the left, its price in gold at the right; a price below 0
// marks a ware the shop does not sell, which shows its name alone.
void PricedCell(Raster& r, int x, int y, int w, int h, const std::string& name, int price)
{
    r.Button(x, y, w, h, kButtonFace);
    const std::string gold = price >= 0 ? std::to_string(price) : "";
    const int priceWidth = Raster::TextWidth(gold, kLabelScale, true);
    LabelFits(name, w - 10 - (gold.empty() ? 0 : priceWidth + 6));
    const int ty = y + (h - 7 * kLabelScale) / 2;
    r.Text(x + 5 + 1, ty + 1, name, 0xFFF6E0, kLabelScale, true);
    r.Text(x + 5, ty, name, kInk, kLabelScale, true);
    r.Text(x + w - 5 - priceWidth, ty, gold, 0x8A5A10, kLabelScale, true);
}

// What each command key's button says. Keys repeated across menus say the same everywhere.
const std::map<std::string, std::string>& CommandLabels()
{
    static const std::map<std::string, std::string> kLabels = {
        {"KARI", "Hunt"},       {"MIRYOU", "Speech"},    {"SAKUSEI", "Raise"},    {"KEIYAKU", "Pact"},
        {"KYUSOKU1", "Rest"},   {"TANSAKU1", "Delve"},   {"STATUS", "Status"},    {"ENSEI", "Feast"},
        {"HOZON", "Save"},      {"SHURYOU", "Pass"},     {"RYOUMIN", "Aid"},      {"BOKIN", "Funds"},
        {"KAIHATU", "Mine"},    {"HANGYAKU", "Patrol"},  {"KYUSOKU2", "Rest"},    {"TANSAKU2", "Delve"},
        {"SHOUNIN", "Shop"},    {"YOUHEI", "Hire"},      {"JOUHEKI", "Walls"},    {"KENSETU", "Build"},
        {"KYUSOKU3", "Rest"},   {"TANSAKU3", "Delve"},   {"HENSEI", "Tame"},      {"KENKYU", "Study"},
        {"NEXT", "Down"},       {"BACK", "Up"},          {"TANSAKU", "Search"},   {"RETURN", "Back"},
        {"SKELTON", "Bones"},   {"GOLEM", "Golem"},      {"GHOUL", "Ghoul"},      {"BARUBIE", "Barbie"},
        {"AZERU", "Azel"},      {"ZOHARU", "Zohar"},     {"DESTO", "Desto"},      {"KAIRU", "Kyle"},
        {"GADEM", "Gadem"},     {"ARIEL", "Ariel"},      {"TYUNYAN", "Chun"},     {"KENKYU1", "Fire"},
        {"KENKYU2", "Ice"},     {"KENKYU3", "Heal"},     {"KENKYU4", "Drain"},    {"KENKYU5", "Hymn"},
        {"KENKYU6", "Gale"},    {"KENKYU7", "Stars"},    {"KENKYU8", "Sky"},      {"KENKYU9", "Crops"},
        {"KENKYU10", "Bells"},  {"KENKYU11", "Herbs"},   {"KENKYU12", "Runes"},   {"KENKYU13", "Smelt"},
        {"KENKYU14", "Golems"}, {"KENKYU15", "Bats"},    {"KENKYU16", "Maps"},    {"KENKYU17", "Flares"},
        {"KENKYU18", "Lore"},   {"KENSETU1", "Tower"},   {"KENSETU2", "Belfry"},  {"KENSETU3", "Roost"},
        {"KENSETU4", "Kennel"}, {"KENSETU5", "Books"},   {"KENSETU6", "Farm"},    {"KENSETU7", "Charts"},
        {"KENSETU8", "Market"}, {"KENSETU9", "Fount"},   {"KENSETU10", "Garden"}, {"KENSETU11", "Baths"},
        {"KENSETU12", "Stage"}, {"TUKAIMA1", "Bat"},     {"TUKAIMA2", "Wolf"},    {"TUKAIMA3", "Imp"},
    };
    return kLabels;
}

std::string CommandLabel(int menu, int item)
{
    const std::string key = g_commandKeys[menu][item];
    if (key == "SAVE" || key == "LOAD")
        return "Slot " + std::to_string(item + 1);
    // The research and building menus go on to their second page with NEXT.
    if (key == "NEXT" && menu != 3)
        return "More";
    auto it = CommandLabels().find(key);
    if (it != CommandLabels().end())
        return it->second;
    std::fprintf(stderr, "corvan-demo-pictures: command key %s has no label\n", key.c_str());
    g_failed = true;
    return key;
}

void CommandMenus()
{
    for (int m = 0; m < 14; ++m) {
        Raster r(180, 204);
        Paper(r);
        for (int i = 0; i < 10; ++i) {
            const int x = i < 5 ? 14 : 96;
            const int y = 13 + 37 * (i % 5);
            if (std::string(g_commandKeys[m][i]).empty())
                r.FillRect(x + 4, y + 13, 62, 4, Mix(kPaperBottom, kBorder, 1, 4));
            else
                Cell(r, x, y, 70, 30, CommandLabel(m, i));
        }
        Save(r, g_commandMenuBitmaps[m]);
    }
}

// The names of the rows of "charskill.dat", in order.
const char* const kSkillNames[] = {"Blade Song", "Royal Call", "Heal Light", "Holy Guard", "Thrust",
                                   "Twin Slash", "Fireball",   "Ice Rain",   "Slow",       "Mana Drain",
                                   "Abacus Hit", "Heal",       "Mana Well",  "Iron Wall",  "Gale Step",
                                   "Heavy Blow", "Last Stand", "Starfall",   "Ward Hymn",  "Venom Pin"};

// The skills behind SKILL1 to SKILL7 on each battle command panel, as rows of "charskill.dat"
// (-1: none). A panel shows the skills of the characters that fight with it, so the hired
// swords, who share one panel, all keep their skills in the same places.
constexpr int kPanelSkills[12][7] = {
    {0, 1, 2, 3, 17, -1, -1},   {0, 1, 2, 3, 17, -1, -1},   // the first ruler, field and dungeon
    {4, 5, 13, 16, -1, -1, -1}, {4, 5, 13, 16, -1, -1, -1},  // the second
    {6, 7, 8, 10, 12, -1, -1},  {6, 7, 8, 10, 12, -1, -1},   // the third
    {6, 7, 11, 9, 18, 14, 17},                               // the scholar
    {15, 11, 14, -1, -1, -1, -1},                            // hired swords and guests
    {6, 8, -1, -1, -1, -1, -1}, {16, 13, -1, -1, -1, -1, -1}, {7, 9, 17, -1, -1, -1, -1},
    {15, 11, 14, -1, -1, -1, -1},
};

// The five battle items with the shop's prices (shop.sin's ITEMn_BUY_OK scenes).
struct Ware {
    const char* name;
    int price;
};
constexpr Ware kItems[5] = {{"Herb", 30}, {"Elixir", 120}, {"Flame", 60}, {"Bolt", 200}, {"Ether", 150}};

void BattlePanels()
{
    for (int k = 0; k < 13; ++k) {
        Raster r(160, 300);
        Paper(r);
        for (int i = 0; i < 10; ++i) {
            const int y = 15 + 27 * i;
            if (k == 12) {
                if (i < 5)
                    PricedCell(r, 20, y, 120, 25, kItems[i].name, kItems[i].price);
                continue;
            }
            // The third cell runs away in the dungeon (the rulers' panels 1, 3 and 5) and opens
            // the item bag in every other battle.
            const bool dungeonPanel = k == 1 || k == 3 || k == 5;
            std::string label;
            if (i == 0)
                label = "Attack";
            else if (i == 1)
                label = "Defend";
            else if (i == 2)
                label = dungeonPanel ? "Run" : "Item";
            else if (kPanelSkills[k][i - 3] >= 0)
                label = kSkillNames[kPanelSkills[k][i - 3]];
            if (!label.empty())
                Cell(r, 20, y, 120, 25, label);
        }
        Save(r, g_battleCommandPanelBitmaps[k]);  // rows 7 and 11 share a file
    }
    Raster blank(120, 25);
    blank.Button(0, 0, 120, 25, kDisabledFace, false);
    blank.CentredText(0, 0, 120, 25, "- - -", 0x5A5A5A, 2);
    Save(blank, "battle_button_blank.bmp");
    Raster itemBlank(160, 25);
    itemBlank.Button(0, 0, 160, 25, kDisabledFace, false);
    itemBlank.CentredText(0, 0, 160, 25, "- - -", 0x5A5A5A, 2);
    Save(itemBlank, "item_button_blank.bmp");
}

// A list of 13 rows at (10, 17 + 29 i), 160 x 25.
Raster RowList(const std::string* labels, bool enabled = true)
{
    Raster r(180, 405);
    Paper(r);
    for (int i = 0; i < 13; ++i)
        if (!labels[i].empty())
            Cell(r, 10, 17 + 29 * i, 160, 25, labels[i], enabled);
    return r;
}

void Lists()
{
    // The rows of "wepon.dat" and "acc.dat" in order, 13 per ruler: the list is the picture of
    // its table, so a cell and the row it stands for always name the same thing.
    // Prices are the tables' last column; the last row of each is never sold.
    static const Ware kWares[6][13] = {
        {{"Wood Sword", 50}, {"Gladius", 120}, {"Rapier", 200}, {"Longsword", 320}, {"Silvertip", 450},
         {"Royal Edge", 600}, {"Moonlight", 780}, {"Gale Edge", 950}, {"Flamberge", 1200}, {"Frostbite", 1200},
         {"Thunderer", 1500}, {"Holy Edge", 2400}, {"Spring Blade", -1}},
        {{"Wood Spear", 60}, {"Iron Spear", 140}, {"Long Spear", 220}, {"Lance", 350}, {"Steel Pike", 480},
         {"Great Axe", 620}, {"War Hammer", 700}, {"Silverpike", 850}, {"Wyrm Pike", 1100}, {"Titan Axe", 1300},
         {"Meteor", 1600}, {"Wardspear", 2300}, {"Oath Spear", -1}},
        {{"Bamboo Fan", 40}, {"Abacus", 100}, {"Iron Fan", 180}, {"Grimoire", 260}, {"Oak Staff", 340},
         {"Crystal", 500}, {"Gold Beads", 650}, {"Star Book", 800}, {"Sage Rod", 1100}, {"Chime Fan", 1250},
         {"Old Tome", 1500}, {"Orrery", 2200}, {"Raven Quill", -1}},
        {{"Red Ribbon", 40}, {"Signet", 100}, {"Amulet", 150}, {"Gloves", 180}, {"Crown", 300}, {"Brooch", 380},
         {"Clover", 450}, {"Moonstone", 600}, {"Gale Boots", 720}, {"Ruby Stud", 900}, {"Mantle", 1100},
         {"Phoenix", 1800}, {"Raven Badge", -1}},
        {{"Wood Shield", 60}, {"Gauntlet", 120}, {"Chain Mail", 220}, {"Kiteshield", 340}, {"War Banner", 420},
         {"Steel Helm", 500}, {"Spurs", 600}, {"Lion Crest", 750}, {"Plate Mail", 900}, {"Wyrmscale", 1200},
         {"War Belt", 1400}, {"Aegis", 2000}, {"Raven Flag", -1}},
        {{"Glasses", 50}, {"Inkwell", 90}, {"Silk Robe", 180}, {"Fob Watch", 260}, {"Sage Badge", 330},
         {"Mana Ring", 450}, {"Guild Seal", 500}, {"Star Chart", 640}, {"Shroud", 800}, {"Wyrm Eye", 1100},
         {"Circlet", 1500}, {"Hourglass", 2000}, {"Raven Eye", -1}}};
    for (int k = 0; k < 6; ++k) {
        Raster r(180, 405);
        Paper(r);
        for (int i = 0; i < 13; ++i)
            PricedCell(r, 10, 17 + 29 * i, 160, 25, kWares[k][i].name, kWares[k][i].price);
        Save(r, g_equipmentListBitmaps[k]);
    }
    // Party cells: b <= 4 is character b - 1, 5-8 is b + 3, 9-12 is b - 5.
    static const char* kNames[12] = {"Retiko", "Cris", "Tokita", "Faneru", "Barbie", "Azel",
                                     "Zohar", "Desto", "Kyle", "Gadem", "Ariel", "Chun"};
    std::string party[13];
    for (int b = 1; b <= 12; ++b) {
        const int c = b <= 4 ? b - 1 : (b <= 8 ? b + 3 : b - 5);
        party[b - 1] = kNames[c];
    }
    Save(RowList(party), "choice2.bmp");
    Save(RowList(party, false), "choice1.bmp");
    std::string shop[13] = {"Retiko", "Cris", "Tokita", "Items"};
    Save(RowList(shop), "shop1.bmp");
    std::string kinds[13] = {"Weapons", "Accessories"};
    Save(RowList(kinds), "shop2.bmp");
}

void SmallWindows()
{
    Raster ok(160, 80);
    Paper(ok);
    LabelFits("Are you sure?", 160 - 2 * 6);
    ok.CentredText(0, 10, 160, 20, "Are you sure?", kInk, kLabelScale, Raster::kNoShadow, true);
    Cell(ok, 20, 40, 40, 20, "Yes");
    Cell(ok, 100, 40, 40, 20, "No");
    Save(ok, "ok_cancel_window.bmp");

    Raster num(160, 100);
    Paper(num);
    num.FillRect(38, 18, 84, 44, 0x2A1E12);
    num.FrameRect(38, 18, 84, 44, kGold, 1);
    Cell(num, 10, 70, 40, 20, "OK");
    Cell(num, 110, 70, 40, 20, "No");
    Cell(num, 10, 20, 20, 40, "<");
    Cell(num, 130, 20, 20, 40, ">");
    Save(num, "inp_num_window.bmp");

    static const char* kTroops[6] = {"Bones", "Golem", "Ghoul", "Bat", "Wolf", "Imp"};
    Raster troops(180, 330);
    Paper(troops);
    troops.CentredText(0, 10, 180, 20, "TROOPS", kBorder, 2);
    for (int i = 0; i < 6; ++i) {
        Cell(troops, 10, 38 + 48 * i, 80, 40, kTroops[i]);
        troops.FillRect(92, 38 + 48 * i, 80, 40, 0x2A1E12);
    }
    Save(troops, "status_subunit.bmp");
}

// Frame tiles of 20 px: square corners, since a framed list is filled white before its tiles
// are laid on, so anything transparent in a tile would show white.
void FrameSheet()
{
    Raster r(60, 60, 0xFFFFFF);
    r.FrameRect(0, 0, 60, 60, kBorder, 3);
    r.FrameRect(3, 3, 54, 54, kGold, 2);
    r.FrameRect(5, 5, 50, 50, kPaperBottom, 1);
    for (int c = 0; c < 4; ++c)
        r.FillRect(c % 2 ? 52 : 2, c / 2 ? 52 : 2, 6, 6, kGold);
    Save(r, "FLM.BMP");
}

// `inset` keeps a glyph away from its cell's edges; sheets read one pixel short keep their
// glyphs inside (w - 1) x (h - 1).
void DigitSheet(const char* name, int w, int h, uint32_t colour, uint32_t outline, bool shortGlyph, int insetX = 1,
                int insetY = 1)
{
    Raster r(10 * w, h, kKeyBlue);
    const int gw = shortGlyph ? w - 1 : w;
    const int gh = shortGlyph ? h - 1 : h;
    for (int d = 0; d < 10; ++d)
        r.SegmentDigit(d * w + insetX, insetY, gw - 2 * insetX, gh - 2 * insetY, d, colour, outline);
    Save(r, name, true);
}

void DigitSheets()
{
    DigitSheet("input_num.bmp", 20, 40, 0xFFE9A8, 0x3A2010, true);
    // Month and week are drawn 54 pixels apart, so their glyphs stay in the middle of the cell.
    DigitSheet("date_suji.bmp", 50, 70, 0xB0201C, 0xFFF0D0, false, 10, 14);
    DigitSheet("floor_suji.bmp", 30, 58, 0xE8E0FF, 0x20184A, false);
    DigitSheet("damage_num.bmp", 50, 70, 0xFFD030, 0x901000, false);
    DigitSheet("status_num.bmp", 15, 30, 0x2A1E12, 0xF6EEDA, true);
}

uint32_t Hue(int i)
{
    static const uint32_t kHues[] = {0xC0392B, 0x2E86C1, 0x27AE60, 0x8E44AD, 0xD68910, 0x17A589,
                                     0xCB4335, 0x5D6D7E, 0xA04000, 0x1F618D, 0x7D3C98, 0x239B56};
    return kHues[i % (sizeof kHues / sizeof kHues[0])];
}

// One person's colours, by face number, shared by the portrait, the status window and the
// battle sprite so a character looks the same on every screen.
struct Looks {
    uint32_t hair, skin, clothes;
};

Looks LooksOf(int face)
{
    return {Mix(Hue(face), 0x000000, face % 3, 5), face % 4 == 3 ? 0xC68E5Eu : 0xF3CFA8u, Hue(face + 5)};
}

// A portrait of 220 x 280: face, hair in the character's colour, and an expression per frame.
void Portrait(Raster& r, int ox, int index, int frame)
{
    const Looks looks = LooksOf(index);
    const uint32_t hair = looks.hair;
    const uint32_t skin = looks.skin;
    r.Ellipse(ox + 110, 330, 95, 90, looks.clothes);            // shoulders
    r.Ellipse(ox + 110, 130, 70, 84, hair);                     // hair behind
    r.Ellipse(ox + 110, 140, 56, 66, skin);                     // face
    r.FillRect(ox + 54, 70, 112, 34, hair);                     // fringe
    r.Ellipse(ox + 110, 74, 58, 26, hair);
    const int eyeY = 140;
    for (int side = -1; side <= 1; side += 2) {
        const int ex = ox + 110 + side * 22;
        if (frame == 1) {
            r.FillRect(ex - 8, eyeY, 16, 3, 0x2A1A10);  // smiling eyes
        } else {
            r.Ellipse(ex, eyeY, 7, 9, 0xFFFFFF);
            r.Ellipse(ex, eyeY + 1, 4, 6, Mix(hair, 0x000000, 1, 2));
        }
        if (frame == 2)
            r.FillRect(ex - 9, eyeY - 16 + (side > 0 ? 2 : 0), 18, 3, 0x2A1A10);  // frown brows
    }
    if (frame == 1)
        r.Ellipse(ox + 110, 178, 16, 8, 0x9A3030);
    else if (frame == 2)
        r.FillRect(ox + 100, 180, 20, 3, 0x6A3030);
    else
        r.FillRect(ox + 98, 178, 24, 4, 0xB04848);
}

void Faces()
{
    for (int k = 0; k < 35; ++k) {
        Raster r(660, 280, kKeyBlue);
        if (k > 0)  // face 0 is the speaker without a portrait
            for (int frame = 0; frame < 3; ++frame)
                Portrait(r, 220 * frame, k, frame);
        Save(r, g_faceBitmaps[k]);
    }
}

// Speech balloons: a rounded cream body with a tail towards the portrait.
void Balloon(const char* name, bool tailRight)
{
    Raster r(510, 212, kKeyBlue);
    const int bodyX = tailRight ? 0 : 24;
    r.RoundRect(bodyX, 0, 486, 212, 22, kBorder);
    r.RoundRect(bodyX + 3, 3, 480, 206, 19, 0xFFFBEF);
    if (tailRight) {
        r.Triangle(480, 120, 509, 150, 480, 165, kBorder);
        r.Triangle(478, 126, 503, 150, 478, 160, 0xFFFBEF);
    } else {
        r.Triangle(30, 40, 0, 30, 30, 80, kBorder);
        r.Triangle(32, 46, 6, 33, 32, 74, 0xFFFBEF);
    }
    Save(r, name);
}

void StatusWindows()
{
    static const char* kNames[12] = {"Retiko", "Cris", "Tokita", "Faneru", "Barbie", "Azel",
                                     "Zohar", "Desto", "Kyle", "Gadem", "Ariel", "Chun"};
    for (int c = 0; c < 12; ++c) {
        Raster r(560, 580);
        Paper(r);
        r.VerticalGradient(12, 12, 536, 40, Hue(c), Mix(Hue(c), 0x000000, 1, 2));
        r.Text(24, 19, kNames[c], 0xFFFFFF, 4);
        // Portrait frame at the top right, weapon and troop plates at the left.
        r.FillRect(330, 62, 200, 290, 0xEADCC0);
        r.FrameRect(330, 62, 200, 290, kBorder, 2);
        Raster face(220, 280, 0xEADCC0);
        Portrait(face, 0, c + 1, 0);
        for (int y = 0; y < 280; ++y)
            for (int x = 10; x < 208; ++x)
                r.Set(322 + x, 68 + y * 280 / 290, face.At(x, y));
        Cell(r, 51, 132, 93, 31, "Troop");
        Cell(r, 51, 165, 93, 31, "Count");
        Cell(r, 52, 278, 93, 31, "Weapon");
        Cell(r, 52, 311, 93, 31, "Gear");
        r.FrameRect(143, 130, 140, 66, kBorder, 1);
        r.FrameRect(143, 276, 140, 66, kBorder, 1);
        struct Label {
            int x, y;
            const char* text;
        };
        const Label kLabels[] = {
            {20, 396, "LEVEL"}, {20, 428, "EXP"},     {20, 460, "NEXT"},   {20, 492, "ATTACK"}, {20, 524, "DEFENSE"},
            {200, 428, "MAXHP"}, {200, 460, "HP"},    {200, 492, "AGIL."}, {200, 524, "MAGIC"},
            {352, 428, "MAXMP"}, {352, 460, "MP"},    {352, 492, "CRIT."}, {352, 524, "COMMAND"},
        };
        for (const Label& l : kLabels)
            r.Text(l.x, l.y + 8, l.text, kInk, 2);
        Save(r, g_statusWindowBitmaps[c]);
    }
}

Raster Scenery(uint32_t skyTop, uint32_t skyBottom, uint32_t ground, int horizon)
{
    Raster r(800, 625);
    r.VerticalGradient(0, 0, 800, horizon, skyTop, skyBottom);
    r.VerticalGradient(0, horizon, 800, 625 - horizon, ground, Mix(ground, 0x000000, 1, 2));
    return r;
}

void Castle(Raster& r, int x, int base, int scale, uint32_t stone)
{
    const uint32_t dark = Mix(stone, 0x000000, 1, 3);
    r.FillRect(x, base - 60 * scale, 160 * scale, 60 * scale, stone);
    for (int t = 0; t < 3; ++t) {
        const int tx = x + t * 65 * scale;
        r.FillRect(tx, base - 100 * scale, 30 * scale, 100 * scale, dark);
        r.Triangle(tx - 4 * scale, base - 100 * scale, tx + 15 * scale, base - 130 * scale, tx + 34 * scale,
                   base - 100 * scale, 0x7A2A2A);
    }
    r.FillRect(x + 68 * scale, base - 30 * scale, 24 * scale, 30 * scale, 0x2A1A10);
}

void Backgrounds()
{
    Raster logo(800, 625);
    logo.VerticalGradient(0, 0, 800, 625, 0x101830, 0x302048);
    logo.CentredText(0, 220, 800, 100, "CORVAN", 0xF0D890, 12, 0x000000);
    logo.CentredText(0, 340, 800, 40, "an open engine - demo game", 0xC8C0E0, 3);
    Save(logo, "LOGO.BMP");

    Raster title = Scenery(0x1A2A5A, 0xE0905A, 0x2E4A2A, 420);
    Castle(title, 80, 420, 2, 0x6A6A80);
    title.CentredText(0, 60, 800, 90, "CORVAN", 0xFFF0C0, 10, 0x301010);
    title.CentredText(0, 150, 800, 30, "Three rulers, one castle", 0xFFFFFF, 3, 0x301010);
    const char* kButtons[3] = {"NEW GAME", "LOAD", "EXIT"};
    for (int i = 0; i < 3; ++i) {
        const int y = 312 + 61 * i;
        title.RoundRect(502, y, 271, 42, 8, kBorder);
        title.Button(505, y + 3, 265, 36, kButtonFace);
        title.CentredText(502, y, 271, 42, kButtons[i], kInk, 3, 0xFFF6E0);
    }
    Save(title, "TITLE.BMP");

    Raster town = Scenery(0x5A8AD0, 0xCDE6F5, 0x6A9A4A, 360);
    for (int h = 0; h < 6; ++h) {
        const int hx = 40 + h * 130, hy = 300 + (h % 2) * 40;
        town.FillRect(hx, hy, 90, 70, Mix(0xD8C0A0, 0x806040, h, 6));
        town.Triangle(hx - 10, hy, hx + 45, hy - 45, hx + 100, hy, 0x9A3A2A);
        town.FillRect(hx + 35, hy + 35, 20, 35, 0x4A2A1A);
    }
    Save(town, "town.bmp");

    Raster throne = Scenery(0x3A1A2A, 0x6A2A3A, 0x4A3A3A, 430);
    throne.FillRect(320, 150, 160, 280, 0x8A6A2A);
    throne.FillRect(340, 120, 120, 60, 0xC89B3C);
    throne.FillRect(350, 300, 100, 40, 0xA02020);
    throne.FillRect(380, 430, 40, 195, 0xA02020);
    for (int p = 0; p < 4; ++p)
        throne.FillRect(60 + p * 210, 60, 40, 370, 0x8A7A7A);
    Save(throne, "gyokuza.bmp");

    Raster dungeon = Scenery(0x101010, 0x2A2A30, 0x3A3A40, 380);
    for (int b = 0; b < 12; ++b)
        dungeon.FrameRect(b * 70, 80 + (b % 3) * 90, 70, 45, 0x505058, 2);
    dungeon.Ellipse(400, 360, 120, 160, 0x08080A);
    Save(dungeon, "dungeon.bmp");

    Raster select = Scenery(0x20304A, 0x50608A, 0x2A3A4A, 500);
    select.CentredText(0, 30, 800, 40, "Choose your party", 0xFFF0C0, 4, 0x101010);
    // The list confirms with the right button only, which nothing on the screen would show.
    select.CentredText(0, 520, 800, 20, "Click names to mark them", 0xFFF0C0, 2, 0x101010);
    select.CentredText(0, 552, 800, 20, "Right click to confirm the party", 0xFFFFFF, 2, 0x101010);
    Save(select, "char_select.bmp");

    Raster wall = Scenery(0x6A8AB0, 0xB0C8D8, 0x7A6A50, 300);
    for (int y = 300; y < 625; y += 30)
        for (int x = (y / 30) % 2 * 40; x < 800; x += 80)
            wall.FrameRect(x, y, 80, 30, 0x5A4A3A, 1);
    Save(wall, "battle_wall.bmp");
    Raster castle = Scenery(0x2A1A3A, 0x7A4A6A, 0x5A5A6A, 320);
    Castle(castle, 240, 320, 2, 0x4A4A5A);
    Save(castle, "battle_castle.bmp");
    Raster cave = Scenery(0x0A0A0C, 0x20202A, 0x30302A, 340);
    Save(cave, "battle_dungeon.bmp");
}

// A few story backgrounds for the demo's scenes.
void SceneBackgrounds()
{
    Raster forest = Scenery(0x6AA0D8, 0xD8ECF0, 0x3A6A30, 400);
    for (int t = 0; t < 14; ++t) {
        const int tx = t * 60 - 10 + (t % 3) * 7, base = 420 + (t % 2) * 30;
        forest.FillRect(tx + 22, base - 30, 12, 40, 0x5A3A20);
        forest.Triangle(tx - 10, base - 20, tx + 28, base - 170 - (t % 4) * 20, tx + 66, base - 20,
                        Mix(0x1E5A28, 0x3A8A3A, t % 4, 4));
    }
    Save(forest, "forest.bmp");

    Raster tower = Scenery(0x2A2050, 0xA06A8A, 0x3A3A2A, 460);
    tower.FillRect(330, 90, 140, 370, 0x5A5060);
    tower.Triangle(310, 90, 400, 10, 490, 90, 0x3A3040);
    for (int w = 0; w < 4; ++w)
        tower.FillRect(388, 130 + w * 80, 24, 36, 0xF0D060);
    tower.FillRect(375, 400, 50, 60, 0x1A1010);
    Save(tower, "tower.bmp");

    Raster hall = Scenery(0x4A2A1A, 0x7A4A2A, 0x6A5040, 450);
    for (int p = 0; p < 5; ++p) {
        hall.FillRect(40 + p * 170, 40, 50, 410, 0xC8B8A0);
        hall.FillRect(30 + p * 170, 30, 70, 20, 0xE0D0B8);
    }
    hall.FillRect(0, 450, 800, 12, 0xA02828);
    hall.Triangle(300, 625, 400, 450, 500, 625, 0xA02828);
    Save(hall, "hall.bmp");

    Raster night = Scenery(0x050818, 0x1A2448, 0x101A18, 470);
    uint32_t seed = 12345;  // a fixed sequence, so the picture is the same on every build
    auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % range);
    };
    for (int i = 0; i < 140; ++i)
        night.FillRect(next(800), next(440), 1 + i % 2, 1 + i % 2, 0xFFFFF0);
    night.Ellipse(640, 110, 46, 46, 0xFFF4C8);
    night.Ellipse(662, 98, 40, 40, 0x0A1028);
    Castle(night, 60, 470, 1, 0x20242E);
    Save(night, "night.bmp");

    Raster ending(800, 625);
    ending.VerticalGradient(0, 0, 800, 625, 0x000000, 0x1A1030);
    Save(ending, "staff.bmp");
}

// Troop icons: type t in the 120 x 140 cell at x = 120 t. The battle lays a cell over the
// leader's status block, whose hit and magic points fill the top 70 rows and whose troop count
// takes x 0-45 of rows 90-120, so the icon keeps to the free corner at the lower right.
Raster TroopIcons()
{
    static const uint32_t kTroopColours[7] = {0xE0E0D0, 0x8A7A6A, 0x6A8A5A, 0x4A3A5A, 0x8A8A8A, 0xB03A3A, 0x4A6AA0};
    Raster units(840, 140, kKeyBlue);
    for (int t = 0; t < 7; ++t) {
        const int cx = 120 * t + 84;
        const uint32_t dark = Mix(kTroopColours[t], 0x000000, 1, 3);
        units.Triangle(cx - 26, 136, cx, 100, cx + 26, 136, dark);
        units.Ellipse(cx, 92, 14, 14, kTroopColours[t]);
        if (t == 3 || t == 5) {  // wings for the bat and the imp
            units.Triangle(cx - 32, 84, cx - 12, 96, cx - 14, 110, dark);
            units.Triangle(cx + 32, 84, cx + 12, 96, cx + 14, 110, dark);
        }
        if (t == 4) {  // the wolf's ears
            units.Triangle(cx - 12, 72, cx - 4, 84, cx - 14, 86, kTroopColours[t]);
            units.Triangle(cx + 12, 72, cx + 4, 84, cx + 14, 86, kTroopColours[t]);
        }
        units.FillRect(cx - 6, 90, 3, 3, 0x101010);
        units.FillRect(cx + 4, 90, 3, 3, 0x101010);
    }
    return units;
}

void Boards()
{
    // The month's digit lands at x 20-50 of the calendar, the week's at x 30-60, 54 pixels lower:
    // the labels take the rest of the width, so the calendar has its outer border only.
    Raster date(120, 120);
    date.VerticalGradient(0, 0, 120, 120, kPaperTop, kPaperBottom);
    date.FrameRect(0, 0, 120, 120, kBorder, 3);
    date.Text(62, 24, "MONTH", kBorder, kLabelScale, true);
    date.Text(68, 78, "WEEK", kBorder, kLabelScale, true);
    Save(date, "date.bmp");

    Raster floor(200, 175);
    Paper(floor);
    floor.CentredText(0, 14, 200, 20, "DUNGEON FLOOR", kBorder, 2);
    floor.FillRect(28, 50, 94, 62, 0x20184A);
    floor.Text(145, 100, "F", kInk, 3);
    Save(floor, "floor.bmp");

    static const char* kValues[5] = {"GOLD", "FOOD", "IRON", "FAME", "FAITH"};
    Raster castle(200, 280);
    Paper(castle);
    castle.CentredText(0, 12, 200, 16, "KINGDOM", kBorder, 2);
    for (int i = 0; i < 5; ++i) {
        castle.Text(14, 38 + 48 * i + 14, kValues[i], kInk, 2);
        castle.FillRect(90, 36 + 48 * i, 104, 44, 0x2A1E12);
    }
    Save(castle, "status_siro.bmp");

    static const char* kRulers[3] = {"Retiko", "Cris", "Tokita"};
    Raster names(180, 240);
    for (int i = 0; i < 3; ++i) {
        names.VerticalGradient(0, 80 * i, 180, 80, Hue(i), Mix(Hue(i), 0x000000, 1, 2));
        names.FrameRect(0, 80 * i, 180, 80, kGold, 3);
        names.CentredText(0, 80 * i, 180, 80, kRulers[i], 0xFFFFFF, 3, 0x000000);
    }
    Save(names, "name_all.bmp");

    Save(TroopIcons(), "subunit.bmp");

    Raster parts(200, 100, kKeyBlue);
    parts.RoundRect(0, 0, 96, 96, 12, kGold);
    parts.Ellipse(150, 48, 40, 40, kBorder);
    Save(parts, "parts1.bmp");
}

// The face number of the person a battle sprite shows ("b_cris.bmp" and "cris.bmp"; a trailing
// number is a second pose or a second villager), or -1 when no face matches.
int FaceOfSprite(const std::string& sprite)
{
    auto stem = [](std::string name) {
        for (char& c : name)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        name = name.substr(0, name.find('.'));
        while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back())))
            name.pop_back();
        return name;
    };
    const std::string person = stem(sprite.substr(2));
    for (size_t k = 1; k < g_faceBitmaps.size(); ++k)
        if (stem(g_faceBitmaps[k]) == person)
            return int(k);
    return -1;
}

// A monster: a body with eyes and a mouth, and what tells its kind apart (ears, wings, horns,
// a single eye...) read from its sprite's name.
void Monster(Raster& r, const std::string& sprite, uint32_t body)
{
    auto is = [&](const char* part) { return sprite.find(part) != std::string::npos; };
    const uint32_t dark = Mix(body, 0x000000, 1, 2);
    if (is("fly") || is("devil") || is("dragon") || is("sakyubas")) {  // wings behind the body
        r.Triangle(8, 30, 40, 60, 20, 92, dark);
        r.Triangle(112, 30, 80, 60, 100, 92, dark);
    }
    if (is("banny")) {  // long ears
        r.Ellipse(44, 22, 8, 22, body);
        r.Ellipse(76, 22, 8, 22, body);
    }
    if (is("golem") || is("giant")) {
        r.FillRect(22, 34, 76, 76, body);
        r.FrameRect(22, 34, 76, 76, dark, 3);
    } else if (is("slime")) {  // a drop: wide at the bottom, a point at the top
        r.Ellipse(60, 84, 50, 30, body);
        r.Triangle(30, 76, 60, 22, 90, 76, body);
    } else if (is("wisp")) {  // a flame
        r.Ellipse(60, 80, 34, 30, body);
        r.Triangle(28, 76, 60, 8, 92, 76, body);
        r.Ellipse(60, 84, 16, 14, 0xFFF0A0);
    } else if (is("coin")) {
        r.Ellipse(60, 66, 44, 44, 0xE0B030);
        r.Ellipse(60, 66, 34, 34, 0xF0D060);
    } else {
        r.Ellipse(60, 70, 46, 40, body);
    }
    if (is("devil") || is("dragon") || is("rizard")) {  // horns
        r.Triangle(30, 44, 36, 12, 46, 40, 0xF0E8D0);
        r.Triangle(90, 44, 84, 12, 74, 40, 0xF0E8D0);
    }
    if (is("evileye")) {  // one great eye
        r.Ellipse(60, 66, 26, 22, 0xFFFFFF);
        r.Ellipse(60, 68, 10, 14, 0xA01010);
        r.Ellipse(60, 68, 4, 6, 0x101010);
        return;
    }
    r.Ellipse(44, 58, 10, 12, 0xFFFFFF);
    r.Ellipse(76, 58, 10, 12, 0xFFFFFF);
    r.Ellipse(46, 60, 4, 6, 0x101010);
    r.Ellipse(78, 60, 4, 6, 0x101010);
    if (is("wisp") || is("slime") || is("banny"))
        r.Ellipse(60, 88, 8, 5, 0x6A1010);  // a small round mouth
    else
        r.Triangle(40, 88, 60, 100, 80, 88, 0x6A1010);
}

void Sprites()
{
    for (size_t i = 0; i < g_battleSpriteBitmaps.size(); ++i) {
        Raster r(120, 120, kKeyBlue);
        const uint32_t body = Hue(int(i) * 7 + 3);
        if (i < 37 || i == 72 || i == 73) {  // people
            const int face = FaceOfSprite(g_battleSpriteBitmaps[i]);
            const Looks looks = face > 0 ? LooksOf(face) : Looks{Mix(body, 0x000000, 1, 2), 0xF3CFA8, body};
            r.Ellipse(60, 100, 34, 30, looks.clothes);
            r.Ellipse(60, 42, 22, 24, looks.skin);
            r.Ellipse(60, 26, 24, 14, looks.hair);
            r.FillRect(50, 40, 5, 5, 0x2A1A10);
            r.FillRect(66, 40, 5, 5, 0x2A1A10);
        } else {
            Monster(r, g_battleSpriteBitmaps[i], body);
        }
        Save(r, g_battleSpriteBitmaps[i]);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvan-demo-pictures GAMEDIR\n");
        return 2;
    }
    g_out = fs::path(argv[1]) / "BMP";
    std::error_code ec;
    fs::create_directories(g_out, ec);
    Backgrounds();
    SceneBackgrounds();
    Boards();
    DigitSheets();
    FrameSheet();
    CommandMenus();
    BattlePanels();
    Lists();
    SmallWindows();
    Faces();
    Balloon("fukidasi_l.bmp", true);
    Balloon("fukidasi_r.bmp", false);
    StatusWindows();
    Sprites();
    std::printf("demo pictures: %d files in %s\n", g_written, g_out.string().c_str());
    return g_failed ? 1 : 0;
}
