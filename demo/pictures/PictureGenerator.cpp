// Writes the demo game's pictures into BMP/ of the folder given on the command line: every
// file the boot loads, the panel bitmaps drawn to their cell tables, digit sheets with the
// glyph sizes the number drawing uses, faces, balloons, backgrounds and battle sprites.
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

// A cell with its label, in the largest of two text sizes that fits.
void Cell(Raster& r, int x, int y, int w, int h, const std::string& label, bool enabled = true)
{
    r.Button(x, y, w, h, enabled ? kButtonFace : kDisabledFace);
    const int scale = Raster::TextWidth(label, 2) <= w - 6 && h >= 18 ? 2 : 1;
    r.CentredText(x, y, w, h, label, enabled ? kInk : 0x5A5A5A, scale, enabled ? 0xFFF6E0 : Raster::kNoShadow);
}

std::string Pretty(const std::string& key)
{
    static const std::map<std::string, std::string> kWords = {
        {"KARI", "Hunt"},       {"MIRYOU", "Charm"},   {"SAKUSEI", "Craft"},  {"KEIYAKU", "Pact"},
        {"STATUS", "Status"},   {"ENSEI", "March"},    {"HOZON", "Save"},     {"SHURYOU", "End"},
        {"RYOUMIN", "People"},  {"BOKIN", "Funds"},    {"KAIHATU", "Build"},  {"HANGYAKU", "Revolt"},
        {"SHOUNIN", "Trade"},   {"YOUHEI", "Hire"},    {"JOUHEKI", "Walls"},  {"KENSETU", "Works"},
        {"HENSEI", "Troops"},   {"KENKYU", "Study"},   {"NEXT", "Next"},      {"BACK", "Back"},
        {"TANSAKU", "Search"},  {"RETURN", "Return"},  {"SKELTON", "Skel."},  {"GOLEM", "Golem"},
        {"GHOUL", "Ghoul"},     {"SAVE", "Save"},      {"LOAD", "Load"},      {"BARUBIE", "Barbie"},
        {"AZERU", "Azel"},      {"ZOHARU", "Zohar"},   {"DESTO", "Desto"},    {"KAIRU", "Kyle"},
        {"GADEM", "Gadem"},     {"ARIEL", "Ariel"},    {"TYUNYAN", "Chun"},
    };
    std::string stem = key;
    std::string digits;
    while (!stem.empty() && stem.back() >= '0' && stem.back() <= '9') {
        digits.insert(digits.begin(), stem.back());
        stem.pop_back();
    }
    if (stem == "KYUSOKU")
        return "Rest";
    if (stem == "TANSAKU" && !digits.empty())
        return "Search";
    if (stem == "TUKAIMA")
        return "Imp " + digits;
    auto it = kWords.find(stem);
    if (it == kWords.end())
        return key;
    return digits.empty() ? it->second : it->second + " " + digits;
}

void CommandMenus()
{
    for (int m = 0; m < 14; ++m) {
        Raster r(180, 204);
        Paper(r);
        for (int i = 0; i < 10; ++i) {
            const std::string key = g_commandKeys[m][i];
            const int x = i < 5 ? 14 : 96;
            const int y = 13 + 37 * (i % 5);
            if (key.empty())
                r.FillRect(x + 4, y + 13, 62, 4, Mix(kPaperBottom, kBorder, 1, 4));
            else
                Cell(r, x, y, 70, 30, Pretty(key));
        }
        Save(r, g_commandMenuBitmaps[m]);
    }
}

void BattlePanels()
{
    static const char* kCommands[10] = {"Attack", "Defend", "Run", "Skill 1", "Skill 2",
                                        "Skill 3", "Skill 4", "Skill 5", "Skill 6", "Skill 7"};
    static const char* kItems[10] = {"Potion", "Elixir", "Spark", "Blaze", "Ether", "", "", "", "", ""};
    for (int k = 0; k < 13; ++k) {
        Raster r(160, 300);
        Paper(r);
        for (int i = 0; i < 10; ++i) {
            // The third cell runs away in the dungeon (the rulers' panels 1, 3 and 5) and opens
            // the item bag in every other battle.
            const bool dungeonPanel = k == 1 || k == 3 || k == 5;
            const std::string label = k == 12 ? kItems[i] : i == 2 && !dungeonPanel ? "Item" : kCommands[i];
            if (!label.empty())
                Cell(r, 20, 15 + 27 * i, 120, 25, label);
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

// A list of 13 rows at (10, 17 + 29 i), 160 x 25, with a title above the first row.
Raster RowList(const char* title, const std::string* labels, bool enabled = true)
{
    Raster r(180, 405);
    Paper(r);
    r.CentredText(0, 4, 180, 12, title, kBorder, 1);
    for (int i = 0; i < 13; ++i)
        if (!labels[i].empty())
            Cell(r, 10, 17 + 29 * i, 160, 25, labels[i], enabled);
    return r;
}

void Lists()
{
    // The rows of "wepon.dat" and "acc.dat" in order, 13 per ruler: the list is the picture of
    // its table, so a cell and the row it stands for always name the same thing.
    static const char* kWeapons[3][13] = {
        {"Wood Sword", "Bronze Sword", "Rapier", "Knight Sword", "Silver Sword", "Royal Sword", "Moonlight",
         "Wind Sword", "Flame Sword", "Frost Sword", "Thunder", "Holy Sword", "Spring Blade"},
        {"Wood Spear", "Iron Spear", "Long Spear", "Lance", "Steel Spear", "Great Axe", "War Hammer", "Silver Spear",
         "Dragon Pike", "Giant Axe", "Meteor", "Warden Spear", "Oath Spear"},
        {"Bamboo Fan", "Abacus", "Iron Fan", "Grimoire", "Oak Staff", "Crystal Rod", "Gold Abacus", "Star Book",
         "Sage Staff", "Chime Fan", "Old Tome", "Orrery", "Raven Quill"}};
    static const char* kAccessories[3][13] = {
        {"Red Ribbon", "Silver Ring", "Amulet", "Gloves", "Crown", "Brooch", "Clover", "Moonstone", "Swift Boots",
         "Ruby Earring", "Queen Cloak", "Phoenix", "Raven Badge"},
        {"Wood Shield", "Gauntlet", "Chain Mail", "Kite Shield", "War Banner", "Steel Helm", "Spurs", "Lion Crest",
         "Plate Armour", "Dragon Shield", "War Belt", "Aegis", "Raven Flag"},
        {"Glasses", "Inkwell", "Silk Robe", "Pocket Watch", "Sage Badge", "Magic Ring", "Guild Seal", "Star Chart",
         "Hermit Cloak", "Dragon Eye", "Sage Crown", "Hourglass", "Raven Eye"}};
    for (int k = 0; k < 6; ++k) {
        std::string labels[13];
        for (int i = 0; i < 13; ++i)
            labels[i] = k < 3 ? kWeapons[k][i] : kAccessories[k - 3][i];
        Save(RowList(k < 3 ? "WEAPONS" : "ACCESSORIES", labels), g_equipmentListBitmaps[k]);
    }
    // Party cells: b <= 4 is character b - 1, 5-8 is b + 3, 9-12 is b - 5.
    static const char* kNames[12] = {"Retiko", "Cris", "Tokita", "Faneru", "Barbie", "Azel",
                                     "Zohar", "Desto", "Kyle", "Gadem", "Ariel", "Chun"};
    std::string party[13];
    for (int b = 1; b <= 12; ++b) {
        const int c = b <= 4 ? b - 1 : (b <= 8 ? b + 3 : b - 5);
        party[b - 1] = kNames[c];
    }
    Save(RowList("PARTY", party), "choice2.bmp");
    Save(RowList("PARTY", party, false), "choice1.bmp");
    std::string shop[13] = {"Retiko", "Cris", "Tokita", "Items"};
    Save(RowList("SHOP", shop), "shop1.bmp");
    std::string kinds[13] = {"Weapons", "Accessories"};
    Save(RowList("WARES", kinds), "shop2.bmp");
}

void SmallWindows()
{
    Raster ok(160, 80);
    Paper(ok);
    ok.CentredText(0, 8, 160, 24, "Are you sure?", kInk, 2);
    Cell(ok, 20, 40, 40, 20, "Yes");
    Cell(ok, 100, 40, 40, 20, "No");
    Save(ok, "ok_cancel_window.bmp");

    Raster num(160, 100);
    Paper(num);
    num.FillRect(38, 18, 84, 44, 0x2A1E12);
    num.FrameRect(38, 18, 84, 44, kGold, 1);
    Cell(num, 10, 70, 40, 20, "OK");
    Cell(num, 110, 70, 40, 20, "Back");
    Cell(num, 10, 20, 20, 40, "<");
    Cell(num, 130, 20, 20, 40, ">");
    Save(num, "inp_num_window.bmp");

    static const char* kTroops[6] = {"Skeleton", "Golem", "Ghoul", "Bat", "Wolf", "Imp"};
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

// A portrait of 220 x 280: face, hair in the character's colour, and an expression per frame.
void Portrait(Raster& r, int ox, int index, int frame)
{
    const uint32_t hair = Mix(Hue(index), 0x000000, index % 3, 5);
    const uint32_t skin = index % 4 == 3 ? 0xC68E5E : 0xF3CFA8;
    r.Ellipse(ox + 110, 330, 95, 90, Hue(index + 5));           // shoulders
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
        Cell(r, 52, 311, 93, 31, "Accessory");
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

void Boards()
{
    Raster date(120, 120);
    Paper(date);
    // The month's digit lands at x 10-60 of the calendar, the week's at x 20-70, 54 pixels lower.
    date.Text(74, 28, "MONTH", kBorder, 1);
    date.Text(78, 82, "WEEK", kBorder, 1);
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

    // Troop icons: type t in the 120 x 140 cell at x = 120 t.
    static const uint32_t kTroopColours[7] = {0xE0E0D0, 0x8A7A6A, 0x6A8A5A, 0x4A3A5A, 0x8A8A8A, 0xB03A3A, 0x4A6AA0};
    Raster units(840, 140, kKeyBlue);
    for (int t = 0; t < 7; ++t) {
        const int cx = 120 * t + 60;
        units.Ellipse(cx, 40, 20, 20, kTroopColours[t]);
        units.Triangle(cx - 30, 120, cx, 55, cx + 30, 120, Mix(kTroopColours[t], 0x000000, 1, 3));
    }
    Save(units, "subunit.bmp");

    Raster parts(200, 100, kKeyBlue);
    parts.RoundRect(0, 0, 96, 96, 12, kGold);
    parts.Ellipse(150, 48, 40, 40, kBorder);
    Save(parts, "parts1.bmp");
}

void Sprites()
{
    for (size_t i = 0; i < g_battleSpriteBitmaps.size(); ++i) {
        Raster r(120, 120, kKeyBlue);
        const uint32_t body = Hue(int(i) * 7 + 3);
        if (i < 37 || i == 72 || i == 73) {  // people
            r.Ellipse(60, 100, 34, 30, body);
            r.Ellipse(60, 42, 22, 24, 0xF3CFA8);
            r.Ellipse(60, 26, 24, 14, Mix(body, 0x000000, 1, 2));
            r.FillRect(50, 40, 5, 5, 0x2A1A10);
            r.FillRect(66, 40, 5, 5, 0x2A1A10);
        } else {  // monsters
            r.Ellipse(60, 70, 46, 40, body);
            r.Ellipse(44, 58, 10, 12, 0xFFFFFF);
            r.Ellipse(76, 58, 10, 12, 0xFFFFFF);
            r.Ellipse(46, 60, 4, 6, 0x101010);
            r.Ellipse(78, 60, 4, 6, 0x101010);
            r.Triangle(40, 88, 60, 100, 80, 88, 0x6A1010);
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
