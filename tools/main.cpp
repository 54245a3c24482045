/*
 * Dispatches corvan-tool's first argument to the registered command of that name, passing the
 * remaining arguments with that name as argv[0], and handles help and version itself. No
 * arguments, or an unknown command, prints usage and exits with 2.
 */
#include <cstdio>
#include <cstring>

#include "ToolRegistry.h"

std::vector<ToolCommand>& ToolCommands()
{
    // A function-local static is built on its first call, so the list exists whenever any code
    // first reaches it, including other objects' static initialization.
    static std::vector<ToolCommand> commands;
    return commands;
}

static void PrintUsage(FILE* out)
{
    std::fprintf(out, "usage: corvan-tool COMMAND ...\n       corvan-tool --help | --version\n");
    for (const ToolCommand& c : ToolCommands())
        std::fprintf(out, "  corvan-tool %s\n", c.usage.c_str());
}

int main(int argc, char** argv)
{
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        PrintUsage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    if (!std::strcmp(argv[1], "--version")) {
        std::printf("corvan-tool %s\n", CORVAN_VERSION);
        return 0;
    }
    for (const ToolCommand& c : ToolCommands())
        if (c.name == argv[1])
            return c.run(argc - 1, argv + 1);
    std::fprintf(stderr, "corvan-tool: unknown command '%s'\n", argv[1]);
    PrintUsage(stderr);
    return 2;
}
