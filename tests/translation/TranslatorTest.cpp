/*
 * Checks CScriptTranslator as the text filter of a CScriptEngine. Each test loads a scene from
 * memory in a form the game stores, attaches a translator built from in-memory catalogues, and
 * compares every text the engine hands out with the expected bytes. A text with a usable entry
 * comes back as its translation passed through MarkUtf8Text, and any other text comes back as the
 * script's own GBK bytes. The cases cover entries keyed by line and by label, stale and fuzzy
 * entries, another script's entries, and the bounds of variable expansion.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TranslationTestSupport.h"
#include "translation/ScriptTranslator.h"

using namespace translationtest;

namespace {

// The numbers are the file lines the texts land on, because ScriptFileOf puts one header line
// above the body; contexts such as "main.sin:4" refer to them. Both choices jump to GO, and the
// three texts after that label are the ones keyed on "main.sin#GO".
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

// Builds the catalogue in memory, already marked opened, instead of reading a PO file. Every entry
// gets the same fuzzy flag, so fuzzy and settled entries need separate catalogues.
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
    // Fifty steps bound the walk, so a script that never reaches End fails the comparison instead
    // of hanging the test. Text, UpperSpeech and Sel each hand over count arguments, and all of
    // them are kept.
    for (int steps = 0; steps < 50; ++steps) {
        const ScriptCode code = engine.Step(args, &count);
        if (code == ScriptCode::End)
            break;
        if (code == ScriptCode::Text || code == ScriptCode::UpperSpeech || code == ScriptCode::Sel)
            for (int i = 0; i < count; ++i)
                shown.push_back(args[static_cast<size_t>(i)]);
        // A choice has to be answered before the engine goes on; in kScene both choices lead to
        // GO, so the pick does not change what follows.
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
    // A second catalogue under the same name adds to the first, since the first one's translations
    // still show below. Its one entry is fuzzy, and the expected output keeps that text
    // untranslated.
    translator.AddCatalogue("main", Catalogue({{"main.sin:12", "模糊。", "A guess"}}, true));
    for (bool complemented : {false, true}) {
        SCOPED_TRACE(complemented ? "complemented" : "plain");
        CScriptEngine engine;
        engine.LoadFromMemory(ScriptFileOf(kScene, complemented), "GAME/SIN/Main.sin");
        engine.SetTextFilter(&translator);
        // The script is spelled Main.sin while the contexts say main.sin, and those entries still
        // apply; the other.sin entry is not used. The speaker and the first choice have no entry
        // and stay GBK, the main.sin:11 entry's msgid no longer matches the text, and @nobody@,
        // never set, stays as written.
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

// Contexts without a line number key a text by script name before any label and by "main.sin#GO"
// after the label, so shifting lines leaves every match in place.
TEST(ScriptTranslator, EntriesKeyedOnLabelAndTextSurviveLinesInsertedAboveThem)
{
    // Every text of the scene translated, as a catalogue of today's form would have it.
    const std::vector<PoText> entries = {
        {"main.sin", "北方的山谷。", "In the northern valley."},
        {"main.sin", "早安！", "Good morning!"},
        {"main.sin", "2选1，请选择：", "Which way?"},
        {"main.sin", "马上去", "Now"},
        {"main.sin", "再等等", "Wait"},
        {"main.sin#GO", "勇者@hero@有@gold@金币。", "@hero@ has @gold@ gold."},
        {"main.sin#GO", "改过的文字。", "Changed."},
        {"main.sin#GO", "模糊。", "Blurred."},
    };
    CScriptTranslator translator;
    translator.AddCatalogue("main", Catalogue(entries));
    const std::vector<std::string> expected = {
        MarkUtf8Text("In the northern valley."), Gbk("蕾蒂"), MarkUtf8Text("Good morning!"),
        MarkUtf8Text("Which way?"), MarkUtf8Text("Now"), MarkUtf8Text("Wait"),
        MarkUtf8Text("\"蕾蒂\" has 150 gold."), MarkUtf8Text("Changed."), MarkUtf8Text("Blurred."),
    };
    // Lines inserted above, between and below the texts move every line number.
    const std::vector<std::string> scenes = {
        kScene,
        std::string("%% a comment\n#$x=1\n") + kScene,
        std::string(kScene).insert(std::string(kScene).find("#LABEL GO"), "%% before the label\n\n") + "%% end\n",
    };
    for (const std::string& scene : scenes) {
        CScriptEngine engine;
        engine.LoadFromMemory(ScriptFileOf(scene, false), "GAME/SIN/main.sin");
        engine.SetTextFilter(&translator);
        EXPECT_EQ(Shown(engine), expected) << scene;
    }

    // The same text under another label, or a text that changed, is not translated.
    CScriptEngine moved;
    std::string scene = kScene;
    // Nine bytes is the length of "#LABEL GO", so the label becomes GONE while the choices still
    // name GO. The engine still hands over nine texts, but those after the label no longer match
    // the main.sin#GO entries.
    scene.replace(scene.find("#LABEL GO"), 9, "#LABEL GONE");
    scene.replace(scene.find("改过的文字。"), std::string("改过的文字。").size(), "改过两次的文字。");
    moved.LoadFromMemory(ScriptFileOf(scene, false), "GAME/SIN/main.sin");
    moved.SetTextFilter(&translator);
    const std::vector<std::string> shown = Shown(moved);
    ASSERT_EQ(shown.size(), expected.size());
    // Untranslated text still has its variables expanded, in GBK, by the engine.
    EXPECT_EQ(shown[6], Gbk("勇者\"蕾蒂\"有150金币。"));
    EXPECT_EQ(shown[7], Gbk("改过两次的文字。"));
}

TEST(ScriptTranslator, VariablesInATranslationExpandWithinTheEnginesBounds)
{
    CScriptEngine engine;
    // The value is ten bytes under kMaxExpandBytes, so one copy fits and a second would pass the
    // limit; the last check expects the second reference left in place.
    const std::string big(CScriptEngine::kMaxExpandBytes - 10, 'x');
    engine.LoadFromMemory(ScriptFileOf("@a=@a@@a@\n#$n=7\n@big=" + big + "\n", false), "GAME/SIN/main.sin");
    ScriptArgs args;
    int count = 0;
    // Up to ten steps run the three assignments; the loop needs no body.
    for (int i = 0; i < 10 && engine.Step(args, &count) != ScriptCode::End; ++i) {
    }
    ASSERT_EQ(engine.GetStringVar("a"), "@a@@a@");
    // A value that names itself is put in once, not again and again.
    EXPECT_EQ(ExpandUtf8Variables(engine, "n=@n@, a=@a@"), "n=7, a=@a@@a@");
    // Two thousand references: the first thousand are replaced, the rest stay as written.
    std::string refs;
    // Each reference is three bytes, so the 6000-byte input becomes 1000 sevens followed by the
    // untouched 3000 bytes of the second half.
    for (int i = 0; i < 1000; ++i)
        refs += "@n@";
    EXPECT_EQ(ExpandUtf8Variables(engine, refs + refs), std::string(1000, '7') + refs);
    // A value that would grow the text past kMaxExpandBytes is not put in.
    EXPECT_EQ(ExpandUtf8Variables(engine, "@big@@big@"), big + "@big@");
}
