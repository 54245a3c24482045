/*
 * Runs corvan-tool panels on a game folder that does not exist and checks three things: the tool
 * exits with status 1, its message names the path, and no picture is written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/RunProgram.h"

TEST(PanelsTool, AMissingGameFolderExitsOneWithoutAPicture)
{
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "corvan-panels-missing.png";
    std::filesystem::remove(out);
    const ProgramResult r = RunCorvanTool("panels /nonexistent/corvan-game " + out.string(), true);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("/nonexistent/corvan-game is not a folder"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(out));
}
