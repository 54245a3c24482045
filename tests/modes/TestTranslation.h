#pragma once
// Stands in for a translation in the modes' tests: the texts it knows reach the mode as marked
// UTF-8, as a catalogue's would.
#include <map>
#include <string>

#include "data/TextEncoding.h"
#include "script/ScriptTextFilter.h"

struct TestTranslation : CScriptTextFilter {
    std::map<std::string, std::string> to;
    void FilterTexts(CScriptEngine&, int, ScriptCode, ScriptArgs& args, int argCount) override
    {
        for (int i = 0; i < argCount && i < kScriptArgs; ++i)
            if (auto found = to.find(args[size_t(i)]); found != to.end())
                args[size_t(i)] = MarkUtf8Text(found->second);
    }
};
