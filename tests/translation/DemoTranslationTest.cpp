// The demo's shipped translations against the demo as built: every text the player reads has
// a translation made for that very text, and the catalogues go back into the game's format.
// A script edited without its catalogues fails here instead of showing Chinese in English runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "TranslationTestSupport.h"
#include "support/RunProgram.h"
#include "translation/PoFile.h"

namespace fs = std::filesystem;
using namespace translationtest;

namespace {

const fs::path kDemo = fs::path(CORVAN_BINARY_DIR) / "demo";

std::string Q(const fs::path& path)
{
    return "'" + path.string() + "'";
}

}  // namespace

TEST(DemoTranslation, EnglishTranslatesEveryTextAsItStandsNow)
{
    TempFolder folder("demo-en");
    ASSERT_EQ(RunCorvanTool("po extract " + Q(kDemo) + " " + Q(folder.Root() / "pot")).status, 0);
    std::vector<fs::path> templates(fs::directory_iterator(folder.Root() / "pot"), {});
    ASSERT_FALSE(templates.empty());
    for (const fs::path& pot : templates) {
        const fs::path po = kDemo / "lang" / "en" / pot.filename().replace_extension(".po");
        SCOPED_TRACE(po.string());
        const PoCatalogue english = ReadPoFile(po.string());
        ASSERT_TRUE(english.opened);
        EXPECT_TRUE(english.errors.empty()) << english.errors.front();
        std::map<std::pair<std::string, std::string>, const PoEntry*> byKey;
        for (const PoEntry& e : english.entries)
            byKey[{e.context, e.msgid}] = &e;
        for (const PoEntry& text : ReadPoFile(pot.string()).entries) {
            const auto found = byKey.find({text.context, text.msgid});
            if (found == byKey.end()) {
                ADD_FAILURE() << text.context << " has no entry: " << text.msgid;
                continue;
            }
            EXPECT_FALSE(found->second->msgstr.empty() || found->second->fuzzy) << text.context << ": " << text.msgid;
        }
    }
    // Injection refuses entries that name no text and translations the game would misread.
    const ProgramResult r = RunCorvanTool("po inject " + Q(kDemo) + " " + Q(kDemo / "lang" / "en") + " " +
                                          Q(folder.Root() / "out"), true);
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST(DemoTranslation, EnglishIsUpToDateForPoUpdate)
{
    // Brought up to date against the demo as built, the shipped catalogues do not change: every
    // entry is in today's form and none is new, changed or removed.
    TempFolder folder("demo-en-update");
    std::filesystem::copy(kDemo / "lang" / "en", folder.Root() / "en");
    const ProgramResult r = RunCorvanTool("po update " + Q(kDemo) + " " + Q(folder.Root() / "en"));
    ASSERT_EQ(r.status, 0) << r.out;
    for (const auto& item : fs::directory_iterator(kDemo / "lang" / "en")) {
        if (item.path().extension() != ".po")
            continue;  // the translation's pictures (BMP/)
        SCOPED_TRACE(item.path().filename().string());
        EXPECT_NE(r.out.find(item.path().filename().string() + ": 0 new, 0 changed, 0 removed"), std::string::npos)
            << r.out;
        std::ifstream in(item.path(), std::ios::binary);
        const std::string shipped(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(folder.Read("en/" + item.path().filename().string()), shipped);
    }
    const ProgramResult check = RunCorvanTool("po check " + Q(kDemo) + " " + Q(kDemo / "lang" / "en"));
    EXPECT_EQ(check.status, 0) << check.out;
}
