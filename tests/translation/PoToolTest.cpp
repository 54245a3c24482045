// End-to-end: `corvan-tool po extract|inject` through the built binary.
#include <gtest/gtest.h>

#include <cstdio>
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

// CORVAN_BINARY_DIR comes from the build, and the demo game folder lies under it.
const fs::path kDemo = fs::path(CORVAN_BINARY_DIR) / "demo";

// A game folder with a plain main.sin and a complemented battle.sin.
void WriteGame(const TempFolder& folder)
{
    // ScriptFileOf puts one line in front of the text. That is why the templates cite these three
    // texts as main.sin:2, :3 and :4.
    folder.Write("game/SIN/main.sin", ScriptFileOf("北方的山谷。\n'蕾蒂 早安！\n北方的山谷。\n", false));
    folder.Write("game/SIN/battle.sin", ScriptFileOf("#LABEL A\n,克斯 看招！@hp@\n", true));
}

// Single quotes keep a path with spaces together as one argument on the tool's command line.
std::string Q(const fs::path& path)
{
    return "'" + path.string() + "'";
}

}  // namespace

TEST(PoTool, ExtractWritesATemplatePerScriptInBothForms)
{
    TempFolder folder("po-extract");
    WriteGame(folder);
    // A text before any label gets the bare script name as its context. The second time the same
    // text appears under one context, "#2" is added. A text under a label gets "#" and the label
    // name.
    const ProgramResult r = RunCorvanTool("po extract " + Q(folder.Root() / "game") + " " + Q(folder.Root() / "pot"));
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string main = folder.Read("pot/main.pot");
    // The same text twice under one label is told apart by its occurrence; lines stay in "#:".
    for (const char* entry : {"#. narration\n#: main.sin:2\nmsgctxt \"main.sin\"\nmsgid \"北方的山谷。\"\nmsgstr \"\"\n",
                              "#. speech of 蕾蒂\n#: main.sin:3\nmsgctxt \"main.sin\"\nmsgid \"早安！\"\nmsgstr \"\"\n",
                              "#. narration\n#: main.sin:4\nmsgctxt \"main.sin#2\"\nmsgid \"北方的山谷。\"\nmsgstr \"\"\n",
                              "\"Project-Id-Version: game\\n\"\n\"POT-Creation-Date: 2026-01-01 00:00+0000\\n\"\n",
                              "charset=UTF-8"})
        EXPECT_NE(main.find(entry), std::string::npos) << entry << "\nin\n" << main;
    EXPECT_NE(folder.Read("pot/battle.pot")
                  .find("#. speech of 克斯; placeholders: @hp@\n#: battle.sin:3\nmsgctxt \"battle.sin#A\"\nmsgid \"看招！@hp@\""),
              std::string::npos)
        << folder.Read("pot/battle.pot");

    // A source folder that does not exist gives status 1. A missing output argument is a usage
    // error and gives status 2.
    EXPECT_EQ(RunCorvanTool("po extract " + Q(folder.Root() / "nothing") + " " + Q(folder.Root() / "x")).status, 1);
    EXPECT_EQ(RunCorvanTool("po extract " + Q(folder.Root() / "game")).status, 2);
}

TEST(PoTool, UntranslatedRoundTripOfTheDemoIsByteIdentical)
{
    TempFolder folder("po-demo");
    ASSERT_EQ(RunCorvanTool("po extract " + Q(kDemo) + " " + Q(folder.Root() / "po")).status, 0);
    // The templates as catalogues with nothing translated.
    std::vector<fs::path> templates(fs::directory_iterator(folder.Root() / "po"), {});
    // The count of eight is the demo's seven scripts plus one template for the tables.
    EXPECT_EQ(templates.size(), 8u);  // seven scripts and the tables
    for (const fs::path& pot : templates)
        fs::rename(pot, fs::path(pot).replace_extension(".po"));
    const ProgramResult r = RunCorvanTool("po inject " + Q(kDemo) + " " + Q(folder.Root() / "po") + " " +
                                          Q(folder.Root() / "out"), true);
    ASSERT_EQ(r.status, 0) << r.out;
    // With nothing translated, every script in the demo's SIN folder must come out byte for byte
    // the same as its source.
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
    // Both entries are wrong in ways that are only found against the game. "ß" has no place in
    // code page 936, and the game has no label X. Injection must report both and stop.
    folder.Write("po/main.po", PoFileText({{"main.sin", "北方的山谷。", "In the valley."},
                                           {"main.sin", "早安！", "Grüß dich!"},
                                           {"main.sin#X", "x", "y"}}));
    folder.Write("po/battle.po", PoFileText({{"battle.sin#A", "看招！@hp@", "Take this! @hp@"}}));
    const std::string po = (folder.Root() / "po").string();
    const ProgramResult bad = RunCorvanTool("po inject " + Q(folder.Root() / "game") + " " + Q(po) + " " +
                                            Q(folder.Root() / "out"), true);
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find(po + "/main.po:11: code page 936 cannot hold \"ß\""), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find(po + "/main.po:13: msgctxt \"main.sin#X\" has no text \"x\""), std::string::npos) << bad.out;
    // Because any bad entry refuses the whole run, the output folder is never created.
    EXPECT_FALSE(fs::exists(folder.Root() / "out"));

    folder.Write("po/main.po", PoFileText({{"main.sin", "北方的山谷。", "In the valley."}}));
    const ProgramResult good = RunCorvanTool("po inject " + Q(folder.Root() / "game") + " " + Q(po) + " " +
                                             Q(folder.Root() / "out"), true);
    ASSERT_EQ(good.status, 0) << good.out;
    EXPECT_EQ(folder.Read("out/SIN/main.sin"), ScriptFileOf("In the valley.\n'蕾蒂 早安！\n北方的山谷。\n", false));
    // The complemented battle.sin comes out complemented again, with the placeholder kept in
    // place.
    EXPECT_EQ(folder.Read("out/SIN/battle.sin"), ScriptFileOf("#LABEL A\n,克斯 Take this! @hp@\n", true));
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
    // The plain trace prints non-ASCII text as its GBK bytes in \xNN form. The expected output is
    // built by replacing those escapes with the translations.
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
    // With --utf8 the speaker appears in readable form next to the translated speech, and the
    // untranslated second valley text stays in Chinese.
    EXPECT_NE(readable.out.find("\"蕾蒂\" \"Morning!\""), std::string::npos) << readable.out;
    EXPECT_NE(readable.out.find("\"北方的山谷。\""), std::string::npos) << readable.out;
    // A --lang folder that does not exist makes the trace fail with status 1.
    EXPECT_EQ(RunCorvanTool("sin trace " + script + " --lang " + Q(folder.Root() / "none")).status, 1);
}

namespace {

// A story of two labels, every text translated by `po update` and a translator.
const char kStory[] =
    "#LABEL START\n"
    "北方的山谷。\n"
    "'蕾蒂 早安！\n"
    "#SEL 2选1，请选择：\n"
    "#S 马上去,GO\n"
    "#S 再等等,GO\n"
    "#LABEL GO\n"
    "出发。\n"
    "北方的山谷。\n"
    "#END\n";

// Fills every msgstr of a catalogue with "EN:" and its msgid.
std::string Translated(const std::string& po)
{
    // Every msgstr gets the "EN:" prefix, so the later checks can tell which msgid each kept
    // translation first belonged to.
    const PoCatalogue catalogue = ReadPoFile(po);
    std::vector<PoText> texts;
    for (const PoEntry& e : catalogue.entries)
        texts.push_back({e.context, e.msgid, "EN:" + e.msgid});
    return PoFileText(texts);
}

}  // namespace

TEST(PoTool, UpdateKeepsEveryTranslationWhenLinesMoveAndMarksChangedTextsFuzzy)
{
    TempFolder folder("po-update");
    folder.Write("game/SIN/main.sin", ScriptFileOf(kStory, false));
    const std::string game = Q(folder.Root() / "game"), po = Q(folder.Root() / "po");
    const ProgramResult first = RunCorvanTool("po update " + game + " " + po);
    ASSERT_EQ(first.status, 0) << first.out;
    // The seven new texts are the two valley narrations (one per label), the speech, the question,
    // its two answers and "出发。".
    EXPECT_NE(first.out.find("main.po: 7 new, 0 changed, 0 removed"), std::string::npos) << first.out;
    const std::string poFile = (folder.Root() / "po/main.po").string();
    folder.Write("po/main.po", Translated(poFile));

    // Lines inserted at the top and between the texts, one text changed, one removed.
    std::string story = std::string("%% a new comment\n") + kStory;
    story.insert(story.find("#LABEL GO"), "#$x=1\n\n");
    story.replace(story.find("出发。"), std::string("出发。").size(), "出发吧。");
    story.erase(story.find("'蕾蒂 早安！\n"), std::string("'蕾蒂 早安！\n").size());
    folder.Write("game/SIN/main.sin", ScriptFileOf(story, false));
    const ProgramResult second = RunCorvanTool("po update " + game + " " + po);
    ASSERT_EQ(second.status, 0) << second.out;
    // The removed speech disappears. The changed narration keeps its old translation, marked
    // fuzzy, and its old msgid is saved as "#| msgid".
    EXPECT_NE(second.out.find("main.po: 0 new, 1 changed, 1 removed"), std::string::npos) << second.out;

    const PoCatalogue updated = ReadPoFile(poFile);
    ASSERT_TRUE(updated.errors.empty()) << updated.errors.front();
    // Six entries remain: the first run's seven, minus the removed speech.
    ASSERT_EQ(updated.entries.size(), 6u);
    for (const PoEntry& e : updated.entries) {
        SCOPED_TRACE(e.context + " " + e.msgid);
        if (e.msgid == "出发吧。") {
            EXPECT_TRUE(e.fuzzy);
            EXPECT_EQ(e.previousMsgid, "出发。");
            EXPECT_EQ(e.msgstr, "EN:出发。");
        } else {
            EXPECT_FALSE(e.fuzzy);
            EXPECT_EQ(e.msgstr, "EN:" + e.msgid);
        }
    }
    EXPECT_NE(folder.Read("po/main.po").find("#| msgid \"出发。\""), std::string::npos);
}

TEST(PoTool, UpdateConvertsACatalogueKeyedOnLineNumbers)
{
    TempFolder folder("po-update-old");
    folder.Write("game/SIN/main.sin", ScriptFileOf(kStory, false));
    // The older form: contexts are line numbers; one of them is out of date by a line.
    folder.Write("po/main.po", PoFileText({{"main.sin:3", "北方的山谷。", "In the valley."},
                                           {"main.sin:4", "早安！", "Morning!"},
                                           {"main.sin:10", "北方的山谷。", "Again the valley."},
                                           {"main.sin:8", "出发。", "Off we go."}}));
    const ProgramResult r = RunCorvanTool("po update " + Q(folder.Root() / "game") + " " + Q(folder.Root() / "po"));
    ASSERT_EQ(r.status, 0) << r.out;
    std::map<std::string, std::string> byKey;
    for (const PoEntry& e : ReadPoFile((folder.Root() / "po/main.po").string()).entries) {
        // After the update no entry is fuzzy. This shows that texts are matched even when the line
        // in their context is wrong.
        EXPECT_FALSE(e.fuzzy) << e.msgid;
        byKey[e.context + "|" + e.msgid] = e.msgstr;
    }
    EXPECT_EQ(byKey["main.sin#START|北方的山谷。"], "In the valley.");
    EXPECT_EQ(byKey["main.sin#START|早安！"], "Morning!");
    EXPECT_EQ(byKey["main.sin#GO|北方的山谷。"], "Again the valley.");
    EXPECT_EQ(byKey["main.sin#GO|出发。"], "Off we go.");
    // Texts the old catalogue did not have keep an empty msgstr.
    EXPECT_EQ(byKey["main.sin#START|马上去"], "");
}

TEST(PoTool, CheckReportsEachKindOfFaultAtItsLine)
{
    TempFolder folder("po-check");
    folder.Write("game/SIN/main.sin",
                 ScriptFileOf("#LABEL A\n勇者@lv@级。\n'蕾蒂 早安！\n#SEL 1请选择：\n#S 马上去,A\n", false));
    // A line that ends in a double-byte character and a bare LF swallows the next line.
    folder.Write("game/SIN/staff.sin", "#%%\n" + Gbk("制作") + "\n" + Gbk("时田") + "\r\nend\r\n");
    const std::string longText(400, 'w');
    const std::vector<PoText> entries = {
        {"main.sin#A", "勇者@lv@级。", "Hero of level @niveau@."},                  // msgstr 7
        {"main.sin#A", "早安！", "Grüße, " + std::string(60, 'x') + " — ☃"},        // 11
        {"main.sin#A", "1请选择：", "1 Choose " + longText},                        // 15
        {"main.sin#A", "马上去", "Right now, " + std::string(120, 'M')},            // 19
        {"main.sin#A", "不存在", "Stale"},                                          // 21 (msgctxt)
    };
    folder.Write("po/main.po", PoFileText(entries) + "msgctxt \"main.sin#A\"\nmsgid \"马上去\"\nmsgstr \"again\"\n");
    const std::string po = (folder.Root() / "po").string();
    const ProgramResult r = RunCorvanTool("po check " + Q(folder.Root() / "game") + " " + Q(po), true);
    EXPECT_EQ(r.status, 1);
    const std::string main = po + "/main.po";
    for (const std::string& finding : {
             main + ":7: the placeholders differ: the original has @lv@, the translation @niveau@",
             main + ":11: code page 936 cannot hold \"ß\"",
             main + ":15: does not fit: takes ",
             main + ":19: does not fit: this answer is ",
             main + ":21: stale: main.sin has no text \"不存在\" under main.sin#A",
             main + ":26: duplicate message definition",
             (folder.Root() / "game/SIN/staff.sin").string() + ":2: this text runs on into the next line",
         })
        EXPECT_NE(r.out.find(finding), std::string::npos) << finding << "\nin\n" << r.out;

    // A clean catalogue passes, and its progress is counted.
    folder.Write("po/main.po", PoFileText({{"main.sin#A", "勇者@lv@级。", "Hero of level @lv@."},
                                           {"main.sin#A", "早安！", ""}}));
    // staff.sin is removed so that no fault remains in the scripts and the clean run can pass.
    std::filesystem::remove(folder.Root() / "game/SIN/staff.sin");
    const ProgramResult clean = RunCorvanTool("po check " + Q(folder.Root() / "game") + " " + Q(po), true);
    EXPECT_EQ(clean.status, 0) << clean.out;
    // A --lang-font file that does not exist is a usage error, status 2, and no check is made.
    EXPECT_EQ(RunCorvanTool("po check " + Q(folder.Root() / "game") + " " + Q(po) + " --lang-font " +
                            Q(folder.Root() / "no-such-font.ttf"))
                  .status,
              2);
    // An empty msgstr counts as untranslated and raises no fault.
    EXPECT_NE(clean.out.find(main + ": 1 translated, 0 fuzzy, 1 untranslated"), std::string::npos) << clean.out;
}

TEST(PoTool, ExtractNamesABadByteAndStillWritesTheOtherTemplates)
{
    TempFolder folder("po-bad-byte");
    folder.Write("game/SIN/main.sin", ScriptFileOf("北方的山谷。\n", false));
    folder.Write("game/SIN/maze.sin", "#%%\nfine\nbad \x81\x20 byte\n");
    folder.Write("game/SIN/shop.sin", ScriptFileOf("商店。\n", false));
    // Two scripts whose names differ only in case would map to the same template name, so neither
    // shop template is written.
    folder.Write("game/SIN/SHOP.SIN", ScriptFileOf("商店。\n", false));
    const ProgramResult r =
        RunCorvanTool("po extract " + Q(folder.Root() / "game") + " " + Q(folder.Root() / "pot"), true);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find((folder.Root() / "game/SIN/maze.sin").string() + ":3: the byte \\x81"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("differ only in case"), std::string::npos) << r.out;
    // main.pot is still written even though other scripts failed, but the run as a whole reports
    // status 1.
    EXPECT_TRUE(std::filesystem::exists(folder.Root() / "pot/main.pot"));
    EXPECT_FALSE(std::filesystem::exists(folder.Root() / "pot/maze.pot"));
    EXPECT_FALSE(std::filesystem::exists(folder.Root() / "pot/shop.pot"));

    // Injection fails and writes no output, even with an empty catalogue, because the game folder
    // itself has scripts the tool cannot read.
    folder.Write("po/main.po", PoFileText({}));
    EXPECT_EQ(RunCorvanTool("po inject " + Q(folder.Root() / "game") + " " + Q(folder.Root() / "po") + " " +
                                Q(folder.Root() / "out"),
                            true)
                  .status,
              1);
    EXPECT_FALSE(std::filesystem::exists(folder.Root() / "out"));
}
