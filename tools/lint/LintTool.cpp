// corvan-tool lint: checks a game folder before it ships.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "ToolRegistry.h"
#include "data/TextEncoding.h"
#include "lint/GameLint.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: corvan-tool lint GAMEDIR [--strict | -Werror]\n");
    return 2;
}

// argv[0] is the command name. The one argument not starting with '-' is the folder; a second such
// argument, or any other option, prints usage and returns 2.
int RunLintTool(int argc, char** argv)
{
    const char* folder = nullptr;
    bool strict = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--strict") || !std::strcmp(argv[i], "-Werror"))
            strict = true;
        else if (argv[i][0] != '-' && !folder)
            folder = argv[i];
        else
            return Usage();
    }
    if (!folder)
        return Usage();
    std::error_code ec;
    // The error_code form keeps is_directory from throwing, so a path that cannot be examined is
    // reported like one that is not a folder.
    if (!std::filesystem::is_directory(folder, ec)) {
        std::fprintf(stderr, "corvan-tool lint: %s is not a folder\n", folder);
        return 2;
    }
    const std::vector<LintFinding> findings = LintGameFolder(folder);
    int errors = 0, warnings = 0;
    for (const LintFinding& f : findings) {
        const bool warning = f.severity == LintSeverity::Warning;
        (warning ? warnings : errors)++;
        // Each finding goes to stdout as file:line: severity: message, with the file and message
        // converted from GBK to UTF-8.
        std::printf("%s:%d: %s: %s\n", GbkToUtf8(f.file).c_str(), f.line, warning ? "warning" : "error",
                    GbkToUtf8(f.message).c_str());
    }
    // The summary goes to stderr, and only when something was found.
    if (errors || warnings)
        std::fprintf(stderr, "%d error%s and %d warning%s%s\n", errors, errors == 1 ? "" : "s", warnings,
                     warnings == 1 ? "" : "s", strict && warnings ? " (warnings fail with --strict)" : "");
    // Returns 1 on any error, or on warnings under --strict; warnings alone otherwise give 0.
    return errors || (strict && warnings) ? 1 : 0;
}

const ToolRegistration kLint{"lint", "lint GAMEDIR [--strict | -Werror]", &RunLintTool};

} // namespace
