#pragma once
#include <string>
#include <vector>

// corvan-tool's subcommands register themselves here from their own source files:
//   static const ToolRegistration reg{"sin", "sin trace|decode|encode ...", &RunSinTool};
// The function receives argv from the subcommand's name on (argv[0] == "sin").
using ToolMain = int (*)(int argc, char** argv);

struct ToolCommand {
    std::string name;
    std::string usage;
    ToolMain run;
};

std::vector<ToolCommand>& ToolCommands();

struct ToolRegistration {
    ToolRegistration(const char* name, const char* usage, ToolMain run)
    {
        ToolCommands().push_back({name, usage, run});
    }
};
