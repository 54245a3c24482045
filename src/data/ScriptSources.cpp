// UTF-8 script sources converted to the game's code page, refusing what the reader would misread.
#include "data/ScriptSources.h"

#include <algorithm>
#include <fstream>

#include "data/AtomicFile.h"
#include "data/TextEncoding.h"
#include "platform/FileReader.h"
#include "script/ScriptEngine.h"
#include "script/ScriptReading.h"

namespace fs = std::filesystem;

namespace {

// Name of the file ConvertScriptFolder writes into a destination folder, holding the source
// folder's path; ScriptSourceOf reads it back.
constexpr const char* kSourceMark = ".sin-source";

// Characters writers type that code page 936 lacks, and what to write instead.
struct Replacement {
    const char* utf8;
    const char* instead;
};
// Looked up by SuggestionFor with the whole character from CharacterAt; a character not listed
// gets the generic hint.
constexpr Replacement kReplacements[] = {
    {"\u2022", "\u00B7"}, {"\u2764", "\u2606"}, {"\u2665", "\u2606"}, {"\u301C", "\uFF5E"},
    {"\u2122", "TM"},     {"\u00A0", " "},
};

// The character of the UTF-8 text that starts at `at`.
std::string CharacterAt(std::string_view utf8, size_t at)
{
    // Takes every continuation byte (top bits 10) after `at`, so a lead byte yields its whole
    // character; callers pass lines already checked as UTF-8.
    size_t end = at + 1;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        ++end;
    return std::string(utf8.substr(at, end - at));
}

std::string SuggestionFor(const std::string& character)
{
    for (const Replacement& r : kReplacements)
        if (character == r.utf8)
            return std::string("; write \"") + r.instead + "\" instead";
    return "; replace it with a character of code page 936 (GBK)";
}

} // namespace

std::optional<std::string> ConvertScriptSource(const std::string& shown, std::string text,
                                               std::vector<std::string>& problems)
{
    // These three leading bytes are dropped before the first-byte rule below, so "#" is checked at
    // the file's real first character.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    std::vector<std::pair<int, std::string>> refusals;
    auto refuse = [&](int line, const std::string& why) { refusals.emplace_back(line, why); };
    // An empty file passes and converts to an empty result; a wrong first byte stops the whole
    // conversion with this one problem.
    if (!text.empty() && text[0] != '#') {
        problems.push_back(shown + ":1: the first byte must be \"#\": the game takes any other for a stored "
                                   "script and reads garbage; begin the file with a \"#%%\" comment line");
        return std::nullopt;
    }
    std::vector<std::string> lines;
    // Dropping one CR per line turns CRLF ends into LF; a trailing LF leaves a final empty line,
    // so the join below ends the output with LF too.
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::vector<std::string> gbk(lines.size());
    // A refused line keeps an empty gbk entry, which the next pass also gives the line before it
    // as its next line.
    std::vector<char> converted(lines.size(), 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!IsWellFormedUtf8(lines[i])) {
            refuse(int(i) + 1, "the line is not UTF-8 (is the file in code page 936 already? then it needs no "
                               "conversion)");
            continue;
        }
        size_t bad = 0;
        if (std::optional<std::string> line = Utf8ToGbk(lines[i], &bad)) {
            gbk[i] = *line;
            converted[i] = 1;
            continue;
        }
        // bad is the byte offset where Utf8ToGbk stopped, the start of the character it could not
        // convert.
        const std::string character = CharacterAt(lines[i], bad);
        refuse(int(i) + 1, "\"" + character + "\" has no code page 936 form" + SuggestionFor(character));
    }
    // Every line that converted is read as the reader will, so one run names every fault.
    std::string out;
    for (size_t i = 0; i < gbk.size(); ++i) {
        if (!converted[i])
            continue;
        // The reader's view: the file's first byte is the storage mark and is not part of line 1.
        const std::string_view line = i == 0 ? std::string_view(gbk[0]).substr(gbk[0].empty() ? 0 : 1) : gbk[i];
        const bool last = i + 1 == gbk.size();
        // The last line gets an empty next line and keeps no problem whose message mentions a line
        // end; messages come in GBK and are shown in UTF-8.
        for (const ReadingProblem& p : FindLineReadingProblems(line, int(i) + 1, last ? "" : gbk[i + 1]))
            if (!last || p.message.find("line end") == std::string::npos)
                refuse(p.fileLine, GbkToUtf8(p.message));
        out += gbk[i];
        if (!last)
            out += '\n';
    }
    // A problem can name a line other than the one checked, so refusals are ordered by line;
    // stable keeps several on one line in their order.
    std::stable_sort(refusals.begin(), refusals.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [line, why] : refusals)
        problems.push_back(shown + ":" + std::to_string(line) + ": " + why);
    if (!refusals.empty())
        return std::nullopt;
    return out;
}

bool ConvertScriptFolder(const fs::path& src, const fs::path& dst, std::vector<std::string>& problems)
{
    std::error_code ec;
    std::vector<std::pair<fs::path, fs::path>> jobs;
    // Each regular file ending exactly in ".sin" goes to the same name in dst; sorting by path
    // keeps problems in name order.
    if (fs::is_directory(src, ec)) {
        for (const fs::directory_entry& e : fs::directory_iterator(src, ec))
            if (e.is_regular_file(ec) && e.path().extension() == ".sin")
                jobs.emplace_back(e.path(), dst / e.path().filename());
        std::sort(jobs.begin(), jobs.end());
        if (jobs.empty()) {
            problems.push_back(src.string() + " holds no .sin file");
            return false;
        }
    } else {
        // A single file goes into dst when dst is an existing folder, otherwise it becomes dst
        // itself.
        jobs.emplace_back(src, fs::is_directory(dst, ec) ? dst / src.filename() : dst);
    }
    // All or nothing: a game folder with half its scripts converted would mislead.
    std::vector<std::string> converted;
    bool failed = false;
    for (const auto& [from, to] : jobs) {
        std::string bytes;
        const FileReadResult read = ReadRegularFile(from, kMaxScriptFileBytes, bytes);
        if (!read.Ok()) {
            problems.push_back("cannot read " + from.string() + ": " + read.why);
            return false;
        }
        std::optional<std::string> out = ConvertScriptSource(from.string(), bytes, problems);
        // A refused file does not stop the loop, so every file's problems are reported in one run;
        // the empty string keeps converted aligned with jobs.
        failed = failed || !out;
        converted.push_back(out.value_or(""));
    }
    if (failed)
        return false;
    // Writing starts only once every file converted; a failed write stops at that file, leaving
    // any earlier ones written.
    for (size_t i = 0; i < jobs.size(); ++i)
        if (!WriteFileAtomically(jobs[i].second, converted[i].data(), converted[i].size())) {
            problems.push_back("cannot write " + jobs[i].second.string());
            return false;
        }
    // A folder built from a folder remembers where from, so test play can convert again.
    if (fs::is_directory(src, ec)) {
        // The mark holds the absolute, normalized source path followed by LF, which ScriptSourceOf
        // trims.
        const std::string from = fs::absolute(src, ec).lexically_normal().string() + "\n";
        WriteFileAtomically(dst / kSourceMark, from.data(), from.size());
    }
    return true;
}

std::optional<fs::path> ScriptSourceOf(const fs::path& sinFolder)
{
    std::string text;
    // A missing or unreadable mark, read up to 4096 bytes, means the folder was not built from
    // sources.
    if (!ReadRegularFile(sinFolder / kSourceMark, 4096, text).Ok())
        return std::nullopt;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    std::error_code ec;
    // After trailing CR and LF are dropped, the text must still name an existing folder.
    if (text.empty() || !fs::is_directory(text, ec))
        return std::nullopt;
    return fs::path(text);
}
