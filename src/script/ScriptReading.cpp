/*
 * Finds places where the engine's reader will misread a script and describes each one with a way
 * out. FindReadingProblems undoes the storage form, stops early on a byte order mark or UTF-8
 * text, splits the plain text at every LF and checks each physical line together with the line
 * after it. FindLineReadingProblems checks a single line on its own. CheckLine reads the line both
 * as GBK and by the engine's IsLeadByte rule through CLineView, then reports swallowed separators,
 * bytes that are not code page 936 characters, and line ends the reader pairs, in that order.
 * MissingLabelHint uses a loaded engine to explain why a label lookup failed.
 */
#include "script/ScriptReading.h"

#include <cstdio>

#include "script/ScriptEngine.h"

namespace {

// The GBK lead range is wider than IsLeadByte's, which leaves out 0xA0-0xDF and 0xFD-0xFE; a byte
// such as 0xB0 therefore starts a GBK character but is a single byte to the engine.
bool IsGbkLead(unsigned char b)
{
    return b >= 0x81 && b <= 0xFE;
}

// Trail bytes include ASCII from 0x40 upward, so the second byte of a GBK character can equal '@'
// or a letter; ',', ' ', '=' and LF are all below 0x40 and can never be trails.
bool IsGbkTrail(unsigned char b)
{
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

std::string Hex(unsigned char b)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", b);
    return text;
}

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// substr clamps to the line's length, so a line shorter than the keyword compares a shorter prefix
// and fails.
bool Begins(std::string_view line, std::string_view keyword)
{
    return line.substr(0, keyword.size()) == keyword;
}

// A choice item: "#S" that is none of the commands that also begin with it.
bool IsChoiceLine(std::string_view line)
{
    // "#S" alone counts as a choice, while "#SPEED 3" does not; all tests are prefix tests.
    if (!Begins(line, "#S"))
        return false;
    for (std::string_view k : {"#SEL", "#SUB", "#SPEED", "#SAVE", "#SOUND"})
        if (Begins(line, k))
            return false;
    return true;
}

bool HasFieldCommas(std::string_view line)
{
    for (std::string_view k : {"#LAY", "#FINIT", "#UFACE", "#LFACE", "#IF", "#ALIAS", "#SEL", "#YNSEL"})
        if (Begins(line, k))
            return true;
    return false;
}

// Texts the engine expands @name@ references in before they are shown.
bool IsShownText(std::string_view line)
{
    // An empty line is never shown; lines starting with ',' or '\'' always are; a '#' line is
    // shown only when it is a choice item; any other line is shown unless it starts with '@' or
    // "%%".
    if (line.empty())
        return false;
    if (line[0] == ',' || line[0] == '\'')
        return true;
    if (line[0] == '#')
        return IsChoiceLine(line);
    return line[0] != '@' && !Begins(line, "%%");
}

// One line seen both ways: where GBK's characters start, and how the engine pairs the bytes
// (0 a character of its own, 1 a lead byte, 2 the byte a lead byte took).
class CLineView {
public:
    // The first pass consumes a GBK pair only when a valid trail follows a lead byte, and records
    // the first high byte that starts no pair. The second pass follows the engine, where a lead
    // byte takes the next byte whatever it is. For "\x81,", 0x2C is no GBK trail, so ',' is a GBK
    // start with role 2: Swallowed. For "\xB0\x40", GBK pairs both bytes but 0xB0 is no engine
    // lead, so byte 1 has role 0: Exposed, and the engine reads it as '@'.
    explicit CLineView(std::string_view line) : m_line(line), m_gbkStart(line.size(), 0), m_role(line.size(), 0)
    {
        for (size_t i = 0; i < line.size();) {
            const auto b = static_cast<unsigned char>(line[i]);
            m_gbkStart[i] = 1;
            if (IsGbkLead(b) && i + 1 < line.size() && IsGbkTrail(static_cast<unsigned char>(line[i + 1]))) {
                i += 2;
            } else {
                if (b >= 0x80 && m_invalid == std::string_view::npos)
                    m_invalid = i;
                i += 1;
            }
        }
        for (size_t i = 0; i < line.size();) {
            if (IsLeadByte(static_cast<unsigned char>(line[i]))) {
                m_role[i] = 1;
                if (i + 1 < line.size())
                    m_role[i + 1] = 2;
                i += 2;
            } else {
                i += 1;
            }
        }
    }

    // The reader's state after the line's last byte: 1 when that byte is a lead byte still
    // waiting for its partner, 2 when it completed a double-byte character, else 0.
    int EndState() const { return m_line.empty() ? 0 : m_role.back() == 1 ? 1 : m_role.back() == 2 ? 2 : 0; }

    // A single-byte character of the text that the engine takes as the second byte of another.
    bool Swallowed(size_t i) const { return m_gbkStart[i] && static_cast<unsigned char>(m_line[i]) < 0x80 && m_role[i] == 2; }
    // The second byte of a GBK character that the engine takes as a character of its own.
    bool Exposed(size_t i) const { return !m_gbkStart[i] && m_role[i] == 0; }
    bool GbkStart(size_t i) const { return m_gbkStart[i] != 0; }

    // The GBK character that holds byte i.
    std::string_view CharacterAt(size_t i) const
    {
        // i must be inside the line; the walk goes back to the GBK start holding byte i, then
        // forward to the next start.
        size_t start = i;
        while (start > 0 && !m_gbkStart[start])
            --start;
        size_t end = start + 1;
        while (end < m_line.size() && !m_gbkStart[end])
            ++end;
        return m_line.substr(start, end - start);
    }

    size_t Invalid() const { return m_invalid; }

    // The first occurrence of a single-byte character at or after `from`, as GBK reads the text.
    size_t Find(char c, size_t from = 0) const
    {
        // Trail bytes are skipped, so a byte inside a GBK character is never matched even when it
        // equals c.
        for (size_t i = from; i < m_line.size(); ++i)
            if (m_gbkStart[i] && m_line[i] == c)
                return i;
        return std::string_view::npos;
    }

private:
    std::string_view m_line;
    std::vector<char> m_gbkStart;
    std::vector<char> m_role;
    size_t m_invalid = std::string_view::npos;
};

std::string Spaces(int n)
{
    // Any n other than 1 yields "two spaces"; callers pass only 1 or 2.
    return n == 1 ? "one space" : "two spaces";
}

// What a line end the reader does not take means, and the way out.
void CheckLineEnd(const CLineView& view, std::string_view line, bool crlf, bool hasNext, int fileLine,
                  std::string_view next, std::vector<ReadingProblem>& out)
{
    const int state = view.EndState();
    // State 0 leaves nothing paired at the end, and a last line without CR has no following byte
    // to swallow.
    if (state == 0 || (!hasNext && !crlf))
        return;
    const std::string_view last = view.CharacterAt(line.size() - 1);
    // After a completed pair the reader tests its next byte for CR or LF before resetting its
    // state, so that byte is kept as text. After a lone lead byte, the CR becomes its partner, and
    // the LF then follows a completed pair and is kept too.
    std::string why = state == 1 ? "the reader takes the last byte " + Hex(static_cast<unsigned char>(line.back())) +
                                       " (of " + Quoted(last) + ") for the first half of a double-byte character"
                                 : "the reader keeps a line end that directly follows a double-byte character (" +
                                       Quoted(view.CharacterAt(line.size() - 1)) + ")";
    // A lone lead byte needs two spaces: the first completes the pair, the second resets the
    // state, and the line end then ends the line. A completed pair needs one space.
    const std::string fix = "; end the line with " + Spaces(state == 1 ? 2 : 1) + " or an ASCII character";
    // With CR LF a completed character takes only the CR; a lone lead byte takes the CR and
    // leaves the LF to the completed pair, which then keeps it too.
    if (crlf && state == 2) {
        // Here the CR is taken into the text, and the LF that follows, read at state 0, still ends
        // the line.
        out.push_back({fileLine, "the line keeps its CR: " + why +
                                     ", so a label, name or file named here ends in an invisible byte" + fix});
        return;
    }
    std::string joined = hasNext ? "line " + std::to_string(fileLine + 1) + " " + Quoted(next) : "the next line";
    std::string message = "line end swallowed: " + why + ", so " + joined + " runs on as part of this line";
    // The consequence depends on how the swallowed line begins: a label line loses its label, any
    // other command is never run, and text is never shown.
    if (Begins(next, "#LABEL") || Begins(next, "##"))
        message += " and its label is lost";
    else if (Begins(next, "#") && !next.empty())
        message += " and is never run";
    else if (!next.empty())
        message += " and is never shown";
    out.push_back({fileLine, message + fix});
}

void CheckSeparators(const CLineView& view, std::string_view line, int fileLine, std::vector<ReadingProblem>& out)
{
    // before(i) quotes the character ending just before byte i, and lead(i) gives that byte in
    // hex; when Swallowed(i) holds, that byte is the lead byte that takes byte i.
    auto before = [&](size_t i) { return Quoted(view.CharacterAt(i - 1)); };
    auto lead = [&](size_t i) { return Hex(static_cast<unsigned char>(line[i - 1])); };
    if (!line.empty() && (line[0] == ',' || line[0] == '\'')) {
        // The speaker name ends at the first space after the leading mark; if that space is
        // swallowed, the reader finds no separator.
        const size_t space = view.Find(' ', 1);
        if (space != std::string_view::npos && view.Swallowed(space))
            out.push_back({fileLine, "speaker name " + Quoted(line.substr(1, space - 1)) +
                                         " is cut: the reader pairs its last byte " + lead(space) +
                                         " with the space after it, so the whole line becomes the name and nothing "
                                         "is said; this name cannot speak: use another speaker or narration"});
    } else if (IsChoiceLine(line)) {
        const size_t space = view.Find(' ');
        // The comma is sought only after the first space, so commas in the command part are not
        // examined.
        const size_t comma = space == std::string_view::npos ? space : view.Find(',', space + 1);
        if (comma != std::string_view::npos && view.Swallowed(comma))
            out.push_back({fileLine, "the choice's label " + Quoted(line.substr(comma + 1)) +
                                         " is lost: the reader pairs the last byte " + lead(comma) + " of " +
                                         before(comma) + " with the comma, so the item shows the label and picking "
                                         "it goes on after the choice; put a space before the comma"});
    } else if (!line.empty() && line[0] == '@') {
        const size_t equals = view.Find('=');
        if (equals != std::string_view::npos && view.Swallowed(equals))
            out.push_back({fileLine, "the variable's name runs into its value: the reader pairs the last byte " +
                                         lead(equals) + " of " + before(equals) +
                                         " with the \"=\"; put a space before the \"=\" or use an ASCII name"});
    } else if (HasFieldCommas(line)) {
        // Only the first swallowed comma is reported, giving one message per line.
        for (size_t i = 1; i < line.size(); ++i)
            if (line[i] == ',' && view.Swallowed(i)) {
                out.push_back({fileLine, "the comma after " + before(i) + " is read as the second byte of a "
                                         "double-byte character (" + lead(i) + "), so two fields run together; "
                                         "put a space before the comma"});
                break;
            }
    }
    if (!IsShownText(line))
        return;
    // The scan starts at 1, so a leading '@' is never examined, and it stops after the first '@'
    // problem.
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] != '@')
            continue;
        if (view.Swallowed(i)) {
            out.push_back({fileLine, "the \"@\" after " + before(i) +
                                         " is read as the second byte of a double-byte character, so the variable "
                                         "reference is not replaced; put a space before the \"@\""});
            break;
        }
        if (view.Exposed(i)) {
            out.push_back({fileLine, "the second byte of " + Quoted(view.CharacterAt(i)) +
                                         " is \"@\" to the reader and can start a variable reference; "
                                         "use another character"});
            break;
        }
    }
}

void CheckLine(std::string_view line, bool crlf, bool hasNext, int fileLine, std::string_view next,
               std::vector<ReadingProblem>& out)
{
    const CLineView view(line);
    CheckSeparators(view, line, fileLine, out);
    // Invalid() is npos when every high byte started a valid GBK pair.
    if (view.Invalid() != std::string_view::npos)
        out.push_back({fileLine, "byte " + Hex(static_cast<unsigned char>(line[view.Invalid()])) + " after " +
                                     Quoted(line.substr(0, view.Invalid())) +
                                     " is no code page 936 character; the screen shows a box for it"});
    CheckLineEnd(view, line, crlf, hasNext, fileLine, next, out);
}

} // namespace

std::vector<ReadingProblem> FindLineReadingProblems(std::string_view line, int fileLine, std::string_view next)
{
    std::vector<ReadingProblem> out;
    // A single line is treated as having a next line without CR, so any pairing left at its end is
    // reported.
    CheckLine(line, false, true, fileLine, next, out);
    return out;
}

namespace {

// The length of the well-formed UTF-8 sequence at `at`, 0 when there is none.
size_t Utf8SequenceLength(std::string_view text, size_t at)
{
    const auto b = static_cast<unsigned char>(text[at]);
    // The first byte sets the length: 0xC0, 0xC1, bytes from 0xF5 upward and bare continuation
    // bytes give 0. A sequence that would run past the end also gives 0.
    const size_t length = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3
                                                                   : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80)
            return 0;
    return length;
}

}  // namespace

bool IsWellFormedUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceLength(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

bool LooksLikeUtf8(std::string_view text)
{
    // A byte order mark alone decides the answer, before any other byte is checked.
    if (Begins(text, "\xEF\xBB\xBF"))
        return true;
    bool wide = false;
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceLength(text, i);
        if (length == 0)
            return false;
        // Chinese in UTF-8 takes three bytes a character; two-byte runs are too likely in GBK.
        wide = wide || length >= 3;
        i += length;
    }
    return wide;
}

std::vector<ReadingProblem> FindReadingProblems(std::string_view bytes)
{
    std::vector<ReadingProblem> out;
    if (bytes.empty())
        return out;
    // The check runs on the raw bytes: 0xEF is not '#', so the reader would complement the whole
    // file.
    if (Begins(bytes, "\xEF\xBB\xBF")) {
        out.push_back({1, "the file starts with a UTF-8 byte order mark: the game takes it for a stored "
                          "(complemented) script and reads nothing of it; convert it with "
                          "\"corvan-tool sin to-game SRC DST\""});
        return out;
    }
    // The plain text as the reader sees it: the storage mark is consumed, a byte 0xFF ends it.
    const bool complemented = bytes[0] != '#';
    std::string plain;
    for (size_t i = 1; i < bytes.size(); ++i) {
        const auto raw = static_cast<unsigned char>(bytes[i]);
        if (raw == 0xFF)
            break;
        plain.push_back(static_cast<char>(complemented ? ~raw : raw));
    }
    if (LooksLikeUtf8(plain)) {
        int line = 1;
        for (size_t i = 0; i < plain.size() && static_cast<unsigned char>(plain[i]) < 0x80; ++i)
            line += plain[i] == '\n';
        out.push_back({line, "the script is UTF-8, but the game reads code page 936 and shows garbled text; "
                             "convert it with \"corvan-tool sin to-game SRC DST\""});
        return out;
    }
    // Physical lines: a line end never hides inside a GBK character, so splitting at every LF
    // gives the lines the writer sees.
    std::vector<std::string_view> lines;
    std::string_view rest = plain;
    for (;;) {
        const size_t end = rest.find('\n');
        lines.push_back(rest.substr(0, end));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        const bool hasNext = i + 1 < lines.size();
        // A CR is stripped only when another line follows, so a final line keeps its trailing CR.
        const bool crlf = hasNext && !line.empty() && line.back() == '\r';
        if (crlf)
            line.remove_suffix(1);
        std::string_view next = hasNext ? lines[i + 1] : std::string_view();
        if (!next.empty() && next.back() == '\r')
            next.remove_suffix(1);
        // Physical lines are numbered from 1; the consumed mark byte is not part of lines[0].
        CheckLine(line, crlf, hasNext, int(i) + 1, next, out);
    }
    return out;
}

std::string MissingLabelHint(const CScriptEngine& engine, const std::string& label)
{
    // Only ASCII letters are folded.
    auto lower = [](std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return text;
    };
    for (int i = 0; i < engine.GetLineCount(); ++i) {
        const std::string& line = engine.GetLine(i);
        // The label guard keeps an empty name from matching a bare "##" line.
        if (!label.empty() && line == "##" + label)
            return "; line " + std::to_string(engine.GetFileLine(i)) + " \"##" + label +
                   "\" defines the empty label: a label's name is the text after the first space, so write \"## " +
                   label + "\"";
        int fileLine = engine.GetFileLine(i);
        // An engine line holds an LF only where the reader swallowed a line end. Each embedded LF
        // moves fileLine on one, and rest is the segment up to the next LF, with its CR removed.
        for (size_t end = line.find('\n'); end != std::string::npos; end = line.find('\n', end + 1)) {
            ++fileLine;
            std::string rest = line.substr(end + 1, line.find('\n', end + 1) - end - 1);
            if (!rest.empty() && rest.back() == '\r')
                rest.pop_back();
            std::string name = rest;
            // The comma operator runs SplitFirst before the comparison, so name becomes the text
            // after the first space; the segment "## end" gives "end".
            if ((Begins(rest, "#LABEL") || Begins(rest, "##")) && (SplitFirst(name, ' '), name == label))
                return "; it is written on line " + std::to_string(fileLine) + ", but line " +
                       std::to_string(fileLine - 1) + " swallows its line end and the label with it";
        }
    }
    // The label map is unordered, so when several names differ from label only in case, which one
    // is reported is unspecified.
    for (const auto& [name, line] : engine.GetLabels())
        if (name != label && lower(name) == lower(label))
            return "; labels are told apart by letter case and line " + std::to_string(engine.GetFileLine(line)) +
                   " has " + Quoted(name);
    // An empty result means no hint; every hint starts with "; " so that it can be appended to a
    // message.
    return "";
}
