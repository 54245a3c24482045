#include "testplay/TestPlayLayer.h"

#include <memory>

#include "app/GameDlg.h"
#include "testplay/TestPlayPanel.h"

namespace {

class TestPlayLayer final : public GameLayer {
public:
    explicit TestPlayLayer(CGameDlg& dlg) : m_dlg(dlg) {}

    // While the panel is open it takes F8 itself (and closes); this is the key that opens it.
    bool OnKeyDown(int key) override
    {
        if (key != WindowMessages::kKeyF8)
            return false;
        m_dlg.Overlays().Push(std::make_unique<TestPlayPanel>(m_dlg));
        m_dlg.RefreshOverlays();
        return true;
    }

private:
    CGameDlg& m_dlg;
};

} // namespace

void InstallTestPlay(CGameDlg& dlg)
{
    dlg.AddLayer(std::make_unique<TestPlayLayer>(dlg));
}
