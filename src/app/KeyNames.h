#pragma once
#include <string>

// The names keys have in input files ("key pageup"), shared by the headless driver and the
// session recorder. Ctrl is written as "ctrl-down"/"ctrl-up", so it has no name here.
// -1 for a name that is no key.
int KeyFromName(const std::string& name);
// Empty for a key that input files do not carry.
std::string KeyName(int key);
