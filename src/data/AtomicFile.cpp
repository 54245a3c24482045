#include "data/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <system_error>

#include "platform/FileCommits.h"
#include "platform/FileReader.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTempMark = ".corvan-";
constexpr size_t kTempRandom = 6;  // mkstemp's XXXXXX
// Links deeper than this are a loop, as the system itself counts them.
constexpr int kMaxLinkHops = 40;

std::mutex g_callsLock;
AtomicFileCalls g_calls{::write, ::fsync, ::rename};

AtomicFileCalls Calls()
{
    std::lock_guard<std::mutex> guard(g_callsLock);
    return g_calls;
}

// The reason a write failed, as a player reads it.
std::string InWords(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "the disk is full";
    case EFBIG:
        return "the file is larger than the disk allows";
    case EROFS:
        return "the disk is read-only";
    case EACCES:
    case EPERM:
        return "there is no permission to write there";
    case EIO:
        return "the disk reported an error";
    case ENOENT:
        return "its folder does not exist";
    case ENOTDIR:
        return "a part of its folder is a file, not a folder";
    case ELOOP:
        return "its links go round in a loop";
    case 0:
        return "the system gave no reason";
    default: {
        std::string text = std::strerror(error);
        if (!text.empty())
            text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
        return text;
    }
    }
}

// The file a name stands for once its symlinks are followed; the name itself when it is no
// link. A link whose target does not exist yet resolves to that target, which the write makes.
bool FollowLinks(fs::path path, fs::path& target, std::string& why)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = path;
            return true;
        }
        char to[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), to, sizeof to);
        if (n < 0 || size_t(n) >= sizeof to) {
            why = "is a link that cannot be followed (" + InWords(n < 0 ? errno : ENAMETOOLONG) + ")";
            return false;
        }
        const fs::path next(std::string(to, size_t(n)));
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    why = InWords(ELOOP);
    return false;
}

// True when `target` is a regular file or nothing; `why` says what else it is.
bool IsFileOrNothing(const fs::path& target, std::string& why)
{
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return true;
        why = InWords(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = NotAFileReason(st.st_mode);
        return false;
    }
    return true;
}

bool SameNameAnyCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool IsRandomPart(std::string_view text)
{
    if (text.size() != kTempRandom)
        return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Whether `name` is a temporary that a write of `target` makes.
bool IsTemporaryOf(std::string_view name, std::string_view target, bool olderNames)
{
    if (name.size() <= target.size() || !SameNameAnyCase(name.substr(0, target.size()), target))
        return false;
    std::string_view rest = name.substr(target.size());
    const std::string_view mark = kTempMark;
    if (rest.substr(0, mark.size()) == mark && IsRandomPart(rest.substr(mark.size())))
        return true;
    return olderNames && rest.size() == kTempRandom + 1 && rest[0] == '.' && IsRandomPart(rest.substr(1));
}

// Removes `path` if it is a regular file that no running write holds: a writer keeps its
// temporary locked until the rename.
void RemoveIfAbandoned(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(path.c_str());
    ::close(fd);
}

} // namespace

AtomicFile::~AtomicFile()
{
    Abandon();
}

bool AtomicFile::Fail(std::string why)
{
    if (m_why.empty())
        m_why = std::move(why);
    Abandon();
    return false;
}

void AtomicFile::Abandon()
{
    if (m_fd < 0)
        return;
    ::unlink(m_temp.c_str());
    ::close(m_fd);
    m_fd = -1;
}

bool AtomicFile::Open(const fs::path& path)
{
    Abandon();
    m_why.clear();
    m_target.clear();
    if (path.empty() || !path.has_filename())
        return Fail("is no file name");
    if (!FollowLinks(path, m_target, m_why))
        return Fail(m_why);
    std::string why;
    if (!IsFileOrNothing(m_target, why))
        return Fail(why);

    const fs::path folder = m_target.has_parent_path() ? m_target.parent_path() : fs::path(".");
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec)
            return Fail("its folder " + folder.string() + " cannot be made: " + InWords(ec.value()));
    }
    RemoveWriteTemporaries(folder, {m_target.filename().string()});

    struct stat old {};
    const bool existed = ::stat(m_target.c_str(), &old) == 0;
    m_temp = m_target.string() + kTempMark + std::string(kTempRandom, 'X');
    m_fd = ::mkstemp(m_temp.data());
    if (m_fd < 0)
        return Fail(InWords(errno));
    ::fcntl(m_fd, F_SETFD, FD_CLOEXEC);
    // Held until the rename, so a cleaner running beside us leaves this temporary alone.
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    // The new file keeps the old one's permissions (a private settings file stays private).
    if (::fchmod(m_fd, existed ? (old.st_mode & 07777) : 0644) != 0)
        return Fail(InWords(errno));
    return true;
}

bool AtomicFile::Write(const void* data, size_t size)
{
    if (m_fd < 0)
        return false;
    const auto write = Calls().write;
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = write(m_fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing would loop for ever; the disk has no room left.
        if (n <= 0)
            return Fail(InWords(n == 0 ? ENOSPC : errno));
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

bool AtomicFile::WriteAt(uint64_t offset, const void* data, size_t size)
{
    if (m_fd < 0)
        return false;
    const off_t end = ::lseek(m_fd, 0, SEEK_CUR);
    if (end < 0 || ::lseek(m_fd, off_t(offset), SEEK_SET) < 0)
        return Fail(InWords(errno));
    if (!Write(data, size))
        return false;
    if (::lseek(m_fd, end, SEEK_SET) < 0)
        return Fail(InWords(errno));
    return true;
}

bool AtomicFile::Commit()
{
    if (m_fd < 0)
        return false;
    const AtomicFileCalls calls = Calls();
    if (calls.fsync(m_fd) != 0)
        return Fail(InWords(errno));
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(m_temp.c_str());
        m_why = InWords(error);
        return false;
    }
    // Something may have taken the target's place since Open; it is not replaced either.
    std::string why;
    if (!IsFileOrNothing(m_target, why) || calls.rename(m_temp.c_str(), m_target.c_str()) != 0) {
        if (why.empty())
            why = InWords(errno);
        ::unlink(m_temp.c_str());
        m_why = why;
        return false;
    }
    // Makes the rename itself durable; the file is already whole, so a failure here loses
    // nothing that a later write would not mend.
    const fs::path folder = m_target.has_parent_path() ? m_target.parent_path() : fs::path(".");
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    NoteFileCommitted(m_target);
    return true;
}

bool WriteFileAtomically(const fs::path& path, const void* data, size_t size, std::string* why)
{
    AtomicFile file;
    const bool ok = file.Open(path) && file.Write(data, size) && file.Commit();
    if (!ok && why)
        *why = file.Why();
    return ok;
}

std::string WriteFailure(const fs::path& path, const std::string& why)
{
    return "cannot write " + path.string() + ": " + why;
}

bool IsReplaceableFile(const fs::path& path, std::string& why)
{
    fs::path target;
    return FollowLinks(path, target, why) && IsFileOrNothing(target, why);
}

void RemoveWriteTemporaries(const fs::path& folder, const std::vector<std::string>& targets, bool olderNames)
{
    std::error_code ec;
    for (fs::directory_iterator d(folder, ec), end; !ec && d != end; d.increment(ec)) {
        const std::string name = d->path().filename().string();
        for (const std::string& target : targets)
            if (IsTemporaryOf(name, target, olderNames)) {
                RemoveIfAbandoned(d->path());
                break;
            }
    }
}

void RemoveWriteTemporariesOf(const fs::path& file)
{
    fs::path target;
    std::string why;
    if (!file.has_filename() || !FollowLinks(file, target, why))
        return;
    RemoveWriteTemporaries(target.has_parent_path() ? target.parent_path() : fs::path("."), {target.filename().string()});
}

AtomicFileCalls SetAtomicFileCallsForTests(const AtomicFileCalls& calls)
{
    std::lock_guard<std::mutex> guard(g_callsLock);
    const AtomicFileCalls previous = g_calls;
    g_calls.write = calls.write ? calls.write : ::write;
    g_calls.fsync = calls.fsync ? calls.fsync : ::fsync;
    g_calls.rename = calls.rename ? calls.rename : ::rename;
    return previous;
}
