/*
 * Checks how FileLookup turns the game's file names, in any letter case and with backslashes or
 * slashes, into real paths under one root folder. Each test builds a small tree in a temporary
 * folder in SetUp, removes it in TearDown, and then asks Resolve for read paths and
 * ResolveForWrite for write paths. The tests fix five rules. Names can never leave the root.
 * Folder listings stay cached until Invalidate. SetReplacements lets a translation's pictures
 * stand in for reads only. When names differ only in case, the exact spelling wins, otherwise the
 * first in byte order, and a warning goes to stderr once.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/FileLookup.h"

namespace fs = std::filesystem;

class FileLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps parallel test processes out of each other's trees, and remove_all
        // first clears any tree left by a run that never reached TearDown.
        m_root = fs::temp_directory_path() / ("corvan-lookup-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        // Folders and files are made in mixed case on disk so every lookup below has to fold case;
        // secret.txt sits at the root, outside bmp, as the target of the escape attempts.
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
    // A known folder with an unknown file resolves to nothing, and so does the empty name, rather
    // than to a folder or the root.
    EXPECT_FALSE(files.Resolve("BMP\\missing.bmp").has_value());
    EXPECT_FALSE(files.Resolve("").has_value());
}

TEST_F(FileLookupTest, NamesCannotLeaveTheGameFolder)
{
    // The root here is bmp, so secret.txt is one level above it. Each name tries to get out
    // through "..", a leading separator or a drive letter, and both lookups must refuse it.
    // "a/../logo.bmp" would end up back inside the root and is still refused.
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
    // A folder or file that already exists keeps its disk spelling (Sin, logo.bmp); whatever is
    // not there yet keeps the caller's spelling (new.sin, all of SAVE\CVSAVE0.DAT).
    EXPECT_EQ(files.ResolveForWrite("SIN\\new.sin"), m_root / "Sin" / "new.sin");
    EXPECT_EQ(files.ResolveForWrite("SAVE\\CVSAVE0.DAT"), m_root / "SAVE" / "CVSAVE0.DAT");
    EXPECT_EQ(files.ResolveForWrite("bmp\\LOGO.BMP"), m_root / "bmp" / "logo.bmp");
}

TEST_F(FileLookupTest, InvalidateSeesFilesMadeAfterTheFirstLook)
{
    FileLookup files(m_root);
    // This first look lists bmp and caches that listing, which is why LATE.bmp, made next, stays
    // unseen until Invalidate.
    EXPECT_FALSE(files.Resolve("BMP\\late.bmp").has_value());
    std::ofstream(m_root / "bmp" / "LATE.bmp") << "x";
    EXPECT_FALSE(files.Resolve("BMP\\late.bmp").has_value()) << "listings are cached";
    files.Invalidate();
    EXPECT_EQ(files.Resolve("BMP\\late.bmp"), m_root / "bmp" / "LATE.bmp");
}

// A translation's BMP/ holds only the pictures whose words differ: those replace the game's
// when reading, every other file (and every write) stays the game's.
TEST_F(FileLookupTest, TranslationPicturesReplaceOnlyTheGamePicturesTheyHold)
{
    // The translation spells its folders differently from the game (Bmp, SIN), so its own listings
    // must be case-folded too.
    const fs::path lang = m_root / "lang" / "en";
    fs::create_directories(lang / "Bmp");
    fs::create_directories(lang / "SIN");
    std::ofstream(lang / "Bmp" / "LOGO.bmp") << "english";
    std::ofstream(lang / "SIN" / "main.sin") << "not a picture";
    // A folder named like a picture checks that only a regular file can replace the game's.
    fs::create_directories(lang / "Bmp" / "folder.bmp");
    std::ofstream(m_root / "bmp" / "folder.bmp") << "x";
    std::ofstream(m_root / "bmp" / "town.bmp") << "x";

    FileLookup files(m_root);
    EXPECT_EQ(files.Resolve("BMP\\LOGO.BMP"), m_root / "bmp" / "logo.bmp") << "no translation, no change";
    // From here a read of a name under BMP looks first in lang's folder of that name; other
    // folders and every write keep resolving in the game.
    files.SetReplacements("BMP", lang);
    struct Case {
        const char* name;
        fs::path expected;
    } cases[] = {
        {"BMP\\LOGO.BMP", lang / "Bmp" / "LOGO.bmp"},
        {"bmp/logo.bmp", lang / "Bmp" / "LOGO.bmp"},
        {"BMP\\town.bmp", m_root / "bmp" / "town.bmp"},       // not replaced: the game's own
        {"BMP\\folder.bmp", m_root / "bmp" / "folder.bmp"},   // a folder replaces no file
        {"SIN\\main.sin", m_root / "Sin" / "Main.SIN"},       // only pictures are replaced
        {"BMP", m_root / "bmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(files.Resolve(c.name), c.expected) << c.name;
    // Climbing out of the root is refused even when the path would reach the translation's real
    // file.
    EXPECT_FALSE(files.Resolve("BMP\\..\\..\\lang\\en\\Bmp\\LOGO.bmp").has_value());
    EXPECT_EQ(files.ResolveForWrite("BMP\\LOGO.BMP"), m_root / "bmp" / "logo.bmp") << "writes stay in the game";

    // TOWN.BMP is added after both listings were cached; only once Invalidate drops the
    // translation's listing as well does it replace town.bmp.
    std::ofstream(lang / "Bmp" / "TOWN.BMP") << "english";
    files.Invalidate();
    EXPECT_EQ(files.Resolve("BMP\\town.bmp"), lang / "Bmp" / "TOWN.BMP") << "listings of both are refreshed";

    // An empty path turns replacement off again.
    files.SetReplacements("BMP", fs::path());
    EXPECT_EQ(files.Resolve("BMP\\LOGO.BMP"), m_root / "bmp" / "logo.bmp");
}

// Two names that differ only in letter case: the exact spelling wins, otherwise the first in
// byte order; the clash is said once, naming both, however often it is met.
TEST_F(FileLookupTest, CaseClashesTakeTheExactSpellingElseTheFirstAndWarnOnce)
{
    // The two spellings can only exist side by side on a case-sensitive file system.
    std::ofstream(m_root / "bmp" / "town.bmp") << "lower";
    std::ofstream(m_root / "bmp" / "TOWN.BMP") << "upper";
    FileLookup files(m_root);
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"BMP\\town.bmp", "town.bmp"},
        {"BMP\\TOWN.BMP", "TOWN.BMP"},
        {"BMP\\Town.bmp", "TOWN.BMP"},  // 'T' sorts before 't'
    };
    // Stderr is captured across all three lookups to count how often the clash is reported.
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        auto found = files.Resolve(c.name);
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(found->filename(), c.expected) << c.name;
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("bmp/TOWN.BMP and town.bmp differ only in letter case"), std::string::npos) << said;
    // The only newline being the last character means three lookups of the clashing pair wrote a
    // single line.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;

    // CaseClashes lists each group of clashing names in a folder, spellings in byte order; Sin,
    // holding only Main.SIN, has none.
    const auto clashes = files.CaseClashes(m_root / "bmp");
    ASSERT_EQ(clashes.size(), 1u);
    EXPECT_EQ(clashes[0], (std::vector<std::string>{"TOWN.BMP", "town.bmp"}));
    EXPECT_TRUE(files.CaseClashes(m_root / "Sin").empty());
}
