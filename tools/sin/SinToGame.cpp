/*
 * Runs the "sin to-game" subcommand. It requires exactly two arguments, neither starting with '-',
 * passes them to ConvertScriptFolder, prints every problem collected even on success, and exits 1
 * unless the conversion reports done.
 */
#include "sin/SinToGame.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/ScriptSources.h"

namespace {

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
    std::vector<std::string> problems;
    const bool done = ConvertScriptFolder(argv[1], argv[2], problems);
    for (const std::string& p : problems)
        std::fprintf(stderr, "%s\n", p.c_str());
    return done ? 0 : 1;
}
