#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

// What one run of a program printed, and how it ended (-1 when it did not exit normally).
struct ProgramResult {
    int status;
    std::string out;
};

// Runs a shell command line and collects what it prints on stdout.
inline ProgramResult RunCommand(const std::string& command)
{
    ProgramResult result{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        result.out.append(buffer, n);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Runs the built corvan-tool with `args` (already quoted for the shell) and collects its stdout;
// with `withStderr` the error stream is collected too, otherwise it is thrown away.
inline ProgramResult RunCorvanTool(const std::string& args, bool withStderr = false)
{
    return RunCommand(std::string(CORVAN_BINARY_DIR) + "/bin/corvan-tool " + args +
                      (withStderr ? " 2>&1" : " 2>/dev/null"));
}

// Runs the built game headless with `args` ("--data DIR --input FILE ...") and collects all it
// printed, its error stream included: that is where the game reports.
inline ProgramResult RunCorvanHeadless(const std::string& args)
{
    return RunCommand(std::string(CORVAN_BINARY_DIR) + "/bin/corvan --headless " + args + " 2>&1");
}
