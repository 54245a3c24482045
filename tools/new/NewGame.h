#pragma once
// corvan-tool new: a small complete game to start from. The story, the tables and the pictures
// are drawn from one description (NewGameData.cpp), so a label, a price or a name agrees in
// every file that shows it.
#include <filesystem>
#include <string>
#include <vector>

namespace newgame {

enum class Language { Chinese, English };

// A text of the new game in both languages, UTF-8.
struct Words {
    const char* zh;
    const char* en;
    const char* In(Language lang) const { return lang == Language::English ? en : zh; }
};

struct Person {
    Words name;
    const char* painted;  // ASCII, for the pictures' built-in font
    int sprite;
    int skill;            // row of the skill table behind SKILL1, -1 for none
};

struct Ware {
    Words name;
    const char* painted;
    int price;  // what the shop shows and shop.sin charges; below 0: not offered
};

struct GameData {
    std::vector<Person> characters;  // the 16 rows of char.dat
    std::vector<Person> monsters;
    std::vector<Words> characterSkills, monsterSkills;
    std::vector<Ware> weapons, accessories;  // 39 rows each: 13 cells per ruler
    std::vector<Ware> items;                 // the battle items 1-5
};

const GameData& NewGameData();

struct GameFile {
    std::string path;   // relative to the game folder, with '/'
    std::string bytes;
};

// The scripts and tables, in the game's code page (GBK); empty with `error` set when a text
// does not convert.
std::vector<GameFile> ScriptsAndTables(Language lang, std::string& error);
// Every picture the screens need; false with `error` when one could not be written.
bool WritePictures(const std::filesystem::path& bmpFolder, std::string& error);
// A short tune as a standard MIDI file, and the click every button plays, as a wave file.
std::string TuneMidi(int variant);
std::string ClickWave();
// The folder's README: which file is which screen.
std::string ReadmeText(Language lang);

} // namespace newgame
