#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TranslationTestSupport.h"
#include "script/ScriptEngine.h"
#include "translation/ScriptTexts.h"
#include "translation/TextContexts.h"
#include "translation/TextInjection.h"

using namespace translationtest;

namespace {

const char kScene[] =
    "#PICTURE town.bmp\n"   // 2
    "北方的山谷。\n"         // 3
    "'蕾蒂 早安！\n"         // 4
    "#SEL 2选1，请选择：\n"  // 5
    "#S 马上去,GO\n"         // 6
    "#S 再等等,WAIT\n"       // 7
    "#LABEL GO\n"
    "出发。\n"               // 9
    "#END\n"
    "#LABEL WAIT\n"
    "等待。\n"               // 12
    "#END\n";

// The template of a script: every text with an empty translation.
std::vector<PoText> TemplateOf(const std::string& bytes)
{
    std::vector<PoText> entries;
    const ScriptFile file = ReadScriptFile(bytes);
    const std::vector<ScriptText> texts = FindScriptTexts(file);
    const std::vector<std::string> contexts = TextContexts("main.sin", file, texts);
    for (size_t i = 0; i < texts.size(); ++i)
        entries.push_back({contexts[i], GbkToUtf8(texts[i].text), ""});
    return entries;
}

InjectionResult Inject(const TempFolder& folder, const std::string& bytes, const std::vector<PoText>& entries)
{
    const std::string po = folder.Write("main.po", PoFileText(entries));
    return InjectTranslations(bytes, "main.sin", ReadPoFile(po));
}

// What the player is shown, step by step, until the end (choosing `choice` at the choice).
std::vector<std::string> Shown(const std::string& bytes, int choice)
{
    CScriptEngine engine;
    engine.LoadFromMemory(bytes);
    std::vector<std::string> shown;
    ScriptArgs args;
    int count = 0;
    for (int steps = 0; steps < 100; ++steps) {
        const ScriptCode code = engine.Step(args, &count);
        if (code == ScriptCode::End)
            break;
        if (code == ScriptCode::Text)
            shown.push_back(GbkToUtf8(args[0]));
        if (code == ScriptCode::UpperSpeech)
            shown.push_back(GbkToUtf8(args[0] + ":" + args[1]));
        if (code == ScriptCode::Sel) {
            for (int i = 0; i < count; ++i)
                shown.push_back(GbkToUtf8(args[static_cast<size_t>(i)]));
            engine.SelectChoice(choice);
        }
    }
    return shown;
}

}  // namespace

TEST(TextInjection, WithoutTranslationsTheScriptStaysByteForByte)
{
    TempFolder folder("inject-same");
    const std::vector<std::string> scripts = {
        ScriptFileOf(kScene, false),
        ScriptFileOf(kScene, true),
        // CR LF line ends, a kept CR after a double-byte character, no final line end, and bytes
        // after a stored 0xFF that the game never reads.
        "#%%\r\nkept\x82\xa0\r\n'A B\r\nlast\xff junk",
        Complement("%%\r\nnarration\r\n#SEL 1 q\r\n#S a,B") + "\xff\x01",
    };
    for (const std::string& bytes : scripts) {
        const InjectionResult none = InjectTranslations(bytes, "main.sin", PoCatalogue{});
        EXPECT_EQ(none.bytes, bytes);
        const InjectionResult empty = Inject(folder, bytes, TemplateOf(bytes));
        EXPECT_TRUE(empty.problems.empty());
        EXPECT_EQ(empty.bytes, bytes);
    }
}

TEST(TextInjection, TranslationsReplaceTheTextsInTheScriptsOwnForm)
{
    TempFolder folder("inject");
    const std::vector<PoText> translations = {
        {"main.sin", "北方的山谷。", "In the northern valley."},
        {"main.sin", "早安！", "Good morning!"},
        {"main.sin", "2选1，请选择：", "2 ways. Which one?"},
        {"main.sin", "再等等", "Wait a week"},
        // A catalogue keyed on line numbers is still understood.
        {"main.sin:12", "等待。", "We wait."},
    };
    for (bool complemented : {false, true}) {
        SCOPED_TRACE(complemented ? "complemented" : "plain");
        const std::string bytes = ScriptFileOf(kScene, complemented);
        const InjectionResult result = Inject(folder, bytes, translations);
        ASSERT_TRUE(result.problems.empty()) << result.problems.front().what;
        EXPECT_EQ(result.translated, 5);
        EXPECT_EQ(result.bytes[0], bytes[0]);
        const std::vector<std::string> expected = {"In the northern valley.", "蕾蒂:Good morning!",
                                                   "2 ways. Which one?", "马上去", "Wait a week", "We wait."};
        EXPECT_EQ(Shown(result.bytes, 2), expected);
    }
}

TEST(TextInjection, RefusesWhatTheGameCouldNotReadWithThePoLine)
{
    TempFolder folder("refuse");
    const std::string bytes = ScriptFileOf(kScene, true);
    struct Case {
        PoText entry;
        int line;  // of the entry (msgctxt) or of its msgstr
        const char* says;
    };
    const std::vector<Case> cases = {
        {{"main.sin", "北方的山谷。", "Ünïcode"}, 7, "cannot hold \"Ü\""},
        {{"main.sin#GO", "北方的山谷。", "x"}, 5, "has no text"},
        {{"other.sin", "北方的山谷。", "x"}, 5, "has no text"},
        {{"main.sin", "changed since", "x"}, 5, "has no text"},
        {{"main.sin:3", "changed since", "x"}, 5, "has no text"},
        {{"main.sin", "马上去", "Go, now"}, 7, "cannot hold ','"},
        {{"main.sin", "2选1，请选择：", "Two ways"}, 7, "count of answers, 2"},
        {{"main.sin", "北方的山谷。", "#END"}, 7, "cannot begin with"},
        {{"main.sin", "北方的山谷。", "line\nbreak"}, 7, "line break"},
        // The reader pairs the last byte of 田 with the line end and runs into the next line.
        {{"main.sin#GO", "出发。", "时田"}, 7, "end it with punctuation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.msgstr);
        const InjectionResult result = Inject(folder, bytes, {c.entry});
        ASSERT_EQ(result.problems.size(), 1u);
        EXPECT_EQ(result.problems[0].poLine, c.line);
        EXPECT_NE(result.problems[0].what.find(c.says), std::string::npos) << result.problems[0].what;
        EXPECT_TRUE(result.bytes.empty());
    }
    // Every refused entry is reported, each with its own line.
    const InjectionResult both = Inject(folder, bytes, {cases[0].entry, cases[1].entry});
    ASSERT_EQ(both.problems.size(), 2u);
    EXPECT_EQ(both.problems[0].poLine, 7);
    EXPECT_EQ(both.problems[1].poLine, 9);
}

TEST(TextInjection, CrLfLinesTakeTranslationsEndingInEitherKindOfCharacter)
{
    // A CR after a double-byte character stays in the line, after a single-byte one it is
    // dropped: a translation may change which, and the script still reads the same.
    TempFolder folder("crlf");
    const std::string bytes = "#%%\r\n" + Gbk("北方的山谷") + "\r\nplain text\r\n#END\r\n";
    const std::vector<PoText> entries = {{"main.sin", "北方的山谷", "In the valley."},
                                         {"main.sin", "plain text", "谷"}};
    const InjectionResult result = Inject(folder, bytes, entries);
    ASSERT_TRUE(result.problems.empty()) << result.problems.front().what;
    EXPECT_EQ(result.bytes, "#%%\r\nIn the valley.\r\n" + Gbk("谷") + "\r\n#END\r\n");
    EXPECT_EQ(Shown(result.bytes, 1), (std::vector<std::string>{"In the valley.", "谷"}));
}
