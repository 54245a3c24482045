// corvan-tool web GAMEDIR OUTDIR [--lang DIR]...: the static site that plays GAMEDIR in a
// browser, written by the same site writer as `make web`, from the web kit (the WebAssembly
// engine, the page and its packages) that `make web` leaves beside the build or an install put
// in share/corvan/web.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ToolRegistry.h"
#include "common/RunProgram.h"

namespace fs = std::filesystem;

namespace {

// /proc/self/exe is the Linux link to the running program. When it cannot be read the result is
// empty, and then only CORVAN_WEB_KIT can name a kit.
fs::path ToolFolder()
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

// CORVAN_WEB_KIT alone when it is set; else the installed share folder
// (bin/../share/corvan/web), then the build's: build/bin/corvan-tool beside build-web/kit.
std::vector<fs::path> KitCandidates()
{
    std::vector<fs::path> out;
    if (const char* env = std::getenv("CORVAN_WEB_KIT"); env && *env)
        return {fs::path(env)};
    // Example: a tool at /src/build/bin/corvan-tool gives /src/build/share/corvan/web and
    // /src/build-web/kit.
    const fs::path bin = ToolFolder();
    if (!bin.empty()) {
        out.push_back(bin.parent_path() / "share/corvan/web");
        out.push_back(bin.parent_path().parent_path() / "build-web/kit");
    }
    return out;
}

// A folder counts as a kit only when the engine's corvan.js and corvan.wasm and the site writer
// web-site.sh are all regular files.
bool IsKit(const fs::path& dir)
{
    std::error_code ec;
    return fs::is_regular_file(dir / "engine/corvan.js", ec) && fs::is_regular_file(dir / "engine/corvan.wasm", ec) &&
           fs::is_regular_file(dir / "web-site.sh", ec);
}

int RunWebTool(int argc, char** argv)
{
    std::vector<std::string> positional;
    std::vector<std::string> langs;
    // --lang may come anywhere and may repeat. Every other argument, unknown dashed ones included,
    // is positional, so exactly GAMEDIR and OUTDIR must remain.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--lang") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "corvan-tool web: --lang needs a folder\n");
                return 2;
            }
            langs.push_back(argv[++i]);
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) {
        std::fprintf(stderr, "usage: corvan-tool web GAMEDIR OUTDIR [--lang DIR]...\n");
        return 2;
    }
    const fs::path game = positional[0];
    std::error_code ec;
    if (!fs::is_directory(game, ec)) {
        std::fprintf(stderr, "corvan-tool web: %s is not a folder\n", game.c_str());
        return 1;
    }
    // Each translation folder is checked here, so a missing one is reported before any kit search
    // or bash run.
    for (const std::string& lang : langs)
        if (!fs::is_directory(lang, ec)) {
            std::fprintf(stderr, "corvan-tool web: the translation folder %s does not exist\n", lang.c_str());
            return 1;
        }
    fs::path kit;
    std::string looked;
    // The first candidate that is a kit wins. Each one that is not is added to the list printed if
    // none qualifies.
    for (const fs::path& candidate : KitCandidates()) {
        if (IsKit(candidate)) {
            kit = candidate;
            break;
        }
        looked += "\n  " + candidate.string();
    }
    if (kit.empty()) {
        std::fprintf(stderr,
                     "corvan-tool web: the web engine is not built (no corvan.js and corvan.wasm in a web kit); "
                     "run `make web` in the source tree, or set CORVAN_WEB_KIT. Looked in:%s\n",
                     looked.c_str());
        return 1;
    }
    // web-site.sh runs under bash with the kit's engine, page, lib and texts folders and the game
    // folder. OUTDIR is passed as given, without checks.
    std::vector<std::string> args = {"bash",    (kit / "web-site.sh").string(),
                                     "--engine", (kit / "engine").string(),
                                     "--page",   (kit / "page").string(),
                                     "--lib",    (kit / "lib").string(),
                                     "--texts",  (kit / "texts").string(),
                                     "--game",   game.string(),
                                     "--out",    positional[1]};
    // Each translation folder keeps its own --lang flag, in the order given.
    for (const std::string& lang : langs) {
        args.push_back("--lang");
        args.push_back(lang);
    }
    // A negative status means bash could not be started. Any nonzero status, including the
    // script's own failure, exits 1.
    const int status = RunProgram(args);
    if (status < 0)
        std::fprintf(stderr, "corvan-tool web: could not run bash\n");
    return status == 0 ? 0 : 1;
}

const ToolRegistration kWebRegistration{"web", "web GAMEDIR OUTDIR [--lang DIR]...", &RunWebTool};

} // namespace
