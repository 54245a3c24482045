#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/AtomicFile.h"
#include "platform/FileCommits.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder of the test's own under the system's temporary folder.
struct Scratch {
    fs::path root;
    explicit Scratch(const std::string& name)
    {
        root = fs::temp_directory_path() / ("corvan-atomic-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~Scratch()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(root / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(root / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(root))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

bool Write(const fs::path& path, const std::string& text, std::string* why = nullptr)
{
    return WriteFileAtomically(path, text.data(), text.size(), why);
}

// Puts the system's calls back however a test ends.
struct CallsGuard {
    AtomicFileCalls previous;
    explicit CallsGuard(const AtomicFileCalls& calls) : previous(SetAtomicFileCallsForTests(calls)) {}
    ~CallsGuard() { SetAtomicFileCallsForTests(previous); }
};

} // namespace

TEST(AtomicFile, WritesANewFileAndReplacesAnOldOneKeepingItsPermissions)
{
    Scratch dir("replace");
    ASSERT_TRUE(Write(dir.root / "sub" / "new.dat", "first")) << "missing folders are made";
    EXPECT_EQ(dir.Read("sub/new.dat"), "first");

    dir.Write("old.ini", "old");
    ::chmod((dir.root / "old.ini").c_str(), 0600);
    ASSERT_TRUE(Write(dir.root / "old.ini", "new"));
    EXPECT_EQ(dir.Read("old.ini"), "new");
    EXPECT_EQ(fs::status(dir.root / "old.ini").permissions(), fs::perms::owner_read | fs::perms::owner_write)
        << "a private file stays private";
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"old.ini", "sub"})) << "no temporary is left";
}

// Whatever is not a regular file is refused with its kind named, before anything is written,
// and is still there, untouched, afterwards.
TEST(AtomicFile, RefusesWhatIsNotAFileAndLeavesItAsItWas)
{
    Scratch dir("refuse");
    struct Case {
        const char* name;
        std::function<bool(const fs::path&)> make;
        fs::file_type type;
        const char* why;
    };
    const Case cases[] = {
        {"pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, fs::file_type::fifo,
         "is a named pipe, not a file"},
        {"folder", [](const fs::path& p) { return fs::create_directory(p); }, fs::file_type::directory,
         "is a folder, not a file"},
        {"socket",
         [](const fs::path& p) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, p.c_str(), sizeof address.sun_path - 1);
             const bool made = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             ::close(fd);
             return made;
         },
         fs::file_type::socket, "is a socket, not a file"},
        // A private copy of the null device: the system's own is never a write target here.
        {"device", [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
         fs::file_type::character, "is a device, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = dir.root / c.name;
        if (!c.make(target)) {
            // Making a device node takes privileges a test may not have.
            std::printf("skipped the %s case: %s\n", c.name, std::strerror(errno));
            continue;
        }
        std::string why;
        EXPECT_FALSE(Write(target, "bytes", &why));
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(fs::symlink_status(target).type(), c.type);
        // A link to it is refused the same way, and stays a link.
        const fs::path link = dir.root / (std::string(c.name) + ".link");
        fs::create_symlink(target, link);
        EXPECT_FALSE(Write(link, "bytes", &why));
        EXPECT_EQ(why, c.why);
        EXPECT_TRUE(fs::is_symlink(link));
    }
    for (const std::string& name : dir.Entries())
        EXPECT_EQ(name.find(".corvan-"), std::string::npos) << name << ": a temporary was left";
}

TEST(AtomicFile, TheSystemsNullDeviceIsNotAReplaceableFile)
{
    struct stat before {};
    ASSERT_EQ(::stat("/dev/null", &before), 0);
    std::string why;
    EXPECT_FALSE(IsReplaceableFile("/dev/null", why));
    EXPECT_EQ(why, "is a device, not a file");
    struct stat after {};
    ASSERT_EQ(::stat("/dev/null", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, before.st_rdev);
}

// Settings kept in a dotfiles folder stay linked: the link's target is replaced, the link kept,
// and the temporary is made beside the target, where the rename can be atomic.
TEST(AtomicFile, FollowsLinksAndKeepsThem)
{
    Scratch dir("links");
    fs::create_directories(dir.root / "dotfiles");
    dir.Write("dotfiles/settings.ini", "old");
    fs::create_directories(dir.root / "config");
    fs::create_symlink("../dotfiles/settings.ini", dir.root / "config" / "settings.ini");
    // A chain of two links, and a link whose target does not exist yet.
    fs::create_symlink(dir.root / "config" / "settings.ini", dir.root / "chain.ini");
    fs::create_symlink("dotfiles/later.ini", dir.root / "later.ini");

    ASSERT_TRUE(Write(dir.root / "chain.ini", "new"));
    ASSERT_TRUE(Write(dir.root / "later.ini", "made"));

    EXPECT_TRUE(fs::is_symlink(dir.root / "config" / "settings.ini"));
    EXPECT_EQ(fs::read_symlink(dir.root / "config" / "settings.ini"), "../dotfiles/settings.ini");
    EXPECT_TRUE(fs::is_symlink(dir.root / "chain.ini"));
    EXPECT_EQ(dir.Read("dotfiles/settings.ini"), "new");
    EXPECT_TRUE(fs::is_symlink(dir.root / "later.ini"));
    EXPECT_EQ(dir.Read("dotfiles/later.ini"), "made");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"chain.ini", "config", "dotfiles", "later.ini"}));

    fs::create_symlink("loop.ini", dir.root / "loop.ini");
    std::string why;
    EXPECT_FALSE(Write(dir.root / "loop.ini", "x", &why));
    EXPECT_EQ(why, "its links go round in a loop");
}

// A full disk, a failing flush or a failing rename is a failure: the old file stays whole and
// no temporary is left behind.
TEST(AtomicFile, AFailingWriteFlushOrRenameKeepsTheOldFile)
{
    struct Case {
        const char* name;
        AtomicFileCalls calls;
        const char* why;
    };
    const Case cases[] = {
        {"disk full", {[](int, const void*, size_t) -> ssize_t { errno = ENOSPC; return -1; }, nullptr, nullptr},
         "the disk is full"},
        {"write takes nothing", {[](int, const void*, size_t) -> ssize_t { return 0; }, nullptr, nullptr},
         "the disk is full"},
        // The first bytes reach the file, then the disk fills.
        {"half written",
         {[](int fd, const void* data, size_t size) -> ssize_t {
              if (::lseek(fd, 0, SEEK_CUR) > 0) {
                  errno = EDQUOT;
                  return -1;
              }
              return ::write(fd, data, std::min<size_t>(size, 3));
          },
          nullptr, nullptr},
         "the disk is full"},
        {"flush", {nullptr, [](int) { errno = EIO; return -1; }, nullptr}, "the disk reported an error"},
        {"rename", {nullptr, nullptr, [](const char*, const char*) { errno = EROFS; return -1; }},
         "the disk is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch dir("full");
        dir.Write("CVSAVE0.DAT", "the old slot");
        std::string why;
        {
            CallsGuard guard(c.calls);
            EXPECT_FALSE(Write(dir.root / "CVSAVE0.DAT", "a new slot that does not fit", &why));
        }
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(dir.Read("CVSAVE0.DAT"), "the old slot");
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"CVSAVE0.DAT"});
    }
}

// The same on a real full file system, where the machine lets the test mount one.
TEST(AtomicFile, AFullTmpfsKeepsTheOldFile)
{
    Scratch dir("tmpfs");
    const fs::path mountPoint = dir.root / "small";
    fs::create_directories(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount(at.c_str()); }
    } unmount{mountPoint};
    ASSERT_TRUE(Write(mountPoint / "READ.DAT", "old marks"));
    std::string why;
    EXPECT_FALSE(Write(mountPoint / "READ.DAT", std::string(256 * 1024, 'x'), &why));
    EXPECT_EQ(why, "the disk is full");
    std::ifstream in(mountPoint / "READ.DAT", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old marks");
    in.close();
    EXPECT_EQ(std::distance(fs::directory_iterator(mountPoint), fs::directory_iterator()), 1)
        << "no temporary is left on the full disk";
}

// Temporaries of the writer's own pattern that an interrupted write left are removed at the next
// write of the same file; files of other names, and a temporary a running write holds, stay.
TEST(AtomicFile, RemovesOnlyItsOwnAbandonedTemporaries)
{
    Scratch dir("temps");
    for (const char* name : {"settings.ini.corvan-Ab12Cd", "SETTINGS.INI.corvan-zz99ZZ", "settings.ini.backup",
                             "settings.ini.corvan-short", "other.ini.corvan-Ab12Cd", "settings.ini.Ab12Cd"})
        dir.Write(name, "partial");
    fs::create_directory(dir.root / "settings.ini.corvan-dir000");

    AtomicFile running;
    ASSERT_TRUE(running.Open(dir.root / "held.ini"));
    const std::vector<std::string> entries = dir.Entries();
    const auto held = std::find_if(entries.begin(), entries.end(),
                                   [](const std::string& name) { return name.starts_with("held.ini.corvan-"); });
    ASSERT_NE(held, entries.end());
    const std::string runningTemp = *held;

    ASSERT_TRUE(Write(dir.root / "settings.ini", "new"));
    RemoveWriteTemporaries(dir.root, {"other.ini", "held.ini"});
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{runningTemp, "settings.ini", "settings.ini.Ab12Cd",
                                                       "settings.ini.backup", "settings.ini.corvan-dir000",
                                                       "settings.ini.corvan-short"}));
    ASSERT_TRUE(running.Commit()) << "a running write is not disturbed";
}

TEST(AtomicFile, OlderTemporariesOfTheGamesOwnFilesGoWhenAsked)
{
    Scratch dir("older");
    for (const char* name : {"CVAUTO.DAT.Ab12Cd", "read.dat.q1w2e3", "CVAUTO.DAT.bak", "notes.txt.Ab12Cd"})
        dir.Write(name, "partial");
    RemoveWriteTemporaries(dir.root, {"CVAUTO.DAT", "READ.DAT"}, true);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"CVAUTO.DAT.bak", "notes.txt.Ab12Cd"}));
}

TEST(AtomicFile, AFileWhereItsFolderShouldBeIsTheReason)
{
    Scratch dir("nofolder");
    dir.Write("saves", "a file where the save folder should be");
    std::string why;
    EXPECT_FALSE(Write(dir.root / "saves" / "corvan" / "CVSAVE0.DAT", "x", &why));
    EXPECT_EQ(why, "a part of its folder is a file, not a folder");
}

// The browser copies its files to lasting storage when told that one took its place: each
// whole file is told once, by the name it took; a file that did not take its place is not.
TEST(AtomicFile, TellsTheCommitListenerOfEachFileThatTookItsPlace)
{
    Scratch dir("listener");
    std::vector<fs::path> told;
    SetFileCommitListener([&told](const fs::path& file) { told.push_back(file); });
    EXPECT_TRUE(Write(dir.root / "CVSAVE1.DAT", "a slot"));
    {
        CallsGuard guard({nullptr, nullptr, [](const char*, const char*) { errno = EROFS; return -1; }});
        EXPECT_FALSE(Write(dir.root / "CVSAVE2.DAT", "a slot the disk refuses"));
    }
    AtomicFile abandoned;
    ASSERT_TRUE(abandoned.Open(dir.root / "READ.DAT"));
    EXPECT_TRUE(abandoned.Write("marks", 5));
    SetFileCommitListener(nullptr);
    EXPECT_EQ(told, std::vector<fs::path>{dir.root / "CVSAVE1.DAT"});
}
