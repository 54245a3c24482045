#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct SDL_Surface;

// Encodes a picture as PNG bytes in memory; false with `why` when SDL_image cannot.
bool EncodePng(SDL_Surface* surface, std::vector<uint8_t>& png, std::string& why);
bool EncodePng(const uint32_t* pixels, int width, int height, std::vector<uint8_t>& png, std::string& why);

// Writes a 32-bit XRGB frame as a PNG through the atomic writer, so a full disk leaves no empty
// or cut picture behind. False when it was not written, `why` (when given) saying why in words.
bool WritePng(const std::filesystem::path& path, const uint32_t* pixels, int width, int height,
              std::string* why = nullptr);
