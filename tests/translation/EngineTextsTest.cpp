// The engine's own texts: one catalogue per language, chosen by --lang or the player's locale,
// every text the engine shows in it, and no screen mixing two languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "TranslationTestSupport.h"
#include "platform/EngineTexts.h"
#include "support/RunProgram.h"
#include "translation/EngineCatalogue.h"
#include "translation/PoFile.h"
#include "support/Utf32.h"

using namespace translationtest;

namespace {

namespace fs = std::filesystem;

const fs::path kTexts = fs::path(CORVAN_SOURCE_DIR) / "src" / "translation" / "texts";

bool HasKana(const std::string& text)
{
    for (char32_t c : Utf32Of(text))
        if (c >= 0x3040 && c <= 0x30FF)
            return true;
    return false;
}

bool HasHanzi(const std::string& text)
{
    for (char32_t c : Utf32Of(text))
        if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF))
            return true;
    return false;
}

// Every text the engine looks up, as its source gives it: the literals of EngineText calls.
std::set<std::string> SourceTexts()
{
    // The picture loader passes its message through a constant.
    std::set<std::string> texts{"サーフェスの初期化に失敗しました。"};
    const std::regex call(R"re(EngineText\(\s*"((?:[^"\\]|\\.)*)")re");
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(CORVAN_SOURCE_DIR) / "src")) {
        if (entry.path().extension() != ".cpp")
            continue;
        std::ifstream in(entry.path());
        const std::string code((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(code.begin(), code.end(), call), end; it != end; ++it)
            texts.insert((*it)[1].str());
    }
    return texts;
}

std::map<std::string, std::string> Catalogue(const std::string& language)
{
    const PoCatalogue po = ReadPoFile((kTexts / (language + ".po")).string());
    EXPECT_TRUE(po.opened && po.errors.empty()) << language;
    std::map<std::string, std::string> texts;
    for (const PoEntry& e : po.entries) {
        EXPECT_FALSE(e.fuzzy) << language << ": " << e.msgid;
        texts[e.msgid] = e.msgstr;
    }
    return texts;
}

}  // namespace

TEST(EngineTexts, TheLanguageFollowsLangThenTheLocaleThenEnglish)
{
    const struct {
        const char* lang;
        const char* lcAll;
        const char* lcMessages;
        const char* langVar;
        const char* chosen;
    } cases[] = {
        {"en", nullptr, nullptr, "ja_JP.UTF-8", "en"},
        {"/games/x/lang/zh_CN", nullptr, nullptr, "en_US.UTF-8", "zh_CN"},
        {"po/ja/", nullptr, nullptr, nullptr, "ja"},
        {"fr", nullptr, nullptr, "ja_JP.UTF-8", "en"},  // no French catalogue: English, not the locale
        {"", "zh_CN.UTF-8", "ja_JP.UTF-8", "en_US", "zh_CN"},
        {"", "", "ja_JP.UTF-8", "en_US", "ja"},
        {"", nullptr, nullptr, "zh_TW.Big5", "zh_CN"},
        {"", nullptr, nullptr, "ja", "ja"},
        {"", nullptr, nullptr, "de_DE.UTF-8", "en"},
        {"", nullptr, nullptr, "C", "en"},
        {"", nullptr, nullptr, nullptr, "en"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(std::string(tc.lang) + " / " + (tc.lcAll ? tc.lcAll : "-") + " / " +
                     (tc.lcMessages ? tc.lcMessages : "-") + " / " + (tc.langVar ? tc.langVar : "-"));
        EXPECT_EQ(ChooseEngineLanguage(tc.lang, tc.lcAll, tc.lcMessages, tc.langVar), tc.chosen);
    }
}

TEST(EngineTexts, ValuesGoWhereTheTranslationPutsThem)
{
    SetEngineTexts("xx", {{"Slot {1} of {2}", "{2} の {1}"}});
    EXPECT_EQ(EngineText("Slot {1} of {2}", {"3", "4"}), "4 の 3");
    EXPECT_EQ(EngineText("Not in the catalogue {1}", {"7"}), "Not in the catalogue 7");
    SetEngineTexts("", {});
    EXPECT_EQ(EngineText("Slot {1} of {2}", {"3", "4"}), "Slot 3 of 4");
    EXPECT_EQ(EngineLanguage(), "");
}

// Every text the engine shows is in every catalogue and translated: English has no kana or
// hanzi, Chinese is Chinese, and Japanese keeps the original's messages word for word.
TEST(EngineTexts, EveryCatalogueHoldsEveryTextInItsOwnLanguage)
{
    const std::set<std::string> used = SourceTexts();
    ASSERT_GT(used.size(), 20u);
    for (const char* language : {"en", "zh_CN", "ja"}) {
        SCOPED_TRACE(language);
        const std::map<std::string, std::string> texts = Catalogue(language);
        for (const std::string& source : used) {
            SCOPED_TRACE(source);
            auto found = texts.find(source);
            ASSERT_NE(found, texts.end()) << "missing from the catalogue";
            const std::string& shown = found->second;
            ASSERT_FALSE(shown.empty());
            const bool original = HasKana(source) || HasHanzi(source);
            if (std::string(language) == "en") {
                EXPECT_FALSE(HasKana(shown) || HasHanzi(shown));
            } else if (std::string(language) == "zh_CN") {
                EXPECT_FALSE(HasKana(shown));
                EXPECT_TRUE(HasHanzi(shown));
            } else if (original) {
                EXPECT_EQ(shown, source) << "the original's message keeps its words";
            } else if (source != "OK") {
                EXPECT_TRUE(HasKana(shown) || HasHanzi(shown));
            }
        }
    }
}

// The game run with a language shows its messages in that language: the empty-slot message
// of the title's load list, in each catalogue.
TEST(EngineTexts, TheRunningGameSpeaksTheChosenLanguage)
{
    TempFolder folder("engine-texts");
    folder.Write("saves/keep", "");
    folder.Write("input.txt", "wait 1000\nexpect-mode Title\nclick 600 390\nclick 609 128\nwait 200\n");
    // The demo, with a save folder of no games: slot 1 answers with its message.
    const std::string game = "--data '" + std::string(CORVAN_BINARY_DIR) + "/demo' --save-dir '" +
                             (folder.Root() / "saves").string() + "' --input '" + (folder.Root() / "input.txt").string() +
                             "'";
    const struct {
        const char* env;
        const char* lang;
        const char* message;
    } cases[] = {
        // A headless run is a function of its folder, input and epoch: without --lang the
        // locale does not reach it, and the original's messages keep their words.
        {"LANG=ja_JP.UTF-8", "", "このスロットにはセーブデータがありません。"},
        {"LANG=zh_CN.UTF-8", "", "このスロットにはセーブデータがありません。"},
        {"LANG=C", "", "このスロットにはセーブデータがありません。"},
        {"LANG=ja_JP.UTF-8", "--lang en", "This slot holds no saved game."},
        {"LANG=zh_CN.UTF-8", "--lang en", "This slot holds no saved game."},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(std::string(tc.env) + " " + tc.lang);
        const ProgramResult r = RunCommand(std::string("env -u LC_ALL -u LC_MESSAGES ") + tc.env + " " +
                                           CORVAN_BINARY_DIR + "/bin/corvan --headless " + game + " " + tc.lang +
                                           " 2>&1");
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(tc.message), std::string::npos) << r.out;
    }
}
