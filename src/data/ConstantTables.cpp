/*
 * Ties the game's small index numbers (face, save slot, command menu and button, battle command,
 * sprite, troop type) to bitmap names, display-name bytes and script labels held in fixed arrays,
 * and holds the nine built-in skill rows. Every single-table lookup goes through ConstantRow, so
 * an index outside a table gives "" instead of reading past its end. CommandKey adds the range
 * check for the outer menu dimension and the shift from 1-based buttons, and CommandButtonEnabled
 * reads an empty key as a disabled button. SaveSlotPath and BattleCommandLabel build a path and a
 * label on the same checked reads.
 */
#include "data/ConstantTables.h"

// Thirty-five rows like g_speakerNames, so one face number indexes both tables and row k of each
// belongs to the same face.
const std::array<const char*, 35> g_faceBitmaps = {
    "brank.bmp",    "retiko.bmp",   "cris.bmp",   "tokita.bmp",  "faneru.bmp",  "barubie.bmp", "azeru.bmp",
    "zoharu.bmp",   "desto.bmp",    "kairu.bmp",  "gadem.bmp",   "ariel.bmp",   "tyunyan.bmp", "iwatti.bmp",
    "misamisa.bmp", "jukiti.bmp",   "pedoro.bmp", "farman.bmp",  "people.bmp",  "simon.bmp",   "BARON.bmp",
    "GIRUDES.bmp",  "TORO.bmp",     "IAN.bmp",    "RUSI.bmp",    "JIJI.bmp",    "RORAN.bmp",   "RAVI.bmp",
    "ZAIN.bmp",     "ZEBURU.bmp",   "fighter.bmp", "knight.bmp", "reon.bmp",    "barns.bmp",   "silex.bmp",
};

// Code page 936 bytes; the characters are given after each row.
const std::array<const char*, 35> g_speakerNames = {
    "",                                                 // 0 (none)
    "\xC0\xD9\xB5\xD9\xCE\xF7\xD1\xC7",                 // 1 蕾蒂西亚
    "\xBF\xCB\xC0\xEF\xCB\xB9",                         // 2 克里斯
    "\xCA\xB1\xCC\xEF",                                 // 3 时田
    "\xDC\xBD\xC4\xF9\xB6\xFB",                         // 4 芙涅尔
    "\xB0\xCD\xB6\xFB\xB1\xC8\xD2\xAE",                 // 5 巴尔比耶
    "\xB0\xA2\xD4\xF3\xB6\xFB",                         // 6 阿泽尔
    "\xD7\xF4\xB9\xFE\xB6\xFB",                         // 7 佐哈尔
    "\xB5\xC2\xCB\xB9\xCD\xD0\xC4\xE1\xD1\xC7\xCB\xB9", // 8 德斯托尼亚斯
    "\xBF\xAD\xB6\xFB",                                 // 9 凯尔
    "\xBC\xD3\xB5\xC2\xC4\xB7",                         // 10 加德姆
    "\xB0\xAC\xC0\xF6\xB6\xFB",                         // 11 艾丽尔
    "\xB4\xBA\xD1\xE0",                                 // 12 春燕
    "\xD1\xD2\xC6\xE6",                                 // 13 岩奇
    "\xC3\xC0\xC9\xB4\xC3\xC0\xC9\xB4",                 // 14 美纱美纱
    "\xD6\xD8\xBC\xAA",                                 // 15 重吉
    "\xC5\xE5\xB5\xC2\xC2\xDE",                         // 16 佩德罗
    "\xB7\xA8\xC2\xFC",                                 // 17 法曼
    "\xB4\xE5\xC3\xF1",                                 // 18 村民
    "\xCE\xF7\xC3\xC9",                                 // 19 西蒙
    "\xB9\xFE\xCB\xB9\xB5\xC2\xC2\xB3\xB0\xCD",         // 20 哈斯德鲁巴
    "\xBC\xAA\xB6\xFB\xB5\xC2\xCB\xB9",                 // 21 吉尔德斯
    "\xCD\xD0\xC2\xDE",                                 // 22 托罗
    "\xD2\xC1\xB0\xB2",                                 // 23 伊安
    "\xC2\xB6\xCE\xF7\xD1\xC7",                         // 24 露西亚
    "\xBC\xAA\xBC\xAA",                                 // 25 吉吉
    "\xC2\xDE\xC0\xBC",                                 // 26 罗兰
    "\xC0\xAD\xCE\xAC\xCB\xB9\xCB\xFE",                 // 27 拉维斯塔
    "\xD4\xFA\xD2\xF2",                                 // 28 扎因
    "\xD4\xF3\xB2\xBC\xB6\xFB",                         // 29 泽布尔
    "\xCA\xBF\xB1\xF8",                                 // 30 士兵
    "\xC6\xEF\xCA\xBF",                                 // 31 骑士
    "\xC0\xB3\xB0\xC2\xC4\xE1\xB5\xC2",                 // 32 莱奥尼德
    "\xB0\xCD\xB6\xF7\xCB\xB9",                         // 33 巴恩斯
    "\xC8\xFC\xBF\xCB\xCB\xB9",                         // 34 赛克斯
};

// SaveSlotPath reads this through ConstantRow and puts the folder in front, so a slot outside 0 to
// 3 never reaches the array.
const std::array<const char*, 4> g_saveFileNames = {"CVSAVE0.DAT", "CVSAVE1.DAT", "CVSAVE2.DAT", "CVSAVE3.DAT"};

// A background number outside 0 to 2 gets "" from ConstantRow rather than a file name.
const std::array<const char*, 3> g_battleBackgrounds = {"battle_dungeon.bmp", "battle_wall.bmp",
                                                        "battle_castle.bmp"};

// Panels 7 and 11 share a picture; panel 12 is the item panel of the battle and the shop.
const std::array<const char*, 13> g_battleCommandPanelBitmaps = {
    "battle_comand_retiko1.bmp", "battle_comand_retiko2.bmp", "battle_comand_cris1.bmp",
    "battle_comand_cris2.bmp",   "battle_comand_tokita1.bmp", "battle_comand_tokita2.bmp",
    "battle_comand_faneru.bmp",  "battle_comand_youhei.bmp",  "battle_comand_azeru.bmp",
    "battle_comand_zoharu.bmp",  "battle_comand_desto.bmp",   "battle_comand_youhei.bmp",
    "battle_comand_item.bmp",
};

// Fourteen rows, one per row of g_commandKeys, so one menu number picks both its picture and its
// button keys.
const std::array<const char*, 14> g_commandMenuBitmaps = {
    "command_retiko.bmp",  "command_cris.bmp",    "command_tokita.bmp",  "command_dungeon.bmp",
    "command_retiko2.bmp", "command_retiko5.bmp", "command_retiko6.bmp", "command_retiko3.bmp",
    "command_retiko4.bmp", "command_tokita2.bmp", "command_tokita3.bmp", "command_tokita4.bmp",
    "command_tokita5.bmp", "command_tokita6.bmp",
};

// Rows 0-2 are the weapon lists and rows 3-5 the accessory lists of the same rulers, so ruler r's
// accessory list is row r + 3: ruler 1 uses row 4, "acce_cris.bmp".
const std::array<const char*, 6> g_equipmentListBitmaps = {"weapon_retiko.bmp", "weapon_cris.bmp",
                                                           "weapon_tokita.bmp", "acce_retiko.bmp",
                                                           "acce_cris.bmp",     "acce_tokita.bmp"};

// Only characters 0 to 11 have a status window; ConstantRow gives "" for character 12 and above.
const std::array<const char*, 12> g_statusWindowBitmaps = {
    "status_retiko.bmp", "status_cris.bmp",   "status_tokita.bmp", "status_faneru.bmp",
    "status_barubie.bmp", "status_azeru.bmp", "status_zoharu.bmp", "status_desto.bmp",
    "status_kairu.bmp",  "status_gadem.bmp",  "status_ariel.bmp",  "status_tyunyan.bmp",
};

const std::array<const char*, 2> g_messageWindowBitmaps = {"fukidasi_l.bmp", "fukidasi_r.bmp"};

// A negative troopType, which means none, or one of 7 and above gets "" through ConstantRow.
const std::array<const char*, 7> g_troopTypeNames = {
    "\xF7\xBC\xF7\xC3\xB1\xF8", // 0 骷髅兵
    "\xC4\xA7\xCF\xF1",         // 1 魔像
    "\xCA\xB3\xCA\xAC\xB9\xED", // 2 食尸鬼
    "\xF2\xF9\xF2\xF0",         // 3 蝙蝠
    "\xC0\xC7",                 // 4 狼
    "\xD0\xA1\xB6\xF1\xC4\xA7", // 5 小恶魔
    "\xD3\xB6\xB1\xF8",         // 6 佣兵
};

// A sprite number outside 0 to 74 gives "" through ConstantRow.
const std::array<const char*, 75> g_battleSpriteBitmaps = {
    "b_retiko.bmp",   "b_cris.bmp",      "b_tokita.bmp",    "b_faneru.bmp",    "b_barubie.bmp",
    "b_azeru.bmp",    "b_zoharu.bmp",    "b_desto.bmp",     "b_kairu.bmp",     "b_gadem.bmp",
    "b_ariel.bmp",    "b_tyunyan.bmp",   "b_tower1.bmp",    "b_tower2.bmp",    "b_tower3.bmp",
    "b_tower4.bmp",   "b_iwatti.bmp",    "b_misamisa.bmp",  "b_jukiti.bmp",    "b_pedoro.bmp",
    "b_farman.bmp",   "b_people01.bmp",  "b_people02.bmp",  "b_simon.bmp",     "b_baron.bmp",
    "b_barns.bmp",    "b_girudes.bmp",   "b_toro.bmp",      "b_ian.bmp",       "b_rusi.bmp",
    "b_jiji.bmp",     "b_roran.bmp",     "b_ravi.bmp",      "b_silex.bmp",     "b_reon.bmp",
    "b_zain.bmp",     "b_zeburu.bmp",    "b_ball.bmp",      "b_banny.bmp",     "b_bdragon.bmp",
    "b_bgolem.bmp",   "b_coin.bmp",      "b_crad.bmp",      "b_daimyou.bmp",   "b_devil1.bmp",
    "b_devil2.bmp",   "b_devil3.bmp",    "b_devil4.bmp",    "b_evileye.bmp",   "b_fgiant.bmp",
    "b_fighter.bmp",  "b_fly.bmp",       "b_gdragon.bmp",   "b_golem.bmp",     "b_hatamoto.bmp",
    "b_himaster.bmp", "b_igolem.bmp",    "b_kdragon.bmp",   "b_knight01.bmp",  "b_knight02.bmp",
    "b_knight03.bmp", "b_knight04.bmp",  "b_mairufick.bmp", "b_ninja.bmp",     "b_pgiant.bmp",
    "b_raikagas.bmp", "b_rizard.bmp",    "b_sakyubas.bmp",  "b_samurai.bmp",   "b_slime.bmp",
    "b_sukurairu.bmp", "b_wisp.bmp",     "b_retiko2.bmp",   "b_tokita2.bmp",   "b_neue.bmp",
};

// Menus 0-2: the rulers' command menus; 3: the dungeon menu; 8: the title's load menu.
const std::array<std::array<const char*, 10>, 14> g_commandKeys = {{
    {"KARI", "MIRYOU", "SAKUSEI", "KEIYAKU", "KYUSOKU1", "TANSAKU1", "STATUS", "ENSEI", "HOZON", "SHURYOU"},
    {"RYOUMIN", "BOKIN", "KAIHATU", "HANGYAKU", "KYUSOKU2", "TANSAKU2", "STATUS", "", "", "SHURYOU"},
    {"SHOUNIN", "YOUHEI", "JOUHEKI", "KENSETU", "KYUSOKU3", "TANSAKU3", "STATUS", "HENSEI", "KENKYU", "SHURYOU"},
    {"NEXT", "BACK", "TANSAKU", "STATUS", "", "", "", "", "", "RETURN"},
    {"SKELTON", "GOLEM", "GHOUL", "", "RETURN", "", "", "", "", ""},
    {"BARUBIE", "AZERU", "ZOHARU", "DESTO", "RETURN", "", "", "", "", ""},
    {"KAIRU", "GADEM", "ARIEL", "TYUNYAN", "RETURN", "", "", "", "", ""},
    {"SAVE", "SAVE", "SAVE", "", "RETURN", "", "", "", "", ""},
    {"LOAD", "LOAD", "LOAD", "", "RETURN", "", "", "", "", ""},
    {"KENKYU1", "KENKYU2", "KENKYU3", "KENKYU4", "KENKYU5", "KENKYU6", "KENKYU7", "KENKYU8", "KENKYU9", "NEXT"},
    {"KENKYU10", "KENKYU11", "KENKYU12", "KENKYU13", "KENKYU14", "KENKYU15", "KENKYU16", "KENKYU17", "KENKYU18",
     "RETURN"},
    {"KENSETU1", "KENSETU2", "KENSETU3", "KENSETU4", "", "KENSETU5", "KENSETU6", "KENSETU7", "KENSETU8", "NEXT"},
    {"KENSETU9", "KENSETU10", "KENSETU11", "KENSETU12", "", "", "", "", "", "RETURN"},
    {"TUKAIMA1", "TUKAIMA2", "TUKAIMA3", "", "RETURN", "", "", "", "", ""},
}};

// The index is the battle command number, split the same way as CharacterRecord::CommandSkill: 0
// ATTACK, 1 DEFENCE, 2 RUN, 3-9 SKILL1-SKILL7, 10 LOSE, 11-15 ITEM_1-ITEM_5.
const std::array<const char*, 16> g_battleCommandKeys = {
    "ATTACK", "DEFENCE", "RUN",  "SKILL1", "SKILL2", "SKILL3", "SKILL4", "SKILL5",
    "SKILL6", "SKILL7",  "LOSE", "ITEM_1", "ITEM_2", "ITEM_3", "ITEM_4", "ITEM_5",
};

// The outer array holds arrays rather than strings, so ConstantRow cannot check the menu number;
// it is checked here before a row is taken.
const char* CommandKey(int32_t menu, int32_t button)
{
    if (menu < 0 || menu >= int32_t(g_commandKeys.size()))
        return "";
    // Buttons are 1-based, so button b reads column b - 1, and the subtraction runs in int64_t so
    // button INT32_MIN cannot overflow. Menu 3, button 10 reads column 9, "RETURN"; button 0 reads
    // column -1 and gives "".
    return ConstantRow(g_commandKeys[size_t(menu)], int64_t(button) - 1);
}

bool CommandButtonEnabled(int32_t menu, int32_t button)
{
    // CommandKey never returns null, since every cell is a literal and every miss is "", so the
    // first byte is enough. Menu 1, button 8 hits an empty cell and is disabled.
    return CommandKey(menu, button)[0] != '\0';
}

std::string BattleCommandLabel(const CharacterRecord& character, int32_t command)
{
    // SetName and Reset keep name zero-terminated, so it converts directly. A character named "A"
    // with command 3 gives "A_SKILL1"; a command outside 0-15 gives just "A_".
    return std::string(character.name) + "_" + ConstantRow(g_battleCommandKeys, command);
}

std::string SaveSlotPath(int32_t slot)
{
    const char* name = ConstantRow(g_saveFileNames, slot);
    // Slot 2 gives "SAVE\CVSAVE2.DAT"; slot 4 or -1 gets "" from ConstantRow, and the first-byte
    // test then returns an empty path instead of the bare folder.
    return *name ? std::string("SAVE\\") + name : std::string();
}

const SkillRecord& BuiltInSkill(BuiltInSkillRow row)
{
    // Built on first use, so users in other files' static initialisers find them ready.
    static const std::array<SkillRecord, 9> rows = {
        SkillRecord{"ATTACK", 0, 0, 0, 0, 0, 0, 0, -1},  SkillRecord{"DEFENCE", 3, 2, 1, 0, 50, 0, 0, -1},
        SkillRecord{"RUN", 0, 0, 0, 0, 0, 0, 0, -1},     SkillRecord{"LOSE", 0, 0, 0, 0, 0, 0, 0, -1},
        SkillRecord{"ITEM_1", 1, 1, 0, 0, 100, 0, 0, 1}, SkillRecord{"ITEM_2", 1, 1, 0, 0, 400, 0, 0, 1},
        SkillRecord{"ITEM_3", 0, 3, 1, 0, 10, 0, 0, 1},  SkillRecord{"ITEM_4", 0, 3, 1, 0, 40, 0, 0, 1},
        SkillRecord{"ITEM_5", 2, 1, 0, 0, 200, 0, 0, 1},
    };
    // The array follows the enum's order (Attack, Defence, Run, Lose, Item1-Item5), so the enum
    // value is the index; a value cast from outside 0-8 falls back to the ATTACK row.
    size_t index = size_t(row);
    return index < rows.size() ? rows[index] : rows[0];
}
