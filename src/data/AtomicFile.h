#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The one way the game and its tools write a file. The bytes go to a temporary beside the
// target ("<name>.corvan-XXXXXX"), every write, the flush to disk and the final rename are
// checked, and only a complete file replaces the old one: a full disk or a kill half-way leaves
// the previous file as it was. A symlink is followed and its target replaced, so the link stays.
// A folder, a named pipe, a device or a socket in the target's place is refused before anything
// is written, and left as it was.
class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Checks the target, creates missing folders and opens the temporary; temporaries that an
    // interrupted write of the same file left are removed first. False with Why() on refusal.
    bool Open(const std::filesystem::path& path);
    // Appends; a failure is kept, so later writes and Commit() fail too.
    bool Write(const void* data, size_t size);
    // Overwrites bytes already written (a header whose sizes are known at the end).
    bool WriteAt(uint64_t offset, const void* data, size_t size);
    // Flushes the temporary to disk and renames it over the target. False with Why() when any
    // step failed; the temporary is then gone and the old file untouched.
    bool Commit();
    // Drops the temporary; the target stays as it was. The destructor does this too.
    void Abandon();

    bool IsOpen() const { return m_fd >= 0; }
    // The file that is replaced (the link's target when the name was a symlink).
    const std::filesystem::path& Target() const { return m_target; }
    // What went wrong, in words, without the file's name: "is a named pipe, not a file",
    // "the disk is full".
    const std::string& Why() const { return m_why; }

private:
    bool Fail(std::string why);

    int m_fd = -1;
    std::filesystem::path m_target;
    std::string m_temp;
    std::string m_why;
};

// Writes `size` bytes to `path` through an AtomicFile. False when the file was not written;
// `why` (when given) then says why in words.
bool WriteFileAtomically(const std::filesystem::path& path, const void* data, size_t size,
                         std::string* why = nullptr);

// The line that tells a player a write failed: "cannot write PATH: WHY".
std::string WriteFailure(const std::filesystem::path& path, const std::string& why);

// Whether `path` may be replaced by a write: true for a regular file or nothing at all (links
// followed); false with `why` for anything else. Reads only; writes nothing.
bool IsReplaceableFile(const std::filesystem::path& path, std::string& why);

// Removes the temporaries that interrupted writes left in `folder` for any of `targets` (names
// matched in any case): "<name>.corvan-XXXXXX", and with `olderNames` also the plain
// "<name>.XXXXXX" that earlier versions made for the game's own files. A temporary that a
// running write still holds is left alone.
void RemoveWriteTemporaries(const std::filesystem::path& folder, const std::vector<std::string>& targets,
                            bool olderNames = false);

// The same for the one file `file` (beside its link's target when it is a link).
void RemoveWriteTemporariesOf(const std::filesystem::path& file);

// The system calls the writer makes, so a test can play a full disk or a failing rename.
struct AtomicFileCalls {
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
};
// Installs `calls` (null members keep the system's); returns the previous set.
AtomicFileCalls SetAtomicFileCallsForTests(const AtomicFileCalls& calls);
