#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/DamagedFolders.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

const fs::path kDemo = fs::path(CORVAN_BINARY_DIR) / "demo";

// The output lines that contain `part`.
int LinesWith(const std::string& out, const std::string& part)
{
    int count = 0;
    for (size_t start = 0; start < out.size();) {
        const size_t end = std::min(out.find('\n', start), out.size());
        count += out.substr(start, end - start).find(part) != std::string::npos;
        start = end + 1;
    }
    return count;
}

} // namespace

// Every damaged copy of the demo: the game boots to the title and exits normally, saying one
// line about the damaged file; lint names it with FILE:LINE. A hang would end in the timeout
// and fail the exit status.
TEST(DamagedFolders, TheGameGetsThroughAndLintNamesTheFile)
{
    const fs::path root = fs::temp_directory_path() / ("corvan-damaged-" + std::to_string(::getpid()));
    const fs::path input = root.string() + ".input";
    std::ofstream(input) << "wait 1000\nwait 200\ntick 5\nexpect-mode Title\n";
    for (const DamageCase& c : DamageCases()) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        fs::create_directories(root);
        for (const char* dir : {"SIN", "DAT", "BMP", "MUSIC"})
            fs::copy(kDemo / dir, root / dir, fs::copy_options::recursive);
        c.apply(root);

        const ProgramResult game = RunCommand("timeout 60 " + std::string(CORVAN_BINARY_DIR) +
                                              "/bin/corvan --headless --data " + root.string() + " --input " +
                                              input.string() + " 2>&1");
        EXPECT_EQ(game.status, 0) << game.out;
        if (!c.gameSays.empty()) {
            EXPECT_EQ(LinesWith(game.out, c.gameSays), 1) << game.out;
        }

        const ProgramResult lint = RunCommand("timeout 60 " + std::string(CORVAN_BINARY_DIR) +
                                              "/bin/corvan-tool lint " + root.string() + " 2>/dev/null");
        EXPECT_EQ(lint.status, c.lintSays.empty() ? lint.status : 1) << lint.out;
        EXPECT_TRUE(lint.status == 0 || lint.status == 1) << lint.out;
        if (!c.lintSays.empty()) {
            EXPECT_EQ(LinesWith(lint.out, c.lintSays), 1) << lint.out;
        }
    }
    fs::remove_all(root);
    fs::remove(input);
}
