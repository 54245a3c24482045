// corvan-tool po: the scripts' texts as PO templates for translators, and translations put
// back into the scripts in the game's own encoding and storage form.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ToolRegistry.h"
#include "data/AtomicFile.h"
#include "data/TextEncoding.h"
#include "platform/FileLookup.h"
#include "platform/FileReader.h"
#include "script/ScriptReader.h"
#include "translation/PoFile.h"
#include "translation/ScriptTexts.h"
#include "translation/ScriptTranslator.h"
#include "translation/TextInjection.h"

namespace fs = std::filesystem;

namespace {

const char kPoUsage[] =
    "po extract GAMEDIR OUTDIR\n"
    "  corvan-tool po inject GAMEDIR PODIR OUTDIR";

int Usage(const char* what)
{
    std::fprintf(stderr, "corvan-tool po: %s\nusage: corvan-tool %s\n", what, kPoUsage);
    return 2;
}

struct ScriptSource {
    std::string name;  // "main": catalogue and template names
    fs::path path;
};

// Every .sin file of the game's SIN folder (names in any case), by name.
bool FindScripts(const std::string& gameDir, std::vector<ScriptSource>& scripts)
{
    FileLookup lookup(gameDir);
    const std::optional<fs::path> sin = lookup.Resolve("SIN");
    std::error_code ec;
    if (!sin || !fs::is_directory(*sin, ec)) {
        std::fprintf(stderr, "corvan-tool po: %s has no SIN folder\n", gameDir.c_str());
        return false;
    }
    for (const auto& item : fs::directory_iterator(*sin, ec)) {
        std::string ext = item.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".sin" && item.is_regular_file(ec))
            scripts.push_back({ScriptNameOf(item.path().string()), item.path()});
    }
    std::sort(scripts.begin(), scripts.end(), [](const ScriptSource& a, const ScriptSource& b) { return a.name < b.name; });
    return true;
}

// A script as the game reads it: a regular file of a script's size, else the reason it is not.
std::string ReadScriptBytes(const fs::path& path, std::string& bytes)
{
    const FileReadResult read = ReadRegularFile(path, kMaxScriptFileBytes, bytes);
    return read.Ok() ? std::string() : read.why.empty() ? "cannot be read" : read.why;
}

std::vector<PotEntry> TemplateOf(const std::string& bytes, const std::string& fileName)
{
    std::vector<PotEntry> entries;
    for (const ScriptText& text : FindScriptTexts(ReadScriptFile(bytes))) {
        PotEntry entry;
        entry.context = TextContext(fileName, text.fileLine);
        entry.msgid = GbkToUtf8(text.text);
        if (text.kind == ScriptTextKind::Speech)
            entry.comment = GbkToUtf8(text.speaker);
        entry.file = fileName;
        entry.line = text.fileLine;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The PO library writes only to a name of its own choosing, so the template goes to a private
// temporary first and reaches its place through the atomic writer like every other output.
bool WritePotAtomically(const fs::path& out, const std::vector<PotEntry>& entries, std::string& error)
{
    std::string why;
    if (!IsReplaceableFile(out, why)) {
        error = WriteFailure(out, why);
        return false;
    }
    std::error_code ec;
    std::string scratch = (fs::temp_directory_path(ec) / "corvan-pot-XXXXXX").string();
    const int fd = ::mkstemp(scratch.data());
    if (fd < 0) {
        error = "cannot make a temporary file for " + out.string() + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    std::string bytes;
    bool ok = WritePotFile(scratch, entries, error);
    if (ok) {
        const FileReadResult read = ReadRegularFile(scratch, kMaxScriptFileBytes, bytes);
        ok = read.Ok();
        if (!ok)
            error = scratch + " " + read.why;
    }
    fs::remove(scratch, ec);
    if (ok && !WriteFileAtomically(out, bytes.data(), bytes.size(), &why)) {
        error = WriteFailure(out, why);
        ok = false;
    }
    return ok;
}

int RunExtract(int argc, char** argv)
{
    if (argc != 3)
        return Usage("po extract needs GAMEDIR and OUTDIR");
    std::vector<ScriptSource> scripts;
    if (!FindScripts(argv[1], scripts))
        return 1;
    std::error_code ec;
    fs::create_directories(argv[2], ec);
    if (!fs::is_directory(argv[2], ec)) {
        std::fprintf(stderr, "corvan-tool po: cannot make the folder %s\n", argv[2]);
        return 1;
    }
    for (const ScriptSource& script : scripts) {
        std::string bytes;
        if (const std::string why = ReadScriptBytes(script.path, bytes); !why.empty()) {
            std::fprintf(stderr, "corvan-tool po: %s: %s\n", script.path.c_str(), why.c_str());
            return 1;
        }
        const std::vector<PotEntry> entries = TemplateOf(bytes, script.name + ".sin");
        const fs::path out = fs::path(argv[2]) / (script.name + ".pot");
        std::string error;
        if (!WritePotAtomically(out, entries, error)) {
            std::fprintf(stderr, "corvan-tool po: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s: %zu texts\n", out.c_str(), entries.size());
    }
    return 0;
}

bool SameFolder(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    return fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec);
}

int RunInject(int argc, char** argv)
{
    if (argc != 4)
        return Usage("po inject needs GAMEDIR, PODIR and OUTDIR");
    const std::string poDir = argv[2];
    std::vector<ScriptSource> scripts;
    if (!FindScripts(argv[1], scripts))
        return 1;
    const fs::path outSin = fs::path(argv[3]) / "SIN";
    if (!scripts.empty() && SameFolder(scripts.front().path.parent_path(), outSin)) {
        std::fprintf(stderr, "corvan-tool po: refusing to overwrite the game's own scripts in %s\n", outSin.c_str());
        return 1;
    }

    std::vector<std::string> problems;
    std::map<std::string, bool> known;
    std::vector<std::pair<fs::path, std::string>> outputs;
    for (const ScriptSource& script : scripts) {
        known[script.name] = true;
        std::string bytes;
        if (const std::string why = ReadScriptBytes(script.path, bytes); !why.empty()) {
            problems.push_back(script.path.string() + ": " + why);
            continue;
        }
        const fs::path po = fs::path(poDir) / (script.name + ".po");
        std::error_code ec;
        PoCatalogue catalogue;
        if (fs::exists(po, ec)) {
            catalogue = ReadPoFile(po.string());
            if (!catalogue.opened)
                problems.push_back(po.string() + ": cannot be read");
            for (const std::string& error : catalogue.errors)
                problems.push_back(PoErrorAt(po.string(), error));
        }
        const InjectionResult result = InjectTranslations(bytes, script.name + ".sin", catalogue);
        for (const InjectionProblem& p : result.problems)
            problems.push_back(po.string() + (p.poLine > 0 ? ":" + std::to_string(p.poLine) : std::string()) + ": " +
                               p.what);
        outputs.emplace_back(outSin / script.path.filename(), result.bytes);
    }
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(poDir, ec)) {
        if (item.path().extension() == ".po" && !known.count(ScriptNameOf(item.path().stem().string())))
            problems.push_back(item.path().string() + ": names no script of the game");
    }
    if (ec)
        problems.push_back(poDir + ": " + ec.message());
    if (!problems.empty()) {
        for (const std::string& p : problems)
            std::fprintf(stderr, "%s\n", p.c_str());
        std::fprintf(stderr, "corvan-tool po: nothing written\n");
        return 1;
    }
    fs::create_directories(outSin, ec);
    for (const auto& [path, bytes] : outputs) {
        std::string why;
        if (!WriteFileAtomically(path, bytes.data(), bytes.size(), &why)) {
            std::fprintf(stderr, "corvan-tool po: %s\n", WriteFailure(path, why).c_str());
            return 1;
        }
    }
    return 0;
}

int RunPoTool(int argc, char** argv)
{
    if (argc < 2)
        return Usage("needs a subcommand");
    const char* sub = argv[1];
    if (!std::strcmp(sub, "--help") || !std::strcmp(sub, "-h")) {
        std::printf("usage: corvan-tool %s\n", kPoUsage);
        return 0;
    }
    if (!std::strcmp(sub, "extract"))
        return RunExtract(argc - 1, argv + 1);
    if (!std::strcmp(sub, "inject"))
        return RunInject(argc - 1, argv + 1);
    return Usage("unknown subcommand");
}

const ToolRegistration kPoRegistration{"po", kPoUsage, &RunPoTool};

}  // namespace
