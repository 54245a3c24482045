/*
 * Reads whole regular files into memory. OpenRegular opens the file with POSIX calls and refuses
 * anything that is not a regular file. ReadInto then reads up to the size seen at open, within the
 * caller's limit, and the game-file variants resolve the name through GameFiles first. Every
 * outcome is a FileReadResult holding a status and a reason. ReportUnreadFile prints each failing
 * name once, using a mutex-guarded set, and stays silent for missing files.
 */
#include "platform/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/FileLookup.h"

namespace {

FileReadResult Failed(FileReadStatus status, std::string why)
{
    return FileReadResult{status, std::move(why)};
}

// Names the kind of a file that is not regular, for NotAFileReason: a folder gives "is a folder,
// not a file".
const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a plain file";
}

// An open descriptor of a regular file, or -1 with `result` saying why. O_NONBLOCK keeps a
// pipe without a writer from blocking the open; it changes nothing for a regular file.
int OpenRegular(const std::filesystem::path& path, FileReadResult& result, off_t* size)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A missing file gets no reason text; any other failure to open carries the system's
        // message.
        result = errno == ENOENT ? Failed(FileReadStatus::kMissing, "")
                                 : Failed(FileReadStatus::kReadError, std::strerror(errno));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result = Failed(FileReadStatus::kReadError, std::strerror(errno));
        ::close(fd);
        return -1;
    }
    // The type is taken from the open descriptor, so the check and the read concern the same file.
    if (!S_ISREG(st.st_mode)) {
        result = Failed(FileReadStatus::kNotAFile, NotAFileReason(st.st_mode));
        ::close(fd);
        return -1;
    }
    *size = st.st_size;
    result = FileReadResult{FileReadStatus::kOk, ""};
    return fd;
}

std::string SizeText(size_t bytes)
{
    // A size of a mebibyte or more is shown in whole MiB, rounded down: 1572864 bytes shows "1
    // MiB", and 1000 shows "1000 bytes".
    return bytes >= (size_t(1) << 20) ? std::to_string(bytes >> 20) + " MiB" : std::to_string(bytes) + " bytes";
}

template <class Bytes>
FileReadResult ReadInto(const std::filesystem::path& path, size_t maxBytes, Bytes& bytes)
{
    bytes.clear();
    FileReadResult result;
    off_t size = 0;
    const int fd = OpenRegular(path, result, &size);
    if (fd < 0)
        return result;
    // The limit is checked before any memory is allocated for the contents.
    if (size < 0 || uint64_t(size) > maxBytes) {
        ::close(fd);
        return Failed(FileReadStatus::kTooLarge, "is larger than " + SizeText(maxBytes));
    }
    bytes.resize(size_t(size));
    size_t got = 0;
    // A file that grows while it is read is cut at the size it had when opened.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, reinterpret_cast<char*>(bytes.data()) + got, bytes.size() - got);
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result = Failed(FileReadStatus::kReadError, std::string("cannot be read: ") + std::strerror(errno));
            bytes.clear();
            break;
        }
        // Reaching the end before the size seen at open means the file shrank; bytes is cut below
        // to what was read.
        if (n == 0)
            break;
        got += size_t(n);
    }
    // After a read error bytes stays empty; after success it holds exactly the bytes read.
    if (result.Ok())
        bytes.resize(got);
    ::close(fd);
    return result;
}

template <class Bytes>
FileReadResult ReadGameInto(std::string_view gamePath, size_t maxBytes, Bytes& bytes)
{
    bytes.clear();
    auto path = GameFiles().Resolve(gamePath);
    // A name that cannot be resolved, whether refused or missing, is returned as missing and never
    // reported.
    if (!path)
        return Failed(FileReadStatus::kMissing, "");
    FileReadResult result = ReadInto(*path, maxBytes, bytes);
    ReportUnreadFile(gamePath, result);
    return result;
}

std::mutex g_reportedLock;
std::set<std::string, std::less<>> g_reported;

} // namespace

std::string NotAFileReason(unsigned mode)
{
    return std::string("is ") + KindOf(mode_t(mode)) + ", not a file";
}

FileReadResult ReadRegularFile(const std::filesystem::path& path, size_t maxBytes, std::string& bytes)
{
    return ReadInto(path, maxBytes, bytes);
}

FileReadResult ReadRegularFile(const std::filesystem::path& path, size_t maxBytes, std::vector<uint8_t>& bytes)
{
    return ReadInto(path, maxBytes, bytes);
}

std::FILE* OpenRegularFile(const std::filesystem::path& path, FileReadResult& result)
{
    off_t size = 0;
    const int fd = OpenRegular(path, result, &size);
    if (fd < 0)
        return nullptr;
    // On success the FILE owns the descriptor, and closing the FILE closes both; on failure the
    // descriptor is closed here.
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        result = Failed(FileReadStatus::kReadError, std::strerror(errno));
        ::close(fd);
    }
    return file;
}

FileReadResult ReadGameFile(std::string_view gamePath, size_t maxBytes, std::string& bytes)
{
    return ReadGameInto(gamePath, maxBytes, bytes);
}

FileReadResult ReadGameFile(std::string_view gamePath, size_t maxBytes, std::vector<uint8_t>& bytes)
{
    return ReadGameInto(gamePath, maxBytes, bytes);
}

void ReportUnreadFile(std::string_view name, const FileReadResult& result)
{
    // Missing files print nothing. Any other failure prints once per name for the life of the
    // process.
    if (result.Ok() || result.status == FileReadStatus::kMissing)
        return;
    {
        std::lock_guard<std::mutex> guard(g_reportedLock);
        if (!g_reported.emplace(name).second)
            return;
    }
    std::fprintf(stderr, "corvan: %.*s %s; treated as missing\n", int(name.size()), name.data(), result.why.c_str());
}
