/*
 * Checks each data-table line the way the loader parses it and names the first fault, without
 * changing what loads. ColumnsOf gives a table's column names, how many a row must have and
 * whether the first is text. CheckTableLine splits a row on commas, then checks the field count,
 * the name's length, each numeric field through NumberFault, and finally any extra fields.
 * CheckTableLines walks a file's rows with ForEachTableLine and follows the raw bytes to tell
 * whether a NUL cut a row; it hands each fault to the report callback, of which PrintTableFault is
 * one.
 */
#include "data/TableCheck.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

#include "data/DataRecords.h"
#include "data/DataTables.h"

namespace {

// The columns of each table in file order; a row needs the first `required` of them and the
// loader reads no more than all of them.
struct TableColumns {
    std::vector<const char*> names;
    size_t required;
    bool textFirst;  // the first column is a name, not a number
};

const TableColumns& ColumnsOf(int tableIndex)
{
    // Character rows need 22 of their 25 columns, so the last three may be left off; floor rows
    // have no name column, so all seven of their fields are checked as numbers.
    static const TableColumns kSkill{{"name", "effect", "target", "modifier", "delay", "power", "mpCost", "hpCost",
                                      "useLimit"},
                                     9, true};
    static const TableColumns kUnit{{"name", "hp", "mp", "attack", "defence", "magicDefence", "agility", "magic",
                                     "critical", "command", "sprite", "gold"},
                                    12, true};
    static const TableColumns kCharacter{{"name",   "maxHp",  "maxMp",     "attack",  "defence", "magicDefence",
                                          "agility", "magic",  "critical",  "command", "sprite",  "gold",
                                          "exp",     "spare",  "troopType", "skill1",  "skill2",  "skill3",
                                          "skill4",  "skill5", "skill6",    "skill7",  "level",   "nextExp",
                                          "troopCount"},
                                         22, true};
    static const TableColumns kFloor{{"monster1", "monster2", "monster3", "monster4", "encounterChance", "stepText",
                                      "searchText"},
                                     7, false};
    // Tables 0 and 1 use the skill layout, 4 and 6 the character one and 7 the floor one; every
    // other index, unknown ones included, gets the unit layout.
    switch (tableIndex) {
    case 0:
    case 1: return kSkill;
    case 4:
    case 6: return kCharacter;
    case 7: return kFloor;
    default: return kUnit;
    }
}

bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsBlank(std::string_view text)
{
    for (char c : text)
        if (!IsSpace(c))
            return false;
    return true;
}

// The loader reads a number like atoi: white space, a sign, digits, and ignores the rest. A
// field is a number when nothing but white space follows the digits and the value fits.
std::optional<std::string> NumberFault(std::string_view field)
{
    size_t i = 0;
    while (i < field.size() && IsSpace(field[i]))
        ++i;
    const bool negative = i < field.size() && field[i] == '-';
    if (i < field.size() && (field[i] == '+' || field[i] == '-'))
        ++i;
    const size_t digitsAt = i;
    int64_t value = 0;
    // Each step clamps at INT32_MAX + 2, so a long run of digits cannot overflow int64 and still
    // counts as too large.
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        value = std::min<int64_t>(value * 10 + (field[i] - '0'), int64_t(INT32_MAX) + 2);
    const size_t digitsEnd = i;
    while (i < field.size() && IsSpace(field[i]))
        ++i;
    const std::string read = std::to_string(ReadInt(std::string(field).c_str()));
    // No digits (an empty field, a lone sign, a word) or anything but space after the digits makes
    // a non-number; the quote shows at most 40 bytes, trailing space cut, and "read as" gives what
    // ReadInt makes of the field.
    if (digitsEnd == digitsAt || i != field.size()) {
        std::string shown(field.substr(0, 40));
        while (!shown.empty() && IsSpace(shown.back()))
            shown.pop_back();
        return "\"" + shown + (field.size() > 40 ? "...\"" : "\"") + " is not a number; read as " + read;
    }
    // Beyond 32 bits the loader saturates; say so rather than let a typo pass.
    if (value > (negative ? int64_t(INT32_MAX) + 1 : int64_t(INT32_MAX)))
        return std::string(field.substr(digitsAt - (negative ? 1 : 0), digitsEnd - digitsAt + (negative ? 1 : 0))) +
               " is out of range; read as " + read;
    return std::nullopt;
}

std::string FieldText(const char* name)
{
    return std::string("field \"") + name + "\": ";
}

} // namespace

std::optional<std::string> CheckTableLine(int tableIndex, std::string_view line, bool cutByNul)
{
    // Only the file's last line can lack its LF, unless a NUL byte cut the row first.
    const bool lastLine = !cutByNul && (line.empty() || line.back() != '\n');
    if (cutByNul) {
        line = line.substr(0, line.find('\0'));
        if (!line.empty() && line.back() == '\n')
            line.remove_suffix(1);
    }
    if (!lastLine)
        line.remove_suffix(1);
    // A line of white space only is no row and gets no message.
    if (IsBlank(line))
        return std::nullopt;
    const TableColumns& columns = ColumnsOf(tableIndex);
    std::vector<std::string_view> fields;
    // n commas give n + 1 fields, so a trailing comma adds an empty field.
    for (size_t start = 0;;) {
        const size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    if (fields.size() < columns.required) {
        // fields.size() is below required, which never exceeds names.size(), so it indexes the
        // first missing column: a skill row of 5 fields names "power" and says 5 fields of 9.
        const std::string missing = std::string("field \"") + columns.names[fields.size()] + "\" missing";
        if (cutByNul)
            return "row cut short by a NUL byte: " + missing + "; the row is skipped";
        return lastLine ? "row cut short at the end of the file: " + missing + "; the row is skipped"
                        : missing + ": the row has " + std::to_string(fields.size()) + " fields of " +
                              std::to_string(columns.required) + " and is skipped";
    }
    // Only fields that have a column are checked, in order, so the first bad one is reported;
    // extra fields are reported only when every checked field passes.
    const size_t read = std::min(fields.size(), columns.names.size());
    for (size_t i = 0; i < read; ++i) {
        if (i == 0 && columns.textFirst) {
            // Unit and character names live in a 40-byte field.
            if (tableIndex >= 2 && fields[0].size() >= kRecordNameBytes)
                return FieldText("name") + "longer than " + std::to_string(kRecordNameBytes - 1) +
                       " bytes; cut to fit";
            continue;
        }
        if (auto fault = NumberFault(fields[i]))
            return FieldText(columns.names[i]) + *fault;
    }
    if (fields.size() > columns.names.size())
        return std::to_string(fields.size()) + " fields where a row has " + std::to_string(columns.names.size()) +
               ": everything after field \"" + columns.names.back() + "\" is ignored";
    return std::nullopt;
}

std::optional<std::string> CheckTableRowCount(int tableIndex, size_t rows)
{
    constexpr size_t kGameCharacters = 16;
    // The table-specific minimums are tested first, so an empty character or floor table gets
    // their message instead of "has no rows"; table 6 shares the character layout but needs only
    // one row.
    if (tableIndex == 4 && rows < kGameCharacters)
        return "has " + std::to_string(rows) + " rows; a new game takes its 16 characters from the first 16";
    if (tableIndex == 7 && rows < 2)
        return "has " + std::to_string(rows) + " rows; the dungeon's first floor is row 2 (row 1 is never read)";
    if (rows == 0)
        return "has no rows";
    return std::nullopt;
}

void CheckTableLines(int tableIndex, std::string_view bytes, const TableFaultReport& report)
{
    // Messages name the file by its game path with a backslash, whatever the host.
    const std::string file = std::string("DAT\\") + kDataTableFiles[tableIndex];
    int lineNumber = 0;
    size_t start = 0;
    ForEachTableLine(bytes, [&](char* line) {
        ++lineNumber;
        // The loader sees the row up to its first NUL; the raw line says whether one cut it.
        const size_t end = bytes.find('\n', start);
        const size_t stop = end == std::string_view::npos ? bytes.size() : end + 1;
        const bool cutByNul = bytes.substr(start, stop - start).find('\0') != std::string_view::npos;
        start = stop;
        if (auto fault = CheckTableLine(tableIndex, line, cutByNul))
            report(file, lineNumber, *fault);
    });
}

void PrintTableFault(std::string_view file, int line, const std::string& message)
{
    if (line > 0)
        std::fprintf(stderr, "corvan: %.*s:%d: %s\n", int(file.size()), file.data(), line, message.c_str());
    else
        std::fprintf(stderr, "corvan: %.*s: %s\n", int(file.size()), file.data(), message.c_str());
}
