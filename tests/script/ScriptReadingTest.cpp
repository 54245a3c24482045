// Where the reader's byte pairing differs from the code page 936 text: each case a script (written
// here in UTF-8, stored as the game stores it) and the problems expected, by line and words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/TextEncoding.h"
#include "script/ScriptReading.h"

namespace {

struct Expected {
    int line;
    std::vector<std::string> words;  // UTF-8; each must stand in the message
};

struct ReadingCase {
    const char* name;
    std::string utf8;  // the file as the writer means it, converted to code page 936 unless raw
    std::vector<Expected> expected;
    bool raw = false;  // store the bytes as they stand (a UTF-8 file, a stray byte)
};

std::string Gbk(const std::string& utf8)
{
    std::optional<std::string> gbk = Utf8ToGbk(utf8);
    EXPECT_TRUE(gbk) << utf8;
    return gbk.value_or("");
}

const ReadingCase kCases[] = {
    // The newcomer's lines.
    {"a comment swallows the label after it", "#%% 商店\n#LABEL SHOP_START\n#END\n",
     {{1, {"line end swallowed", "0xEA (of \"店\")", "line 2", "SHOP_START", "label is lost", "two spaces"}}}},
    {"a speaker name swallows its space", "#LABEL A\n,村民 你好。\n",
     {{2, {"speaker name \"村民\"", "cannot speak"}}}},
    {"a choice loses its label", "#SEL 1\n#S 先去码头问问老渔夫,ASK_FISHER\n",
     {{2, {"ASK_FISHER", "is lost", "\"夫\"", "space before the comma"}}}},
    // The fixes the messages offer read as written.
    {"two spaces keep the line end", "#%% 商店  \n#LABEL SHOP_START\n", {}},
    {"one space is not enough after a lone lead byte", "#%% 商店 \n#LABEL SHOP_START\n",
     {{1, {"line end swallowed", "one space"}}}},
    {"a space before the comma keeps the label", "#SEL 1\n#S 先去码头问问老渔夫 ,ASK_FISHER\n", {}},
    {"names and texts that pair well", "#LABEL A\n,张 你好\n'码头 去码头\n商店。\n#S 你好,A\n", {}},
    // Line ends after a double-byte character the reader pairs itself.
    {"CR LF after a completed pair keeps the CR", "#LABEL 刖\r\n#END\r\n",
     {{1, {"keeps its CR", "one space"}}}},
    {"CR LF after a lone lead byte joins the lines", "#LABEL 商店\r\n#END\r\n",
     {{1, {"line end swallowed", "#END", "never run"}}}},
    {"the last line has no line end to lose", "#END\n#%% 商店", {}},
    // Other separators (past the first line, whose first byte is the storage mark).
    {"a field comma", "#%%\n#LAY 店,1,2\n", {{2, {"comma after \"店\"", "fields run together"}}}},
    {"a string variable's name", "#%%\n@商店=1\n", {{2, {"name runs into its value"}}}},
    {"an @ the reader pairs away", "#LABEL A\n商店@hero@\n", {{2, {"\"@\" after \"店\"", "not replaced"}}}},
    // Encodings.
    {"a UTF-8 script", "#LABEL A\n#END\n村民 你好\n", {{3, {"UTF-8", "corvan-tool sin to-game"}}}, true},
    {"a byte order mark", "\xEF\xBB\xBF#LABEL A\n", {{1, {"byte order mark", "corvan-tool sin to-game"}}}, true},
    {"a byte no character starts", "#LABEL A\nab\x80\n", {{2, {"0x80", "\"ab\"", "no code page 936 character"}}},
     true},
};

class ReadingTable : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(ReadingTable, FindsWhatTheReaderMisreads)
{
    const ReadingCase& c = GetParam();
    const std::vector<ReadingProblem> found = FindReadingProblems(c.raw ? c.utf8 : Gbk(c.utf8));
    std::string all;
    for (const ReadingProblem& p : found)
        all += std::to_string(p.fileLine) + ": " + GbkToUtf8(p.message) + "\n";
    ASSERT_EQ(found.size(), c.expected.size()) << all;
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].fileLine, c.expected[i].line) << all;
        const std::string message = GbkToUtf8(found[i].message);
        for (const std::string& word : c.expected[i].words)
            EXPECT_NE(message.find(word), std::string::npos) << word << " in " << all;
    }
}

INSTANTIATE_TEST_SUITE_P(Script, ReadingTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// A stored (complemented) script is read through its storage form.
TEST(Reading, StoredScriptsAreReadAsThePlainOnes)
{
    std::string plain = Gbk("#%% 商店\n#LABEL SHOP_START\n");
    std::string stored = plain;
    for (char& c : stored)
        c = char(~static_cast<unsigned char>(c));
    stored[0] = 'x';  // any first byte but "#" marks the stored form
    const std::vector<ReadingProblem> found = FindReadingProblems(stored);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].fileLine, 1);
    EXPECT_NE(found[0].message.find("SHOP_START"), std::string::npos);
}

} // namespace
