#pragma once
#include <cstdint>
#include <string>

// Writes a 32-bit XRGB frame as a PNG; false (with a line on stderr) when it cannot.
bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height);
