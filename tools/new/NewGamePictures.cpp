// The new game's pictures: plain panels with each file's name, size and role written on them,
// and the cells, buttons and frames where the engine reads clicks and draws, so a maker sees
// what to paint over. Drawn with the demo's raster and its built-in capitals.
#include <cstdio>
#include <set>

#include "Raster.h"
#include "data/ConstantTables.h"
#include "new/NewGame.h"

namespace newgame {

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kPanel = 0xE8E0CC;
constexpr uint32_t kInk = 0x302010;
constexpr uint32_t kEdge = 0x705030;
constexpr uint32_t kCellFace = 0xC8B488;
constexpr uint32_t kNote = 0x1A3A6A;

class Painter {
public:
    explicit Painter(fs::path folder) : m_folder(std::move(folder)) {}

    // Writes the raster as 8-bit when asked, else 24-bit; a failed write does not stop later
    // pictures, and only the first failure's path is kept for Error().
    void Save(const Raster& r, const std::string& name, bool eightBit = false)
    {
        const std::string path = (m_folder / name).string();
        if (!(eightBit ? r.Save8(path) : r.Save24(path)) && m_error.empty())
            m_error = "cannot write " + path;
    }
    const std::string& Error() const { return m_error; }

private:
    fs::path m_folder;
    std::string m_error;
};

std::string Upper(std::string text)
{
    // Only ASCII a-z are raised, so other bytes (any non-ASCII text) pass through unchanged.
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

// The largest scale (up to `most`) at which the text fits the width.
int ScaleFor(const std::string& text, int width, int most = 2)
{
    // Tries scales from `most` down to 2 and takes the first that fits; with most = 1 the loop
    // never runs, and when nothing fits it still returns 1 even if the text overflows.
    for (int scale = most; scale > 1; --scale)
        if (Raster::TextWidth(text, scale, true) <= width)
            return scale;
    return 1;
}

void Panel(Raster& r)
{
    // Fills the whole raster and then draws a 2-pixel frame on its edge, so anything drawn
    // afterwards sits on top of both.
    r.FillRect(0, 0, r.Width(), r.Height(), kPanel);
    r.FrameRect(0, 0, r.Width(), r.Height(), kEdge, 2);
}

// The file's name and size, and what it is for, along the given row.
void Caption(Raster& r, int y, const std::string& name, const std::string& role)
{
    // For example, a 180 x 204 menu gives the head "COMMAND_X.BMP 180 X 204" for a file named
    // command_x.bmp.
    const std::string size = std::to_string(r.Width()) + " X " + std::to_string(r.Height());
    const std::string head = Upper(name) + " " + size;
    // The head is fitted to the width less 4 pixels a side at up to scale 2; the role line below
    // it is passed most = 1, so it is always drawn at scale 1.
    r.CentredText(0, y, r.Width(), 10, head, kNote, ScaleFor(head, r.Width() - 8), Raster::kNoShadow, true);
    if (!role.empty())
        r.CentredText(0, y + 16, r.Width(), 10, Upper(role), kNote, ScaleFor(Upper(role), r.Width() - 8, 1),
                      Raster::kNoShadow, true);
}

void Cell(Raster& r, int x, int y, int w, int h, const std::string& label)
{
    // Each cell is a raised button with its label fitted to the cell's width less 2 pixels a side,
    // at scale 2 when it fits, else 1.
    r.Button(x, y, w, h, kCellFace);
    const std::string text = Upper(label);
    r.CentredText(x, y, w, h, text, kInk, ScaleFor(text, w - 4), Raster::kNoShadow, true);
}

Raster Backdrop(uint32_t top, uint32_t bottom)
{
    // Every full-screen picture is 800 x 625, the size README lists for the title, scenes and
    // battles.
    Raster r(800, 625);
    r.VerticalGradient(0, 0, 800, 625, top, bottom);
    return r;
}

// A backdrop with its name and role at row `y`: battles keep the top rows for the combatants.
void Screen(Painter& p, const std::string& name, const std::string& role, uint32_t top, uint32_t bottom, int y = 20)
{
    Raster r = Backdrop(top, bottom);
    // Name at row y at scale 3 and role 40 rows lower at scale 2, both white with a black shadow
    // so they read on any gradient.
    r.CentredText(0, y, 800, 30, Upper(name) + " 800 X 625", 0xFFFFFF, 3, 0x000000);
    r.CentredText(0, y + 40, 800, 20, Upper(role), 0xFFFFFF, 2, 0x000000);
    p.Save(r, name);
}

void Title(Painter& p)
{
    Raster r = Backdrop(0x20305A, 0x8A6A5A);
    r.CentredText(0, 90, 800, 60, "MY GAME", 0xFFF0C0, 8, 0x301010);
    r.CentredText(0, 170, 800, 20, "TITLE.BMP 800 X 625: THE TITLE SCREEN", 0xFFFFFF, 2, 0x000000);
    r.CentredText(0, 196, 800, 20, "BUTTONS AT X 502-772, 42 HIGH, Y 312 / 373 / 434", 0xFFFFFF, 2, 0x000000);
    const char* kButtons[3] = {"NEW GAME", "LOAD", "EXIT"};
    for (int i = 0; i < 3; ++i) {
        // Rows 312, 373 and 434, the same button rows that TITLE.BMP's own text and README give.
        const int y = 312 + 61 * i;
        // The outer rounded rectangle spans x 502 to 772; the button face is inset 3 pixels on
        // each side inside it.
        r.RoundRect(502, y, 271, 42, 8, kEdge);
        r.Button(505, y + 3, 265, 36, kCellFace);
        r.CentredText(502, y, 271, 42, kButtons[i], kInk, 3);
    }
    p.Save(r, "TITLE.BMP");
    Screen(p, "LOGO.BMP", "shown for a second at start", 0x101830, 0x302048);
}

void Backgrounds(Painter& p)
{
    Screen(p, "town.bmp", "the town: the first scene", 0x5A8AD0, 0x6A9A4A);
    Screen(p, "gyokuza.bmp", "the throne room behind the command turn", 0x3A1A2A, 0x6A2A3A);
    Screen(p, "dungeon.bmp", "the dungeon", 0x101010, 0x3A3A40);
    Screen(p, "char_select.bmp", "party selection: right click confirms", 0x20304A, 0x50608A);
    // The three battle backdrops pass y = 540, so their captions sit low and leave the top rows
    // for the combatants.
    Screen(p, "battle_dungeon.bmp", "battles in the dungeon", 0x0A0A0C, 0x30302A, 540);
    Screen(p, "battle_wall.bmp", "battles in the field", 0x6A8AB0, 0x7A6A50, 540);
    Screen(p, "battle_castle.bmp", "battles at the castle (variable 170)", 0x2A1A3A, 0x5A5A6A, 540);
    Screen(p, "forest.bmp", "a scene: main.sin label FOREST", 0x6AA0D8, 0x3A6A30);
    Screen(p, "castle.bmp", "a scene: main.sin label CASTLE", 0x4A2A1A, 0x6A5040);
    Screen(p, "staff.bmp", "the staff roll: text is drawn from y 250", 0x000000, 0x1A1030);
}

void CommandMenus(Painter& p)
{
    // One picture per command menu, each painted with that menu's keys from g_commandKeys.
    for (size_t m = 0; m < g_commandMenuBitmaps.size(); ++m) {
        Raster r(180, 204);
        Panel(r);
        for (int i = 0; i < 10; ++i) {
            const std::string key = g_commandKeys[m][size_t(i)];
            if (!key.empty())
                Cell(r, i < 5 ? 14 : 96, 13 + 37 * (i % 5), 70, 30, key);
        }
        Caption(r, 192, g_commandMenuBitmaps[m], "");
        p.Save(r, g_commandMenuBitmaps[m]);
    }
}

void BattlePanels(Painter& p)
{
    const GameData& d = NewGameData();
    for (size_t k = 0; k < g_battleCommandPanelBitmaps.size(); ++k) {
        Raster r(160, 300);
        Panel(r);
        for (int i = 0; i < 10; ++i) {
            const int y = 15 + 27 * i;
            // Panel 12 paints the first five items with their prices in the top five cells instead
            // of commands; its lower cells stay empty.
            if (k == 12) {
                if (i < 5)
                    Cell(r, 20, y, 120, 25, std::string(d.items[size_t(i)].painted) + " " +
                                                std::to_string(d.items[size_t(i)].price));
                continue;
            }
            // The third cell runs in the dungeon (the rulers' second panels), else opens the items.
            const bool dungeon = k == 1 || k == 3 || k == 5;
            static const char* kFixed[3] = {"ATTACK", "DEFENCE", nullptr};
            // Cells 0 and 1 are fixed, cell 2 is RUN or ITEM, and cells 3-9 become SKILL1 to
            // SKILL7 (i - 2); kFixed[2] is never read because i < 2 there.
            const std::string label =
                i < 2 ? kFixed[i] : i == 2 ? (dungeon ? "RUN" : "ITEM") : "SKILL" + std::to_string(i - 2);
            Cell(r, 20, y, 120, 25, label);
        }
        Caption(r, 284, g_battleCommandPanelBitmaps[k], "");
        p.Save(r, g_battleCommandPanelBitmaps[k]);
    }
    // Two unlabelled button faces, one 120 x 25 and one 160 x 25, each painted with its own size.
    Raster blank(120, 25);
    blank.Button(0, 0, 120, 25, 0x9A968E, false);
    blank.CentredText(0, 0, 120, 25, "120 X 25", kInk, 1);
    p.Save(blank, "battle_button_blank.bmp");
    Raster itemBlank(160, 25);
    itemBlank.Button(0, 0, 160, 25, 0x9A968E, false);
    itemBlank.CentredText(0, 0, 160, 25, "160 X 25", kInk, 1);
    p.Save(itemBlank, "item_button_blank.bmp");
}

// A list of 13 rows at (10, 17 + 29 i), 160 x 25, and its caption at the foot.
void RowList(Painter& p, const std::string& name, const std::string (&rows)[13])
{
    Raster r(180, 405);
    Panel(r);
    // Rows are spaced 29 pixels apart, so row 12 starts at 365 and ends at 390, just above the
    // caption at 392.
    for (int i = 0; i < 13; ++i)
        if (!rows[i].empty())
            Cell(r, 10, 17 + 29 * i, 160, 25, rows[i]);
    Caption(r, 392, name, "");
    p.Save(r, name);
}

void Lists(Painter& p)
{
    const GameData& d = NewGameData();
    // The shop paints names and prices; the price it charges is shop.sin's.
    for (int k = 0; k < 6; ++k) {
        // Lists 0-2 are weapons and lists 3-5 accessories; k % 3 picks a ruler's block of 13 rows,
        // so list 4 paints accessory rows 13 to 25.
        const std::vector<Ware>& wares = k < 3 ? d.weapons : d.accessories;
        std::string rows[13];
        for (int cell = 0; cell < 13; ++cell) {
            const Ware& w = wares[size_t(13 * (k % 3) + cell)];
            // A negative price marks a ware that is not for sale: its row is left empty and
            // RowList skips it.
            rows[cell] = w.price >= 0 ? std::string(w.painted) + " " + std::to_string(w.price) : "";
        }
        RowList(p, g_equipmentListBitmaps[size_t(k)], rows);
    }
    // Party cells: b <= 4 is character b - 1, 5-8 is b + 3, 9-12 is b - 5.
    std::string party[13];
    for (int b = 1; b <= 12; ++b) {
        // For example, b = 6 shows character 9 and b = 10 shows character 5, so cells 1-12 cover
        // characters 0-11.
        const int c = b <= 4 ? b - 1 : (b <= 8 ? b + 3 : b - 5);
        party[b - 1] = std::to_string(c) + " " + d.characters[size_t(c)].painted;
    }
    // Both party pictures are painted from the same 13 rows; row 13 stays empty.
    RowList(p, "choice2.bmp", party);
    RowList(p, "choice1.bmp", party);
    std::string shop[13];
    for (int r = 0; r < 3; ++r)
        shop[r] = d.characters[size_t(r)].painted;
    // Rows 0-2 name the three rulers and row 3 offers the items; rows 4-12 stay empty.
    shop[3] = "Items";
    RowList(p, "shop1.bmp", shop);
    // Only the first two rows are set; the other eleven are empty strings and are not painted.
    std::string kinds[13] = {"Weapons", "Accessories"};
    RowList(p, "shop2.bmp", kinds);
}

void SmallWindows(Painter& p)
{
    Raster ok(160, 80);
    Panel(ok);
    ok.CentredText(0, 8, 160, 20, "ARE YOU SURE?", kInk, 1);
    Cell(ok, 20, 40, 40, 20, "Yes");
    Cell(ok, 100, 40, 40, 20, "No");
    ok.CentredText(0, 66, 160, 10, "160 X 80", kNote, 1);
    p.Save(ok, "ok_cancel_window.bmp");

    Raster num(160, 100);
    Panel(num);
    num.FillRect(38, 18, 84, 44, 0x2A1E12);
    Cell(num, 10, 70, 40, 20, "OK");
    Cell(num, 110, 70, 40, 20, "No");
    Cell(num, 10, 20, 20, 40, "<");
    Cell(num, 130, 20, 20, 40, ">");
    num.CentredText(50, 72, 60, 16, "160X100", kNote, 1);
    p.Save(num, "inp_num_window.bmp");

    Raster troops(180, 330);
    Panel(troops);
    for (int i = 0; i < 6; ++i) {
        // Six troop cells stacked 48 pixels apart from row 38, each with a dark field of the same
        // size to its right.
        Cell(troops, 10, 38 + 48 * i, 80, 40, "Troop " + std::to_string(i));
        troops.FillRect(92, 38 + 48 * i, 80, 40, 0x2A1E12);
    }
    troops.CentredText(0, 10, 180, 20, "STATUS_SUBUNIT 180X330", kNote, 1);
    p.Save(troops, "status_subunit.bmp");

    Raster frame(60, 60, 0xFFFFFF);
    frame.FrameRect(0, 0, 60, 60, kEdge, 3);
    frame.FrameRect(3, 3, 54, 54, 0xC89B3C, 2);
    frame.CentredText(0, 20, 60, 20, "FLM", kNote, 1);
    p.Save(frame, "FLM.BMP");
}

// Ten digits side by side; `inset` keeps a glyph off its cell's edges.
void DigitSheet(Painter& p, const char* name, int w, int h, uint32_t colour, uint32_t outline, int insetX = 1,
                int insetY = 1)
{
    // The sheet is filled with kKeyBlue first, so the area outside the glyphs takes that colour,
    // and it is saved as 8-bit.
    Raster r(10 * w, h, kKeyBlue);
    for (int digit = 0; digit < 10; ++digit)
        r.SegmentDigit(digit * w + insetX, insetY, w - 1 - 2 * insetX, h - 1 - 2 * insetY, digit, colour, outline);
    p.Save(r, name, true);
}

void DigitSheets(Painter& p)
{
    DigitSheet(p, "input_num.bmp", 20, 40, 0xFFE9A8, 0x3A2010);
    // Month and week stand 54 pixels apart on the calendar: their glyphs keep to the middle.
    DigitSheet(p, "date_suji.bmp", 50, 70, 0xB0201C, 0xFFF0D0, 10, 14);
    DigitSheet(p, "floor_suji.bmp", 30, 58, 0xE8E0FF, 0x20184A);
    DigitSheet(p, "damage_num.bmp", 50, 70, 0xFFD030, 0x901000);
    DigitSheet(p, "status_num.bmp", 15, 30, 0x2A1E12, 0xF6EEDA);
}

void Boards(Painter& p)
{
    const GameData& d = NewGameData();
    Raster date(120, 120);
    Panel(date);
    // MONTH and WEEK are written 54 rows apart (24 and 78), the spacing the date_suji insets are
    // chosen for.
    date.Text(62, 24, "MONTH", kInk, 1);
    date.Text(68, 78, "WEEK", kInk, 1);
    date.Text(6, 108, "DATE 120X120", kNote, 1);
    p.Save(date, "date.bmp");

    Raster floor(200, 175);
    Panel(floor);
    floor.CentredText(0, 14, 200, 20, "FLOOR.BMP 200 X 175", kNote, 1);
    floor.FillRect(28, 50, 94, 62, 0x20184A);
    p.Save(floor, "floor.bmp");

    Raster castle(200, 280);
    Panel(castle);
    castle.CentredText(0, 10, 200, 16, "STATUS_SIRO 200X280", kNote, 1);
    for (int i = 0; i < 5; ++i) {
        castle.Text(14, 52 + 48 * i, "VALUE " + std::to_string(i + 1), kInk, 1);
        castle.FillRect(90, 36 + 48 * i, 104, 44, 0x2A1E12);
    }
    p.Save(castle, "status_siro.bmp");

    // The rulers' names are painted here, 80 rows each, not drawn from the table.
    Raster names(180, 240);
    for (int i = 0; i < 3; ++i) {
        // Each ruler gets its own 80-row band with a gradient, a frame, the name at scale 3, and a
        // smaller tag at the foot of the band.
        names.VerticalGradient(0, 80 * i, 180, 80, 0x5A3A7A, 0x2A1A3A);
        names.FrameRect(0, 80 * i, 180, 80, 0xC89B3C, 2);
        names.CentredText(0, 80 * i, 180, 60, Upper(d.characters[size_t(i)].painted), 0xFFFFFF, 3);
        names.CentredText(0, 80 * i + 52, 180, 20, "RULER " + std::to_string(i) + " 180X80", 0xFFFFFF, 1);
    }
    p.Save(names, "name_all.bmp");

    Raster units(840, 140, kKeyBlue);
    for (int t = 0; t < 7; ++t) {
        // Seven troop marks, 120 pixels apart, each centred at 120 * t + 84 with its number boxed
        // over it; troop 6, for example, is centred at x 804.
        units.Ellipse(120 * t + 84, 110, 24, 24, 0x8A7A6A);
        units.CentredText(120 * t + 60, 100, 48, 20, std::to_string(t), 0xFFFFFF, 2);
    }
    p.Save(units, "subunit.bmp");

    Raster parts(200, 100, kKeyBlue);
    parts.RoundRect(0, 0, 96, 96, 12, 0xC89B3C);
    parts.Ellipse(150, 48, 40, 40, kEdge);
    p.Save(parts, "parts1.bmp");
}

void Faces(Painter& p)
{
    for (size_t k = 0; k < g_faceBitmaps.size(); ++k) {
        Raster r(660, 280, kKeyBlue);
        // Face 0 stays an all-key-colour picture; every other face gets three 220-pixel frames
        // side by side, frame N starting at x 220 * N.
        if (k > 0)  // face 0 is the speaker without a portrait
            for (int frame = 0; frame < 3; ++frame) {
                const int ox = 220 * frame;
                r.Ellipse(ox + 110, 330, 95, 90, 0x4A6A9A);
                r.Ellipse(ox + 110, 140, 60, 72, 0xF3CFA8);
                r.CentredText(ox, 110, 220, 20, "FACE " + std::to_string(k), kInk, 2);
                r.CentredText(ox, 140, 220, 20, "FRAME " + std::to_string(frame), kInk, 2);
                r.CentredText(ox, 170, 220, 12, Upper(g_faceBitmaps[k]), kInk, 1);
                r.CentredText(ox, 250, 220, 12, "220 X 280", 0xFFFFFF, 1);
            }
        p.Save(r, g_faceBitmaps[k]);
    }
}

void Balloon(Painter& p, const char* name, bool tailRight)
{
    Raster r(510, 212, kKeyBlue);
    // With the tail on the right, the 486-wide body starts at x 0 and the tail reaches x 509;
    // otherwise the body moves to x 24 and the tail reaches x 0, so both fill the 510-pixel width.
    const int bodyX = tailRight ? 0 : 24;
    r.RoundRect(bodyX, 0, 486, 212, 22, kEdge);
    r.RoundRect(bodyX + 3, 3, 480, 206, 19, 0xFFFBEF);
    if (tailRight)
        r.Triangle(480, 120, 509, 150, 480, 165, kEdge);
    else
        r.Triangle(30, 40, 0, 30, 30, 80, kEdge);
    r.CentredText(bodyX, 190, 486, 12, Upper(name) + " 510 X 212", 0xB0A890, 1);
    p.Save(r, name);
}

void StatusWindows(Painter& p)
{
    const GameData& d = NewGameData();
    for (size_t c = 0; c < g_statusWindowBitmaps.size(); ++c) {
        Raster r(560, 580);
        Panel(r);
        // Window c is painted with character c's name, so the character table must have at least
        // as many rows as there are status windows.
        r.Text(24, 19, Upper(d.characters[c].painted), kInk, 4);
        r.Text(24, 60, Upper(g_statusWindowBitmaps[c]) + " 560 X 580 CHARACTER " + std::to_string(c), kNote, 1);
        r.FrameRect(330, 62, 200, 290, kEdge, 2);
        Cell(r, 51, 132, 93, 31, "Troop");
        Cell(r, 51, 165, 93, 31, "Count");
        Cell(r, 52, 278, 93, 31, "Weapon");
        Cell(r, 52, 311, 93, 31, "Gear");
        struct Label {
            int x, y;
            const char* text;
        };
        const Label kLabels[] = {
            {20, 396, "LEVEL"},  {20, 428, "EXP"},   {20, 460, "NEXT"},   {20, 492, "ATTACK"}, {20, 524, "DEFENCE"},
            {200, 428, "MAXHP"}, {200, 460, "HP"},   {200, 492, "AGIL."}, {200, 524, "MAGIC"},
            {352, 428, "MAXMP"}, {352, 460, "MP"},   {352, 492, "CRIT."}, {352, 524, "COMMAND"},
        };
        for (const Label& l : kLabels)
            r.Text(l.x, l.y + 8, l.text, kInk, 2);
        p.Save(r, g_statusWindowBitmaps[c]);
    }
}

// Only the sprites the tables number: people and monsters, with their sprite number.
void Sprites(Painter& p)
{
    const GameData& d = NewGameData();
    // A std::set drops repeated sprite numbers and walks them in ascending order, so each sprite
    // file is painted once even when several people or monsters share it.
    std::set<int> used;
    for (const Person& c : d.characters)
        used.insert(c.sprite);
    for (const Person& m : d.monsters)
        used.insert(m.sprite);
    for (int sprite : used) {
        Raster r(120, 120, kKeyBlue);
        // Sprites numbered below 37 get a body-and-head figure; every other sprite number gets a
        // single ellipse.
        const bool person = sprite < 37;
        if (person) {
            r.Ellipse(60, 100, 34, 30, 0x4A6A9A);
            r.Ellipse(60, 42, 22, 24, 0xF3CFA8);
        } else {
            r.Ellipse(60, 70, 46, 40, 0x3A9A4A);
        }
        r.CentredText(0, 30, 120, 20, std::to_string(sprite), kInk, 2);
        // The file name is also the sprite's index into g_battleSpriteBitmaps, so every number the
        // tables use must be a valid index there.
        r.CentredText(0, 4, 120, 10, Upper(g_battleSpriteBitmaps[size_t(sprite)]), 0xFFFFFF, 1, 0x000000);
        p.Save(r, g_battleSpriteBitmaps[size_t(sprite)]);
    }
}

} // namespace

// Every group is painted in turn, even after a failed write; the result is false exactly when some
// save failed, and error then holds the first path that could not be written.
bool WritePictures(const fs::path& bmpFolder, std::string& error)
{
    Painter p(bmpFolder);
    Title(p);
    Backgrounds(p);
    CommandMenus(p);
    BattlePanels(p);
    Lists(p);
    SmallWindows(p);
    DigitSheets(p);
    Boards(p);
    Faces(p);
    // fukidasi_l gets the right-hand tail and fukidasi_r the left-hand one.
    Balloon(p, "fukidasi_l.bmp", true);
    Balloon(p, "fukidasi_r.bmp", false);
    StatusWindows(p);
    Sprites(p);
    error = p.Error();
    return error.empty();
}

} // namespace newgame
