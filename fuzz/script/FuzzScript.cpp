// Loads arbitrary bytes as a script and steps it with pseudo-random choices and host calls.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "script/ScriptEngine.h"

namespace {
constexpr int kMaxSteps = 200;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first two bytes seed the choices; the whole input is the script file.
    uint32_t rng = 0x9E3779B9u;
    if (size >= 2)
        rng ^= static_cast<uint32_t>(data[0]) << 8 | data[1];
    auto next = [&rng]() {
        rng ^= rng << 13;
        rng ^= rng >> 17;
        rng ^= rng << 5;
        return rng;
    };

    static int32_t cells[kScriptVarCount];
    static ScriptVarTable table = [] {
        ScriptVarTable t{};
        for (int n = 1; n < kScriptVarCount; n += 1)
            t[static_cast<size_t>(n)] = (n % 7 == 0) ? nullptr : &cells[n];  // some dead slots
        return t;
    }();
    for (int32_t& c : cells)
        c = 0;

    CScriptEngine engine;
    engine.LoadFromMemory(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    engine.SetVariableTable(&table);
    engine.SetStepLimit(1000);  // keeps endless loops cheap under the sanitizers

    ScriptArgs args;
    for (int step = 0; step < kMaxSteps; ++step) {
        int count = 0;
        const ScriptCode code = engine.Step(args, &count);
        if (count > kScriptArgs)
            __builtin_trap();
        for (int i = 0; i < count; ++i)
            (void)args[static_cast<size_t>(i)].size();
        switch (code) {
        case ScriptCode::Sel:
        case ScriptCode::YnSel:
            engine.SelectChoice(static_cast<int>(next() % 17) - 1);  // -1..15, including invalid
            break;
        case ScriptCode::Lay:
            (void)engine.GetLayerX();
            (void)engine.GetLayerY();
            break;
        case ScriptCode::FInit:
            for (int i = -1; i <= 5; ++i)
                (void)engine.GetEnemySlot(i);
            break;
        case ScriptCode::End: {
            // Like a host that enters the script again elsewhere.
            const uint32_t r = next();
            if (r % 4 == 0)
                return 0;
            if (r % 4 == 1)
                engine.SetCurrentLine(static_cast<int>(next() % 64) - 2);
            else
                engine.JumpToLabel(std::string(args[0]));
            break;
        }
        default:
            break;
        }
    }
    return 0;
}
