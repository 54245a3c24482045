#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/FileLookup.h"

namespace fs = std::filesystem;

class FileLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("corvan-lookup-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "bmp");
        fs::create_directories(m_root / "Sin");
        std::ofstream(m_root / "bmp" / "logo.bmp") << "x";
        std::ofstream(m_root / "Sin" / "Main.SIN") << "x";
        std::ofstream(m_root / "secret.txt") << "x";
    }
    void TearDown() override { fs::remove_all(m_root); }

    fs::path m_root;
};

TEST_F(FileLookupTest, FindsNamesWhateverTheirCaseAndSeparator)
{
    FileLookup files(m_root);
    struct Case {
        const char* name;
        fs::path expected;
    } cases[] = {
        {"BMP\\LOGO.BMP", m_root / "bmp" / "logo.bmp"},
        {"bmp/logo.bmp", m_root / "bmp" / "logo.bmp"},
        {"Bmp\\\\Logo.Bmp", m_root / "bmp" / "logo.bmp"},
        {"SIN\\main.sin", m_root / "Sin" / "Main.SIN"},
        {".\\SIN\\MAIN.SIN", m_root / "Sin" / "Main.SIN"},
    };
    for (const Case& c : cases) {
        auto found = files.Resolve(c.name);
        ASSERT_TRUE(found.has_value()) << c.name;
        EXPECT_EQ(*found, c.expected) << c.name;
    }
    EXPECT_FALSE(files.Resolve("BMP\\missing.bmp").has_value());
    EXPECT_FALSE(files.Resolve("").has_value());
}

TEST_F(FileLookupTest, NamesCannotLeaveTheGameFolder)
{
    FileLookup files(m_root / "bmp");
    for (const char* name : {"..\\secret.txt", "../secret.txt", "x\\..\\..\\secret.txt", "/etc/passwd",
                             "\\etc\\passwd", "C:\\secret.txt", "..", "a/../logo.bmp"}) {
        EXPECT_FALSE(files.Resolve(name).has_value()) << name;
        EXPECT_FALSE(files.ResolveForWrite(name).has_value()) << name;
    }
}

TEST_F(FileLookupTest, WritePathsReuseExistingFoldersAndKeepNewNames)
{
    FileLookup files(m_root);
    EXPECT_EQ(files.ResolveForWrite("SIN\\new.sin"), m_root / "Sin" / "new.sin");
    EXPECT_EQ(files.ResolveForWrite("SAVE\\CVSAVE0.DAT"), m_root / "SAVE" / "CVSAVE0.DAT");
    EXPECT_EQ(files.ResolveForWrite("bmp\\LOGO.BMP"), m_root / "bmp" / "logo.bmp");
}

TEST_F(FileLookupTest, InvalidateSeesFilesMadeAfterTheFirstLook)
{
    FileLookup files(m_root);
    EXPECT_FALSE(files.Resolve("BMP\\late.bmp").has_value());
    std::ofstream(m_root / "bmp" / "LATE.bmp") << "x";
    EXPECT_FALSE(files.Resolve("BMP\\late.bmp").has_value()) << "listings are cached";
    files.Invalidate();
    EXPECT_EQ(files.Resolve("BMP\\late.bmp"), m_root / "bmp" / "LATE.bmp");
}
