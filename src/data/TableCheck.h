#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Finds what a table writer got wrong in a line of a data table, without changing how the
// loader reads it: a row with a word where a number belongs still loads with the number the
// loader makes of it, a row with too few fields is still skipped. Each faulty line gets one
// message naming the first faulty field by its column name.

// Where a fault is: a game path such as "DAT\\char.dat" and a 1-based line, 0 for the whole file.
using TableFaultReport = std::function<void(std::string_view file, int line, const std::string& message)>;

// The fault of one line of table `tableIndex` (an index into kDataTableFiles), as the loader
// gets it (with its LF when it had one); nothing for a sound row or a blank line. A last line
// without its LF and without all its fields is a row cut short. `cutByNul`: the row had a NUL
// byte, where the loader's row ends.
std::optional<std::string> CheckTableLine(int tableIndex, std::string_view line, bool cutByNul = false);

// What is wrong with a table as a whole once loaded with `rows` rows: nothing, or why the
// game cannot play with it (no party, no dungeon floors).
std::optional<std::string> CheckTableRowCount(int tableIndex, size_t rows);

// Reports every faulty line of one table file's bytes.
void CheckTableLines(int tableIndex, std::string_view bytes, const TableFaultReport& report);

// The stderr form: "corvan: FILE:LINE: message".
void PrintTableFault(std::string_view file, int line, const std::string& message);
