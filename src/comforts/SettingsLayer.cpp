/*
 * F1 pushes a settings panel overlay that shares this layer's settings. The panel calls apply on
 * each change and calls the closed callback when it is shut. Any other key is passed on.
 */
#include "comforts/SettingsLayer.h"

#include "app/GameDlg.h"
#include "comforts/SettingsPanel.h"
#include "data/AtomicFile.h"
#include "platform/EngineTexts.h"
#include "platform/MessageBox.h"

SettingsLayer::SettingsLayer(CGameDlg& dlg, std::shared_ptr<Settings> settings, std::filesystem::path file,
                             std::function<void(const Settings&)> apply)
    : m_dlg(dlg), m_settings(std::move(settings)), m_file(std::move(file)), m_apply(std::move(apply))
{
}

bool SettingsLayer::OnKeyDown(int key)
{
    if (key != WindowMessages::kKeyF1)
        return false;
    // The panel's choices stay in force for this run whether or not they reach the file.
    auto closed = [file = m_file](const Settings& s) {
        std::string why;
        // An empty path means the run has no settings file, so nothing is written.
        if (!file.empty() && !WriteSettingsFile(file, s, &why))
            ShowErrorBox(EngineText("The settings could not be written.") + "\n" + WriteFailure(file, why) + "\n" +
                         EngineText("They apply until the game ends; the file is left as it was."));
    };
    m_dlg.Overlays().Push(std::make_unique<SettingsPanel>(m_dlg.m_display, m_settings, m_apply, closed));
    m_dlg.RefreshOverlays();
    return true;
}
