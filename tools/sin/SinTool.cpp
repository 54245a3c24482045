// corvan-tool sin: trace a script through CScriptEngine, decode and encode stored scripts.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ToolRegistry.h"
#include "data/AtomicFile.h"
#include "data/TextEncoding.h"
#include "platform/FileReader.h"
#include "script/ScriptEngine.h"
#include "script/ScriptReading.h"
#include "sin/SinToGame.h"
#include "translation/LanguageFolder.h"
#include "translation/ScriptTranslator.h"

namespace {

// Only the first line lacks the "corvan-tool" prefix, because PrintSinUsage prints it in front.
// The registration at the end receives this same text.
const char kSinUsage[] =
    "sin trace FILE [--label NAME] [--choose K]... [--set N=V]... [--max-steps N] [--vars]\n"
    "                 [--lang DIR|NAME] [--utf8]\n"
    "  corvan-tool sin decode FILE [-o OUT]\n"
    "  corvan-tool sin encode FILE [-o OUT]\n"
    "  corvan-tool sin to-game SRC DST";

void PrintSinUsage(FILE* out)
{
    std::fprintf(out, "usage: corvan-tool %s\n", kSinUsage);
}

// fmt must hold exactly one %s, which is filled from what. Every option error ends with the full
// usage and exit status 2.
int BadOption(const char* fmt, const char* what)
{
    std::fprintf(stderr, "corvan-tool sin: ");
    std::fprintf(stderr, fmt, what);
    std::fprintf(stderr, "\n");
    PrintSinUsage(stderr);
    return 2;
}

// from_chars accepts an optional '-' but no '+' or spaces, and ptr must reach the end. So "12"
// passes, while "+12", " 12", "12a" and "" fail. out is left untouched on failure.
bool ParseInt(const char* text, int64_t lo, int64_t hi, int64_t& out)
{
    const char* end = text + std::strlen(text);
    int64_t v = 0;
    auto [ptr, ec] = std::from_chars(text, end, v);
    if (ec != std::errc() || ptr != end || text == end || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

// By default every byte outside printable ASCII is escaped, so traces compare byte for byte;
// with utf8 the text is shown as people read it (a translation as it is, the game's texts
// converted from code page 936) and only control bytes are escaped.
void PrintQuoted(const std::string& s, bool utf8)
{
    // Without utf8, a text marked as UTF-8 loses its first byte (the mark) and is then escaped
    // like any other.
    const std::string text = utf8 ? ShownTextToUtf8(s) : IsMarkedUtf8Text(s) ? s.substr(1) : s;
    std::putchar('"');
    for (unsigned char b : text) {
        if (b == '"')
            std::fputs("\\\"", stdout);
        else if (b == '\\')
            std::fputs("\\\\", stdout);
        else if (b < 0x20 || b == 0x7F || (b > 0x7E && !utf8))
            std::printf("\\x%02x", b);
        else
            std::putchar(b);
    }
    std::putchar('"');
}

// The translations of the traced script, DIR/<script>.po; false when they cannot be read.
bool LoadTranslation(CScriptTranslator& translator, const std::string& lang, const std::string& file)
{
    // As for the game: a plain name is one of the game's own translations, the game being the
    // folder that holds the script's SIN folder.
    const std::filesystem::path game = std::filesystem::absolute(file).parent_path().parent_path();
    // For /g/SIN/a.sin the game folder is /g. When FindLanguageFolder finds nothing for lang
    // there, lang is used as a folder path just as given.
    const std::string dir = FindLanguageFolder(lang, game).value_or(lang).string();
    const std::string script = ScriptNameOf(file);
    const std::string path = dir + "/" + script + ".po";
    const PoCatalogue catalogue = ReadPoFile(path);
    // Errors inside the catalogue are reported but do not fail the load. Only a file that could
    // not be opened returns false.
    for (const std::string& error : catalogue.errors)
        std::fprintf(stderr, "corvan-tool sin: %s\n", PoErrorAt(path, error).c_str());
    if (!catalogue.opened) {
        std::fprintf(stderr, "corvan-tool sin: cannot read '%s'\n", path.c_str());
        return false;
    }
    translator.AddCatalogue(script, catalogue);
    return true;
}

int RunTrace(int argc, char** argv)
{
    const char* file = nullptr;
    const char* label = nullptr;
    std::vector<int> chooses;
    std::vector<std::pair<int, int32_t>> sets;
    int64_t maxSteps = 1000;
    bool vars = false;
    const char* lang = nullptr;
    bool utf8 = false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // value consumes the next argument by advancing i, so an option's value is never parsed as
        // an option itself. It returns null when the option is the last argument.
        auto value = [&](const char* opt) -> const char* {
            if (i + 1 >= argc)
                return nullptr;
            (void)opt;
            return argv[++i];
        };
        if (!std::strcmp(a, "--label")) {
            if (!(label = value(a)))
                return BadOption("option %s needs a value", a);
        } else if (!std::strcmp(a, "--choose")) {
            const char* v = value(a);
            int64_t k;
            if (!v)
                return BadOption("option %s needs a value", a);
            // Each --choose is queued in order and answers the choice steps of the trace one by
            // one.
            if (!ParseInt(v, INT32_MIN, INT32_MAX, k))
                return BadOption("bad --choose value '%s'", v);
            chooses.push_back(static_cast<int>(k));
        } else if (!std::strcmp(a, "--set")) {
            const char* v = value(a);
            if (!v)
                return BadOption("option %s needs a value", a);
            const char* eq = std::strchr(v, '=');
            int64_t n, x;
            // N and V are split at the first '='. N starts at 1 because cell 0 is never bound
            // below. A repeated N keeps its last value.
            if (!eq || !ParseInt(std::string(v, eq).c_str(), 1, kScriptVarCount - 1, n) ||
                !ParseInt(eq + 1, INT32_MIN, INT32_MAX, x))
                return BadOption("bad --set value '%s' (want N=V, N from 1 to 1023)", v);
            sets.emplace_back(static_cast<int>(n), static_cast<int32_t>(x));
        } else if (!std::strcmp(a, "--max-steps")) {
            const char* v = value(a);
            if (!v)
                return BadOption("option %s needs a value", a);
            // 0 is allowed and stops the trace before the first step.
            if (!ParseInt(v, 0, INT64_MAX, maxSteps))
                return BadOption("bad --max-steps value '%s'", v);
        } else if (!std::strcmp(a, "--vars")) {
            vars = true;
        } else if (!std::strcmp(a, "--lang")) {
            if (!(lang = value(a)))
                return BadOption("option %s needs a value", a);
        } else if (!std::strcmp(a, "--utf8")) {
            utf8 = true;
        } else if (a[0] == '-' && a[1] != '\0') {
            return BadOption("unknown option '%s'", a);
        } else if (file) {
            return BadOption("unexpected argument '%s'", a);
        } else {
            file = a;
        }
    }
    if (!file)
        return BadOption("%s needs a FILE", "sin trace");

    // cells holds the variable values, and table points entries 1 onward at them while entry 0
    // stays null. Values given by --set are in place before the script runs.
    std::vector<int32_t> cells(kScriptVarCount, 0);
    ScriptVarTable table{};
    for (int n = 1; n < kScriptVarCount; ++n)
        table[static_cast<size_t>(n)] = &cells[static_cast<size_t>(n)];
    for (auto [n, v] : sets)
        cells[static_cast<size_t>(n)] = v;

    CScriptEngine engine;
    if (engine.Load(file) < 0) {
        std::fprintf(stderr, "corvan-tool sin: cannot open '%s'\n", file);
        return 1;
    }
    engine.SetVariableTable(&table);
    CScriptTranslator translator;
    if (lang) {
        if (!LoadTranslation(translator, lang, file))
            return 1;
        engine.SetTextFilter(&translator);
    }
    if (label) {
        // A label given in UTF-8 on the command line names the script's code page 936 one.
        std::string name = label;
        // A result of 0 is taken as not found. The label is tried as typed, then in its code page
        // 936 form, and whichever form is found is kept.
        if (engine.FindLabel(name) == 0)
            if (std::optional<std::string> gbk = Utf8ToGbk(label); gbk && engine.FindLabel(*gbk) != 0)
                name = *gbk;
        if (engine.FindLabel(name) == 0) {
            // The hint comes from the engine in code page 936 and is converted to UTF-8 for
            // printing.
            std::fprintf(stderr, "corvan-tool sin: %s has no label \"%s\"%s\n", file, label,
                         GbkToUtf8(MissingLabelHint(engine, name)).c_str());
            return 2;
        }
        engine.JumpToLabel(name);
    }

    ScriptArgs args;
    size_t nextChoice = 0;
    // The limit is checked before each step, so a limit of N runs exactly N steps before
    // "max-steps" is printed.
    for (int64_t steps = 0;; ++steps) {
        if (steps == maxSteps) {
            std::printf("max-steps\n");
            break;
        }
        int count = 0;
        const int code = static_cast<int>(engine.Step(args, &count));
        // Each step prints its code, its argument count and the current line, then the arguments.
        // Arguments beyond kScriptArgs are counted but not printed.
        std::printf("%d %d @%d", code, count, engine.GetCurrentLine());
        for (int i = 0; i < count && i < kScriptArgs; ++i) {
            std::putchar(' ');
            PrintQuoted(args[static_cast<size_t>(i)], utf8);
        }
        // Codes 7 and 25 get extra engine state appended on the same line.
        if (code == 7)
            std::printf(" layer=%d,%d", engine.GetLayerX(), engine.GetLayerY());
        if (code == 25)
            std::printf(" enemies=%d,%d,%d,%d", engine.GetEnemySlot(0), engine.GetEnemySlot(1),
                        engine.GetEnemySlot(2), engine.GetEnemySlot(3));
        std::putchar('\n');
        // Code 8 ends the trace without the max-steps line.
        if (code == 8)
            break;
        // Steps with code 6 or 26 take the next queued --choose. Once the queue is empty they pass
        // unanswered and stepping goes on. The select line shows k, SelectChoice's result and the
        // line reached afterwards.
        if ((code == 6 || code == 26) && nextChoice < chooses.size()) {
            const int k = chooses[nextChoice++];
            const int r = engine.SelectChoice(k);
            std::printf("select %d %d @%d\n", k, r, engine.GetCurrentLine());
        }
    }
    // Only nonzero variables are listed, in number order.
    if (vars)
        for (int n = 1; n < kScriptVarCount; ++n)
            if (cells[static_cast<size_t>(n)] != 0)
                std::printf("var %d %d\n", n, cells[static_cast<size_t>(n)]);
    std::fflush(stdout);
    return 0;
}

// decode: complemented -> plain; encode: plain -> complemented. Both invert every byte,
// so encode(decode(x)) == x and decode(encode(y)) == y byte for byte.
int RunConvert(int argc, char** argv, bool decode)
{
    const char* file = nullptr;
    const char* out = nullptr;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!std::strcmp(a, "-o")) {
            if (i + 1 >= argc)
                return BadOption("option %s needs a value", a);
            out = argv[++i];
        } else if (a[0] == '-' && a[1] != '\0') {
            return BadOption("unknown option '%s'", a);
        } else if (file) {
            return BadOption("unexpected argument '%s'", a);
        } else {
            file = a;
        }
    }
    if (!file)
        return BadOption("%s needs a FILE", decode ? "sin decode" : "sin encode");

    std::string bytes;
    // The read is capped at kMaxScriptFileBytes. On failure, why, when set, is appended after a
    // colon.
    const FileReadResult read = ReadRegularFile(file, kMaxScriptFileBytes, bytes);
    if (!read.Ok()) {
        std::fprintf(stderr, "corvan-tool sin: cannot open '%s'%s%s\n", file, read.why.empty() ? "" : ": ",
                     read.why.c_str());
        return 1;
    }

    // An empty file skips both checks and gives empty output.
    if (!bytes.empty()) {
        const unsigned char first = static_cast<unsigned char>(bytes[0]);
        // A plain script begins with '#', so a file that already does is refused rather than
        // scrambled.
        if (decode && first == '#') {
            std::fprintf(stderr, "corvan-tool sin: '%s' is already plain (it begins with \"#\")\n", file);
            return 1;
        }
        // '#' is 0x23, so ~'#' is 0xdc. Encoding such a file would give a leading '#', and the
        // result would then read as plain.
        if (!decode && first == static_cast<unsigned char>(~'#')) {
            std::fprintf(stderr,
                         "corvan-tool sin: '%s' begins with byte 0xdc; encoded it would begin with \"#\" "
                         "and read as plain (is it already encoded?)\n",
                         file);
            return 1;
        }
    }
    for (char& c : bytes)
        c = static_cast<char>(~static_cast<unsigned char>(c));
    // This is only a note: the decoded bytes are still written.
    if (decode && !bytes.empty() && bytes[0] != '#')
        std::fprintf(stderr,
                     "corvan-tool sin: note: the decoded file begins with byte 0x%02x, not \"#\"; the game "
                     "reads it only after encoding it again\n",
                     static_cast<unsigned char>(bytes[0]));

    // With no -o, or with "-o -", the output goes to stdout.
    if (out && std::strcmp(out, "-") != 0) {
        std::error_code ec;
        // This keeps -o from replacing the file being read. equivalent is only asked when out
        // already exists.
        if (std::filesystem::exists(out, ec) && std::filesystem::equivalent(file, out, ec)) {
            std::fprintf(stderr, "corvan-tool sin: refusing to overwrite the input '%s'\n", file);
            return 1;
        }
        std::string why;
        if (!WriteFileAtomically(out, bytes.data(), bytes.size(), &why)) {
            std::fprintf(stderr, "corvan-tool sin: %s\n", WriteFailure(out, why).c_str());
            return 1;
        }
    } else {
        // A short write and a failed flush both count as failure, so a full pipe or disk gives
        // exit 1.
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "corvan-tool sin: cannot write the output\n");
            return 1;
        }
    }
    return 0;
}

// Subcommands get argv shifted by one, so each sees its own name as argv[0] and its options from
// argv[1].
int RunSinTool(int argc, char** argv)
{
    if (argc < 2) {
        PrintSinUsage(stderr);
        return 2;
    }
    const char* sub = argv[1];
    if (!std::strcmp(sub, "--help") || !std::strcmp(sub, "-h")) {
        PrintSinUsage(stdout);
        return 0;
    }
    if (!std::strcmp(sub, "trace"))
        return RunTrace(argc - 1, argv + 1);
    if (!std::strcmp(sub, "decode"))
        return RunConvert(argc - 1, argv + 1, true);
    if (!std::strcmp(sub, "encode"))
        return RunConvert(argc - 1, argv + 1, false);
    if (!std::strcmp(sub, "to-game"))
        return RunSinToGame(argc - 1, argv + 1);
    return BadOption("unknown subcommand '%s'", sub);
}

// The registration's usage text is kSinUsage, so it lists all four subcommands.
const ToolRegistration kSinRegistration{"sin", kSinUsage, &RunSinTool};

}  // namespace
