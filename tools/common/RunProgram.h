#pragma once
#include <string>
#include <vector>

// Runs a program found on PATH with `args` (args[0] names it) and waits for it: its exit
// status, or -1 when it could not be run or did not exit by itself.
int RunProgram(std::vector<std::string> args);
