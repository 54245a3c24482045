#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// How far reading one file got. Everything but kOk leaves the caller with no bytes.
enum class FileReadStatus {
    kOk,
    kMissing,     // no such file (or a refused name): the game skips it silently
    kNotAFile,    // a folder, a named pipe, a device, a socket
    kTooLarge,    // more bytes than a file of its kind can sensibly hold
    kReadError,   // the system refused to open or read it
};

struct FileReadResult {
    FileReadStatus status = FileReadStatus::kMissing;
    std::string why;  // for anything but kOk and kMissing: what was wrong, for a message

    bool Ok() const { return status == FileReadStatus::kOk; }
};

// Largest file the game reads, per kind. Far above any real game file, low enough that a
// damaged folder cannot make the game swell.
inline constexpr size_t kMaxTableFileBytes = size_t(8) << 20;
inline constexpr size_t kMaxScriptFileBytes = size_t(16) << 20;
inline constexpr size_t kMaxMidiFileBytes = size_t(16) << 20;
inline constexpr size_t kMaxWaveFileBytes = size_t(64) << 20;
// An 8192 x 8192 picture of 32 bits with a generous header and colour table.
inline constexpr size_t kMaxPictureFileBytes = (size_t(8192) * 8192 * 4) + (size_t(1) << 20);

// Reads a whole regular file of at most `maxBytes`. Folders, pipes and devices are refused
// without blocking (a pipe with no writer would otherwise hang the game), and no read error
// escapes as an exception.
FileReadResult ReadRegularFile(const std::filesystem::path& path, size_t maxBytes, std::string& bytes);
FileReadResult ReadRegularFile(const std::filesystem::path& path, size_t maxBytes, std::vector<uint8_t>& bytes);

// Opens a regular file for streaming reads, refusing what ReadRegularFile refuses (the size
// limit aside). Null with `result` saying why.
std::FILE* OpenRegularFile(const std::filesystem::path& path, FileReadResult& result);

// The game's own reads: a game path such as "DAT\\char.dat" found through GameFiles(). A
// missing file is silent, as the game skips missing files; anything else that is not read is
// said once per file on stderr, naming it, and then treated as missing.
FileReadResult ReadGameFile(std::string_view gamePath, size_t maxBytes, std::string& bytes);
FileReadResult ReadGameFile(std::string_view gamePath, size_t maxBytes, std::vector<uint8_t>& bytes);

// "is a folder, not a file", "is a named pipe, not a file"...: why a path of this st_mode is
// not read or written as a file.
std::string NotAFileReason(unsigned mode);

// The one stderr line for a file that could not be read; repeated calls for the same file
// stay quiet. Missing files are not reported.
void ReportUnreadFile(std::string_view name, const FileReadResult& result);
