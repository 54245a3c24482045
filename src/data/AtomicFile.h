#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>

// Writes `size` bytes to `path` through a temporary file in the same folder that is flushed and
// renamed over it, so a failed or interrupted write leaves the previous file as it was.
// Creates missing folders. False (errno set) when the file could not be written.
bool WriteFileAtomically(const std::filesystem::path& path, const void* data, size_t size);
