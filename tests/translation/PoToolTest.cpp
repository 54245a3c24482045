// End-to-end: `corvan-tool po extract|inject` through the built binary.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TranslationTestSupport.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;
using namespace translationtest;

namespace {

const fs::path kDemo = fs::path(CORVAN_BINARY_DIR) / "demo";

// A game folder with a plain main.sin and a complemented battle.sin.
void WriteGame(const TempFolder& folder)
{
    folder.Write("game/SIN/main.sin", ScriptFileOf("北方的山谷。\n'蕾蒂 早安！\n北方的山谷。\n", false));
    folder.Write("game/SIN/battle.sin", ScriptFileOf("#LABEL A\n,克斯 看招！\n", true));
}

std::string Q(const fs::path& path)
{
    return "'" + path.string() + "'";
}

}  // namespace

TEST(PoTool, ExtractWritesATemplatePerScriptInBothForms)
{
    TempFolder folder("po-extract");
    WriteGame(folder);
    const ProgramResult r = RunCorvanTool("po extract " + Q(folder.Root() / "game") + " " + Q(folder.Root() / "pot"));
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string main = folder.Read("pot/main.pot");
    // The same text at two places stays two entries.
    for (const char* entry : {"#: main.sin:2\nmsgctxt \"main.sin:2\"\nmsgid \"北方的山谷。\"\nmsgstr \"\"\n",
                              "#. 蕾蒂\n#: main.sin:3\nmsgctxt \"main.sin:3\"\nmsgid \"早安！\"\nmsgstr \"\"\n",
                              "#: main.sin:4\nmsgctxt \"main.sin:4\"\nmsgid \"北方的山谷。\"\nmsgstr \"\"\n"})
        EXPECT_NE(main.find(entry), std::string::npos) << entry << "\nin\n" << main;
    EXPECT_NE(main.find("charset=UTF-8"), std::string::npos);
    EXPECT_NE(folder.Read("pot/battle.pot").find("#. 克斯\n#: battle.sin:3\nmsgctxt \"battle.sin:3\"\nmsgid \"看招！\""),
              std::string::npos);

    EXPECT_EQ(RunCorvanTool("po extract " + Q(folder.Root() / "nothing") + " " + Q(folder.Root() / "x")).status, 1);
    EXPECT_EQ(RunCorvanTool("po extract " + Q(folder.Root() / "game")).status, 2);
}

TEST(PoTool, UntranslatedRoundTripOfTheDemoIsByteIdentical)
{
    TempFolder folder("po-demo");
    ASSERT_EQ(RunCorvanTool("po extract " + Q(kDemo) + " " + Q(folder.Root() / "po")).status, 0);
    // The templates as catalogues with nothing translated.
    std::vector<fs::path> templates(fs::directory_iterator(folder.Root() / "po"), {});
    EXPECT_EQ(templates.size(), 7u);
    for (const fs::path& pot : templates)
        fs::rename(pot, fs::path(pot).replace_extension(".po"));
    const ProgramResult r = RunCorvanTool("po inject " + Q(kDemo) + " " + Q(folder.Root() / "po") + " " +
                                          Q(folder.Root() / "out"), true);
    ASSERT_EQ(r.status, 0) << r.out;
    for (const auto& item : fs::directory_iterator(kDemo / "SIN")) {
        SCOPED_TRACE(item.path().filename().string());
        std::ifstream in(item.path(), std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(folder.Read("out/SIN/" + item.path().filename().string()), bytes);
    }
}

TEST(PoTool, InjectRefusesEveryBadEntryAndWritesNothing)
{
    TempFolder folder("po-inject");
    WriteGame(folder);
    folder.Write("po/main.po", PoFileText({{"main.sin:2", "北方的山谷。", "In the valley."},
                                           {"main.sin:3", "早安！", "Grüß dich!"},
                                           {"main.sin:9", "x", "y"}}));
    folder.Write("po/battle.po", PoFileText({{"battle.sin:3", "看招！", "Take this!"}}));
    const std::string po = (folder.Root() / "po").string();
    const ProgramResult bad = RunCorvanTool("po inject " + Q(folder.Root() / "game") + " " + Q(po) + " " +
                                            Q(folder.Root() / "out"), true);
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find(po + "/main.po:11: code page 936 cannot hold \"ß\""), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find(po + "/main.po:13: msgctxt \"main.sin:9\" names no text"), std::string::npos) << bad.out;
    EXPECT_FALSE(fs::exists(folder.Root() / "out"));

    folder.Write("po/main.po", PoFileText({{"main.sin:2", "北方的山谷。", "In the valley."}}));
    const ProgramResult good = RunCorvanTool("po inject " + Q(folder.Root() / "game") + " " + Q(po) + " " +
                                             Q(folder.Root() / "out"), true);
    ASSERT_EQ(good.status, 0) << good.out;
    EXPECT_EQ(folder.Read("out/SIN/main.sin"), ScriptFileOf("In the valley.\n'蕾蒂 早安！\n北方的山谷。\n", false));
    EXPECT_EQ(folder.Read("out/SIN/battle.sin"), ScriptFileOf("#LABEL A\n,克斯 Take this!\n", true));
}

TEST(PoTool, SinTraceShowsTranslationsInPlaceInItsOwnFormat)
{
    TempFolder folder("po-trace");
    WriteGame(folder);
    folder.Write("po/main.po", PoFileText({{"main.sin:2", "北方的山谷。", "The \"north\"."},
                                           {"main.sin:3", "早安！", "Morning!"}}));
    const std::string script = Q(folder.Root() / "game/SIN/main.sin");
    const std::string lang = " --lang " + Q(folder.Root() / "po");
    const ProgramResult original = RunCorvanTool("sin trace " + script);
    ASSERT_EQ(original.status, 0);
    auto escaped = [](const std::string& utf8) {
        std::string out;
        char buffer[8];
        for (unsigned char b : Gbk(utf8)) {
            std::snprintf(buffer, sizeof buffer, "\\x%02x", b);
            out += buffer;
        }
        return out;
    };
    // Both places of the same text are listed; only the one at line 2 is translated.
    std::string expected = original.out;
    expected.replace(expected.find(escaped("北方的山谷。")), escaped("北方的山谷。").size(), "The \\\"north\\\".");
    expected.replace(expected.find(escaped("早安！")), escaped("早安！").size(), "Morning!");
    EXPECT_EQ(RunCorvanTool("sin trace " + script + lang).out, expected);

    const ProgramResult readable = RunCorvanTool("sin trace " + script + lang + " --utf8");
    EXPECT_NE(readable.out.find("\"蕾蒂\" \"Morning!\""), std::string::npos) << readable.out;
    EXPECT_NE(readable.out.find("\"北方的山谷。\""), std::string::npos) << readable.out;
    EXPECT_EQ(RunCorvanTool("sin trace " + script + " --lang " + Q(folder.Root() / "none")).status, 1);
}
