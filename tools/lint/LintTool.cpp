// corvan-tool lint: checks a game folder before it ships.
#include <cstdio>
#include <filesystem>
#include <string>

#include "ToolRegistry.h"
#include "data/TextEncoding.h"
#include "lint/GameLint.h"

namespace {

int RunLintTool(int argc, char** argv)
{
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: corvan-tool lint GAMEDIR\n");
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(argv[1], ec)) {
        std::fprintf(stderr, "corvan-tool lint: %s is not a folder\n", argv[1]);
        return 2;
    }
    const std::vector<LintFinding> findings = LintGameFolder(argv[1]);
    for (const LintFinding& f : findings)
        std::printf("%s:%d: %s\n", GbkToUtf8(f.file).c_str(), f.line, GbkToUtf8(f.message).c_str());
    return findings.empty() ? 0 : 1;
}

const ToolRegistration kLint{"lint", "lint GAMEDIR", &RunLintTool};

} // namespace
