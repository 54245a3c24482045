#pragma once
// Shared helpers of the script engine tests: load a script from text, step it and
// render each step in the format of `corvan-tool sin trace`.
#include <cstdio>
#include <string>
#include <vector>

#include "script/ScriptEngine.h"

namespace scripttest {

// The numbered variables 1..1023 all designate cells of this object.
struct VarCells {
    std::vector<int32_t> cells = std::vector<int32_t>(kScriptVarCount, 0);
    ScriptVarTable table{};
    VarCells()
    {
        for (int n = 1; n < kScriptVarCount; ++n)
            table[static_cast<size_t>(n)] = &cells[static_cast<size_t>(n)];
    }
    int32_t& operator[](int n) { return cells[static_cast<size_t>(n)]; }
};

// Loads "#" + text (plain form, so line 0 is the text up to the first LF).
inline void LoadPlain(CScriptEngine& e, const std::string& text)
{
    e.LoadFromMemory("#" + text, "test");
}

inline std::string Quote(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char b : s) {
        if (b == '"')
            out += "\\\"";
        else if (b == '\\')
            out += "\\\\";
        else if (b < 0x20 || b > 0x7E) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", b);
            out += buf;
        } else
            out += static_cast<char>(b);
    }
    return out + "\"";
}

// One step in trace form: `<code> <count> @<line> "arg"...`.
inline std::string StepLine(CScriptEngine& e)
{
    ScriptArgs args;
    int count = -99;
    const int code = static_cast<int>(e.Step(args, &count));
    std::string s = std::to_string(code) + " " + std::to_string(count) + " @" + std::to_string(e.GetCurrentLine());
    for (int i = 0; i < count && i < kScriptArgs; ++i)
        s += " " + Quote(args[static_cast<size_t>(i)]);
    return s;
}

// Steps until the first code 8 (included) or `max` steps; one trace line per step.
inline std::vector<std::string> Trace(CScriptEngine& e, int max = 50)
{
    std::vector<std::string> out;
    for (int i = 0; i < max; ++i) {
        out.push_back(StepLine(e));
        if (out.back().rfind("8 ", 0) == 0)
            break;
    }
    return out;
}

inline std::vector<std::string> TraceText(const std::string& text, int max = 50)
{
    CScriptEngine e;
    LoadPlain(e, text);
    return Trace(e, max);
}

inline std::vector<std::string> Lines(const CScriptEngine& e)
{
    std::vector<std::string> out;
    for (int i = 0; i < e.GetLineCount(); ++i)
        out.push_back(e.GetLine(i));
    return out;
}

inline std::string Complement(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(~static_cast<unsigned char>(c));
    return s;
}

}  // namespace scripttest
