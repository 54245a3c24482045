// Script statements as the engine reads them: jump and choice targets, assignments, loops that never wait.
#include "lint/Linter.h"

#include <algorithm>
#include <cstring>
#include <cctype>
#include <map>
#include <set>

#include "audio/WaveFile.h"
#include "data/ConstantTables.h"
#include "data/DataTables.h"
#include "data/GameState.h"
#include "data/TableCheck.h"
#include "gfx/BitmapLoader.h"
#include "modes/BootMode.h"
#include "platform/FileLookup.h"
#include "platform/FileReader.h"
#include "platform/headless/MidiLength.h"
#include "script/ScriptEngine.h"

namespace lint {

// Walks the stored bytes the way the reader splits them and records, for each engine line, the
// 1-based file line it starts on. Entries stay 1 for engine lines never reached, which happens
// when a raw 0xFF byte stops the walk early, and a negative count gives an empty vector. For
// example, "#" followed by "AB\nCD\n" with 2 engine lines gives {1, 2}.
std::vector<int> FileLinesOf(std::string_view bytes, int engineLines)
{
    std::vector<int> lines(size_t(std::max(engineLines, 0)), 1);
    // When the storage mark is anything but '#', every later byte is bitwise complemented before
    // it is read. The 0xFF stop is tested on the raw byte, before complementing.
    const bool complemented = !bytes.empty() && bytes[0] != '#';
    size_t pos = 1;  // the first byte is the storage mark
    int fileLine = 1;
    for (int i = 0; i < engineLines; ++i) {
        lines[size_t(i)] = fileLine;
        int state = 0;
        while (pos < bytes.size()) {
            unsigned char b = static_cast<unsigned char>(bytes[pos++]);
            if (b == 0xFF)
                return lines;
            if (complemented)
                b = static_cast<unsigned char>(~b);
            // fileLine counts every LF, whether or not it ends the engine line, so a swallowed
            // line end moves the start of later engine lines down.
            if (b == '\n')
                ++fileLine;
            // A CR or LF ends the line or is skipped only in state 0. One read as either of the
            // two bytes after a lead byte, in state 1 or 2, stays inside the current engine line.
            if (state == 0 && (b == '\r' || b == '\n')) {
                if (b == '\n')
                    break;
                continue;
            }
            // Moves 1 to 2 and 2 back to 0 before the lead test, so the second byte after a lead
            // can itself open a new pair.
            state = state == 2 ? 0 : state == 1 ? 2 : state;
            if (state == 0 && IsLeadByte(b))
                state = 1;
        }
    }
    return lines;
}

// Reports a jump, call, choice or #IF target that FindLabel leaves at 0, at the file line of
// engine line `line`. `what` is the keyword shown in the finding, and a resolved target gives no
// finding.
void Linter::CheckTarget(Script& s, int line, const std::string& what, const std::string& target)
{
    int found = s.engine.FindLabel(target);
    if (found != 0)
        return;
    const int fileLine = s.fileLines[size_t(line)];
    // A label on the first line resolves to 0, "no such label", like a missing one.
    const std::string& first = s.engine.GetLine(0);
    // Only the first line gets this message: it must begin with #LABEL or ##, and its argument
    // after the first space must equal the target exactly.
    if ((BeginsWith(first, "#LABEL") || BeginsWith(first, "##")) && RestOfLine(first) == target) {
        Report(s.shownPath, fileLine,
               what + " " + Quoted(target) + " is defined on the first line, where no jump can reach it");
        return;
    }
    Report(s.shownPath, fileLine,
           what + " " + Quoted(target) + " names no label; the script would stay put" + MissingLabelNote(s, target));
}

// Reports an assignment to a numbered variable the game state holds no value for. A target that
// ScriptAtoi reads as positive is used directly; otherwise it must be a key of `aliases`, and a
// name that is neither passes without a finding.
void Linter::CheckAssignment(Script& s, int line, const std::string& target, const std::map<std::string, int>& aliases)
{
    int32_t number = ScriptAtoi(target);
    std::string through;
    if (number <= 0) {
        auto alias = aliases.find(target);
        if (alias == aliases.end())
            return;
        number = alias->second;
        through = " (through the alias " + Quoted(target) + ")";
    }
    // The bound test comes first, so m_vars is never indexed past its end. number is above 0 here
    // because direct numbers must be, and aliases are only stored with positive numbers.
    if (number >= kScriptVarCount || !m_vars[size_t(number)])
        Report(s.shownPath, s.fileLines[size_t(line)],
               "numbered variable " + std::to_string(number) + through +
                   " designates no game value; the assignment is lost");
}

void Linter::CheckScriptStatements(Script& s)
{
    // Aliases bind names to numbered variables wherever they stand; assignments through them
    // write the variable they name.
    std::map<std::string, int> aliases;
    // This first pass covers the whole script, so an assignment above its #ALIAS line still
    // resolves. With two #ALIAS lines for one name, the later one wins.
    for (int i = 0; i < s.engine.GetLineCount(); ++i) {
        const std::string& line = s.engine.GetLine(i);
        if (BeginsWith(line, "#ALIAS")) {
            std::string rest = RestOfLine(line);
            std::string name = SplitFirst(rest, ',');
            // An alias is kept only when its number is positive and its name does not itself read
            // as a positive number, so a numeric target is never redirected.
            if (ScriptAtoi(rest) > 0 && ScriptAtoi(name) <= 0)
                aliases[name] = ScriptAtoi(rest);
        }
    }

    for (int i = 0; i < s.engine.GetLineCount(); ++i) {
        const std::string& line = s.engine.GetLine(i);
        const int fileLine = s.fileLines[size_t(i)];
        // Keywords in the order the interpreter tries them.
        if (BeginsWith(line, "@"))
            continue;
        if (BeginsWith(line, "#JMP") || BeginsWith(line, "#SUB")) {
            // substr(0, 4) puts the keyword, "#JMP" or "#SUB", in the finding.
            CheckTarget(s, i, line.substr(0, 4), RestOfLine(line));
        } else if (BeginsWith(line, "#RET")) {
            continue;
        } else if (BeginsWith(line, "#YNSEL") || BeginsWith(line, "#SEL")) {
            const std::string keyword = BeginsWith(line, "#YNSEL") ? "#YNSEL" : "#SEL";
            std::string rest = RestOfLine(line);
            // The first comma field is the item count; the next n engine lines must be the #S
            // items. For "#SEL 2" with one #S line before the script ends, the finding is "wants 2
            // items and the script ends after 1".
            const int n = ScriptAtoi(SplitFirst(rest, ','));
            for (int k = 1; k <= n; ++k) {
                const int at = i + k;
                const std::string& item = s.engine.GetLine(at);
                if (at >= s.engine.GetLineCount()) {
                    Report(s.shownPath, fileLine,
                           keyword + " wants " + std::to_string(n) + " items and the script ends after " +
                               std::to_string(k - 1));
                    break;
                }
                // A non-#S item is reported, and the scan goes on to the next item instead of
                // stopping.
                if (!BeginsWith(item, "#S")) {
                    Report(s.shownPath, fileLine,
                           keyword + " item " + std::to_string(k) + " is not a #S line; the player sees \"Detected Error\"");
                    continue;
                }
                // The item's argument loses its first comma field, and what remains is the target
                // label.
                std::string choice = RestOfLine(item);
                SplitFirst(choice, ',');
                // An empty target is the writer's way to go on after the choice.
                if (!choice.empty())
                    CheckTarget(s, at, "#S", choice);
            }
            // Skips the item lines so they are not read again as statements. A count of 0 or less
            // skips nothing.
            if (n > 0)
                i += n;
        } else if (BeginsWith(line, "#PICTURE")) {
            CheckAsset(s.shownPath, fileLine, "picture", "BMP\\" + RestOfLine(line));
        } else if (BeginsWith(line, "#LAY")) {
            std::string rest = RestOfLine(line);
            // For #LAY only the first comma field is the picture's file name.
            std::string name = SplitFirst(rest, ',');
            CheckAsset(s.shownPath, fileLine, "picture", "BMP\\" + name);
        } else if (BeginsWith(line, "#MUSIC")) {
            const std::string name = RestOfLine(line);
            // An empty #MUSIC name is not checked at all, while an empty #SOUND name still yields
            // "MUSIC\\" and is checked.
            if (!name.empty())
                CheckAsset(s.shownPath, fileLine, "music", "MUSIC\\" + name);
        } else if (BeginsWith(line, "#SOUND")) {
            CheckAsset(s.shownPath, fileLine, "sound", "MUSIC\\" + RestOfLine(line));
        } else if (BeginsWith(line, "#$")) {
            // Spaces are dropped before splitting at '=', so "#$ 12 = 5" checks variable "12".
            std::string text = WithoutSpaces(line.substr(2));
            CheckAssignment(s, i, SplitFirst(text, '='), aliases);
        } else if (BeginsWith(line, "#IF")) {
            // substr(4) drops "#IF" and the character after it. The first field, the condition, is
            // then discarded, and the next two fields are the labels: for "#IF X,WIN,LOSE", `then`
            // is "WIN" and `text` is "LOSE".
            std::string text = WithoutSpaces(line.size() > 4 ? line.substr(4) : std::string());
            SplitFirst(text, ',');
            const std::string then = SplitFirst(text, ',');
            // An empty label goes on after the #IF, as writers use it.
            if (!then.empty())
                CheckTarget(s, i, "#IF", then);
            if (!text.empty())
                CheckTarget(s, i, "#IF", text);
        }
    }
}

// Lines a scene passes through without showing anything or waiting for the player, and where
// each may go next. A loop made only of them, with no way out, would run until the step limit
// stops the scene.
void Linter::CheckLoops(Script& s)
{
    const int count = s.engine.GetLineCount();
    // Treats as stopping points the lines starting with a quote or a comma, plain text and the
    // listed keywords. Lines of one character or none, '@' lines, "%%" lines and every other '#'
    // command pass through.
    auto waits = [&](const std::string& line) {
        if (line.size() <= 1)
            return false;
        if (line[0] == '\'' || line[0] == ',')
            return true;
        if (line[0] == '@' || BeginsWith(line, "%%"))
            return false;
        if (line[0] != '#')
            return true;  // a line of text
        for (const char* k : {"#SEL", "#YNSEL", "#FIGHT", "#COMSTART", "#END", "#SAVE", "#WAIT", "#ROLL", "#RET"})
            if (BeginsWith(line, k))
                return true;  // #RET counts as a way out: where it returns to is not followed here
        return false;
    };
    auto target = [&](const std::string& label) {
        const int at = label.empty() ? 0 : s.engine.FindLabel(label);
        return at == 0 ? -1 : at + 1;
    };
    // next holds each line's successors, and good marks lines that reach a stopping point or the
    // end. Index `count` stands for past the last line.
    std::vector<std::vector<int>> next(size_t(std::max(count, 0)));
    std::vector<char> good(size_t(std::max(count, 0)) + 1, 0);
    good[size_t(count)] = 1;  // past the last line the scene ends
    for (int i = 0; i < count; ++i) {
        const std::string& line = s.engine.GetLine(i);
        auto& to = next[size_t(i)];
        if (waits(line)) {
            good[size_t(i)] = 1;
        } else if (BeginsWith(line, "#JMP") || BeginsWith(line, "#SUB")) {
            const int t = target(RestOfLine(line));
            // An unresolved jump is followed as falling through to the next line.
            to.push_back(t < 0 ? i + 1 : t);
        } else if (BeginsWith(line, "#IF")) {
            std::string text = WithoutSpaces(line.size() > 4 ? line.substr(4) : std::string());
            SplitFirst(text, ',');
            const int then = target(SplitFirst(text, ','));
            const int otherwise = target(text);
            if (then >= 0)
                to.push_back(then);
            if (otherwise >= 0)
                to.push_back(otherwise);
            // When either branch fails to resolve, falling through is added alongside whichever
            // branch does resolve.
            if (then < 0 || otherwise < 0)
                to.push_back(i + 1);
        } else {
            to.push_back(i + 1);
        }
        // Clamping turns any successor beyond the last line into the end marker, which is good.
        for (int& t : to)
            t = std::min(t, count);
    }
    // Lines that can reach a wait or the end, found backwards until nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        // Each sweep runs from the last line upward, so forward edges settle in one sweep.
        // Backward edges need further sweeps, which is why the loop repeats until a sweep changes
        // nothing.
        for (int i = count - 1; i >= 0; --i)
            if (!good[size_t(i)])
                for (int t : next[size_t(i)])
                    if (good[size_t(t)]) {
                        good[size_t(i)] = 1;
                        changed = true;
                        break;
                    }
    }
    // Report each trap at the jump that closes it.
    for (int i = 0; i < count; ++i) {
        if (good[size_t(i)])
            continue;
        // Only a bad line with a successor at or before itself is reported, so a trap gets one
        // finding per backward jump that closes it, not one per line inside it.
        for (int t : next[size_t(i)])
            if (t <= i) {
                const std::string& label = s.engine.GetLine(std::max(t - 1, 0));
                Report(s.shownPath, s.fileLines[size_t(i)],
                       "loop back to " + Quoted(RestOfLine(label)) +
                           " never reaches a line that waits for the player; the scene would stop at the step limit");
                break;
            }
    }
}

} // namespace lint
