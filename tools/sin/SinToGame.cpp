#include "sin/SinToGame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/AtomicFile.h"
#include "data/TextEncoding.h"
#include "platform/FileReader.h"
#include "script/ScriptEngine.h"
#include "script/ScriptReading.h"

namespace fs = std::filesystem;

namespace {

// Characters writers type that code page 936 lacks, and what to write instead.
struct Replacement {
    const char* utf8;
    const char* instead;
};
constexpr Replacement kReplacements[] = {
    {"\u2022", "\u00B7"}, {"\u2764", "\u2606"}, {"\u2665", "\u2606"}, {"\u301C", "\uFF5E"},
    {"\u2122", "TM"},     {"\u00A0", " "},
};

// The character of the UTF-8 text that starts at `at`.
std::string CharacterAt(std::string_view utf8, size_t at)
{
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

// Converts one script; prints every refusal as FILE:LINE and returns the converted bytes
// only when there was none.
std::optional<std::string> Convert(const std::string& shown, std::string text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    std::vector<std::pair<int, std::string>> refusals;
    auto refuse = [&](int line, const std::string& why) { refusals.emplace_back(line, why); };
    if (!text.empty() && text[0] != '#') {
        std::fprintf(stderr, "%s:1: the first byte must be \"#\": the game takes any other for a stored script "
                             "and reads garbage; begin the file with a \"#%%%%\" comment line\n", shown.c_str());
        return std::nullopt;
    }
    std::vector<std::string> lines;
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
        for (const ReadingProblem& p : FindLineReadingProblems(line, int(i) + 1, last ? "" : gbk[i + 1]))
            if (!last || p.message.find("line end") == std::string::npos)
                refuse(p.fileLine, GbkToUtf8(p.message));
        out += gbk[i];
        if (!last)
            out += '\n';
    }
    std::stable_sort(refusals.begin(), refusals.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [line, why] : refusals)
        std::fprintf(stderr, "%s:%d: %s\n", shown.c_str(), line, why.c_str());
    if (!refusals.empty())
        return std::nullopt;
    return out;
}

int Usage()
{
    std::fprintf(stderr, "usage: corvan-tool sin to-game SRC DST   (a .sin file, or a folder of them)\n");
    return 2;
}

} // namespace

int RunSinToGame(int argc, char** argv)
{
    if (argc != 3 || argv[1][0] == '-' || argv[2][0] == '-')
        return Usage();
    const fs::path src = argv[1], dst = argv[2];
    std::error_code ec;
    std::vector<std::pair<fs::path, fs::path>> jobs;
    if (fs::is_directory(src, ec)) {
        for (const fs::directory_entry& e : fs::directory_iterator(src, ec))
            if (e.is_regular_file(ec) && e.path().extension() == ".sin")
                jobs.emplace_back(e.path(), dst / e.path().filename());
        if (jobs.empty()) {
            std::fprintf(stderr, "corvan-tool sin to-game: %s holds no .sin file\n", argv[1]);
            return 1;
        }
    } else {
        jobs.emplace_back(src, fs::is_directory(dst, ec) ? dst / src.filename() : dst);
    }
    // All or nothing: a game folder with half its scripts converted would mislead.
    std::vector<std::string> converted;
    bool failed = false;
    for (const auto& [from, to] : jobs) {
        std::string bytes;
        const FileReadResult read = ReadRegularFile(from, kMaxScriptFileBytes, bytes);
        if (!read.Ok()) {
            std::fprintf(stderr, "corvan-tool sin to-game: cannot read %s: %s\n", from.string().c_str(),
                         read.why.c_str());
            return 1;
        }
        std::optional<std::string> out = Convert(from.string(), bytes);
        failed = failed || !out;
        converted.push_back(out.value_or(""));
    }
    if (failed)
        return 1;
    for (size_t i = 0; i < jobs.size(); ++i)
        if (!WriteFileAtomically(jobs[i].second, converted[i].data(), converted[i].size())) {
            std::fprintf(stderr, "corvan-tool sin to-game: cannot write %s\n", jobs[i].second.string().c_str());
            return 1;
        }
    return 0;
}
