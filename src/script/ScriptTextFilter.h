#pragma once
#include "script/ScriptEngine.h"

// Sees every text a step hands to the host for the player to read (narration, speech, a
// choice's question and answers) and may replace it before the host shows it. `line` is the
// engine line of the command; a choice's answers come from the lines after it.
class CScriptTextFilter {
public:
    virtual ~CScriptTextFilter() = default;
    virtual void FilterTexts(CScriptEngine& engine, int line, ScriptCode code, ScriptArgs& args, int argCount) = 0;
};
