#include "testplay/TestPlayLayer.h"

#include <cstdio>
#include <memory>

#include "app/GameDlg.h"
#include "comforts/NoticeOverlay.h"
#include "data/ScriptSources.h"
#include "platform/FileLookup.h"
#include "platform/FileTimes.h"
#include "testplay/GameFilesReload.h"
#include "testplay/TestPlayPanel.h"

namespace {

// How often --watch looks at the files' times, in the game's milliseconds.
constexpr uint32_t kWatchEveryMs = 500;

class TestPlayLayer final : public GameLayer {
public:
    TestPlayLayer(CGameDlg& dlg, bool watch) : m_dlg(dlg), m_watch(watch) {}

    // While the panel is open it takes F8 itself (and closes); this is the key that opens it.
    bool OnKeyDown(int key) override
    {
        if (key != WindowMessages::kKeyF8)
            return false;
        m_dlg.Overlays().Push(std::make_unique<TestPlayPanel>(m_dlg));
        m_dlg.RefreshOverlays();
        return true;
    }

    void AfterDispatch() override
    {
        if (!m_watch)
            return;
        const uint32_t now = m_dlg.Clock().Milliseconds();
        if (m_looked && now - m_lookedAt < kWatchEveryMs)
            return;
        m_lookedAt = now;
        std::string stamp = GameFilesStamp(GameFiles().Root());
        if (const auto sin = GameFiles().Resolve("SIN"))
            if (const auto source = ScriptSourceOf(*sin))
                stamp += FolderFilesStamp(*source);
        // The first look is what the game started with.
        const bool changed = m_looked && stamp != m_stamp;
        m_looked = true;
        m_stamp = std::move(stamp);
        if (!changed)
            return;
        const std::string said = ReloadGameFiles(m_dlg);
        std::fprintf(stderr, "corvan: a game file changed: %s\n", said.c_str());
        m_dlg.Overlays().Push(std::make_unique<NoticeOverlay>(m_dlg.m_display, m_dlg.Clock(), said, &m_dlg.m_mode));
        m_dlg.RefreshOverlays();
    }

private:
    CGameDlg& m_dlg;
    bool m_watch;
    bool m_looked = false;
    uint32_t m_lookedAt = 0;
    std::string m_stamp;
};

} // namespace

void InstallTestPlay(CGameDlg& dlg, bool watch)
{
    dlg.AddLayer(std::make_unique<TestPlayLayer>(dlg, watch));
}
