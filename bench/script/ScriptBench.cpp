// Script engine throughput: steps per second through narration with inline statements, and
// inline lines per second through a long comment block.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "script/ScriptEngine.h"

namespace {

// Slot 0 of the table keeps its value-initialised entry, and slots 1 and up point into `cells`.
// `cells` is never resized, so those pointers stay valid for the life of the object.
struct Vars {
    std::vector<int32_t> cells = std::vector<int32_t>(kScriptVarCount, 0);
    ScriptVarTable table{};
    Vars()
    {
        for (int n = 1; n < kScriptVarCount; ++n)
            table[static_cast<size_t>(n)] = &cells[static_cast<size_t>(n)];
    }
};

// A scene-like script: per block, narration and speech with expansion between string and
// integer assignments, a condition, a label and a jump. 10,000 blocks.
std::string NarrationScript()
{
    std::string s = "#%% bench\n@hero=Arn\n#ALIAS hp,12\n";
    // Each block is 12 lines, so with the three header lines and `#END` the script runs to 120,004
    // lines.
    for (int i = 0; i < 10000; ++i) {
        const std::string n = std::to_string(i);
        s += "#LABEL B" + n + "\n";
        s += "#$gold=$gold+" + n + "\n";
        s += "#$hp=$hp+1\n";
        s += "@place=room " + n + "\n";
        s += "%% a comment\n";
        s += "The party of @hero@ enters @place@ with @gold@ gold.\n";
        s += "'@hero@ We have @12@ hit points left.\n";
        // Both branches name the same label, so the jump lands on C<n> whatever the condition
        // gives.
        s += "#IF $gold>=0,C" + n + ",C" + n + "\n";
        s += "#LABEL C" + n + "\n";
        s += "#JMP D" + n + "\n";
        s += "#LABEL D" + n + "\n";
        s += "#SOUND step.wav\n";
    }
    s += "#END\n";
    return s;
}

void BM_StepsNarration(benchmark::State& state)
{
    const std::string text = NarrationScript();
    Vars vars;
    CScriptEngine e;
    e.LoadFromMemory(text, "bench");
    e.SetVariableTable(&vars.table);
    ScriptArgs args;
    int64_t steps = 0;
    int64_t lines = 0;
    for (auto _ : state) {
        int count = 0;
        // Lines are counted as how far the current line moved during one Step.
        const int before = e.GetCurrentLine();
        if (e.Step(args, &count) == ScriptCode::End)
            e.SetCurrentLine(0);
        else
            lines += e.GetCurrentLine() - before;
        benchmark::DoNotOptimize(args[0].data());
        ++steps;
    }
    // kIsRate divides each total by the elapsed time, turning them into per-second figures.
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StepsNarration);

void BM_InlineCommentBlock(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::string text = "#%% bench\n";
    text.reserve(static_cast<size_t>(n) * 40);
    for (int i = 0; i < n; ++i)
        text += "%% a comment line of ordinary length\n";
    text += "done\n";
    CScriptEngine e;
    e.LoadFromMemory(text, "bench");
    ScriptArgs args;
    int64_t lines = 0;
    for (auto _ : state) {
        // Rewinding and calling BeginRun before every pass makes each Step start again at the top
        // of the comment block.
        e.SetCurrentLine(0);
        e.BeginRun();
        int count = 0;
        benchmark::DoNotOptimize(e.Step(args, &count));
        // One pass is counted as n + 1 lines: the n comment lines and the closing "done".
        lines += n + 1;
    }
    state.counters["inline lines/s"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InlineCommentBlock)->Arg(100000);

void BM_LoadScript(benchmark::State& state)
{
    const std::string text = NarrationScript();
    for (auto _ : state) {
        // The engine is built inside the loop, so each timing includes its construction and
        // destruction as well as the parse.
        CScriptEngine e;
        benchmark::DoNotOptimize(e.LoadFromMemory(text, "bench"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LoadScript);

}  // namespace
