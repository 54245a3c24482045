#pragma once
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

// Where a screenshot taken at `when` goes: corvan-YYYYMMDD-HHMMSS.png (local time) in
// $XDG_PICTURES_DIR, or in the current folder when that is unset. A name already taken gets
// "-2", "-3"... so two shots in one second both survive.
std::filesystem::path ScreenshotPath(std::time_t when);

// Writes the frame there, unscaled, and says where on stderr; the path. On failure the game's
// message says why, in the frame and on stderr, and the path is empty.
std::filesystem::path SaveScreenshot(const uint32_t* pixels, int width, int height, std::time_t when);
