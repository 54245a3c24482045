/*
 * Runs corvan-tool web with arguments it must reject and checks each exit status and message.
 * Status 1 marks a refused game, kit or translation folder, and status 2 marks a usage error.
 * After all cases, the shared output folder must not exist.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

const std::string kDemo = std::string(CORVAN_BINARY_DIR) + "/demo";
const std::string kTool = std::string(CORVAN_BINARY_DIR) + "/bin/corvan-tool";

} // namespace

// The site itself is written and played in Chromium by the web checks; here, the tool's refusals
// each say what is wrong before anything is written.
TEST(WebTool, RefusesWhatItCannotPublishAndSaysWhy)
{
    const fs::path scratch = fs::temp_directory_path() / ("corvan-webtool-" + std::to_string(::getpid()));
    // Clears anything left from an earlier run of the same process id.
    fs::remove_all(scratch);
    fs::create_directories(scratch / "emptykit");
    const std::string out = (scratch / "site").string();
    // Given as an environment prefix, this points the tool at an empty kit folder, so it sees no
    // built web engine.
    const std::string emptyKit = "CORVAN_WEB_KIT=" + (scratch / "emptykit").string() + " ";
    struct Case {
        std::string command;
        int status;
        const char* says;
    } cases[] = {
        {emptyKit + kTool + " web " + kDemo + " " + out, 1, "the web engine is not built"},
        {emptyKit + kTool + " web " + (scratch / "nothing").string() + " " + out, 1, "is not a folder"},
        {emptyKit + kTool + " web " + kDemo + " " + out + " --lang " + (scratch / "nolang").string(), 1,
         "translation folder"},
        {kTool + " web " + kDemo, 2, "usage: corvan-tool web GAMEDIR OUTDIR"},
        {kTool + " web " + kDemo + " " + out + " --lang", 2, "--lang needs a folder"},
    };
    for (const Case& c : cases) {
        const ProgramResult r = RunCommand(c.command + " 2>&1");
        EXPECT_EQ(r.status, c.status) << c.command << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.command << "\n" << r.out;
    }
    // Checked once after every case, since all of them share this output path; any case that
    // created it fails here.
    EXPECT_FALSE(fs::exists(out));
    fs::remove_all(scratch);
}
