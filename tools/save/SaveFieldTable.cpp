/*
 * Turns a game state into a flat list of named fields that point straight into that state, and
 * applies "NAME=VALUE" assignments through such a list. SaveFieldTable runs VisitSaveFields with a
 * collector that appends one entry per visited value, tagging each entry with the character most
 * recently announced. SetSaveField resolves the name with FindField, then converts the value and
 * stores it in place. FindField handles plain, per-character and list-element names, and it finds
 * numbered script variables by matching addresses against a scratch state's table. A table stays
 * valid only while the state it was built from stays alive and in place.
 */
#include "save/SaveFieldTable.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include "data/GameState.h"
#include "data/SaveSlots.h"
#include "data/TextEncoding.h"

namespace {

// Receives the visitor's calls in visit order. Each Bytes, Int or Ints call adds one entry and
// Reserved adds none, so reserved bytes never appear in the table.
class FieldCollector {
public:
    explicit FieldCollector(std::vector<SaveField>& fields) : m_fields(fields) {}
    // Fields visited after this call are tagged with character c until the next call. Before any
    // call they carry -1.
    void Character(int c) { m_character = c; }
    void Reserved() {}
    void Bytes(const char* name, char* text, size_t size)
    {
        m_fields.push_back({m_character, name, SaveField::Kind::Text, nullptr, 0, text, size});
    }
    void Int(const char* name, int32_t& value)
    {
        m_fields.push_back({m_character, name, SaveField::Kind::Int, &value, 1, nullptr, 0});
    }
    void Ints(const char* name, int32_t* values, int count)
    {
        m_fields.push_back({m_character, name, SaveField::Kind::Ints, values, count, nullptr, 0});
    }

private:
    std::vector<SaveField>& m_fields;
    int m_character = -1;
};

// Splits on every dot and keeps empty pieces: "a..b" gives "a", "", "b", and "a." gives "a", "".
// The last piece is taken when find returns npos, since substr then runs to the end.
std::vector<std::string> SplitDots(const std::string& name)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t dot = name.find('.', start);
        parts.push_back(name.substr(start, dot - start));
        if (dot == std::string::npos)
            return parts;
        start = dot + 1;
    }
}

// A whole number in [low, high] written in plain decimal digits with an optional sign.
bool ParseWhole(const std::string& text, long long low, long long high, long long& out)
{
    // strtoll would skip leading whitespace on its own, so it is refused here. A leading '+' or
    // '-' still passes.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])))
        return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    // The end pointer must reach the terminator, and ERANGE catches values past long long before
    // the range check. So "12x" and "99999999999999999999" both fail.
    return *end == '\0' && errno != ERANGE && out >= low && out <= high;
}

struct FieldPlace {
    SaveField* field = nullptr;
    int index = 0;
};

// The field a numbered script variable designates. The variables are bound to a scratch state
// and its own table, which lists the fields in the same order as the one being set.
std::string FindVariable(std::vector<SaveField>& table, const std::string& name, long long n, FieldPlace& place)
{
    auto scratch = std::make_unique<GameState>();
    ScriptVarTable vars{};
    int32_t ruler = 0, actionDone = 0, gameEnd = 0, castleBattle = 0;
    // ruler, actionDone, gameEnd and castleBattle are locals of this function. A variable bound to
    // one of them matches no table entry and gets the second refusal below.
    BuildScriptVariables(vars, *scratch, ruler, actionDone, gameEnd, castleBattle);
    const int32_t* cell = vars[size_t(n)];
    if (!cell)
        return "no field " + name + ": script variable " + std::to_string(n) + " designates no game value";
    const std::vector<SaveField> scratchTable = SaveFieldTable(*scratch);
    // Entry i of the scratch table stands for entry i of the caller's table. When cell equals
    // element e of a scratch entry, element e of the caller's entry is chosen. Text entries have
    // count 0 and are never matched.
    for (size_t i = 0; i < scratchTable.size() && i < table.size(); ++i)
        for (int e = 0; e < scratchTable[i].count; ++e)
            if (scratchTable[i].ints + e == cell) {
                place = {&table[i], e};
                return "";
            }
    return "no field " + name + ": script variable " + std::to_string(n) +
           " is a value of the running game, not kept in a save slot";
}

// "char.C.NAME[.I]" or "NAME[.I]"; an element index only (and always) for a list field. The
// dump's own spelling, "char C NAME" with spaces, names the same field, and "flag.N" (or "N")
// the field numbered script variable N designates.
std::string FindField(std::vector<SaveField>& table, const std::string& written, FieldPlace& place)
{
    std::string name;
    // Leading spaces and spaces after a dot are dropped, and other spaces become dots: "char 2
    // hp" gives "char.2.hp".
    for (char c : written)
        if (c != ' ' || (!name.empty() && name.back() != '.'))
            name += c == ' ' ? '.' : c;
    // Trailing dots are trimmed, so "week " (from "week =3") becomes "week".
    while (!name.empty() && name.back() == '.')
        name.pop_back();
    if (name.empty())
        return "no field named";
    std::vector<std::string> parts = SplitDots(name);
    long long n = 0;
    // A bare whole number is read as a script variable before any field name is tried. 0, and
    // numbers past the last variable, fall through to the name lookup.
    if (parts.size() == 1 && ParseWhole(parts[0], 1, kScriptVarCount - 1, n))
        return FindVariable(table, name, n, place);
    if (parts.size() == 2 && (parts[0] == "flag" || parts[0] == "var")) {
        if (!ParseWhole(parts[1], 1, kScriptVarCount - 1, n))
            return "no field " + name + " (script variables are " + parts[0] + ".1 to " + parts[0] + "." +
                   std::to_string(kScriptVarCount - 1) + ")";
        return FindVariable(table, name, n, place);
    }
    int character = -1;
    if (parts[0] == "char") {
        long long c = 0;
        // "char.2" alone has fewer than three parts and is refused. After the check the two
        // leading parts are dropped, so parts[0] is the field name.
        if (parts.size() < 3 || !ParseWhole(parts[1], 0, kGameCharacters - 1, c))
            return "no field " + name + " (characters are char.0 to char." + std::to_string(kGameCharacters - 1) + ")";
        character = int(c);
        parts.erase(parts.begin(), parts.begin() + 2);
    }
    // The first entry with a matching character and name is taken. Kingdom fields have character
    // -1, so "hp" without a char prefix never reaches a character's field.
    for (SaveField& f : table) {
        if (f.character != character || parts[0] != f.name)
            continue;
        const bool list = f.kind == SaveField::Kind::Ints;
        // Example: for a list of count 4, "kingdomValues" gets the hint naming ".0 to .3", and
        // "kingdomValues.4" fails the element range check below.
        if (parts.size() != (list ? 2u : 1u))
            return list ? name + " names a list: add the element, " + name + ".0 to " + name + "." +
                              std::to_string(f.count - 1)
                        : "no field " + name;
        long long i = 0;
        if (list && !ParseWhole(parts[1], 0, f.count - 1, i))
            return "no field " + name + " (elements 0 to " + std::to_string(f.count - 1) + ")";
        // i stays 0 for Int and Text fields, which hold a single value.
        place = {&f, int(i)};
        return "";
    }
    return "no field " + name;
}

} // namespace

// The returned entries point into state and go stale once state is destroyed or moved.
std::vector<SaveField> SaveFieldTable(GameState& state)
{
    std::vector<SaveField> fields;
    FieldCollector collector(fields);
    VisitSaveFields(state, collector);
    return fields;
}

std::string SetSaveField(std::vector<SaveField>& table, const std::string& assignment)
{
    // Only the first '=' splits, so the value itself may contain '='.
    const size_t equals = assignment.find('=');
    if (equals == std::string::npos)
        return assignment + ": not NAME=VALUE";
    const std::string name = assignment.substr(0, equals);
    const std::string value = assignment.substr(equals + 1);
    FieldPlace place;
    // The lookup and every check finish before any write, which is what keeps a refused assignment
    // from touching the state.
    if (std::string error = FindField(table, name, place); !error.empty())
        return error;
    SaveField& f = *place.field;
    if (f.kind == SaveField::Kind::Text) {
        std::optional<std::string> gbk = Utf8ToGbk(value);
        if (!gbk)
            return name + ": the text is not UTF-8 that code page 936 can hold";
        // The field keeps its terminating zero.
        if (gbk->size() >= f.size)
            return name + ": at most " + std::to_string(f.size - 1) + " bytes, not " + std::to_string(gbk->size());
        // The whole field is zeroed first so that no bytes of a longer earlier text survive behind
        // the new one. With size 16, a 3-byte name leaves 13 zero bytes.
        std::memset(f.text, 0, f.size);
        std::memcpy(f.text, gbk->data(), gbk->size());
        return "";
    }
    long long v = 0;
    // The value is bounded to the int32_t range here, so the cast below keeps it exactly.
    if (!ParseWhole(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), v))
        return name + ": '" + value + "' is not a whole number from -2147483648 to 2147483647";
    f.ints[place.index] = int32_t(v);
    return "";
}
