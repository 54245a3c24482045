// The scene's worker tick: with a picture, two speech balloons with portraits and an open choice
// list, every tick redraws the balloons and the list and presents. Measured next to bench/gfx's
// whole frame and a plain memcpy of the frame in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "app/GameMode.h"
#include "data/ConstantTables.h"
#include "gfx/WindowFrame.h"
#include "modes/SceneMode.h"
#include "platform/FileLookup.h"
#include "support/BenchModeContext.h"

namespace {

// The demo game's pictures, panels placed as the boot places them, presenting into a window
// that copies each frame.
class BenchContext : public BenchModeContext {
public:
    BenchContext()
    {
        SetGameFolder(CORVAN_DEMO_DIR);
        m_display.Create(&Win(), 800, 625, CDisplay::kDefaultSlotCount, false);
        const int places[2][4] = {{20, 380, 540, 310}, {260, 60, 20, 40}};
        for (int i = 0; i < 2; ++i) {
            CMessageWindow& w = m_messageWindows[i];
            w.display = &m_display;
            ReadWindowBitmap(w, 70 + i, std::string("BMP\\") + g_messageWindowBitmaps[size_t(i)]);
            w.x = places[i][0];
            w.y = places[i][1];
            w.faceX = places[i][2];
            w.faceY = places[i][3];
            w.textOffsetX = i == 0 ? 10 : 35;
            w.textOffsetY = 5;
        }
        for (int i = 0; i < int(g_faceBitmaps.size()); ++i)
            m_display.LoadBitmap(34 + i, std::string("BMP\\") + g_faceBitmaps[size_t(i)]);
        m_choicePanel.display = &m_display;
    }
};

void BM_SceneTickWithBalloonsAndChoice(benchmark::State& state)
{
    BenchContext c;
    SceneMode scene(c);
    CScriptEngine script;
    script.LoadFromMemory("#%%\n#PICTURE gyokuza.bmp\n'" + std::string(g_speakerNames[1]) +
                          " The bell has not rung since last night.\n#SEL 2,Which way?\n#S Now,A\n#S Later,A\n"
                          "#LABEL A\n#END\n");
    c.m_script = &script;
    scene.Handle(0, 0, Enter);  // the speech
    scene.Handle(0, 0, Click);  // the choice opens
    c.m_choicePanel.Hover(c.m_choicePanel.x + 10, c.m_choicePanel.y + 10);
    for (auto _ : state)
        scene.Handle(0, 0, Tick);
    state.SetBytesProcessed(int64_t(state.iterations()) * 800 * 625 * 4);
}
BENCHMARK(BM_SceneTickWithBalloonsAndChoice);

} // namespace
