// The README of a new game: which file is which screen, and where to start changing it.
#include "new/NewGame.h"

namespace newgame {

// Builds the README as Markdown in three parts: a fixed introduction, one paragraph chosen by the
// language, and a fixed guide to the files. Nothing here reads the tables or the pictures, so its
// sizes, coordinates and counts are kept in step by hand with the code that writes those files.
std::string ReadmeText(Language lang)
{
    std::string text = R"(# My game

Made by `corvan-tool new`. It plays from the title to the staff roll:

    corvan --data .                  # play it
    corvan-tool lint .               # check it after every change (exit 0: clean)
    corvan --data . --test-play      # F8: see and set variables, jump to a label, reload

The story: narration and two speakers in `SIN/main.sin`, a choice (forest or castle) that sets
flag 114, one week of the command turn (each ruler picks a command; "Pass" ends the ruler's
action), and an ending picked by the flag, then the staff roll (`SIN/staff.sin`).
)";
    // Only this paragraph depends on the language. The English text explains why the speakers'
    // names stay in code page 936: the engine picks a face by those fixed names, the same names
    // kFirstSpeaker and kSecondSpeaker write into main.sin.
    text += lang == Language::English
                ? "The texts are English; the speakers' names in speech lines (`'蕾蒂西亚 ...`) stay in code page 936,\n"
                  "because the engine picks a face by those fixed names. The scripts and tables are stored in code\n"
                  "page 936 (GBK); `corvan-tool sin to-game` converts scripts you write in UTF-8.\n"
                : "The texts are Simplified Chinese, stored in code page 936 (GBK) as the engine reads them; write\n"
                  "scripts in UTF-8 and convert them with `corvan-tool sin to-game`, which refuses any line the\n"
                  "engine's reader would misread.\n";
    // The title's button rows (312, 373, 434) and the picture sizes listed here match the ones
    // NewGamePictures paints, so a change to either side needs the same change in the other.
    text += R"(
Every picture is a placeholder with its file name and size painted on it: paint over it, keep
the size (the cells and buttons are where the engine reads clicks). Pure blue (0, 0, 255) is
transparent. Names and prices in the pictures are painted in English capitals whatever the
language: repaint them with your own (the engine draws neither).

While you edit, `corvan --data . --test-play --watch` reloads each script, table or picture you
save; a scripts folder made by `corvan-tool sin to-game SRCDIR SIN` is converted again first.

## Which file is which screen

| screen | files |
|---|---|
| start | `BMP/LOGO.BMP` (a second at start), `MUSIC/open.mid` |
| title | `BMP/TITLE.BMP`, 800 x 625: NEW GAME, LOAD, EXIT at x 502-772, y 312, 373, 434, 42 high |
| scenes | backgrounds of 800 x 625 named by `#PICTURE` (`town.bmp`, `forest.bmp`, `castle.bmp`); balloons `fukidasi_l.bmp` (lower) and `fukidasi_r.bmp` (upper), 510 x 212; faces `retiko.bmp` ... (35 files, face 0 `brank.bmp` is none), three frames of 220 x 280 side by side (`#UFACE 0,N` / `#LFACE 0,N` pick frame N) |
| command turn | `gyokuza.bmp` behind it, `MUSIC/prom.mid`; the menus `command_*.bmp` (180 x 204, buttons 70 x 30 in two columns of five, painted with their command keys: the labels of `SIN/prom.sin`); `name_all.bmp` (the rulers' names, painted, 80 rows each); `date.bmp`, `date_suji.bmp` (month and week); `status_siro.bmp` (the kingdom's values) |
| status | `status_retiko.bmp` ... `status_tyunyan.bmp` (560 x 580, characters 0-11), `status_num.bmp` (digits) |
| dungeon | `dungeon.bmp`, `floor.bmp`, `floor_suji.bmp`, `MUSIC/labyrinth.mid`; the texts of `SIN/maze.sin` (`F_TEXTn`, `SERACHn` from `DAT/dungeon.dat`) |
| party selection | `char_select.bmp`, `choice1.bmp` / `choice2.bmp` (13 rows of 160 x 25, party members painted); `CHOICE_OK` in `prom.sin` shows when four are marked |
| battle | `battle_dungeon.bmp`, `battle_wall.bmp`, `battle_castle.bmp`; command panels `battle_comand_*.bmp` (160 x 300); sprites `b_*.bmp` numbered by the tables' sprite column (only the numbers the tables use are here); `damage_num.bmp`, `subunit.bmp` (troops); `MUSIC/battle.mid`, `win.mid`, `lose.mid`; the lines of `SIN/battle.sin` (`NAME_COMMAND`) |
| level-up | `SIN/levelup.sin` (`NAME_LEVEL`): each ruler reaches level 2 at 100 experience |
| shop | `shop1.bmp` (who buys), `shop2.bmp` (weapons or accessories), `weapon_*.bmp` / `acce_*.bmp` and the item panel `battle_comand_item.bmp` with names and prices painted; the price charged is what `SIN/shop.sin` subtracts (keep it equal to the painted one and to the table's last column) |
| windows | `ok_cancel_window.bmp`, `inp_num_window.bmp`, `status_subunit.bmp`, `FLM.BMP` (frame tiles), `input_num.bmp` |
| every click | `MUSIC/select_se.wav` |

The tables in `DAT/`: `char.dat` (16 characters: rows 0-2 the rulers), `monster.dat` (3
monsters), `charskill.dat` / `monsterskill.dat`, `wepon.dat` / `acc.dat` (13 cells per ruler;
a negative price is not for sale), `subunit.dat` (troop types), `dungeon.dat` (two floors).
A character's name builds its labels in `battle.sin`, `levelup.sin`, `shop.sin` and `maze.sin`:
rename it in all of them (lint names every label that is missing).
)";
    // The text is plain UTF-8 here; nothing in this function converts it to code page 936.
    return text;
}

} // namespace newgame
