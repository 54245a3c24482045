// What a line says against what the engine makes of it: commands it does not know, expressions
// it reads differently, choices with no label, enemies with no table row, texts too long for
// their balloon.
#include "lint/Linter.h"

#include <algorithm>
#include <cctype>

#include "data/DataTables.h"

namespace lint {

namespace {

// The commands in the order the interpreter tries them; a line is taken by the first keyword
// it begins with, so "#ENDING" is "#END".
constexpr const char* kKeywords[] = {"#JMP",   "#SUB",   "#RET",   "#YNSEL", "#SEL",    "#ROLL",   "#WAIT",
                                     "#SPEED", "#PICTURE", "#LAY", "#FINIT", "#UFACE",  "#LFACE",  "#FIGHT",
                                     "#COMSTART", "#MSTART", "#MCONT", "#MINIT", "#REPAIR", "#SAVE", "#MUSIC",
                                     "#SOUND", "#END",   "#LABEL", "##",     "#$",      "#ALIAS",  "#IF"};

int EditDistance(const std::string& a, const std::string& b)
{
    std::vector<int> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = int(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (size_t j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The command word of an unknown line: "#" and the letters up to the first space or comma.
std::string CommandWord(const std::string& line)
{
    size_t end = 1;
    while (end < line.size() && line[end] != ' ' && line[end] != ',' && line[end] != '\r' && line[end] != '\n')
        ++end;
    return line.substr(0, end);
}

std::string Suggestion(const std::string& word)
{
    std::string upper = word;
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    const char* best = nullptr;
    int bestDistance = 3;
    for (const char* k : kKeywords) {
        const int d = EditDistance(upper, k);
        if (d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    return best ? std::string(" (did you mean ") + best + "?)" : "";
}

// What is wrong with an operand of "#$" or "#IF": a number, or "$" and a variable's name.
std::string OperandFault(const std::string& text, const char* side)
{
    if (text.empty())
        return std::string("the ") + side + " operand is empty and reads as 0";
    if (text[0] == '$')
        return text.size() > 1 ? "" : std::string("the ") + side + " operand \"$\" names no variable";
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    bool digits = i < text.size();
    for (; i < text.size(); ++i)
        digits = digits && std::isdigit(static_cast<unsigned char>(text[i]));
    if (digits)
        return "";
    return std::string("the ") + side + " operand " + Quoted(text) + " is neither a number nor a $variable; it reads as " +
           std::to_string(ScriptAtoi(text)) + " (one operation per line)";
}

std::string ExpressionFault(const std::string& line)
{
    std::string text = WithoutSpaces(line.substr(2));
    if (FindByte(text, '=') < 0)
        return "assignment without \"=\": the game sets " + Quoted(text) + " to 0";
    SplitFirst(text, '=');
    char op = 0;
    for (char c : {'+', '-', '*', '/'})
        if (text.find(c) != std::string::npos)
            op = c;
    if (!op)
        return OperandFault(text, "right");
    std::string right = text;
    const std::string left = SplitFirst(right, op);
    // "#$x=-5" is how a negative number is written: an empty left side before "-".
    std::string fault = left.empty() && op == '-' ? "" : OperandFault(left, "left");
    if (fault.empty())
        fault = OperandFault(right, "right");
    return fault;
}

std::string ConditionFault(const std::string& line)
{
    std::string text = WithoutSpaces(line.size() > 4 ? line.substr(4) : std::string());
    const std::string condition = SplitFirst(text, ',');
    for (const char* op : {">=", "<=", "==", "!=", ">", "<"}) {
        const size_t at = condition.find(op);
        if (at == std::string::npos || at == 0)
            continue;
        std::string fault = OperandFault(condition.substr(0, at), "left");
        return fault.empty() ? OperandFault(condition.substr(at + std::string(op).size()), "right") : fault;
    }
    return "condition " + Quoted(condition) + " has no comparison (>=, <=, ==, !=, >, <) and is always false";
}

// The balloons hold 7 rows of 460 pixels in a 26-pixel face. A double-byte character is taken
// as 24 pixels wide and an ASCII one as 6, less than any face draws them, so a text reported
// here overflows whatever the face.
constexpr int kBalloonWidth = 460, kBalloonRows = 7, kWideWidth = 24, kNarrowWidth = 6;

bool TooLongForBalloon(std::string_view text)
{
    int width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size()) {
            width += kWideWidth;
            ++i;
        } else {
            width += kNarrowWidth;
        }
    }
    return (width + kBalloonWidth - 1) / kBalloonWidth > kBalloonRows;
}

} // namespace

void Linter::CheckGrammar(Script& s)
{
    for (int i = 0; i < s.engine.GetLineCount(); ++i) {
        const std::string& line = s.engine.GetLine(i);
        const int fileLine = s.fileLines[size_t(i)];
        if (line.empty())
            continue;
        if (line[0] == ',' || line[0] == '\'' || (line[0] != '#' && line[0] != '@' && !BeginsWith(line, "%%"))) {
            std::string text = line[0] == ',' || line[0] == '\'' ? line.substr(1) : line;
            if (line[0] == ',' || line[0] == '\'')
                SplitFirst(text, ' ');
            if (TooLongForBalloon(text))
                Warn(s.shownPath, fileLine,
                     "text too long for its balloon (7 rows of about 19 characters): the rest is cut off; "
                     "split it over two lines");
            continue;
        }
        if (line[0] != '#' || line.size() <= 1)
            continue;
        if (BeginsWith(line, "#YNSEL") || BeginsWith(line, "#SEL")) {
            std::string rest = RestOfLine(line);
            // Every item line is consumed, also past the fourteen the list can show.
            const int n = std::min(ScriptAtoi(SplitFirst(rest, ',')), s.engine.GetLineCount());
            for (int k = 1; k <= n && i + k < s.engine.GetLineCount(); ++k) {
                const std::string& item = s.engine.GetLine(i + k);
                std::string choice = RestOfLine(item);
                // A comma the reader swallowed is reported where the line is read.
                if (BeginsWith(item, "#S") && choice.find(',') == std::string::npos)
                    Report(s.shownPath, s.fileLines[size_t(i + k)],
                           "choice " + Quoted(choice) + " has no label: picking it goes on after the choice; write \"#S " +
                               choice + ",LABEL\" (or end it with \",\" to go on on purpose)");
            }
            i += std::max(n, 0);
            continue;
        }
        if (BeginsWith(line, "#$")) {
            if (std::string fault = ExpressionFault(line); !fault.empty())
                Report(s.shownPath, fileLine, "expression: " + fault);
            continue;
        }
        if (BeginsWith(line, "#IF")) {
            if (std::string fault = ConditionFault(line); !fault.empty())
                Report(s.shownPath, fileLine, "#IF: " + fault);
            continue;
        }
        if (BeginsWith(line, "#FINIT")) {
            std::string rest = RestOfLine(line);
            for (int slot = 0; slot < 4 && !rest.empty(); ++slot) {
                const int monster = ScriptAtoi(SplitFirst(rest, ','));
                if (monster >= 0 && size_t(monster) >= g_monsters.size())
                    Report(s.shownPath, fileLine,
                           "#FINIT: monster " + std::to_string(monster) + " has no row in " + m_monsterLines.shownPath +
                               " (it has " + std::to_string(g_monsters.size()) + "); the slot stays empty");
            }
            continue;
        }
        if (BeginsWith(line, "##") && line.size() > 2 && FindByte(line, ' ') < 0) {
            Warn(s.shownPath, fileLine,
                 Quoted(line) + " names the empty label: a label's name is the text after the first "
                 "space; write \"## " + line.substr(2) + "\"");
            continue;
        }
        const bool known = std::any_of(std::begin(kKeywords), std::end(kKeywords),
                                       [&](const char* k) { return BeginsWith(line, k); });
        if (known)
            continue;
        const std::string word = CommandWord(line);
        if (word == "#S")
            Warn(s.shownPath, fileLine, "a choice line outside a #SEL or #YNSEL; the game ignores it");
        else
            Warn(s.shownPath, fileLine,
                 "unknown command " + Quoted(word) + "; the game ignores the line" + Suggestion(word));
    }
}

} // namespace lint
