#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TranslationTestSupport.h"
#include "translation/ScriptTranslator.h"

using namespace translationtest;

namespace {

const char kScene[] =
    "@hero=\"蕾蒂\"\n"             // 2
    "#$gold=150\n"                 // 3
    "北方的山谷。\n"                // 4
    "'蕾蒂 早安！\n"                // 5
    "#SEL 2选1，请选择：\n"         // 6
    "#S 马上去,GO\n"                // 7
    "#S 再等等,GO\n"                // 8
    "#LABEL GO\n"
    "勇者@hero@有@gold@金币。\n"    // 10
    "改过的文字。\n"                // 11
    "模糊。\n";                     // 12

PoCatalogue Catalogue(const std::vector<PoText>& texts, bool fuzzy = false)
{
    PoCatalogue catalogue;
    catalogue.opened = true;
    for (const PoText& t : texts)
        catalogue.entries.push_back({t.context, t.msgid, t.msgstr, fuzzy, 0, 0});
    return catalogue;
}

// Every text the engine hands over, until the end.
std::vector<std::string> Shown(CScriptEngine& engine)
{
    std::vector<std::string> shown;
    ScriptArgs args;
    int count = 0;
    for (int steps = 0; steps < 50; ++steps) {
        const ScriptCode code = engine.Step(args, &count);
        if (code == ScriptCode::End)
            break;
        if (code == ScriptCode::Text || code == ScriptCode::UpperSpeech || code == ScriptCode::Sel)
            for (int i = 0; i < count; ++i)
                shown.push_back(args[static_cast<size_t>(i)]);
        if (code == ScriptCode::Sel)
            engine.SelectChoice(1);
    }
    return shown;
}

}  // namespace

TEST(ScriptTranslator, ShowsTranslationsAsMarkedUtf8AndLeavesTheRestAsWritten)
{
    CScriptTranslator translator;
    translator.AddCatalogue("main", Catalogue({
                                        {"main.sin:4", "北方的山谷。", "In the northern valley."},
                                        {"main.sin:5", "早安！", "Good morning!"},
                                        {"main.sin:6", "2选1，请选择：", "Which way?"},
                                        {"main.sin:8", "再等等", "Wait"},
                                        {"main.sin:10", "勇者@hero@有@gold@金币。", "@hero@ has @gold@ gold, @nobody@."},
                                        {"main.sin:11", "the text before it was changed", "Stale"},
                                        {"other.sin:4", "北方的山谷。", "Not this script"},
                                    }));
    translator.AddCatalogue("main", Catalogue({{"main.sin:12", "模糊。", "A guess"}}, true));
    for (bool complemented : {false, true}) {
        SCOPED_TRACE(complemented ? "complemented" : "plain");
        CScriptEngine engine;
        engine.LoadFromMemory(ScriptFileOf(kScene, complemented), "GAME/SIN/Main.sin");
        engine.SetTextFilter(&translator);
        const std::vector<std::string> expected = {
            MarkUtf8Text("In the northern valley."),
            Gbk("蕾蒂"),
            MarkUtf8Text("Good morning!"),
            MarkUtf8Text("Which way?"),
            Gbk("马上去"),
            MarkUtf8Text("Wait"),
            MarkUtf8Text("\"蕾蒂\" has 150 gold, @nobody@."),
            Gbk("改过的文字。"),
            Gbk("模糊。"),
        };
        EXPECT_EQ(Shown(engine), expected);
    }
}
