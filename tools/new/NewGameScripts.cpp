// The new game's seven scripts and eight tables. Every label the engine builds gets a short
// scene: from the command keys, the tables' names, floors, shop cells and level marks.
#include <sstream>

#include "data/ConstantTables.h"
#include "data/TextEncoding.h"
#include "lint/Linter.h"
#include "new/NewGame.h"

namespace newgame {

namespace {

// The first three characters are the rulers: they get the rulers' scenes, level-ups, run lines and
// shop blocks.
constexpr int kRulers = 3;
// Each ruler has 13 shop cells, so weapon and accessory row 13 * r + cell belongs to ruler r.
constexpr int kCells = 13;
// Speakers whose names pick faces 1 and 2 (the engine's fixed names): they read whole.
constexpr const char* kFirstSpeaker = "蕾蒂西亚";
constexpr const char* kSecondSpeaker = "克里斯";

// A script being written: one statement a line, LF ends, UTF-8 until the end.
class Sin {
public:
    explicit Sin(Language lang) : m_lang(lang) {}
    // Appends one line ending in LF and returns the script, so lines can be chained; text stays
    // UTF-8 until ScriptsAndTables converts it.
    Sin& operator()(const std::string& line)
    {
        m_text += line + "\n";
        return *this;
    }
    Sin& T(const Words& words) { return (*this)(std::string(words.In(m_lang))); }
    // W returns the words in the script's language, so a line can be built from fixed code and
    // translated text.
    std::string W(const Words& words) const { return words.In(m_lang); }
    Language Lang() const { return m_lang; }
    const std::string& Text() const { return m_text; }

private:
    Language m_lang;
    std::string m_text;
};

std::string Name(const Person& p, Language lang) { return p.name.In(lang); }

std::string MainScript(Language lang)
{
    Sin s(lang);
    s.T({"#%% 主线剧本：游戏从第一行开始。改写它，让故事成为你的。", "#%% The main script: the game plays it from the top. Make it your story."});
    s("#PICTURE town.bmp");
    s.T({"这是你的新游戏。这一行是旁白，点一下继续。", "This is your new game. This line is narration: click to go on."});
    // The speech line starting with ' follows #UFACE and the one starting with , follows #LFACE;
    // each speaker's name comes right after the mark and is followed by a space.
    s("#UFACE 0,1");
    s(std::string("'") + kFirstSpeaker + " " + s.W({"我在上方的对话框里说话。名字决定头像。", "I speak in the upper balloon. My name picks my face."}));
    s("#LFACE 0,0");
    s(std::string(",") + kSecondSpeaker + " " + s.W({"我在下方的对话框里。", "And I speak in the lower one."}));
    // The question's first characters sit under the answer list: the padding keeps it readable.
    s(std::string("#SEL 2") + s.W({"　　　　　先去哪里？", "          Where to first?"}));
    s(std::string("#S ") + s.W({"森林", "The forest"}) + ",FOREST");
    s(std::string("#S ") + s.W({"城堡", "The castle"}) + ",CASTLE");
    s("#LABEL FOREST");
    s("#PICTURE forest.bmp");
    // Only the forest branch sets flag 114; the castle branch falls through to WEEK without
    // touching it, and the #IF after the command turn sends every value but 1 to the castle
    // ending.
    s("#$114=1");
    s.T({"森林里很安静。旗标114记住了这次选择。", "The forest is quiet. Flag 114 remembers this choice."});
    s("#JMP WEEK");
    s("#LABEL CASTLE");
    s("#PICTURE castle.bmp");
    s.T({"城堡里很热闹。", "The castle is busy."});
    s("#LABEL WEEK");
    s("#PICTURE gyokuza.bmp");
    s.T({"一周开始了：三位统治者各行动一次。", "A week begins: each of the three rulers acts once."});
    s("#COMSTART");
    s("#IF $114==1,ENDING_FOREST,ENDING_CASTLE");
    s("#LABEL ENDING_FOREST");
    s("#PICTURE forest.bmp");
    s.T({"结局一：森林之路。", "Ending one: the forest road."});
    s("#ROLL");
    s("#END");
    s("#LABEL ENDING_CASTLE");
    s("#PICTURE castle.bmp");
    s.T({"结局二：城堡之路。", "Ending two: the castle road."});
    s("#ROLL");
    s("#END");
    s.T({"%% 指令剧情把169号变量设为1时，游戏在这里结束。", "%% A command scene that sets variable 169 to 1 ends the game here."});
    s("#LABEL END");
    s.T({"故事结束了。", "The story is over."});
    s("#ROLL");
    s("#END");
    return s.Text();
}

std::string StaffScript(Language lang)
{
    Sin s(lang);
    s.T({"#%% 演职员表：从第二行开始。#WAIT 的单位是秒。", "#%% The staff roll: it starts at its second line. #WAIT counts seconds."});
    s("#PICTURE staff.bmp");
    s.T({"我的游戏", "My Game"});
    s.T({"剧本：你。", "Story: you"});
    s("#WAIT 3");
    s("#PICTURE staff.bmp");
    s.T({"感谢游玩！", "Thank you for playing!"});
    s("#WAIT 3");
    s("#END");
    return s.Text();
}

// The scene of a command key. A ruler's own command ends the ruler's action (variable 168).
std::string PromScript(Language lang)
{
    Sin s(lang);
    s.T({"#%% 城内的指令：标签就是按钮的指令名。", "#%% The command turn: each label is a button's command key."});
    s.T({"%% 统治者的指令把168号变量设为1，结束这位统治者的行动。",
       "%% A ruler's own command sets variable 168 to 1: that ruler's action is over."});
    for (int menu = 0; menu < int(g_commandKeys.size()); ++menu)
        for (int b = 1; b <= 10; ++b) {
            // A label is written only for a button that is enabled and runs a scene, so each label
            // here matches a key that can lead to it.
            if (!CommandButtonEnabled(menu, b) || !lint::ButtonRunsScene(menu, b))
                continue;
            const std::string key = CommandKey(menu, b);
            s("#LABEL " + key);
            s(s.W({"指令 ", "The command "}) + key + s.W({"：在 prom.sin 里写它的剧情。", ": write its scene in prom.sin."}));
            // Menus 0-2 are the rulers' own, and their commands set variable 168 to 1; commands in
            // the other menus leave it as it is.
            if (menu < kRulers)
                s("#$168=1");
            s("#END");
        }
    s("#LABEL CHOICE_OK");
    s.T({"队伍已经选好。出发吗？", "The party is ready. Set out?"});
    s("#END");
    return s.Text();
}

std::string MazeScript(Language lang)
{
    const GameData& d = NewGameData();
    Sin s(lang);
    s.T({"#%% 地下迷宫：F_TEXT和SERACH后面是dungeon.dat里的编号。", "#%% The dungeon: F_TEXT and SERACH take the numbers of dungeon.dat."});
    for (int r = 0; r < kRulers; ++r) {
        // ACT_NG_ is followed by the ruler's name in the chosen language, so renaming a ruler
        // means renaming this label too.
        s("#LABEL ACT_NG_" + Name(d.characters[size_t(r)], lang));
        s.T({"行动点数用完了。", "No action points left."});
        s("#END");
    }
    // Floors 1 and 2 match rows 1 and 2 of dungeon.dat, whose step and search columns hold 1 and
    // 2.
    for (int floor = 1; floor <= 2; ++floor) {
        const std::string n = std::to_string(floor);
        s("#LABEL F_TEXT" + n);
        s("#PICTURE dungeon.bmp");
        s(s.W({"地下第", "Floor "}) + n + s.W({"层。", "."}));
        s("#END");
        s("#LABEL SERACH" + n);
        s("#PICTURE dungeon.bmp");
        s.T({"什么也没有找到。", "Nothing here."});
        s("#END");
    }
    return s.Text();
}

// A line a combatant's command shows: who does what.
std::string BattleScript(Language lang)
{
    const GameData& d = NewGameData();
    Sin s(lang);
    s.T({"#%% 战斗台词：标签是名字、下划线和指令名。", "#%% Battle lines: each label is a name, an underscore and a command."});
    auto scene = [&](const Person& p, int command, const std::string& line) {
        // Each label is the person's name, an underscore and the command key at that index;
        // commands 11-15 are items 0-4, 10 is the fall line, and 2 (run) is written only for
        // rulers.
        s("#LABEL " + Name(p, lang) + "_" + g_battleCommandKeys[size_t(command)]);
        if (!line.empty())
            s(line);
        s("#END");
    };
    for (size_t c = 0; c < d.characters.size(); ++c) {
        const Person& p = d.characters[c];
        const std::string who = Name(p, lang);
        scene(p, 0, "");  // a plain attack shows no line, so fights keep their pace
        scene(p, 1, who + s.W({"防御。", " defends."}));
        if (c < size_t(kRulers))
            scene(p, 2, who + s.W({"逃走了。", " runs away."}));
        // A negative skill means the person has none, so no skill scene is written.
        if (p.skill >= 0)
            scene(p, 3, who + s.W({"使用了", " uses "}) + s.W(d.characterSkills[size_t(p.skill)]) + s.W({"。", "."}));
        for (int item = 0; item < 5; ++item)
            scene(p, 11 + item, who + s.W({"使用了", " uses "}) + s.W(d.items[size_t(item)].name) + s.W({"。", "."}));
        scene(p, 10, who + s.W({"倒下了。", " falls."}));
    }
    for (const Person& m : d.monsters) {
        const std::string who = Name(m, lang);
        scene(m, 1, who + s.W({"防御。", " defends."}));
        if (m.skill >= 0)
            scene(m, 3, who + s.W({"使用了", " uses "}) + s.W(d.monsterSkills[size_t(m.skill)]) + s.W({"。", "."}));
        scene(m, 10, who + s.W({"被打倒了。", " is beaten."}));
    }
    return s.Text();
}

// Each ruler reaches level 2 at 100 experience; the scene raises the level, stops further
// levels (next mark 0) and enables the ruler's first skill.
std::string LevelUpScript(Language lang)
{
    const GameData& d = NewGameData();
    Sin s(lang);
    s.T({"#%% 升级：标签是统治者的名字加上新的等级。剧情必须提高等级（212、262、312号变量）。",
       "#%% Level-ups: each label is a ruler's name and the new level. The scene must raise the level "
       "(variables 212, 262, 312)."});
    for (int r = 0; r < kRulers; ++r) {
        // Each ruler's variables start 50 apart; ruler 1's base is 250, so its scene sets 262 to 2
        // and 263 to 0, and sets 266 to 1.
        const int base = 200 + 50 * r;
        s("#LABEL " + Name(d.characters[size_t(r)], lang) + "_2");
        s("#$" + std::to_string(base + 12) + "=2");
        s("#$" + std::to_string(base + 13) + "=0");
        s("#$" + std::to_string(base + 16) + "=1");
        s(Name(d.characters[size_t(r)], lang) + s.W({"升到了2级，学会了新技能！", " reached level 2 and learned a skill!"}));
        s("#END");
    }
    return s.Text();
}

// The shop charges what its scene subtracts: the price here is the table's, and the pictures
// paint the same one.
std::string ShopScript(Language lang)
{
    const GameData& d = NewGameData();
    Sin s(lang);
    s.T({"#%% 商店：标签由商品格子的位置决定。每个标签设好价钱和拥有标志，再跳到 BUY。",
       "#%% The shop: labels follow the cells. Each sets the price and what is owned, then jumps to BUY."});
    s("#LABEL SHOP_START");
    s.T({"欢迎光临！", "Welcome to the shop!"});
    s("#END");
    auto ware = [&](const std::string& label, int variable, int price) {
        s("#LABEL " + label);
        // #ALIAS binds own to this ware's variable, so the shared BUY steps read and set the right
        // ownership flag.
        s("#ALIAS own," + std::to_string(variable));
        s("#$price=" + std::to_string(price));
        s("#JMP BUY");
    };
    for (int i = 0; i < 5; ++i)
        ware("ITEM" + std::to_string(i + 1) + "_BUY_OK", 23 + i, d.items[size_t(i)].price);
    for (int r = 0; r < kRulers; ++r)
        for (int cell = 0; cell < kCells; ++cell) {
            const size_t row = size_t(kCells * r + cell);
            const std::string name = Name(d.characters[size_t(r)], lang);
            if (d.weapons[row].price >= 0)
                ware(name + "_WEPON" + std::to_string(cell + 1) + "_BUY_OK", 35 + int(row), d.weapons[row].price);
            if (d.accessories[row].price >= 0)
                ware(name + "_ACC" + std::to_string(cell + 1) + "_BUY_OK", 74 + int(row), d.accessories[row].price);
        }
    s("#LABEL BUY");
    s("#IF $own>=1,BUY_HAVE,BUY_ASK");
    s("#LABEL BUY_ASK");
    s(s.W({"这件商品 @price@ 金币。要买吗？", "It costs @price@ gold. Buy it?"}));
    s("#YNSEL 2");
    s(std::string("#S ") + s.W({"买下", "Buy"}) + ",BUY_YES");
    s(std::string("#S ") + s.W({"不要", "No"}) + ",BUY_NO");
    s("#LABEL BUY_YES");
    // Variable 1 is compared with the price and, on a purchase, reduced by it; BUY_POOR leaves
    // both it and own unchanged.
    s("#IF $1<$price,BUY_POOR,BUY_PAY");
    s("#LABEL BUY_PAY");
    s("#$1=$1-$price");
    s("#$own=1");
    s.T({"多谢惠顾！", "Thank you!"});
    s("#END");
    s("#LABEL BUY_POOR");
    s.T({"金币不够。", "Not enough gold."});
    s("#END");
    s("#LABEL BUY_NO");
    s.T({"慢慢挑。", "Take your time."});
    s("#END");
    s("#LABEL BUY_HAVE");
    s.T({"这件已经有了。", "You have it already."});
    s("#END");
    return s.Text();
}

std::string Csv(const std::string& name, std::initializer_list<int> numbers)
{
    std::ostringstream out;
    out << name;
    // Writes the name, then each number after a comma, then LF: Csv("A", {1, 2}) gives "A,1,2\n".
    for (int n : numbers)
        out << ',' << n;
    out << '\n';
    return out.str();
}

std::string PersonRow(const Person& p, Language lang, std::initializer_list<int> stats, int gold, int exp, int nextExp)
{
    std::ostringstream out;
    out << Name(p, lang);
    for (int n : stats)
        out << ',' << n;
    // command, sprite, gold, exp, spare, troopType, skill1-7, level, nextExp, troopCount
    out << ",0," << p.sprite << ',' << gold << ',' << exp << ",0,-1," << p.skill << ",-1,-1,-1,-1,-1,-1,1," << nextExp
        << ",0\n";
    return out.str();
}

std::vector<GameFile> Tables(Language lang)
{
    const GameData& d = NewGameData();
    std::vector<GameFile> files;
    std::string text;
    // name, effect, target, modifier, delay, power, mpCost, hpCost, useLimit
    text = Csv(d.characterSkills[0].In(lang), {1, 1, 0, 10, 80, 10, 0, 0}) +
           Csv(d.characterSkills[1].In(lang), {0, 0, 1, 10, 40, 8, 0, 0}) +
           Csv(d.characterSkills[2].In(lang), {0, 0, 0, 20, 30, 0, 5, 0});
    files.push_back({"DAT/charskill.dat", text});
    text = Csv(d.monsterSkills[0].In(lang), {0, 0, 0, 10, 10, 0, 0, 0}) +
           Csv(d.monsterSkills[1].In(lang), {7, 0, 0, 20, 15, 0, 0, 0});
    files.push_back({"DAT/monsterskill.dat", text});
    // name, hp, mp, attack, defence, magicDefence, agility, magic, critical, command, sprite, gold
    auto wares = [&](const std::vector<Ware>& list, bool weapon) {
        std::string rows;
        for (size_t i = 0; i < list.size(); ++i) {
            // step runs 1 to 13 across each ruler's block, so weapon cell 13 gets attack 52, and
            // accessory cell 13 gets defence 26 and magic defence 13.
            const int step = int(i % kCells) + 1;
            rows += Csv(list[i].name.In(lang), {0, 0, weapon ? 4 * step : 0, weapon ? 0 : 2 * step, weapon ? 0 : step, 0,
                                                0, 0, 0, 0, list[i].price});
        }
        return rows;
    };
    files.push_back({"DAT/wepon.dat", wares(d.weapons, true)});
    files.push_back({"DAT/acc.dat", wares(d.accessories, false)});
    // name, maxHp, maxMp, attack, defence, magicDefence, agility, magic, critical
    text.clear();
    for (size_t c = 0; c < d.characters.size(); ++c) {
        const bool ruler = c < size_t(kRulers);
        text += PersonRow(d.characters[c], lang, {ruler ? 320 : 260, 60, 40, 18, 14, 100 + int(c) * 2, 20, 5}, 0, 0,
                          ruler ? 100 : 0);
    }
    files.push_back({"DAT/char.dat", text});
    static const Words kTroops[7] = {{"骷髅兵", "Skeleton"}, {"魔像", "Golem"}, {"食尸鬼", "Ghoul"}, {"蝙蝠", "Bat"},
                                      {"狼", "Wolf"},        {"小恶魔", "Imp"},  {"佣兵", "Mercenary"}};
    text.clear();
    for (const Words& troop : kTroops)
        text += Csv(troop.In(lang), {10, 0, 3, 2, 1, 2, 0, 0, 0, 0, 0});
    files.push_back({"DAT/subunit.dat", text});
    text = PersonRow(d.monsters[0], lang, {60, 10, 20, 6, 4, 70, 5, 2}, 10, 30, 0) +
           PersonRow(d.monsters[1], lang, {40, 0, 18, 4, 4, 120, 0, 5}, 8, 20, 0) +
           PersonRow(d.monsters[2], lang, {90, 20, 26, 8, 6, 90, 10, 5}, 20, 50, 0);
    files.push_back({"DAT/monster.dat", text});
    // monster1-4 (rows of monster.dat from 1), encounterChance, stepText, searchText; row 0 is
    // the way out.
    files.push_back({"DAT/dungeon.dat", "0,0,0,0,0,0,0\n1,2,0,0,30,1,1\n2,3,0,0,40,2,2\n"});
    return files;
}

} // namespace

std::vector<GameFile> ScriptsAndTables(Language lang, std::string& error)
{
    std::vector<GameFile> files = {
        {"SIN/main.sin", MainScript(lang)},   {"SIN/staff.sin", StaffScript(lang)},
        {"SIN/battle.sin", BattleScript(lang)}, {"SIN/maze.sin", MazeScript(lang)},
        {"SIN/prom.sin", PromScript(lang)},   {"SIN/shop.sin", ShopScript(lang)},
        {"SIN/levelup.sin", LevelUpScript(lang)},
    };
    // The tables follow the seven scripts, so the result lists the scripts first.
    for (GameFile& table : Tables(lang))
        files.push_back(std::move(table));
    for (GameFile& f : files) {
        // Every file is converted from UTF-8 to code page 936; the first file that cannot be
        // converted sets error to its path and returns an empty list.
        auto gbk = Utf8ToGbk(f.bytes);
        if (!gbk) {
            error = f.path + " holds a character code page 936 cannot hold";
            return {};
        }
        f.bytes = std::move(*gbk);
    }
    return files;
}

} // namespace newgame
