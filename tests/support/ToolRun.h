#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

// What one run of corvan-tool printed, and how it ended (-1 when it did not exit normally).
struct ToolResult {
    int status;
    std::string out;
};

// Runs the built corvan-tool with `args` (already quoted for the shell) and collects its stdout;
// with `withStderr` the error stream is collected too, otherwise it is thrown away.
inline ToolResult RunCorvanTool(const std::string& args, bool withStderr = false)
{
    std::string command = std::string(CORVAN_BINARY_DIR) + "/bin/corvan-tool " + args + (withStderr ? " 2>&1" : " 2>/dev/null");
    ToolResult result{-1, ""};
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
