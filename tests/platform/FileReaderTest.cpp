#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/FileLookup.h"
#include "platform/FileReader.h"

namespace fs = std::filesystem;

// Whatever stands where a game file should be, the read returns at once: a regular file is
// read whole, everything else is refused with what it is, nothing throws, nothing blocks.
TEST(FileReader, ReadsRegularFilesAndRefusesEverythingElse)
{
    const fs::path root = fs::temp_directory_path() / ("corvan-reader-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "folder");
    std::ofstream(root / "plain") << "abc";
    std::ofstream(root / "big") << std::string(100, 'x');
    ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", root / "zero");
    fs::create_symlink(root / "plain", root / "link");
    struct Case {
        const char* name;
        FileReadStatus status;
        const char* why;
    } cases[] = {
        {"plain", FileReadStatus::kOk, ""},
        {"link", FileReadStatus::kOk, ""},
        {"missing", FileReadStatus::kMissing, ""},
        {"folder", FileReadStatus::kNotAFile, "is a folder, not a file"},
        {"pipe", FileReadStatus::kNotAFile, "is a named pipe, not a file"},
        {"zero", FileReadStatus::kNotAFile, "is a device, not a file"},
        {"big", FileReadStatus::kTooLarge, "is larger than 50 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = "old";
        const FileReadResult r = ReadRegularFile(root / c.name, 50, bytes);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.why, c.why);
        EXPECT_EQ(bytes, r.Ok() ? "abc" : "");
    }

    // The game's reads say each unreadable file once, by its game name; missing ones are silent.
    SetGameFolder(root);
    testing::internal::CaptureStderr();
    std::string bytes;
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(ReadGameFile("PIPE", 50, bytes).Ok());
        EXPECT_FALSE(ReadGameFile("nothere", 50, bytes).Ok());
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "corvan: PIPE is a named pipe, not a file; treated as missing\n");
    SetGameFolder(".");
    fs::remove_all(root);
}
