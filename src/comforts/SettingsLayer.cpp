#include "comforts/SettingsLayer.h"

#include <cstdio>

#include "app/GameDlg.h"
#include "comforts/SettingsPanel.h"

SettingsLayer::SettingsLayer(CGameDlg& dlg, std::shared_ptr<Settings> settings, std::filesystem::path file,
                             std::function<void(const Settings&)> apply)
    : m_dlg(dlg), m_settings(std::move(settings)), m_file(std::move(file)), m_apply(std::move(apply))
{
}

bool SettingsLayer::OnKeyDown(int key)
{
    if (key != WindowMessages::kKeyF1)
        return false;
    auto closed = [file = m_file](const Settings& s) {
        if (!file.empty() && !WriteSettingsFile(file, s))
            std::fprintf(stderr, "corvan: cannot write %s\n", file.string().c_str());
    };
    m_dlg.Overlays().Push(std::make_unique<SettingsPanel>(m_dlg.m_display, m_settings, m_apply, closed));
    m_dlg.RefreshOverlays();
    return true;
}
