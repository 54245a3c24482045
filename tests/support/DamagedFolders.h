/*
 * Builds broken copies of a game folder for tests: each DamageCase pairs one change to the folder
 * with the text the game and the lint tool are expected to print about it. The small makers in
 * `damage` each create one kind of thing at a path (a folder, a FIFO, a symlink to a device, or
 * given bytes). `Replace` clears the path first and then calls a maker. `DamageCases` wraps these,
 * or hand-written edits of the copied tables, into `apply` callbacks that take the folder root.
 */
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/BitmapFile.h"

// Damaged game folders, made from a sound one by the test that needs them (never committed):
// each case breaks one file the way a modder's slip or a bad copy does. A runner copies a
// sound game folder (the demo), applies one case and runs the game or lint on it; `gameSays`
// and `lintSays` are parts of the one line each must print about it.
struct DamageCase {
    // Label for the case, shown when a check on it fails.
    std::string name;
    std::string file;  // the damaged file, relative to the folder, with '/'
    std::string gameSays;  // "" when the game has nothing to say (it must still exit normally)
    std::string lintSays;  // "FILE:LINE: error: ..." prefix lint starts its finding with
    // Changes the folder under `root` in place. It may rewrite files other than `file`, as the
    // 32-bit extremes case does with five tables.
    std::function<void(const std::filesystem::path& root)> apply;
};

namespace damage {

// Whatever is at `path` is removed first, so a maker can make a folder, FIFO or symlink even where
// a file of another kind stood.
inline void Replace(const std::filesystem::path& path, const std::function<void(const std::filesystem::path&)>& make)
{
    std::filesystem::remove_all(path);
    // The parent is created so the maker also works for a file whose folder is not there yet.
    std::filesystem::create_directories(path.parent_path());
    make(path);
}

inline void Folder(const std::filesystem::path& p)
{
    // Puts a subfolder inside so the path is a non-empty directory rather than an empty one.
    std::filesystem::create_directories(p / "inside");
}
// Opening a FIFO for reading blocks until a writer opens it, so a reader that does not check the
// kind can hang on this path.
inline void Pipe(const std::filesystem::path& p)
{
    ::mkfifo(p.c_str(), 0600);
}
inline void Device(const std::filesystem::path& p)
{
    // A symlink to the zero device, so that opening the path reaches a character device.
    std::filesystem::create_symlink("/dev/zero", p);
}
// `bytes` is captured by value, so the returned maker stays valid after the argument is gone and
// can be called more than once.
inline std::function<void(const std::filesystem::path&)> Bytes(std::string bytes)
{
    return [bytes](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary) << bytes; };
}

// An 8-bit run-length picture of the given size whose data is `stream`.
inline std::string Rle8Picture(int32_t width, int32_t height, const std::string& stream)
{
    // Starts from a valid one-pixel 8-bit picture with a two-colour palette; its pixel data is
    // thrown away just below.
    std::string bytes = MakeBmp(1, 1, 8, {0x000000, 0xFF0000}, [](int, int) { return 0u; });
    // Keeps the 14-byte file header, the 40-byte info header and two 4-byte palette entries, 62
    // bytes in all, so `stream` follows straight after the palette.
    bytes.resize(14 + 40 + 8);
    // Writes `v` little-endian, as BMP header fields are stored.
    auto set32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
    };
    // Width and height are set to the claimed size, whatever the length of `stream`, so the header
    // can promise far more pixels than the data holds.
    set32(18, uint32_t(width));
    set32(22, uint32_t(height));
    // Sets the compression field to 1, the BMP code for 8-bit run-length data.
    set32(30, 1);
    // File size field: with a 1000-byte stream it is 62 + 1000 = 1062.
    set32(2, uint32_t(bytes.size() + stream.size()));
    return bytes + stream;
}

inline std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace damage

// The cases for a copy of the demo: every kind of file, every way of breaking it.
inline std::vector<DamageCase> DamageCases()
{
    using namespace damage;
    // Turns a path maker into an `apply` that acts on `root / file`; `file` and `make` are copied
    // into the callback, so it outlives this call.
    auto replaced = [](const std::string& file, std::function<void(const std::filesystem::path&)> make) {
        return [file, make](const std::filesystem::path& root) { Replace(root / file, make); };
    };
    // A row of `fields` numbers after its name, alternating INT_MAX and INT_MIN from `first`.
    auto extremes = [](const std::string& name, int fields, int first) {
        std::string row = name;
        // Row i starts with INT_MAX when i is even, so the tables' rows alternate their first
        // sign. For example, ("C1", 3, 1) gives "C1,-2147483648,2147483647,-2147483648".
        for (int i = first; i < first + fields; ++i)
            row += i % 2 ? ",-2147483648" : ",2147483647";
        return row + "\n";
    };
    std::vector<DamageCase> cases = {
        {"folder for a table", "DAT/char.dat", "DAT\\char.dat is a folder", "DAT/char.dat:1: error: is a folder",
         replaced("DAT/char.dat", Folder)},
        {"pipe for a table", "DAT/monster.dat", "DAT\\monster.dat is a named pipe", "DAT/monster.dat:1: error: is a named pipe",
         replaced("DAT/monster.dat", Pipe)},
        {"device for a table", "DAT/wepon.dat", "DAT\\wepon.dat is a device", "DAT/wepon.dat:1: error: is a device",
         replaced("DAT/wepon.dat", Device)},
        {"folder for a script", "SIN/main.sin", "SIN/main.sin is a folder", "SIN/main.sin:1: error: is a folder",
         replaced("SIN/main.sin", Folder)},
        {"pipe for a script", "SIN/prom.sin", "SIN/prom.sin is a named pipe", "SIN/prom.sin:1: error: is a named pipe",
         replaced("SIN/prom.sin", Pipe)},
        {"device for a script", "SIN/levelup.sin", "SIN/levelup.sin is a device", "SIN/levelup.sin:1: error: is a device",
         replaced("SIN/levelup.sin", Device)},
        {"folder for a picture", "BMP/TITLE.BMP", "BMP\\TITLE.BMP is a folder", "BMP/TITLE.BMP:1: error: picture",
         replaced("BMP/TITLE.BMP", Folder)},
        {"pipe for a picture", "BMP/LOGO.BMP", "BMP\\LOGO.BMP is a named pipe", "BMP/LOGO.BMP:1: error: picture",
         replaced("BMP/LOGO.BMP", Pipe)},
        {"pipe for music", "MUSIC/open.mid", "MUSIC/open.mid is a named pipe", "MUSIC/open.mid:1: error: is a named pipe",
         replaced("MUSIC/open.mid", Pipe)},
        {"device for a sound", "MUSIC/select_se.wav", "MUSIC\\select_se.wav\": is a device",
         "MUSIC/select_se.wav:1: error: is a device", replaced("MUSIC/select_se.wav", Device)},
        {"music that does not parse", "MUSIC/open.mid", "", "MUSIC/open.mid:1: error: music that does not parse",
         replaced("MUSIC/open.mid", Bytes("MThd garbage"))},
        {"PNG data under a picture's name", "BMP/TITLE.BMP", "BMP\\TITLE.BMP (not a BMP picture: this is PNG data)",
         "BMP/TITLE.BMP:1: error: picture the game cannot show: not a BMP picture: this is PNG data",
         replaced("BMP/TITLE.BMP", Bytes(std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)))},
        {"picture over 8192 pixels on a side", "BMP/TITLE.BMP", "BMP\\TITLE.BMP (9000 pixels wide, more than 8192)",
         "BMP/TITLE.BMP:1: error: picture the game cannot show: 9000 pixels wide, more than 8192",
         replaced("BMP/TITLE.BMP", Bytes(Rle8Picture(9000, 9000, std::string(1000, '\x01'))))},
        {"tiny picture claiming 8192 x 8192", "BMP/TITLE.BMP",
         "BMP\\TITLE.BMP: its header claims 8192 x 8192 pixels, 256 MiB decoded",
         "BMP/TITLE.BMP:1: error: picture that shows but costs the game dearly: its header claims 8192 x 8192",
         replaced("BMP/TITLE.BMP", Bytes(Rle8Picture(8192, 8192, std::string("\x10\x01\x00\x01", 4))))},
        {"run-length picture cut short", "BMP/TITLE.BMP", "BMP\\TITLE.BMP: run-length data ends",
         "BMP/TITLE.BMP:1: error: picture the game cannot show: run-length data ends",
         replaced("BMP/TITLE.BMP", Bytes(Rle8Picture(800, 625, std::string("\xff\x01\xff\x01\x00", 5))))},
        {"a word where a number belongs", "DAT/charskill.dat", "DAT\\charskill.dat:1: field \"effect\"",
         "DAT/charskill.dat:1: error: field \"effect\"",
         [](const std::filesystem::path& root) {
             std::string t = ReadFile(root / "DAT/charskill.dat");
             // Swaps the first comma and the character after it for ",fire", so a one-digit first
             // field becomes the word "fire"; with more digits, the rest stay after it, as in "12"
             // giving "fire2".
             t.replace(t.find(','), 2, ",fire");
             std::ofstream(root / "DAT/charskill.dat", std::ios::binary) << t;
         }},
        {"too many fields", "DAT/subunit.dat", "DAT\\subunit.dat:1: 13 fields", "DAT/subunit.dat:1: error: 13 fields",
         [](const std::filesystem::path& root) {
             std::string t = ReadFile(root / "DAT/subunit.dat");
             // Adds one more field to the end of the first row, just before its newline.
             t.insert(t.find('\n'), ",9");
             std::ofstream(root / "DAT/subunit.dat", std::ios::binary) << t;
         }},
        {"too few fields", "DAT/acc.dat", "DAT\\acc.dat:1: field", "DAT/acc.dat:1: error: field",
         [](const std::filesystem::path& root) {
             std::string t = ReadFile(root / "DAT/acc.dat");
             // The first row is replaced by a name and just two numbers; later rows are left as
             // they are.
             t.replace(0, t.find('\n'), "ring,1,2");
             std::ofstream(root / "DAT/acc.dat", std::ios::binary) << t;
         }},
        {"table cut short", "DAT/dungeon.dat", "DAT\\dungeon.dat:2: row cut short", "DAT/dungeon.dat:2: error: row cut short",
         [](const std::filesystem::path& root) {
             std::string t = ReadFile(root / "DAT/dungeon.dat");
             // Keeps the first row with its newline and only four characters of the second, so the
             // table ends partway through row 2.
             std::ofstream(root / "DAT/dungeon.dat", std::ios::binary) << t.substr(0, t.find('\n') + 5);
         }},
        {"empty character table", "DAT/char.dat", "DAT\\char.dat: has 0 rows", "DAT/char.dat:1: error: has 0 rows",
         replaced("DAT/char.dat", Bytes(""))},
        {"names that differ only in case", "BMP/title.bmp", "TITLE.BMP and title.bmp differ only in letter case",
         "BMP/TITLE.BMP:1: error: differs only in letter case from title.bmp",
         [](const std::filesystem::path& root) {
             // A second copy whose name differs only in letter case; both exist only on a file
             // system that tells case apart.
             std::filesystem::copy_file(root / "BMP/TITLE.BMP", root / "BMP/title.bmp");
         }},
        // Every number at the 32-bit extremes: the game must do its arithmetic on them without
        // overflowing. Nothing is wrong with the table as such, so nothing is said.
        {"every field at the 32-bit extremes", "DAT/char.dat", "", "",
         [extremes](const std::filesystem::path& root) {
             // Rows per table here: 16 characters with 24 fields, 8 monsters with 21, and 39 units
             // with 11.
             std::string characters, monsters, units;
             for (int i = 0; i < 16; ++i)
                 characters += extremes("C" + std::to_string(i), 24, i);
             for (int i = 0; i < 8; ++i)
                 monsters += extremes("M" + std::to_string(i), 21, i);
             for (int i = 0; i < 39; ++i)
                 units += extremes("U" + std::to_string(i), 11, i);
             std::ofstream(root / "DAT/char.dat", std::ios::binary) << characters;
             std::ofstream(root / "DAT/monster.dat", std::ios::binary) << monsters;
             // The same unit rows are written to the weapon, accessory and subunit tables.
             std::ofstream(root / "DAT/wepon.dat", std::ios::binary) << units;
             std::ofstream(root / "DAT/acc.dat", std::ios::binary) << units;
             std::ofstream(root / "DAT/subunit.dat", std::ios::binary) << units;
         }},
    };
    // Returned by value; each case's callbacks own everything they capture.
    return cases;
}
