// What the new game is made of: its people, monsters, skills and wares, in both languages.
// Chinese names are chosen so that the script reader reads them whole at a line end and before
// a space (see the guide's pairing rule): they end labels like ACT_NG_NAME and start speeches.
#include "new/NewGame.h"

namespace newgame {

namespace {

GameData MakeData()
{
    GameData d;
    // Rulers 0-2, the researcher 3, recruits 4-11, guests 12-15; sprites as numbered by the
    // tables' sprite column.
    d.characters = {
        {{"蕾蒂西亚", "Ada"}, "Ada", 0, 1},  {{"克里斯", "Bram"}, "Bram", 1, 2}, {{"露西亚", "Cleo"}, "Cleo", 2, 0},
        {{"朵拉", "Dora"}, "Dora", 3, 0},     {{"伊莱", "Eli"}, "Eli", 4, 2},     {{"菲", "Fay"}, "Fay", 5, 1},
        {{"古斯", "Gus"}, "Gus", 6, 2},       {{"布拉姆", "Hal"}, "Hal", 7, -1},  {{"艾薇", "Ivy"}, "Ivy", 8, 0},
        {{"基特", "Kit"}, "Kit", 9, 2},       {{"露", "Lou"}, "Lou", 10, 1},      {{"马克斯", "Max"}, "Max", 11, -1},
        {{"奈德", "Ned"}, "Ned", 16, -1},     {{"西蒙", "Otto"}, "Otto", 17, 0}, {{"托罗", "Pia"}, "Pia", 18, -1},
        {{"伊安", "Quin"}, "Quin", 19, -1},
    };
    d.monsters = {
        {{"史莱姆", "Slime"}, "Slime", 69, 0},
        {{"蝙蝠", "Bat"}, "Bat", 51, -1},
        {{"哥布林", "Goblin"}, "Goblin", 44, 1},
    };
    d.characterSkills = {{"治疗", "Heal"}, {"火花", "Spark"}, {"猛攻", "Charge"}};
    d.monsterSkills = {{"黏液", "Goo"}, {"刺", "Stab"}};
    // Two weapons and one accessory per ruler are for sale; the other cells wait for yours.
    const Ware unused{{"未用", "Unused"}, "-", -1};
    const Ware weapons[3][2] = {
        {{{"木剑", "Wood Sword"}, "Wood Sword", 50}, {{"铁剑", "Iron Sword"}, "Iron Sword", 150}},
        {{{"短枪", "Short Spear"}, "Short Spear", 60}, {{"长枪", "Long Spear"}, "Long Spear", 180}},
        {{{"木杖", "Oak Staff"}, "Oak Staff", 40}, {{"铜杖", "Bronze Rod"}, "Bronze Rod", 160}},
    };
    const Ware accessories[3] = {
        {{"戒指", "Ring"}, "Ring", 80}, {{"手套", "Gloves"}, "Gloves", 90}, {{"护符", "Charm"}, "Charm", 70}};
    for (int r = 0; r < 3; ++r)
        for (int cell = 0; cell < 13; ++cell) {
            d.weapons.push_back(cell < 2 ? weapons[r][cell] : unused);
            d.accessories.push_back(cell == 0 ? accessories[r] : unused);
        }
    d.items = {{{"药草", "Herb"}, "Herb", 20},
               {{"灵药", "Elixir"}, "Elixir", 100},
               {{"火焰瓶", "Fire Jar"}, "Fire Jar", 50},
               {{"雷电瓶", "Bolt Jar"}, "Bolt Jar", 80},
               {{"魔力水", "Ether"}, "Ether", 60}};
    return d;
}

} // namespace

const GameData& NewGameData()
{
    static const GameData data = MakeData();
    return data;
}

} // namespace newgame
