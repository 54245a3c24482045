#include "modes/ScriptFaults.h"

#include "data/TextEncoding.h"
#include "platform/MessageBox.h"
#include "script/ScriptEngine.h"
#include "platform/EngineTexts.h"

namespace {

// "FILE:LINE", the line of the file as an editor shows it.
std::string Where(const CScriptEngine& script, int line)
{
    const int fileLine = script.GetFileLine(line);
    return script.GetName() + ":" + std::to_string(fileLine > 0 ? fileLine : line + 1);
}

std::string LabelText(const std::string& label)
{
    return "「" + GbkToUtf8(label) + "」";
}

} // namespace

void ReportRunawayScene(CScriptEngine& script)
{
    const std::optional<CScriptEngine::Runaway> runaway = script.TakeRunaway();
    if (!runaway)
        return;
    // A run that never jumped back is long, not a loop: a very long staff roll is said as such.
    ShowErrorBox((runaway->looped ? EngineText("スクリプトがプレイヤーを待たずに繰り返すため、場面を終了しました。")
                                  : EngineText("スクリプトがプレイヤーを待たずに長く続きすぎるため、場面を終了しました。")) +
                 "\n" + Where(script, runaway->line) +
                 (runaway->label.empty() ? EngineText(" (ラベルなし)") : EngineText(" ラベル{1}", {LabelText(runaway->label)})));
}

void ReportStuckLevelUp(const CScriptEngine& levelupScript, const std::string& label)
{
    const int at = levelupScript.FindLabel(label);
    if (at == 0) {
        ShowErrorBox(EngineText("レベルアップの場面がありません: {1}", {levelupScript.GetName()}) +
                     EngineText(" ラベル{1}", {LabelText(label)}));
        return;
    }
    ShowErrorBox(EngineText("レベルアップの場面でレベルが上がりません: {1}", {Where(levelupScript, at)}) +
                 EngineText(" ラベル{1}", {LabelText(label)}));
}
