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

#include "PoGame.h"
#include "PoTool.h"
#include "ToolRegistry.h"
#include "data/AtomicFile.h"
#include "data/TextEncoding.h"
#include "platform/FileLookup.h"
#include "platform/FileReader.h"
#include "script/ScriptReader.h"
#include "translation/PoFile.h"
#include "translation/ScriptTexts.h"
#include "translation/ScriptTranslator.h"
#include "translation/TableTexts.h"
#include "translation/TextInjection.h"

namespace fs = std::filesystem;

namespace {

// The first usage line lacks "corvan-tool " because PoUsage and --help print that prefix before
// it; the later lines carry it themselves.
const char kPoUsage[] =
    "po extract GAMEDIR OUTDIR\n"
    "  corvan-tool po update GAMEDIR PODIR\n"
    "  corvan-tool po check GAMEDIR PODIR [--lang-font FILE]\n"
    "  corvan-tool po inject GAMEDIR PODIR OUTDIR";

}  // namespace

// Returns 2 for usage errors, keeping them apart from exit code 1, which means a run that failed.
int PoUsage(const char* what)
{
    std::fprintf(stderr, "corvan-tool po: %s\nusage: corvan-tool %s\n", what, kPoUsage);
    return 2;
}

namespace {

// The PO library writes only to a name of its own choosing, so the template goes to a private
// temporary first and reaches its place through the atomic writer like every other output.
bool WritePotAtomically(const fs::path& out, const PotHeader& header, const std::vector<PotEntry>& entries,
                        std::string& error)
{
    std::string why;
    // The target is checked before a temporary file exists, so a target that cannot be replaced
    // fails without leaving scratch files behind.
    if (!IsReplaceableFile(out, why)) {
        error = WriteFailure(out, why);
        return false;
    }
    std::error_code ec;
    // mkstemp rewrites XXXXXX in place, so it needs the string's writable buffer. If the temporary
    // folder is unknown, the path is empty and the file is made in the working folder.
    std::string scratch = (fs::temp_directory_path(ec) / "corvan-pot-XXXXXX").string();
    const int fd = ::mkstemp(scratch.data());
    if (fd < 0) {
        error = "cannot make a temporary file for " + out.string() + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    std::string bytes;
    bool ok = WritePotFile(scratch, header, entries, error);
    if (ok) {
        // The written template is read back, up to kMaxScriptFileBytes, so its bytes can pass
        // through WriteFileAtomically.
        const FileReadResult read = ReadRegularFile(scratch, kMaxScriptFileBytes, bytes);
        ok = read.Ok();
        if (!ok)
            error = scratch + " " + read.why;
    }
    // The scratch file is removed whether or not writing or reading succeeded, before the final
    // write is tried.
    fs::remove(scratch, ec);
    if (ok && !WriteFileAtomically(out, bytes.data(), bytes.size(), &why)) {
        error = WriteFailure(out, why);
        ok = false;
    }
    return ok;
}

int RunExtract(int argc, char** argv)
{
    // argv[0] here is "extract", so a count of 3 means GAMEDIR and OUTDIR were both given.
    if (argc != 3)
        return PoUsage("po extract needs GAMEDIR and OUTDIR");
    std::vector<ScriptSource> scripts;
    std::vector<std::string> problems;
    if (!FindScriptsAndFolder(argv[1], argv[2], scripts, problems))
        return 1;
    // A single header is made for the whole run, so every template gets the same project and date.
    const PotHeader header = TemplateHeader(argv[1]);
    // A script that cannot be read or holds a bad byte costs its own template, not the others.
    for (const ScriptSource& script : scripts) {
        std::string bytes;
        if (const std::string why = ReadScriptBytes(script.path, bytes); !why.empty()) {
            problems.push_back(script.path.string() + ": " + why);
            continue;
        }
        std::vector<std::string> bad;
        const std::vector<PotEntry> entries =
            TemplateOf(CatalogueTextsOf(bytes, script.name + ".sin"), script.name + ".sin", script.path.string(), bad);
        // One bad text drops that script's whole template; a partial template is never written.
        if (!bad.empty()) {
            problems.insert(problems.end(), bad.begin(), bad.end());
            continue;
        }
        const fs::path out = fs::path(argv[2]) / (script.name + ".pot");
        std::string error;
        if (!WritePotAtomically(out, header, entries, error)) {
            problems.push_back(error);
            continue;
        }
        std::printf("%s: %zu texts\n", out.c_str(), entries.size());
    }
    // The tables template is still written when some scripts failed, and its own problems join the
    // list.
    const std::vector<PotEntry> tables = TableTemplate(argv[1], problems);
    if (!tables.empty()) {
        const fs::path out = fs::path(argv[2]) / (std::string(kTablesCatalogue) + ".pot");
        std::string error;
        if (!WritePotAtomically(out, header, tables, error))
            problems.push_back(error);
        else
            std::printf("%s: %zu names\n", out.c_str(), tables.size());
    }
    // Templates that succeeded stay written; the exit code 1 reports the rest.
    if (!problems.empty()) {
        PrintAll(problems);
        std::fprintf(stderr, "corvan-tool po: the templates of the scripts named above were not written\n");
        return 1;
    }
    return 0;
}

bool SameFolder(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    // Returns false when either path is missing, so an OUTDIR/SIN that does not exist yet never
    // counts as the game's folder.
    return fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec);
}

int RunInject(int argc, char** argv)
{
    if (argc != 4)
        return PoUsage("po inject needs GAMEDIR, PODIR and OUTDIR");
    const std::string poDir = argv[2];
    std::vector<ScriptSource> scripts;
    std::vector<std::string> problems;
    if (!FindScripts(argv[1], scripts, problems))
        return 1;
    const fs::path outSin = fs::path(argv[3]) / "SIN";
    // The first script's folder stands for the game's SIN folder, since FindScripts takes every
    // script from that one folder.
    if (!scripts.empty() && SameFolder(scripts.front().path.parent_path(), outSin)) {
        std::fprintf(stderr, "corvan-tool po: refusing to overwrite the game's own scripts in %s\n", outSin.c_str());
        return 1;
    }

    std::map<std::string, bool> known;
    std::vector<std::pair<fs::path, std::string>> outputs;
    for (const ScriptSource& script : scripts) {
        // The name is recorded before reading, so an unreadable script's .po file is not also
        // reported as naming no script.
        known[script.name] = true;
        std::string bytes;
        if (const std::string why = ReadScriptBytes(script.path, bytes); !why.empty()) {
            problems.push_back(script.path.string() + ": " + why);
            continue;
        }
        const fs::path po = fs::path(poDir) / (script.name + ".po");
        std::error_code ec;
        PoCatalogue catalogue;
        // A missing .po file leaves the catalogue empty, and the script is still injected and
        // written. A dangling symlink is read, not treated as absent.
        if (fs::exists(po, ec) || fs::is_symlink(po, ec)) {
            catalogue = ReadPoFile(po.string());
            for (const std::string& error : catalogue.errors)
                problems.push_back(PoErrorAt(po.string(), error));
        }
        const InjectionResult result = InjectTranslations(bytes, script.name + ".sin", catalogue);
        for (const InjectionProblem& p : result.problems)
            problems.push_back(po.string() + (p.poLine > 0 ? ":" + std::to_string(p.poLine) : std::string()) + ": " +
                               p.what);
        // Outputs are held in memory; nothing is written until every script and the PO folder have
        // passed.
        outputs.emplace_back(outSin / script.path.filename(), result.bytes);
    }
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(poDir, ec)) {
        const std::string name = ScriptNameOf(item.path().stem().string());
        // Any other .po file in PODIR is an error, except the tables catalogue. An iteration error
        // is reported just below.
        if (item.path().extension() == ".po" && !known.count(name) && name != kTablesCatalogue)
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
    // An error from creating the folder is not checked; it surfaces as a write failure below.
    fs::create_directories(outSin, ec);
    for (const auto& [path, bytes] : outputs) {
        std::string why;
        // The first failed write stops the run. Files written before it stay, each replaced
        // atomically.
        if (!WriteFileAtomically(path, bytes.data(), bytes.size(), &why)) {
            std::fprintf(stderr, "corvan-tool po: %s\n", WriteFailure(path, why).c_str());
            return 1;
        }
    }
    return 0;
}

int RunPoTool(int argc, char** argv)
{
    // argv[0] is the tool name "po"; each subcommand gets argv shifted by one, so its own name
    // sits at argv[0].
    if (argc < 2)
        return PoUsage("needs a subcommand");
    const char* sub = argv[1];
    if (!std::strcmp(sub, "--help") || !std::strcmp(sub, "-h")) {
        // Help goes to stdout with exit code 0, unlike usage errors.
        std::printf("usage: corvan-tool %s\n", kPoUsage);
        return 0;
    }
    if (!std::strcmp(sub, "extract"))
        return RunExtract(argc - 1, argv + 1);
    if (!std::strcmp(sub, "update"))
        return RunUpdate(argc - 1, argv + 1);
    if (!std::strcmp(sub, "check"))
        return RunCheck(argc - 1, argv + 1);
    if (!std::strcmp(sub, "inject"))
        return RunInject(argc - 1, argv + 1);
    return PoUsage("unknown subcommand");
}

// Pairs the name "po", its usage text and RunPoTool in a ToolRegistration object at namespace
// scope.
const ToolRegistration kPoRegistration{"po", kPoUsage, &RunPoTool};

}  // namespace
