// The demo's shipped translations against the demo as built: every text the player reads has
// a translation made for that very text, and the catalogues go back into the game's format.
// A script edited without its catalogues fails here instead of showing Chinese in English runs.
#include <gtest/gtest.h>

#include <filesystem>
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
        std::map<std::string, const PoEntry*> byContext;
        for (const PoEntry& e : english.entries)
            byContext[e.context] = &e;
        for (const PoEntry& text : ReadPoFile(pot.string()).entries) {
            const auto found = byContext.find(text.context);
            if (found == byContext.end()) {
                ADD_FAILURE() << text.context << " has no entry: " << text.msgid;
                continue;
            }
            EXPECT_EQ(found->second->msgid, text.msgid) << text.context;
            EXPECT_FALSE(found->second->msgstr.empty() || found->second->fuzzy) << text.context << ": " << text.msgid;
        }
    }
    // Injection refuses entries that name no text and translations the game would misread.
    const ProgramResult r = RunCorvanTool("po inject " + Q(kDemo) + " " + Q(kDemo / "lang" / "en") + " " +
                                          Q(folder.Root() / "out"), true);
    EXPECT_EQ(r.status, 0) << r.out;
}
