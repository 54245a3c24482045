// Writes the demo game's pictures into BMP/ of the folder given on the command line: every
// file the boot loads, the panel bitmaps drawn to their cell tables, digit sheets with the
// glyph sizes the number drawing uses, faces, balloons, backgrounds and battle sprites.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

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
// The pictures are drawn twice: with Chinese words into the game's BMP/, then with English ones;
// an English picture is kept in the translation's BMP/ only where it differs from the Chinese.
bool g_english = false;
fs::path g_chinese;

// The words of a picture in the edition being drawn.
const char* T(const char* english, const char* chinese)
{
    return g_english ? english : chinese;
}

bool SameBytes(const fs::path& a, const fs::path& b)
{
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    if (!fa || !fb)
        return false;
    return std::string(std::istreambuf_iterator<char>(fa), {}) == std::string(std::istreambuf_iterator<char>(fb), {});
}

// 8 bits wherever the picture has 256 colours or fewer (Save8 falls back to 24 bits): the same
// pixels in a third of the bytes, which the web page has to unpack before the title.
void Save(const Raster& r, const std::string& name)
{
    const fs::path path = g_out / name;
    const bool ok = r.Save8(path.string());
    if (!ok) {
        g_failed = true;
        return;
    }
    std::error_code ec;
    if (g_english && SameBytes(path, g_chinese / name))
        fs::remove(path, ec);
    else
        ++g_written;
}

void Paper(Raster& r)
{
    r.VerticalGradient(0, 0, r.Width(), r.Height(), kPaperTop, kPaperBottom);
    r.FrameRect(0, 0, r.Width(), r.Height(), kBorder, 3);
    r.FrameRect(4, 4, r.Width() - 8, r.Height() - 8, kGold, 1);
}

// Labels on buttons are set in the game's faces, 16 px a line (Chinese) or 15 px bold (Latin),
// so they read at the window's scale 1; a label too wide for that takes two pixels less, and a
// label that still leaves less than its margin to the cell's edges stops the build instead of
// shrinking further or touching the frame.
constexpr int kLabelScale = 2;
constexpr int kLabelMargin = 6;

int Margin(int cellWidth)
{
    return std::min(kLabelMargin, cellWidth / 5);
}

int LabelWidth(const std::string& label, int px)
{
    return Raster::FaceTextWidth(label, px, Raster::IsAscii(label));
}

// The size a label is set at in `room` pixels.
int LabelPixels(const std::string& label, int room)
{
    const int px = Raster::IsAscii(label) ? 15 : 16;
    return LabelWidth(label, px) <= room ? px : px - 2;
}

bool LabelFits(const std::string& label, int room)
{
    if (LabelWidth(label, LabelPixels(label, room)) <= room)
        return true;
    std::fprintf(stderr, "corvan-demo-pictures: \"%s\" does not fit in %d px\n", label.c_str(), room);
    g_failed = true;
    return false;
}

void Label(Raster& r, int x, int y, int h, const std::string& label, int px, uint32_t ink, uint32_t shadow)
{
    const bool bold = Raster::IsAscii(label);
    const int ty = y + (h - px) / 2;
    if (shadow != Raster::kNoShadow)
        r.FaceText(x + 1, ty + 1, label, shadow, px, bold);
    r.FaceText(x, ty, label, ink, px, bold);
}

void Cell(Raster& r, int x, int y, int w, int h, const std::string& label, bool enabled = true)
{
    r.Button(x, y, w, h, enabled ? kButtonFace : kDisabledFace);
    const int room = w - 2 * Margin(w);
    LabelFits(label, room);
    const int px = LabelPixels(label, room);
    Label(r, x + (w - LabelWidth(label, px)) / 2, y, h, label, px, enabled ? kInk : 0x5A5A5A,
          enabled ? 0xFFF6E0 : Raster::kNoShadow);
}

// A shop row: the ware's name at the left, its price in gold at the right; a price below 0
// marks a ware the shop does not sell, which shows its name alone.
void PricedCell(Raster& r, int x, int y, int w, int h, const std::string& name, int price)
{
    r.Button(x, y, w, h, kButtonFace);
    const std::string gold = price >= 0 ? std::to_string(price) : "";
    const int pricePx = 15;
    const int priceWidth = gold.empty() ? 0 : LabelWidth(gold, pricePx);
    const int room = w - 2 * kLabelMargin - (gold.empty() ? 0 : priceWidth + kLabelMargin);
    LabelFits(name, room);
    Label(r, x + kLabelMargin, y, h, name, LabelPixels(name, room), kInk, 0xFFF6E0);
    Label(r, x + w - kLabelMargin - priceWidth, y, h, gold, pricePx, 0x8A5A10, Raster::kNoShadow);
}

// What each command key's button says, in English and in Chinese. Keys repeated across menus
// say the same everywhere.
struct Words {
    const char* english;
    const char* chinese;
};

const std::map<std::string, Words>& CommandLabels()
{
    static const std::map<std::string, Words> kLabels = {
        {"KARI", {"Hunt", "狩猎"}},        {"MIRYOU", {"Speech", "演说"}},    {"SAKUSEI", {"Raise", "征兵"}},
        {"KEIYAKU", {"Pact", "契约"}},     {"KYUSOKU1", {"Rest", "休息"}},    {"TANSAKU1", {"Delve", "探险"}},
        {"STATUS", {"Status", "状态"}},    {"ENSEI", {"Feast", "宴会"}},      {"HOZON", {"Save", "存档"}},
        {"SHURYOU", {"Pass", "结束"}},     {"RYOUMIN", {"Aid", "救济"}},      {"BOKIN", {"Funds", "募捐"}},
        {"KAIHATU", {"Mine", "采矿"}},     {"HANGYAKU", {"Patrol", "巡逻"}},  {"KYUSOKU2", {"Rest", "休息"}},
        {"TANSAKU2", {"Delve", "探险"}},   {"SHOUNIN", {"Shop", "商店"}},     {"YOUHEI", {"Hire", "雇佣"}},
        {"JOUHEKI", {"Walls", "城墙"}},    {"KENSETU", {"Build", "建设"}},    {"KYUSOKU3", {"Rest", "休息"}},
        {"TANSAKU3", {"Delve", "探险"}},   {"HENSEI", {"Tame", "驯兽"}},      {"KENKYU", {"Study", "研究"}},
        {"NEXT", {"Down", "下层"}},        {"BACK", {"Up", "上层"}},          {"TANSAKU", {"Search", "搜索"}},
        {"RETURN", {"Back", "回城"}},      {"SKELTON", {"Bones", "骷髅兵"}},  {"GOLEM", {"Golem", "魔像"}},
        {"GHOUL", {"Ghoul", "食尸鬼"}},    {"BARUBIE", {"Barbie", "巴尔比耶"}}, {"AZERU", {"Azel", "阿泽尔"}},
        {"ZOHARU", {"Zohar", "佐哈尔"}},   {"DESTO", {"Desto", "德斯托"}},    {"KAIRU", {"Kyle", "凯尔"}},
        {"GADEM", {"Gadem", "加德姆"}},    {"ARIEL", {"Ariel", "艾丽尔"}},    {"TYUNYAN", {"Chun", "春燕"}},
        {"KENKYU1", {"Fire", "火焰"}},     {"KENKYU2", {"Ice", "寒冰"}},      {"KENKYU3", {"Heal", "治愈"}},
        {"KENKYU4", {"Drain", "吸魔"}},    {"KENKYU5", {"Hymn", "圣歌"}},     {"KENKYU6", {"Gale", "疾风"}},
        {"KENKYU7", {"Stars", "星象"}},    {"KENKYU8", {"Sky", "天文"}},      {"KENKYU9", {"Crops", "农耕"}},
        {"KENKYU10", {"Bells", "铸钟"}},   {"KENKYU11", {"Herbs", "草药"}},   {"KENKYU12", {"Runes", "符文"}},
        {"KENKYU13", {"Smelt", "冶炼"}},   {"KENKYU14", {"Golems", "魔像"}},  {"KENKYU15", {"Bats", "蝙蝠"}},
        {"KENKYU16", {"Maps", "地图"}},    {"KENKYU17", {"Flares", "信号"}},  {"KENKYU18", {"Lore", "典籍"}},
        {"KENSETU1", {"Tower", "塔楼"}},   {"KENSETU2", {"Belfry", "钟楼"}},  {"KENSETU3", {"Roost", "鸦舍"}},
        {"KENSETU4", {"Kennel", "犬舍"}},  {"KENSETU5", {"Books", "书库"}},   {"KENSETU6", {"Farm", "农场"}},
        {"KENSETU7", {"Charts", "图室"}},  {"KENSETU8", {"Market", "市场"}},  {"KENSETU9", {"Fount", "喷泉"}},
        {"KENSETU10", {"Garden", "花园"}}, {"KENSETU11", {"Baths", "浴场"}},  {"KENSETU12", {"Stage", "舞台"}},
        {"TUKAIMA1", {"Bat", "蝙蝠"}},     {"TUKAIMA2", {"Wolf", "狼"}},      {"TUKAIMA3", {"Imp", "小恶魔"}},
    };
    return kLabels;
}

std::string CommandLabel(int menu, int item)
{
    const std::string key = g_commandKeys[menu][item];
    if (key == "SAVE" || key == "LOAD")
        return T("Slot ", "存档 ") + std::to_string(item + 1);
    // The research and building menus go on to their second page with NEXT.
    if (key == "NEXT" && menu != 3)
        return T("More", "下页");
    auto it = CommandLabels().find(key);
    if (it != CommandLabels().end())
        return T(it->second.english, it->second.chinese);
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
const Words kSkillNames[] = {
    {"Blade Song", "剑舞"},   {"Royal Call", "王者号令"}, {"Heal Light", "治愈之光"}, {"Holy Guard", "圣盾"},
    {"Thrust", "突刺"},       {"Twin Slash", "连斩"},     {"Fireball", "火球术"},     {"Ice Rain", "冰雨"},
    {"Slow", "迟缓术"},       {"Mana Drain", "吸魔"},     {"Abacus Hit", "算盘连击"}, {"Heal", "恢复术"},
    {"Mana Well", "魔力涌泉"}, {"Iron Wall", "铁壁"},     {"Gale Step", "疾风步"},    {"Heavy Blow", "重击"},
    {"Last Stand", "舍身击"}, {"Starfall", "星落"},       {"Ward Hymn", "守护之歌"},  {"Venom Pin", "毒针"}};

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

// The five battle items. Their panel is the battle's bag and the shop's item list at once, so
// it names them only: a price there would read as a count in battle (a bag holds one of each),
// and the shop's offer says the price when an item is picked.
constexpr Words kItems[5] = {
    {"Herb", "药草"}, {"Elixir", "灵药"}, {"Flame", "火焰瓶"}, {"Bolt", "雷符"}, {"Ether", "魔力水"}};

std::string Say(const Words& words)
{
    return T(words.english, words.chinese);
}

void BattlePanels()
{
    for (int k = 0; k < 13; ++k) {
        Raster r(160, 300);
        Paper(r);
        for (int i = 0; i < 10; ++i) {
            const int y = 15 + 27 * i;
            if (k == 12) {
                if (i < 5)
                    Cell(r, 20, y, 120, 25, Say(kItems[i]));
                continue;
            }
            // The third cell runs away in the dungeon (the rulers' panels 1, 3 and 5) and opens
            // the item bag in every other battle.
            const bool dungeonPanel = k == 1 || k == 3 || k == 5;
            std::string label;
            if (i == 0)
                label = T("Attack", "攻击");
            else if (i == 1)
                label = T("Defend", "防御");
            else if (i == 2)
                label = dungeonPanel ? T("Run", "逃跑") : T("Item", "道具");
            else if (kPanelSkills[k][i - 3] >= 0)
                label = Say(kSkillNames[kPanelSkills[k][i - 3]]);
            if (!label.empty())
                Cell(r, 20, y, 120, 25, label);
        }
        Save(r, g_battleCommandPanelBitmaps[k]);  // rows 7 and 11 share a file
    }
    // A row with nothing in it looks empty: the paper of the panel with a faint groove, not a
    // button of dashes that reads as a command.
    for (const auto& [name, w] : {std::pair<const char*, int>{"battle_button_blank.bmp", 120},
                                  std::pair<const char*, int>{"item_button_blank.bmp", 160}}) {
        Raster blank(w, 25);
        blank.VerticalGradient(0, 0, w, 25, Mix(kPaperTop, kPaperBottom, 1, 2), kPaperBottom);
        blank.FillRect(8, 12, w - 16, 1, Mix(kPaperBottom, kBorder, 1, 4));
        Save(blank, name);
    }
}

// The first twelve rows of "char.dat", in order.
const Words kCharacterNames[12] = {
    {"Retiko", "蕾蒂西亚"}, {"Cris", "克里斯"}, {"Tokita", "时田"}, {"Faneru", "芙涅尔"},
    {"Barbie", "巴尔比耶"}, {"Azel", "阿泽尔"}, {"Zohar", "佐哈尔"}, {"Desto", "德斯托尼亚斯"},
    {"Kyle", "凯尔"},       {"Gadem", "加德姆"}, {"Ariel", "艾丽尔"}, {"Chun", "春燕"}};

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
    struct Priced {
        const char* name;
        int price;
    };
    // The Chinese names are the tables' own.
    static const char* const kChineseWares[6][13] = {
        {"木剑", "青铜剑", "细剑", "骑士剑", "银剑", "王家佩剑", "月光剑", "风之剑", "火焰剑", "冰霜剑", "雷霆剑",
         "圣剑", "春祭之剑"},
        {"木枪", "铁枪", "长枪", "骑兵枪", "钢枪", "重斧", "战锤", "银枪", "龙骨枪", "巨人之斧", "流星枪",
         "守城者之枪", "誓约之枪"},
        {"竹扇", "算盘", "铁扇", "魔导书", "橡木杖", "水晶杖", "金算盘", "星之书", "贤者之杖", "风铃扇", "古代典籍",
         "天球仪", "白鸦羽笔"},
        {"红缎带", "银戒指", "护身符", "皮手套", "王冠", "蝴蝶胸针", "幸运四叶草", "月石项链", "疾风靴", "红宝石耳环",
         "女王斗篷", "不死鸟羽毛", "白鸦徽章"},
        {"木盾", "铁护手", "锁子甲", "骑士盾", "军旗", "钢盔", "马刺", "狮子纹章", "板甲", "龙鳞盾", "战神腰带",
         "不倒之盾", "白鸦战旗"},
        {"眼镜", "墨水瓶", "丝绸长袍", "怀表", "智慧徽章", "魔力戒指", "商会印章", "星图", "隐者斗篷", "龙眼宝石",
         "贤者之冠", "时之沙漏", "白鸦之眼"}};
    static const Priced kWares[6][13] = {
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
            PricedCell(r, 10, 17 + 29 * i, 160, 25, T(kWares[k][i].name, kChineseWares[k][i]), kWares[k][i].price);
        Save(r, g_equipmentListBitmaps[k]);
    }
    // Party cells: b <= 4 is character b - 1, 5-8 is b + 3, 9-12 is b - 5.
    std::string party[13];
    for (int b = 1; b <= 12; ++b) {
        const int c = b <= 4 ? b - 1 : (b <= 8 ? b + 3 : b - 5);
        party[b - 1] = Say(kCharacterNames[c]);
    }
    Save(RowList(party), "choice2.bmp");
    Save(RowList(party, false), "choice1.bmp");
    std::string shop[13] = {Say(kCharacterNames[0]), Say(kCharacterNames[1]), Say(kCharacterNames[2]),
                            T("Items", "道具")};
    Save(RowList(shop), "shop1.bmp");
    std::string kinds[13] = {T("Weapons", "武器"), T("Accessories", "饰品")};
    Save(RowList(kinds), "shop2.bmp");
}

void SmallWindows()
{
    Raster ok(160, 80);
    Paper(ok);
    const std::string sure = T("Are you sure?", "确定吗？");
    LabelFits(sure, 160 - 2 * kLabelMargin);
    const int surePx = LabelPixels(sure, 160 - 2 * kLabelMargin);
    Label(ok, (160 - LabelWidth(sure, surePx)) / 2, 10, 20, sure, surePx, kInk, Raster::kNoShadow);
    Cell(ok, 20, 40, 40, 20, T("Yes", "是"));
    Cell(ok, 100, 40, 40, 20, T("No", "否"));
    Save(ok, "ok_cancel_window.bmp");

    Raster num(160, 100);
    Paper(num);
    num.FillRect(38, 18, 84, 44, 0x2A1E12);
    num.FrameRect(38, 18, 84, 44, kGold, 1);
    Cell(num, 10, 70, 40, 20, T("OK", "确定"));
    Cell(num, 110, 70, 40, 20, T("No", "取消"));
    Cell(num, 10, 20, 20, 40, "<");
    Cell(num, 130, 20, 20, 40, ">");
    Save(num, "inp_num_window.bmp");

    static const Words kTroops[6] = {{"Bones", "骷髅兵"}, {"Golem", "魔像"}, {"Ghoul", "食尸鬼"},
                                     {"Bat", "蝙蝠"},     {"Wolf", "狼"},     {"Imp", "小恶魔"}};
    Raster troops(180, 330);
    Paper(troops);
    troops.CentredText(0, 10, 180, 20, T("TROOPS", "部队"), kBorder, 2);
    for (int i = 0; i < 6; ++i) {
        Cell(troops, 10, 38 + 48 * i, 80, 40, Say(kTroops[i]));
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
    Save(r, name);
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
    if (face < 12)
        return {Mix(Hue(face), 0x000000, face % 3, 5), face % 4 == 3 ? 0xC68E5Eu : 0xF3CFA8u, Hue(face + 5)};
    // The twelve hues come round again from face 12: later faces take lighter hair and other
    // clothes, so a guest never wears the face of a ruler twelve rows before her.
    return {Mix(Hue(face * 5), 0xFFFFFF, 1 + face % 2, 5), face % 4 == 3 ? 0xC68E5Eu : 0xF3CFA8u, Hue(face + 3)};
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

// Speech balloons: a rounded cream body with a tail towards the portrait. The text starts 5 px
// below the top and 10 px (35 px beside the tail) from the left, so the border is thin and the
// corners tight enough that a line's first character clears them.
void Balloon(const char* name, bool tailRight)
{
    Raster r(510, 212, kKeyBlue);
    const int bodyX = tailRight ? 0 : 24;
    r.RoundRect(bodyX, 0, 486, 212, 10, kBorder);
    r.RoundRect(bodyX + 2, 2, 482, 208, 8, 0xFFFBEF);
    if (tailRight) {
        r.Triangle(480, 120, 509, 150, 480, 165, kBorder);
        r.Triangle(478, 126, 503, 150, 478, 160, 0xFFFBEF);
    } else {
        r.Triangle(30, 40, 0, 30, 30, 80, kBorder);
        r.Triangle(32, 46, 6, 33, 32, 74, 0xFFFBEF);
    }
    Save(r, name);
}

// The skill rows of "char.dat" for the first twelve characters (-1: none).
constexpr int kCharacterSkills[12][7] = {
    {0, 1, 2, 3, 17, -1, -1},   {4, 5, 13, 16, -1, -1, -1},   {6, 7, 8, 10, 12, -1, -1},
    {6, 7, 11, 9, 18, 14, 17},  {15, -1, 14, -1, -1, -1, -1}, {6, 8, -1, -1, -1, -1, -1},
    {16, 13, -1, -1, -1, -1, -1}, {7, 9, 17, -1, -1, -1, -1}, {15, -1, 14, -1, -1, -1, -1},
    {15, -1, -1, -1, -1, -1, -1}, {-1, 11, 14, -1, -1, -1, -1}, {15, -1, 14, -1, -1, -1, -1},
};

void StatusWindows()
{
    for (int c = 0; c < 12; ++c) {
        Raster r(560, 580);
        Paper(r);
        r.VerticalGradient(12, 12, 536, 40, Hue(c), Mix(Hue(c), 0x000000, 1, 2));
        const std::string name = Say(kCharacterNames[c]);
        if (Raster::IsAscii(name))
            r.Text(24, 19, name, 0xFFFFFF, 4);
        else
            r.FaceText(24, 16, name, 0xFFFFFF, 32, true);
        // Portrait frame at the top right, weapon and troop plates at the left.
        const std::string title = T("STATUS", "状态");
        r.FaceText(536 - Raster::FaceTextWidth(title, 20, true), 22, title, 0xFFF6E0, 20, true);
        // The skills this character has, from its row of "char.dat", beside a heading.
        r.FrameRect(18, 58, 300, 70, kBorder, 1);
        std::vector<std::string> skills{T("Skills:", "技能：")};
        for (int skill : kCharacterSkills[c])
            if (skill >= 0)
                skills.push_back(Say(kSkillNames[skill]));
        for (size_t i = 0; i < skills.size(); ++i) {
            const int px = Raster::IsAscii(skills[i]) ? 13 : 16;
            r.FaceText(26 + 98 * int(i % 3), 62 + 21 * int(i / 3), skills[i], i == 0 ? kBorder : kInk, px, true);
        }
        r.FillRect(330, 62, 200, 290, 0xEADCC0);
        r.FrameRect(330, 62, 200, 290, kBorder, 2);
        Raster face(220, 280, 0xEADCC0);
        Portrait(face, 0, c + 1, 0);
        for (int y = 0; y < 280; ++y)
            for (int x = 10; x < 208; ++x)
                r.Set(322 + x, 68 + y * 280 / 290, face.At(x, y));
        Cell(r, 51, 132, 93, 31, T("Troop", "兵种"));
        Cell(r, 51, 165, 93, 31, T("Count", "兵数"));
        r.FrameRect(143, 130, 140, 66, kBorder, 1);
        // The weapon's and the accessory's names are set small, 14 px, from the top left of
        // their rows (144, 278) and (144, 311): each gets a plate of its own that size, with a
        // margin, and a button as tall beside it, so a name neither touches its frame nor sits
        // lost in a box made for bigger words.
        for (int row = 0; row < 2; ++row) {
            const int top = 278 + 33 * row - 4;
            Cell(r, 52, top, 86, 25, row == 0 ? T("Weapon", "武器") : T("Gear", "饰品"));
            r.FillRect(140, top, 144, 25, 0xFFF8E8);
            r.FrameRect(140, top, 144, 25, kBorder, 1);
        }
        struct StatLabel {
            int x, y;
            Words text;
        };
        const StatLabel kLabels[] = {
            {20, 396, {"LEVEL", "等级"}},   {20, 428, {"EXP", "经验"}},    {20, 460, {"NEXT", "下一级"}},
            {20, 492, {"ATTACK", "攻击"}},  {20, 524, {"DEFENSE", "防御"}}, {200, 428, {"MAXHP", "最大HP"}},
            {200, 460, {"HP", "HP"}},       {200, 492, {"AGIL.", "敏捷"}},  {200, 524, {"MAGIC", "魔力"}},
            {352, 428, {"MAXMP", "最大MP"}}, {352, 460, {"MP", "MP"}},      {352, 492, {"CRIT.", "会心"}},
            {352, 524, {"COMMAND", "统率"}},
        };
        for (const StatLabel& l : kLabels) {
            if (g_english)
                r.Text(l.x, l.y + 8, l.text.english, kInk, 2);
            else
                r.FaceText(l.x, l.y + 5, l.text.chinese, kInk, 18, true);
        }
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

Raster Dimmed(const Raster& picture)
{
    Raster dim(picture.Width(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            dim.Set(x, y, Mix(picture.At(x, y), 0x000000, 11, 20));
    return dim;
}

void Backgrounds()
{
    Raster logo(800, 625);
    logo.VerticalGradient(0, 0, 800, 625, 0x101830, 0x302048);
    logo.CentredText(0, 220, 800, 100, "CORVAN", 0xF0D890, 12, 0x000000);
    logo.CentredText(0, 340, 800, 40, T("an open engine - demo game", "开源引擎 · 演示游戏"), 0xC8C0E0, 3);
    Save(logo, "LOGO.BMP");

    Raster title = Scenery(0x1A2A5A, 0xE0905A, 0x2E4A2A, 420);
    Castle(title, 80, 420, 2, 0x6A6A80);
    title.CentredText(0, 60, 800, 90, "CORVAN", 0xFFF0C0, 10, 0x301010);
    title.CentredText(0, 150, 800, 30, T("Three rulers, one castle", "三位君主，一座城堡"), 0xFFFFFF, 3, 0x301010);
    const char* kButtons[3] = {T("NEW GAME", "新游戏"), T("LOAD", "读取进度"), T("EXIT", "退出")};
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
    // The staff roll writes white over its pages: it shows the town and the throne room dimmed.
    Save(Dimmed(town), "roll_town.bmp");

    Raster throne = Scenery(0x3A1A2A, 0x6A2A3A, 0x4A3A3A, 430);
    throne.FillRect(320, 150, 160, 280, 0x8A6A2A);
    throne.FillRect(340, 120, 120, 60, 0xC89B3C);
    throne.FillRect(350, 300, 100, 40, 0xA02020);
    throne.FillRect(380, 430, 40, 195, 0xA02020);
    for (int p = 0; p < 4; ++p)
        throne.FillRect(60 + p * 210, 60, 40, 370, 0x8A7A7A);
    Save(throne, "gyokuza.bmp");
    Save(Dimmed(throne), "roll_gyokuza.bmp");

    Raster dungeon = Scenery(0x101010, 0x2A2A30, 0x3A3A40, 380);
    for (int b = 0; b < 12; ++b)
        dungeon.FrameRect(b * 70, 80 + (b % 3) * 90, 70, 45, 0x505058, 2);
    dungeon.Ellipse(400, 360, 120, 160, 0x08080A);
    Save(dungeon, "dungeon.bmp");

    Raster select = Scenery(0x20304A, 0x50608A, 0x2A3A4A, 500);
    select.CentredText(0, 30, 800, 40, T("Choose your party", "选择出战的队伍"), 0xFFF0C0, 4, 0x101010);
    // The list confirms with the right button only, which nothing on the screen would show.
    select.CentredText(0, 520, 800, 20, T("Click names to mark them", "点击名字选择同伴"), 0xFFF0C0, 2, 0x101010);
    select.CentredText(0, 552, 800, 20, T("Right click to confirm the party", "按右键确定队伍"), 0xFFFFFF, 2,
                       0x101010);
    Save(select, "char_select.bmp");

    Raster wall = Scenery(0x6A8AB0, 0xB0C8D8, 0x7A6A50, 300);
    for (int y = 300; y < 625; y += 30)
        for (int x = (y / 30) % 2 * 40; x < 800; x += 80)
            wall.FrameRect(x, y, 80, 30, 0x5A4A3A, 1);
    Save(wall, "battle_wall.bmp");
    // The castle at night (the imps' chase); the slimes are fought on the wall by day.
    Raster castle = Scenery(0x060A1E, 0x24305A, 0x2A2E3A, 320);
    uint32_t seed = 777;  // a fixed sequence, so the picture is the same on every build
    for (int i = 0; i < 90; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int sx = int((seed >> 16) % 800);
        seed = seed * 1103515245u + 12345u;
        castle.FillRect(sx, int((seed >> 16) % 230), 1 + i % 2, 1 + i % 2, 0xF0F0FF);
    }
    castle.Ellipse(466, 30, 22, 22, 0xFFF4C8);  // between the towers, clear of the allies' values
    Castle(castle, 240, 320, 2, 0x3A3E52);
    for (int w = 0; w < 3; ++w)
        castle.FillRect(240 + 130 * w + 24, 170, 12, 18, 0xF0C050);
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
    // The English words keep four pixels from the frame's inner edge (x 117).
    if (g_english) {
        date.Text(58, 24, "MONTH", kBorder, kLabelScale, true);
        date.Text(66, 78, "WEEK", kBorder, kLabelScale, true);
    } else {
        date.FaceText(70, 20, "月", kBorder, 24, true);
        date.FaceText(76, 74, "周", kBorder, 24, true);
    }
    Save(date, "date.bmp");

    Raster floor(200, 175);
    Paper(floor);
    floor.CentredText(0, 14, 200, 20, T("DUNGEON FLOOR", "地下城"), kBorder, 2);
    floor.FillRect(28, 50, 94, 62, 0x20184A);
    if (g_english)
        floor.Text(145, 100, "F", kInk, 3);
    else
        floor.FaceText(140, 94, "层", kInk, 28, true);
    Save(floor, "floor.bmp");

    static const Words kValues[5] = {{"GOLD", "金钱"}, {"FOOD", "粮食"}, {"IRON", "铁矿"}, {"FAME", "名声"},
                                     {"FAITH", "信仰"}};
    Raster castle(200, 280);
    Paper(castle);
    castle.CentredText(0, 12, 200, 16, T("KINGDOM", "王国"), kBorder, 2);
    for (int i = 0; i < 5; ++i) {
        if (g_english)
            castle.Text(14, 38 + 48 * i + 14, kValues[i].english, kInk, 2);
        else
            castle.FaceText(14, 38 + 48 * i + 12, kValues[i].chinese, kInk, 20, true);
        castle.FillRect(90, 36 + 48 * i, 104, 44, 0x2A1E12);
    }
    Save(castle, "status_siro.bmp");

    const std::string kRulers[3] = {Say(kCharacterNames[0]), Say(kCharacterNames[1]), Say(kCharacterNames[2])};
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
    if (is("fly")) {  // an insect: pale wings above a round body, two great red eyes, six legs
        r.Ellipse(34, 34, 26, 16, 0xD8E4F0);
        r.Ellipse(86, 34, 26, 16, 0xD8E4F0);
        for (int leg = 0; leg < 3; ++leg) {
            r.FillRect(28, 78 + 10 * leg, 20, 3, dark);
            r.FillRect(72, 78 + 10 * leg, 20, 3, dark);
        }
        r.Ellipse(60, 80, 28, 26, body);
        r.Ellipse(60, 54, 24, 20, dark);
        r.Ellipse(46, 50, 12, 13, 0xB02020);
        r.Ellipse(74, 50, 12, 13, 0xB02020);
        r.Ellipse(43, 46, 3, 3, 0xFFC0C0);
        r.Ellipse(71, 46, 3, 3, 0xFFC0C0);
        return;
    }
    if (is("devil") || is("dragon") || is("sakyubas")) {  // wings behind the body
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
            const std::string sprite = g_battleSpriteBitmaps[i];
            // The slimes of the demo are green (绿史莱姆 says so), the fly a dull grey-brown.
            const uint32_t colour = sprite.find("slime") != std::string::npos ? 0x3CB44B
                                    : sprite.find("fly") != std::string::npos ? 0x5A4A3A
                                                                              : body;
            Monster(r, sprite, colour);
        }
        Save(r, g_battleSpriteBitmaps[i]);
    }
}

// Every picture, in the edition g_english says.
void DrawAll()
{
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
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvan-demo-pictures GAMEDIR\n");
        return 2;
    }
    g_chinese = fs::path(argv[1]) / "BMP";
    const fs::path english = fs::path(argv[1]) / "lang" / "en" / "BMP";
    std::error_code ec;
    fs::remove_all(english, ec);
    for (const fs::path& out : {g_chinese, english}) {
        g_out = out;
        g_english = out == english;
        fs::create_directories(g_out, ec);
        DrawAll();
        std::printf("demo pictures: %d files in %s\n", g_written, g_out.string().c_str());
        g_written = 0;
    }
    return g_failed ? 1 : 0;
}
