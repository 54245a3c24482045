// Reading translators' catalogues: every fault is named with its file and line, texts arrive in
// UTF-8 whatever charset the file declares, and nothing that is not a regular file of a sane
// size is waited on or read.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TranslationTestSupport.h"
#include "translation/PoFile.h"
#include "translation/ScriptTranslator.h"

using namespace translationtest;

namespace {

std::string Header(const std::string& charset)
{
    return "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=" + charset + "\\n\"\n\n";
}

// Puts the path in front of each raw error with PoErrorAt, so the checks below can compare whole
// "path:line: message" strings.
std::vector<std::string> Located(const std::string& path, const PoCatalogue& catalogue)
{
    std::vector<std::string> out;
    for (const std::string& e : catalogue.errors)
        out.push_back(PoErrorAt(path, e));
    return out;
}

}  // namespace

// Each case stores the same translation in a different charset and expects the reader to hand back
// the UTF-8 form.
TEST(PoRead, TextsAreConvertedFromTheDeclaredCharset)
{
    TempFolder folder("po-charset");
    struct Case {
        const char* charset;
        std::string msgstr;  // as stored
        const char* utf8;
    };
    const std::vector<Case> cases = {
        {"UTF-8", "château", "château"},
        {"ISO-8859-1", "ch\xe2teau", "château"},
        {"GBK", Gbk("北方的山谷"), "北方的山谷"},
        {"CP1251", "\xcf\xf0\xe8\xe2\xe5\xf2", "Привет"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charset);
        const std::string path = folder.Write("main.po", Header(c.charset) + "msgctxt \"main.sin\"\nmsgid \"a\"\nmsgstr \"" +
                                                             c.msgstr + "\"\n");
        const PoCatalogue catalogue = ReadPoFile(path);
        // The message after << is only built when the assertion fails, and then errors is not
        // empty, so front() has an element to return.
        ASSERT_TRUE(catalogue.errors.empty()) << catalogue.errors.front();
        ASSERT_EQ(catalogue.entries.size(), 1u);
        EXPECT_EQ(catalogue.entries[0].msgstr, c.utf8);
        EXPECT_EQ(catalogue.entries[0].line, 5);
    }
}

// The garbage text has 200 bad lines, far more than the error limit, so the limit has to cut the
// list short.
TEST(PoRead, EveryMalformedCatalogueSaysWhereItWentWrong)
{
    TempFolder folder("po-malformed");
    std::string garbage;
    for (int i = 0; i < 200; ++i)
        garbage += "garbage line\n";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> says;  // each at the start of one error, after the path
    };
    const std::vector<Case> cases = {
        // The library counts an unterminated string's line end as the next line.
        {"unterminated", Header("UTF-8") + "msgid \"a\"\nmsgstr \"b\n", {":7: end-of-line within string"}},
        {"no msgstr", Header("UTF-8") + "msgid \"a\"\n\nmsgid \"b\"\nmsgstr \"c\"\n", {":5: missing 'msgstr' section"}},
        {"duplicate", Header("UTF-8") + "msgctxt \"x\"\nmsgid \"a\"\nmsgstr \"1\"\n\nmsgctxt \"x\"\nmsgid \"a\"\nmsgstr \"2\"\n",
         {":10: duplicate message definition"}},
        {"bad UTF-8", Header("UTF-8") + "msgid \"a\"\nmsgstr \"ch\xe2teau\"\n", {":5: the bytes \\xe2\\x74 are not UTF-8"}},
        {"unknown charset", Header("NO-SUCH-SET") + "msgid \"a\"\nmsgstr \"b\"\n", {":3: unknown charset \"NO-SUCH-SET\""}},
        {"bad GBK", Header("GBK") + "msgid \"a\"\nmsgstr \"\x81\x20\"\n", {":5: the bytes \\x81\\x20 are not GBK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Write(std::string(c.name) + ".po", c.text);
        // Each catalogue is written under its case name, so the path in every expected message is
        // the path of that case's file.
        const std::vector<std::string> errors = Located(path, ReadPoFile(path));
        ASSERT_FALSE(errors.empty());
        for (const std::string& says : c.says) {
            bool found = false;
            for (const std::string& e : errors)
                found = found || e.rfind(path + says, 0) == 0;
            EXPECT_TRUE(found) << says << "\nnot among:\n" << ::testing::PrintToString(errors);
        }
    }
    // A file of garbage stops after twenty errors, the first at its first line.
    const std::string path = folder.Write("garbage.po", garbage);
    const std::vector<std::string> errors = Located(path, ReadPoFile(path));
    // The list holds kMaxPoErrors errors about lines and then one last note with no line number.
    ASSERT_EQ(errors.size(), static_cast<size_t>(kMaxPoErrors) + 1);
    EXPECT_EQ(errors.front(), path + ":1: this is not a line of a PO file");
    EXPECT_EQ(errors.back(), path + ": too many errors, stopping");
}

// Each refused path must give exactly one error that starts with the path followed by ": ", with
// no line number. The opened flag stays false for all of them.
TEST(PoRead, WhatIsNotARegularFileIsRefusedAtOnce)
{
    TempFolder folder("po-special");
    const std::string fifo = (folder.Root() / "fifo.po").string();
    // Opening a fifo for reading blocks until some writer opens it, so the reader has to turn it
    // away before it opens the file.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directories(folder.Root() / "folder.po");
    const std::string big = folder.Write("big.po", "");
    // resize_file makes the file one byte longer than the limit without writing any data, so only
    // its size can cause it to be refused.
    std::filesystem::resize_file(big, kMaxPoFileBytes + 1);
    for (const std::string& path : {fifo, (folder.Root() / "folder.po").string(), std::string("/dev/zero"), big,
                                    (folder.Root() / "missing.po").string()}) {
        SCOPED_TRACE(path);
        const PoCatalogue catalogue = ReadPoFile(path);
        EXPECT_FALSE(catalogue.opened);
        ASSERT_EQ(catalogue.errors.size(), 1u);
        EXPECT_EQ(PoErrorAt(path, catalogue.errors[0]).rfind(path + ": ", 0), 0u) << catalogue.errors[0];
    }
    // The game's --lang folder with such a main.po goes on without it and says why.
    CScriptTranslator translator;
    std::vector<std::string> problems;
    // The folder holds three .po entries: the fifo, the directory and the oversized file. The test
    // expects one problem for each of them and no loaded texts.
    translator.LoadFolder(folder.Root().string(), problems);
    EXPECT_EQ(problems.size(), 3u) << ::testing::PrintToString(problems);
    EXPECT_TRUE(translator.Empty());
}
