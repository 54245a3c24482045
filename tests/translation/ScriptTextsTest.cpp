#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "TranslationTestSupport.h"
#include "translation/ScriptTexts.h"

using namespace translationtest;

namespace {

// Every kind of line; the file line of each text is the comment's number.
const char kScript[] =
    "#MUSIC a.mid\n"                 // 2
    "北方的山谷。\n"                  // 3 narration
    "'蕾蒂 早安！\n"                  // 4 speech
    ",克斯 你好 世界。\n"             // 5 speech: only the first space splits
    "#SEL 2选1，请选择：,ignored\n"   // 6 question before the comma
    "#S 马上去,A\n"                   // 7 answer
    "#S 再等等,B\n"                   // 8 answer
    "#YNSEL 2\n"                      // 9 only the count: nothing to translate
    "#S 是,Y\n"                       // 10 the yes/no window shows fixed buttons
    "#S 否,N\n"                       // 11
    "#YNSEL 1要不要？\n"              // 12 question
    "#S 好,Z\n"                       // 13 consumed
    "@x=not a text\n"
    "%% comment\n"
    "#LABEL A\n"
    "x\n"                             // one byte: a blank line
    "'无话\n"                          // a speaker without words
    "#SEL 2\n"                        // 19
    "consumed narration\n"            // 20 shows "Detected Error", never itself
    "#S 好,A\n"                       // 21 answer
    "#SEL 1\n"                        // 22 the count runs past the end of the file
    "";

using Row = std::tuple<ScriptTextKind, int, std::string, std::string>;

std::vector<Row> Rows(const std::vector<ScriptText>& texts)
{
    std::vector<Row> rows;
    for (const ScriptText& t : texts)
        rows.emplace_back(t.kind, t.fileLine, GbkToUtf8(t.text), GbkToUtf8(t.speaker));
    return rows;
}

}  // namespace

TEST(ScriptTexts, FindsWhatThePlayerReadsInBothStorageForms)
{
    const std::vector<Row> expected = {
        {ScriptTextKind::Narration, 3, "北方的山谷。", ""},
        {ScriptTextKind::Speech, 4, "早安！", "蕾蒂"},
        {ScriptTextKind::Speech, 5, "你好 世界。", "克斯"},
        {ScriptTextKind::Question, 6, "2选1，请选择：", ""},
        {ScriptTextKind::Answer, 7, "马上去", ""},
        {ScriptTextKind::Answer, 8, "再等等", ""},
        {ScriptTextKind::Question, 12, "1要不要？", ""},
        {ScriptTextKind::Answer, 21, "好", ""},
    };
    for (bool complemented : {false, true}) {
        SCOPED_TRACE(complemented ? "complemented" : "plain");
        const std::string bytes = ScriptFileOf(kScript, complemented);
        const std::vector<ScriptText> texts = FindScriptTexts(ReadScriptFile(bytes, true));
        EXPECT_EQ(Rows(texts), expected);
        // The file span holds exactly the text's stored bytes.
        for (const ScriptText& t : texts) {
            std::string stored = bytes.substr(t.file.begin, t.file.end - t.file.begin);
            EXPECT_EQ(complemented ? Complement(stored) : stored, t.text);
        }
    }
}

TEST(ScriptTexts, LineEndsAsTheReaderSeesThem)
{
    // 0x82 0xA0 is one double-byte character to the reader: before CR LF it keeps the CR (left
    // out of the text), before a bare LF it swallows the line end and runs on.
    const std::string bytes = "#%%\r\nkept\x82\xa0\r\nrun\x82\xa0\non\nlast line\n";
    const std::vector<ScriptText> texts = FindScriptTexts(ReadScriptFile(bytes, true));
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "kept\x82\xa0");
    EXPECT_EQ(texts[0].fileLine, 2);
    EXPECT_EQ(bytes.substr(texts[0].file.end, 2), "\r\n");
    EXPECT_EQ(texts[1].text, "run\x82\xa0\non");
    EXPECT_EQ(texts[1].fileLine, 3);
    EXPECT_EQ(texts[2].fileLine, 5);
}
