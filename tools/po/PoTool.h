#pragma once
// The po subcommands, each in its own file.

int PoUsage(const char* what);
int RunUpdate(int argc, char** argv);
int RunCheck(int argc, char** argv);
